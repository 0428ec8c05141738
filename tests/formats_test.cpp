// The format files: the built-in ones, what a bad file is told, the
// catalogue of both folders and the README's example.
#include "base/Sections.h"
#include "files/Profil.h"
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "lottery/FichierFormat.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Suite.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using FichierFormat::Probleme;

// Registers Probleme with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(FichierFormat::Probleme)

namespace {

// A small valid format that the refusal cases each spoil in one place.
const char* const Club = R"({
  "id": "club", "name": {"fr": "Club", "en": "Club"}, "as_of": "2026-12-13", "sources": ["https://example.org/"],
  "currency": "EUR", "price": 200, "draw_days": ["fri"],
  "main": {"size": 40, "drawn": 6, "picked": 6}, "bonus": {"drawn": 1},
  "prize_fund": 50, "jackpot": 100000000,
  "tiers": [
    {"name": {"en": "6"}, "main": 6, "prize": {"type": "jackpot"}},
    {"name": {"en": "5 + bonus"}, "main": 5, "bonus": 1, "prize": {"type": "fixed", "amount": 100000}},
    {"name": {"en": "5"}, "main": 5, "prize": {"type": "pool", "share": 40}},
    {"name": {"en": "4"}, "main": 4, "prize": {"type": "fixed", "amount": 2000}},
    {"name": {"en": "3"}, "main": 3, "prize": {"type": "free_play"}}]})";

// `valeur` put at `chemin` ("tiers[1].prize.amount") of `v`; an undefined
// value removes the key.
QJsonValue remplacer(const QJsonValue& v, QStringView chemin, const QJsonValue& valeur)
{
    // An empty path means this level is the target, so the new value, even an undefined one, takes
    // the place of v.
    if (chemin.isEmpty())
        return valeur;
    // A path that starts with [n] indexes an array: the number between the brackets picks the
    // element, and the rest, with a leading dot dropped, goes one level down; "[1].prize.amount"
    // gives i = 1 and the rest "prize.amount".
    if (chemin.startsWith(u'[')) {
        const qsizetype fin = chemin.indexOf(u']');
        const int i = chemin.sliced(1, fin - 1).toInt();
        QJsonArray a = v.toArray();
        QStringView reste = chemin.sliced(fin + 1);
        if (reste.startsWith(u'.'))
            reste = reste.sliced(1);
        // Missing elements are filled with null so an index past the end still lands; a v that is
        // not an array starts as an empty one.
        while (a.size() <= i)
            a.append(QJsonValue());
        a[i] = remplacer(a[i], reste, valeur);
        return a;
    }
    // Otherwise the key runs up to the first '.' or '[', whichever comes first; "tiers[1].prize"
    // gives the key "tiers" and the rest "[1].prize", while "name.en" gives "name" and "en".
    qsizetype fin = chemin.indexOf(u'.');
    const qsizetype crochet = chemin.indexOf(u'[');
    if (crochet >= 0 && (fin < 0 || crochet < fin))
        fin = crochet;
    const QString cle = (fin < 0 ? chemin : chemin.first(fin)).toString();
    QStringView reste = fin < 0 ? QStringView() : chemin.sliced(fin);
    if (reste.startsWith(u'.'))
        reste = reste.sliced(1);
    // toObject on something that is not an object gives an empty object, so a path through keys
    // that do not exist builds the objects it needs.
    QJsonObject o = v.toObject();
    // The result of the recursion decides: undefined removes the key, so club("id") gives the
    // format without an id, while any other value inserts or overwrites it.
    const QJsonValue nouvelle = remplacer(o.value(cle), reste, valeur);
    if (nouvelle.isUndefined())
        o.remove(cle);
    else
        o.insert(cle, nouvelle);
    return o;
}

// The club's format with values replaced, each given as JSON text; an
// empty text removes the key.
QByteArray club(std::initializer_list<std::pair<QString, QByteArray>> changements)
{
    // Changes are applied in order to the parsed constant, so later paths see earlier edits.
    QJsonValue v = QJsonDocument::fromJson(Club).object();
    for (const auto& [chemin, valeur] : changements) {
        // Wrapping the text in brackets lets a bare scalar such as 5 or "eur" parse as a document;
        // element 0 is the value.
        const QJsonValue nouvelle = valeur.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                                                     : QJsonDocument::fromJson("[" + valeur + "]").array().at(0);
        v = remplacer(v, chemin, nouvelle);
    }
    // The result is written out again with QJsonDocument's own layout, not the constant's text.
    return QJsonDocument(v.toObject()).toJson();
}

