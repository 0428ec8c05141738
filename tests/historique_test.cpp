// Real draws: the formats through time, the operators' files read into the
// same draws, the back-test against counts made here from the raw file,
// the tests for chance against a hand computation and a planted bias, and
// the hot and cold strategies reproducible by seed.
#include "base/Cp1252.h"
#include "base/Xoshiro.h"
#include "historique/Epoques.h"
#include "historique/Hasard.h"
#include "historique/Historique.h"
#include "historique/Retro.h"
#include "lottery/Cotes.h"
#include "lottery/Exact.h"
#include "lottery/FichierFormat.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Suite.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <set>

namespace {

// Reads a shipped format file from the source tree into its eras. Format errors leave as
// FichierFormat::Refus.
QList<Epoques::Epoque> epoques(const QString& id)
{
    return Epoques::charger(
        FichierFormat::charger(Dossiers::dossierSource() + QStringLiteral("/Formats/") + id + QStringLiteral(".json")));
}

// Path of the built-in history CSV for a format id, in the source tree.
QString integre(const QString& id)
{
    return Dossiers::dossierSource() + QStringLiteral("/Historiques/") + id + QStringLiteral(".csv");
}

// A draw as a line of text: "2026-08-21 10 14 15 19 45 | 7 + 4 12 # 3".
QString resume(const Historique::Tirage& t)
{
    // Dates in ISO form and numbers in stored order, so the expected strings show which order the
    // reader produced.
    QStringList mots { t.date.toString(Qt::ISODate) };
    for (int n : t.principal)
        mots << QString::number(n);
    if (!t.bonus.empty())
        mots << QStringLiteral("|");
    for (int n : t.bonus)
        mots << QString::number(n);
    if (!t.second.empty())
        mots << QStringLiteral("+");
    for (int n : t.second)
        mots << QString::number(n);
    // A negative chiffre means the draw has no extra digit, so the "# n" part is left out.
    if (t.chiffre >= 0)
        mots << QStringLiteral("#") << QString::number(t.chiffre);
    return mots.join(QLatin1Char(' '));
}

QStringList resumes(const Historique::Histoire& h)
{
    QStringList l;
    for (const Historique::Tirage& t : h.tirages)
        l << resume(t);
    return l;
}

// Three EuroMillions draws in the plain layout, oldest first: five main numbers then two stars.
const QByteArray Simple = "date,n1,n2,n3,n4,n5,s1,s2\n"
                          "2026-08-14,5,29,39,48,49,4,8\n"
                          "2026-08-18,3,9,38,40,50,6,10\n"
                          "2026-08-21,10,14,15,19,45,4,12\n";
// The same three draws as every EuroMillions layout below must read, with the stars after "+".
const QStringList TroisTirages = { "2026-08-14 5 29 39 48 49 + 4 8", "2026-08-18 3 9 38 40 50 + 6 10",
    "2026-08-21 10 14 15 19 45 + 4 12" };

// A 6 of 49 history in the plain layout, from 2020-09-23 on, one draw every
// three days: uniform, or number 7 drawn twice as often as the others.
QByteArray planifie(int tirages, bool biais, std::uint64_t graine)
{
    Xoshiro::Xoshiro256 g = Xoshiro::flux(graine, 0);
    // A 64-bit value taken modulo n, for n of at most 49.
    const auto au = [&g](int n) { return int(g.suivant() % std::uint64_t(n)); };  // bias far below the tests' reach
    QByteArray b = "date,n1,n2,n3,n4,n5,n6,superzahl\n";
    QDate d(2020, 9, 23);
    for (int i = 0; i < tirages; ++i, d = d.addDays(3)) {
        std::vector<int> sac;
        for (int n = 1; n <= 49; ++n)
            sac.push_back(n);
        std::vector<int> tires;
        if (biais) {
            // Index 6 of the 1 to 49 bag is number 7. Taking it out first means 7 comes only from
            // the check below and never from the regular draws.
            sac.erase(sac.begin() + 6);
            // 7 in 12 draws of 49, twice its fair 6 in 49.
            if (au(49) < 12)
                tires.push_back(7);
        }
        // The rest are drawn without replacement, each pick removed from the bag, so a row never
        // repeats a number.
        while (tires.size() < 6) {
            const int k = au(int(sac.size()));
            tires.push_back(sac[std::size_t(k)]);
            sac.erase(sac.begin() + k);
        }
        b += d.toString(Qt::ISODate).toLatin1();
        for (int n : tires)
            b += ',' + QByteArray::number(n);
        // The last column, superzahl, is 0 to 9.
        b += ',' + QByteArray::number(au(10)) + '\n';
    }
    return b;
}

} // namespace

