/*
 * Checks the statistics window, which shows a count row Text1..Text9 and a percent row
 * Text10..Text18 built from the draw counters in the record's Config. The tests cover four things:
 * the figures written by Form_Load, the texts taken from the language file, the tooltips holding
 * theoretical shares, and the refresh that follows record changes and draws made from the main
 * window. Each test builds a Fixture, picks a language and default locale, creates the window and
 * ends by checking that the test platform logged no ecarts. cleanup undoes the locale and windows
 * so that no row leaks into the next.
 */
#include "base/Sections.h"
#include "game/Config.h"
#include "game/Statistiques.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/Main.h"
#include "windows/Stat.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

QLineEdit* boite(const QWidget* w, int n)
{
    return Fenetres::enfant<QLineEdit>(w, QStringLiteral("Text%1").arg(n));
}

// Reads nine boxes in a row starting at premier: 1 gives the count row Text1..Text9 and 10 gives
// the percent row Text10..Text18.
QStringList rangee(const QWidget* w, int premier)
{
    QStringList textes;
    for (int n = premier; n < premier + 9; ++n)
        textes.append(boite(w, n)->text());
    return textes;
}

// Counts every top-level Stat, hidden ones included, so a result of zero proves that no window was
// created at all.
int statsChargees()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<Stat*>(w) != nullptr;
    return n;
}

Stat* statOuverte()
{
    return Fenetres::seule<Stat>();
}

// compteurs[0] is the total and compteurs[1..7] are the counters for 1 to 7 matches. There is no
// zero-match counter, because the window derives it: with total 3 and one single-match draw, it
// shows 3 - 1 = 2. Values are narrowed to qint16.
void ecrireCompteurs(Registre& registre, const QList<int>& compteurs)
{
    EnregistrementConfig config = registre.Config;
    config.TirageTotal = static_cast<qint16>(compteurs[0]);
    for (int k = 1; k <= 7; ++k)
        config.tirageDe(k) = static_cast<qint16>(compteurs[k]);
    registre.poser(config);
}

// Multiplies step by step to keep numbers small, e.g. binomial(7,2): 1*6/1 = 6, then 6*7/2 = 21.
// The largest value here, C(49,7) = 85,900,584, stays far inside qint64 even before division.
qint64 binomial(int n, int k)
{
    qint64 c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;  // exact: a product of i consecutive integers is divisible by i!
    return c;
}

} // namespace

class StatTest : public Suite {
    Q_OBJECT
private slots:
    // Runs after each data row, because tests change the default locale and leave windows behind.
    void cleanup();

    void rafraichir_data();
    void rafraichir();
    void textesDeLaLangue_data();
    void textesDeLaLangue();
    void partsTheoriques_data();
    void partsTheoriques();
    void suitLeRegistre_data();
    void suitLeRegistre();
    void suitLesTirages();
};

void StatTest::cleanup()
{
    QLocale::setDefault(QLocale::system());
    fenetresFermees();
}

