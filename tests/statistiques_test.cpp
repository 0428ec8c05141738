/*
 * Checks Statistiques::textePourcent, which writes compte/total as a percent in a given locale,
 * with at most two decimals. Halves go to even, trailing zeros are dropped and no group separator
 * is used. Each data row pairs inputs with the exact expected text.
 */
#include "game/Statistiques.h"
#include "tests/support/Suite.h"

#include <QLocale>
#include <QTest>

class StatistiquesTest : public Suite {
    Q_OBJECT
private slots:
    void pourcent_data();
    void pourcent();
};

void StatistiquesTest::pourcent_data()
{
    QTest::addColumn<double>("compte");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("two of three, French") << 2.0 << 3.0 << "fr_FR" << "66,67";
    QTest::newRow("one of three, English") << 1.0 << 3.0 << "en_US" << "33.33";
    QTest::newRow("whole value has no separator") << 3.0 << 3.0 << "fr_FR" << "100";
    QTest::newRow("none") << 0.0 << 3.0 << "fr_FR" << "0";
    QTest::newRow("one trailing zero dropped") << 1.0 << 10.0 << "fr_FR" << "10";
    QTest::newRow("0.125 half goes to even") << 1.0 << 800.0 << "fr_FR" << "0,12";
    QTest::newRow("0.375 half goes to even") << 3.0 << 800.0 << "fr_FR" << "0,38";
    // 23 x 100 / 4000 is 0.57499999999999996 in double: still the half 0.575.
    QTest::newRow("inexact half 0.575") << 23.0 << 4000.0 << "en_US" << "0.58";
    // 49 x 100 / 4000 is the inexact half 1.225, which goes to even: 1.22.
    QTest::newRow("inexact half 1.225") << 49.0 << 4000.0 << "en_US" << "1.22";
    // 100/7 = 14.2857…, which is not a half and rounds up normally.
    QTest::newRow("near half is not a half") << 1.0 << 7.0 << "en_US" << "14.29";
    QTest::newRow("no group separator") << 30000.0 << 3.0 << "en_US" << "1000000";
    QTest::newRow("negative count") << -1.0 << 3.0 << "fr_FR" << "-33,33";
    // 0/-3 is -0.0 in double, yet prints without a sign.
    QTest::newRow("no negative zero") << 0.0 << -3.0 << "fr_FR" << "0";
}

void StatistiquesTest::pourcent()
{
    QFETCH(double, compte);
    QFETCH(double, total);
    QFETCH(QString, locale);
    QFETCH(QString, attendu);
    QCOMPARE(Statistiques::textePourcent(compte, total, QLocale(locale)), attendu);
}

QTEST_MAIN(StatistiquesTest)
#include "statistiques_test.moc"
