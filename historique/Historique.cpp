/*
 * Reads a lottery results file into a dated history of draws, each checked against the rules of
 * its era. Historique::lire decodes the bytes and finds the header line that one of the built-in
 * layouts recognises. It then reads each row's date, numbers and payouts by the roles of its
 * columns, and judges the row by its era through juger and verifier. A row that fails is kept as
 * an Ecart with its line number, while the draws are sorted by date and exact repeats on one date
 * are dropped. charger and integre supply the file, and decoder and normaliser prepare the text
 * and the header names.
 */
#include "historique/Historique.h"

#include "base/Cp1252.h"
#include "base/Erreurs.h"
#include "lottery/Argent.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <variant>

namespace {

using Historique::Ecart;
using Historique::Raison;
using Historique::Refus;
using Historique::Tirage;

// What a column holds.
enum class Role { Date, Principal, Bonus, Second, Chiffre, Combinaison, Rapport, Sequence };

// A header column that a layout reads: its position in each row and what it holds.
struct Colonne {
    int index = 0;
    Role role = Role::Date;
    // Taken from the capture of the payout pattern; it stays 0 for every other role.
    int rang = 0;  // a payout's rank
};

// A layout: the columns that recognise it, how it names each kind of
// column, and how it writes its dates.
struct Disposition {
    // The layout's name, stored in Histoire::disposition.
    const char* nom;
    // Normalised header names that must all be present for the layout to apply.
    QStringList signature;
    // Patterns tried in order on each normalised header name; the first one that matches the whole
    // name gives the column's role.
    QList<std::pair<QRegularExpression, Role>> roles;
    // Date forms tried in order on each date field.
    QStringList dates;
};

QRegularExpression motif(const char* m)
{
    // The anchors make a pattern match the whole name, so boule_\d+ takes boule_1 but not
    // boule_complementaire.
    return QRegularExpression(QStringLiteral("^(?:%1)$").arg(QLatin1String(m)));
}

const QList<Disposition>& dispositions()
{
    // The first layout whose signature the header holds wins, so the order matters. Three layouts
    // need draw_date and are told apart only by their second signature name.
    static const QList<Disposition> liste = {
        // FDJ: every era of its Loto and EuroMillions files.
        { "fdj", { "date_de_tirage", "boule_1" },
            { { motif("date_de_tirage"), Role::Date }, { motif("boule_\\d+"), Role::Principal },
                { motif("boule_complementaire"), Role::Bonus }, { motif("etoile_\\d+|numero_chance"), Role::Second },
                { motif("rapport_du_rang_?(\\d+)"), Role::Rapport } },
            { "dd/MM/yyyy", "yyyyMMdd" } },
        // The UK National Lottery's CSV, Lotto and EuroMillions.
        { "uk", { "drawdate", "ball_1" },
            { { motif("drawdate"), Role::Date }, { motif("ball_\\d+"), Role::Principal },
                { motif("bonus_ball"), Role::Bonus }, { motif("lucky_star_\\d+"), Role::Second } },
            { "dd-MMM-yyyy" } },
        // New York's open data: Powerball's six numbers in one field, Mega
        // Millions' Mega Ball apart.
        { "ny", { "draw_date", "winning_numbers" },
            { { motif("draw_date"), Role::Date }, { motif("winning_numbers"), Role::Combinaison },
                { motif("mega_ball"), Role::Second } },
            { "MM/dd/yyyy", "yyyy-MM-ddTHH:mm:ss.zzz" } },
        // BCLC PlayNow: Lotto 6/49 and Lotto Max, sequence 0 the main draw.
        { "bclc", { "draw_date", "number_drawn_1" },
            { { motif("draw_date"), Role::Date }, { motif("number_drawn_\\d+"), Role::Principal },
                { motif("bonus_number"), Role::Bonus }, { motif("sequence_number"), Role::Sequence } },
            { "yyyy-MM-dd", "MM/dd/yyyy" } },
        // Lotterywest: Saturday Lotto, Oz Lotto, Powerball.
        { "lotterywest", { "draw_date", "winning_number_1" },
            { { motif("draw_date"), Role::Date }, { motif("winning_number_\\d+"), Role::Principal },
                { motif("supplementary_number_\\d+"), Role::Bonus }, { motif("powerball_number"), Role::Second } },
            { "dd/MM/yyyy", "yyyy-MM-dd" } },
        // Plain files (the built-in histories): date,n1,...,s1,...,superzahl.
        { "simple", { "date", "n1" },
            { { motif("date"), Role::Date }, { motif("n\\d+"), Role::Principal }, { motif("b\\d+|bonus"), Role::Bonus },
                { motif("s\\d+"), Role::Second }, { motif("superzahl|digit"), Role::Chiffre } },
            { "yyyy-MM-dd" } },
    };
    return liste;
}

// One line of CSV: fields apart by `separateur`, a field between double
// quotes taking separators and doubled quotes as they are.
QStringList champs(const QString& ligne, QChar separateur)
{
    // For example, the line a,"b,c","""" with the separator ',' gives three fields: a, then b,c,
    // then a single quote.
    QStringList resultat;
    QString champ;
    bool cite = false;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const QChar c = ligne[i];
        if (cite) {
            // Inside quotes, a doubled quote adds one quote and skips its partner, while a single
            // quote closes the quoting.
            if (c == QLatin1Char('"') && i + 1 < ligne.size() && ligne[i + 1] == QLatin1Char('"')) {
                champ += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                cite = false;
            } else {
                champ += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote outside quotes opens quoting wherever it stands in the field, and the quote
            // itself is not kept.
            cite = true;
        } else if (c == separateur) {
            resultat << champ.trimmed();
            champ.clear();
        } else {
            champ += c;
        }
    }
    // The last field is added after the loop, so an empty line still gives one empty field and a
    // trailing separator gives a final empty one.
    resultat << champ.trimmed();
    return resultat;
}

QChar separateur(const QString& entete)
{
    // A tie goes to the comma, including a line with neither character.
    return entete.count(QLatin1Char(';')) > entete.count(QLatin1Char(',')) ? QLatin1Char(';') : QLatin1Char(',');
}

// The columns of `entete` that `d` reads, or none when it is not `d`'s.
std::optional<QList<Colonne>> colonnes(const QStringList& entete, const Disposition& d)
{
    // Every signature name must be present; if one is missing, this is not the layout's header and
    // nullopt is returned.
    for (const QString& s : d.signature) {
        if (!entete.contains(s))
            return std::nullopt;
    }
    QList<Colonne> liste;
    for (qsizetype i = 0; i < entete.size(); ++i) {
        for (const auto& [m, role] : d.roles) {
            const QRegularExpressionMatch r = m.match(entete[i]);
            if (r.hasMatch()) {
                // Columns that match no pattern are left out. Only Rapport takes a rank, from its
                // first capture: rapport_du_rang3 gives 3, and a capture that is not a number
                // gives 0.
                liste.append({ int(i), role, role == Role::Rapport ? r.captured(1).toInt() : 0 });
                break;
            }
        }
    }
    return liste;
}

QDate date(const QString& texte, const QStringList& formes)
{
    // The weekday some files put first ("Fr. 03.01.2025") and a time after.
    for (const QString& forme : formes) {
        // Each form is tried first as a date alone, then as a date with a time, whose date part is
        // kept. The first valid result wins, and if none is valid an invalid date is returned.
        const QDate d = QDate::fromString(texte, forme);
        if (d.isValid())
            return d;
        const QDateTime dt = QDateTime::fromString(texte, forme);
        if (dt.isValid())
            return dt.date();
    }
    return {};
}

struct Ligne {
    QDate date;
    std::vector<int> principal, bonus, second;
    // Stays -1 while no digit field has been read.
    int chiffre = -1;
    // There is one slot per payout rank; a rank not read stays empty.
    std::vector<std::optional<qint64>> rapports;
};

// The drum's numbers checked against `t`: count, range, repeats. Returns the
// reason to skip, if any; `nom` names the drum.
std::optional<Ecart> verifier(std::vector<int>& nombres, int attendus, int taille, const QString& nom)
{
    // The count is checked first, so too few or too many numbers is reported before any single
    // value.
    if (int(nombres.size()) < attendus)
        return Ecart { 0, Raison::Manque, { nom } };
    if (int(nombres.size()) > attendus)
        return Ecart { 0, Raison::TropDeNombres, { nom } };
    for (int n : nombres) {
        if (n < 1 || n > taille)
            return Ecart { 0, Raison::HorsBornes, { QString::number(n), nom } };
    }
    // Sorting here leaves each checked drum in ascending order, which juger's binary_search and
    // the tests on the history rely on. Duplicates then sit side by side: 5 12 12 reports 12.
    std::sort(nombres.begin(), nombres.end());
    const auto r = std::adjacent_find(nombres.begin(), nombres.end());
    if (r != nombres.end())
        return Ecart { 0, Raison::Repete, { QString::number(*r) } };
    return std::nullopt;
}

QString nomTambour(const Traduction& nom, const char* parDefaut)
{
    // Uses the English name of the drum, or parDefaut when it has none.
    return nom.en.isEmpty() ? QLatin1String(parDefaut) : nom.en;
}

// The row judged by the rules of its era: a draw, or the reason it is skipped.
std::variant<Tirage, Ecart> juger(Ligne l, const QList<Epoques::Epoque>& epoques)
{
    // Eras run back to back, so -1 means a date before the first era's start, and that start is
    // what the message gives.
    const int e = Epoques::trouver(epoques, l.date);
    if (e < 0)
        return Ecart { 0, Raison::AvantRegles, { epoques.first().debut.toString(Qt::ISODate) } };
    // A row from an era with unknown rules is skipped, never judged by the rules of another era.
    if (!epoques[e].regles)
        return Ecart { 0, Raison::ReglesInconnues, { l.date.toString(Qt::ISODate) } };
    const Format& f = epoques[e].format;
    if (auto r = verifier(l.principal, f.principal.tires, f.principal.taille, nomTambour(f.principal.nom, "main")))
        return *r;
    if (f.bonus > 0) {
        // Bonus numbers come from the main drum, so they are checked against its range and may not
        // repeat a main number.
        if (auto r = verifier(l.bonus, f.bonus, f.principal.taille, nomTambour(f.nomBonus, "bonus")))
            return *r;
        for (int b : l.bonus) {
            // verifier has just sorted principal, which binary_search needs.
            if (std::binary_search(l.principal.begin(), l.principal.end(), b))
                return Ecart { 0, Raison::Repete, { QString::number(b) } };
        }
    } else {
        // A format without a bonus drops any bonus values read, so a draw carries only the drums
        // its era has. The second drum and the digit below are cleared in the same way.
        l.bonus.clear();
    }
    if (f.second) {
        if (auto r = verifier(l.second, f.second->tires, f.second->taille, nomTambour(f.second->nom, "second")))
            return *r;
    } else {
        l.second.clear();
    }
    if (f.chiffre) {
        if (l.chiffre < 0)
            return Ecart { 0, Raison::Manque, { nomTambour(f.chiffre->nom, "digit") } };
        // The digit runs from 0 to taille - 1.
        if (l.chiffre >= f.chiffre->taille)
            return Ecart { 0, Raison::HorsBornes, { QString::number(l.chiffre), nomTambour(f.chiffre->nom, "digit") } };
    } else {
        l.chiffre = -1;
    }
    // ligne is left at 0 here; lire sets the row's number.
    return Tirage { l.date, 0, e, std::move(l.principal), std::move(l.bonus), std::move(l.second), l.chiffre,
        std::move(l.rapports) };
}

} // namespace

