/*
 * Qt Test cases that drive the simulation window as a player would. Each case gets a fresh Fixture
 * and Main window from init(), with the main window's seven picks already typed. The case opens
 * Simulation1 through the menu action, then fills line edits and combos by object name, clicks
 * buttons and checks the result, the table, the labels and the message boxes that the fixture's
 * test platform records. Where the figures matter, a run uses a fixed seed and is compared with a
 * separate engine call (Moteur::jouer or SeptSur49::jouer) given the same request. An expected box
 * is declared with attendre before the click that raises it, and ecarts() then lists any box that
 * differed.
 */
#include "base/Sections.h"
#include "lottery/Argent.h"
#include "game/Config.h"
#include "game/Configuration.h"
#include "game/Simulation.h"
#include "game/Statistiques.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/Aide1.h"
#include "windows/Main.h"
#include "windows/Simulation1.h"
#include "tests/support/SeptSur49.h"

#include <QAction>
#include <QCheckBox>
#include <QCollator>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTest>

// Each private slot is a test case that QTest runs between init() and cleanup(). Each _data slot
// feeds rows to the slot of the same name without the suffix, and that slot reads the rows with
// QFETCH.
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
    void formats_data();
    void formats();
    void refusDesFormats_data();
    void refusDesFormats();
    void jackpotDuJour();
    void prereglageSuitLaSaisie();
    void changementDeLangue();
    void ordreDesFormats_data();
    void ordreDesFormats();
    void formatsRefusesNommes();
    void souvenirs();
    void aide_data();
    void aide();

private:
    // Looks up the text of key cle in a language section through the fixture. Keys here are ASCII
    // literals, so the Latin-1 conversion keeps them intact.
    QString texte(const QString& section, const char* cle) const { return m_fixture->texte(section, QString::fromLatin1(cle)); }

    // Created first in init() and deleted last in cleanup(), because the main window is built on
    // its contexte.
    Fixture* m_fixture = nullptr;
    // Built in init() from the fixture's contexte and deleted first in cleanup().
    Main* m_main = nullptr;
};

namespace {

// Principale holds the texts of the main window's pick checks and the error title; Section holds
// the texts of the simulation window.
const QString& Principale = Sections::Main;
const QString& Section = Sections::Simulation;
// The picks init() types into the main window. unMillion passes the same seven numbers to
// SeptSur49::masqueChoix, so changing one list means changing the other.
const QStringList Choix = { "3", "11", "19", "27", "35", "43", "49" };

// Every widget lookup in these tests goes through this helper, so object names such as Text1,
// Combo2 or Command1 are what binds the tests to the window's layout.
template <class W = QWidget>
W* controle(const QObject* fenetre, const char* nom)
{
    return Fenetres::enfant<W>(fenetre, QString::fromLatin1(nom));
}

// Opens the window through the Options menu, as the player does.
Simulation1* ouvrir(Main& principale)
{
    // The window is opened through the menu action, as the player does; qFatal below aborts the
    // whole test run, not just the current case, if no Simulation1 is found afterwards.
    controle<QAction>(&principale, "mnu_simulation")->trigger();
    if (Simulation1* s = Fenetres::seule<Simulation1>())
        return s;
    qFatal("the simulation window did not open");
}

// Adds every tier's count, the last one (no prize) included. Where one line is played per draw,
// every draw falls in exactly one tier, so the sum equals tirages; unMillion and annuler rely on
// that.
std::uint64_t somme(const Moteur::Resultat& r)
{
    std::uint64_t s = 0;
    for (std::uint64_t c : r.comptes)
        s += c;
    return s;
}

// Picks `id` in the format list, as the player does.
void choisir(Simulation1* fenetre, const QString& id)
{
    // Combo2 carries each format's id as item data. findData returns -1 for an unknown id, which
    // clears the selection and makes the comparison below fail.
    auto* formats = controle<QComboBox>(fenetre, "Combo2");
    formats->setCurrentIndex(formats->findData(id));
    // A failing QCOMPARE only returns from choisir, so the calling test goes on after the failure
    // is recorded.
    QCOMPARE(fenetre->format().id, id);
}

// Threads of this process, from /proc.
int threads()
{
    // Linux keeps one directory per thread under /proc/self/task, so this count depends on procfs
    // being present.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

void Simulation1Test::init()
{
    // The fixture and its default language come first, because Main takes the fixture's contexte.
    // refusDesFormats_data relies on that default language being French.
    m_fixture = new Fixture;
    m_fixture->langue();
    m_main = new Main(m_fixture->contexte);
    // Texts are applied before the picks are typed, so every case starts from a fully labelled
    // main window.
    m_main->AppLangue();
    Fenetres::saisir(*m_main, Choix);
}

void Simulation1Test::cleanup()
{
    // Main is deleted before the fixture it was built on; fenetresFermees() runs in between, while
    // the contexte still exists.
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
    // An empty seventh pick and a 50 are both invalid values for a 49-ball draw, so they give
    // IncVal; a repeated 12 gives MmVal instead.
    QTest::newRow("empty pick") << QStringList { "1", "2", "3", "4", "5", "6", "" } << "104" << Principale << "IncVal";
    QTest::newRow("pick of 50") << QStringList { "1", "2", "3", "4", "5", "6", "50" } << "104" << Principale << "IncVal";
    QTest::newRow("repeated pick") << QStringList { "1", "2", "3", "4", "5", "12", "12" } << "104" << Principale << "MmVal";
    // Invalid and repeated at once: the expected key is IncVal, so the invalid value is the one
    // reported.
    QTest::newRow("bad and repeated") << QStringList { "1", "1", "3", "4", "5", "6", "ab" } << "104" << Principale << "IncVal";
    QTest::newRow("no count") << Choix << "" << Section << "NbInvalide";
    // One more than the 10000000000 that annuler and the other long runs start without a box, so
    // this row probes the upper bound of the count.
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
    // The picks go into the main window, not the simulation window; they are checked when the run
    // is asked for.
    Fenetres::saisir(*m_main, choix);
    Simulation1* fenetre = ouvrir(*m_main);
    controle<QLineEdit>(fenetre, "Text1")->setText(nombre);

    // The box is declared before the click that raises it. ecarts() afterwards is empty only if
    // the box that came matched this title and answer.
    plateforme.attendre(texte(Principale, "MsgErreur"), Plateforme::Reponse::Ok);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QCOMPARE(plateforme.boites.first().texte, m_fixture->texte(section, cle));
    QCOMPARE(plateforme.boites.first().icone, Plateforme::Icone::Erreur);
    QVERIFY(!fenetre->enCours());
    // Zero draws proves that the refusal came before any run started.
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
    // Four presets. The default is index 2, so Key_Up moves to index 1, whose count is 6240 (sixty
    // years at 104 draws a year: 60 × 104 = 6240).
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(2), texte(Section, "Prereglage3"));
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(controle<QLineEdit>(fenetre, "Text1")->text(), m_fixture->contexte.langue.locale().toString(6240));
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The signal
    // is emitted by hand so that the window reacts as it would to a click.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    // lireNombre parses the locale's grouped form, so the comparison holds whatever separator the
    // language uses.
    QCOMPARE(Simulation::lireNombre(controle<QLineEdit>(fenetre, "Text1")->text(), m_fixture->contexte.langue.locale()), 1'000'000u);

    // The fixed seed lets SeptSur49::jouer below replay exactly the draws of the run.
    fenetre->fixerGraine(2026);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(fenetre->enCours());
    // The run goes on in workers. QTRY keeps the event loop turning, so progress reaches the
    // window, until enCours is false or 30 s pass.
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 30000);

