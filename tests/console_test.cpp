// The console program, run as a player runs it: what it lists, the odds and
// runs it prints as JSON, and how it refuses a bad command line or file.
#include "console/Console.h"
#include "lottery/Argent.h"
#include "lottery/Cotes.h"
#include "lottery/FichierFormat.h"
#include "engine/Moteur.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Pdf.h"
#include "tests/support/Suite.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <set>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <csignal>
#endif

namespace {

// The outcome of one run of the program. `statut` stays -1 unless the process ended normally, so
// -1 never matches the 0 or 2 that tests expect. `sortie` keeps the standard output as raw bytes.
// `erreurs` holds the standard error decoded as UTF-8.
struct Sortie {
    int statut = -1;
    QByteArray sortie;
    QString erreurs;
};

// Runs the built program with the given arguments and gathers its exit status and both output
// streams. The environment is French unless a test changes it. `preparer` runs after that
// environment is set, so a test can replace the environment whole or add a child-process hook. The
// wait is up to 120 seconds. If the program times out or crashes, the returned Sortie keeps status
// -1 and empty outputs.
Sortie lancer(const QStringList& arguments, const std::function<void(QProcess&)>& preparer = {})
{
    QProcess p;
    // A French system unless the test says otherwise: without "--lang", the
    // program speaks French.
    // Wine takes a program's Windows locale from LANG as well.
    QProcessEnvironment francais = QProcessEnvironment::systemEnvironment();
    francais.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    francais.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    // LANGUAGE is dropped so that no language list inherited from the test's own environment stays
    // beside the French locale set above.
    francais.remove(QStringLiteral("LANGUAGE"));
    p.setProcessEnvironment(francais);
    // Called last, so whatever it does wins over the French defaults. Several tests use it to
    // install their own full environment.
    if (preparer)
        preparer(p);
    p.start(QStringLiteral(VOBI_SIMULATION), arguments);
    Sortie s;
    // If the program hangs past the limit or dies on a signal, the function returns before reading
    // anything. The status then stays -1 and each status comparison fails visibly.
    if (!p.waitForFinished(120'000) || p.exitStatus() != QProcess::NormalExit)
        return s;
    s.statut = p.exitCode();
    s.sortie = p.readAllStandardOutput();
    s.erreurs = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Parses the run's standard output as a JSON object. If the output does not parse, or is not an
// object, it warns with the first 200 bytes. It then returns an empty object, so every later
// `value()` is undefined and each comparison fails with that warning in the log.
QJsonObject json(const Sortie& s)
{
    QJsonParseError erreur;
    const QJsonDocument d = QJsonDocument::fromJson(s.sortie, &erreur);
    if (erreur.error != QJsonParseError::NoError || !d.isObject())
        qWarning("not a JSON object: %s", s.sortie.left(200).constData());
    return d.object();
}

// Loads a shipped format from the source tree's Formats folder. Tests use it to compare the
// program's output with what the library computes for the same file.
Format livre(const QString& id)
{
    return FichierFormat::charger(Dossiers::dossierSource() + QStringLiteral("/Formats/") + id + QStringLiteral(".json"));
}

// The raw bytes of a shipped format file. Tests change them by byte replacement and write the
// result as a player's or a temporary file.
QByteArray octets(const QString& id)
{
    return Dossiers::lire(Dossiers::dossierSource() + QStringLiteral("/Formats/") + id + QStringLiteral(".json"));
}


// A CSV file as a reader of RFC 4180 reads it: its byte-order mark, then
// rows of fields, quoted fields with their commas, quotes and line ends.
QList<QStringList> lireCsv(const QByteArray& octets)
{
    QList<QStringList> rangs;
    // A file without the UTF-8 byte-order mark gives no rows at all, so every row-count check
    // below fails instead of reading it.
    if (!octets.startsWith("\xEF\xBB\xBF"))
        return rangs;
    const QString t = QString::fromUtf8(octets.mid(3));
    QStringList rang;
    QString champ;
    bool cite = false;
    // A small state machine. `cite` is true between an opening quote and its closing one; there,
    // commas and line ends belong to the field.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (cite) {
            // A doubled quote inside a quoted field stands for one quote, and `++i` skips its
            // twin. For example, "a""b" reads as a"b.
            if (c == u'"' && i + 1 < t.size() && t[i + 1] == u'"')
                champ += t[++i];
            else if (c == u'"')
                cite = false;
            else
                champ += c;
        } else if (c == u'"') {
            // The opening quote only switches state. It adds nothing to the field, so a quoted
            // empty field reads as an empty string.
            cite = true;
        } else if (c == u',') {
            rang << champ;
            champ.clear();
        } else if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
            rang << champ;
            champ.clear();
            rangs << rang;
            rang.clear();
            ++i;
        } else {
            champ += c;
        }
    }
    // Rows are only added at a CRLF. Text after the last CRLF never reaches `rangs`, so the counts
    // below assume each written row ends with CRLF.
    return rangs;
}

} // namespace

// The Qt Test suite for the console. Each private slot is a test function. Each `_data` slot
// supplies the rows for the slot of the same name without that suffix, and QFETCH reads them by
// column name.
class ConsoleTest : public Suite {
    Q_OBJECT
private slots:
    void liste();
    void aide();
    void cotes_data();
    void cotes();
    void partie_data();
    void partie();
    void memeGraineMemesComptes();
    void vies_data();
    void vies();
    void imageEtResume();
    void valeurDuBillet();
    void refus_data();
    void refus();
    void fichierRefuse();
    void progressionSurUnTerminal();
    void ecrituresQuiEchouent_data();
    void ecrituresQuiEchouent();
    void depensePasseeLesBornes();
    void argentSansLocale();
    void nombresDeLaLangue_data();
    void nombresDeLaLangue();
    void viesEnMots_data();
    void viesEnMots();
    void historiqueEnJson();
    void historiqueRefuse_data();
    void historiqueRefuse();
    void historiqueGardee();
};