void StatTest::rafraichir_data()
{
    QTest::addColumn<QList<int>>("compteurs");  // TirageTotal, TirageDe1 .. TirageDe7
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("comptes");   // Text1 .. Text9
    QTest::addColumn<QStringList>("pourcents"); // Text10 .. Text18

    const QStringList vide(9, QString());
    // With a zero total, the count row still reads zeros, but the percent boxes keep their empty
    // starting text.
    QTest::newRow("no draw yet: percents untouched")
        << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0 } << "fr_FR"
        << QStringList { "0", "0", "0", "0", "0", "0", "0", "0", "0" } << vide;
    // Total 3 with one single-match draw: no match is 2, or 66.67%, written with the locale's
    // decimal mark.
    QTest::newRow("three draws, French")
        << QList<int> { 3, 1, 0, 0, 0, 0, 0, 0 } << "fr_FR"
        << QStringList { "2", "1", "0", "0", "0", "0", "0", "0", "3" }
        << QStringList { "66,67", "33,33", "0", "0", "0", "0", "0", "0", "100" };
    QTest::newRow("three draws, English")
        << QList<int> { 3, 1, 0, 0, 0, 0, 0, 0 } << "en_GB"
        << QStringList { "2", "1", "0", "0", "0", "0", "0", "0", "3" }
        << QStringList { "66.67", "33.33", "0", "0", "0", "0", "0", "0", "100" };
    // 1/800 is exactly 0.125%, and the half goes to even, giving 0,12; the next row's 0.375% gives
    // 0,38.
    QTest::newRow("800 draws, one of seven matches")
        << QList<int> { 800, 0, 0, 0, 0, 0, 0, 1 } << "fr_FR"
        << QStringList { "799", "0", "0", "0", "0", "0", "0", "1", "800" }
        << QStringList { "99,88", "0", "0", "0", "0", "0", "0", "0,12", "100" };
    QTest::newRow("800 draws, three of seven matches")
        << QList<int> { 800, 0, 0, 0, 0, 0, 0, 3 } << "fr_FR"
        << QStringList { "797", "0", "0", "0", "0", "0", "0", "3", "800" }
        << QStringList { "99,62", "0", "0", "0", "0", "0", "0", "0,38", "100" };
    // Counters are not checked against the total: with total 2, the derived no-match count is 2 -
    // 2 - 1 = -1, which is -50%. In the next row, 32767 - 7 * 32767 gives -196602 and -600%.
    QTest::newRow("counters above the total")
        << QList<int> { 2, 2, 1, 0, 0, 0, 0, 0 } << "fr_FR"
        << QStringList { "-1", "2", "1", "0", "0", "0", "0", "0", "2" }
        << QStringList { "-50", "100", "50", "0", "0", "0", "0", "0", "100" };
    // The no-match count leaves the 16-bit range.
    QTest::newRow("highest counters")
        << QList<int> { 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767 } << "en_GB"
        << QStringList { "-196602", "32767", "32767", "32767", "32767", "32767", "32767", "32767", "32767" }
        << QStringList { "-600", "100", "100", "100", "100", "100", "100", "100", "100" };
}

// An open window, refreshed after its counters changed, with junk typed into
// the count row beforehand: every figure comes from Config.
void StatTest::rafraichir()
{
    QFETCH(QList<int>, compteurs);
    QFETCH(QString, locale);
    QFETCH(QStringList, comptes);
    QFETCH(QStringList, pourcents);

    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    QLocale::setDefault(QLocale(locale));
    std::unique_ptr<Stat> stat(new Stat(f.contexte));
    // Junk in every count box proves that Form_Load overwrites each one rather than keeping what
    // is there.
    for (int n = 1; n <= 9; ++n)
        boite(stat.get(), n)->setText(QStringLiteral("12abc"));

    // The counters are written after construction, so the figures must come from Config as read by
    // Form_Load.
    ecrireCompteurs(f.registre, compteurs);
    stat->Form_Load();

    QCOMPARE(rangee(stat.get(), 1), comptes);
    QCOMPARE(rangee(stat.get(), 10), pourcents);
    // Form_Load fills the boxes without showing the window.
    QVERIFY(!stat->isVisible());
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

void StatTest::textesDeLaLangue_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("titre");  // as the shipped file holds it
    QTest::newRow("Francais") << "Francais" << "Statistiques de vos tirages";
    QTest::newRow("English") << "English" << "Your draw statistics";
    // A missing language file gives an empty title; the other texts are compared with what f.texte
    // reads from the same file.
    QTest::newRow("no file") << "Absente" << "";
}

