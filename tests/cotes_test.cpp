// The exact law of every format: the built-in ones against the odds their
// sources publish, and what a line is worth under each prize rule.
#include "base/Echec.h"
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "lottery/FichierFormat.h"
#include "tests/support/Integres.h"
#include "tests/support/Suite.h"

#include <QLocale>
#include <QTest>

namespace {

using Exact::Entier;
using Exact::Fraction;

const Format& format(const QString& id)
{
    return integre(id);
}

// "11,688,053.52" as an exact fraction, with one unit of its last digit.
std::pair<Fraction, Fraction> publie(QString texte)
{
    texte.remove(QLatin1Char(','));
    const qsizetype point = texte.indexOf(QLatin1Char('.'));
    const int decimales = point < 0 ? 0 : int(texte.size() - point - 1);
    texte.remove(QLatin1Char('.'));
    Entier unite = 1;
    for (int i = 0; i < decimales; ++i)
        unite *= 10;
    return { Fraction(Entier(texte.toULongLong()), unite), Fraction(1, unite) };
}

} // namespace

class CotesTest : public Suite {
    Q_OBJECT
private slots:
    void publiees_data();
    void publiees();
    void sommeUn();
    void moyennesTireesDuFonds_data();
    void moyennesTireesDuFonds();
    void esperance_data();
    void esperance();
    void powerPlaySelonLeJackpot();
    void estimationPalier_data();
    void estimationPalier();
};

// Each row: a tier (or -1 for any prize) and the "1 in" figure the notes
// give. Published figures are rounded or cut at their last digit: one unit
// of it is allowed. Lotto Max's figures are per play of 3 lines.
void CotesTest::publiees_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("palier");
    QTest::addColumn<QString>("unSur");
    // The source's figure is neither the exact one rounded nor cut at its
    // last digit; the row checks that it still is not, so that the comment
    // beside it stays true.
    QTest::addColumn<bool>("desaccord");

    const auto lignes = [](const char* id, std::initializer_list<const char*> figures, int gain = -2, const char* tous = nullptr) {
        int i = 0;
        for (const char* f : figures) {
            QTest::addRow("%s %d", id, i) << QString::fromLatin1(id) << i << QString::fromLatin1(f) << false;
            ++i;
        }
        if (tous)
            QTest::addRow("%s any prize", id) << QString::fromLatin1(id) << gain << QString::fromLatin1(tous) << false;
    };
    // The program's own game: the rules window's "one in 85,900,584".
    lignes("classic", { "85,900,584" });
    lignes("powerball", { "292,201,338", "11,688,053.52", "913,129.18", "36,525.17", "14,494.11", "579.76", "701.33",
                            "91.98", "38.32" }, -1, "24.87");
    lignes("mega-millions", { "290,472,336", "12,629,232", "893,761", "38,859", "13,965", "607", "665", "85.8", "35.2" },
        -1, "23");
    lignes("euromillions", { "139,838,160", "6,991,908", "3,107,515", "621,503", "31,076", "14,126", "13,812", "986",
                               "707", "314", "188", "50", "22" }, -1, "13");
    lignes("eurojackpot", { "139,838,160", "6,991,907", "3,107,514", "621,502" });
    // beatlottery.co.uk's figures for the lower tiers run one or two below
    // the exact ones (31,075.15, 14,125.07, 13,811.18, 985.47, 706.25, 49.27).
    for (const auto& [i, f] : { std::pair { 4, "31,074" }, { 5, "14,124" }, { 6, "13,810" }, { 7, "984" }, { 8, "705" }, { 11, "48" } })
        QTest::addRow("eurojackpot %d", i) << QStringLiteral("eurojackpot") << i << QString::fromLatin1(f) << true;
    for (const auto& [i, f] : { std::pair { 9, "313" }, { 10, "187" } })
        QTest::addRow("eurojackpot %d", i) << QStringLiteral("eurojackpot") << i << QString::fromLatin1(f) << false;
    lignes("uk-lotto", { "45,057,474", "7,509,579", "144,415", "2,180" }, -1, "9.3");
    // "Match 3: 97" where the exact figure is 96.17.
    QTest::newRow("uk-lotto 4") << "uk-lotto" << 4 << "97" << true;
    QTest::newRow("uk-lotto 5") << "uk-lotto" << 5 << "10.3" << false;
    lignes("lotto-6aus49", { "139,838,160", "15,537,573", "542,008", "60,223", "10,324", "1,147", "567", "63", "76" });
    lignes("loto", { "19,068,840", "2,118,760", "86,677", "9,631", "2,016", "224", "144", "16", "10.8" });
    lignes("superenalotto", { "622,614,630", "103,769,105", "1,250,230", "11,907", "327", "22" });
    QTest::newRow("la-primitiva 0") << "la-primitiva" << 0 << "139,838,160" << false;
    // The 1st category's published figure counts every 6, reintegro or not;
    // here a 6 with the reintegro goes to the Especial above it, which
    // leaves 1 in 15,537,573.33.
    QTest::newRow("la-primitiva 1") << "la-primitiva" << 1 << "13,983,816" << true;
    for (const auto& [i, f] : { std::pair { 2, "2,330,636" }, { 3, "55,491" }, { 4, "1,032" }, { 5, "57" }, { 6, "10" } })
        QTest::addRow("la-primitiva %d", i) << QStringLiteral("la-primitiva") << i << QString::fromLatin1(f) << false;
    lignes("lotto-649", { "13,983,816", "2,330,636", "55,492", "1,033", "56.7", "81.2", "8.3" }, -1, "6.6");
    lignes("lotto-max", { "33,294,800", "4,756,400", "113,248", "37,749", "1,841", "1,105", "82.9", "82.9", "8.5" }, -1, "7");
    lignes("saturday-lotto", { "8,145,060", "678,755", "36,689", "733", "297", "53" }, -1, "42");
    lignes("oz-lotto", { "62,891,499", "2,994,833", "242,824", "26,270", "4,497", "182", "71" }, -1, "51");
    lignes("powerball-au", { "134,490,400", "7,078,443", "686,176", "36,115", "16,943", "1,173", "892", "188", "66" },
        -1, "44");
}

