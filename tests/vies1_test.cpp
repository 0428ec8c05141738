#include "base/Sections.h"
#include "figures/Sorties.h"
#include "lottery/Argent.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Pdf.h"
#include "tests/support/Suite.h"
#include "windows/ImageVies.h"
#include "windows/Main.h"
#include "windows/Simulation1.h"
#include "windows/Vies1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <set>

class Vies1Test : public Suite {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void memesViesQueLeMoteur();
    void reglages_data();
    void reglages();
    void enregistrer();
    void annuler();
    void fermerALaFin();
    void changementDeLangue();
    void comparaison();

private:
    // The lifetime view of `id`'s habit set in the simulation window: quick
    // picks, `lignes` lines twice a week over `tirages` draws, seed 5.
    Vies1* ouvrir(const QString& id, int lignes, int tirages);
    Vies1* jouer(const QString& id, int lignes, int tirages, int vies);
    QString texte(const char* cle) const { return m_fixture->texte(Sections::Vies, QString::fromLatin1(cle)); }

    Fixture* m_fixture = nullptr;
    Main* m_main = nullptr;
};

namespace {

template <class W = QWidget>
W* controle(const QObject* fenetre, const char* nom)
{
    return Fenetres::enfant<W>(fenetre, QString::fromLatin1(nom));
}

} // namespace

void Vies1Test::init()
{
    m_fixture = new Fixture;
    m_fixture->langue();
    m_main = new Main(m_fixture->contexte);
    m_main->AppLangue();
}

void Vies1Test::cleanup()
{
    if (auto* simulation = Fenetres::seule<Simulation1>())
        simulation->close();
    delete m_main;
    fenetresFermees();
    delete m_fixture;
}

Vies1* Vies1Test::ouvrir(const QString& id, int lignes, int tirages)
{
    controle<QAction>(m_main, "mnu_simulation")->trigger();
    Simulation1* simulation = Fenetres::seule<Simulation1>();
    auto* formats = controle<QComboBox>(simulation, "Combo2");
    formats->setCurrentIndex(formats->findData(id));
    controle<QCheckBox>(simulation, "Check1")->setChecked(true);
    controle<QLineEdit>(simulation, "Text4")->setText(QString::number(lignes));
    controle<QLineEdit>(simulation, "Text5")->setText(QStringLiteral("2"));
    controle<QComboBox>(simulation, "Combo3")->setCurrentIndex(0);
    controle<QLineEdit>(simulation, "Text1")->setText(QString::number(tirages));
    simulation->fixerGraine(5);
    controle<QPushButton>(simulation, "Command5")->click();
    return simulation->vies();
}

Vies1* Vies1Test::jouer(const QString& id, int lignes, int tirages, int vies)
{
    Vies1* fenetre = ouvrir(id, lignes, tirages);
    if (!fenetre)
        return nullptr;
    fenetre->fixerVies(std::uint64_t(vies));
    controle<QPushButton>(fenetre, "Command1")->click();
    return QTest::qWaitFor([fenetre] { return !fenetre->enCours(); }, 30000) ? fenetre : nullptr;
}

// The view plays the habit of the simulation window as Vies::jouer does,
// and shows the figures the console prints, with pictures a screen reader
// and the pointer can read.
void Vies1Test::memesViesQueLeMoteur()
{
    Vies1* fenetre = jouer(QStringLiteral("euromillions"), 2, 520, 400);
    QVERIFY(fenetre);
    QVERIFY(m_fixture->plateforme.boites.isEmpty());
    const Vies::Habitude& h = fenetre->habitude();
    QCOMPARE(h.format.id, QStringLiteral("euromillions"));
    QCOMPARE(h.lignes.size(), 2u);
    QCOMPARE(h.parSemaine, 2);
    QCOMPARE(h.tirages, 520u);
    Vies::Demande d;
    d.habitude = h;
    d.vies = 400;
    d.graine = 5;
    const Vies::Resultat attendu = Vies::jouer(d);
    const Vies::Resultat& r = fenetre->resultat();
    QCOMPARE(r.nets, attendu.nets);
    QCOMPARE(r.depense, attendu.depense);

    Cotes::Reglages reglages;
    const Sorties::Figures figures(h.format, QStringLiteral("fr"), reglages);
    const auto chiffres = Sorties::chiffresVies(figures, { attendu, 5 }, m_fixture->contexte.langue, QLocale());
    auto* grille = controle<QTableWidget>(fenetre, "Grid1");
    QCOMPARE(grille->rowCount(), chiffres.size());
    for (int i = 0; i < chiffres.size(); ++i)
        QCOMPARE(grille->item(i, 1)->text(), chiffres[i].value(1));
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid2")->rowCount(), h.format.paliers.size());

    for (ImageVies* image : { fenetre->histogramme(), fenetre->chemins() }) {
        QVERIFY(!image->accessibleName().isEmpty());
        QVERIFY(!image->image().isNull());
    }
    const QString description = fenetre->histogramme()->accessibleDescription();
    for (qint64 m : { r.moyenne, r.mediane, r.p5, r.p95 })
        QVERIFY2(description.contains(Argent::afficher({ m, QStringLiteral("EUR") }, QLocale())), qPrintable(description));
    fenetre->resize(900, 700);
    const QString bulle = fenetre->histogramme()->infobulle(fenetre->histogramme()->rect().center());
    QVERIFY2(bulle.contains(texte("InfoClasse").section(QLatin1Char('%'), 3).mid(1)), qPrintable(bulle));
    QVERIFY(!fenetre->chemins()->infobulle(fenetre->chemins()->rect().center()).isEmpty());
}