// The shipped formats, the program's own first; a player's file with a
// shipped identifier replaces it; a file that does not load is told with
// its name and field, the rest listed all the same.
void ConsoleTest::liste()
{
    // The player's Formats folder is the one beside the settings file that `cheminReglages()`
    // names.
    const Dossiers dossiers;
    const QString joueur = QFileInfo(dossiers.cheminReglages()).path() + QStringLiteral("/Formats");
    QVERIFY(QDir().mkpath(joueur));
    // A copy of the shipped euromillions with the same identifier and price 300 instead of 250.
    // Listed and played, it must take the shipped file's place.
    QByteArray propre = octets(QStringLiteral("euromillions"));
    propre.replace("\"price\": 250", "\"price\": 300");
    {
        QFile f(joueur + QStringLiteral("/euromillions.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(propre);
        QFile g(joueur + QStringLiteral("/casse.json"));
        QVERIFY(g.open(QIODevice::WriteOnly));
        // A copy of powerball renamed "casse" whose price is the string "deux". The loader must
        // refuse it and name the field "price".
        g.write(QByteArray(octets(QStringLiteral("powerball"))).replace("\"id\": \"powerball\"", "\"id\": \"casse\"").replace("\"price\": 200", "\"price\": \"deux\""));
    }
    // A folder of a format's name is no format: named all the same.
    QVERIFY(QDir().mkpath(joueur + QStringLiteral("/dossier.json")));

    // English is asked so that the refusal messages compared below are the English ones.
    const Sortie s = lancer({ QStringLiteral("--list"), QStringLiteral("--json"), QStringLiteral("--lang"), QStringLiteral("English") });
    QCOMPARE(s.statut, 0);
    const QJsonObject o = json(s);
    const QJsonArray formats = o.value(QStringLiteral("formats")).toArray();
    // Fifteen entries. The player's euromillions replaces the shipped one rather than adding to
    // it, and the two refused entries add none.
    QCOMPARE(formats.size(), 15);
    QCOMPARE(formats.first().toObject().value(QStringLiteral("id")).toString(), QStringLiteral("classic"));
    for (const QJsonValue& v : formats) {
        const QJsonObject f = v.toObject();
        const bool duJoueur = f.value(QStringLiteral("id")).toString() == QLatin1String("euromillions");
        // Only the player's euromillions comes from the player's folder. Every other entry must
        // come from the Formats folder beside the executable.
        QCOMPARE(QFileInfo(f.value(QStringLiteral("file")).toString()).absolutePath(),
            duJoueur ? QFileInfo(joueur).absoluteFilePath() : QFileInfo(QStringLiteral(VOBI_SIMULATION)).absolutePath() + QStringLiteral("/Formats"));
        QVERIFY(!f.value(QStringLiteral("name")).toString().isEmpty());
        // Each listed format carries an `as_of` that parses as an ISO date.
        QVERIFY(QDate::fromString(f.value(QStringLiteral("as_of")).toString(), Qt::ISODate).isValid());
    }
    const QJsonArray refus = o.value(QStringLiteral("refused")).toArray();
    // Exactly the two bad entries, in this order. The file is refused on its field; the folder is
    // refused with the full English message.
    QCOMPARE(refus.size(), 2);
    QCOMPARE(refus[0].toObject().value(QStringLiteral("file")).toString(), QStringLiteral("casse.json"));
    QCOMPARE(refus[0].toObject().value(QStringLiteral("field")).toString(), QStringLiteral("price"));
    QCOMPARE(refus[1].toObject().value(QStringLiteral("file")).toString(), QStringLiteral("dossier.json"));
    QCOMPARE(refus[1].toObject().value(QStringLiteral("message")).toString(), QStringLiteral("dossier.json: not an ordinary file (a folder, a pipe or a link to nothing)"));

    // The player's price is the one played; as text, the refusal on the
    // standard error.
    const Sortie cotes = lancer({ QStringLiteral("--format"), QStringLiteral("euromillions"), QStringLiteral("--draws"),
        QStringLiteral("10"), QStringLiteral("--json") });
    // Ten draws of one line at the player's price of 300 give 3000. The shipped price of 250 would
    // give 2500.
    QCOMPARE(json(cotes).value(QStringLiteral("spent")).toInteger(), 3000);
    // Without --json the list goes to the standard output as text. The refusal goes to the
    // standard error while the status stays 0.
    const Sortie texte = lancer({ QStringLiteral("--list") });
    QCOMPARE(texte.statut, 0);
    QVERIFY(texte.sortie.contains("euromillions"));
    QVERIFY2(texte.erreurs.contains(QStringLiteral("casse.json")) && texte.erreurs.contains(QStringLiteral("price")),
        qPrintable(texte.erreurs));
}

// Every option is documented, in each language.
void ConsoleTest::aide()
{
    // The same checks in both languages the program offers.
    for (const QString& langue : { QStringLiteral("Francais"), QStringLiteral("English") }) {
        // Nothing asked but the language: the help too.
        QCOMPARE(lancer({ QStringLiteral("--lang"), langue }).sortie, lancer({ QStringLiteral("--help"), QStringLiteral("--lang"), langue }).sortie);
        // The help asked for explicitly must succeed with status 0.
        const Sortie s = lancer({ QStringLiteral("--help"), QStringLiteral("--lang"), langue });
        QCOMPARE(s.statut, 0);
        // Each option must begin a line indented by two spaces, which is how the help lists them.
        for (const char* option : { "--list", "--format", "--odds", "--draws", "--years", "--per-week", "--lines",
                 "--picks", "--jackpot", "--seed", "--threads", "--json", "--lang", "--help" })
            QVERIFY2(s.sortie.contains("\n  " + QByteArray(option)), option);
        // The first comma-separated part of the "AideCotes" translation, for this language, must
        // appear in the help. This ties the help to the translation files.
        QVERIFY(s.sortie.contains(Dossiers::texteDe(langue, QStringLiteral("Vrel - Vobi - Console"), QStringLiteral("AideCotes"))
                                      .section(QLatin1Char(','), 0, 0).toUtf8()));
        // Within the 80 columns of a console window.
        for (const QString& ligne : QString::fromUtf8(s.sortie).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
            QVERIFY2(ligne.size() < 80, qPrintable(ligne));
    }
}

void ConsoleTest::cotes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("jackpot");  // the top tier's chance, as published
    QTest::newRow("euromillions") << "euromillions" << "EUR" << "1/139838160";
    QTest::newRow("powerball") << "powerball" << "USD" << "1/292201338";
    // Classic has no currency, so its JSON currency is the empty string.
    QTest::newRow("classic") << "classic" << "" << "1/85900584";
    QTest::newRow("mega-millions") << "mega-millions" << "USD" << "1/290472336";
}

// The odds as JSON: the required keys, each tier's exact chance as the
// format's law gives it, the chances adding up to one with the remainder,
// and the expectation.
void ConsoleTest::cotes()
{
    QFETCH(QString, id);
    QFETCH(QString, currency);
    QFETCH(QString, jackpot);
    // No --lang and a French environment, so names come out in French.
    const Sortie s = lancer({ QStringLiteral("--format"), id, QStringLiteral("--odds"), QStringLiteral("--json") });
    QCOMPARE(s.statut, 0);
    // A successful run writes nothing on the standard error.
    QVERIFY2(s.erreurs.isEmpty(), qPrintable(s.erreurs));
    const QJsonObject o = json(s);
    for (const char* cle : { "format", "currency", "tiers", "any_prize", "expected_value", "return_rate" })
        QVERIFY2(o.contains(QLatin1String(cle)), cle);
    QCOMPARE(o.value(QStringLiteral("format")).toString(), id);
    QCOMPARE(o.value(QStringLiteral("currency")).toString(), currency);

    // The same format loaded in-process. Its table from `Cotes::calculer` is the reference each
    // printed figure must equal.
    const Format format = livre(id);
    const Cotes::Table table = Cotes::calculer(format);
    const QJsonArray paliers = o.value(QStringLiteral("tiers")).toArray();
    QCOMPARE(paliers.size(), format.paliers.size());
    // Each tier's estimate flag is the one rule's.
    for (qsizetype i = 0; i < paliers.size(); ++i)
        QCOMPARE(paliers[i].toObject().value(QStringLiteral("estimate")).toBool(), format.avecArgent() && Cotes::estimationPalier(format, int(i)));
    // The top tier's fraction must match the published chance given in the data row.
    QCOMPARE(paliers[0].toObject().value(QStringLiteral("probability")).toString(), jackpot);
    for (qsizetype i = 0; i < paliers.size(); ++i) {
        const QJsonObject p = paliers[i].toObject();
        // Tier names in French, because the run had no --lang.
        QCOMPARE(p.value(QStringLiteral("name")).toString(), format.paliers[i].nom.pour(QStringLiteral("fr")));
        QCOMPARE(p.value(QStringLiteral("probability")).toString(), table.paliers[i].texte());
        // `one_in` is the denominator over the numerator. The tolerance allows two-decimal
        // rounding plus a relative error. For 1/139838160, q is 139838160 and the allowed gap is
        // about 0.00514.
        const double q = double(table.paliers[i].denominateur()) / double(table.paliers[i].numerateur());
        QVERIFY(qAbs(p.value(QStringLiteral("one_in")).toDouble() - q) <= 0.005 + q * 1e-12);
    }
    QCOMPARE(o.value(QStringLiteral("any_prize")).toString(), table.gain.texte());
    const Cotes::Esperance e = Cotes::esperance(format, table);
    // The expectation is compared after formatting it to two decimals in the C locale and reading
    // it back, as the program prints it.
    QCOMPARE(o.value(QStringLiteral("expected_value")).toDouble(), Exact::decimal(e.valeur, 2, QLocale::c()).toDouble());
    // `return_rate` is null exactly when the library gives no rate.
    QCOMPARE(o.value(QStringLiteral("return_rate")).isNull(), !e.taux);
    QCOMPARE(o.value(QStringLiteral("estimate")).toBool(), e.estimation);

    // As text: the format's name and the top tier's "1 in".
    const Sortie texte = lancer({ QStringLiteral("--format"), id, QStringLiteral("--odds"), QStringLiteral("--lang"), QStringLiteral("English") });
    QCOMPARE(texte.statut, 0);
    // In English the text shows the format's English name and its top tier's English name.
    QVERIFY(texte.sortie.contains(format.nom.en.toUtf8()));
    QVERIFY(texte.sortie.contains(format.paliers[0].nom.en.toUtf8()));
}

void ConsoleTest::partie_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qint64>("tirages");
    QTest::addColumn<qint64>("lignes");
    QTest::newRow("euromillions, picks") << QStringList { "--format", "euromillions", "--draws", "20000", "--picks", "3 14 15 26 50 + 2 12" }
                                         << qint64(20000) << qint64(1);
    QTest::newRow("powerball, two lines, the player's jackpot")
        << QStringList { "--format", "powerball", "--draws", "20000", "--lines", "2", "--picks", "1 2 3 4 5 + 26", "--jackpot", "20,000,000" }
        << qint64(20000) << qint64(2);
    // Six lines of a format whose play is three lines: two plays a draw.
    QTest::newRow("lotto-max, two plays of three lines") << QStringList { "--format", "lotto-max", "--draws", "5000", "--lines", "6" }
                                                        << qint64(5000) << qint64(6);
    // Sixty years of two draws a week: 60 × 52 × 2 = 6240 draws.
    QTest::newRow("uk-lotto, sixty years") << QStringList { "--format", "uk-lotto", "--years", "60" }
                                           << qint64(60 * 52 * 2) << qint64(1);
    // Five draws a week for ten years: 10 × 52 × 5 = 2600 draws.
    QTest::newRow("classic, ten years at five a week")
        << QStringList { "--format", "classic", "--years", "10", "--per-week", "5", "--picks", "1 2 3 4 5 6 7" }
        << qint64(10 * 52 * 5) << qint64(1);
}

// A run's money adds up: spent is draws x lines x price, won the sum of the
// tiers' wins, each its count times the prize, net the difference; every
// line counted once a draw; no progress shown off a terminal.
void ConsoleTest::partie()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, tirages);
    QFETCH(qint64, lignes);
    // The seed fixes the run; --json makes the output checkable. The fetched list is a copy, so
    // appending leaves the data row unchanged.
    const Sortie s = lancer(arguments << QStringLiteral("--seed") << QStringLiteral("11") << QStringLiteral("--json"));
    QCOMPARE(s.statut, 0);
    QVERIFY2(s.erreurs.isEmpty(), qPrintable(s.erreurs));
    const QJsonObject o = json(s);
    QCOMPARE(o.value(QStringLiteral("draws")).toInteger(), tirages);
    QCOMPARE(o.value(QStringLiteral("lines")).toInteger(), lignes);
    QCOMPARE(o.value(QStringLiteral("seed")).toInteger(), 11);
    const Format format = livre(arguments[1]);
    // Spending counts plays, not lines. For lotto-max, 5000 draws × 6 lines / 3 lines a play makes
    // 10000 plays, each at the format's price.
    QCOMPARE(o.value(QStringLiteral("spent")).toInteger(), tirages * lignes / format.lignesParPartie * format.prix);

    // The count of lines that matched no tier starts the total, so every line is counted once.
    qint64 gagne = 0, comptes = o.value(QStringLiteral("no_tier")).toObject().value(QStringLiteral("count")).toInteger();
    const QJsonObject premiers = o.value(QStringLiteral("first_hit")).toObject();
    for (const QJsonValue& v : o.value(QStringLiteral("tiers")).toArray()) {
        const QJsonObject p = v.toObject();
        const qint64 n = p.value(QStringLiteral("count")).toInteger();
        comptes += n;
        gagne += p.value(QStringLiteral("won")).toInteger();
        // Each tier's winnings must be exactly its count times its prize.
        QCOMPARE(p.value(QStringLiteral("won")).toInteger(), n * p.value(QStringLiteral("prize")).toInteger());
        // Keyed by the tier's identifier, the same in every language.
        const QJsonValue premier = premiers.value(p.value(QStringLiteral("id")).toString());
        // A tier never hit has a null first hit. Otherwise the first hit is a draw number from 1
        // to the number of draws.
        QVERIFY(n == 0 ? premier.isNull() : premier.toInteger() >= 1 && premier.toInteger() <= tirages);
        // Each tier's first hit within its own object too.
        QCOMPARE(p.value(QStringLiteral("first_hit")), premier);
    }
    // Every line of every draw lands in exactly one tier or in no_tier, once per round. So the
    // counts add up to draws × lines × rounds.
    QCOMPARE(comptes, tirages * lignes * o.value(QStringLiteral("rounds")).toInteger());
    QCOMPARE(o.value(QStringLiteral("won")).toInteger(), gagne);
    QCOMPARE(o.value(QStringLiteral("net")).toInteger(), gagne - o.value(QStringLiteral("spent")).toInteger());
}