class HistoriqueTest : public Suite {
    Q_OBJECT
private slots:
    void formatsAvecEpoques_data();
    void formatsAvecEpoques();
    void epoquesDEuroMillions();
    void epoquesRefusees_data();
    void epoquesRefusees();
    void dispositions_data();
    void dispositions();
    void lignesEcartees();
    void fichiersRefuses();
    void rapportsDuTirage();
    void retroSurEuroMillions();
    void queueChi2_data();
    void queueChi2();
    void frequencesALaMain();
    void biaisPlante();
    void strategieReproductible();
};

void HistoriqueTest::formatsAvecEpoques_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("epoques");
    // Left empty for formats with no known start: an invalid QDate gives an empty string in ISO
    // form.
    QTest::addColumn<QString>("premiere");  // the first day whose rules are known; empty for none
    QTest::newRow("euromillions") << "euromillions" << 3 << "2004-02-13";
    QTest::newRow("lotto-6aus49") << "lotto-6aus49" << 4 << "1955-10-09";
    QTest::newRow("powerball") << "powerball" << 8 << "1992-04-22";
    QTest::newRow("mega-millions") << "mega-millions" << 6 << "2002-05-17";
    QTest::newRow("uk-lotto") << "uk-lotto" << 6 << "1994-11-19";
    QTest::newRow("eurojackpot") << "eurojackpot" << 3 << "2012-03-23";
    QTest::newRow("loto") << "loto" << 5 << "1976-05-01";
    QTest::newRow("lotto-649") << "lotto-649" << 3 << "1982-06-12";
    QTest::newRow("lotto-max") << "lotto-max" << 3 << "2009-09-25";
    QTest::newRow("oz-lotto") << "oz-lotto" << 1 << "2022-05-17";
    QTest::newRow("powerball-au") << "powerball-au" << 1 << "2018-04-19";
    QTest::newRow("superenalotto") << "superenalotto" << 1 << "1997-12-03";
    QTest::newRow("la-primitiva") << "la-primitiva" << 1 << "1985-01-01";
    QTest::newRow("saturday-lotto") << "saturday-lotto" << 1 << "";
    QTest::newRow("classic") << "classic" << 1 << "";
}

// Every shipped format reads through time; each era is a whole format, and
// the day before the first known one has no rules.
void HistoriqueTest::formatsAvecEpoques()
{
    QFETCH(QString, id);
    QFETCH(int, epoques);
    QFETCH(QString, premiere);
    QList<Epoques::Epoque> e;
    try {
        e = ::epoques(id);
    } catch (const FichierFormat::Refus& r) {
        QFAIL(qPrintable(r.champ() + QLatin1Char(' ') + FichierFormat::cle(r.probleme())));
    }
    QCOMPARE(e.size(), epoques);
    QCOMPARE(e.first().debut.toString(Qt::ISODate), premiere);
    // The last era has no end date, so the current rules apply from its start onward.
    QVERIFY(!e.last().fin.isValid());
    for (qsizetype i = 1; i < e.size(); ++i)
        QCOMPARE(e[i - 1].fin.addDays(1), e[i].debut);
    if (!premiere.isEmpty())
        QCOMPARE(Epoques::trouver(e, e.first().debut.addDays(-1)), -1);
    for (const Epoques::Epoque& x : e)
        QCOMPARE(x.format.id, id);
}

void HistoriqueTest::epoquesDEuroMillions()
{
    const QList<Epoques::Epoque> e = epoques(QStringLiteral("euromillions"));
    // The star drum grows over time: 9, then 11, then 12.
    QCOMPARE(e[0].format.second->taille, 9);
    QCOMPARE(e[1].format.second->taille, 11);
    QCOMPARE(e[2].format.second->taille, 12);
    // No "2 main numbers" tier before 10 May 2011.
    QCOMPARE(e[0].format.paliers.size(), 12);
    QCOMPARE(e[0].format.palier(2, 0, 0, false), -1);
    QVERIFY(e[1].format.palier(2, 0, 0, false) >= 0);
    // The boundaries: 6 May 2011 is still in the first era, 10 May 2011 opens the second, 23
    // September 2016 is still in the second and 27 September 2016 is in the third.
    QCOMPARE(Epoques::trouver(e, QDate(2011, 5, 6)), 0);
    QCOMPARE(Epoques::trouver(e, QDate(2011, 5, 10)), 1);
    QCOMPARE(Epoques::trouver(e, QDate(2016, 9, 23)), 1);
    QCOMPARE(Epoques::trouver(e, QDate(2016, 9, 27)), 2);
    // The first era gives neither a price nor prizes; the last gives both.
    QVERIFY(!e[0].prix && !e[0].lots);
    QVERIFY(e[2].prix && e[2].lots);
}

