// Exact fractions over 128 bits and money in minor units.
#include "base/Echec.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Exact.h"
#include "lottery/Nombres.h"
#include "tests/support/Suite.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

namespace {

using Exact::Entier;
using Exact::Fraction;

// An Entier from its decimal digits: the test's own reader, apart from the
// code under test.
Entier entier(const char* chiffres)
{
    // Digits are read base 10 straight into a 128-bit Entier, so the rows can state values past 64
    // bits.
    Entier n = 0;
    for (const char* c = chiffres; *c; ++c)
        n = n * 10 + Entier(*c - '0');
    return n;
}

// 2^127, the top bit of an Entier, whose largest value EntierMax is 2^128 − 1.
const Entier DeuxPuissance127 = Entier(1) << 127;

// Returns the number of the Echec thrown by the operation, or 0 if it returns normally; other
// exception types pass through and fail the test.
template <class Operation>
int numeroEchec(Operation&& operation)
{
    try {
        operation();
    } catch (const Echec& e) {
        return e.numero();
    }
    return 0;
}

} // namespace

class ExactTest : public Suite {
    Q_OBJECT
private slots:
    void partsDeLaLangue_data();
    void partsDeLaLangue();
    void datesDeLaLangue_data();
    void datesDeLaLangue();
    void combinaisons_data();
    void combinaisons();
    void operations();
    void depassements();
    void comparaison();
    void unSur_data();
    void unSur();
    void afficher_data();
    void afficher();
    void afficherEstime();
    void selonModele_data();
    void selonModele();
    void lire_data();
    void lire();
};

void ExactTest::combinaisons_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("attendu");  // empty: overflow
    QTest::newRow("7 of 49") << 49 << 7 << "85900584";
    QTest::newRow("none taken") << 0 << 0 << "1";
    QTest::newRow("more than there are") << 5 << 6 << "0";
    QTest::newRow("negative") << 5 << -1 << "0";
    QTest::newRow("6 of 90") << 90 << 6 << "622614630";
    // Central coefficients near the 128-bit limit: 131 choose 65 still fits, and 132 choose 66
    // must raise Depassement.
    QTest::newRow("64 of 128") << 128 << 64 << "23951146041928082866135587776380551750";
    // The largest central one that fits, and the first that does not.
    QTest::newRow("65 of 131") << 131 << 65 << "188694833082770476622296176145946360850";
    QTest::newRow("66 of 132") << 132 << 66 << "";
}

void ExactTest::combinaisons()
{
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(QString, attendu);
    // An empty expected text marks a row that must overflow.
    if (attendu.isEmpty()) {
        QCOMPARE(numeroEchec([&] { Exact::combinaisons(n, k); }), Erreurs::Depassement);
        return;
    }
    QCOMPARE(Exact::texte(Exact::combinaisons(n, k)), attendu);
    // Symmetry C(n, k) = C(n, n−k): in the negative row, n − k = 6 exceeds 5, so both sides are 0.
    QCOMPARE(Exact::combinaisons(n, n - k), Exact::combinaisons(n, k));
}

void ExactTest::operations()
{
    // Fractions are kept reduced, 6/8 becomes 3/4, and the default is 0/1.
    QCOMPARE(Fraction(6, 8).texte(), QStringLiteral("3/4"));
    QCOMPARE(Fraction().texte(), QStringLiteral("0/1"));
    QCOMPARE(Fraction(0, 5), Fraction());
    QCOMPARE(Fraction(1, 6) + Fraction(1, 3), Fraction(1, 2));
    QCOMPARE(Fraction(3, 4) - Fraction(1, 4), Fraction(1, 2));
    QCOMPARE(Fraction(2, 3) / Fraction(4, 9), Fraction(3, 2));
    // Factors cancel across before the products are taken.
    const Entier grand = Entier(1) << 100;
    QCOMPARE(Fraction(grand, 3) * Fraction(3, grand), Fraction(1));
    // 1/2^100 + 1/2^100 reduces to 1/2^99 without overflowing.
    QCOMPARE(Fraction(1, grand) + Fraction(1, grand), Fraction(1, grand / 2));
    QCOMPARE(Fraction(Exact::EntierMax, 1).texte(), QStringLiteral("340282366920938463463374607431768211455/1"));

    // arrondi rounds half up, 5/2 to 3 and 7/3 to 2; EntierMax/2 is 2^127 − 0.5 and rounds to
    // 2^127 without overflowing.
    QCOMPARE(Exact::texte(Fraction(5, 2).arrondi()), QStringLiteral("3"));
    QCOMPARE(Exact::texte(Fraction(7, 3).arrondi()), QStringLiteral("2"));
    QCOMPARE(Exact::texte(Fraction(Exact::EntierMax, 2).arrondi()), QStringLiteral("170141183460469231731687303715884105728"));

    // decimal rounds to the given places: 2/3 with none gives 1, and 1/8 = 0.125 with two gives
    // 0.13.
    QCOMPARE(Exact::decimal(Fraction(1, 3), 4, QLocale::c()), QStringLiteral("0.3333"));
    QCOMPARE(Exact::decimal(Fraction(2, 3), 0, QLocale::c()), QStringLiteral("1"));
    QCOMPARE(Exact::decimal(Fraction(1, 8), 2, QLocale::c()), QStringLiteral("0.13"));
}