// A seed gives the same counts on one thread or eight, the engine's own for
// that run; the text shows them too.
void ConsoleTest::memeGraineMemesComptes()
{
    // Only the thread count differs between the two runs below.
    const QStringList arguments { "--format", "eurojackpot", "--draws", "300000", "--picks", "5 10 20 30 40 + 1 2", "--seed", "77", "--json" };
    const Sortie un = lancer(QStringList(arguments) << QStringLiteral("--threads") << QStringLiteral("1"));
    const Sortie huit = lancer(QStringList(arguments) << QStringLiteral("--threads") << QStringLiteral("8"));
    QCOMPARE(un.statut, 0);
    // The whole JSON must be byte for byte the same on one thread and on eight.
    QCOMPARE(un.sortie, huit.sortie);

    // The same run built directly for the engine, to show that the console prints the engine's own
    // counts.
    Moteur::Demande d;
    d.format = livre(QStringLiteral("eurojackpot"));
    d.lignes = { Moteur::Choix { { 5, 10, 20, 30, 40 }, { 1, 2 } } };
    d.tirages = 300000;
    d.graine = 77;
    const Moteur::Resultat r = Moteur::jouer(d);
    const QJsonArray paliers = json(un).value(QStringLiteral("tiers")).toArray();
    for (qsizetype i = 0; i < paliers.size(); ++i)
        QCOMPARE(paliers[i].toObject().value(QStringLiteral("count")).toInteger(), qint64(r.comptes[std::size_t(i)]));
    QCOMPARE(json(un).value(QStringLiteral("won")).toInteger(), r.gagne);

    // The first eight arguments keep the seed but drop --json, so the same run prints as English
    // text.
    const Sortie texte = lancer(QStringList(arguments.mid(0, 8)) << QStringLiteral("--lang") << QStringLiteral("English"));
    QCOMPARE(texte.statut, 0);
    // The engine's last count, written with US English thousands separators, must appear in the
    // text.
    QVERIFY(texte.sortie.contains(QLocale(QLocale::English, QLocale::UnitedStates).toString(qulonglong(r.comptes.back())).toUtf8()));
}

void ConsoleTest::vies_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qint64>("tirages");
    QTest::addColumn<qint64>("lignes");
    QTest::addColumn<qint64>("parts");
    QTest::addColumn<qint64>("partsGroupe");
    QTest::addColumn<qint64>("prixTirage");  // the group's, for all its lines
    // Two years of two draws a week is 208 draws. Two lines make 400 a draw.
    QTest::newRow("uk-lotto, two quick picks, two years")
        << QStringList { "--format", "uk-lotto", "--lifetimes", "2000", "--years", "2", "--lines", "2" }
        << qint64(208) << qint64(2) << qint64(1) << qint64(1) << qint64(400);
    // A wheel of seven numbers plays every five-number line from them: C(7,5) = 21 lines at 250
    // each. One year is 104 draws.
    QTest::newRow("euromillions, a wheel of seven")
        << QStringList { "--format", "euromillions", "--lifetimes", "300", "--years", "1", "--wheel", "7", "--picks", "4 8 15 16 23 42 7 + 1 2" }
        << qint64(104) << qint64(21) << qint64(1) << qint64(1) << qint64(21 * 250);
    // Eight lines at 1600 a draw, of which the player pays 3 parts in 7.
    QTest::newRow("uk-lotto, a share of 3 in 7 of eight lines")
        << QStringList { "--format", "uk-lotto", "--lifetimes", "1000", "--draws", "104", "--lines", "8", "--share", "3/7" }
        << qint64(104) << qint64(8) << qint64(3) << qint64(7) << qint64(1600);
    // Powerball draws three times a week, so one year is 156 draws. One line with the add-on makes
    // 300 a draw.
    QTest::newRow("powerball with its add-on")
        << QStringList { "--format", "powerball", "--lifetimes", "500", "--years", "1", "--addon" }
        << qint64(156) << qint64(1) << qint64(1) << qint64(1) << qint64(300);
}