void HistoriqueTest::epoquesRefusees_data()
{
    QTest::addColumn<QByteArray>("eras");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<int>("probleme");
    // Each row is a replacement "eras" list, the field path the refusal must name, and the kind of
    // problem.
    QTest::newRow("out of order") << QByteArray(R"([{"from": "2011-05-10"}, {"from": "2004-02-13"}])") << "eras[1].from"
                                  << int(FichierFormat::Probleme::Valeur);
    QTest::newRow("no start") << QByteArray(R"([{"price": 200}])") << "eras[0].from" << int(FichierFormat::Probleme::Manque);
    QTest::newRow("not a date") << QByteArray(R"([{"from": "May 2011"}])") << "eras[0].from" << int(FichierFormat::Probleme::Valeur);
    QTest::newRow("another id") << QByteArray(R"([{"from": "2011-05-10", "id": "other"}])") << "eras[0].id"
                                << int(FichierFormat::Probleme::Inconnu);
    // A drum of size 1 cannot yield 2 numbers, so the bound is reported on the era's second.drawn.
    QTest::newRow("a drum too small") << QByteArray(R"([{"from": "2004-02-13", "second": {"size": 1, "drawn": 2}}])")
                                      << "eras[0].second.drawn" << int(FichierFormat::Probleme::Bornes);
    QTest::newRow("a flag not true or false") << QByteArray(R"([{"from": "2004-02-13", "prizes_known": "no"}])")
                                              << "eras[0].prizes_known" << int(FichierFormat::Probleme::PasBooleen);
    // An empty list is refused as a whole, on "eras" itself.
    QTest::newRow("empty") << QByteArray("[]") << "eras" << int(FichierFormat::Probleme::TailleListe);
}

// An era that does not read refuses the file, naming the era's field.
void HistoriqueTest::epoquesRefusees()
{
    QFETCH(QByteArray, eras);
    QFETCH(QString, champ);
    QFETCH(int, probleme);
    QByteArray octets = Dossiers::lire(Dossiers::dossierSource() + QStringLiteral("/Formats/euromillions.json"));
    // Cuts the shipped file just before its "eras" key and closes the object after the replacement
    // list. This depends on "eras" being the last key of the top-level object.
    octets = octets.left(octets.indexOf("\"eras\"")) + "\"eras\": " + eras + "}";
    try {
        Epoques::lire(octets, QStringLiteral("euromillions.json"));
        // Reached only if the bad era was accepted.
        QFAIL("read");
    } catch (const FichierFormat::Refus& r) {
        QCOMPARE(r.champ(), champ);
        QCOMPARE(int(r.probleme()), probleme);
    }
}

