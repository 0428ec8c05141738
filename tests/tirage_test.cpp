/*
 * Checks the seven-number draw and the numeric reading of typed picks through Qt Test data-driven
 * slots, where each _data slot fills a table whose rows its matching slot fetches with QFETCH and
 * checks. A Generateur built from the fixed seed GraineConnue always yields the recorded
 * TirageConnu, so verdict, rejouer and correspondances compare against that one draw.
 * numerosDifferents sweeps thousands of seeds for range and repeats. loiDuTirage draws many times
 * on one generator and tests the counts with chi-square statistics. The helpers build pick lists
 * from the seven valid picks Bons or from a draw's numbers.
 */
#include "base/Nombre.h"
#include "game/Tirage.h"
#include "tests/support/Suite.h"

#include <QSet>
#include <QTest>

#include <array>
#include <cmath>

using Tirage::Verdict;

// Registering Verdict and Numeros with Qt's meta-type system is what lets them serve as data-table
// columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Tirage::Verdict)
Q_DECLARE_METATYPE(Tirage::Numeros)

class TirageTest : public Suite {
    Q_OBJECT
private slots:
    void valeurNumerique_data();
    void valeurNumerique();
    void verdict_data();
    void verdict();
    void rejouer();
    void correspondances_data();
    void correspondances();
    void numerosDifferents();
    void loiDuTirage();
};

namespace {

// Seed 2026's draw, recorded once: a change to the generator or to the way a
// number is taken from it changes these.
constexpr std::uint64_t GraineConnue = 2026;
// Listed in the order drawn: QCOMPARE on Numeros compares position by position, so the same
// numbers in another order would fail.
constexpr Tirage::Numeros TirageConnu = { 13, 34, 37, 8, 26, 47, 10 };

// Seven distinct picks inside 1 to 49, none of them in TirageConnu; each row of verdict_data
// spoils just one of them with avec.
const QStringList Bons = { "1", "2", "3", "4", "5", "6", "7" };

// Copy of Bons with one entry replaced, e.g. avec(0, "49") gives {"49", "2", "3", "4", "5", "6",
// "7"}; index must be one of the seven positions.
QStringList avec(int index, const QString& valeur)
{
    QStringList c = Bons;
    c[index] = valeur;
    return c;
}

// The draw's numbers as decimal text in the same order, e.g. TirageConnu gives {"13", "34", "37",
// "8", "26", "47", "10"}.
QStringList textes(const Tirage::Numeros& numeros)
{
    QStringList t;
    for (int n : numeros)
        t.append(QString::number(n));
    return t;
}

// Pearson's statistic of observed counts against expected shares.
template <std::size_t N>
double khiDeux(const std::array<int, N>& observes, const std::array<double, N>& parts, int total)
{
    double somme = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // Expected count of the category, e.g. a share of 0.05 over 30000 draws expects 1500; 1550
        // observed then adds 50² / 1500 ≈ 1.67. A zero share would divide by zero, so every share
        // passed in must be positive.
        const double attendu = parts[i] * total;
        somme += (observes[i] - attendu) * (observes[i] - attendu) / attendu;
    }
    return somme;
}

} // namespace

void TirageTest::valeurNumerique_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("valeur");
    QTest::newRow("digits") << "7" << 7.0;
    QTest::newRow("leading zero") << "07" << 7.0;
    // The reading skips leading blanks and takes the longest numeric prefix, so trailing text such
    // as "a" is ignored rather than refused.
    QTest::newRow("leading blanks") << " \t7" << 7.0;
    QTest::newRow("stops at a letter") << "7a" << 7.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("plus sign") << "+4" << 4.0;
    QTest::newRow("fraction") << ".5" << 0.5;
    // Only the first point counts as decimal: "1.2.3" stops before the second point.
    QTest::newRow("one decimal point only") << "1.2.3" << 1.2;
    // The sign must touch the digits: a blank after it leaves no number, hence 0.
    QTest::newRow("blank between sign and digits") << "- 3" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank") << " " << 0.0;
    QTest::newRow("letters") << "ab" << 0.0;
    // "00" is accepted as digits and reads as zero; verdict_data relies on this to refuse "00" as
    // a zero pick.
    QTest::newRow("zeros") << "00" << 0.0;
    QTest::newRow("comma is no decimal point") << "4,5" << 4.0;
    // Hundreds of digits, past what a double holds on either side.
    const QString chiffres(400, QLatin1Char('9'));
    QTest::newRow("long fraction") << QString(QLatin1Char('.') + QString(400, QLatin1Char('3'))) << 1.0 / 3;
    // 400 nines exceed the largest double, so the value overflows to infinity; the sign carries
    // over to the negative case below.
    QTest::newRow("long number with a fraction") << QString(chiffres + QLatin1Char('.') + chiffres) << qInf();
    QTest::newRow("long negative number") << QString(QLatin1Char('-') + chiffres) << -qInf();
    // The 7 sits about 400 places after the point, below the smallest double, so the value
    // underflows to 0.
    QTest::newRow("long run of zeros") << QString(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QLatin1Char('7')) << 0.0;
}