// Lifetimes of a habit: what a lifetime spends (the player's share of the
// group's, rounded to the nearest minor unit), the spread of the nets in
// order, a share for every tier; the CSV saved holds the same tiers and
// totals.
void ConsoleTest::vies()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, tirages);
    QFETCH(qint64, lignes);
    QFETCH(qint64, parts);
    QFETCH(qint64, partsGroupe);
    QFETCH(qint64, prixTirage);
    const QTemporaryDir dossier;
    const QString csv = dossier.filePath(QStringLiteral("vies.csv"));
    // The fetched list is a copy, so these options do not leak into other rows. The CSV goes to a
    // temporary folder removed at the end.
    const Sortie s = lancer(arguments << "--seed" << "5" << "--json" << "--lang" << "English" << "--csv" << csv);
    QCOMPARE(s.statut, 0);
    QVERIFY2(s.erreurs.isEmpty(), qPrintable(s.erreurs));
    const QJsonObject v = json(s).value(QStringLiteral("lifetimes")).toObject();
    const auto entier = [&v](const char* cle) { return v.value(QLatin1String(cle)).toInteger(); };
    // `arguments[3]` is the number given to --lifetimes in every row.
    QCOMPARE(entier("count"), arguments[3].toLongLong());
    QCOMPARE(entier("draws"), tirages);
    QCOMPARE(entier("lines"), lignes);
    // The group's spending is every draw at the group's draw price, before any share.
    QCOMPARE(entier("group_spent"), tirages * prixTirage);
    const qint64 depense = tirages * prixTirage * parts;
    // The player's part, rounded half up to the nearest minor unit. For the 3/7 row: 104 × 1600 ×
    // 3 = 499200, and (998400 + 7) / 14 = 71314, the nearest whole to 499200 / 7 ≈ 71314.29.
    QCOMPARE(entier("spent"), (2 * depense + partsGroupe) / (2 * partsGroupe));
    // The spread of the nets must be in order from worst to best.
    QVERIFY(entier("worst_net") <= entier("p5_net") && entier("p5_net") <= entier("median_net")
        && entier("median_net") <= entier("p95_net") && entier("p95_net") <= entier("best_net"));
    // No lifetime can lose more than it spent.
    QVERIFY(entier("worst_net") >= -entier("spent"));
    QVERIFY(entier("mean_net") >= entier("worst_net") && entier("mean_net") <= entier("best_net"));
    const double devant = v.value(QStringLiteral("share_ahead")).toDouble();
    QVERIFY(devant >= 0 && devant <= 1);
    const QJsonArray paliers = v.value(QStringLiteral("tiers")).toArray();
    QCOMPARE(paliers.size(), livre(arguments[1]).paliers.size());
    for (const QJsonValue& p : paliers) {
        // A missing `share_hit` reads as -1 and fails the range check.
        const double part = p.toObject().value(QStringLiteral("share_hit")).toDouble(-1);
        QVERIFY(part >= 0 && part <= 1);
        QVERIFY(p.toObject().value(QStringLiteral("expected_wait_years")).toDouble() > 0);
    }

    // The tiers: headings, keys, a row each.
    const QList<QStringList> rangs = lireCsv(Dossiers::lire(csv));
    // Row 0 holds readable headings, row 1 the keys, then one row per tier.
    QCOMPARE(rangs.size(), paliers.size() + 2);
    QCOMPARE(rangs[1].join(u','), QStringLiteral("tier,probability,one_in,share_hit,expected_share_hit,expected_wait_years,"
                                                  "median_wait_years,simulated_median_wait_years"));
    // The heading over the `share_hit` column.
    QCOMPARE(rangs[0].value(3), QStringLiteral("Met once or more"));
    static const QRegularExpression nombre(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    for (qsizetype t = 0; t < paliers.size(); ++t) {
        QCOMPARE(rangs[t + 2].value(0), paliers[t].toObject().value(QStringLiteral("name")).toString());
        // From the third column on, each field is empty or a plain decimal. The second column, the
        // probability, is a fraction as text and is not checked here.
        for (const QString& champ : rangs[t + 2].mid(2))
            QVERIFY2(champ.isEmpty() || nombre.match(champ).hasMatch(), qPrintable(champ));
    }
    // The totals beside it: one row, amounts in currency units to the same cents as the JSON.
    const QList<QStringList> totaux = lireCsv(Dossiers::lire(dossier.filePath(QStringLiteral("vies-figures.csv"))));
    // Three rows: headings, keys and one row of values.
    QCOMPARE(totaux.size(), 3);
    QCOMPARE(totaux[1].size(), totaux[2].size());
    QCOMPARE(totaux[0].value(totaux[1].indexOf(QStringLiteral("spent"))), QStringLiteral("Spent in a lifetime"));
    // An amount in currency units with exactly two decimals. The sign is captured apart so that
    // values under one unit keep it.
    static const QRegularExpression montant(QStringLiteral("^(-?)(\\d+)\\.(\\d\\d)$"));
    for (const char* cle : { "spent", "group_spent", "mean_net", "median_net", "p5_net", "p95_net", "best_net", "worst_net", "expected_net" }) {
        const QString champ = totaux[2].value(totaux[1].indexOf(QLatin1String(cle)));
        const QRegularExpressionMatch m = montant.match(champ);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(cle), champ)));
        // Back to minor units to compare with the JSON. For example, "-12.34" gives (12 × 100 +
        // 34) × -1 = -1234.
        const qint64 centimes = (m.captured(2).toLongLong() * 100 + m.captured(3).toLongLong()) * (m.captured(1).isEmpty() ? 1 : -1);
        QCOMPARE(centimes, entier(cle));
    }
    // The counts and ratios in the totals are plain decimals too.
    for (const char* cle : { "count", "draws", "lines", "share_ahead", "years" })
        QVERIFY2(nombre.match(totaux[2].value(totaux[1].indexOf(QLatin1String(cle)))).hasMatch(), cle);
}