// The message joins the TypeIncompatible description, the key and the arguments, and the key and
// the arguments are also kept apart.
Historique::Refus::Refus(QString cle, QStringList arguments)
    : Echec(Erreurs::TypeIncompatible,
          Erreurs::description(Erreurs::TypeIncompatible) + QStringLiteral(" : %1 %2").arg(cle, arguments.join(QLatin1Char(' '))),
          QStringLiteral("Historique"))
    , m_cle(std::move(cle))
    , m_arguments(std::move(arguments))
{
}

QString Historique::cle(Raison raison)
{
    // The array is indexed by the Raison value, so its keys must follow the enum's order. The
    // static_assert stops the build when the key count differs from Doublon + 1.
    static const char* const Cles[] = { "RaisonDate", "RaisonNombre", "RaisonManque", "RaisonTropDeNombres",
        "RaisonHorsBornes", "RaisonRepete", "RaisonAvantRegles", "RaisonReglesInconnues", "RaisonDoublon" };
    static_assert(std::size(Cles) == std::size_t(Raison::Doublon) + 1);
    return QLatin1String(Cles[int(raison)]);
}

QString Historique::decoder(const QByteArray& octets)
{
    // A UTF-16 byte order mark, in either byte order, sends the whole file to the UTF-16 decoder.
    if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16);
        return d.decode(octets);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texte = utf8.decode(octets);
    // Bytes that are valid UTF-8 are taken as UTF-8, with any leading BOM dropped. Any invalid
    // sequence sends the whole file to CP1252 decoding instead.
    if (!utf8.hasError())
        return texte.startsWith(QChar(0xFEFF)) ? texte.mid(1) : texte;
    return Cp1252::decoder(octets);
}