void ExactTest::depassements()
{
    // Zero denominators and division by zero are AppelIncorrect; a result below zero, 1/4 − 1/3 =
    // −1/12, is Depassement.
    QCOMPARE(numeroEchec([] { Fraction(1, 0); }), Erreurs::AppelIncorrect);
    QCOMPARE(numeroEchec([] { Fraction(1) / Fraction(); }), Erreurs::AppelIncorrect);
    QCOMPARE(numeroEchec([] { Fraction(1, 4) - Fraction(1, 3); }), Erreurs::Depassement);
    // Coprime denominators whose product passes 128 bits.
    QCOMPARE(numeroEchec([] { Fraction(1, DeuxPuissance127) + Fraction(1, DeuxPuissance127 - 1); }), Erreurs::Depassement);
    // Nothing cancels between 2^127/3 and 5, so the numerator 5·2^127 passes 128 bits.
    QCOMPARE(numeroEchec([] { Fraction(DeuxPuissance127, 3) * Fraction(5, 1); }), Erreurs::Depassement);
    QCOMPARE(numeroEchec([] { Exact::somme(Exact::EntierMax, 1); }), Erreurs::Depassement);
}

// Fractions whose cross products would overflow still compare.
void ExactTest::comparaison()
{
    const Entier m = Exact::EntierMax;
    // Both fractions are just above 1, as 1 + 1/(m−1) and 1 + 1/(m−2), so the first is smaller
    // though m(m−2) would overflow.
    QVERIFY(Fraction(m, m - 1) < Fraction(m - 1, m - 2));
    QVERIFY(!(Fraction(m - 1, m - 2) < Fraction(m, m - 1)));
    QVERIFY(Fraction(m - 2, m - 1) < Fraction(m - 1, m));
    // Equal fractions written differently are not less than each other.
    QVERIFY(!(Fraction(1, 2) < Fraction(2, 4)));
    QVERIFY(Fraction(1, 3) < Fraction(1, 2));
    QVERIFY(Fraction() < Fraction(1, m));
}

void ExactTest::unSur_data()
{
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("attendu");
    // Each row is a chance p/q shown as its reciprocal q/p, rounded to two decimals with trailing
    // zeros dropped: 292201338/25 = 11688053.52, 103/10 = 10.3, 5/8 = 0.625 gives 0.63, and
    // 9999/1000 = 9.999 rounds to 10.
    QTest::newRow("whole") << "1" << "292201338" << "C" << "292201338";
    QTest::newRow("two decimals") << "25" << "292201338" << "C" << "11688053.52";
    QTest::newRow("trailing zero dropped") << "10" << "103" << "C" << "10.3";
    QTest::newRow("half rounded up") << "8" << "5" << "C" << "0.63";
    QTest::newRow("carried into the units") << "1000" << "9999" << "C" << "10";
    QTest::newRow("grouped") << "25" << "292201338" << "en_US" << "11,688,053.52";
    QTest::newRow("grouped in French") << "25" << "292201338" << "fr_FR" << "11\u202F688\u202F053,52";
    QTest::newRow("beyond 64 bits") << "1" << "340282366920938463463374607431768211455" << "C"
                                    << "340282366920938463463374607431768211455";
    // (2^128 − 1)/3 divides exactly, so the whole quotient is shown.
    QTest::newRow("denominator past 2^127")
        << "3" << "340282366920938463463374607431768211455" << "C" << "113427455640312821154458202477256070485";
    // A zero chance gives an empty text.
    QTest::newRow("no chance") << "0" << "1" << "C" << "";
}