void HistoriqueTest::dispositions_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("disposition");
    QTest::addColumn<QStringList>("tirages");

    QTest::newRow("plain, UTF-8, oldest first") << "euromillions" << Simple << "simple" << TroisTirages;
    // The same draws behind a UTF-8 byte-order mark, with CR LF line ends.
    QTest::newRow("plain, UTF-8 with a BOM, CR LF") << "euromillions" << QByteArray("\xEF\xBB\xBF" + QByteArray(Simple).replace("\n", "\r\n"))
                                                   << "simple" << TroisTirages;
    // The same text as UTF-16 little-endian behind a byte-order mark, so the reader must detect
    // the encoding.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("plain, UTF-16 with a BOM") << "euromillions" << QByteArray(utf16.encode(QString::fromLatin1(Simple))) << "simple"
                                              << TroisTirages;
    // Newest first, with balls and stars in draw order (stars 12 then 4). The reader sorts both
    // rows and draws. The quoted field holding a comma must not shift the columns.
    QTest::newRow("UK, newest first, in draw order")
        << "euromillions"
        << QByteArray("DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2,UK Millionaire Maker,"
                      "European Millionaire Maker,Ball Set,Machine,DrawNumber\n"
                      "21-Aug-2026,45,10,19,14,15,12,4,\"ZDTF34718\",,21,13,1973\n"
                      "18-Aug-2026,50,3,40,9,38,10,6,\"ABCD1,2345\",\"\",21,13,1972\n"
                      "14-Aug-2026,49,5,48,29,39,8,4,XYZ,,21,13,1971\n")
        << "uk" << TroisTirages;
    // Semicolon-separated with a trailing semicolon, padded day names, and payout figures such as
    // "17 000 000,00" with a comma for decimals.
    const QString fdj = QStringLiteral(
        "annee_numero_de_tirage;jour_de_tirage;date_de_tirage;numéro_de_tirage_dans_le_cycle;date_de_forclusion;"
        "boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2;boules_gagnantes_en_ordre_croissant;"
        "etoiles_gagnantes_en_ordre_croissant;nombre_de_gagnant_au_rang1_Euro_Millions_en_france;"
        "nombre_de_gagnant_au_rang1_Euro_Millions_en_europe;rapport_du_rang1_Euro_Millions;"
        "nombre_de_gagnant_au_rang13_Euro_Millions_en_france;nombre_de_gagnant_au_rang13_Euro_Millions_en_europe;"
        "rapport_du_rang13_Euro_Millions;\r\n"
        "2026067;VENDREDI   ;21/08/2026;1;;45;10;19;14;15;12;4;10-14-15-19-45;4-12;0;0;0,00;100;900;4,30;\r\n"
        "2026066;MARDI   ;18/08/2026;1;;50;3;40;9;38;10;6;3-9-38-40-50;6-10;0;1;17 000 000,00;90;800;4,10;\r\n"
        "2026065;VENDREDI;14/08/2026;1;;49;5;48;29;39;8;4;5-29-39-48-49;4-8;0;0;0,00;95;850;4,20;\r\n");
    // Encoded to Windows-1252, so "numéro" in the header is a single byte.
    QTest::newRow("FDJ, Windows-1252, semicolons, newest first") << "euromillions" << Cp1252::encoder(fdj) << "fdj" << TroisTirages;
    // An older layout with dates written YYYYMMDD and an unsuffixed payout column name; it reads
    // as the same layout.
    QTest::newRow("FDJ of before, YYYYMMDD, plain payout names")
        << "euromillions"
        << QByteArray("annee_numero_de_tirage;jour_de_tirage;date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;"
                      "etoile_1;etoile_2;rapport_du_rang1;\n"
                      "1;VE;20260814;5;29;39;48;49;4;8;0;\n"
                      "2;MA;20260818;3;9;38;40;50;6;10;0;\n"
                      "3;VE;20260821;10;14;15;19;45;4;12;0;\n")
        << "fdj" << TroisTirages;
    // All six numbers share one field, and the last of them goes to the second drum. Leading zeros
    // such as "01" read as plain numbers, and an empty multiplier is allowed.
    QTest::newRow("New York, Powerball in one field") << "powerball"
                                                      << QByteArray("Draw Date,Winning Numbers,Multiplier\n"
                                                                    "03/28/2026,11 42 43 59 61 25,4\n"
                                                                    "03/25/2026,01 02 03 04 05 26,\n")
                                                      << "ny" << QStringList { "2026-03-25 1 2 3 4 5 + 26", "2026-03-28 11 42 43 59 61 + 25" };
    // Columns are found by name, so a reordered header gives the same draw.
    QTest::newRow("New York, Mega Millions, columns reordered")
        << "mega-millions"
        << QByteArray("Mega Ball,Draw Date,Multiplier,Winning Numbers\n16,03/27/2026,,13 27 28 41 62\n") << "ny"
        << QStringList { "2026-03-27 13 27 28 41 62 + 16" };
    // Only sequence 0 is kept: the row with sequence 1 for the same draw is dropped. The bonus
    // number is shown after "|".
    QTest::newRow("BCLC, sequence 0 only")
        << "lotto-649"
        << QByteArray("PRODUCT,DRAW NUMBER,SEQUENCE NUMBER,DRAW DATE,NUMBER DRAWN 1,NUMBER DRAWN 2,NUMBER DRAWN 3,"
                      "NUMBER DRAWN 4,NUMBER DRAWN 5,NUMBER DRAWN 6,BONUS NUMBER\n"
                      "649,4000,0,2023-01-04,6,5,4,3,2,1,7\n"
                      "649,4000,1,2023-01-04,11,12,13,14,15,16,17\n")
        << "bclc" << QStringList { "2023-01-04 1 2 3 4 5 6 | 7" };
    // The two supplementary numbers go to the bonus, sorted to "7 8".
    QTest::newRow("Lotterywest, a BOM, supplementaries")
        << "saturday-lotto"
        << QByteArray("\xEF\xBB\xBF"
                      "Draw number,Draw date,Winning Number 1,Winning Number 2,Winning Number 3,Winning Number 4,"
                      "Winning Number 5,Winning Number 6,Supplementary Number 1,Supplementary Number 2\n"
                      "4000,01/02/2025,1,2,3,4,5,6,8,7\n")
        << "lotterywest" << QStringList { "2025-02-01 1 2 3 4 5 6 | 7 8" };
    // The Superzahl column becomes the draw's extra digit, shown after "#".
    QTest::newRow("plain, Superzahl") << "lotto-6aus49"
                                      << QByteArray("date,n1,n2,n3,n4,n5,n6,superzahl\n2026-08-22,7,16,22,28,30,31,4\n")
                                      << "simple" << QStringList { "2026-08-22 7 16 22 28 30 31 # 4" };
}

