// The prize table's stars: for every built-in format, exactly the tiers
// that the one rule of estimates flags, as the console's JSON does; and
// tonight's value of a line beside them.
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/TableGains.h"
#include "windows/ValeurBillet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

// Each test makes its own Fixture with a chosen language and reads the built-in formats from the
// source folder.
class TableGainsTest : public Suite {
    Q_OBJECT
private slots:
    void etoilesSelonLaRegle();
    void valeurDuBillet();
    void nombresDeLaLangue_data();
    void nombresDeLaLangue();
};

// Checks only the tiers for which Cotes::paie is true. For each one, the star shown by texteLot
// must agree with Cotes::estimationPalier.
void TableGainsTest::etoilesSelonLaRegle()
{
    Fixture fixture;
    fixture.langue(QStringLiteral("English"));
    const Catalogue catalogue(Dossiers::dossierSource(), QStringLiteral("/nonexistent"));
    // Fifteen built-in formats are expected, so adding or removing a format breaks this check
    // first.
    QCOMPARE(catalogue.formats().size(), 15);
    int etoiles = 0;
    for (const Format& f : catalogue.formats()) {
        for (qsizetype i = 0; i < f.paliers.size(); ++i) {
            if (!Cotes::paie(f.paliers[i].lot))
                continue;
            // A star is read as a trailing '*' on the text that texteLot gives when its last
            // argument is true.
            const bool etoile = TableGains::texteLot(f, int(i), fixture.fichierLangue, true).endsWith(QLatin1Char('*'));
            QVERIFY2(etoile == Cotes::estimationPalier(f, int(i)),
                qPrintable(QStringLiteral("%1, %2").arg(f.id, f.paliers[i].nom.pour(QStringLiteral("en")))));
            // A bool adds as 0 or 1, so etoiles counts the starred tiers.
            etoiles += etoile;
        }
    }
    // Keeps the loop from passing with nothing to check: if no tier had a star, every comparison
    // above could still agree.
    QVERIFY(etoiles > 20);
}

// Tonight's value beside the tiers: typing the jackpot, the lines sold and
// a tax rate refreshes it; a return above 100 % comes with what it leaves
// out; a figure past the cap or in words is named, the format's kept.
void TableGainsTest::valeurDuBillet()
{
    Fixture fixture;
    fixture.langue(QStringLiteral("English"));
    const Catalogue catalogue(Dossiers::dossierSource(), QStringLiteral("/nonexistent"));
    // The window has no parent and is shown here; it is closed before the test ends so that
    // Suite's cleanup does not fail the test.
    auto* table = new TableGains(fixture.contexte, *catalogue.trouver(QStringLiteral("powerball")));
    table->show();
    auto* valeur = table->valeur();
    auto* jackpot = valeur->findChild<QLineEdit*>(QStringLiteral("Jackpot"));
    auto* figures = valeur->findChild<QTableWidget*>(QStringLiteral("Figures"));
    auto* notes = valeur->findChild<QLabel*>(QStringLiteral("Notes"));
    auto* erreur = valeur->findChild<QLabel*>(QStringLiteral("Erreur"));
    // Finds a row by the start of its label in column 0 and returns column 1. It returns an empty
    // string when no label matches, so the comparison fails.
    const auto ligne = [figures](const QString& debut) {
        for (int r = 0; r < figures->rowCount(); ++r) {
            if (figures->item(r, 0)->text().startsWith(debut))
                return figures->item(r, 1)->text();
        }
        return QString();
    };
    // With nothing typed, the jackpot row shows $150,000,000. The same value comes back later when
    // the field holds a word instead of an amount.
    QCOMPARE(ligne(QStringLiteral("Advertised jackpot")), QStringLiteral("$150,000,000"));
    QTest::keyClicks(jackpot, QStringLiteral("1500000000"));
    QCOMPARE(ligne(QStringLiteral("Advertised jackpot")), QStringLiteral("$1,500,000,000"));
    // Only the start of the cash value is checked, so whatever follows the figure may vary.
    QVERIFY(ligne(QStringLiteral("Cash value")).startsWith(QLatin1String("$735,000,000")));
    QVERIFY2(notes->text().contains(QLatin1String("wins the jackpot 1 in 292,201,338")), qPrintable(notes->text()));
    // Saved so the test can show that typing the lines sold changes the value of a line.
    const QString net = ligne(QStringLiteral("Value of a line after"));
    QTest::keyClicks(valeur->findChild<QLineEdit*>(QStringLiteral("Ventes")), QStringLiteral("600000000"));
    QVERIFY(ligne(QStringLiteral("Value of a line after")) != net);
    QCOMPARE(ligne(QStringLiteral("Lines sold")), QStringLiteral("600,000,000"));
    auto* impot = valeur->findChild<QComboBox*>(QStringLiteral("Impot"));
    // The last entry of the tax choice is picked before a rate is typed into Taux.
    impot->setCurrentIndex(impot->count() - 1);
    QTest::keyClicks(valeur->findChild<QLineEdit*>(QStringLiteral("Taux")), QStringLiteral("40"));
    QCOMPARE(ligne(QStringLiteral("Tax")), QStringLiteral("40 % of every prize"));
    QVERIFY(erreur->isHidden());
    // setText replaces the whole field at once. The error then quotes the word, and the jackpot
    // row falls back to the format's default.
    jackpot->setText(QStringLiteral("lots"));
    QVERIFY(!erreur->isHidden() && erreur->text().contains(QLatin1String("\"lots\" is not an amount in USD")));
    QCOMPARE(ligne(QStringLiteral("Advertised jackpot")), QStringLiteral("$150,000,000"));
    table->close();

    auto* euro = new TableGains(fixture.contexte, *catalogue.trouver(QStringLiteral("euromillions")));
    euro->show();
    // 300,000,000 is above the euromillions cap of €250,000,000, so the error names the cap.
    // Comptant is also expected to be disabled.
    euro->valeur()->fixerJackpot(QStringLiteral("300000000"));
    QVERIFY(euro->valeur()->findChild<QLabel*>(QStringLiteral("Erreur"))->text().contains(QStringLiteral("above its cap, €250,000,000")));
    QVERIFY(!euro->valeur()->findChild<QLineEdit*>(QStringLiteral("Comptant"))->isEnabled());
    euro->close();
}