void ExactTest::unSur()
{
    QFETCH(QString, p);
    QFETCH(QString, q);
    QFETCH(QString, locale);
    QFETCH(QString, attendu);
    const Fraction probabilite(entier(qPrintable(p)), entier(qPrintable(q)));
    // The name "C" maps to QLocale::c(); any other name is passed to QLocale.
    QCOMPARE(Exact::unSur(probabilite, locale == QLatin1String("C") ? QLocale::c() : QLocale(locale)), attendu);
}

void ExactTest::afficher_data()
{
    QTest::addColumn<qint64>("mineures");
    QTest::addColumn<QString>("devise");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("attendu");
    // Amounts are in minor units. The symbol and its place follow the locale, a currency not the
    // locale's own gets a marked symbol such as CA$ or US$, and no currency gives a plain grouped
    // number.
    QTest::newRow("euros in France") << qint64(250) << "EUR" << "fr_FR" << "2,50\u00A0€";
    QTest::newRow("dollars in the US") << qint64(200) << "USD" << "en_US" << "$2.00";
    // From a thousand major units up, zero cents are dropped: 175000 shows as £1,750, while 175001
    // keeps its pence and $2.00 keeps its zeros.
    QTest::newRow("pounds, whole thousands") << qint64(175000) << "GBP" << "en_GB" << "£1,750";
    QTest::newRow("a million dollars") << qint64(100000000) << "USD" << "en_US" << "$1,000,000";
    QTest::newRow("pence kept past a thousand") << qint64(175001) << "GBP" << "en_GB" << "£1,750.01";
    QTest::newRow("euros in Germany") << qint64(123456) << "EUR" << "de_DE" << "1.234,56\u00A0€";
    QTest::newRow("euros in the UK") << qint64(250) << "EUR" << "en_GB" << "€2.50";
    QTest::newRow("Canadian dollars in Canada") << qint64(500) << "CAD" << "en_CA" << "$5.00";
    QTest::newRow("Canadian dollars in the US") << qint64(500) << "CAD" << "en_US" << "CA$5.00";
    QTest::newRow("US dollars in Canada") << qint64(500) << "USD" << "en_CA" << "US$5.00";
    QTest::newRow("Australian dollars") << qint64(75) << "AUD" << "en_GB" << "A$0.75";
    QTest::newRow("a loss") << qint64(-250) << "USD" << "en_US" << "-$2.50";
    QTest::newRow("a loss in France") << qint64(-250) << "EUR" << "fr_FR" << "-2,50\u00A0€";
    QTest::newRow("no currency") << qint64(1234) << "" << "en_US" << "1,234";
    QTest::newRow("euros in the C locale") << qint64(250) << "EUR" << "C" << "€2.50";
    QTest::newRow("dollars in the C locale") << qint64(2500) << "USD" << "C" << "$25.00";
    QTest::newRow("a code in the C locale") << qint64(250) << "CHF" << "C" << "CHF\u00A02.50";
}

// A system's money text may carry its own decimals ("€7.00"): the amount
// takes the place of the whole figure, so that its decimals show once.
void ExactTest::selonModele_data()
{
    QTest::addColumn<QString>("modele");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("attendu");
    // The model is a system's text for the amount 7, with Argent::Marque where the symbol goes;
    // the marker becomes the symbol, and the figure, with any decimals, becomes nombre.
    const QString m = Argent::Marque;
    QTest::newRow("symbol first, decimals") << m + "7.00" << "3,054.02" << "€3,054.02";
    QTest::newRow("symbol last, decimals") << "7,00 " + m << "2,50" << "2,50 €";
    QTest::newRow("brackets") << "(" + m + "7.00)" << "2.50" << "(€2.50)";
    QTest::newRow("no decimals") << m + "7" << "1,750" << "€1,750";
    QTest::newRow("symbol and blank") << m + " 7.00" << "12.00" << "€ 12.00";
}

