/*
 * Reads the console's command line into a Commande, or throws a Refus that carries a message key
 * and the words that fill it. lire first turns the raw words into a table of the options seen and
 * the order they came in, refusing unknown, repeated or valueless options. It then settles the
 * language and JSON flags, stops early for help, and sends the command down one path: list, real
 * draws (histoire), odds, a run, or lifetimes. Each path checks which options may go together.
 * Numbers are bounded through entier, while picks and shares are only checked for their form here.
 * The other three functions work on raw text alone.
 */
#include "console/Arguments.h"

#include "engine/Demandes.h"
#include "engine/Moteur.h"
#include "engine/Vies.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

using Arguments::Refus;

// Never returns, so a call can end a branch with no return after it, as in entier and part.
[[noreturn]] void refuser(const char* cle, QStringList arguments = {})
{
    throw Refus { QString::fromLatin1(cle), std::move(arguments) };
}

// A whole number from `min` to `max`, digits only.
std::uint64_t entier(const QString& option, const QString& texte, std::uint64_t min, std::uint64_t max)
{
    // Anchored and digits only, so a sign, a blank or a decimal point is refused. Twenty digits
    // reach the 64-bit maximum, and a longer 20-digit value fails toULongLong, which clears ok.
    // For example, "007" gives 7, while "0" for --lines (min 1) is refused with the option, the
    // text and both bounds.
    static const QRegularExpression chiffres(QStringLiteral("^[0-9]{1,20}$"));
    bool ok = chiffres.match(texte).hasMatch();
    const std::uint64_t n = ok ? texte.toULongLong(&ok) : 0;
    if (!ok || n < min || n > max)
        refuser("Nombre", { option, texte, QString::number(min), QString::number(max) });
    return n;
}

// Lines sold for one draw: far beyond any lottery's.
constexpr std::uint64_t VentesMax = 1'000'000'000'000;

// The options that take a value.
const QStringList AvecValeur = { QStringLiteral("--format"), QStringLiteral("--draws"), QStringLiteral("--years"),
    QStringLiteral("--per-week"), QStringLiteral("--lines"), QStringLiteral("--picks"), QStringLiteral("--jackpot"),
    QStringLiteral("--seed"), QStringLiteral("--threads"), QStringLiteral("--lang"), QStringLiteral("--lifetimes"),
    QStringLiteral("--share"), QStringLiteral("--wheel"), QStringLiteral("--csv"), QStringLiteral("--png"),
    QStringLiteral("--pdf"), QStringLiteral("--cash"), QStringLiteral("--tax"), QStringLiteral("--sales") };
// Flags: written as "--flag=x" they are refused as unknown by lire.
const QStringList SansValeur = { QStringLiteral("--list"), QStringLiteral("--odds"), QStringLiteral("--json"),
    QStringLiteral("--help"), QStringLiteral("--addon") };
// Those that only a run takes.
const QStringList DUnePartie = { QStringLiteral("--per-week"), QStringLiteral("--lines"), QStringLiteral("--seed"),
    QStringLiteral("--threads") };
// Those that only lifetimes take.
const QStringList DesVies = { QStringLiteral("--share"), QStringLiteral("--wheel"), QStringLiteral("--csv"),
    QStringLiteral("--png"), QStringLiteral("--pdf") };

// The options of real draws.
const QStringList HistoireAvecValeur = { QStringLiteral("--history"), QStringLiteral("--from"), QStringLiteral("--to"),
    QStringLiteral("--strategy"), QStringLiteral("--window") };
// lire accepts these while splitting the words, but only histoire reads them.
const QStringList HistoireSansValeur = { QStringLiteral("--backtest"), QStringLiteral("--randomness") };
// Those the history takes besides its own.
const QStringList AvecHistoire = { QStringLiteral("--format"), QStringLiteral("--picks"), QStringLiteral("--seed"),
    QStringLiteral("--threads"), QStringLiteral("--json"), QStringLiteral("--lang") };