void Vies1Test::reglages_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("roue");
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("lignes");  // 0: refused
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("groupe");
    QTest::newRow("alone") << "1/1" << "" << false << 2 << 1 << 1;
    QTest::newRow("add-on") << "1/1" << "" << true << 2 << 1 << 1;
    QTest::newRow("share") << "3/10" << "" << false << 2 << 3 << 10;
    // powerball: lines of 5; C(7, 5) = 21.
    QTest::newRow("wheel of 7 in a syndicate") << "1/4" << "7" << false << 21 << 1 << 4;
    QTest::newRow("more shares than the group's") << "5/4" << "" << false << 0 << 0 << 0;
    QTest::newRow("share not k/n") << "1" << "" << false << 0 << 0 << 0;
    QTest::newRow("wheel short of a line") << "1/1" << "4" << false << 0 << 0 << 0;
    QTest::newRow("wheel past the drum") << "1/1" << "70" << false << 0 << 0 << 0;
}

// The add-on, the share and the wheel set in the view make the habit played.
void Vies1Test::reglages()
{
    QFETCH(QString, part);
    QFETCH(QString, roue);
    QFETCH(bool, option);
    QFETCH(int, lignes);
    QFETCH(int, parts);
    QFETCH(int, groupe);
    Vies1* fenetre = ouvrir(QStringLiteral("powerball"), 2, 52);
    QVERIFY(fenetre);
    fenetre->fixerVies(20);
    controle<QLineEdit>(fenetre, "Text2")->setText(part);
    controle<QLineEdit>(fenetre, "Text3")->setText(roue);
    controle<QCheckBox>(fenetre, "Check1")->setChecked(option);
    if (lignes == 0)
        m_fixture->plateforme.attendre(m_fixture->texte(Sections::Main, QStringLiteral("MsgErreur")), Plateforme::Reponse::Ok);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(QTest::qWaitFor([fenetre] { return !fenetre->enCours(); }, 30000));
    QVERIFY2(m_fixture->plateforme.ecarts().isEmpty(), qPrintable(m_fixture->plateforme.ecarts()));
    if (lignes == 0) {
        QCOMPARE(fenetre->resultat().vies, 0u);
        return;
    }
    const Vies::Habitude& h = fenetre->habitude();
    QCOMPARE(int(h.lignes.size()), lignes);
    QCOMPARE(h.option, option);
    QCOMPARE(h.parts, parts);
    QCOMPARE(h.partsGroupe, groupe);
    const qint64 prix = h.format.prix + (option ? h.format.option->prix : 0);
    QCOMPARE(fenetre->resultat().depense, Vies::part(qint64(lignes) * prix * 52, parts, groupe));
}