// With no path, the unchanged format is written out again; a path with an empty value removes that
// key.
QByteArray club(const QString& chemin = {}, const QByteArray& valeur = {})
{
    if (chemin.isEmpty())
        return club({});
    return club({ { chemin, valeur } });
}

// A failed open marks the test failed and returns from this helper only; the caller keeps running.
void ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// The README's example of a player's own file: the ```json block that
// holds "my-club".
QByteArray exempleDuReadme()
{
    // README.md is read from the source folder that Dossiers::dossierSource() gives; qFatal ends
    // the process if the file cannot be opened.
    QFile f(Dossiers::dossierSource() + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no README.md");
    const QString texte = QString::fromUtf8(f.readAll());
    // Non-greedy with dot-all, so each match is one fenced json block across lines, ending at its
    // own closing fence; the opening fence must be followed by '\n'. The first block holding the
    // quoted id is returned, or an empty array when none holds it.
    static const QRegularExpression Bloc(QStringLiteral("```json\\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = Bloc.globalMatch(texte); it.hasNext();) {
        const QString bloc = it.next().captured(1);
        if (bloc.contains(QLatin1String("\"my-club\"")))
            return bloc.toUtf8();
    }
    return {};
}

FichierLangue fichierLangue(const QString& nom)
{
    // Language files are read from the source tree's Langues folder, so the tests check the texts
    // that ship.
    return FichierLangue(Dossiers::dossierSource() + QStringLiteral("/Langues/") + nom + QStringLiteral(".lng"));
}

} // namespace

class FormatsTest : public Suite {
    Q_OBJECT
private slots:
    void integres();
    void refus_data();
    void refus();
    void message_data();
    void message();
    void catalogue();
    void nomsSelonLaLangue();
    void exempleDuReadmeSeCharge();
};

// The fifteen built-in formats, each with what the player is shown beside
// it: its sources, its date, names in both languages.
void FormatsTest::integres()
{
    // The player's folder is a path that does not exist, so only built-in formats load, and none
    // may be refused.
    const Catalogue c(Dossiers::dossierSource(), QStringLiteral("/nonexistent"));
    // The message shows the first refusal's description; the ternary keeps first() from being
    // called on an empty list when the check passes.
    QVERIFY2(c.refus().isEmpty(), qPrintable(c.refus().isEmpty() ? QString() : c.refus().first().description()));
    QStringList ids;
    for (const Format& f : c.formats()) {
        ids.append(f.id);
        QVERIFY(c.integre(f));
        // Each built-in file must be named after its own id.
        QCOMPARE(Erreurs::nomFichier(f.fichier), f.id + QStringLiteral(".json"));
        QVERIFY2(!f.sources.isEmpty() && f.aPartirDe.isValid(), qPrintable(f.id));
        QVERIFY2(!f.nom.fr.isEmpty() && !f.nom.en.isEmpty(), qPrintable(f.id));
        for (const Palier& p : f.paliers)
            QVERIFY2(!p.nom.fr.isEmpty() && !p.nom.en.isEmpty(), qPrintable(f.id));
        for (const Estimation& e : f.estimations)
            QVERIFY2(!e.raison.fr.isEmpty() && !e.raison.en.isEmpty(), qPrintable(f.id + QLatin1Char(' ') + e.champ));
        // A value flagged as an estimate says why.
        for (const Palier& p : f.paliers) {
            // Only a prize flagged as an estimate and without a note of its own needs a
            // format-level estimate naming tiers, prize_fund or rounds.
            if (p.lot.estimation && p.lot.note.estVide())
                QVERIFY2(std::any_of(f.estimations.begin(), f.estimations.end(), [](const Estimation& e) {
                    return e.champ == QLatin1String("tiers") || e.champ == QLatin1String("prize_fund")
                        || e.champ == QLatin1String("rounds");
                }), qPrintable(f.id + QLatin1Char(' ') + p.nom.en));
        }
    }
    // QCOMPARE fails on any id added, missing or out of this order, with classic first.
    QCOMPARE(ids, QStringList({ "classic", "eurojackpot", "euromillions", "la-primitiva", "loto", "lotto-649",
                      "lotto-6aus49", "lotto-max", "mega-millions", "oz-lotto", "powerball", "powerball-au",
                      "saturday-lotto", "superenalotto", "uk-lotto" }));

    // The program's own game, unchanged: seven of 49, eight rows from 7
    // matches down to none, no money.
    const Format& classique = *c.trouver(Catalogue::Classique);
    QVERIFY(!classique.avecArgent());
    QCOMPARE(classique.principal.taille, 49);
    QCOMPARE(classique.principal.tires, 7);
    QCOMPARE(classique.principal.choisis, 7);
    QCOMPARE(classique.paliers.size(), 8);
    // palier(k, 0, 0, false) is expected to give tier index 7 - k for k matches, so seven matches
    // is tier 0 and none is tier 7.
    for (int k = 0; k <= 7; ++k)
        QCOMPARE(classique.palier(k, 0, 0, false), 7 - k);
}

void FormatsTest::refus_data()
{
    // Each row gives the file's bytes, the field path the refusal must name (empty for the whole
    // file), the problem and its arguments as strings.
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<Probleme>("probleme");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("not JSON") << QByteArray("{\"id\": ") << "" << Probleme::PasJson << QStringList { "7" };
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "" << Probleme::PasObjet << QStringList();
    QTest::newRow("past the size bound") << QByteArray(FichierFormat::TailleMax + 1, ' ') << "" << Probleme::TropGrand
                                         << QStringList { "256" };
    QTest::newRow("no identifier") << club("id") << "id" << Probleme::Manque << QStringList();
    QTest::newRow("identifier with blanks") << club("id", "\"My Club\"") << "id" << Probleme::Valeur
                                            << QStringList { "My Club" };
    QTest::newRow("a misspelt key") << club("bonsu", "1") << "bonsu" << Probleme::Inconnu << QStringList();
    // club() cannot make an empty key through a path, so the text is edited directly; the field is
    // then written as [""].
    QTest::newRow("an empty key") << QByteArray(Club).replace(R"("id": "club",)", R"("id": "club", "": 1,)") << "[\"\"]"
                                  << Probleme::Inconnu << QStringList();
    QTest::newRow("a third language") << club("name.de", "\"Klub\"") << "name.de" << Probleme::Inconnu << QStringList();
    QTest::newRow("a name too long") << club("name.en", '"' + QByteArray(101, 'x') + '"') << "name.en"
                                     << Probleme::TropLong << QStringList { "100" };
    QTest::newRow("no such date") << club("as_of", "\"2026-13-01\"") << "as_of" << Probleme::Valeur
                                  << QStringList { "2026-13-01" };
    QTest::newRow("a source that is no address") << club("sources[0]", "\"ftp://x\"") << "sources[0]"
                                                 << Probleme::Valeur << QStringList { "ftp://x" };
    // A duplicate names the second occurrence, index 1, and quotes the repeated value.
    QTest::newRow("a day twice") << club("draw_days", R"(["fri", "fri"])") << "draw_days[1]" << Probleme::Doublon
                                 << QStringList { "fri" };
    QTest::newRow("no such day") << club("draw_days[0]", "\"friday\"") << "draw_days[0]" << Probleme::Valeur
                                 << QStringList { "friday" };
    QTest::newRow("a lower-case currency") << club("currency", "\"eur\"") << "currency" << Probleme::Valeur
                                           << QStringList { "eur" };
    // Removing currency is reported on price, the field that needs it.
    QTest::newRow("a price without a currency") << club("currency") << "price" << Probleme::SansDevise << QStringList();
    QTest::newRow("a free game") << club("price", "0") << "price" << Probleme::Bornes
                                 << QStringList { "1", "1000000000000000" };
    QTest::newRow("a drum past 127") << club("main.size", "128") << "main.size" << Probleme::Bornes
                                     << QStringList { "1", "127" };
    // The upper bound given for drawn is 31, below the drum's size of 40.
    QTest::newRow("more drawn than counted") << club("main.drawn", "32") << "main.drawn" << Probleme::Bornes
                                             << QStringList { "1", "31" };
    QTest::newRow("four bonus balls") << club("bonus.drawn", "4") << "bonus.drawn" << Probleme::Bornes
                                      << QStringList { "1", "3" };
    QTest::newRow("no tiers") << club("tiers", "[]") << "tiers" << Probleme::TailleListe << QStringList { "1", "32" };
    // Amounts must be JSON integers: a fraction and a quoted number are both PasEntier, while a
    // negative integer passes that test and fails the bounds.
    QTest::newRow("a fraction of a cent") << club("tiers[1].prize.amount", "1.5") << "tiers[1].prize.amount"
                                          << Probleme::PasEntier << QStringList();
    QTest::newRow("an amount in quotes") << club("tiers[1].prize.amount", "\"1000\"") << "tiers[1].prize.amount"
                                         << Probleme::PasEntier << QStringList();
    QTest::newRow("a negative amount") << club("tiers[1].prize.amount", "-5") << "tiers[1].prize.amount"
                                       << Probleme::Bornes << QStringList { "1", "1000000000000000" };
    QTest::newRow("no such prize") << club("tiers[1].prize.type", "\"cash\"") << "tiers[1].prize.type"
                                   << Probleme::Valeur << QStringList { "cash" };
    // Tier 4 has a free_play prize, so an amount key there is unknown.
    QTest::newRow("a key of another prize") << club("tiers[4].prize.amount", "5") << "tiers[4].prize.amount"
                                            << Probleme::Inconnu << QStringList();
    // A tier cannot ask for more matches than the 6 picked.
    QTest::newRow("more matches than picks") << club("tiers[0].main", "7") << "tiers[0].main" << Probleme::Bornes
                                             << QStringList { "0", "6" };
    // main may also be a list of counts; an empty list is refused with bounds 1 to 7, and a repeat
    // names the second entry.
    QTest::newRow("an empty set of counts") << club("tiers[3].main", "[]") << "tiers[3].main" << Probleme::TailleListe
                                            << QStringList { "1", "7" };
    QTest::newRow("a count twice") << club("tiers[3].main", "[4, 4]") << "tiers[3].main[1]" << Probleme::Doublon
                                   << QStringList { "4" };
    QTest::newRow("a drum the format lacks") << club("tiers[0].second", "1") << "tiers[0].second"
                                             << Probleme::Inconnu << QStringList();
    // Without its bonus requirement, tier 1 (five matches) takes every win of tier 2 (also five),
    // so tier 2 can never be reached and is the one named.
    QTest::newRow("a tier the one above takes") << club("tiers[1].bonus") << "tiers[2]" << Probleme::JamaisAtteint
                                                << QStringList();
    // Tier 2's pool share needs prize_fund, so removing the fund is reported on the share.
    QTest::newRow("a share without the fund") << club("prize_fund") << "tiers[2].prize.share" << Probleme::SansFonds
                                              << QStringList();
    QTest::newRow("an amount and a share") << club("tiers[2].prize.amount", "100") << "tiers[2].prize.share"
                                           << Probleme::Exclusifs << QStringList { "amount", "share" };
    // A share may have at most 4 decimals, the argument quoted.
    QTest::newRow("a share with six decimals") << club("tiers[2].prize.share", "3.141593") << "tiers[2].prize.share"
                                               << Probleme::Decimales << QStringList { "4" };
    QTest::newRow("multiplied by nothing") << club("tiers[1].prize.multiplied", "true") << "tiers[1].prize.multiplied"
                                           << Probleme::SansMultiplicateur << QStringList();
    QTest::newRow("two jackpots") << club("tiers[2].prize", R"({"type": "jackpot"})") << "tiers[2].prize.type"
                                  << Probleme::JackpotSeul << QStringList();
    // Turning tier 0 into a fixed prize leaves the jackpot amount with no tier to pay it, reported
    // on jackpot; removing the jackpot instead is reported on the jackpot tier's prize.
    QTest::newRow("a jackpot nobody wins") << club("tiers[0].prize", R"({"type": "fixed", "amount": 5})") << "jackpot"
                                           << Probleme::SansJackpot << QStringList();
    QTest::newRow("a jackpot of no size") << club("jackpot") << "tiers[0].prize" << Probleme::JackpotInconnu
                                          << QStringList();
    // A prize_fund of 1 is reported as too small for the fixed prizes.
    QTest::newRow("a fund too small for the fixed prizes") << club("prize_fund", "1") << "prize_fund"
                                                           << Probleme::FondsInsuffisant << QStringList();
    // Renaming tier 3 to "5" repeats tier 2's English name.
    QTest::newRow("a tier's name twice") << club("tiers[3].name", R"({"en": "5"})") << "tiers[3].name" << Probleme::Doublon
                                         << QStringList { "5" };
    const QByteArray fois2 = R"({"price": 100, "odds": [{"factor": 2, "weight": 1}]})";
    // Several changes go through one call; tier 1 is made multiplied so that only the clash of
    // multiplier and addon is at fault.
    QTest::newRow("a multiplier beside an add-on")
        << club({ { "multiplier", R"({"odds": [{"factor": 3, "weight": 1}]})" }, { "addon", fois2 },
               { "tiers[1].prize.multiplied", "true" } })
        << "addon" << Probleme::Exclusifs << QStringList { "multiplier", "addon" };
    // The jackpot is removed and tier 0 made fixed so that no jackpot exists at all, leaving
    // small_jackpot inside the add-on as the only fault.
    QTest::newRow("small-jackpot odds without a jackpot")
        << club({ { "jackpot", "" }, { "tiers[0].prize", R"({"type": "fixed", "amount": 5000000})" },
               { "addon", R"({"price": 100, "odds": [{"factor": 2, "weight": 1}], "small_jackpot": {"max": 1000, "odds": [{"factor": 5, "weight": 1}]}})" },
               { "tiers[1].prize.multiplied", "true" } })
        << "addon.small_jackpot" << Probleme::SansJackpot << QStringList();
    QTest::newRow("an estimate of no field") << club("estimates", R"([{"field": "colour"}])") << "estimates[0].field"
                                             << Probleme::Valeur << QStringList { "colour" };
    // Two drums where 31 of 127 are picked and drawn: C(127, 31)^2 is far
    // past 128 bits, and so is the chance of one outcome.
    QTest::newRow("beyond exact arithmetic")
        << club({ { "main", R"({"size": 127, "drawn": 31})" }, { "second", R"({"size": 127, "drawn": 31})" } })
        << "main" << Probleme::HorsCalcul << QStringList();
}

// A bad file is refused with the field at fault and what is wrong, never
// more, never a crash.
void FormatsTest::refus()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, champ);
    QFETCH(Probleme, probleme);
    QFETCH(QStringList, arguments);
    // lire must throw Refus; returning normally fails the row with "loaded".
    try {
        FichierFormat::lire(octets, QStringLiteral("club.json"));
        QFAIL("loaded");
    } catch (const FichierFormat::Refus& r) {
        QCOMPARE(r.fichier(), QStringLiteral("club.json"));
        QCOMPARE(r.champ(), champ);
        // Problems are compared through their key text, so a mismatch shows the keys.
        QCOMPARE(FichierFormat::cle(r.probleme()), FichierFormat::cle(probleme));
        QCOMPARE(r.arguments(), arguments);
    }
}