// A command on real draws, read into `c`; false when the command line has
// none of their options.
bool histoire(const QHash<QString, QString>& vues, const QStringList& ordre, Arguments::Commande& c)
{
    const auto a = [&vues](const char* nom) { return vues.contains(QLatin1String(nom)); };
    const auto valeur = [&vues](const char* nom) { return vues.value(QLatin1String(nom)); };
    // With no option of real draws typed, lire goes on to the other commands.
    const bool propre = std::any_of(ordre.cbegin(), ordre.cend(),
        [](const QString& nom) { return HistoireAvecValeur.contains(nom) || HistoireSansValeur.contains(nom); });
    if (!propre)
        return false;
    // Without --history, the first history option in typed order is the one named.
    if (!a("--history")) {
        for (const QString& nom : ordre) {
            if (HistoireAvecValeur.contains(nom) || HistoireSansValeur.contains(nom))
                refuser("SansHistoire", { nom });
        }
    }
    // Any other option is refused by name; for example, --draws beside --history gives Exclusifs.
    for (const QString& nom : ordre) {
        if (!HistoireAvecValeur.contains(nom) && !HistoireSansValeur.contains(nom) && !AvecHistoire.contains(nom))
            refuser("Exclusifs", { QStringLiteral("--history"), nom });
    }
    if (!a("--format"))
        refuser("SansFormat", { QStringLiteral("--history") });
    c.action = Arguments::Action::Histoire;
    c.format = valeur("--format");
    c.historique = valeur("--history").trimmed();
    // A value of blanks only counts as none, as "--history=" does.
    for (const char* nom : { "--format", "--history" }) {
        if (valeur(nom).trimmed().isEmpty())
            refuser("SansValeur", { QLatin1String(nom) });
    }
    // Dates are trimmed and must be ISO (year-month-day), and a well-formed but impossible day is
    // refused too.
    for (auto [nom, date] : { std::pair { "--from", &c.du }, std::pair { "--to", &c.au } }) {
        if (!a(nom))
            continue;
        *date = valeur(nom).trimmed();
        if (!QDate::fromString(*date, Qt::ISODate).isValid())
            refuser("HistoireDate", { QLatin1String(nom), *date });
    }
    c.retro = a("--backtest");
    c.hasard = a("--randomness");
    if (a("--strategy")) {
        c.strategie = valeur("--strategy");
        // Case-sensitive: only these two words are accepted.
        if (c.strategie != QLatin1String("hot") && c.strategie != QLatin1String("cold"))
            refuser("Strategie", { c.strategie });
    }
    // Without --window, c.fenetre keeps its default of 50.
    if (a("--window")) {
        if (!a("--strategy"))
            refuser("FenetreSansStrategie");
        c.fenetre = int(entier(QStringLiteral("--window"), valeur("--window"), 1, 10'000));
    }
    // At least one of backtest, randomness or a strategy must be asked for.
    if (!c.retro && !c.hasard && c.strategie.isEmpty())
        refuser("HistoireSansAction");
    if (c.retro && !a("--picks"))
        refuser("RetroSansChoix");
    if (a("--picks")) {
        // "1 2 3;4 5 6" gives two entries. A trailing ';' leaves an empty part, which is refused.
        // The lines stay as text for lireLigne to read later.
        for (const QString& ligne : valeur("--picks").split(QLatin1Char(';'))) {
            if (ligne.trimmed().isEmpty())
                refuser("ChoixVide");
            c.choix.append(ligne.trimmed());
        }
    }
    if (a("--seed"))
        c.graine = entier(QStringLiteral("--seed"), valeur("--seed"), 0, std::numeric_limits<std::uint64_t>::max());
    if (a("--threads"))
        c.threads = unsigned(entier(QStringLiteral("--threads"), valeur("--threads"), 1, Moteur::ThreadsMax));
    return true;
}

// "k/n": k of n shares, as typed; the engine's check judges the figures.
std::pair<int, int> part(const QString& texte)
{
    // Each side has 1 to 7 digits, with blanks allowed around them; "3 / 10" gives {3, 10}. "0/0"
    // passes here and is left to the engine.
    static const QRegularExpression forme(QStringLiteral("^\\s*([0-9]{1,7})\\s*/\\s*([0-9]{1,7})\\s*$"));
    const QRegularExpressionMatch m = forme.match(texte);
    // Read before the check so they stay 0 when nothing matched, since refuser ends the call
    // before the return.
    const int k = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int n = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (!m.hasMatch())
        refuser("Part", { texte, QString::number(Vies::PartsMax) });
    return { k, n };
}

// Whether two paths name one file, as the system resolves them.
bool memeFichier(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity casse = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity casse = Qt::CaseSensitive;
#endif
    // Absolute paths compare even for files not yet written, without case on Windows.
    if (fa.absoluteFilePath().compare(fb.absoluteFilePath(), casse) == 0)
        return true;
    const QString ca = fa.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so two new paths never match
    // through empty strings; for existing files it resolves links.
    return !ca.isEmpty() && ca.compare(fb.canonicalFilePath(), casse) == 0;
}

} // namespace

// Splits the words first, then checks combinations with presence tests on vues, so the checks do
// not depend on the typed order except where a refusal names the first offender.
Arguments::Commande Arguments::lire(const QStringList& arguments)
{
    // Option by option, "--name value" or "--name=value", each once.
    QHash<QString, QString> vues;
    QStringList ordre;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString nom = arguments[i];
        std::optional<QString> valeur;
        const qsizetype egal = nom.indexOf(QLatin1Char('='));
        // Only the first '=' splits, so "--csv=a=b.csv" gives --csv with "a=b.csv". A '=' at index
        // 2, as in "--=x", does not split.
        if (nom.startsWith(QLatin1String("--")) && egal > 2) {
            valeur = nom.mid(egal + 1);
            nom.truncate(egal);
        }
        if (nom == QLatin1String("-h") || nom == QLatin1String("/?"))
            nom = QStringLiteral("--help");
        if (AvecValeur.contains(nom) || HistoireAvecValeur.contains(nom)) {
            if (!valeur) {
                // The next word is taken whatever it is, so "--format --odds" makes "--odds" the
                // format.
                if (i + 1 >= arguments.size())
                    refuser("SansValeur", { nom });
                valeur = arguments[++i];
            }
        } else if ((!SansValeur.contains(nom) && !HistoireSansValeur.contains(nom)) || valeur) {
            refuser("Inconnu", { arguments[i] });
        }
        // Aliases count as one name, so "-h --help" is refused as given twice.
        if (vues.contains(nom))
            refuser("DeuxFois", { nom });
        // Flags are stored with an empty value; only contains tells whether they were given.
        vues.insert(nom, valeur.value_or(QString()));
        ordre.append(nom);
    }

    Commande c;
    if (vues.contains(QStringLiteral("--lang"))) {
        c.langue = vues.value(QStringLiteral("--lang"));
        // Letters, digits, '_' and '-' only: no dot or path separator can enter the language name.
        static const QRegularExpression nom(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
        if (!nom.match(c.langue).hasMatch())
            refuser("Langue", { c.langue });
    }
    c.json = vues.contains(QStringLiteral("--json"));
    c.option = vues.contains(QStringLiteral("--addon"));
    // Nothing asked but the form of the answer: the help.
    const bool rien = std::all_of(ordre.cbegin(), ordre.cend(),
        [](const QString& nom) { return nom == QLatin1String("--lang") || nom == QLatin1String("--json"); });
    // The Commande comes back with its default action, Aide.
    if (vues.contains(QStringLiteral("--help")) || rien)
        return c;

    const auto exclusifs = [&vues](const char* a, const char* b) {
        if (vues.contains(QLatin1String(a)) && vues.contains(QLatin1String(b)))
            refuser("Exclusifs", { QLatin1String(a), QLatin1String(b) });
    };
    exclusifs("--list", "--format");
    exclusifs("--odds", "--draws");
    exclusifs("--odds", "--years");
    exclusifs("--draws", "--years");
    exclusifs("--odds", "--lifetimes");
    exclusifs("--wheel", "--lines");

    // --list only goes with --lang and --json.
    if (vues.contains(QStringLiteral("--list"))) {
        for (const QString& nom : ordre) {
            if (nom != QLatin1String("--list") && nom != QLatin1String("--lang") && nom != QLatin1String("--json"))
                refuser("Exclusifs", { QStringLiteral("--list"), nom });
        }
        c.action = Action::Liste;
        return c;
    }
    // Tried before the --format check, because histoire refuses a missing format with its own key.
    if (histoire(vues, ordre, c))
        return c;

    const bool partie = vues.contains(QStringLiteral("--draws")) || vues.contains(QStringLiteral("--years"));
    // Names the first option that needed --format; when only --odds is left, it names --odds.
    if (!vues.contains(QStringLiteral("--format"))) {
        for (const QString& nom : ordre) {
            if (nom != QLatin1String("--lang") && nom != QLatin1String("--json") && nom != QLatin1String("--odds"))
                refuser("SansFormat", { nom });
        }
        refuser("SansFormat", { QStringLiteral("--odds") });
    }
    const bool vies = vues.contains(QStringLiteral("--lifetimes"));
    // Lifetimes need a length: --draws or --years.
    if (vies && !partie)
        refuser("ViesSansDuree");
    if (!vies) {
        for (const QString& nom : ordre) {
            if (DesVies.contains(nom))
                refuser("SeulementVies", { nom });
        }
    }
    c.format = vues.value(QStringLiteral("--format"));
    if (c.format.trimmed().isEmpty())
        refuser("SansValeur", { QStringLiteral("--format") });
    // "--format X" alone, with neither a run nor --odds, is refused.
    if (!partie && !vues.contains(QStringLiteral("--odds")))
        refuser("SansAction");
    const auto valeur = [&vues](const char* nom) { return vues.value(QLatin1String(nom)); };
    const auto a = [&vues](const char* nom) { return vues.contains(QLatin1String(nom)); };
    if (a("--picks")) {
        for (const QString& ligne : valeur("--picks").split(QLatin1Char(';'))) {
            if (ligne.trimmed().isEmpty())
                refuser("ChoixVide");
            c.choix.append(ligne.trimmed());
        }
    }
    if (a("--jackpot")) {
        c.jackpot = valeur("--jackpot").trimmed();
        if (c.jackpot.isEmpty())
            refuser("SansValeur", { QStringLiteral("--jackpot") });
    }
    if (a("--cash")) {
        // Up to 6 decimals, above 0 and at most 1: "0.5" passes, while "0" and "1.2" are refused,
        // as is text that does not read.
        c.comptant = Exact::lireDecimal(valeur("--cash"), 6);
        if (!c.comptant || c.comptant->estNulle() || Exact::Fraction(1) < *c.comptant)
            refuser("Ratio", { QStringLiteral("--cash"), valeur("--cash") });
    }
    if (a("--tax")) {
        QString taux = valeur("--tax").trimmed();
        // "25%" and "25" both read as 25, which is stored as 25/100 = 1/4. Zero is allowed, up to
        // 100, with 4 decimals.
        if (taux.endsWith(QLatin1Char('%')))
            taux.chop(1);
        c.impot = Exact::lireDecimal(taux, 4);
        if (!c.impot || Exact::Fraction(100) < *c.impot)
            refuser("Pourcentage", { QStringLiteral("--tax"), valeur("--tax") });
        c.impot = *c.impot / Exact::Fraction(100);
    }
    if (a("--sales")) {
        // Grouped as people write big counts: "300,000,000", "300 000 000".
        static const QRegularExpression groupes(QStringLiteral("^[0-9]{1,3}([ ,_'\u00a0\u202f][0-9]{3})+$"));
        QString ventes = valeur("--sales").trimmed();
        // Separators are removed only when the whole text is in groups of three: "300 000 000"
        // becomes 300000000, while "3,00" stays as typed and entier refuses it.
        if (groupes.match(ventes).hasMatch())
            ventes.remove(QRegularExpression(QStringLiteral("[ ,_'\u00a0\u202f]")));
        c.ventes = entier(QStringLiteral("--sales"), ventes, 1, VentesMax);
    }
    // Odds only: any option of a run is refused.
    if (!partie) {
        for (const QString& nom : ordre) {
            if (DUnePartie.contains(nom))
                refuser("SeulementPartie", { nom });
        }
        c.action = Action::Cotes;
        return c;
    }

    c.action = Action::Partie;
    // --draws and --years were made exclusive above, so at most one of the two is set.
    if (a("--draws"))
        c.tirages = entier(QStringLiteral("--draws"), valeur("--draws"), 1, Moteur::TiragesMax);
    if (a("--years"))
        c.annees = int(entier(QStringLiteral("--years"), valeur("--years"), 1, 10'000));
    if (a("--per-week"))
        c.parSemaine = int(entier(QStringLiteral("--per-week"), valeur("--per-week"), 1, Demandes::ParSemaineMax));
    if (a("--lines"))
        c.lignes = int(entier(QStringLiteral("--lines"), valeur("--lines"), 1, Moteur::LignesMax));
    if (a("--seed"))
        c.graine = entier(QStringLiteral("--seed"), valeur("--seed"), 0, std::numeric_limits<std::uint64_t>::max());
    if (a("--threads"))
        c.threads = unsigned(entier(QStringLiteral("--threads"), valeur("--threads"), 1, Moteur::ThreadsMax));
    if (!vies)
        return c;
    c.action = Action::Vies;
    c.vies = entier(QStringLiteral("--lifetimes"), valeur("--lifetimes"), 1, Vies::ViesMax);
    if (a("--share"))
        c.part = part(valeur("--share"));
    if (a("--wheel"))
        c.roue = int(entier(QStringLiteral("--wheel"), valeur("--wheel"), 1, 127));
    for (auto [nom, fichier] : { std::pair { "--csv", &c.csv }, std::pair { "--png", &c.png }, std::pair { "--pdf", &c.pdf } }) {
        if (!a(nom))
            continue;
        *fichier = valeur(nom);
        if (fichier->trimmed().isEmpty())
            refuser("SansValeur", { QLatin1String(nom) });
    }
    // Two outputs on one path: the later would replace the earlier unseen.
    const std::pair<const char*, const QString*> sorties[]
        = { { "--csv", &c.csv }, { "--png", &c.png }, { "--pdf", &c.pdf } };
    // Each pair is checked once: csv/png, csv/pdf, then png/pdf. The refusal names both options
    // and the later one's path.
    for (std::size_t i = 0; i < std::size(sorties); ++i) {
        for (std::size_t j = i + 1; j < std::size(sorties); ++j) {
            if (!sorties[i].second->isEmpty() && !sorties[j].second->isEmpty()
                && memeFichier(*sorties[i].second, *sorties[j].second))
                refuser("MemeFichier", { QLatin1String(sorties[i].first), QLatin1String(sorties[j].first), *sorties[j].second });
        }
    }
    return c;
}

// Looks only at raw words, without lire, so it never throws and can be asked before the command
// line is read.
bool Arguments::dessine(const QStringList& arguments)
{
    return std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& a) {
        return a == QLatin1String("--png") || a == QLatin1String("--pdf") || a.startsWith(QLatin1String("--png="))
            || a.startsWith(QLatin1String("--pdf="));
    });
}

bool Arguments::estFichier(const QString& format)
{
    // "a/b", "a\b" or "X.JSON" name a file; anything else is an identifier.
    return format.contains(QLatin1Char('/')) || format.contains(QLatin1Char('\\'))
        || format.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

Arguments::Ligne Arguments::lireLigne(const QString& texte)
{
    Ligne ligne;
    const qsizetype plus = texte.indexOf(QLatin1Char('+'));
    // A second '+', as in "1 2 + 3 + 4", is refused.
    if (plus >= 0 && texte.indexOf(QLatin1Char('+'), plus + 1) >= 0)
        refuser("ChoixForme", { texte });
    const auto nombres = [&texte](const QString& partie, std::vector<int>& dans) {
        // Blanks and commas both separate, so "1,2, 3" gives 1, 2, 3. Each number has 1 to 3
        // digits, so "-1" and "1000" are refused.
        static const QRegularExpression blancs(QStringLiteral("[\\s,]+"));
        static const QRegularExpression chiffres(QStringLiteral("^[0-9]{1,3}$"));
        for (const QString& mot : partie.split(blancs, Qt::SkipEmptyParts)) {
            if (!chiffres.match(mot).hasMatch())
                refuser("ChoixNombre", { mot, texte });
            dans.push_back(mot.toInt());
        }
    };
    // With no '+', plus is -1 and left(-1) returns the whole text as the main numbers.
    nombres(texte.left(plus), ligne.choix.principal);
    if (plus >= 0) {
        // Set even when nothing follows the '+', leaving an empty second list for the engine to
        // judge.
        ligne.avecSecond = true;
        nombres(texte.mid(plus + 1), ligne.choix.second);
    }
    return ligne;
}