void StatTest::textesDeLaLangue()
{
    QFETCH(QString, langue);
    QFETCH(QString, titre);

    Fixture f;
    f.langue(langue);
    std::unique_ptr<Stat> stat(new Stat(f.contexte));
    QCOMPARE(stat->windowTitle(), titre);
    QCOMPARE(Fenetres::enfant<QPushButton>(stat.get(), QStringLiteral("Command1"))->text(),
        f.texte(Sections::Stats, QStringLiteral("BtnFermer")));
    QCOMPARE(Fenetres::enfant<QLabel>(stat.get(), QStringLiteral("Label10"))->text(),
        f.texte(Sections::Stats, QStringLiteral("Total")));
    QCOMPARE(Fenetres::enfant<QLabel>(stat.get(), QStringLiteral("Label8"))->text(),
        f.texte(Sections::Stats, QStringLiteral("Pourcent")));
    // Label9 and Label7 hold the fixed texts "0" and "7" in every language.
    QCOMPARE(Fenetres::enfant<QLabel>(stat.get(), QStringLiteral("Label9"))->text(), QStringLiteral("0"));
    QCOMPARE(Fenetres::enfant<QLabel>(stat.get(), QStringLiteral("Label7"))->text(), QStringLiteral("7"));
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
}

void StatTest::partsTheoriques_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("k");
    for (int k = 0; k <= 7; ++k) {
        QTest::addRow("Francais, %d matches", k) << "Francais" << "fr_FR" << k;
        // The SansTheorie file, written by the test itself, has a Stats section without the
        // Theorie key.
        QTest::addRow("no Theorie key, %d matches", k) << "SansTheorie" << "en_US" << k;
    }
}

// Each tooltip is the "Theorie" text, a blank and the share with four
// significant digits; without the key, the bare share.
void StatTest::partsTheoriques()
{
    QFETCH(QString, langue);
    QFETCH(QString, locale);
    QFETCH(int, k);
    // The exact share, in percent, is C(7,k)C(42,7-k)/C(49,7)*100. Four significant digits allow
    // half a unit of the fourth digit: for k = 0 the share is 26,978,328/85,900,584 ≈ 31.41%, and
    // floor(log10) = 1 gives ±0.005. For k = 7 the share is about 1.164e-6%, giving ±5e-10.
    const double exacte = 100.0 * binomial(7, k) * binomial(42, 7 - k) / binomial(49, 7);
    const double demiUnite = 0.5 * std::pow(10.0, std::floor(std::log10(exacte)) - 3);

    Fixture f;
    f.ecrire(QStringLiteral("Langues/SansTheorie.lng"), "[Vrel - Vobi - Stats]\r\nTitre=Stats\r\n");
    f.langue(langue);
    QLocale::setDefault(QLocale(locale));
    std::unique_ptr<Stat> stat(new Stat(f.contexte));
    // A non-empty title proves the file was found, so an empty Theorie can only mean the key is
    // absent.
    QVERIFY(!stat->windowTitle().isEmpty());  // the file was read

    const QString theorie = f.texte(Sections::Stats, QStringLiteral("Theorie"));
    const QString bulle = boite(stat.get(), 10 + k)->toolTip();
    const QString prefixe = theorie.isEmpty() ? QString() : theorie + QLatin1Char(' ');
    const QString chiffre = bulle.mid(prefixe.size());
    // No blank may follow the prefix, which rules out group separators or trailing words in the
    // figure.
    QVERIFY2(bulle.startsWith(prefixe) && !chiffre.contains(QLatin1Char(' ')), qPrintable(bulle));
    bool ok = false;
    // The figure is read back with the locale set above, so the tooltip must use that locale's
    // decimal mark.
    const double lue = QLocale().toDouble(chiffre, &ok);
    QVERIFY2(ok, qPrintable(bulle));
    // The tiny factor absorbs binary rounding of the decimal read back.
    QVERIFY2(std::fabs(lue - exacte) <= demiUnite * 1.000001, qPrintable(bulle + QStringLiteral(" vs %1").arg(exacte, 0, 'g', 10)));
    // The total box, Text18, carries no tooltip.
    QCOMPARE(boite(stat.get(), 18)->toolTip(), QString());
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
}