void ExactTest::selonModele()
{
    QFETCH(QString, modele);
    QFETCH(QString, nombre);
    QFETCH(QString, attendu);
    QCOMPARE(Argent::selonModele(modele, QStringLiteral("7"), nombre, QStringLiteral("€")), attendu);
    // And with the system's own formatting (a Windows system's among them):
    // an amount with cents shows its decimals once.
    const QString systeme = Argent::afficher({ 305402, QStringLiteral("EUR") }, QLocale::system());
    // 305402 minor units is 3054.02; the pattern catches decimals shown twice, such as a trailing
    // .00 after the cents.
    QVERIFY2(!systeme.contains(QRegularExpression(QStringLiteral("\\d[.,]\\d\\d[.,]\\d\\d"))), qPrintable(systeme));
}

void ExactTest::afficher()
{
    QFETCH(qint64, mineures);
    QFETCH(QString, devise);
    QFETCH(QString, locale);
    QFETCH(QString, attendu);
    QCOMPARE(Argent::afficher({ mineures, devise }, locale == QLatin1String("C") ? QLocale::c() : QLocale(locale)), attendu);
}

// Estimates drop their cents from ten major units up, rounded half up.
void ExactTest::afficherEstime()
{
    const QLocale us(QStringLiteral("en_US"));
    // 345325 is 3453.25 and drops to 3,453; 345350 is 3453.50 and rounds up to 3,454, and the loss
    // rounds the same way on its size.
    QCOMPARE(Argent::afficherEstime({ 345325, QStringLiteral("EUR") }, us), QStringLiteral("€3,453"));
    QCOMPARE(Argent::afficherEstime({ 345350, QStringLiteral("EUR") }, us), QStringLiteral("€3,454"));
    QCOMPARE(Argent::afficherEstime({ -345350, QStringLiteral("USD") }, us), QStringLiteral("-$3,454"));
    // Below ten major units the cents stay; JPY has no minor unit, so the estimate matches the
    // exact text.
    QCOMPARE(Argent::afficherEstime({ 580, QStringLiteral("EUR") }, us), QStringLiteral("€5.80"));
    QCOMPARE(Argent::afficherEstime({ 1234, QStringLiteral("JPY") }, us), Argent::afficher({ 1234, QStringLiteral("JPY") }, us));
    QCOMPARE(Argent::afficherEstime({ 345325, QStringLiteral("EUR") }, QLocale(QStringLiteral("fr_FR"))), QStringLiteral("3\u202F453\u00A0€"));
}

void ExactTest::lire_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("devise");
    QTest::addColumn<qint64>("attendu");  // -1: refused
    // Results are in the currency's minor units: 150000000 dollars is 15000000000 cents.
    QTest::newRow("whole") << "150000000" << "USD" << qint64(15000000000);
    QTest::newRow("point") << "2.50" << "EUR" << qint64(250);
    QTest::newRow("comma") << "2,50" << "EUR" << qint64(250);
    QTest::newRow("one decimal") << "1.5" << "EUR" << qint64(150);
    QTest::newRow("blanks") << " 1 500 000 " << "EUR" << qint64(150000000);
    QTest::newRow("no-break spaces") << "1\u00A0500\u202F000" << "EUR" << qint64(150000000);
    QTest::newRow("commas group") << "1,500,000" << "USD" << qint64(150000000);
    // A single separator before three digits groups them unless the currency has three decimals,
    // so 1.500 is 1500 fils in KWD and 2.505 is 2505 in JPY.
    QTest::newRow("one comma groups three digits") << "1,500" << "USD" << qint64(150000);
    QTest::newRow("both, comma last") << "1.500.000,50" << "EUR" << qint64(150000050);
    QTest::newRow("both, point last") << "1,500,000.50" << "USD" << qint64(150000050);
    QTest::newRow("underscores") << "1_000" << "GBP" << qint64(100000);
    QTest::newRow("three-decimal currency") << "1.500" << "KWD" << qint64(1500);
    QTest::newRow("no-decimal currency") << "1500" << "JPY" << qint64(1500);
    QTest::newRow("a point before three digits groups") << "2.505" << "JPY" << qint64(2505);
    QTest::newRow("no currency") << "42" << "" << qint64(42);
    // 10^13 major units, 10^15 minor, is accepted; one cent more is refused.
    QTest::newRow("at the bound") << "10000000000000" << "EUR" << qint64(1'000'000'000'000'000);

    // Each row below must make lire throw TypeIncompatible.
    QTest::newRow("empty") << "  " << "EUR" << qint64(-1);
    QTest::newRow("letters") << "abc" << "EUR" << qint64(-1);
    QTest::newRow("sign") << "-5" << "EUR" << qint64(-1);
    QTest::newRow("exponent") << "1e6" << "EUR" << qint64(-1);
    QTest::newRow("too many decimals") << "2.5055" << "EUR" << qint64(-1);
    QTest::newRow("a leading zero is no group") << "0.001" << "EUR" << qint64(-1);
    QTest::newRow("four digits before the point") << "1234.567" << "EUR" << qint64(-1);
    QTest::newRow("decimals in a whole currency") << "1.5" << "JPY" << qint64(-1);
    QTest::newRow("doubled separator") << "1,,500" << "USD" << qint64(-1);
    QTest::newRow("a group of two") << "1.5.00" << "EUR" << qint64(-1);
    QTest::newRow("a first group of four") << "1500 000" << "EUR" << qint64(-1);
    QTest::newRow("a blank among the decimals") << "2,5 0" << "EUR" << qint64(-1);
    QTest::newRow("leading point") << ".5" << "EUR" << qint64(-1);
    QTest::newRow("trailing point") << "5." << "EUR" << qint64(-1);
    QTest::newRow("two decimal points") << "1.000.000,50,5" << "EUR" << qint64(-1);
    QTest::newRow("past the bound") << "10000000000000.01" << "EUR" << qint64(-1);
    QTest::newRow("far past 64 bits") << "99999999999999999999999" << "EUR" << qint64(-1);
}

