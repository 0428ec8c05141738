// What a line is worth tonight, against figures worked out apart: the cash
// value, the tax, the shared jackpot and the break-even jackpot of the
// built-in US and European formats, to the minor unit; the shares of a
// jackpot and the popular picks; the facts the built-in formats carry.
#include "lottery/Catalogue.h"
#include "lottery/Valeur.h"
#include "tests/support/Integres.h"
#include "tests/support/Suite.h"

#include <QTest>
#include <QUrl>

namespace {

using Exact::Entier;
using Exact::Fraction;

const Format& format(const QString& id)
{
    return integre(id);
}

} // namespace

class ValeurTest : public Suite {
    Q_OBJECT
private slots:
    void billet_data();
    void billet();
    void parts();
    void motifs_data();
    void motifs();
    void ventesEstimees();
    void formatsIntegres();
};

// Expected figures from an independent computation: exact fractions for the
// tiers and the tax, the share (1 - (1 - p)^N) / (N p) in 60-digit decimals,
// the break-even jackpot by bisection on the exact value.
void ValeurTest::billet_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("jackpot");
    QTest::addColumn<QString>("ratio");  // empty: the format's own
    QTest::addColumn<QString>("taux");   // percent; empty: the format's first rule
    QTest::addColumn<qint64>("seuil");
    QTest::addColumn<bool>("auDela");
    QTest::addColumn<qint64>("ventes");  // 0: the format's estimate, if any
    QTest::addColumn<qint64>("comptant");
    QTest::addColumn<qint64>("garde");
    QTest::addColumn<qint64>("parLigne");
    QTest::addColumn<qint64>("nette");
    QTest::addColumn<qint64>("sansJackpot");
    QTest::addColumn<qint64>("equilibre");  // -1: never
    QTest::newRow("Powerball $1B, half in cash, 24 % over $5,000, unshared")
        << "powerball" << qint64(100'000'000'000) << "0.5" << "24" << qint64(500'000) << false << qint64(1)
        << qint64(50'000'000'000) << qint64(38'000'000'000) << qint64(130) << qint64(159) << qint64(29) << qint64(131'783'323'157);
    QTest::newRow("Powerball $500M, the format's ratio, untaxed, 200M lines")
        << "powerball" << qint64(50'000'000'000) << "" << "0" << qint64(0) << false << qint64(200'000'000)
        << qint64(24'500'000'000) << qint64(24'500'000'000) << qint64(61) << qint64(93) << qint64(32) << qint64(138'360'841'953);
    QTest::newRow("Powerball $2B, 60 % in cash, 30 % of every prize, 600M lines")
        << "powerball" << qint64(200'000'000'000) << "0.6" << "30" << qint64(0) << false << qint64(600'000'000)
        << qint64(120'000'000'000) << qint64(84'000'000'000) << qint64(122) << qint64(144) << qint64(22) << qint64(291'072'179'733);
    QTest::newRow("Mega Millions $300M, the format's ratio and tax, unshared")
        << "mega-millions" << qint64(30'000'000'000) << "" << "" << qint64(0) << false << qint64(1)
        << qint64(14'277'000'000) << qint64(10'850'520'000) << qint64(37) << qint64(143) << qint64(105) << qint64(316'955'038'098);
    QTest::newRow("Mega Millions $1.2B, half in cash, New York's 32.82 %, 400M lines")
        << "mega-millions" << qint64(120'000'000'000) << "0.5" << "32.82" << qint64(500'000) << false << qint64(400'000'000)
        << qint64(60'000'000'000) << qint64(40'308'000'000) << qint64(75) << qint64(178) << qint64(103) << qint64(632'380'240'091);
    // Past the €250M cap: never.
    QTest::newRow("EuroMillions €150M in Spain, 20 % above €40,000, 60M lines")
        << "euromillions" << qint64(15'000'000'000) << "" << "20" << qint64(4'000'000) << true << qint64(60'000'000)
        << qint64(15'000'000'000) << qint64(12'000'800'000) << qint64(70) << qint64(134) << qint64(64) << qint64(-1);
    QTest::newRow("EuroMillions €100M in France, untaxed, unshared")
        << "euromillions" << qint64(10'000'000'000) << "" << "" << qint64(0) << false << qint64(1)
        << qint64(10'000'000'000) << qint64(10'000'000'000) << qint64(72) << qint64(137) << qint64(65) << qint64(-1);
}

void ValeurTest::billet()
{
    QFETCH(QString, id);
    QFETCH(qint64, jackpot);
    QFETCH(QString, ratio);
    QFETCH(QString, taux);
    QFETCH(qint64, seuil);
    QFETCH(bool, auDela);
    QFETCH(qint64, ventes);
    const Format& f = format(id);
    Cotes::Reglages cotes;
    cotes.jackpot = jackpot;
    Valeur::Reglages r;
    if (!ratio.isEmpty())
        r.comptant = Exact::lireDecimal(ratio, 6);
    if (!taux.isEmpty()) {
        Impot i;
        i.taux = *Exact::lireDecimal(taux, 4) / Fraction(100);
        i.seuil = seuil;
        i.auDela = auDela;
        r.impot = i;
    }
    if (ventes > 0)
        r.ventes = std::uint64_t(ventes);
    const Valeur::Billet b = Valeur::calculer(f, Cotes::calculer(f), cotes, r);

    QTEST(b.comptant, "comptant");
    QTEST(b.apresImpot, "garde");
    QTEST(qint64(b.parLigne.arrondi()), "parLigne");
    QTEST(qint64(b.nette.arrondi()), "nette");
    QTEST(qint64(b.sansJackpot.arrondi()), "sansJackpot");
    QTEST(b.equilibre.value_or(-1), "equilibre");
    QCOMPARE(b.annonce, jackpot);
    QCOMPARE(b.tauxNet, std::optional(b.nette / b.mise));
    // The nominal figures stay those of the jackpot as advertised.
    QCOMPARE(b.nominale, Cotes::esperance(f, Cotes::calculer(f), cotes).valeur);
}

// The shares of a jackpot tabulated with the Poisson model, and the exact
// binomial form for a small draw.
void ValeurTest::parts()
{
    const struct {
        double lambda, fois, part;
    } poisson[] = { { 0.1, 1, 0.952 }, { 0.5, 1, 0.787 }, { 1, 1, 0.632 }, { 2, 1, 0.432 }, { 3, 1, 0.317 },
        { 1.5, 0.5, 0.704 }, { 1.5, 2, 0.317 }, { 1.5, 5, 0.133 }, { 0.5, 5, 0.367 } };
    for (const auto& c : poisson)
        QVERIFY2(std::abs(Valeur::partPopulaire(c.lambda, c.fois) - c.part) < 5e-4, qPrintable(QString::number(c.lambda)));
    // Three lines, a chance of one half each: (1 - 1/8) / (3/2).
    QVERIFY(std::abs(Valeur::part(0.5L, 3) - 7.0 / 12) < 1e-12);
    QCOMPARE(Valeur::part(1e-9L, 1), 1.0);
    // Far more lines than combinations: each winner's share is 1 / (N p).
    QVERIFY(std::abs(Valeur::part(1e-6L, 100'000'000) - 0.01) < 1e-9);
}

void ValeurTest::motifs_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<int>>("nombres");
    QTest::addColumn<unsigned>("motifs");
    using V = Valeur::Motif;
    QTest::newRow("birthdays") << "lotto-6aus49" << QList<int> { 3, 9, 14, 21, 27, 30 } << unsigned(V::Anniversaires);
    QTest::newRow("1 to 6") << "lotto-6aus49" << QList<int> { 1, 2, 3, 4, 5, 6 } << unsigned(V::Anniversaires | V::Suite | V::Grille);
    QTest::newRow("Riedwyl's diagonal") << "lotto-6aus49" << QList<int> { 7, 13, 19, 25, 31, 37 } << unsigned(V::Suite);
    QTest::newRow("a column of ten") << "powerball" << QList<int> { 64, 4, 24, 14, 44 } << unsigned(V::Grille);
    QTest::newRow("spread out") << "powerball" << QList<int> { 5, 17, 33, 48, 62 } << 0u;
    QTest::newRow("a small drum") << "powerball-au" << QList<int> { 1, 6, 13, 22, 27, 30, 33 } << 0u;
}

void ValeurTest::motifs()
{
    QFETCH(QString, id);
    QFETCH(QList<int>, nombres);
    QTEST(Valeur::motifs(format(id), std::vector<int>(nombres.begin(), nombres.end())), "motifs");
    QCOMPARE(Valeur::motifs(format(id), { 5, 17, 33, 48, 62 }, { { 62, 48, 33, 17, 5 } }), unsigned(Valeur::DejaSorti));
}

// One published figure: sales in proportion to the jackpot; none for a
// format that publishes none.
void ValeurTest::ventesEstimees()
{
    QCOMPARE(Valeur::estimerVentes(format("euromillions"), 19'000'000'000), std::optional<std::uint64_t>(91'800'000));
    QCOMPARE(Valeur::estimerVentes(format("euromillions"), 9'500'000'000), std::optional<std::uint64_t>(45'900'000));
    QCOMPARE(Valeur::estimerVentes(format("lotto-6aus49"), 1'000'000'000), std::nullopt);
    // Two published figures: the line through their logarithms passes both.
    const Format& mm = format("mega-millions");
    for (const Ventes& v : mm.ventes)
        QCOMPARE(Valeur::estimerVentes(mm, v.jackpot), std::optional(v.lignes));
}

// Every built-in format cites its operator or a regulator, dates its rules
// from when they took effect, and the rules that changed say so.
void ValeurTest::formatsIntegres()
{
    static const QStringList Operateurs = { "powerball.com", "masslottery.com", "mslotteryhome.com", "wilottery.com",
        "mnlottery.com", "national-lottery.co.uk", "lotto-sh.de", "lotto.de", "fdj.fr", "loteriasyapuestas.es", "olg.ca",
        "wclc.com", "thelott.com", "lotterywest.wa.gov.au", "superenalotto.it", "vobi.vrel.fr" };
    for (const Format& f : integres().formats()) {
        QVERIFY2(std::any_of(f.sources.begin(), f.sources.end(),
                     [](const QString& s) {
                         const QString hote = QUrl(s).host();
                         return std::any_of(Operateurs.begin(), Operateurs.end(),
                             [&hote](const QString& o) { return hote == o || hote.endsWith(QLatin1Char('.') + o); });
                     }),
            qPrintable(f.id));
        QVERIFY2(f.aPartirDe < QDate(2026, 12, 13), qPrintable(f.id));
        QVERIFY2(std::none_of(f.sources.begin(), f.sources.end(), [](const QString& s) { return s.contains(QLatin1String("stitches")); }),
            qPrintable(f.id));
    }
    // UK Lotto's two rounds: any prize 1 in 4.9 a play, each round's tiers as before.
    const Format& uk = format("uk-lotto");
    const Cotes::Table t = Cotes::calculer(uk);
    QCOMPARE(uk.manches, 2);
    QCOMPARE(t.paliers[0], Fraction(1, 45'057'474));
    QCOMPARE(t.gainPartie, Fraction(1) - (Fraction(1) - t.gain) * (Fraction(1) - t.gain));
    QCOMPARE(Exact::unSur(t.gainPartie, QLocale::c()).left(3), QStringLiteral("4.8"));
    QCOMPARE(format("lotto-max").remplaceLe, QDate(2026, 4, 14));
    QCOMPARE(format("euromillions").plafond, std::optional<qint64>(25'000'000'000));
    QVERIFY(!format("euromillions").comptant && format("powerball").comptant);
}

QTEST_GUILESS_MAIN(ValeurTest)
#include "valeur_test.moc"
