#include "base/Sections.h"
#include "game/Config.h"
#include "game/Simulation.h"
#include "game/Statistiques.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/Main.h"
#include "windows/Simulation1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

class Simulation1Test : public Suite {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refus_data();
    void refus();
    void unMillion();
    void annuler();
    void leJeuContinuePendant();
    void fermerPendant();
    void ancienFichierDeLangue();
    void touchesDAcces_data();
    void touchesDAcces();

private:
    QString texte(const QString& section, const char* cle) const { return m_fixture->texte(section, QString::fromLatin1(cle)); }

    Fixture* m_fixture = nullptr;
    Main* m_main = nullptr;
};

namespace {

const QString& Principale = Sections::Main;
const QString& Section = Sections::Simulation;
const QStringList Choix = { "3", "11", "19", "27", "35", "43", "49" };

template <class W = QWidget>
W* controle(const QObject* fenetre, const char* nom)
{
    return Fenetres::enfant<W>(fenetre, QString::fromLatin1(nom));
}

// Opens the window through the Options menu, as the player does.
Simulation1* ouvrir(Main& principale)
{
    controle<QAction>(&principale, "mnu_simulation")->trigger();
    if (Simulation1* s = Fenetres::seule<Simulation1>())
        return s;
    qFatal("the simulation window did not open");
}

std::uint64_t somme(const Moteur::Resultat& r)
{
    std::uint64_t s = 0;
    for (std::uint64_t c : r.comptes)
        s += c;
    return s;
}

// Threads of this process, from /proc.
int threads()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

void Simulation1Test::init()
{
    m_fixture = new Fixture;
    m_fixture->langue();
    m_main = new Main(m_fixture->contexte);
    m_main->AppLangue();
    Fenetres::saisir(*m_main, Choix);
}

void Simulation1Test::cleanup()
{
    delete m_main;
    fenetresFermees();
    delete m_fixture;
}

void Simulation1Test::refus_data()
{
    QTest::addColumn<QStringList>("choix");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("cle");
    QTest::newRow("empty pick") << QStringList { "1", "2", "3", "4", "5", "6", "" } << "104" << Principale << "IncVal";
    QTest::newRow("pick of 50") << QStringList { "1", "2", "3", "4", "5", "6", "50" } << "104" << Principale << "IncVal";
    QTest::newRow("repeated pick") << QStringList { "1", "2", "3", "4", "5", "12", "12" } << "104" << Principale << "MmVal";
    QTest::newRow("bad and repeated") << QStringList { "1", "1", "3", "4", "5", "6", "ab" } << "104" << Principale << "IncVal";
    QTest::newRow("no count") << Choix << "" << Section << "NbInvalide";
    QTest::newRow("count too large") << Choix << "10000000001" << Section << "NbInvalide";
}

// Bad picks give the draw's own boxes, a bad count a box of its own; no run starts.
void Simulation1Test::refus()
{
    QFETCH(QStringList, choix);
    QFETCH(QString, nombre);
    QFETCH(QString, section);
    QFETCH(QString, cle);
    PlateformeTest& plateforme = m_fixture->plateforme;
    Fenetres::saisir(*m_main, choix);
    Simulation1* fenetre = ouvrir(*m_main);
    controle<QLineEdit>(fenetre, "Text1")->setText(nombre);

    plateforme.attendre(texte(Principale, "MsgErreur"), Plateforme::Reponse::Ok);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QCOMPARE(plateforme.boites.first().texte, m_fixture->texte(section, cle));
    QCOMPARE(plateforme.boites.first().icone, Plateforme::Icone::Erreur);
    QVERIFY(!fenetre->enCours());
    QCOMPARE(fenetre->resultat().tirages, 0u);
    fenetre->close();
}

// The preset of a million, played to the end: the table's counts add up to
// a million, are those of the engine for the seed, and nothing reaches the
// player's statistics.
void Simulation1Test::unMillion()
{
    PlateformeTest& plateforme = m_fixture->plateforme;
    Simulation1* fenetre = ouvrir(*m_main);
    auto* combo = controle<QComboBox>(fenetre, "Combo1");
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(2), texte(Section, "Prereglage3"));
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(controle<QLineEdit>(fenetre, "Text1")->text(), QLocale().toString(6240));
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    QCOMPARE(Simulation::lireNombre(controle<QLineEdit>(fenetre, "Text1")->text()), 1'000'000u);

    fenetre->fixerGraine(2026);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(fenetre->enCours());
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 30000);

    // The tiers go from seven matches down: the counts and first draws are
    // those the game's own simulation draws for the seed.
    const Moteur::Resultat& r = fenetre->resultat();
    QCOMPARE(r.tirages, 1'000'000u);
    QCOMPARE(somme(r), 1'000'000u);
    const Simulation::Resultat attendu = Simulation::jouer(2026, Simulation::masqueChoix({ 3, 11, 19, 27, 35, 43, 49 }), 1'000'000);
    for (int k = 0; k <= 7; ++k)
        QCOMPARE(r.comptes[std::size_t(7 - k)], attendu.comptes[std::size_t(k)]);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(r.premiers[std::size_t(2 - i)], attendu.premiers[std::size_t(i)]);

    auto* grille = controle<QTableWidget>(fenetre, "Grid1");
    std::uint64_t lus = 0;
    for (int k = 0; k <= 7; ++k) {
        QCOMPARE(grille->item(k, 0)->text(), QString::number(k));
        lus += Simulation::lireNombre(grille->item(k, 1)->text());
        QCOMPARE(grille->item(k, 2)->text(), Statistiques::textePart(double(r.comptes[std::size_t(7 - k)]) * 100 / 1e6));
        QCOMPARE(grille->item(k, 3)->text(), Statistiques::textePart(Statistiques::partTheorique(k)));
    }
    QCOMPARE(lus, 1'000'000u);
    QCOMPARE(controle<QProgressBar>(fenetre, "ProgressBar1")->value(), 1000);
    // Five matches come once in 4,751 draws: a million has them.
    QVERIFY(controle<QLabel>(fenetre, "Label3")->text().contains(QLocale().toString(qulonglong(r.premiers[2]))));
    QVERIFY(controle<QLabel>(fenetre, "Label6")->text().contains(QLocale().toString(1'000'000.0 / 104, 'f', 1)));
    QCOMPARE(qint16(m_fixture->registre.Config.TirageTotal), qint16(0));
    QVERIFY(plateforme.boites.isEmpty());
    fenetre->close();
}