// The histogram saved as PNG: its size, and bars drawn in it; the summary
// saved as PDF: one page, its figures as text.
void ConsoleTest::imageEtResume()
{
    const QTemporaryDir dossier;
    const QString png = dossier.filePath(QStringLiteral("vies.png"));
    const QString pdf = dossier.filePath(QStringLiteral("vies.pdf"));
    const Sortie s = lancer({ "--format", "euromillions", "--lifetimes", "2000", "--years", "10", "--lines", "2", "--seed", "3",
        "--lang", "English", "--json", "--png", png, "--pdf", pdf }, [](QProcess& p) {
        // On a French system: the summary's money as English writes it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only LC_ALL changes from the system's environment. The summary must still write money
        // the English way because --lang is English.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        p.setProcessEnvironment(env);
    });
    QCOMPARE(s.statut, 0);
    // Nothing but the program's own words on the standard error.
    QVERIFY2(s.erreurs.isEmpty(), qPrintable(s.erreurs));
    const QJsonObject v = json(s).value(QStringLiteral("lifetimes")).toObject();

    const QImage image(png);
    // The histogram's fixed size.
    QCOMPARE(image.size(), QSize(1000, 600));
    // Two measures of a real drawing: how many distinct colours it has, and how many pixels are
    // not white.
    std::set<QRgb> couleurs;
    qint64 encre = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            couleurs.insert(image.pixel(x, y));
            encre += image.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    QVERIFY(couleurs.size() > 3);
    // More than one pixel in fifty is drawn: 1000 × 600 / 50 = 12000 pixels.
    QVERIFY(encre > image.width() * image.height() / 50);

    const QByteArray octetsPdf = Dossiers::lire(pdf);
    QVERIFY(octetsPdf.startsWith("%PDF-"));
    // Matches a page object but not the `/Pages` tree node, so the count is the number of pages.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    QCOMPARE(QString::fromLatin1(octetsPdf).count(page), 1);
    // The PDF's text from the test support's extractor, so the figures can be found as words.
    const QString texte = textePdf(octetsPdf);
    QVERIFY2(texte.contains(QStringLiteral("What this habit costs")), qPrintable(texte.left(300)));
    for (const char* cle : { "spent", "mean_net", "median_net", "p5_net", "p95_net" }) {
        // Each amount is formatted by `Argent::afficher` in US English, and that exact string must
        // appear in the PDF.
        const QString montant = Argent::afficher({ v.value(QLatin1String(cle)).toInteger(), QStringLiteral("EUR") }, QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(texte.contains(montant), qPrintable(QStringLiteral("%1 %2 not in %3").arg(QLatin1String(cle), montant, texte)));
    }
}

// --odds with tonight's jackpot, the lines sold, a cash ratio and a tax
// rate: the JSON's keys in minor units, the same in every language, and
// the text that never shows a return above 100 % alone.
void ConsoleTest::valeurDuBillet()
{
    const QStringList arguments { "--format", "powerball", "--odds", "--jackpot", "1,500,000,000", "--sales", "300,000,000",
        "--cash", "0.5", "--tax", "24", "--picks", "1 2 3 4 5 + 6" };
    // Two runs with the same options, in English and in French, to compare their keys.
    QJsonObject objets[2];
    for (int i = 0; i < 2; ++i) {
        const Sortie s = lancer(QStringList(arguments) << "--json" << "--lang" << (i == 0 ? "English" : "Francais"));
        QCOMPARE(s.statut, 0);
        objets[i] = json(s);
    }
    const QJsonObject o = objets[0];
    const QJsonObject v = o.value(QStringLiteral("jackpot_value")).toObject();
    // The advertised jackpot of 1,500,000,000 in minor units: × 100.
    QCOMPARE(v.value(QStringLiteral("advertised")).toInteger(), 150'000'000'000);
    // A cash ratio of 0.5 gives half of the advertised amount.
    QCOMPARE(v.value(QStringLiteral("cash")).toInteger(), 75'000'000'000);
    QCOMPARE(v.value(QStringLiteral("tax_rate")).toDouble(), 0.24);
    // 24 % tax leaves 76 % of 75,000,000,000: 57,000,000,000.
    QCOMPARE(v.value(QStringLiteral("after_tax")).toInteger(), 57'000'000'000);
    // Lines sold is a count, not money, so it is not scaled.
    QCOMPARE(v.value(QStringLiteral("sales")).toInteger(), 300'000'000);
    const double p = 1.0 / 292'201'338, n = 300'000'000;
    // The chance that at least one of n lines wins. `expm1` and `log1p` keep precision when p is
    // tiny.
    const double gagne = -std::expm1(n * std::log1p(-p));  // 1 - (1 - p)^n
    // The expected share of the jackpot a winner keeps. With n·p ≈ 1.0267 and P ≈ 0.6418, that is
    // about 0.625.
    QVERIFY(std::abs(v.value(QStringLiteral("share")).toDouble() - gagne / (n * p)) < 1e-9);
    // The expected jackpot value per line, in minor units: 57e9 × 0.6418 / 3e8 ≈ 121.9.
    QVERIFY(std::abs(v.value(QStringLiteral("per_line")).toDouble() - 57e9 * gagne / n) < 1e-3);
    for (const char* cle : { "expected_value_net", "return_rate_net", "value_without_jackpot", "break_even_jackpot" })
        QVERIFY2(o.value(QLatin1String(cle)).isDouble(), cle);
    // Tax and cash lower the return, so the net rate is below the gross one.
    QVERIFY(o.value(QStringLiteral("return_rate_net")).toDouble() < o.value(QStringLiteral("return_rate")).toDouble());
    // Keys and tier identifiers alike in both languages; names translated.
    QCOMPARE(objets[1].keys(), o.keys());
    const QJsonArray fr = objets[1].value(QStringLiteral("tiers")).toArray(), en = o.value(QStringLiteral("tiers")).toArray();
    for (qsizetype i = 0; i < en.size(); ++i)
        QCOMPARE(fr[i].toObject().value(QStringLiteral("id")), en[i].toObject().value(QStringLiteral("id")));
    // Tier identifiers are fixed strings, not translated names.
    QCOMPARE(en[0].toObject().value(QStringLiteral("id")).toString(), QStringLiteral("5-powerball"));

    const Sortie t = lancer(QStringList(arguments) << "--lang" << "English");
    QCOMPARE(t.statut, 0);
    QVERIFY2(t.sortie.contains(QLatin1String("counts the advertised jackpot as paid whole"))
            && t.sortie.contains(QLatin1String("wins the jackpot 1 in 292,201,338")),
        qPrintable(t.sortie));
    // The picks 1 2 3 4 5 draw a warning that the line is often chosen, with its reasons.
    QVERIFY(t.sortie.contains(QLatin1String("Line 1 2 3 4 5: often chosen (numbers up to 31 only, an arithmetic run")));
    QVERIFY(t.sortie.contains(QLatin1String("Kept by a lone winner after tax")));
    // A line drawn before, from the built-in history.
    const Sortie passe = lancer({ "--format", "euromillions", "--odds", "--lang", "English", "--picks", "16 29 32 36 41 + 1 2" });
    // A line found in the built-in EuroMillions history is flagged as a past winning line.
    QVERIFY2(passe.sortie.contains(QLatin1String("Line 16 29 32 36 41: often chosen (a past winning line)")), qPrintable(passe.sortie));
    // Lotto Max says its rules were replaced.
    const Sortie m = lancer({ "--format", "lotto-max", "--odds", "--json" });
    // A replaced format carries the date its rules were superseded.
    QCOMPARE(json(m).value(QStringLiteral("superseded_on")).toString(), QStringLiteral("2026-04-14"));
}

void ConsoleTest::refus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");  // part of what the standard error tells
    // A valid run to which each row adds one fault.
    const QStringList euro { "--lang", "English", "--format", "euromillions", "--draws", "10" };
    QTest::newRow("unknown") << QStringList { "--lang", "English", "--bogus" } << "unknown argument: --bogus";
    QTest::newRow("no value") << QStringList { "--lang", "English", "--format" } << "--format needs a value";
    QTest::newRow("twice") << QStringList(euro) + QStringList { "--draws", "5" } << "--draws is given twice";
    // Zero is refused with the same message as a word: a number of draws must be at least one.
    QTest::newRow("no draws") << QStringList { "--lang", "English", "--format", "euromillions", "--draws", "0" } << "\"0\" is not a whole number";
    QTest::newRow("draws in words") << QStringList { "--lang", "English", "--format", "euromillions", "--draws", "ten" } << "\"ten\" is not a whole number";
    QTest::newRow("odds and draws") << QStringList(euro) + QStringList { "--odds" } << "--odds and --draws do not go together";
    QTest::newRow("no format") << QStringList { "--lang", "English", "--draws", "10" } << "--draws needs a format";
    QTest::newRow("odds of no format") << QStringList { "--lang", "English", "--odds" } << "--odds needs a format";
    QTest::newRow("nothing to do") << QStringList { "--lang", "English", "--format", "euromillions" } << "--format needs --odds";
    QTest::newRow("a run's option with the odds") << QStringList { "--lang", "English", "--format", "euromillions", "--odds", "--seed", "1" }
                                                  << "--seed goes with a run only";
    QTest::newRow("unknown format") << QStringList { "--lang", "English", "--format", "keno", "--odds" } << "no format \"keno\"";
    QTest::newRow("too few picks") << QStringList(euro) + QStringList { "--picks", "1 2 3 4 + 5 6" } << "5 numbers are needed, not 4";
    QTest::newRow("pick out of the drum") << QStringList(euro) + QStringList { "--picks", "1 2 3 4 51 + 5 6" } << "51 is not from 1 to 50";
    QTest::newRow("star out of the drum") << QStringList(euro) + QStringList { "--picks", "1 2 3 4 5 + 5 13" } << "13 is not from 1 to 12";
    QTest::newRow("pick twice") << QStringList(euro) + QStringList { "--picks", "1 2 3 4 4 + 5 6" } << "4 is given twice";
    QTest::newRow("no stars") << QStringList(euro) + QStringList { "--picks", "1 2 3 4 5" } << "the 2 numbers of the second drum";
    // Two lines of picks when one line is played.
    QTest::newRow("more picks than lines") << QStringList(euro) + QStringList { "--lines", "1", "--picks", "1 2 3 4 5 + 1 2; 6 7 8 9 10 + 3 4" }
                                           << "2 lines for 1 lines";
    // Lotto-max is played in plays of three lines, so two lines is refused.
    QTest::newRow("part of a play") << QStringList { "--lang", "English", "--format", "lotto-max", "--draws", "10", "--lines", "2" }
                                    << "a play of this format is 3 lines";
    QTest::newRow("jackpot without one") << QStringList { "--lang", "English", "--format", "classic", "--draws", "10", "--jackpot", "1000" }
                                         << "has no jackpot";
    QTest::newRow("jackpot in words") << QStringList(euro) + QStringList { "--jackpot", "lots" } << "\"lots\" is not an amount in EUR";
    // Tonight's value: each figure refused with the option it came from.
    const QStringList pb { "--lang", "English", "--format", "powerball", "--odds" };
    // A cash ratio must lie from 0 to 1.
    QTest::newRow("cash negative") << QStringList(pb) + QStringList { "--cash", "-0.5" } << "--cash: \"-0.5\" is not a ratio";
    QTest::newRow("cash above one") << QStringList(pb) + QStringList { "--cash", "1.2" } << "--cash: \"1.2\" is not a ratio";
    QTest::newRow("cash in words") << QStringList(pb) + QStringList { "--cash", "half" } << "--cash: \"half\" is not a ratio";
    // Euromillions pays its jackpot as a lump sum, so a cash ratio has no meaning there.
    QTest::newRow("cash of a lump sum") << QStringList { "--lang", "English", "--format", "euromillions", "--odds", "--cash", "0.5" }
                                        << "paid as a lump sum";
    QTest::newRow("tax above 100 %") << QStringList(pb) + QStringList { "--tax", "120" } << "--tax: \"120\" is not a percentage";
    QTest::newRow("tax negative") << QStringList(pb) + QStringList { "--tax", "-5" } << "--tax: \"-5\" is not a percentage";
    QTest::newRow("tax in words") << QStringList(pb) + QStringList { "--tax", "some" } << "--tax: \"some\" is not a percentage";
    QTest::newRow("no sales") << QStringList(pb) + QStringList { "--sales", "0" } << "--sales: \"0\" is not a whole number";
    QTest::newRow("sales in words") << QStringList(pb) + QStringList { "--sales", "many" } << "--sales: \"many\" is not a whole number";
    // The cap is read from the format. The message writes amounts the English way, symbol first.
    QTest::newRow("jackpot above the cap") << QStringList { "--lang", "English", "--format", "euromillions", "--odds", "--jackpot", "300000000" }
                                           << "--jackpot: €300,000,000 is above the cap of the euromillions jackpot, €250,000,000";
    const QStringList vies { "--lang", "English", "--format", "euromillions", "--lifetimes", "10", "--years", "1" };
    // A share k/n needs k from 1 to n.
    QTest::newRow("share above the group's") << QStringList(vies) + QStringList { "--share", "5/4" } << "--share \"5/4\": k/n is needed";
    QTest::newRow("share in words") << QStringList(vies) + QStringList { "--share", "half" } << "--share \"half\": k/n is needed";
    QTest::newRow("share of none") << QStringList(vies) + QStringList { "--share", "0/4" } << "--share \"0/4\": k/n is needed";
    QTest::newRow("wheel shorter than a line") << QStringList(vies) + QStringList { "--wheel", "4" } << "--wheel 4: a wheel takes from 5 to 50";
    // A wheel of 30 would play C(30,5) = 142506 lines, past the 10000 allowed.
    QTest::newRow("wheel of too many lines") << QStringList(vies) + QStringList { "--wheel", "30" } << "at most 10000 lines";
    QTest::newRow("wheel past the drum") << QStringList(vies) + QStringList { "--wheel", "51" } << "--wheel 51: a wheel takes";
    QTest::newRow("wheel and lines") << QStringList(vies) + QStringList { "--wheel", "6", "--lines", "2" } << "--wheel and --lines do not go together";
    // A wheel of six needs six picked numbers, not the five given.
    QTest::newRow("wheel of other picks") << QStringList(vies) + QStringList { "--wheel", "6", "--picks", "1 2 3 4 5 + 1 2" } << "6 numbers are needed, not 5";
    QTest::newRow("share without lifetimes") << QStringList(euro) + QStringList { "--share", "1/2" } << "--share goes with lifetimes only";
    QTest::newRow("lifetimes without their length") << QStringList { "--lang", "English", "--format", "euromillions", "--lifetimes", "10" }
                                                    << "--lifetimes needs the length of a lifetime";
    QTest::newRow("too many lifetimes") << QStringList { "--lang", "English", "--format", "euromillions", "--lifetimes", "1000001", "--years", "1" }
                                        << "\"1000001\" is not a whole number from 1 to 1000000";
    // A thousand years of 104 draws is 104000 draws, above the 100000 allowed.
    QTest::newRow("lifetimes too long") << QStringList { "--lang", "English", "--format", "euromillions", "--lifetimes", "10", "--years", "1000" }
                                        << "104000 draws: at most 100000";
    QTest::newRow("add-on of a format without one") << QStringList(euro) + QStringList { "--addon" } << "has no add-on";
    QTest::newRow("CSV nowhere") << QStringList(vies) + QStringList { "--csv", "/nonexistent/folder/vies.csv" } << "cannot write /nonexistent/folder/vies.csv";
    // "meme.out" and "./meme.out" name the same file, so the run is refused before writing.
    QTest::newRow("two outputs on one path") << QStringList(vies) + QStringList { "--csv", "meme.out", "--pdf", "./meme.out" }
                                             << "--csv and --pdf would write the same file ./meme.out";
    // A path to a folder, given where a format file is expected.
    QTest::newRow("a folder as the format") << QStringList { "--lang", "English", "--format", Dossiers::dossierSource() + "/Formats/", "--odds" }
                                            << "Formats: not an ordinary file";
    QTest::newRow("unknown language") << QStringList { "--lang", "Klingon", "--list" } << "Klingon";
    // No --lang with the French environment from `lancer`: the refusal is in French.
    QTest::newRow("French by default") << QStringList { "--inconnu" } << "argument inconnu : --inconnu";
}

// A bad command line: a message on the standard error that says what is
// wrong, nothing on the standard output, status 2.
void ConsoleTest::refus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The run must stop with status 2, explain itself on the standard error, and print nothing on
    // the standard output.
    const Sortie s = lancer(arguments);
    QCOMPARE(s.statut, 2);
    QVERIFY2(s.erreurs.contains(message), qPrintable(s.erreurs));
    QVERIFY(s.sortie.isEmpty());
}

// A format file given by its path that does not load: its name, the field
// and the problem, status 2.
void ConsoleTest::fichierRefuse()
{
    const QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("maison.json"));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A player's copy of euromillions with a negative price.
    f.write(QByteArray(octets(QStringLiteral("euromillions"))).replace("\"price\": 250", "\"price\": -3"));
    f.close();
    const Sortie s = lancer({ QStringLiteral("--lang"), QStringLiteral("English"), QStringLiteral("--format"), chemin, QStringLiteral("--odds") });
    QCOMPARE(s.statut, 2);
    // Refusals name the file, then the field, then the problem.
    QVERIFY2(s.erreurs.contains(QStringLiteral("maison.json: price: ")), qPrintable(s.erreurs));
    QVERIFY(s.sortie.isEmpty());

    // A drum of 128 numbers, more than the engine plays: refused as it is
    // read, with the bound that every part of the program shares.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A main drum of 128 numbers, one past the bound of 127 that the message gives.
    f.write(QByteArray(octets(QStringLiteral("euromillions"))).replace("\"size\": 50", "\"size\": 128"));
    f.close();
    const Sortie grand = lancer({ QStringLiteral("--lang"), QStringLiteral("English"), QStringLiteral("--format"), chemin,
        QStringLiteral("--draws"), QStringLiteral("10") });
    QCOMPARE(grand.statut, 2);
    QVERIFY2(grand.erreurs.contains(QStringLiteral("maison.json: main.size: the value must be from 1 to 127")), qPrintable(grand.erreurs));

    // The same file whole plays as any format.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets(QStringLiteral("euromillions")));
    f.close();
    // The untouched copy, given by its path, plays like a shipped format.
    QCOMPARE(lancer({ QStringLiteral("--format"), chemin, QStringLiteral("--odds") }).statut, 0);
}

// A run's progress goes to the standard error once the delay is past, and
// only when that is a terminal, its counts as the language writes them; the
// results go to the standard output alone.
void ConsoleTest::progressionSurUnTerminal()
{
    for (const bool terminal : { true, false }) {
        // Run in-process: the program writes into these strings instead of real streams.
        QString sortie, erreurs;
        QTextStream flotSortie(&sortie), flotErreurs(&erreurs);
        // The executable's folder, a temporary folder, the two streams, whether the standard error
        // is a terminal, the C locale, and a final 0.
        Console::Environnement env { QFileInfo(QStringLiteral(VOBI_SIMULATION)).absolutePath(), QDir::tempPath(),
            flotSortie, flotErreurs, terminal, QLocale::c(), 0 };
        // Four million draws, so the run is long enough for progress to be shown.
        const QStringList arguments { "--format", "lotto-max", "--draws", "4000000", "--seed", "3", "--lang", "English", "--json" };
        QCOMPARE(Console::executer(arguments, env), 0);
        QVERIFY(QJsonDocument::fromJson(sortie.toUtf8()).isObject());
        if (terminal)
            QVERIFY2(erreurs.startsWith(QLatin1Char('\r')) && erreurs.endsWith(QStringLiteral("\r100% (4,000,000 of 4,000,000 draws)\n")),
                qPrintable(erreurs));
        else
            QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs));
    }
}