void TirageTest::valeurNumerique()
{
    QFETCH(QString, texte);
    QFETCH(double, valeur);
    QCOMPARE(Fonctions::ValeurNumerique(texte), valeur);
}

void TirageTest::verdict_data()
{
    QTest::addColumn<QStringList>("choix");
    QTest::addColumn<Verdict>("attendu");
    QTest::addColumn<Tirage::Numeros>("tires");  // none when refused

    // What a refused play reports for its draw: a value-initialised Numeros.
    const Tirage::Numeros aucun {};
    QTest::newRow("seven good picks") << Bons << Verdict::Valide << TirageConnu;
    // 49 is the top of the range and is still valid, while 50 below is refused.
    QTest::newRow("forty-nine") << avec(0, "49") << Verdict::Valide << TirageConnu;
    QTest::newRow("empty") << avec(3, "") << Verdict::IncVal << aucun;
    QTest::newRow("zero") << avec(0, "0") << Verdict::IncVal << aucun;
    QTest::newRow("double zero") << avec(6, "00") << Verdict::IncVal << aucun;
    QTest::newRow("letters") << avec(2, "ab") << Verdict::IncVal << aucun;
    QTest::newRow("blank") << avec(1, " ") << Verdict::IncVal << aucun;
    QTest::newRow("fifty") << avec(4, "50") << Verdict::IncVal << aucun;
    QTest::newRow("ninety-nine") << avec(5, "99") << Verdict::IncVal << aucun;
    QTest::newRow("negative") << avec(0, "-5") << Verdict::IncVal << aucun;
    QTest::newRow("fraction") << avec(0, ".5") << Verdict::IncVal << aucun;
    // "05" reads as 5, the same value as Bons[4], so duplicates are judged on the values read, not
    // on the text.
    QTest::newRow("same number, two spellings") << avec(0, "05") << Verdict::MmVal << aucun;
    QTest::newRow("same text twice") << QStringList { "12", "12", "3", "4", "5", "6", "7" } << Verdict::MmVal << aucun;
    // Both faults at once: the out-of-range verdict wins over the repeat.
    QTest::newRow("out of range and repeated") << QStringList { "60", "60", "3", "4", "5", "6", "7" } << Verdict::IncVal << aucun;
}

// The pure draw: refused picks draw no number and count no match; the
// seeded draw has none of these picks.
void TirageTest::verdict()
{
    QFETCH(QStringList, choix);
    QFETCH(Verdict, attendu);
    QFETCH(Tirage::Numeros, tires);

    // A fresh generator per row, so each valid row draws TirageConnu from the seed's first state.
    Tirage::Generateur generateur(GraineConnue);
    const Tirage::Partie partie = Tirage::jouer(choix, generateur);
    QCOMPARE(partie.verdict, attendu);
    QCOMPARE(partie.tires, tires);
    QCOMPARE(partie.correspondances, 0);
}

// A seed replays its draw, number for number in the order drawn, whatever
// the picks; another seed draws otherwise.
void TirageTest::rejouer()
{
    Tirage::Generateur premier(GraineConnue);
    Tirage::Generateur second(GraineConnue);
    const Tirage::Partie a = Tirage::jouer(Bons, premier);
    // Different picks, same seed, same draw: the picks do not feed the generator.
    const Tirage::Partie b = Tirage::jouer({ "49", "48", "47", "46", "45", "44", "43" }, second);
    QCOMPARE(a.tires, TirageConnu);
    QCOMPARE(b.tires, TirageConnu);
    Tirage::Generateur autre(GraineConnue + 1);
    // A neighbouring seed must give a different sequence, so a generator that ignored its seed
    // would fail here.
    QVERIFY(Tirage::jouer(Bons, autre).tires != TirageConnu);
}

void TirageTest::correspondances_data()
{
    QTest::addColumn<QStringList>("choix");
    QTest::addColumn<int>("attendu");

    const QStringList tous = textes(TirageConnu);
    QStringList aucun;
    // The first seven numbers from 1 up not in the draw; with TirageConnu that is 1 to 7, as 8 is
    // the draw's smallest number.
    for (int n = 1; aucun.size() < 7; ++n)
        if (!tous.contains(QString::number(n)))
            aucun.append(QString::number(n));
    QStringList trois = aucun;
    // Positions 0, 2 and 4 take the first three drawn numbers, giving {"13", "2", "34", "4", "37",
    // "6", "7"}: three matches, still seven distinct picks.
    for (int i = 0; i < 3; ++i)
        trois[i * 2] = tous[i];
    QStringList ecritsAutrement = tous;
    for (QString& t : ecritsAutrement)
        t = QStringLiteral("+") + t;
    QTest::newRow("none") << aucun << 0;
    QTest::newRow("three") << trois << 3;
    // Six non-drawn picks plus "10", the last number drawn, which checks that the final draw
    // position is compared too.
    QTest::newRow("one, the last drawn") << (QStringList(aucun.mid(0, 6)) << tous.last()) << 1;
    QTest::newRow("all seven, written with a sign") << ecritsAutrement << 7;
    QTest::newRow("all seven, in another order") << QStringList { tous[6], tous[5], tous[4], tous[3], tous[2], tous[1], tous[0] } << 7;
}