void FormatsTest::message_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("attendu");
    // The French form puts a space before each colon; a refusal with no field leaves the field
    // part out entirely.
    QTest::newRow("French") << "Francais" << "tiers[1].prize.amount"
                            << "club.json : tiers[1].prize.amount : la valeur doit aller de 1 à 1000";
    QTest::newRow("English") << "English" << "tiers[1].prize.amount"
                             << "club.json: tiers[1].prize.amount: the value must be from 1 to 1000";
    QTest::newRow("the whole file") << "English" << "" << "club.json: the value must be from 1 to 1000";
}

void FormatsTest::message()
{
    QFETCH(QString, langue);
    QFETCH(QString, champ);
    QFETCH(QString, attendu);
    // A Refus built directly with the bounds 1 and 1000 gives the text under test.
    const FichierFormat::Refus r(QStringLiteral("club.json"), champ, Probleme::Bornes, { "1", "1000" });
    QCOMPARE(FichierFormat::message(r, fichierLangue(langue)), attendu);

    // Every problem has its text in both languages, with a place for each argument.
    for (int p = 0; p <= int(Probleme::PasFichier); ++p) {
        const QString cle = FichierFormat::cle(Probleme(p));
        QVERIFY2(!fichierLangue(langue).TexteLangue(Sections::Formats, cle).isEmpty(), qPrintable(cle));
    }
    // A value quoted from the file is shown as it is, "%1" included.
    const FichierFormat::Refus cite(QStringLiteral("club.json"), QStringLiteral("id"), Probleme::Valeur, { "%1%2" });
    // The quoted argument must appear unchanged at the end, which fails if the message runs
    // substitution over text it has already substituted.
    QVERIFY(FichierFormat::message(cite, fichierLangue(langue)).endsWith(QLatin1String("%1%2")));
}