    // The tiers go from seven matches down: the counts and first draws are
    // those the game's own simulation draws for the seed.
    const Moteur::Resultat& r = fenetre->resultat();
    QCOMPARE(r.tirages, 1'000'000u);
    QCOMPARE(somme(r), 1'000'000u);
    const SeptSur49::Resultat attendu = SeptSur49::jouer(2026, SeptSur49::masqueChoix({ 3, 11, 19, 27, 35, 43, 49 }), 1'000'000);
    // The window counts tiers from seven matches down, while SeptSur49 counts by matches from zero
    // up. So k matches sits at r.comptes[7 - k]; for example, no match is r.comptes[7] and
    // attendu.comptes[0].
    for (int k = 0; k <= 7; ++k)
        QCOMPARE(r.comptes[std::size_t(7 - k)], attendu.comptes[std::size_t(k)]);
    // The first draws of the top three tiers are stored in the same reversed order: r.premiers[2]
    // matches attendu.premiers[0].
    for (int i = 0; i < 3; ++i)
        QCOMPARE(r.premiers[std::size_t(2 - i)], attendu.premiers[std::size_t(i)]);

    auto* grille = controle<QTableWidget>(fenetre, "Grid1");
    std::uint64_t lus = 0;
    // The table rows go the other way from comptes: row k shows k matches in column 0, its count
    // in column 1, its share of the million in percent in column 2 and the theoretical share in
    // column 3.
    for (int k = 0; k <= 7; ++k) {
        QCOMPARE(grille->item(k, 0)->text(), QString::number(k));
        lus += Simulation::lireNombre(grille->item(k, 1)->text(), m_fixture->contexte.langue.locale());
        QCOMPARE(grille->item(k, 2)->text(), Statistiques::textePart(double(r.comptes[std::size_t(7 - k)]) * 100 / 1e6, m_fixture->contexte.langue.locale()));
        QCOMPARE(grille->item(k, 3)->text(), Statistiques::textePart(Statistiques::partTheorique(k), m_fixture->contexte.langue.locale()));
    }
    // The counts read back from the table add up to the million, so no row is missing or
    // misparsed.
    QCOMPARE(lus, 1'000'000u);
    // Once the run is finished, the progress bar stands at 1000.
    QCOMPARE(controle<QProgressBar>(fenetre, "ProgressBar1")->value(), 1000);
    // Five matches come once in 4,751 draws: a million has them.
    QVERIFY(controle<QLabel>(fenetre, "Label3")->text().contains(m_fixture->contexte.langue.locale().toString(qulonglong(r.premiers[2]))));
    // Label6 holds the million draws as years at 104 draws a year: 1,000,000 / 104 = 9615.38,
    // shown with one decimal in the locale's form.
    QVERIFY(controle<QLabel>(fenetre, "Label6")->text().contains(m_fixture->contexte.langue.locale().toString(1'000'000.0 / 104, 'f', 1)));
    // The simulation leaves the player's draw total at zero; leJeuContinuePendant shows that a
    // real draw raises it to one.
    QCOMPARE(qint16(m_fixture->registre.Config.TirageTotal), qint16(0));
    // A successful run raises no box at all.
    QVERIFY(plateforme.boites.isEmpty());
    fenetre->close();
}