void TableGainsTest::nombresDeLaLangue_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("systeme");
    QTest::addColumn<QString>("prix");   // in the heading
    QTest::addColumn<QString>("cotes");  // N of the jackpot's "1 in N"
    // The French strings use a no-break space (U+00A0) before the euro sign and narrow no-break
    // spaces (U+202F) between thousands. Each row pairs a language with the system locale of the
    // other one.
    QTest::newRow("French on an English system") << "Francais" << "en_US" << QStringLiteral("2,50\u00A0€")
                                                 << QStringLiteral("139\u202F838\u202F160");
    QTest::newRow("English on a French system") << "English" << "fr_FR" << QStringLiteral("€2.50") << QStringLiteral("139,838,160");
}

// Money and numbers as the language chosen writes them, whatever the
// system's locale.
void TableGainsTest::nombresDeLaLangue()
{
    QFETCH(QString, langue);
    QFETCH(QString, systeme);
    QFETCH(QString, prix);
    QFETCH(QString, cotes);
    // Puts back the default locale that was current when this struct was built. It does so even
    // when a failed QFETCH, QVERIFY or QCOMPARE returns early, so the next row starts from the
    // same locale.
    struct Systeme {
        QLocale avant;
        ~Systeme() { QLocale::setDefault(avant); }
    } remettre;
    QLocale::setDefault(QLocale(systeme));

    Fixture fixture;
    fixture.langue(langue);
    const Catalogue catalogue(Dossiers::dossierSource(), QStringLiteral("/nonexistent"));
    auto* table = new TableGains(fixture.contexte, *catalogue.trouver(QStringLiteral("euromillions")));
    table->show();
    // The heading and the odds cell are read before the window closes and compared afterwards, so
    // a failed check never leaves the window open.
    const QString entete = table->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    const QString jackpot = table->findChild<QTableWidget*>(QStringLiteral("Grid1"))->item(0, 1)->text();
    table->close();
    QVERIFY2(entete.contains(prix), qPrintable(entete));
    QCOMPARE(jackpot, cotes);
}

QTEST_MAIN(TableGainsTest)
#include "tablegains_test.moc"