// Each layout, recognised by its header and read by column name, gives the
// same draws whatever its encoding, separator and order.
void HistoriqueTest::dispositions()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, octets);
    QFETCH(QString, disposition);
    QFETCH(QStringList, tirages);
    const Historique::Histoire h = Historique::lire(octets, epoques(format));
    QCOMPARE(h.disposition, disposition);
    QCOMPARE(resumes(h), tirages);
    // A well-formed file records no skipped rows.
    QVERIFY(h.ecarts.isEmpty());
}

// A row that breaks its era's rules is skipped with its line and reason;
// the others are kept.
void HistoriqueTest::lignesEcartees()
{
    const QByteArray octets = "date,n1,n2,n3,n4,n5,s1,s2\n"
                              "2026-08-14,5,29,39,48,49,4,8\n"
                              "2026-13-01,1,2,3,4,5,1,2\n"
                              "2026-08-18,3,9,38,40,51,6,10\n"
                              "2026-08-21,10,14,15,19,19,4,12\n"
                              "2026-08-25,10,14,15,19,4,12\n"
                              "2004-01-01,1,2,3,4,5,1,2\n"
                              "2010-01-01,1,2,3,4,5,1,10\n"
                              "2026-08-14,5,29,39,48,49,4,8\n"
                              "\n"
                              "2026-08-28,1,2,3,four,5,1,2\n"
                              "2013-01-01,1,2,3,4,5,1,2\n";
    const Historique::Histoire h = Historique::lire(octets, epoques(QStringLiteral("euromillions")));
    QCOMPARE(resumes(h), QStringList({ "2013-01-01 1 2 3 4 5 + 1 2", "2026-08-14 5 29 39 48 49 + 4 8" }));
    QStringList ecarts;
    for (const Historique::Ecart& e : h.ecarts)
        ecarts << QStringLiteral("%1 %2 %3").arg(e.ligne).arg(Historique::cle(e.raison), e.arguments.join(QLatin1Char(',')));
    QCOMPARE(ecarts, QStringList({ "3 RaisonDate 2026-13-01", "4 RaisonHorsBornes 51,Numbers", "5 RaisonRepete 19",
                         "6 RaisonManque Lucky Stars", "7 RaisonAvantRegles 2004-02-13", "8 RaisonHorsBornes 10,Lucky Stars",
                         "9 RaisonDoublon 2026-08-14", "11 RaisonNombre " }));
}

// A file past 16 MiB is not read; an unknown header and a file with no row
// that fits are refused with their reason.
void HistoriqueTest::fichiersRefuses()
{
    const QList<Epoques::Epoque> e = epoques(QStringLiteral("euromillions"));
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("grand.csv"));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray contenu = Simple;
    // Pads Simple with newlines until the file is exactly one byte over the limit.
    contenu.append(QByteArray(Historique::TailleMax + 1 - contenu.size(), '\n'));
    QCOMPARE(f.write(contenu), Historique::TailleMax + 1);
    f.close();
    const auto cle = [&e](const auto& lire) -> QString {
        try {
            lire();
        } catch (const Historique::Refus& r) {
            return r.cle();
        }
        return {};
    };
    QCOMPARE(cle([&] { Historique::charger(chemin, e); }), QStringLiteral("TropGrand"));
    // One byte less reads.
    QVERIFY(f.resize(Historique::TailleMax));
    QCOMPARE(Historique::charger(chemin, e).tirages.size(), 3);
    // A header that matches no known layout is refused as "Entete".
    QCOMPARE(cle([&] { Historique::lire("when,what\n2026-08-14,5\n", e); }), QStringLiteral("Entete"));
    // Six numbers of a plain file are not five and a star.
    QCOMPARE(cle([&] { Historique::lire("date,n1,n2,n3,n4,n5,n6\n2026-08-14,5,29,39,48,49,4\n", e); }), QStringLiteral("SansTirage"));
    // The 6 of 49 file against EuroMillions: no row fits.
    QCOMPARE(cle([&] { Historique::charger(integre(QStringLiteral("lotto-6aus49")), e); }), QStringLiteral("SansTirage"));
    // A file that cannot be opened is refused as "Illisible".
    QCOMPARE(cle([&] { Historique::charger(dossier.filePath(QStringLiteral("absent.csv")), e); }), QStringLiteral("Illisible"));
}