// Cancel stops the run at once and shows what was counted.
void Simulation1Test::annuler()
{
    Simulation1* fenetre = ouvrir(*m_main);
    // A count of ten billion draws cannot finish during the test, so the run is still going when
    // Cancel is clicked.
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("10000000000"));
    controle<QPushButton>(fenetre, "Command1")->click();
    auto* annuler = controle<QPushButton>(fenetre, "Command2");
    QVERIFY(annuler->isEnabled());
    // The pause lets the workers count some draws, so that tirages > 0 holds below.
    QTest::qWait(300);

    QElapsedTimer chrono;
    chrono.start();
    annuler->click();
    // Generous: the workers end their chunk of a few milliseconds.
    QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY(!fenetre->enCours());
    QVERIFY(!annuler->isEnabled());
    const Moteur::Resultat& r = fenetre->resultat();
    // A partial run: some draws were counted, but fewer than TiragesMax.
    QVERIFY(r.tirages > 0 && r.tirages < Moteur::TiragesMax);
    QCOMPARE(somme(r), r.tirages);
    // Row 0 is the no-match row and shows comptes[7], the same reversal as in unMillion.
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid1")->item(0, 1)->text(), m_fixture->contexte.langue.locale().toString(qulonglong(r.comptes[7])));
    // Only the part of the Interrompu text before its first % is compared, because the rest is
    // filled with figures.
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
    // Text in Label2 shows that the run has started reporting before the main window is used.
    QTRY_VERIFY(!controle<QLabel>(fenetre, "Label2")->text().isEmpty());

    // The main window's Command1 plays a real draw, whose result box is titled TitreResult.
    plateforme.attendre(texte(Principale, "TitreResult"), Plateforme::Reponse::Ok);
    controle<QPushButton>(m_main, "Command1")->click();
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    // The real draw is counted once, while the run in the other window goes on.
    QCOMPARE(qint16(m_fixture->registre.Config.TirageTotal), qint16(1));
    QVERIFY(fenetre->enCours());
    // The long run is cancelled before the window closes.
    controle<QPushButton>(fenetre, "Command2")->click();
    fenetre->close();
}

// Closing the window during a run stops it: the workers end, the window goes.
void Simulation1Test::fermerPendant()
{
    // The thread count is taken before the window opens. The workers must add threads when the run
    // starts, and every one of them must be gone once the window is closed.
    const int avant = threads();
    QPointer<Simulation1> fenetre = ouvrir(*m_main);
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("10000000000"));
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(threads() > avant);

    // Command3 is the close button (changementDeLangue checks its BtnFermer text).
    controle<QPushButton>(fenetre, "Command3")->click();
    QVERIFY(!fenetre->enCours());
    // The count is back to its starting value right after the click, so closing waits for the
    // workers to end.
    QCOMPARE(threads(), avant);
    // The window is still alive until its deferred deletion is processed, which is why enCours()
    // could be called above. Sending DeferredDelete events deletes it, and the QPointer then reads
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(fenetre.isNull());
}

// A language file from before the simulation: its texts are empty, the run
// and its figures are not.
void Simulation1Test::ancienFichierDeLangue()
{
    // A language file with only a Main and a Stats section, in CRLF lines. With no simulation
    // section, every simulation text reads as empty.
    m_fixture->ecrire(QStringLiteral("Langues/Ancien.lng"),
        "[Vrel - Vobi - Main]\r\nMsgErreur=Erreur\r\nIncVal=Valeurs\r\n\r\n[Vrel - Vobi - Stats]\r\nTitre=Stats\r\n");
    m_fixture->langue(QStringLiteral("Ancien"));
    m_main->AppLangue();
    // The menu entry has no text, yet triggering its action still opens the window.
    QVERIFY(controle<QAction>(m_main, "mnu_simulation")->text().isEmpty());
    Simulation1* fenetre = ouvrir(*m_main);
    QVERIFY(fenetre->windowTitle().isEmpty());
    QVERIFY(controle<QPushButton>(fenetre, "Command1")->text().isEmpty());
    QVERIFY(controle<QLabel>(fenetre, "Label6")->text().isEmpty());

    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("104"));
    controle<QPushButton>(fenetre, "Command1")->click();
    QTRY_VERIFY(!fenetre->enCours());
    // The run still plays all 104 draws and fills the table; only the texts are missing.
    QCOMPARE(fenetre->resultat().tirages, 104u);
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid1")->item(0, 1)->text(),
        m_fixture->contexte.langue.locale().toString(qulonglong(fenetre->resultat().comptes[7])));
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
    // Each language has its own button labels, so the access keys are checked per language.
    m_fixture->langue(langue);
    m_main->AppLangue();
    Simulation1* fenetre = ouvrir(*m_main);
    QSet<int> vues;
    for (const char* nom : { "Command1", "Command2", "Command3" }) {
        // mnemonic returns the key marked with & in the label, or an empty sequence if none is
        // marked. toCombined turns its first key into an int for the set.
        const QKeySequence cle = QKeySequence::mnemonic(controle<QPushButton>(fenetre, nom)->text());
        QVERIFY2(!cle.isEmpty() && !vues.contains(cle[0].toCombined()), nom);
        vues.insert(cle[0].toCombined());
    }
    fenetre->close();
}

