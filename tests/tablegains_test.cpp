// The prize table's stars: for every built-in format, exactly the tiers
// that the one rule of estimates flags, as the console's JSON does.
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/TableGains.h"

#include <QTest>

class TableGainsTest : public Suite {
    Q_OBJECT
private slots:
    void etoilesSelonLaRegle();
};

void TableGainsTest::etoilesSelonLaRegle()
{
    Fixture fixture;
    fixture.langue(QStringLiteral("English"));
    const Catalogue catalogue(Dossiers::dossierSource(), QStringLiteral("/nonexistent"));
    QCOMPARE(catalogue.formats().size(), 15);
    int etoiles = 0;
    for (const Format& f : catalogue.formats()) {
        for (qsizetype i = 0; i < f.paliers.size(); ++i) {
            if (!Cotes::paie(f.paliers[i].lot))
                continue;
            const bool etoile = TableGains::texteLot(f, int(i), fixture.fichierLangue, true).endsWith(QLatin1Char('*'));
            QVERIFY2(etoile == Cotes::estimationPalier(f, int(i)),
                qPrintable(QStringLiteral("%1, %2").arg(f.id, f.paliers[i].nom.pour(QStringLiteral("en")))));
            etoiles += etoile;
        }
    }
    QVERIFY(etoiles > 20);
}

QTEST_MAIN(TableGainsTest)
#include "tablegains_test.moc"
