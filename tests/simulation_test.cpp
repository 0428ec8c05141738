#include "game/Simulation.h"
#include "game/Statistiques.h"
#include "tests/support/Suite.h"
#include "tests/support/SeptSur49.h"

#include <QTest>

#include <bit>
#include <vector>

class SimulationTest : public Suite {
    Q_OBJECT
private slots:
    void loiDesNumeros();
    void loiDesCorrespondances();
    void memesComptesQuelQueSoitLeNombreDeThreads_data();
    void memesComptesQuelQueSoitLeNombreDeThreads();
    void arretEnCours();
    void lireNombre_data();
    void lireNombre();
};

namespace {

// Picks 1 to 7.
const std::uint64_t Choix = SeptSur49::masqueChoix({ 1, 2, 3, 4, 5, 6, 7 });
constexpr std::uint64_t DixMillions = 10'000'000;

// Pearson's statistic of counts against hypergeometric shares, the last
// category taking every count from it up.
template <std::size_t N>
double khiDeux(const std::array<std::uint64_t, N>& observes, std::uint64_t total)
{
    std::array<double, N> parts {};
    for (int k = 0; k <= 7; ++k)
        parts[std::min<std::size_t>(k, N - 1)] += Statistiques::partTheorique(k) / 100;
    double somme = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const double attendu = parts[i] * double(total);
        somme += (double(observes[i]) - attendu) * (double(observes[i]) - attendu) / attendu;
    }
    return somme;
}

template <std::size_t N>
void compter(std::array<std::uint64_t, N>& classes, std::uint64_t a, std::uint64_t b)
{
    ++classes[std::min<std::size_t>(std::popcount(a & b), N - 1)];
}

} // namespace

// Over ten million draws of the run's chunks: each number from 1 to 49 as
// often as the others, and no tie between one draw and the next, nor between
// the draws at the same place in neighbouring chunks (which different
// workers play). Every threshold is the chi-square's upper 1e-6 point.
void SimulationTest::loiDesNumeros()
{
    constexpr std::uint64_t Tranches = DixMillions / SeptSur49::TailleTranche + 1;
    constexpr std::uint64_t Graine = 0x5EED'0F'71AA'6Eull;
    std::array<std::uint64_t, 64> sorties {};
    std::array<std::uint64_t, 6> suivantes {};
    std::array<std::uint64_t, 6> voisines {};
    std::vector<std::uint64_t> precedente(SeptSur49::TailleTranche), courante(SeptSur49::TailleTranche);
    SeptSur49::Resultat resultat;
    for (std::uint64_t t = 0; t < Tranches; ++t) {
        std::uint64_t avant = 0;
        SeptSur49::jouerTranche(Graine, t, SeptSur49::TailleTranche, Choix, resultat, [&](std::uint64_t numero, std::uint64_t masque) {
            const std::uint64_t i = (numero - 1) % SeptSur49::TailleTranche;
            for (std::uint64_t m = masque; m != 0; m &= m - 1)
                ++sorties[std::countr_zero(m)];
            if (i > 0)
                compter(suivantes, avant, masque);
            if (t > 0)
                compter(voisines, precedente[i], masque);
            courante[i] = masque;
            avant = masque;
        });
        std::swap(precedente, courante);
    }

    const std::uint64_t total = Tranches * SeptSur49::TailleTranche;
    QCOMPARE(resultat.tirages, total);
    QCOMPARE(sorties[0], 0u);
    for (int n = 50; n < 64; ++n)
        QCOMPARE(sorties[n], 0u);
    const double attendu = double(total) * 7 / 49;
    double uniformite = 0;
    for (int n = 1; n <= 49; ++n)
        uniformite += (double(sorties[n]) - attendu) * (double(sorties[n]) - attendu) / attendu;
    QVERIFY2(uniformite < 109.66, qPrintable(QStringLiteral("numbers not uniform: %1").arg(uniformite)));
    const double suite = khiDeux(suivantes, total - Tranches);
    QVERIFY2(suite < 35.89, qPrintable(QStringLiteral("consecutive draws related: %1").arg(suite)));
    const double tranches = khiDeux(voisines, total - SeptSur49::TailleTranche);
    QVERIFY2(tranches < 35.89, qPrintable(QStringLiteral("neighbouring chunks related: %1").arg(tranches)));
}