void Simulation1Test::formats_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("principal");  // empty: quick picks
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("lignes");
    // Typed picks: five main numbers and two stars on two lines; only the first line takes the
    // picks, the other is a quick pick.
    QTest::newRow("EuroMillions, typed") << "euromillions" << "3 11 19 27 35" << "2 9" << 2;
    QTest::newRow("Powerball, quick picks") << "powerball" << "" << "" << 1;
    // Six lines on a format that plays three lines a game: two games a draw.
    QTest::newRow("Lotto Max, plays of three lines") << "lotto-max" << "" << "" << 6;
    // Picks written with commas and spaces, which the split below also accepts.
    QTest::newRow("Lotto 6aus49, the ticket's digit") << "lotto-6aus49" << "1, 2, 3, 4, 5, 6" << "" << 1;
    QTest::newRow("SuperEnalotto, 6 of 90") << "superenalotto" << "" << "" << 3;
    QTest::newRow("UK Lotto, a free play") << "uk-lotto" << "" << "" << 1;
    QTest::newRow("the game's own, quick picks") << "classic" << "" << "" << 1;
}

// A run of each kind of format: the window plays what the engine plays for
// the seed and the picks, a row for each tier (and one for no prize), and
// the money adds up: spent is draws x plays x price, won is each tier's.
void Simulation1Test::formats()
{
    QFETCH(QString, id);
    QFETCH(QString, principal);
    QFETCH(QString, second);
    QFETCH(int, lignes);
    Simulation1* fenetre = ouvrir(*m_main);
    choisir(fenetre, id);
    const Format f = fenetre->format();
    // Check1 checked means quick picks; it is set only when no main numbers are typed.
    controle<QCheckBox>(fenetre, "Check1")->setChecked(principal.isEmpty());
    controle<QLineEdit>(fenetre, "Text2")->setText(principal);
    controle<QLineEdit>(fenetre, "Text3")->setText(second);
    // Text4 holds the number of lines and Text1 the number of draws.
    controle<QLineEdit>(fenetre, "Text4")->setText(QString::number(lignes));
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("20000"));
    fenetre->fixerGraine(99);
    controle<QPushButton>(fenetre, "Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 30000);
    QVERIFY(m_fixture->plateforme.boites.isEmpty());

    // The request is rebuilt as the window should build it: every line a quick pick (nullopt)
    // except the first, which takes the typed picks. Equality with Moteur::jouer for seed 99
    // proves that the window passed exactly these.
    Moteur::Demande demande;
    demande.format = f;
    demande.lignes.assign(std::size_t(lignes), std::nullopt);
    if (!principal.isEmpty()) {
        Moteur::Choix choix;
        // Splits on runs of spaces or commas, so "1, 2, 3" gives 1, 2 and 3 with no empty piece.
        for (const QString& n : principal.split(QRegularExpression(QStringLiteral("[ ,]+"))))
            choix.principal.push_back(n.toInt());
        for (const QString& n : second.split(u' ', Qt::SkipEmptyParts))
            choix.second.push_back(n.toInt());
        demande.lignes.front() = choix;
    }
    demande.tirages = 20000;
    demande.graine = 99;
    const Moteur::Resultat& r = fenetre->resultat();
    QVERIFY(r == Moteur::jouer(demande));

    const bool classique = id == QLatin1String("classic");
    auto* grille = controle<QTableWidget>(fenetre, "Grid1");
    // One row per tier, plus a no-prize row for every format but classic. The classic format lists
    // its tiers in reverse order (see ligne below).
    QCOMPARE(grille->rowCount(), f.paliers.size() + (classique ? 0 : 1));
    std::uint64_t lignesJouees = 0;
    qint64 gagne = 0;
    for (qsizetype t = 0; t < f.paliers.size(); ++t) {
        lignesJouees += r.comptes[std::size_t(t)];
        gagne += r.gains[std::size_t(t)];
        const Lot& lot = f.paliers[t].lot;
        // A fixed amount that is not multiplied pays count × amount, and a free play pays count ×
        // the price of one game.
        if (lot.type == Lot::Type::Fixe && !lot.multiplie)
            QCOMPARE(r.gains[std::size_t(t)], qint64(r.comptes[std::size_t(t)]) * lot.montant);
        if (lot.type == Lot::Type::PartieGratuite)
            QCOMPARE(r.gains[std::size_t(t)], qint64(r.comptes[std::size_t(t)]) * f.prix);
        const int ligne = classique ? int(f.paliers.size() - 1 - t) : int(t);
        QCOMPARE(Simulation::lireNombre(grille->item(ligne, 1)->text(), m_fixture->contexte.langue.locale()), r.comptes[std::size_t(t)]);
        if (f.avecArgent())
            QCOMPARE(grille->item(ligne, 6)->text(), Argent::afficher({ r.gains[std::size_t(t)], f.devise }, m_fixture->contexte.langue.locale()));
    }
    // The last count is lines that won nothing. Every line of every draw and every manche lands in
    // exactly one counted entry, so the total is 20000 × lines × manches.
    lignesJouees += r.comptes.back();
    QCOMPARE(lignesJouees, 20000u * std::uint64_t(lignes) * std::uint64_t(f.manches));
    QCOMPARE(r.gagne, gagne);
    // Spending counts whole games: lines / lignesParPartie, for example 6 / 3 = 2 games for
    // lotto-max, × 20000 draws × the price.
    QCOMPARE(r.depense, qint64(20000) * (lignes / f.lignesParPartie) * f.prix);
    if (f.avecArgent()) {
        const QString argent = controle<QLabel>(fenetre, "Label3")->text();
        // Label3 shows the amount spent, the amount won and the net, each in the format's
        // currency.
        for (qint64 m : { r.depense, r.gagne, r.gagne - r.depense })
            QVERIFY2(argent.contains(Argent::afficher({ m, f.devise }, m_fixture->contexte.langue.locale())), qPrintable(argent));
    }
    fenetre->close();
}