// What cannot be written whole is not written at all: status 2 with the
// reason, and no file, not even a part of one. A write that succeeds
// leaves exactly the file asked for.
void ConsoleTest::ecrituresQuiEchouent_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("CSV") << "--csv";
    QTest::newRow("PNG") << "--png";
    QTest::newRow("PDF") << "--pdf";
}

void ConsoleTest::ecrituresQuiEchouent()
{
#ifdef Q_OS_WIN
    // The test limits file size with setrlimit, which Windows lacks.
    QSKIP("a limit on the size of written files is a POSIX one");
#else
    QFETCH(QString, option);
    const QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("vies.out"));
    const QStringList arguments { "--format", "euromillions", "--lifetimes", "200", "--years", "5", "--seed", "1",
        "--lang", "English", option, chemin };
    // The language is named: the system's locale is left as the machine has
    // it. (An uninstalled one set here makes the leak checker's own thread
    // crash at the exit of a PDF run.)
    const auto systeme = [](QProcess& p) { p.setProcessEnvironment(QProcessEnvironment::systemEnvironment()); };
    // A disk full after 256 bytes: the system refuses the rest of the file.
    const Sortie plein = lancer(arguments, [&systeme](QProcess& p) {
        systeme(p);
        // Runs in the child between fork and exec, so only the program is limited, not the test.
        p.setChildProcessModifier([] {
            // Ignored, so a write past the limit fails with an error the program can report,
            // instead of the signal ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            // Both the soft and the hard limit are 256 bytes, so the program cannot raise it.
            const rlimit limite { 256, 256 };
            setrlimit(RLIMIT_FSIZE, &limite);
        });
    });
    QCOMPARE(plein.statut, 2);
    QVERIFY2(plein.erreurs.contains(QStringLiteral("cannot write ") + chemin + QStringLiteral(": ")), qPrintable(plein.erreurs));
    // After the failure the folder is empty: no partial file and no leftover temporary file.
    QVERIFY2(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty(),
        qPrintable(QDir(dossier.path()).entryList().join(QLatin1Char(' '))));

    const Sortie bien = lancer(arguments, systeme);
    QCOMPARE(bien.statut, 0);
    QVERIFY2(bien.erreurs.isEmpty(), qPrintable(bien.erreurs));
    // The CSV's totals in a file of their own beside its tiers.
    const QStringList ecrits = option == QLatin1String("--csv")
        ? QStringList { QStringLiteral("vies-figures.out"), QStringLiteral("vies.out") }
        : QStringList { QStringLiteral("vies.out") };
    // `entryList` sorts by name, so "vies-figures.out" comes before "vies.out" because '-' sorts
    // before '.'.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), ecrits);
    // The file that succeeds is larger than 256 bytes, so the limited run above really cut it
    // short.
    QVERIFY(QFileInfo(chemin).size() > 256);

    // The standard output on a full disk: told, status 2.
    const Sortie sortiePleine = lancer({ "--format", "euromillions", "--odds", "--json", "--lang", "English" },
        [](QProcess& p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); });
    QCOMPARE(sortiePleine.statut, 2);
    QVERIFY2(sortiePleine.erreurs.contains(QStringLiteral("cannot write the standard output")), qPrintable(sortiePleine.erreurs));