void CotesTest::publiees()
{
    QFETCH(QString, id);
    QFETCH(int, palier);
    QFETCH(QString, unSur);
    QFETCH(bool, desaccord);
    const Format& f = format(id);
    const Cotes::Table table = Cotes::calculer(f);
    Fraction p = palier < 0 ? table.gain : table.paliers[palier];
    // Lotto Max publishes the chance of a play, whose lines are sold three together.
    p = p * Fraction(Entier(f.lignesParPartie));
    const Fraction exact(p.denominateur(), p.numerateur());
    const auto [figure, unite] = publie(unSur);
    const QString message = QStringLiteral("exact 1 in %1, published %2").arg(Exact::decimal(exact, 4, QLocale::c()), unSur);
    if (desaccord) {
        // Neither rounded nor cut from the exact figure.
        const Fraction enUnites = exact / unite;
        const Entier coupe = enUnites.numerateur() / enUnites.denominateur();
        const Entier publieEnUnites = (figure / unite).numerateur();
        QVERIFY2(publieEnUnites != coupe && publieEnUnites != enUnites.arrondi(), qPrintable(message));
        return;
    }
    QVERIFY2(!(figure + unite < exact) && !(exact + unite < figure), qPrintable(message));
}

// Every outcome goes to one tier or to none.
void CotesTest::sommeUn()
{
    QCOMPARE(integres().formats().size(), 15);
    for (const Format& f : integres().formats()) {
        const Cotes::Table table = Cotes::calculer(f);
        Fraction somme = table.aucun;
        for (const Fraction& p : table.paliers)
            somme += p;
        QVERIFY2(somme == Fraction(1), qPrintable(f.id + QStringLiteral(": ") + somme.texte()));
    }
}