void Simulation1Test::refusDesFormats_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("saisies");  // Text2, Text3, Text4, Text5, Text1
    QTest::addColumn<int>("annees");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QStringList>("figures");
    // The windows speak French (init()), whatever the system.
    const QLocale francais(QLocale::French, QLocale::France);
    // TiragesMax written in French, the figure expected in the AnsInvalides message.
    const QString dix = francais.toString(Moteur::TiragesMax);
    QTest::newRow("four numbers of five") << "euromillions" << QStringList { "1 2 3 4", "1 2", "1", "2", "104" } << 0
                                          << "NumerosInvalides" << QStringList { "Numéros", "5", "50" };
    // A 51 gives the same message and the same figures as a missing fifth number.
    QTest::newRow("a number past the drum") << "euromillions" << QStringList { "1 2 3 4 51", "1 2", "1", "2", "104" } << 0
                                            << "NumerosInvalides" << QStringList { "Numéros", "5", "50" };
    QTest::newRow("a repeated star") << "euromillions" << QStringList { "1 2 3 4 5", "7 7", "1", "2", "104" } << 0
                                     << "NumerosRepetes" << QStringList { "Étoiles" };
    QTest::newRow("a star of 13") << "euromillions" << QStringList { "1 2 3 4 5", "1 13", "1", "2", "104" } << 0
                                  << "NumerosInvalides" << QStringList { "Étoiles", "2", "12" };
    // Two lines on a format that plays three lines a game are refused.
    QTest::newRow("part of a play") << "lotto-max" << QStringList { "", "", "2", "2", "104" } << 0 << "LignesInvalides"
                                    << QStringList { francais.toString(10000), "3" };
    QTest::newRow("no draw a week") << "powerball" << QStringList { "", "", "1", "0", "104" } << 0 << "ParSemaineInvalide"
                                    << QStringList {};
    // Combo3 index 1 counts in years. 70000000 years at three draws a week passes the largest run
    // allowed, so the refusal quotes TiragesMax.
    QTest::newRow("years past the largest run") << "powerball" << QStringList { "", "", "1", "3", "70000000" } << 1
                                                << "AnsInvalides" << QStringList { dix };
}

// Picks, lines, draws a week and years that cannot be played: a box that
// says why, the control at fault focused, no run.
void Simulation1Test::refusDesFormats()
{
    QFETCH(QString, id);
    QFETCH(QStringList, saisies);
    QFETCH(int, annees);
    QFETCH(QString, cle);
    QFETCH(QStringList, figures);
    PlateformeTest& plateforme = m_fixture->plateforme;
    Simulation1* fenetre = ouvrir(*m_main);
    choisir(fenetre, id);
    // Quick picks whenever no main numbers are given in the row.
    controle<QCheckBox>(fenetre, "Check1")->setChecked(saisies[0].isEmpty());
    int i = 0;
    for (const char* nom : { "Text2", "Text3", "Text4", "Text5", "Text1" })
        controle<QLineEdit>(fenetre, nom)->setText(saisies[i++]);
    // Combo3 index 0 counts in draws and index 1 in years.
    controle<QComboBox>(fenetre, "Combo3")->setCurrentIndex(annees);

    plateforme.attendre(texte(Principale, "MsgErreur"), Plateforme::Reponse::Ok);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QString attendu = m_fixture->texte(Sections::SimulationFormats, cle);
    for (const QString& figure : figures)
        attendu = attendu.arg(figure);
    QCOMPARE(plateforme.boites.first().texte, attendu);
    QVERIFY(!fenetre->enCours());
    QCOMPARE(fenetre->resultat().tirages, 0u);
    fenetre->close();
}