// What is saved opens: the PNG drawn, the CSV's header and totals, the
// PDF's one page with its figures as text.
void Vies1Test::enregistrer()
{
    Vies1* fenetre = jouer(QStringLiteral("uk-lotto"), 1, 104, 300);
    QVERIFY(fenetre);
    const Vies::Resultat& r = fenetre->resultat();
    const QTemporaryDir dossier;
    const QString png = dossier.filePath(QStringLiteral("v.png")), csv = dossier.filePath(QStringLiteral("v.csv")),
                  pdf = dossier.filePath(QStringLiteral("v.pdf"));
    QVERIFY(fenetre->enregistrerPng(png));
    QVERIFY(fenetre->enregistrerCsv(csv));
    QVERIFY(fenetre->enregistrerPdf(pdf));

    const QImage image(png);
    QCOMPARE(image.size(), QSize(1000, 600));
    std::set<QRgb> couleurs;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            couleurs.insert(image.pixel(x, y));
    QVERIFY(couleurs.size() > 3);

    const QString lignes = QString::fromUtf8(Dossiers::lire(csv));
    QVERIFY(lignes.contains(QString::number(r.depense)));
    QVERIFY(lignes.contains(QString::number(r.moyenne)));
    QCOMPARE(lignes.split(QStringLiteral("\r\n\r\n")).size() + lignes.split(QStringLiteral("\n\n")).size() > 2, true);

    const QByteArray octets = Dossiers::lire(pdf);
    QVERIFY(octets.startsWith("%PDF-"));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    QCOMPARE(QString::fromLatin1(octets).count(page), 1);
    const QString t = textePdf(octets);
    for (qint64 m : { r.depense, r.moyenne, r.mediane })
        QVERIFY2(t.contains(Argent::afficher({ m, QStringLiteral("GBP") }, QLocale())), qPrintable(t.left(400)));
}

// Cancel stops a long run at once, the window still answering.
void Vies1Test::annuler()
{
    Vies1* fenetre = ouvrir(QStringLiteral("euromillions"), 2, 5200);
    QVERIFY(fenetre);
    fenetre->fixerVies(Vies::ViesMax);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(fenetre->enCours());
    QTest::qWait(200);
    QElapsedTimer chrono;
    chrono.start();
    controle<QPushButton>(fenetre, "Command2")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 1000);
    // Generous: the workers end their chunk of a few milliseconds.
    QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY(fenetre->resultat().annule);
    QVERIFY(fenetre->resultat().vies < Vies::ViesMax);
}

// Closed as the run ends, while a million nets are being sorted: the view
// waits for them before letting the run go.
void Vies1Test::fermerALaFin()
{
    QPointer<Vies1> fenetre = ouvrir(QStringLiteral("euromillions"), 2, 4);
    QVERIFY(fenetre);
    fenetre->fixerVies(Vies::ViesMax);
    controle<QPushButton>(fenetre, "Command1")->click();
    auto* barre = controle<QProgressBar>(fenetre, "ProgressBar1");
    QVERIFY(QTest::qWaitFor([&] { return barre->value() == 1000 || !fenetre->enCours(); }, 30000));
    fenetre->close();
    QVERIFY(!fenetre || !fenetre->enCours());
}

void Vies1Test::changementDeLangue()
{
    Vies1* fenetre = jouer(QStringLiteral("uk-lotto"), 1, 52, 50);
    QVERIFY(fenetre);
    QCOMPARE(fenetre->windowTitle(), texte("Titre"));
    m_fixture->langue(QStringLiteral("English"));
    m_main->AppLangue();
    QCOMPARE(fenetre->windowTitle(), texte("Titre"));
    QCOMPARE(controle<QPushButton>(fenetre, "Command3")->text(), texte("Comparer"));
    QCOMPARE(fenetre->histogramme()->accessibleName(), texte("Histogramme"));
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid1")->item(0, 0)->text(),
        m_fixture->texte(Sections::Console, QStringLiteral("ViesDepense")));
}

// The comparison plays the base and the ticked variants on one budget,
// a histogram each, and says what changes.
void Vies1Test::comparaison()
{
    Vies1* fenetre = ouvrir(QStringLiteral("uk-lotto"), 7, 104);
    QVERIFY(fenetre);
    fenetre->fixerVies(200);
    controle<QPushButton>(fenetre, "Command3")->click();
    Comparaison1* c = fenetre->comparaison();
    QVERIFY(c);
    QCOMPARE(c->propositions().front().sorte, Comparaison::Sorte::Base);
    c->cocher({ 1, 2 });
    controle<QPushButton>(c, "Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!c->enCours(), 30000);
    QCOMPARE(c->colonnes().size(), 3u);
    auto* grille = controle<QTableWidget>(c, "Grid1");
    QCOMPARE(grille->columnCount(), 4);
    const QString annee = Argent::afficher({ Comparaison::depenseAnnuelle(c->propositions().front().habitude), QStringLiteral("GBP") }, QLocale());
    QCOMPARE(grille->item(0, 1)->text(), annee);
    QVERIFY(!controle<QWidget>(c, "Picture3")->accessibleDescription().isEmpty());
    QVERIFY(controle<QWidget>(c, "Picture4")->accessibleDescription().isEmpty());
    // The jackpot is the format's estimate: the loss per unit staked is not stated as fixed.
    QVERIFY(controle<QLabel>(c, "Label2")->text().contains(texte("Constat3_2")));
    c->close();
}

QTEST_MAIN(Vies1Test)
#include "vies1_test.moc"