void ExactTest::lire()
{
    QFETCH(QString, texte);
    QFETCH(QString, devise);
    QFETCH(qint64, attendu);
    if (attendu < 0) {
        QCOMPARE(numeroEchec([&] { Argent::lire(texte, devise); }), Erreurs::TypeIncompatible);
        return;
    }
    QCOMPARE(Argent::lire(texte, devise), attendu);
}

namespace {

// Loads a language file from the Langues folder under VOBI_DOSSIER_SOURCE.
FichierLangue livre(const QString& langue)
{
    return FichierLangue(QStringLiteral(VOBI_DOSSIER_SOURCE "/Langues/") + langue + QStringLiteral(".lng"));
}

// A German system all along: the language file alone decides.
struct SystemeAllemand {
    // avant is built before the constructor's body changes the default, so it holds the previous
    // default, which the destructor puts back for later tests.
    QLocale avant;
    SystemeAllemand() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~SystemeAllemand() { QLocale::setDefault(avant); }
};

} // namespace

void ExactTest::partsDeLaLangue_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<double>("part");
    QTest::addColumn<QString>("texte");
    QTest::newRow("English share") << "English" << 0.125 << "12.5%";
    QTest::newRow("French share") << "Francais" << 0.125 << QStringLiteral("12,5\u00A0%");
    QTest::newRow("none") << "English" << 0.0 << "0.0%";
    QTest::newRow("one percent") << "English" << 0.01 << "1.0%";
    // 1/0.0099 is about 101.01, shown as 1 in 101; 22410 rounds to three digits as 22 400, and
    // 139838160 as 140,000,000.
    QTest::newRow("just under one percent") << "English" << 0.0099 << "1 in 101";
    QTest::newRow("French, rare") << "Francais" << 1 / 22'410.0 << QStringLiteral("1 sur 22\u202F400");
    QTest::newRow("the jackpot of a draw") << "English" << 1 / 139'838'160.0 << "1 in 140,000,000";
}

// Shares from about one percent up as percentages, with the sign as the
// language writes it; rarer ones as "1 in N", N to three digits.
void ExactTest::partsDeLaLangue()
{
    QFETCH(QString, langue);
    QFETCH(double, part);
    QFETCH(QString, texte);
    // With a German default in place, a passing row shows that the text comes from the language
    // file's locale.
    const SystemeAllemand systeme;
    const FichierLangue fichier = livre(langue);
    QCOMPARE(Nombres::part(part, fichier, fichier.locale()), texte);
}

void ExactTest::datesDeLaLangue_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("texte");
    // French writes day, month and year with slashes; English writes year, month and day with
    // hyphens.
    QTest::newRow("French") << "Francais" << "04/02/2026";
    QTest::newRow("English") << "English" << "2026-02-04";
}

void ExactTest::datesDeLaLangue()
{
    QFETCH(QString, langue);
    QFETCH(QString, texte);
    const SystemeAllemand systeme;
    QCOMPARE(Nombres::date(QDate(2026, 2, 4), livre(langue).locale()), texte);
}

QTEST_MAIN(ExactTest)
#include "exact_test.moc"