// Tonight's jackpot: typing it refreshes the line's value, with what a
// return above 100 % leaves out beside it; the run plays it; one past the
// cap is refused with a box before any draw.
void Simulation1Test::jackpotDuJour()
{
    Simulation1* fenetre = ouvrir(*m_main);
    choisir(fenetre, QStringLiteral("powerball"));
    auto* jackpot = controle<QLineEdit>(fenetre, "Text6");
    auto* valeur = controle<QLabel>(fenetre, "Label13");
    const QString avant = valeur->text();
    QVERIFY(!avant.isEmpty());
    // The jackpot is typed key by key, as the player does, and the line's value must change from
    // its earlier text.
    QTest::keyClicks(jackpot, QStringLiteral("1500000000"));
    QVERIFY(valeur->text() != avant);
    // Only the text before the first % is searched for, because the rest is filled with figures.
    const QString cent = m_fixture->texte(Sections::SimulationFormats, QStringLiteral("AvertissementCent")).section(QLatin1Char('%'), 0, 0);
    QVERIFY2(valeur->text().contains(cent), qPrintable(valeur->text()));
    QVERIFY(!valeur->toolTip().isEmpty());
    controle<QCheckBox>(fenetre, "Check1")->setChecked(true);
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("10"));
    // Index 0: the 10 in Text1 is a count of draws, which the result checks below.
    controle<QComboBox>(fenetre, "Combo3")->setCurrentIndex(0);
    controle<QPushButton>(fenetre, "Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 20000);
    QCOMPARE(fenetre->resultat().tirages, 10u);

    choisir(fenetre, QStringLiteral("euromillions"));
    PlateformeTest& plateforme = m_fixture->plateforme;
    controle<QCheckBox>(fenetre, "Check1")->setChecked(true);
    // A jackpot the EuroMillions format refuses: a box comes, and no draw is counted.
    controle<QLineEdit>(fenetre, "Text6")->setText(QStringLiteral("300000000"));
    plateforme.attendre(texte(Principale, "MsgErreur"), Plateforme::Reponse::Ok);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QVERIFY(!fenetre->enCours());
    QCOMPARE(fenetre->resultat().tirages, 0u);
    fenetre->close();
}

// The preset list follows what is typed: a count of no preset selects none,
// a preset's count its preset, in draws or in years.
void Simulation1Test::prereglageSuitLaSaisie()
{
    Simulation1* fenetre = ouvrir(*m_main);
    auto* combo = controle<QComboBox>(fenetre, "Combo1");
    auto* nombre = controle<QLineEdit>(fenetre, "Text1");
    // The window opens on preset 2, a million draws.
    QCOMPARE(combo->currentIndex(), 2);
    // Selecting all first makes the typed digits replace the count instead of adding to it.
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("2000000000"));
    // A count matching no preset leaves none selected, and the combo's text is empty.
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->currentText().isEmpty());
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("6240"));
    QCOMPARE(combo->currentIndex(), 1);
    // Sixty years at two draws a week: the lifetime again.
    controle<QComboBox>(fenetre, "Combo3")->setCurrentIndex(1);
    QCOMPARE(combo->currentIndex(), -1);
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("60"));
    // 60 years × 104 draws = 6240 draws, preset 1 again.
    QCOMPARE(combo->currentIndex(), 1);
    // A preset picked puts its count back, in draws.
    combo->setCurrentIndex(0);
    // Picking a preset switches the unit back to draws and writes its count, 104 for preset 0.
    QCOMPARE(controle<QComboBox>(fenetre, "Combo3")->currentIndex(), 0);
    QCOMPARE(nombre->text(), m_fixture->contexte.langue.locale().toString(104));
    fenetre->close();
}