void CotesTest::moyennesTireesDuFonds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("pourcent");
    // Formats whose shares split the whole fund: a line gets it back on
    // average, to the rounding of each tier's average to a minor unit.
    QTest::newRow("lotto-6aus49") << "lotto-6aus49" << 50;
    QTest::newRow("la-primitiva") << "la-primitiva" << 55;
    QTest::newRow("lotto-649") << "lotto-649" << 40;
    QTest::newRow("lotto-max") << "lotto-max" << 48;
    QTest::newRow("saturday-lotto") << "saturday-lotto" << 50;
    QTest::newRow("oz-lotto") << "oz-lotto" << 50;
    QTest::newRow("powerball-au") << "powerball-au" << 50;
}

void CotesTest::moyennesTireesDuFonds()
{
    QFETCH(QString, id);
    QFETCH(int, pourcent);
    const Format& f = format(id);
    const Cotes::Esperance e = Cotes::esperance(f, Cotes::calculer(f));
    QVERIFY(e.estimation);
    QVERIFY(e.taux.has_value());
    const Fraction attendu(Entier(pourcent), 100);
    const Fraction ecart(1, 10000);
    QVERIFY2(!(*e.taux + ecart < attendu) && !(attendu + ecart < *e.taux),
        qPrintable(Exact::decimal(*e.taux, 6, QLocale::c())));
}

void CotesTest::esperance_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("option");
    QTest::addColumn<qint64>("jackpot");    // -1: the format's own
    QTest::addColumn<qint64>("moyenne");    // tier 0's average, -1: the format's own
    QTest::addColumn<QString>("valeur");    // back per line, minor units
    QTest::addColumn<QString>("mise");      // staked per line
    QTest::addColumn<bool>("estimation");

    // One number of four: a line wins tier 0 once in four.
    const QByteArray unSurQuatre = R"({"id": "t", "as_of": "2026-12-13", "currency": "EUR", "price": 50,
        "draw_days": ["sat"], "main": {"size": 4, "drawn": 1}, %1
        "tiers": [{"name": {"en": "1"}, "main": 1, "prize": %2}]})";
    const auto un = [&](const char* extra, const char* lot) {
        return QString::fromLatin1(unSurQuatre).arg(QLatin1String(extra), QLatin1String(lot)).toLatin1();
    };
    QTest::newRow("fixed") << un("", R"({"type": "fixed", "amount": 100})") << false << qint64(-1) << qint64(-1)
                           << "25/1" << "50/1" << false;
    QTest::newRow("fixed, flagged") << un("", R"({"type": "fixed", "amount": 100, "estimate": true})") << false
                                    << qint64(-1) << qint64(-1) << "25/1" << "50/1" << true;
    QTest::newRow("multiplier on every play")
        << un(R"("multiplier": {"odds": [{"factor": 2, "weight": 1}, {"factor": 3, "weight": 1}]},)",
               R"({"type": "fixed", "amount": 100, "multiplied": true})")
        << false << qint64(-1) << qint64(-1) << "125/2" << "50/1" << false;
    const char* option = R"("addon": {"price": 50, "odds": [{"factor": 2, "weight": 3}, {"factor": 4, "weight": 1}]},)";
    QTest::newRow("add-on not played") << un(option, R"({"type": "fixed", "amount": 100, "multiplied": true})")
                                       << false << qint64(-1) << qint64(-1) << "25/1" << "50/1" << false;
    QTest::newRow("add-on played") << un(option, R"({"type": "fixed", "amount": 100, "multiplied": true})") << true
                                   << qint64(-1) << qint64(-1) << "125/2" << "100/1" << false;
    QTest::newRow("add-on's own amount") << un(option, R"({"type": "fixed", "amount": 100, "multiplied": true, "addon_amount": 1000})")
                                         << true << qint64(-1) << qint64(-1) << "250/1" << "100/1" << false;
    QTest::newRow("pool") << un("", R"({"type": "pool", "amount": 600})") << false << qint64(-1) << qint64(-1)
                          << "150/1" << "50/1" << true;
    QTest::newRow("pool, the player's average") << un("", R"({"type": "pool", "amount": 600})") << false << qint64(-1)
                                                << qint64(800) << "200/1" << "50/1" << true;
    QTest::newRow("jackpot") << un(R"("jackpot": 1000,)", R"({"type": "jackpot"})") << false << qint64(-1) << qint64(-1)
                             << "250/1" << "50/1" << true;
    QTest::newRow("jackpot, the player's figure") << un(R"("jackpot": 1000,)", R"({"type": "jackpot"})") << false
                                                  << qint64(3000) << qint64(-1) << "750/1" << "50/1" << true;
    QTest::newRow("refund") << un("", R"({"type": "refund"})") << false << qint64(-1) << qint64(-1) << "25/2"
                            << "50/1" << false;
    // A play of three lines for 50: a free play is worth 50, a line costs a third of it.
    QTest::newRow("free play") << un(R"("lines_per_play": 3,)", R"({"type": "free_play"})") << false << qint64(-1)
                               << qint64(-1) << "25/2" << "50/3" << false;
    // Half of the sales to prizes, all of it to the one tier: 25 a line.
    QTest::newRow("share of the fund") << un(R"("prize_fund": 50,)", R"({"type": "pool", "share": 100})") << false
                                       << qint64(-1) << qint64(-1) << "25/1" << "50/1" << true;
    QTest::newRow("nothing") << QByteArray(R"({"id": "t", "as_of": "2026-12-13", "draw_days": ["sat"],
        "main": {"size": 4, "drawn": 1}, "tiers": [{"name": {"en": "1"}, "main": 1, "prize": {"type": "none"}}]})")
                             << false << qint64(-1) << qint64(-1) << "0/1" << "0/1" << false;

    // Two of four: both once in six, one of them four times in six. The
    // fixed tier is paid first from the fund (50 x 100 / 100 = 50 a line):
    // 30 x 4/6 = 20, and the pool gets the other 30, 180 per winner.
    QTest::newRow("fixed prizes paid first")
        << QByteArray(R"({"id": "t", "as_of": "2026-12-13", "currency": "EUR", "price": 100, "prize_fund": 50,
            "draw_days": ["sat"], "main": {"size": 4, "drawn": 2},
            "tiers": [{"name": {"en": "2"}, "main": 2, "prize": {"type": "pool", "share": 100}},
                      {"name": {"en": "1"}, "main": 1, "prize": {"type": "fixed", "amount": 30}}]})")
        << false << qint64(-1) << qint64(-1) << "50/1" << "100/1" << true;
}