// The payout a file gives is the draw's; the era's estimate stands in
// where it gives none.
void HistoriqueTest::rapportsDuTirage()
{
    const QList<Epoques::Epoque> e = epoques(QStringLiteral("euromillions"));
    // An FDJ layout with only the last tier's payout column: 4,30 on 21 August, empty on 18
    // August.
    const QByteArray fdj = "date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2;rapport_du_rang13;\n"
                           "21/08/2026;45;10;19;14;15;12;4;4,30;\n"
                           "18/08/2026;50;3;40;9;38;10;6;;\n";
    const Historique::Histoire h = Historique::lire(fdj, e);
    // Draws are held oldest first, so [1] is 21 August. It carries one payout slot per tier of the
    // current era, 13 in all, and slot 12 holds 430 cents.
    QCOMPARE(h.tirages[1].rapports.size(), std::size_t(13));
    QCOMPARE(*h.tirages[1].rapports[12], qint64(430));
    // A line meeting "2" (rank 13) on both draws.
    Retro::Demande d;
    // 10 and 14 match two of 21 August's balls and neither star, which is the last tier. On 18
    // August only 3 matches, so the tier is hit once, at the file's 430.
    d.lignes = { { { 10, 14, 1, 2, 3 }, { 1, 2 } } };
    d.joueurs = 10;
    Retro::Resultat r = Retro::retro({ e, h, {}, {} }, d);
    const Retro::Palier& deux = r.paliers.last();
    QCOMPARE(deux.nom.en, QStringLiteral("2"));
    QCOMPARE(deux.compte, std::uint64_t(1));
    QCOMPARE(deux.gagne, qint64(430));
    QVERIFY(!deux.estime);
    // 50 and 3 match two balls on 18 August only, whose payout is empty. The tier's winnings are
    // then the era's estimate, rounded to cents.
    d.lignes = { { { 50, 3, 1, 2, 4 }, { 1, 2 } } };
    r = Retro::retro({ e, h, {}, {} }, d);
    QVERIFY(r.paliers.last().estime);
    QCOMPARE(r.paliers.last().gagne, qint64(Cotes::valeur(e.last().format, 12, {}).arrondi()));
}