// A language picked while the window is open: title, headings, buttons,
// presets and format names all change at once, the results stay.
void Simulation1Test::changementDeLangue()
{
    Simulation1* fenetre = ouvrir(*m_main);
    choisir(fenetre, QStringLiteral("euromillions"));
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("104"));
    controle<QPushButton>(fenetre, "Command1")->click();
    QTRY_VERIFY(!fenetre->enCours());

    m_fixture->langue(QStringLiteral("English"));
    // AppLangue on the main window must also reach the simulation window that is already open.
    m_main->AppLangue();
    QCOMPARE(fenetre->windowTitle(), texte(Section, "Titre"));
    QCOMPARE(controle<QPushButton>(fenetre, "Command1")->text(), texte(Section, "Lancer"));
    QCOMPARE(controle<QPushButton>(fenetre, "Command3")->text(), texte(Section, "BtnFermer"));
    QCOMPARE(controle<QPushButton>(fenetre, "Command4")->text(), texte(Sections::SimulationFormats, "Table"));
    auto* grille = controle<QTableWidget>(fenetre, "Grid1");
    QCOMPARE(grille->horizontalHeaderItem(0)->text(), texte(Sections::SimulationFormats, "Palier"));
    // The last row is the no-prize row, whose label comes from the Aucun text.
    QCOMPARE(grille->item(grille->rowCount() - 1, 0)->text(), texte(Sections::SimulationFormats, "Aucun"));
    QCOMPARE(grille->item(0, 0)->text(), fenetre->format().paliers.first().nom.en);
    auto* formats = controle<QComboBox>(fenetre, "Combo2");
    // Format names come from the catalogue's English names once the language is English, and the
    // selection stays on the same id.
    QCOMPARE(formats->itemText(0), fenetre->catalogue().trouver(QStringLiteral("classic"))->nom.en);
    QCOMPARE(formats->currentData().toString(), QStringLiteral("euromillions"));
    QCOMPARE(controle<QComboBox>(fenetre, "Combo1")->itemText(2), texte(Section, "Prereglage3"));
    QCOMPARE(fenetre->resultat().tirages, 104u);
    // The earlier result is kept: the no-prize row still shows comptes.back().
    QCOMPARE(Simulation::lireNombre(grille->item(grille->rowCount() - 1, 1)->text(), m_fixture->contexte.langue.locale()), fenetre->resultat().comptes.back());
    fenetre->close();
}

void Simulation1Test::ordreDesFormats_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("code");
    QTest::newRow("French") << "Francais" << "fr";
    QTest::newRow("English") << "English" << "en";
}

// The lotteries listed by the names shown, as the player's language sorts
// them, the game's own first and chosen when the window opens; a change of
// language sorts them again.
void Simulation1Test::ordreDesFormats()
{
    QFETCH(QString, langue);
    QFETCH(QString, code);
    m_fixture->langue(langue);
    m_main->AppLangue();
    Simulation1* fenetre = ouvrir(*m_main);
    auto* formats = controle<QComboBox>(fenetre, "Combo2");
    QVERIFY(formats->count() > 3);
    QCOMPARE(formats->itemData(0).toString(), QStringLiteral("classic"));
    QCOMPARE(formats->currentIndex(), 0);
    QCOMPARE(fenetre->format().id, QStringLiteral("classic"));
    // Numeric mode compares runs of digits as numbers, as in names such as 6aus49.
    QCollator collation { QLocale(code) };
    collation.setNumericMode(true);
    // The check starts at i = 2 so that it compares items 1 onwards, leaving out classic, which is
    // pinned at index 0.
    for (int i = 2; i < formats->count(); ++i)
        QVERIFY2(collation.compare(formats->itemText(i - 1), formats->itemText(i)) <= 0,
            qPrintable(formats->itemText(i - 1) + QStringLiteral(" > ") + formats->itemText(i)));
    // The British lotto among the others, not last as its identifier sorts.
    const int uk = formats->findData(QStringLiteral("uk-lotto"));
    QVERIFY(uk > 0);
    QVERIFY(uk < formats->count() - 1);
    fenetre->close();
}

// The player's format files that do not load, a folder of a format's name
// among them, are named once with why as the window opens; the others play.
void Simulation1Test::formatsRefusesNommes()
{
    // The player's Formats folder sits beside the settings file.
    const QString formats = QFileInfo(m_fixture->cheminReglages()).path() + QStringLiteral("/Formats");
    // A folder named dossier.json, so a format file name that cannot be read as a file.
    QVERIFY(QDir().mkpath(formats + QStringLiteral("/dossier.json")));
    QFile casse(formats + QStringLiteral("/casse.json"));
    QVERIFY(casse.open(QIODevice::WriteOnly));
    // JSON cut off after its first key, which does not parse.
    casse.write("{\"id\": ");
    casse.close();
    PlateformeTest& plateforme = m_fixture->plateforme;
    plateforme.attendre(texte(Sections::SimulationFormats, "Formats"), Plateforme::Reponse::Ok);
    Simulation1* fenetre = ouvrir(*m_main);
    // QTRY because the box may come only after the window has opened; exactly one box names both
    // files.
    QTRY_COMPARE(plateforme.boites.size(), 1);
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    const QString message = plateforme.boites.first().texte;
    QVERIFY2(message.contains(QStringLiteral("casse.json")) && message.contains(QStringLiteral("dossier.json")), qPrintable(message));
    // The combo still lists 15 formats once the two failures are set aside.
    QVERIFY(controle<QComboBox>(fenetre, "Combo2")->count() == 15);
    fenetre->close();
}