// Cancel stops the run at once and shows what was counted.
void Simulation1Test::annuler()
{
    Simulation1* fenetre = ouvrir(*m_main);
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("10000000000"));
    controle<QPushButton>(fenetre, "Command1")->click();
    auto* annuler = controle<QPushButton>(fenetre, "Command2");
    QVERIFY(annuler->isEnabled());
    QTest::qWait(300);

    QElapsedTimer chrono;
    chrono.start();
    annuler->click();
    // Generous: the workers end their chunk of a few milliseconds.
    QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY(!fenetre->enCours());
    QVERIFY(!annuler->isEnabled());
    const Moteur::Resultat& r = fenetre->resultat();
    QVERIFY(r.tirages > 0 && r.tirages < Moteur::TiragesMax);
    QCOMPARE(somme(r), r.tirages);
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid1")->item(0, 1)->text(), QLocale().toString(qulonglong(r.comptes[7])));
    QVERIFY(controle<QLabel>(fenetre, "Label2")->text().startsWith(texte(Section, "Interrompu").section(QLatin1Char('%'), 0, 0)));
    fenetre->close();
}

// A run leaves the main window free: a draw is played and counted meanwhile.
void Simulation1Test::leJeuContinuePendant()
{
    PlateformeTest& plateforme = m_fixture->plateforme;
    Simulation1* fenetre = ouvrir(*m_main);
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("10000000000"));
    controle<QPushButton>(fenetre, "Command1")->click();
    QTRY_VERIFY(!controle<QLabel>(fenetre, "Label2")->text().isEmpty());

    plateforme.attendre(texte(Principale, "TitreResult"), Plateforme::Reponse::Ok);
    controle<QPushButton>(m_main, "Command1")->click();
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QCOMPARE(qint16(m_fixture->registre.Config.TirageTotal), qint16(1));
    QVERIFY(fenetre->enCours());
    controle<QPushButton>(fenetre, "Command2")->click();
    fenetre->close();
}

// Closing the window during a run stops it: the workers end, the window goes.
void Simulation1Test::fermerPendant()
{
    const int avant = threads();
    QPointer<Simulation1> fenetre = ouvrir(*m_main);
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("10000000000"));
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(threads() > avant);

    controle<QPushButton>(fenetre, "Command3")->click();
    QVERIFY(!fenetre->enCours());
    QCOMPARE(threads(), avant);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(fenetre.isNull());
}

// A language file from before the simulation: its texts are empty, the run
// and its figures are not.
void Simulation1Test::ancienFichierDeLangue()
{
    m_fixture->ecrire(QStringLiteral("Langues/Ancien.lng"),
        "[Vrel - Vobi - Main]\r\nMsgErreur=Erreur\r\nIncVal=Valeurs\r\n\r\n[Vrel - Vobi - Stats]\r\nTitre=Stats\r\n");
    m_fixture->langue(QStringLiteral("Ancien"));
    m_main->AppLangue();
    QVERIFY(controle<QAction>(m_main, "mnu_simulation")->text().isEmpty());
    Simulation1* fenetre = ouvrir(*m_main);
    QVERIFY(fenetre->windowTitle().isEmpty());
    QVERIFY(controle<QPushButton>(fenetre, "Command1")->text().isEmpty());
    QVERIFY(controle<QLabel>(fenetre, "Label6")->text().isEmpty());

    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("104"));
    controle<QPushButton>(fenetre, "Command1")->click();
    QTRY_VERIFY(!fenetre->enCours());
    QCOMPARE(fenetre->resultat().tirages, 104u);
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid1")->item(0, 1)->text(),
        QLocale().toString(qulonglong(fenetre->resultat().comptes[7])));
    QVERIFY(controle<QLabel>(fenetre, "Label2")->text().isEmpty());
    fenetre->close();
}

void Simulation1Test::touchesDAcces_data()
{
    QTest::addColumn<QString>("langue");
    QTest::newRow("Francais") << "Francais";
    QTest::newRow("English") << "English";
}

// The window's three buttons answer three different access keys.
void Simulation1Test::touchesDAcces()
{
    QFETCH(QString, langue);
    m_fixture->langue(langue);
    m_main->AppLangue();
    Simulation1* fenetre = ouvrir(*m_main);
    QSet<int> vues;
    for (const char* nom : { "Command1", "Command2", "Command3" }) {
        const QKeySequence cle = QKeySequence::mnemonic(controle<QPushButton>(fenetre, nom)->text());
        QVERIFY2(!cle.isEmpty() && !vues.contains(cle[0].toCombined()), nom);
        vues.insert(cle[0].toCombined());
    }
    fenetre->close();
}

QTEST_MAIN(Simulation1Test)
#include "simulation1_test.moc"