// One line against every EuroMillions draw since 2004, each tier's count
// checked against counts made here from the raw file, across the three
// eras: no "2" before 10 May 2011.
void HistoriqueTest::retroSurEuroMillions()
{
    const QList<Epoques::Epoque> e = epoques(QStringLiteral("euromillions"));
    const Historique::Histoire h = Historique::charger(integre(QStringLiteral("euromillions")), e);
    // The built-in file must read in full: 1968 draws and no row skipped.
    QCOMPARE(h.tirages.size(), 1968);
    QVERIFY(h.ecarts.isEmpty());
    const std::set<int> principal { 5, 14, 23, 38, 44 };
    const std::set<int> etoiles { 3, 8 };

    std::map<QString, int> attendus;
    std::map<QString, QDate> premiers;
    int depuis2011 = 0;
    int depuis2016 = 0;
    const QList<QByteArray> lignes = Dossiers::lire(integre(QStringLiteral("euromillions"))).split('\n');
    // mid(1) skips the header, and rows without exactly eight fields, such as a trailing blank
    // line, are ignored.
    for (const QByteArray& ligne : lignes.mid(1)) {
        const QList<QByteArray> c = ligne.split(',');
        if (c.size() != 8)
            continue;
        const QDate d = QDate::fromString(QString::fromLatin1(c[0]), Qt::ISODate);
        int m = 0;
        int s = 0;
        for (int i = 1; i <= 5; ++i)
            m += principal.count(c[i].toInt());
        for (int i = 6; i <= 7; ++i)
            s += etoiles.count(c[i].toInt());
        // Counts draws from each era boundary on. They feed the expected count and the money spent
        // below.
        depuis2011 += d >= QDate(2011, 5, 10);
        depuis2016 += d >= QDate(2016, 9, 27);
        QString nom;
        // The tiers as this file sees them: 3 or more balls, both stars, 2 balls with 1 star, or,
        // from 10 May 2011, 2 balls alone. Names read like "3", "2 + 1 star" or "4 + 2 stars".
        if (m >= 3 || s == 2 || (m == 2 && s == 1) || (m == 2 && d >= QDate(2011, 5, 10)))
            nom = s == 0 ? QString::number(m) : QStringLiteral("%1 + %2 star%3").arg(m).arg(s).arg(s == 2 ? "s" : "");
        // Both stars with no ball is not a tier, so its name is dropped.
        if (m < 1 && s == 2)
            nom.clear();
        if (nom.isEmpty())
            continue;
        ++attendus[nom];
        if (!premiers.count(nom))
            premiers[nom] = d;
    }

    Retro::Demande d;
    d.lignes = { { { 5, 14, 23, 38, 44 }, { 3, 8 } } };
    // 2000 random players, and the seed fixes who they are, so the rank is reproducible.
    d.joueurs = 2000;
    d.graine = 11;
    const Retro::Resultat r = Retro::retro({ e, h, {}, {} }, d);
    QCOMPARE(r.tirages, 1968);
    QCOMPARE(r.epoques.size(), 3);
    std::map<QString, int> comptes;
    for (const Retro::Palier& p : r.paliers) {
        // Tiers never hit are left out, so the map compares with attendus, which holds only tiers
        // that occurred.
        if (p.compte > 0)
            comptes[p.nom.en] = int(p.compte);
        if (p.premier.isValid())
            QCOMPARE(p.premier, premiers[p.nom.en]);
    }
    QCOMPARE(comptes, attendus);
    // The last of the 13 tiers is "2". Every draw that hit it must fall on or after 10 May 2011.
    const Retro::Palier& deux = r.paliers[12];
    QCOMPARE(deux.nom.en, QStringLiteral("2"));
    for (const QDate& date : deux.dates)
        QVERIFY(date >= QDate(2011, 5, 10));
    // Its expected count: 2 of 5 numbers and no star, in the two eras that
    // have it, with 11 and then 12 stars.
    const auto c = [](int n, int k) { return double(Exact::combinaisons(n, k)); };
    // Two of our five among the five drawn: C(5,2)·C(45,3)/C(50,5) = 10·14190/2118760, about
    // 0.067.
    const double p2 = c(5, 2) * c(45, 3) / c(50, 5);
    // No star also needs both stars drawn from the 9 or 10 we did not pick: 36/55 with 11 stars,
    // 45/66 with 12.
    const double attendu = (depuis2011 - depuis2016) * p2 * c(9, 2) / c(11, 2) + depuis2016 * p2 * c(10, 2) / c(12, 2);
    QVERIFY(std::abs(double(deux.attendu.numerateur()) / double(deux.attendu.denominateur()) - attendu) < 1e-6);
    // Spent only where the price is known: €2.50 a line since 27 September 2016.
    QCOMPARE(r.depense, qint64(depuis2016) * 250);
    QVERIFY(r.argentPartiel);
    // The line is ranked among the 2000 players, so there are 2001 possible ranks.
    QVERIFY(r.rang.rang >= 1 && r.rang.rang <= 2001);
    // Year by year, the same sums; the winnings expected only where the
    // prizes are known, from 27 September 2016.
    qint64 depense = 0, gagne = 0;
    for (qsizetype i = 0; i < r.annees.size(); ++i) {
        const Retro::Annee& a = r.annees[i];
        // The years run without gaps, starting in 2004.
        QVERIFY(i == 0 || a.annee == r.annees[i - 1].annee + 1);
        depense += a.depense;
        gagne += a.gagne;
        // The expected winnings are zero exactly for the years before 2016, when prizes were not
        // known.
        QCOMPARE(a.attendu.estNulle(), a.annee < 2016);
    }
    QCOMPARE(r.annees.first().annee, 2004);
    QCOMPARE(depense, r.depense);
    QCOMPARE(gagne, r.gagne);
    const Format& aujourdhui = e.last().format;
    const Exact::Fraction parTirage = Cotes::esperance(aujourdhui, Cotes::calculer(aujourdhui)).valeur;
    // The last year's expected winnings are the current format's expectation per draw times that
    // year's draws, recovered from its spending at 250 cents a draw.
    QCOMPARE(r.annees.last().attendu, parTirage * Exact::Fraction(Exact::Entier(r.annees.last().depense / 250)));
    // The same seed, any threads: the same rank.
    d.threads = 1;
    const Retro::Resultat un = Retro::retro({ e, h, {}, {} }, d);
    QCOMPARE(un.rang.rang, r.rang.rang);
    QCOMPARE(un.rang.egaux, r.rang.egaux);
}

void HistoriqueTest::queueChi2_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("ddl");
    QTest::addColumn<double>("p");
    // Quantiles from the published tables.
    QTest::newRow("1 df, 5%") << 3.841 << 1 << 0.05;
    QTest::newRow("11 df, 1%") << 24.725 << 11 << 0.01;
    QTest::newRow("48 df, 5%") << 65.171 << 48 << 0.05;
    QTest::newRow("48 df, median") << 47.335 << 48 << 0.5;
    QTest::newRow("30 df, 0.1%") << 59.703 << 30 << 0.001;
}

void HistoriqueTest::queueChi2()
{
    QFETCH(double, x);
    QFETCH(int, ddl);
    QFETCH(double, p);
    // Tolerance is relative: within 0.1% of p, so 0.001 must match to 1e-6.
    QVERIFY2(std::abs(Hasard::queueChi2(x, ddl) - p) < p * 1e-3, qPrintable(QString::number(Hasard::queueChi2(x, ddl))));
}