#endif
}

// A run whose spending passes what 64-bit money counts is refused before
// its first draw, in the language asked for; so are lifetimes whose money
// would.
void ConsoleTest::depensePasseeLesBornes()
{
    const QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("cher.json"));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A format whose one line costs 10^15 minor units.
    f.write(R"({"id": "cher", "as_of": "2026-01-02", "currency": "EUR", "price": 1000000000000000, "draw_days": ["fri"],
        "main": {"size": 10, "drawn": 3}, "tiers": [{"name": {"en": "3"}, "main": 3, "prize": {"type": "fixed", "amount": 1}}]})");
    f.close();
    // 100000 draws × 10000 lines × 10^15 is 10^24, far past the largest signed 64-bit integer,
    // about 9.2 × 10^18.
    const Sortie partie = lancer({ "--lang", "English", "--format", chemin, "--draws", "100000", "--lines", "10000" });
    QCOMPARE(partie.statut, 2);
    QVERIFY2(partie.erreurs.contains(QStringLiteral("100000 draws of 10000 lines would spend more than Vobi counts exactly")),
        qPrintable(partie.erreurs));
    // Lifetimes of 100000 draws of 10 lines still spend 10^21 each, past that bound.
    const Sortie vies = lancer({ "--lang", "English", "--format", chemin, "--lifetimes", "10", "--draws", "100000", "--lines", "10" });
    QCOMPARE(vies.statut, 2);
    QVERIFY2(vies.erreurs.contains(QStringLiteral("100000 draws of 10 lines would spend more")), qPrintable(vies.erreurs));

    // A prize that lifetimes could not add up: the engine's refusal, in
    // the language asked for.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The price is now small, but a single prize is 10^15. The spending fits; the possible
    // winnings do not.
    f.write(R"({"id": "cher", "as_of": "2026-01-02", "currency": "EUR", "price": 100, "draw_days": ["fri"],
        "main": {"size": 10, "drawn": 3}, "tiers": [{"name": {"en": "3"}, "main": 3, "prize": {"type": "fixed", "amount": 1000000000000000}}]})");
    f.close();
    const Sortie gains = lancer({ "--lang", "English", "--format", chemin, "--lifetimes", "10", "--draws", "100000", "--lines", "10000" });
    QCOMPARE(gains.statut, 2);
    QVERIFY2(gains.erreurs.contains(QStringLiteral("the amounts of this run pass what Vobi counts exactly")), qPrintable(gains.erreurs));
}

// Without a locale of its own (LC_ALL=C), money reads as its currency
// writes it: the symbol first.
void ConsoleTest::argentSansLocale()
{
    const Sortie s = lancer({ "--lang", "English", "--format", "euromillions", "--odds" }, [](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL=C with LANG removed leaves the program with no locale of its own.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("LANG"));
        p.setProcessEnvironment(env);
    });
    QCOMPARE(s.statut, 0);
    const QString texte = QString::fromUtf8(s.sortie);
    // With no locale, the euro symbol comes before the amount, which uses a point for decimals.
    QVERIFY2(texte.contains(QStringLiteral("A play: \u20AC2.50 for 1 line(s)")), qPrintable(texte.left(300)));
}

void ConsoleTest::nombresDeLaLangue_data()
{
    QTest::addColumn<QString>("systeme");  // LC_ALL
    QTest::addColumn<QStringList>("langue");
    QTest::addColumn<QStringList>("attendus");
    // French places a no-break space before the euro sign and uses narrow no-break spaces between
    // thousands.
    const QStringList francais { QStringLiteral("Une partie : 2,50\u00A0€ pour 1 grille(s)"), QStringLiteral("1 sur 139\u202F838\u202F160") };
    const QStringList anglais { QStringLiteral("A play: €2.50 for 1 line(s)"), QStringLiteral("1 in 139,838,160") };
    QTest::newRow("French on an English system") << "en_US.UTF-8" << QStringList { "--lang", "Francais" } << francais;
    QTest::newRow("English on a French system") << "fr_FR.UTF-8" << QStringList { "--lang", "English" } << anglais;
    QTest::newRow("a French system speaks French") << "fr_FR.UTF-8" << QStringList {} << francais;
    QTest::newRow("an English system speaks English") << "en_GB.UTF-8" << QStringList {} << anglais;
    // A system neither French nor English gets English.
    QTest::newRow("any other speaks English") << "de_DE.UTF-8" << QStringList {} << anglais;
}

// Money and numbers as the language chosen writes them, whatever the
// system's locale; without "--lang", the system's language if French, else
// English.
void ConsoleTest::nombresDeLaLangue()
{
    QFETCH(QString, systeme);
    QFETCH(QStringList, langue);
    QFETCH(QStringList, attendus);
    // The language options, if any, go first. The system's locale is set through LC_ALL and LANG
    // alike.
    const Sortie s = lancer(langue + QStringList { "--format", "euromillions", "--odds" }, [&systeme](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), systeme);
        env.insert(QStringLiteral("LANG"), systeme);
        env.remove(QStringLiteral("LANGUAGE"));
        p.setProcessEnvironment(env);
    });
    QCOMPARE(s.statut, 0);
    const QString texte = QString::fromUtf8(s.sortie);
    for (const QString& attendu : attendus)
        QVERIFY2(texte.contains(attendu), qPrintable(attendu + QStringLiteral(" in ") + texte.left(600)));
}

void ConsoleTest::viesEnMots_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QStringList>("attendus");
    QTest::newRow("English") << "English"
                             << QStringList { "rules as of 2020-02-01", "The mean is above the median: a few large wins pull it up." };
    QTest::newRow("French") << "Francais"
                            << QStringList { "01/02/2020", QStringLiteral("La moyenne dépasse la médiane : quelques gros gains la tirent vers le haut.") };
}

// Lifetimes as text: the date as the language writes it, why the mean lies
// above the median, and no percent sign apart from its number by a
// breaking space.
void ConsoleTest::viesEnMots()
{
    QFETCH(QString, langue);
    QFETCH(QStringList, attendus);
    // Lifetimes as text. The seed makes the mean-above-median note appear the same on every run.
    const Sortie s = lancer({ "--lang", langue, "--format", "euromillions", "--lifetimes", "300", "--years", "10", "--seed", "1" });
    QCOMPARE(s.statut, 0);
    const QString texte = QString::fromUtf8(s.sortie);
    for (const QString& attendu : attendus)
        QVERIFY2(texte.contains(attendu), qPrintable(attendu + QStringLiteral(" in ") + texte));
    // A percent sign must appear, and never after an ordinary space. French text therefore puts a
    // no-break space before it.
    QVERIFY2(texte.contains(QLatin1Char('%')) && !texte.contains(QStringLiteral(" %")), qPrintable(texte));
}