// Both folders: a player's file replaces the built-in one of its identifier,
// adds its own, and one that does not load leaves every other available.
void FormatsTest::catalogue()
{
    QTemporaryDir reglages;
    QVERIFY(reglages.isValid());
    const QDir dossier(reglages.filePath(QStringLiteral("Formats")));
    QVERIFY(QDir().mkpath(dossier.path()));
    // a-moi.json carries the id uk-lotto under another file name, with its name changed, so it
    // must replace the built-in uk-lotto.
    QByteArray uk = club("id", "\"uk-lotto\"");
    ecrire(dossier.filePath(QStringLiteral("a-moi.json")), uk.replace("\"Club\"", "\"Mon Lotto\""));
    // Two files carry the id club: club.json is kept and club2.json is refused as IdPris, naming
    // the file that was kept.
    ecrire(dossier.filePath(QStringLiteral("club.json")), club());
    ecrire(dossier.filePath(QStringLiteral("club2.json")), club());
    // A refused file does not stop the others from loading.
    ecrire(dossier.filePath(QStringLiteral("casse.json")), club("tiers[1].prize.amount", "-5"));
    ecrire(dossier.filePath(QStringLiteral("enorme.json")), QByteArray(FichierFormat::TailleMax * 4, ' '));
    // A file that does not end in .json is left out of the expected refusals.
    ecrire(dossier.filePath(QStringLiteral("notes.txt")), "not a format");
    // A folder named like a format is refused as PasFichier.
    QVERIFY(QDir().mkpath(dossier.filePath(QStringLiteral("dossier.json"))));
#ifndef Q_OS_WIN
    // A pipe would block a read, a link may lead nowhere or round in a
    // circle: none is read, each is named with why.
    QCOMPARE(::mkfifo(qPrintable(dossier.filePath(QStringLiteral("tube.json"))), 0600), 0);
    // QFile::link takes the target first: lien.json points at a missing file and boucle.json
    // points at itself.
    QVERIFY(QFile::link(dossier.filePath(QStringLiteral("absent")), dossier.filePath(QStringLiteral("lien.json"))));
    QVERIFY(QFile::link(dossier.filePath(QStringLiteral("boucle.json")), dossier.filePath(QStringLiteral("boucle.json"))));
#endif

    // The fifteen built-ins plus club give 16, with uk-lotto counted once because its built-in was
    // replaced.
    const Catalogue c(Dossiers::dossierSource(), reglages.path());
    QCOMPARE(c.formats().size(), 16);
    QCOMPARE(c.formats().first().id, Catalogue::Classique);
    const Format* remplace = c.trouver(QStringLiteral("uk-lotto"));
    QVERIFY(remplace);
    QCOMPARE(remplace->nom.fr, QStringLiteral("Mon Lotto"));
    QVERIFY(!c.integre(*remplace));
    QVERIFY(c.trouver(QStringLiteral("club")));
    QCOMPARE(Erreurs::nomFichier(c.trouver(QStringLiteral("club"))->fichier), QStringLiteral("club.json"));
    QVERIFY(c.trouver(QStringLiteral("euromillions")) && c.integre(*c.trouver(QStringLiteral("euromillions"))));
    QVERIFY(!c.trouver(QStringLiteral("nothing")));

    QStringList refus;
    for (const FichierFormat::Refus& r : c.refus())
        refus.append(QStringLiteral("%1 %2 %3").arg(r.fichier(), r.champ(), FichierFormat::cle(r.probleme())));
    // Refusals are expected in this order, by file name; a whole-file refusal has an empty field,
    // hence the double space.
    QStringList attendus = { "casse.json tiers[1].prize.amount Bornes", "club2.json id IdPris", "dossier.json  PasFichier",
        "enorme.json  TropGrand" };
#ifndef Q_OS_WIN
    attendus = { "boucle.json  PasFichier", "casse.json tiers[1].prize.amount Bornes", "club2.json id IdPris",
        "dossier.json  PasFichier", "enorme.json  TropGrand", "lien.json  PasFichier", "tube.json  PasFichier" };
#endif
    QCOMPARE(refus, attendus);
    // find_if is dereferenced without a check; the list compare above already proved that an
    // IdPris entry exists.
    QCOMPARE(std::find_if(c.refus().begin(), c.refus().end(), [](const FichierFormat::Refus& r) {
        return r.probleme() == Probleme::IdPris;
    })->arguments(), QStringList { "club.json" });
}