QString Historique::normaliser(const QString& nom)
{
    QString n;
    // Decomposition splits an accented letter into its base and a mark, and the marks are dropped,
    // so Boule Complémentaire becomes boule_complementaire.
    for (const QChar c : nom.trimmed().toLower().normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Spaces and hyphens both become underscores, so Draw Date and draw-date both give
        // draw_date.
        n += (c.isSpace() || c == QLatin1Char('-')) ? QLatin1Char('_') : c;
    }
    static const QRegularExpression suffixe(QStringLiteral("_euro_millions$"));
    // For example, Boule 1 Euro Millions becomes boule_1_euro_millions and then boule_1.
    n.remove(suffixe);
    return n;
}

Historique::Histoire Historique::lire(const QByteArray& octets, const QList<Epoques::Epoque>& epoques)
{
    // The size is checked before decoding, and the refusal states the limit in whole MiB.
    if (octets.size() > TailleMax)
        throw Refus(QStringLiteral("TropGrand"), { QString::number(TailleMax / (1024 * 1024)) });
    // Splitting on the newline alone leaves a carriage return at the end of each line, which the
    // trims below remove.
    const QStringList lignes = decoder(octets).split(QLatin1Char('\n'));

    // The header: the first line a layout recognises; text may come before it.
    Histoire h;
    QList<Colonne> cols;
    const Disposition* disposition = nullptr;
    QChar sep;
    qsizetype premiere = 0;
    // premiere is also incremented after the matching line, so it ends one past the header and the
    // rows start after it. Blank lines and lines that no layout recognises are passed over.
    for (; premiere < lignes.size() && !disposition; ++premiere) {
        const QString l = lignes[premiere].trimmed();
        if (l.isEmpty())
            continue;
        // The separator is chosen for each candidate line, and the header's separator is then used
        // for every row.
        sep = separateur(l);
        QStringList noms = champs(l, sep);
        for (QString& n : noms)
            n = normaliser(n);
        for (const Disposition& d : dispositions()) {
            if (auto c = colonnes(noms, d)) {
                disposition = &d;
                cols = *c;
                break;
            }
        }
    }
    // When no line is recognised, the file is refused as having no header.
    if (!disposition)
        throw Refus(QStringLiteral("Entete"));
    h.disposition = QLatin1String(disposition->nom);

    std::vector<std::pair<Tirage, int>> tirages;  // with their place in the file
    for (qsizetype i = premiere; i < lignes.size(); ++i) {
        const QString texte = lignes[i].trimmed();
        if (texte.isEmpty())
            continue;
        // The end of an archive's table.
        if (texte.startsWith(QLatin1String("* * *")))
            break;
        // The number counts lines from one, and every skipped row is reported under it.
        const int numero = int(i) + 1;
        const QStringList c = champs(texte, sep);
        Ligne l;
        bool lisible = true;
        bool autreTirage = false;
        bool combinaison = false;
        // A field that is not a whole number, or is negative, marks the row unreadable. The
        // reading still goes on and the value is stored.
        const auto nombre = [&](const QString& s) {
            bool ok = false;
            const int n = s.toInt(&ok);
            if (!ok || n < 0)
                lisible = false;
            return n;
        };
        // The era's format for this row is known only once the date column has been read. Columns
        // come in header order, so a payout placed before the date is read in EUR.
        const Format* f = nullptr;
        for (const Colonne& col : cols) {
            const QString v = c.value(col.index);
            switch (col.role) {
            case Role::Date:
                l.date = date(v, disposition->dates);
                if (l.date.isValid()) {
                    const int e = Epoques::trouver(epoques, l.date);
                    // A date before every era leaves f null.
                    f = e >= 0 ? &epoques[e].format : nullptr;
                }
                break;
            case Role::Sequence:
                // A sequence value other than empty or 0 marks another draw, and that row is
                // dropped with no Ecart.
                autreTirage = !v.isEmpty() && v != QLatin1String("0");
                break;
            case Role::Principal:
            case Role::Bonus:
            case Role::Second:
                // An empty field adds nothing, so a short row is reported as Manque by verifier
                // rather than as Nombre.
                if (!v.isEmpty()) {
                    const int n = nombre(v);
                    (col.role == Role::Principal ? l.principal : col.role == Role::Bonus ? l.bonus : l.second).push_back(n);
                }
                break;
            case Role::Chiffre:
                if (!v.isEmpty())
                    l.chiffre = nombre(v);
                break;
            case Role::Combinaison: {
                combinaison = true;
                static const QRegularExpression blancs(QStringLiteral("\\s+"));
                // The whole field is split on whitespace into main numbers; the second drum is
                // split off later, once the era is known.
                for (const QString& m : v.split(blancs, Qt::SkipEmptyParts))
                    l.principal.push_back(nombre(m));
                break;
            }
            case Role::Rapport:
                // Only ranks 1 to 64 are read. The list grows to the highest rank read, so rank 3
                // lands at index 2.
                if (col.rang >= 1 && col.rang <= 64 && !v.isEmpty()) {
                    if (l.rapports.size() < std::size_t(col.rang))
                        l.rapports.resize(std::size_t(col.rang));
                    try {
                        // The payout is read in the era's currency when its format has money, and
                        // in EUR otherwise.
                        l.rapports[std::size_t(col.rang - 1)]
                            = Argent::lire(v, f && f->avecArgent() ? f->devise : QStringLiteral("EUR"));
                    } catch (const Echec&) {
                        // A payout that does not read is left unknown: the
                        // era's prize stands in, marked.
                    }
                }
                break;
            }
        }
        // The checks run in a fixed order: another draw is dropped silently, then a bad date is
        // reported, then an unreadable number, each row being reported once.
        if (autreTirage)
            continue;
        if (!l.date.isValid()) {
            // The report quotes the field of the first column kept, which is the date column only
            // when it comes first in the header.
            h.ecarts.append({ numero, Raison::Date, { Erreurs::extrait(c.value(cols.first().index), 40) } });
            continue;
        }
        if (!lisible) {
            h.ecarts.append({ numero, Raison::Nombre, {} });
            continue;
        }
        // One field of all the numbers: the main drum's first, the second
        // drum's after them (Powerball).
        if (combinaison && f && f->second && l.second.empty() && int(l.principal.size()) > f->principal.tires) {
            // For example, a field of six numbers with a main drum of five keeps five as main and
            // moves the sixth to the second drum. Nothing moves when f is null or when a second
            // column was filled.
            l.second.assign(l.principal.begin() + f->principal.tires, l.principal.end());
            l.principal.resize(std::size_t(f->principal.tires));
        }
        auto jugement = juger(std::move(l), epoques);
        if (auto* e = std::get_if<Ecart>(&jugement)) {
            // The row's number is set here, since juger does not know it.
            e->ligne = numero;
            h.ecarts.append(*e);
            continue;
        }
        Tirage t = std::get<Tirage>(std::move(jugement));
        t.ligne = numero;
        tirages.emplace_back(std::move(t), numero);
    }

    // Oldest first, whichever order the file keeps; a row repeated on its
    // date is skipped.
    std::stable_sort(tirages.begin(), tirages.end(), [](const auto& a, const auto& b) { return a.first.date < b.first.date; });
    // stable_sort keeps the file's order among rows of one date, so the earliest line of a
    // repeated draw is kept and the later ones are reported.
    for (auto& paire : tirages) {
        // Named apart: a lambda cannot capture a structured binding everywhere (clang 14).
        Tirage& t = paire.first;
        const int numero = paire.second;
        const auto meme = [&t](const Tirage& u) {
            return u.date == t.date && u.principal == t.principal && u.bonus == t.bonus && u.second == t.second;
        };
        // Because the draws are sorted, those of t's date are the last ones kept. The search runs
        // back from the end up to the first other date and compares only those. Digit and payouts
        // are not compared, so two different draws on one date are both kept.
        if (std::any_of(h.tirages.crbegin(), std::find_if(h.tirages.crbegin(), h.tirages.crend(),
                                                  [&t](const Tirage& u) { return u.date != t.date; }), meme)) {
            h.ecarts.append({ numero, Raison::Doublon, { t.date.toString(Qt::ISODate) } });
            continue;
        }
        h.tirages.append(std::move(t));
    }
    // Skips were added in two passes, so they are sorted back into file order.
    std::sort(h.ecarts.begin(), h.ecarts.end(), [](const Ecart& a, const Ecart& b) { return a.ligne < b.ligne; });
    // When every row was skipped, the refusal gives how many there were.
    if (h.tirages.isEmpty())
        throw Refus(QStringLiteral("SansTirage"), { QString::number(h.ecarts.size()) });
    return h;
}

Historique::Histoire Historique::charger(const QString& chemin, const QList<Epoques::Epoque>& epoques)
{
    const QString nom = Erreurs::nomFichier(chemin);
    const QFileInfo info(chemin);
    QFile fichier(chemin);
    // Only an ordinary file: a pipe or a device could block the read.
    if (!info.isFile() || !fichier.open(QIODevice::ReadOnly))
        throw Refus(QStringLiteral("Illisible"), { nom });
    // One byte past the limit is read, so lire's size check refuses a longer file instead of
    // reading a cut-off one.
    const QByteArray octets = fichier.read(TailleMax + 1);
    // A read error after opening is refused in the same way as a file that will not open.
    if (fichier.error() != QFileDevice::NoError)
        throw Refus(QStringLiteral("Illisible"), { nom });
    return lire(octets, epoques);
}

QString Historique::integre(const QString& dossierProgramme, const QString& id)
{
    // A format's built-in history sits under Historiques in the program folder, named by its id
    // with .csv.
    const QString chemin = dossierProgramme + QStringLiteral("/Historiques/") + id + QStringLiteral(".csv");
    // The result is empty when no such ordinary file exists.
    return QFileInfo(chemin).isFile() ? chemin : QString();
}