void StatTest::suitLeRegistre_data()
{
    QTest::addColumn<int>("correspondances");
    QTest::addColumn<QStringList>("comptes");  // Text1 .. Text9 once the draw is complete
    // The window starts from total 3 with one single-match draw and gains one draw, e.g. three
    // matches: no match = 4 - 1 - 1 = 2.
    QTest::newRow("no match") << 0 << QStringList { "3", "1", "0", "0", "0", "0", "0", "0", "4" };
    QTest::newRow("three matches") << 3 << QStringList { "2", "1", "0", "1", "0", "0", "0", "0", "4" };
    QTest::newRow("seven matches") << 7 << QStringList { "2", "1", "0", "0", "0", "0", "0", "1", "4" };
}

// An open window follows the record by itself: a draw whose result is still
// showing (counted in the total only) changes nothing in it, the same draw
// complete shows at once.
void StatTest::suitLeRegistre()
{
    QFETCH(int, correspondances);
    QFETCH(QStringList, comptes);

    Fixture f;
    f.langue();
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    ecrireCompteurs(f.registre, { 3, 1, 0, 0, 0, 0, 0, 0 });
    QPointer<Stat> stat = new Stat(f.contexte);
    stat->show();
    const QStringList avant = rangee(stat, 1) + rangee(stat, 10);
    QCOMPARE(rangee(stat, 1), (QStringList { "2", "1", "0", "0", "0", "0", "0", "0", "3" }));

    // Only the total has grown. Had the window refreshed here, the derived no-match figure would
    // already have risen before the matches were known.
    f.registre.compterTirage();
    QCOMPARE(rangee(stat, 1) + rangee(stat, 10), avant);

    f.registre.compterCorrespondances(correspondances);
    QCOMPARE(rangee(stat, 1), comptes);
    QCOMPARE(boite(stat, 18)->text(), QStringLiteral("100"));
    // The expected percent comes from the same helper over a total of 4 rather than being spelled
    // out.
    QCOMPARE(boite(stat, 10)->text(), Statistiques::textePourcent(comptes[0].toInt(), 4));

    stat->close();
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
}

// Draws through the main window: a closed window is not opened by a draw and
// shows that draw when next opened; an open one follows each draw.
void StatTest::suitLesTirages()
{
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    const QString titreResultat = f.texte(Sections::Main, QStringLiteral("TitreResult"));
    Main m(f.contexte);
    Fenetres::saisir(m);
    // Arms the test platform to answer Ok to the result message box before each click on draw.
    auto tirer = [&] {
        p.attendre(titreResultat, Plateforme::Reponse::Ok);
        m.Command1_Click();
    };
    auto verifierComptes = [](const Stat* s, int total) {
        QCOMPARE(boite(s, 9)->text(), QString::number(total));
        QCOMPARE(boite(s, 18)->text(), QStringLiteral("100"));
    };

    tirer();
    // The first draw happened with no window, and none was created for it.
    QCOMPARE(statsChargees(), 0);
    m.afficherStat();
    Stat* stat = statOuverte();
    QVERIFY(stat);
    verifierComptes(stat, 1);

    tirer();
    // The open window is reused, not replaced.
    QCOMPARE(statOuverte(), stat);
    verifierComptes(stat, 2);

    Fenetres::enfant<QPushButton>(stat, QStringLiteral("Command1"))->click();
    QVERIFY(!statOuverte());
    QTest::qWait(0);  // the closed window is deleted
    QCOMPARE(statsChargees(), 0);
    // A draw while the window is closed creates none; reopening it reads total 3 from Config.
    tirer();
    QCOMPARE(statsChargees(), 0);
    m.afficherStat();
    QVERIFY(statOuverte());
    verifierComptes(statOuverte(), 3);

    statOuverte()->close();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

QTEST_MAIN(StatTest)
#include "stat_test.moc"