// Ten million draws on several threads, from a fresh seed: the match
// counts follow the hypergeometric law, 6 and 7 matches together.
void SimulationTest::loiDesCorrespondances()
{
    const SeptSur49::Resultat r = SeptSur49::jouer(0x1234'5678'9ABC'DEF0ull, SeptSur49::masqueChoix({ 3, 11, 19, 27, 35, 43, 49 }), DixMillions, 4);
    QCOMPARE(r.tirages, DixMillions);
    std::array<std::uint64_t, 7> classes {};
    std::uint64_t somme = 0;
    for (int k = 0; k <= 7; ++k) {
        classes[std::min(k, 6)] += r.comptes[k];
        somme += r.comptes[k];
    }
    QCOMPARE(somme, DixMillions);
    const double loi = khiDeux(classes, DixMillions);
    QVERIFY2(loi < 38.26, qPrintable(QStringLiteral("match counts off the law: %1").arg(loi)));
    // Five matches come about once in 4,751 draws: not coming in ten million is no chance.
    QVERIFY(r.premiers[0] >= 1 && r.premiers[0] <= DixMillions);
    QVERIFY(r.comptes[5] > 0);
}

void SimulationTest::memesComptesQuelQueSoitLeNombreDeThreads_data()
{
    QTest::addColumn<quint64>("tirages");
    QTest::addColumn<unsigned>("threads");
    QTest::newRow("part of one chunk, 2 threads") << quint64(1000) << 2u;
    QTest::newRow("chunks and a part, 2 threads") << quint64(7 * SeptSur49::TailleTranche + 123) << 2u;
    QTest::newRow("a million, 3 threads") << quint64(1'000'000) << 3u;
    QTest::newRow("a million, 8 threads") << quint64(1'000'000) << 8u;
}

// One seed, the same counts and first draws with one thread and with
// several; and the first draws are those a plain walk through the draws sees.
void SimulationTest::memesComptesQuelQueSoitLeNombreDeThreads()
{
    QFETCH(quint64, tirages);
    QFETCH(unsigned, threads);
    constexpr std::uint64_t Graine = 42;
    // Picks that meet five matches often enough to be seen in a million draws.
    const std::uint64_t choix = SeptSur49::masqueChoix({ 5, 10, 15, 20, 25, 30, 35 });
    const SeptSur49::Resultat seul = SeptSur49::jouer(Graine, choix, tirages, 1);
    const SeptSur49::Resultat plusieurs = SeptSur49::jouer(Graine, choix, tirages, threads);
    QVERIFY(seul == plusieurs);
    QCOMPARE(seul.tirages, tirages);

    SeptSur49::Resultat attendu;
    for (std::uint64_t t = 0; t * SeptSur49::TailleTranche < tirages; ++t)
        SeptSur49::jouerTranche(Graine, t, std::min<std::uint64_t>(SeptSur49::TailleTranche, tirages - t * SeptSur49::TailleTranche), choix, attendu);
    QVERIFY(attendu == seul);

    QVERIFY(!(SeptSur49::jouer(Graine + 1, choix, tirages, threads) == seul));
}

// A run stopped half way holds whole chunks only: what it counted adds up.
void SimulationTest::arretEnCours()
{
    SeptSur49::Moteur moteur;
    moteur.lancer(7, Choix, Simulation::TiragesMax, 2);
    QTRY_VERIFY(moteur.fait() > 0);
    moteur.arreter();
    moteur.attendre();
    QVERIFY(moteur.fini());
    const SeptSur49::Resultat r = moteur.resultat();
    std::uint64_t somme = 0;
    for (std::uint64_t c : r.comptes)
        somme += c;
    QCOMPARE(somme, r.tirages);
    QCOMPARE(r.tirages, moteur.fait());
    QVERIFY(r.tirages < Simulation::TiragesMax);
    QCOMPARE(r.tirages % SeptSur49::TailleTranche, 0u);
}

void SimulationTest::lireNombre_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<quint64>("nombre");
    QTest::newRow("digits") << "104" << "fr_FR" << quint64(104);
    QTest::newRow("blanks around") << "  6240 " << "fr_FR" << quint64(6240);
    QTest::newRow("grouped by blanks") << "85 900 584" << "fr_FR" << quint64(85'900'584);
    QTest::newRow("grouped by narrow blanks") << QStringLiteral("1\u202F000\u202F000") << "fr_FR" << quint64(1'000'000);
    QTest::newRow("the largest") << "10000000000" << "fr_FR" << quint64(10'000'000'000);
    QTest::newRow("one past the largest") << "10000000001" << "fr_FR" << quint64(0);
    QTest::newRow("far past") << "99999999999999999999999" << "fr_FR" << quint64(0);
    QTest::newRow("zero") << "0" << "fr_FR" << quint64(0);
    QTest::newRow("empty") << "" << "fr_FR" << quint64(0);
    QTest::newRow("negative") << "-5" << "fr_FR" << quint64(0);
    QTest::newRow("fraction") << "1.5" << "fr_FR" << quint64(0);
    QTest::newRow("grouped by English commas") << "1,000,000" << "en_US" << quint64(1'000'000);
    QTest::newRow("English commas in French") << "1,000" << "fr_FR" << quint64(0);
    QTest::newRow("letters") << "12a" << "fr_FR" << quint64(0);
}

void SimulationTest::lireNombre()
{
    QFETCH(QString, texte);
    QFETCH(QString, locale);
    QFETCH(quint64, nombre);
    QCOMPARE(quint64(Simulation::lireNombre(texte, QLocale(locale))), nombre);
}

QTEST_GUILESS_MAIN(SimulationTest)
#include "simulation_test.moc"