// The match count of the seeded draw, from its numbers: jouer's and
// compterCorrespondances' on the seven picks read agree with the table.
void TirageTest::correspondances()
{
    QFETCH(QStringList, choix);
    QFETCH(int, attendu);

    Tirage::Generateur generateur(GraineConnue);
    const Tirage::Partie partie = Tirage::jouer(choix, generateur);
    QCOMPARE(partie.verdict, Verdict::Valide);
    QCOMPARE(partie.tires, TirageConnu);
    QCOMPARE(partie.correspondances, attendu);
    // The same count reached directly from lireChoix's numbers, so jouer and
    // compterCorrespondances cannot drift apart.
    QCOMPARE(Tirage::compterCorrespondances(Tirage::lireChoix(choix).numeros, TirageConnu), attendu);
}

// Over many seeds, seven different numbers from 1 to 49.
void TirageTest::numerosDifferents()
{
    // Seeds 0 to 4999, including seed 0.
    for (std::uint64_t graine = 0; graine < 5000; ++graine) {
        Tirage::Generateur generateur(graine);
        const Tirage::Partie partie = Tirage::jouer(Bons, generateur);
        QSet<int> differents;
        for (int n : partie.tires) {
            QVERIFY2(n >= 1 && n <= 49, qPrintable(QStringLiteral("seed %1: %2").arg(graine).arg(n)));
            differents.insert(n);
        }
        // Seven distinct values in the set prove that no number came up twice in the draw.
        QVERIFY2(differents.size() == 7, qPrintable(QStringLiteral("seed %1").arg(graine)));
    }
}

// Catches a generator that repeats itself or favours some numbers, and a
// match count that goes wrong; a sound draw fails it less than once in a
// million runs (each of the three statistics is checked at 2e-7).
void TirageTest::loiDuTirage()
{
    // 30000 draws give about 4285.7 sightings per number (30000 × 7 / 49), enough for every
    // chi-square cell.
    constexpr int Tirages = 30000;
    // Hypergeometric shares of 0, 1, 2 and 3 or more matches: 7 of 49, 7 drawn.
    const std::array<double, 4> parts = { 0.31406454698841163, 0.42747674451200474, 0.20796165949232662,
        0.05049704900725703 };

    // A default-built generator: the test needs no fixed sequence, only the law of the numbers.
    Tirage::Generateur generateur;
    // Indexed directly by the number drawn, 1 to 49; cell 0 must stay empty, as checked after the
    // loop.
    std::array<int, 50> sorties {};
    std::array<int, 4> correspondances {};
    std::array<int, 4> communsAvecLePrecedent {};
    QList<int> precedent;
    for (int t = 0; t < Tirages; ++t) {
        QList<int> tirage;
        Tirage::Numeros numeros {};
        for (int j = 0; j < 7; ++j) {
            // reamorcer runs before every single number, so the statistics cover numbers taken
            // right after it.
            generateur.reamorcer();
            // The numbers already drawn in this draw are passed in, which is how tirerNumero can
            // avoid repeats.
            tirage.append(Tirage::tirerNumero(generateur, tirage));
            numeros[j] = tirage.last();
            ++sorties[tirage.last()];
        }
        // Matches with the picks 1 to 7, with 3 to 7 folded into the last cell to line up with the
        // fourth share.
        ++correspondances[qMin(3, Tirage::compterCorrespondances(Tirage::lireChoix(Bons).numeros, numeros))];
        // The first draw has no predecessor, which is why the independence statistic uses Tirages
        // - 1 pairs. Numbers shared by two independent draws follow the same hypergeometric law as
        // matches with fixed picks, so the same shares serve both tests.
        if (!precedent.isEmpty()) {
            int communs = 0;
            for (int n : tirage)
                communs += precedent.contains(n);
            ++communsAvecLePrecedent[qMin(3, communs)];
        }
        precedent = tirage;
    }

    // Number 0 must never come out.
    QCOMPARE(sorties[0], 0);
    double uniformite = 0;
    const double attendu = Tirages * 7 / 49.0;
    for (int n = 1; n <= 49; ++n)
        uniformite += (sorties[n] - attendu) * (sorties[n] - attendu) / attendu;
    // Upper 2e-7 points of chi-square: 115.0 with 48 degrees of freedom, 33.98 with 3.
    QVERIFY2(uniformite < 115.0, qPrintable(QStringLiteral("numbers not uniform: %1").arg(uniformite)));
    const double loi = khiDeux(correspondances, parts, Tirages);
    QVERIFY2(loi < 33.98, qPrintable(QStringLiteral("match counts off the law: %1").arg(loi)));
    const double independance = khiDeux(communsAvecLePrecedent, parts, Tirages - 1);
    QVERIFY2(independance < 33.98, qPrintable(QStringLiteral("consecutive draws related: %1").arg(independance)));
}

QTEST_MAIN(TirageTest)
#include "tirage_test.moc"