void FormatsTest::nomsSelonLaLangue()
{
    QCOMPARE(Catalogue::codeLangue(fichierLangue(QStringLiteral("Francais"))), QStringLiteral("fr"));
    QCOMPARE(Catalogue::codeLangue(fichierLangue(QStringLiteral("English"))), QStringLiteral("en"));
    // Falls back step by step: the id when no name is set, the English name when the French one is
    // missing, the requested language when both exist.
    Format f;
    f.id = QStringLiteral("club");
    QCOMPARE(Catalogue::nom(f, QStringLiteral("fr")), QStringLiteral("club"));
    f.nom.en = QStringLiteral("Club");
    QCOMPARE(Catalogue::nom(f, QStringLiteral("fr")), QStringLiteral("Club"));
    f.nom.fr = QStringLiteral("Le club");
    QCOMPARE(Catalogue::nom(f, QStringLiteral("fr")), QStringLiteral("Le club"));
    QCOMPARE(Catalogue::nom(f, QStringLiteral("en")), QStringLiteral("Club"));
    // A language file without the code: French first, as the program.
    QCOMPARE(Catalogue::nom(f, QString()), QStringLiteral("Le club"));
}

// What README.md shows a player loads, from the player's folder.
void FormatsTest::exempleDuReadmeSeCharge()
{
    const QByteArray exemple = exempleDuReadme();
    QVERIFY2(!exemple.isEmpty(), "no example in README.md");
    QTemporaryDir reglages;
    QVERIFY(QDir().mkpath(reglages.filePath(QStringLiteral("Formats"))));
    ecrire(reglages.filePath(QStringLiteral("Formats/my-club.json")), exemple);
    // The built-in folder does not exist, so the README example is the only format, and it must
    // load without refusal.
    const Catalogue c(QStringLiteral("/nonexistent"), reglages.path());
    QVERIFY2(c.refus().isEmpty(), qPrintable(c.refus().isEmpty() ? QString() : c.refus().first().description()));
    QCOMPARE(c.formats().size(), 1);
    const Format& f = c.formats().first();
    QCOMPARE(f.id, QStringLiteral("my-club"));
    QCOMPARE(f.principal.taille, 40);
    QCOMPARE(f.bonus, 1);
    // The figures the README gives.
    QCOMPARE(f.paliers[2].lot.montant, 345325);
    // esperance combines the format with the odds from Cotes::calculer; the value is printed with
    // one decimal in the C locale, so the decimal point is always '.'.
    const Cotes::Esperance e = Cotes::esperance(f, Cotes::calculer(f));
    QCOMPARE(Exact::decimal(e.valeur, 1, QLocale::c()), QStringLiteral("28.5"));
}

// QTEST_MAIN supplies main() for the suite; the moc include builds the meta-object for the slots
// declared in this file.
QTEST_MAIN(FormatsTest)
#include "formats_test.moc"