// The last run's format and settings come back in a new window, the
// lifetimes' count, share and wheel in their view; the settings file is not
// touched. A file that does not read leaves the defaults.
void Simulation1Test::souvenirs()
{
    // The settings file's bytes before the run; the last check shows the window's memory is kept
    // elsewhere.
    const QByteArray reglages = m_fixture->lireReglages();
    Simulation1* fenetre = ouvrir(*m_main);
    choisir(fenetre, QStringLiteral("euromillions"));
    controle<QCheckBox>(fenetre, "Check1")->setChecked(false);
    const std::pair<const char*, QString> saisies[] = {
        { "Text2", QStringLiteral("4 8 15 16 23") }, { "Text3", QStringLiteral("1 12") },
        { "Text4", QStringLiteral("3") }, { "Text5", QStringLiteral("1") }, { "Text1", QStringLiteral("2") } };
    for (const auto& [nom, valeur] : saisies)
        controle<QLineEdit>(fenetre, nom)->setText(valeur);
    controle<QComboBox>(fenetre, "Combo3")->setCurrentIndex(1);
    controle<QPushButton>(fenetre, "Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 20000);
    QCOMPARE(fenetre->resultat().tirages, 104u);
    // Command5 opens the lifetimes view, which vies() returns.
    controle<QPushButton>(fenetre, "Command5")->click();
    QPointer<Vies1> vies = fenetre->vies();
    QVERIFY(vies);
    controle<QLineEdit>(vies, "Text1")->setText(QStringLiteral("300"));
    controle<QLineEdit>(vies, "Text2")->setText(QStringLiteral("1/4"));
    controle<QLineEdit>(vies, "Text3")->setText(QStringLiteral("6"));
    controle<QPushButton>(vies, "Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!vies->enCours(), 20000);
    fenetre->close();
    // Every window is checked closed before the second opening, so the values below can only come
    // from what was remembered.
    fenetresFermees();

    fenetre = ouvrir(*m_main);
    QCOMPARE(fenetre->format().id, QStringLiteral("euromillions"));
    QVERIFY(!controle<QCheckBox>(fenetre, "Check1")->isChecked());
    for (const auto& [nom, valeur] : saisies)
        QCOMPARE(controle<QLineEdit>(fenetre, nom)->text(), valeur);
    QCOMPARE(controle<QComboBox>(fenetre, "Combo3")->currentIndex(), 1);
    controle<QPushButton>(fenetre, "Command5")->click();
    vies = fenetre->vies();
    // The lifetimes view is filled again with the count, share and wheel entered before.
    QCOMPARE(controle<QLineEdit>(vies, "Text1")->text(), QStringLiteral("300"));
    QCOMPARE(controle<QLineEdit>(vies, "Text2")->text(), QStringLiteral("1/4"));
    QCOMPARE(controle<QLineEdit>(vies, "Text3")->text(), QStringLiteral("6"));
    fenetre->close();
    fenetresFermees();
    QCOMPARE(m_fixture->lireReglages(), reglages);

    // What another run of the program finds: a file cut short reads as nothing.
    QFile fichier(Fonctions::CheminSouvenirs());
    QVERIFY(fichier.open(QIODevice::ReadWrite));
    // Halving the size keeps the start of the file but cuts its end.
    QVERIFY(fichier.resize(fichier.size() / 2));
    fichier.close();
    Souvenirs relu(Fonctions::CheminSouvenirs());
    QVERIFY(relu.valeurs(QStringLiteral("Simulation")).isEmpty());
}

void Simulation1Test::aide_data()
{
    QTest::addColumn<QString>("langue");
    QTest::newRow("French") << QStringLiteral("Francais");
    QTest::newRow("English") << QStringLiteral("English");
}

// F1 or the button opens the help on real lotteries: every heading and
// paragraph of the language in use, whole; a language picked later follows.
void Simulation1Test::aide()
{
    QFETCH(QString, langue);
    m_fixture->langue(langue);
    m_main->AppLangue();
    Simulation1* fenetre = ouvrir(*m_main);
    // The window must be exposed before F1, or the key would not reach it.
    QVERIFY(QTest::qWaitForWindowExposed(fenetre));
    QTest::keyClick(fenetre, Qt::Key_F1);
    auto* aide = Fenetres::seule<Aide1>();
    QVERIFY(aide);
    QCOMPARE(aide->windowTitle(), texte(Sections::Aide, "Titre"));
    const QString page = controle<QTextBrowser>(aide, "Text1")->toPlainText();
    // Each heading key has a paragraph key formed by putting Texte in front of it; both must be
    // non-empty and appear whole on the page.
    for (const char* cle : { "Cotes", "Esperance", "Retour", "Estimations", "Vies", "Simulation" }) {
        const QString titre = texte(Sections::Aide, cle);
        const QString paragraphe = texte(Sections::Aide, qPrintable(QStringLiteral("Texte") + QLatin1String(cle)));
        QVERIFY2(!titre.isEmpty() && !paragraphe.isEmpty(), cle);
        QVERIFY2(page.contains(titre) && page.contains(paragraphe), cle);
    }
    controle<QPushButton>(fenetre, "CommandAide")->click();
    // The button does not open a second help window: there is still only one Aide1.
    QCOMPARE(Fenetres::ouvertes<Aide1>().size(), 1);
    aide->close();
    fenetre->close();
}

// QTEST_MAIN creates the application and runs every slot. The moc include supplies the meta-object
// of the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(Simulation1Test)
#include "simulation1_test.moc"