void CotesTest::esperance()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, option);
    QFETCH(qint64, jackpot);
    QFETCH(qint64, moyenne);
    QFETCH(QString, valeur);
    QFETCH(QString, mise);
    QFETCH(bool, estimation);
    const Format f = FichierFormat::lire(json, QStringLiteral("essai.json"));
    Cotes::Reglages r;
    r.option = option;
    if (jackpot >= 0)
        r.jackpot = jackpot;
    if (moyenne >= 0)
        r.moyennes.insert(0, moyenne);
    const Cotes::Esperance e = Cotes::esperance(f, Cotes::calculer(f), r);
    QCOMPARE(e.valeur.texte(), valeur);
    QCOMPARE(e.mise.texte(), mise);
    QCOMPARE(e.estimation, estimation);
    QCOMPARE(e.taux.has_value(), !e.mise.estNulle());
    if (e.taux)
        QCOMPARE(*e.taux, e.valeur / e.mise);
}

// Power Play's 10x comes only while the jackpot in use is at most $150M;
// Match 5 pays $2M with it whatever the factor.
void CotesTest::powerPlaySelonLeJackpot()
{
    const Format& f = format(QStringLiteral("powerball"));
    const Multiplicateur& pp = *f.option;
    QCOMPARE(Cotes::facteurMoyen(Cotes::cotesOption(pp, 15'000'000'000)), Fraction(119, 43));
    QCOMPARE(Cotes::facteurMoyen(Cotes::cotesOption(pp, 15'000'000'001)), Fraction(109, 42));
    // The default jackpot is the threshold itself.
    QCOMPARE(Cotes::cotesOption(pp, Cotes::jackpot(f, {})).size(), 5);
    QCOMPARE(Cotes::valeur(f, 1, { {}, true, {} }), Fraction(200'000'000));
    QCOMPARE(Cotes::valeur(f, 2, { {}, true, {} }), Fraction(5'000'000) * Fraction(119, 43));
    QCOMPARE(Cotes::valeur(f, 2, { 50'000'000'000, true, {} }), Fraction(5'000'000) * Fraction(109, 42));
    QCOMPARE(Cotes::valeur(f, 2, { 50'000'000'000, false, {} }), Fraction(5'000'000));

    // The price of a line with Power Play is $3, and the jackpot's part of
    // the expectation does not change with it.
    const Cotes::Table table = Cotes::calculer(f);
    const Cotes::Esperance sans = Cotes::esperance(f, table);
    const Cotes::Esperance avec = Cotes::esperance(f, table, { {}, true, {} });
    QCOMPARE(avec.mise, Fraction(300));
    QVERIFY(sans.valeur < avec.valeur);
    QCOMPARE(Cotes::esperance(f, table, { 0, false, {} }).valeur + table.paliers[0] * Fraction(15'000'000'000), sans.valeur);
}

Q_DECLARE_METATYPE(Lot::Type)

// The one rule of estimates: a prize type, whether it is multiplied, and
// whether the multiplier's or the add-on's odds are flagged, the add-on
// played or not.
void CotesTest::estimationPalier_data()
{
    QTest::addColumn<Lot::Type>("type");
    QTest::addColumn<bool>("lotEstime");
    QTest::addColumn<bool>("multiplie");
    QTest::addColumn<int>("facteur");  // 0 none, 1 a built-in multiplier, 2 an add-on
    QTest::addColumn<bool>("facteurEstime");
    QTest::addColumn<bool>("optionJouee");
    QTest::addColumn<bool>("attendu");
    using T = Lot::Type;
    QTest::newRow("fixed") << T::Fixe << false << false << 0 << false << false << false;
    QTest::newRow("fixed, flagged") << T::Fixe << true << false << 0 << false << false << true;
    QTest::newRow("pool") << T::Cagnotte << false << false << 0 << false << false << true;
    QTest::newRow("jackpot") << T::Jackpot << false << false << 0 << false << false << true;
    QTest::newRow("free play") << T::PartieGratuite << false << false << 0 << false << false << false;
    QTest::newRow("refund") << T::Remboursement << false << false << 0 << false << false << false;
    QTest::newRow("multiplied, multiplier sure") << T::Fixe << false << true << 1 << false << false << false;
    QTest::newRow("multiplied, multiplier flagged") << T::Fixe << false << true << 1 << true << false << true;
    QTest::newRow("not multiplied, multiplier flagged") << T::Fixe << false << false << 1 << true << false << false;
    QTest::newRow("multiplied, add-on flagged, not played") << T::Fixe << false << true << 2 << true << false << false;
    QTest::newRow("multiplied, add-on flagged, played") << T::Fixe << false << true << 2 << true << true << true;
    QTest::newRow("multiplied, add-on sure, played") << T::Fixe << false << true << 2 << false << true << false;
}

void CotesTest::estimationPalier()
{
    QFETCH(Lot::Type, type);
    QFETCH(bool, lotEstime);
    QFETCH(bool, multiplie);
    QFETCH(int, facteur);
    QFETCH(bool, facteurEstime);
    QFETCH(bool, optionJouee);
    QFETCH(bool, attendu);
    Format f = format(QStringLiteral("lotto-649"));
    f.multiplicateur.reset();
    f.option.reset();
    Multiplicateur m;
    m.cotes = { { 2, 1 } };
    m.estimation = facteurEstime;
    if (facteur == 1)
        f.multiplicateur = m;
    else if (facteur == 2)
        f.option = m;
    Lot& lot = f.paliers[1].lot;
    lot.type = type;
    lot.estimation = lotEstime;
    lot.multiplie = multiplie;
    QCOMPARE(Cotes::estimationPalier(f, 1, { {}, optionJouee, {} }), attendu);
}

QTEST_MAIN(CotesTest)
#include "cotes_test.moc"