// Real draws on the built-in EuroMillions history: the back-test, the tests
// for chance and the hot numbers as JSON, each with its keys; the same seed,
// the same ranks.
void ConsoleTest::historiqueEnJson()
{
    const QStringList arguments { "--format", "euromillions", "--history", "builtin", "--from", "2010-01-01", "--to",
        "2020-12-31", "--picks", "5 14 23 38 44 + 3 8", "--backtest", "--randomness", "--strategy", "hot", "--window",
        "20", "--seed", "9", "--json" };
    // One run asks for the back-test, the randomness tests and the hot strategy together.
    const Sortie s = lancer(arguments);
    QCOMPARE(s.statut, 0);
    const QJsonObject o = json(s);
    const QJsonObject retro = o.value("backtest").toObject();
    // A QJsonObject's keys come out sorted, so the lists here are in alphabetical order.
    QCOMPARE(retro.keys(), QStringList({ "draws", "eras", "from", "lines", "net", "rank_among_random", "skipped", "spent",
                               "tiers", "to", "won" }));
    QCOMPARE(retro.value("from").toString(), QStringLiteral("2010-01-01"));
    // `to` is the last draw on or before the date asked, not the date itself.
    QCOMPARE(retro.value("to").toString(), QStringLiteral("2020-12-29"));
    QCOMPARE(retro.value("eras").toArray().size(), 3);
    // The first era has no price, so its price is null. The last era's price is 250.
    QCOMPARE(retro.value("eras").toArray().at(0).toObject().value("price"), QJsonValue(QJsonValue::Null));
    QCOMPARE(retro.value("eras").toArray().at(2).toObject().value("price").toInt(), 250);
    // The back-test's net is winnings minus spending, as in a simulated run.
    QCOMPARE(retro.value("net").toInteger(), retro.value("won").toInteger() - retro.value("spent").toInteger());
    // The tier at index 12, whose name and identifier are both "2".
    const QJsonObject palier = retro.value("tiers").toArray().at(12).toObject();
    QCOMPARE(palier.keys(), QStringList({ "count", "expected_count", "first_hit", "id", "name", "won" }));
    QCOMPARE(palier.value("name").toString(), QStringLiteral("2"));
    QCOMPARE(palier.value("id").toString(), QStringLiteral("2"));
    QCOMPARE(retro.value("tiers").toArray().at(0).toObject().value("id").toString(), QStringLiteral("5-2-stars"));
    const QJsonObject hasard = o.value("randomness").toObject();
    QCOMPARE(hasard.value("eras").toArray().size(), 3);
    // The second drum of the first era.
    const QJsonObject tambour = hasard.value("eras").toArray().at(0).toObject().value("drums").toArray().at(1).toObject();
    QCOMPARE(tambour.keys(), QStringList({ "chi2", "corrected_chi2", "df", "drawn", "max_abs_z", "max_abs_z_number", "name",
                                 "p_value", "simultaneous_p", "size" }));
    QCOMPARE(tambour.value("size").toInt(), 9);
    QCOMPARE(hasard.value("verdict").toString(), QStringLiteral("consistent_with_chance"));
    const QJsonObject strategie = o.value("strategy").toObject();
    QCOMPARE(strategie.keys(), QStringList({ "draws", "name", "p_value", "rank_among_random", "window", "won" }));
    QCOMPARE(strategie.value("name").toString(), QStringLiteral("hot"));
    // The same seed on one thread must give the same strategy and back-test results.
    const Sortie encore = lancer(QStringList(arguments) << "--threads" << "1");
    QCOMPARE(json(encore).value("strategy"), o.value("strategy"));
    QCOMPARE(json(encore).value("backtest"), o.value("backtest"));

    // Another format's built-in history, printed as English text.
    const Sortie texte = lancer({ "--lang", "English", "--format", "lotto-6aus49", "--history", "builtin", "--randomness" });
    QCOMPARE(texte.statut, 0);
    QVERIFY2(QString::fromUtf8(texte.sortie).contains(QStringLiteral("Verdict: consistent with chance")), texte.sortie.left(400));
}

void ConsoleTest::historiqueRefuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QStringList euro { "--lang", "English", "--format", "euromillions", "--history", "builtin" };
    // The message gives the history's own first and last dates.
    QTest::newRow("before the history") << QStringList(euro) + QStringList { "--from", "2000-01-01", "--randomness" }
                                        << "--from: 2000-01-01 is outside the history, which runs from 2004-02-13 to 2026-08-21";
    QTest::newRow("after it") << QStringList(euro) + QStringList { "--to", "2030-01-01", "--randomness" } << "--to: 2030-01-01 is outside";
    QTest::newRow("no draw in the range") << QStringList(euro) + QStringList { "--from", "2026-08-15", "--to", "2026-08-17", "--randomness" }
                                          << "no draw of the history falls from 2026-08-15 to 2026-08-17";
    // February 30 does not exist, so the date is refused.
    QTest::newRow("not a date") << QStringList(euro) + QStringList { "--from", "2004-02-30", "--randomness" }
                                << "--from: \"2004-02-30\" is not a date";
    QTest::newRow("no history") << QStringList { "--lang", "English", "--format", "euromillions", "--backtest" } << "--backtest needs --history";
    QTest::newRow("nothing asked") << QStringList(euro) << "--history needs --backtest, --randomness or --strategy";
    QTest::newRow("back-test without picks") << QStringList(euro) + QStringList { "--backtest" } << "--backtest needs your lines";
    QTest::newRow("picks of another format") << QStringList(euro) + QStringList { "--backtest", "--picks", "1 2 3 4 5 6" }
                                             << "--picks: \"1 2 3 4 5 6\" is not a line of format euromillions";
    QTest::newRow("a strategy unknown") << QStringList(euro) + QStringList { "--strategy", "lukewarm" } << "neither hot nor cold";
    QTest::newRow("a run's option") << QStringList(euro) + QStringList { "--randomness", "--draws", "10" }
                                    << "--history and --draws do not go together";
    QTest::newRow("no built-in history") << QStringList { "--lang", "English", "--format", "powerball", "--history", "builtin", "--randomness" }
                                         << "no built-in history for format \"powerball\"";
    // A real history file, but none of its rows fits powerball's drums.
    QTest::newRow("a history of another format")
        << QStringList { "--lang", "English", "--format", "powerball", "--history",
               Dossiers::dossierSource() + "/Historiques/euromillions.csv", "--randomness" }
        << "no row of the file fits format powerball";
    // A format file given as a history: its first line matches no known layout.
    QTest::newRow("not a history") << QStringList { "--lang", "English", "--format", "euromillions", "--history",
                                          Dossiers::dossierSource() + "/Formats/euromillions.json", "--randomness" }
                                   << "the file's header is none of the layouts";
}

// A history that does not read or fit, or a date outside it: refused as
// any bad command line is, the option named.
void ConsoleTest::historiqueRefuse()
{
    // QFETCH inside `refus()` reads the current row of this function's data, whose columns have
    // the same names, so the same checks apply.
    refus();
}

// "saved": the copy an update keeps beside the settings file.
void ConsoleTest::historiqueGardee()
{
    const Dossiers dossiers;
    const QStringList arguments { "--lang", "English", "--format", "euromillions", "--history", "saved", "--randomness", "--json" };
    // Before any history is kept, "saved" is refused with status 2.
    const Sortie sans = lancer(arguments);
    QCOMPARE(sans.statut, 2);
    QVERIFY2(sans.erreurs.contains("no history of format \"euromillions\" is kept"), qPrintable(sans.erreurs));
    // Kept histories live in a Historiques folder beside the settings file.
    const QString dossier = QFileInfo(dossiers.cheminReglages()).path() + QStringLiteral("/Historiques");
    QVERIFY(QDir().mkpath(dossier));
    QFile f(dossier + QStringLiteral("/euromillions.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Three rows after the header. The last has 51 among its main numbers, outside 1 to 50.
    f.write("date,n1,n2,n3,n4,n5,s1,s2\n2026-08-14,5,29,39,48,49,4,8\n2026-08-18,3,9,38,40,50,6,10\n"
            "2026-08-21,10,14,15,19,51,4,12\n");
    f.close();
    // The picks share 5 and 29 and both stars, 4 and 8, with the first row.
    const Sortie avec = lancer(QStringList(arguments) << "--backtest" << "--picks" << "5 29 1 2 3 + 4 8");
    QCOMPARE(avec.statut, 0);
    // Only the two rows in range count as draws.
    QCOMPARE(json(avec).value("randomness").toObject().value("draws").toInt(), 2);
    const QJsonObject retro = json(avec).value("backtest").toObject();
    QCOMPARE(retro.value("skipped").toArray(),
        QJsonArray({ QJsonObject { { "line", 4 }, { "reason", "out_of_range: 51, Numbers" } } }));
    // The tier at index 7 is first hit on the first row of the file.
    QCOMPARE(retro.value("tiers").toArray().at(7).toObject().value("first_hit").toString(), QStringLiteral("2026-08-14"));
}

// `QTEST_MAIN` builds the test program's main function, which runs every slot of ConsoleTest.
QTEST_MAIN(ConsoleTest)
#include "console_test.moc"