// The frequency test on the built-in 6 of 49 history's latest era, beside
// counts and statistics made here from the raw file.
void HistoriqueTest::frequencesALaMain()
{
    const QList<Epoques::Epoque> e = epoques(QStringLiteral("lotto-6aus49"));
    const Historique::Histoire h = Historique::charger(integre(QStringLiteral("lotto-6aus49")), e);
    QCOMPARE(h.tirages.size(), 5040);
    // Starts on 2020-09-23, the start of the latest era, so exactly one era is tested.
    const Hasard::Resultat r = Hasard::tester({ e, h, QDate(2020, 9, 23), {} });
    QCOMPARE(r.epoques.size(), 1);

    // Indexed by the number itself. Slot 0 stays 0, and the drum's own counts must be laid out the
    // same way for the vectors to be equal.
    std::vector<int> comptes(50, 0);
    int tirages = 0;
    for (const QByteArray& ligne : Dossiers::lire(integre(QStringLiteral("lotto-6aus49"))).split('\n').mid(1)) {
        const QList<QByteArray> c = ligne.split(',');
        if (c.size() < 7 || QDate::fromString(QString::fromLatin1(c[0]), Qt::ISODate) < QDate(2020, 9, 23))
            continue;
        ++tirages;
        for (int i = 1; i <= 6; ++i)
            ++comptes[std::size_t(c[i].toInt())];
    }
    // Each draw takes 6 of 49, so each number expects tirages·6/49 hits. x2 is the plain
    // chi-squared over the 49 numbers.
    const double attendu = tirages * 6.0 / 49;
    double x2 = 0;
    for (int n = 1; n <= 49; ++n)
        x2 += (comptes[std::size_t(n)] - attendu) * (comptes[std::size_t(n)] - attendu) / attendu;
    const Hasard::Tambour& t = r.epoques[0].tambours[0];
    QCOMPARE(t.tirages, tirages);
    QCOMPARE(t.comptes, comptes);
    QVERIFY(std::abs(t.chi2 - x2) < 1e-9);
    // The corrected statistic is x2 scaled by 48/43, that is (49 − 1)/(49 − 6), for 49 numbers
    // with 6 drawn each time.
    QVERIFY(std::abs(t.chi2Corrige - x2 * 48 / 43) < 1e-9);
    // 49 numbers give 48 degrees of freedom.
    QCOMPARE(t.ddl, 48);
    QVERIFY(r.hasard);
}

// One number drawn twice as often as the others: the verdict changes; the
// same drum without the bias stays consistent with chance.
void HistoriqueTest::biaisPlante()
{
    const QList<Epoques::Epoque> e = epoques(QStringLiteral("lotto-6aus49"));
    // The same seed for both files, so they differ only by the planted bias on number 7.
    const Historique::Histoire juste = Historique::lire(planifie(1500, false, 5), e);
    const Historique::Histoire biaise = Historique::lire(planifie(1500, true, 5), e);
    const Hasard::Resultat a = Hasard::tester({ e, juste, {}, {} });
    const Hasard::Resultat b = Hasard::tester({ e, biaise, {}, {} });
    QVERIFY(a.hasard);
    QVERIFY(!b.hasard);
    // nombreZMax names 7, the number given the bias.
    QCOMPARE(b.epoques[0].tambours[0].nombreZMax, 7);
}

// Hot and cold, played out of sample, ranked among random players: the same
// seed gives the same rank on any number of threads.
void HistoriqueTest::strategieReproductible()
{
    const QList<Epoques::Epoque> e = epoques(QStringLiteral("lotto-6aus49"));
    const Historique::Histoire h = Historique::charger(integre(QStringLiteral("lotto-6aus49")), e);
    // Play starts on 2013-05-04, with draws before then left out of play and no end date given.
    const Retro::Plage plage { e, h, QDate(2013, 5, 4), {} };
    Retro::Demande d;
    d.joueurs = 1000;
    d.graine = 42;
    for (const bool chaud : { true, false }) {
        const Retro::Strategie s { chaud, 30 };
        // Each strategy runs on one thread and then on two with the same seed. Rank, p and
        // winnings must all be equal.
        d.threads = 1;
        const Retro::ResultatStrategie un = Retro::strategie(plage, s, d);
        d.threads = 2;
        const Retro::ResultatStrategie deux = Retro::strategie(plage, s, d);
        QCOMPARE(un.rang.rang, deux.rang.rang);
        QCOMPARE(un.p, deux.p);
        QCOMPARE(un.gagne, deux.gagne);
        // More than 1000 draws fall in the range, and p lies in (0, 1].
        QVERIFY(un.tirages > 1000);
        QVERIFY(un.p > 0 && un.p <= 1);
    }
}

QTEST_GUILESS_MAIN(HistoriqueTest)
#include "historique_test.moc"
