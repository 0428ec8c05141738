/*
 * Drives the real-draws window through the application's own windows and checks what it shows
 * against the library computing the same thing. Each test gets a fresh Fixture, with its language
 * applied to a new Main. The window is reached from Main's simulation menu: a format is picked in
 * the simulation window and its history button is clicked (ouvrir). jouer runs a fixed line with a
 * fixed seed. Expected texts come from the fixture's language file, and are often compared only up
 * to their first figure, so the tests hold whatever numbers a run produces. Cleanup closes every
 * window and fails the test if any expected box went unseen or an unexpected one appeared.
 */
#include "base/Sections.h"
#include "historique/Epoques.h"
#include "historique/Historique.h"
#include "historique/Retro.h"
#include "lottery/Argent.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Integres.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"
#include "windows/Historique1.h"
#include "windows/ImageVies.h"
#include "windows/Main.h"
#include "windows/Simulation1.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class Historique1Test : public Suite {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void retroCommeLaBibliotheque();
    void boutonSelonLHistoire_data();
    void boutonSelonLHistoire();
    void demandeRefusee_data();
    void demandeRefusee();
    void annuler();
    void epoquesFausses();
    void enregistrer_data();
    void enregistrer();
    void miseAJour_data();
    void miseAJour();
    void changementDeLangue();

private:
    // The real draws of format `id`, opened from the simulation window.
    Historique1* ouvrir(const QString& id);
    // Its back-test of one line among a few random players, played to the end.
    bool jouer(Historique1* fenetre);
    // Reads a key of the fixture's current language file, so expected texts follow whichever
    // language the test switched to.
    QString texte(const QString& section, const char* cle) const { return m_fixture->texte(section, QString::fromLatin1(cle)); }

    // Created in init and deleted in cleanup, so each test function starts from a fresh fixture
    // and main window.
    Fixture* m_fixture = nullptr;
    Main* m_main = nullptr;
};

namespace {

// Finds a child of the window by its object name through Fenetres::enfant, cast to W, which is a
// plain QWidget unless given.
template <class W = QWidget>
W* controle(const QObject* fenetre, const char* nom)
{
    return Fenetres::enfant<W>(fenetre, QString::fromLatin1(nom));
}

// As a plain-text box gives its text back: no-break spaces as spaces.
QString simple(QString texte)
{
    // The language texts may hold no-break spaces that the plain-text boxes give back as ordinary
    // spaces, so expected texts pass through here before contains().
    return texte.replace(QChar::Nbsp, QLatin1Char(' '));
}

// A text of the language file up to its first figure.
QString debut(const QString& modele)
{
    // Keeps the part before the first '%': "ab%1c" gives "ab". An empty result would match any
    // text.
    return modele.section(QLatin1Char('%'), 0, 0);
}

} // namespace

void Historique1Test::init()
{
    m_fixture = new Fixture;
    m_fixture->langue();
    m_main = new Main(m_fixture->contexte);
    m_main->AppLangue();
}

void Historique1Test::cleanup()
{
    // The simulation window is closed first, while Main still exists. Afterwards Suite's
    // fenetresFermees checks that the other windows have gone too.
    if (auto* simulation = Fenetres::seule<Simulation1>())
        simulation->close();
    delete m_main;
    fenetresFermees();
    // The platform records each box that was not expected, or that was expected but never shown.
    // Any such record fails the test and is printed.
    QVERIFY2(m_fixture->plateforme.ecarts().isEmpty(), qPrintable(m_fixture->plateforme.ecarts()));
    delete m_fixture;
}

Historique1* Historique1Test::ouvrir(const QString& id)
{
    controle<QAction>(m_main, "mnu_simulation")->trigger();
    Simulation1* simulation = Fenetres::seule<Simulation1>();
    auto* formats = controle<QComboBox>(simulation, "Combo2");
    // The formats combo holds the format id as item data. An id it lacks gives index -1, which
    // leaves nothing selected.
    formats->setCurrentIndex(formats->findData(id));
    controle<QPushButton>(simulation, "Command6")->click();
    // Command6 opens the history window. The test takes it from the simulation window rather than
    // searching for it.
    return simulation->historique();
}

bool Historique1Test::jouer(Historique1* fenetre)
{
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("5 14 23 38 44"));
    controle<QLineEdit>(fenetre, "Text2")->setText(QStringLiteral("3 8"));
    // A fixed player count and seed make every run of this helper reproducible.
    fenetre->fixerJoueurs(200);
    fenetre->fixerGraine(3);
    controle<QPushButton>(fenetre, "Command1")->click();
    // qWaitFor keeps processing events until the run stops or 60 s pass. A timeout, or a run that
    // ends without a back-test, returns false.
    return QTest::qWaitFor([fenetre] { return !fenetre->enCours(); }, 60000) && fenetre->retro();
}

// The window plays the line on the built-in EuroMillions history as the
// library does, each tier's figures in the table, the range limited to the
// history, the tests for chance and the strategy beside.
void Historique1Test::retroCommeLaBibliotheque()
{
    Historique1* fenetre = ouvrir(QStringLiteral("euromillions"));
    QVERIFY(fenetre);
    const QString chemin = m_fixture->programme(QStringLiteral("Historiques/euromillions.csv"));
    // The library's own reading of the same built-in CSV with the format's eras, so the window and
    // the library can be compared draw for draw.
    const QList<Epoques::Epoque> e = Epoques::charger(integre(QStringLiteral("euromillions")));
    const Historique::Histoire h = Historique::charger(chemin, e);
    QCOMPARE(fenetre->histoire().tirages.size(), h.tirages.size());
    for (const char* nom : { "Date1", "Date2" }) {
        auto* d = controle<QDateEdit>(fenetre, nom);
        // Both date pickers are bounded by the first and last draw, which depends on the history
        // being held oldest first.
        QCOMPARE(d->minimumDate(), h.tirages.first().date);
        QCOMPARE(d->maximumDate(), h.tirages.last().date);
    }

    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("5 14 23 38 44"));
    // The stars are typed with a comma here and with a space in jouer. The window must read both
    // forms as the same pair {3, 8} that the library request uses.
    controle<QLineEdit>(fenetre, "Text2")->setText(QStringLiteral("3, 8"));
    fenetre->fixerJoueurs(500);
    fenetre->fixerGraine(11);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(QTest::qWaitFor([fenetre] { return !fenetre->enCours(); }, 60000));
    QVERIFY(fenetre->retro());

    Retro::Demande d;
    d.lignes = { { { 5, 14, 23, 38, 44 }, { 3, 8 } } };
    d.joueurs = 500;
    d.graine = 11;
    // The same line, player count and seed as the window, so the counts and the rank must match
    // exactly and not just roughly.
    const Retro::Resultat r = Retro::retro({ e, h, {}, {} }, d);
    QCOMPARE(fenetre->retro()->tirages, r.tirages);
    QCOMPARE(fenetre->retro()->rang.rang, r.rang.rang);
    const QLocale l = m_fixture->contexte.langue.locale();
    auto* grille = controle<QTableWidget>(fenetre, "Grid1");
    QCOMPARE(grille->rowCount(), r.paliers.size());
    for (int i = 0; i < r.paliers.size(); ++i) {
        const Retro::Palier& p = r.paliers[i];
        QCOMPARE(grille->item(i, 0)->text(), p.nom.fr);
        QCOMPARE(grille->item(i, 1)->text(), l.toString(qulonglong(p.compte)));
        // The expected count is an exact fraction; the window shows it as a double with two
        // decimals in the fixture's locale.
        QCOMPARE(grille->item(i, 2)->text(), l.toString(double(p.attendu.numerateur()) / double(p.attendu.denominateur()), 'f', 2));
        // Only the start of the cell is checked: its leading text must be the tier's winnings in
        // cents, formatted as euros.
        QVERIFY(grille->item(i, 3)->text().startsWith(Argent::afficher({ p.gagne, QStringLiteral("EUR") }, l)));
        QCOMPARE(grille->item(i, 4)->text(),
            p.premier.isValid() ? p.premier.toString(Qt::ISODate) : texte(Sections::Historique, "Jamais"));
    }
    const QString resume = controle<QPlainTextEdit>(fenetre, "Text4")->toPlainText();
    const auto a = [&l](qint64 m) { return Argent::afficher({ m, QStringLiteral("EUR") }, l); };
    // a formats a sum in cents as euros in the same locale. The summary must contain the money
    // line filled with spent, won and net, exactly as the window built it.
    QVERIFY2(resume.contains(simple(texte(Sections::Historique, "RetroArgent").arg(a(r.depense), a(r.gagne), a(r.gagne - r.depense)))), qPrintable(resume));
    QVERIFY2(resume.contains(simple(texte(Sections::Historique, "RetroAttente").arg(l.toString(r.plusLongueAttente)))), qPrintable(resume));
    // The rank line reads: 500 players, the line's rank, and how many players tied with it.
    QVERIFY(resume.contains(simple(texte(Sections::Historique, "Rang").arg(l.toString(500), l.toString(r.rang.rang), l.toString(r.rang.egaux)))));

    QVERIFY(fenetre->hasard());
    const QString hasard = controle<QPlainTextEdit>(fenetre, "Text3")->toPlainText();
    // Which verdict text to expect depends on the window's own chance result, so this holds
    // whichever way the test comes out.
    QVERIFY(hasard.contains(debut(texte(Sections::Historique, fenetre->hasard()->hasard ? "VerdictHasard" : "VerdictPasHasard"))));
    QVERIFY(hasard.contains(texte(Sections::Historique, "HasardLimites")));
    // The pictures: the net year by year and each drum's counts, described in words.
    for (const char* nom : { "Picture1", "Picture2", "Picture3" }) {
        auto* image = controle<ImageVies>(fenetre, nom);
        QVERIFY(!image->image().isNull());
        QVERIFY(!image->accessibleDescription().isEmpty());
    }
    // Picture1's description starts with the net-by-year summary, which ties that picture to the
    // yearly net.
    QVERIFY(controle<ImageVies>(fenetre, "Picture1")->accessibleDescription().startsWith(debut(texte(Sections::Historique, "ResumeNet"))));
    QVERIFY(fenetre->strategie());
    // The strategy run beside the back-test is expected to report the hot strategy's text.
    QVERIFY(controle<QPlainTextEdit>(fenetre, "Text5")->toPlainText().contains(debut(texte(Sections::Historique, "StrategieChaud"))));
}

void Historique1Test::boutonSelonLHistoire_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("disponible");
    // The history button is enabled only when the format ships a built-in history. "uk-lotto"
    // ships none.
    QTest::newRow("built in") << "euromillions" << true;
    QTest::newRow("another built in") << "lotto-6aus49" << true;
    QTest::newRow("none") << "uk-lotto" << false;
}

void Historique1Test::boutonSelonLHistoire()
{
    QFETCH(QString, format);
    QFETCH(bool, disponible);
    controle<QAction>(m_main, "mnu_simulation")->trigger();
    Simulation1* simulation = Fenetres::seule<Simulation1>();
    auto* formats = controle<QComboBox>(simulation, "Combo2");
    formats->setCurrentIndex(formats->findData(format));
    QCOMPARE(controle<QPushButton>(simulation, "Command6")->isEnabled(), disponible);
}

void Historique1Test::demandeRefusee_data()
{
    QTest::addColumn<QDate>("du");
    QTest::addColumn<QDate>("au");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("cle");
    // Date errors have their key in the history section; errors in the numbers typed have theirs
    // in the simulation formats section. The row names which one applies.
    const QString formats = Sections::SimulationFormats;
    const QString historique = Sections::Historique;
    const QDate du(2010, 1, 1), au(2020, 1, 1);
    QTest::newRow("range reversed") << au << du << "1 2 3 4 5" << "1 2" << historique << "DatesInversees";
    QTest::newRow("too few numbers") << du << au << "1 2 3" << "1 2" << formats << "NumerosInvalides";
    QTest::newRow("no number") << du << au << "" << "1 2" << formats << "NumerosInvalides";
    // 51 is beyond EuroMillions' 50 main numbers, and 13 on the star row is beyond its 12 stars.
    QTest::newRow("out of the drum") << du << au << "1 2 3 4 51" << "1 2" << formats << "NumerosInvalides";
    QTest::newRow("not a number") << du << au << "1 2 x 4 5" << "1 2" << formats << "NumerosInvalides";
    QTest::newRow("repeated") << du << au << "1 2 2 4 5" << "1 2" << formats << "NumerosRepetes";
    QTest::newRow("star out of the drum") << du << au << "1 2 3 4 5" << "1 13" << formats << "NumerosInvalides";
}

// A request the window refuses names why in a box and plays nothing.
void Historique1Test::demandeRefusee()
{
    QFETCH(QDate, du);
    QFETCH(QDate, au);
    QFETCH(QString, principal);
    QFETCH(QString, second);
    QFETCH(QString, section);
    QFETCH(QString, cle);
    Historique1* fenetre = ouvrir(QStringLiteral("euromillions"));
    QVERIFY(fenetre);
    controle<QDateEdit>(fenetre, "Date1")->setDate(du);
    controle<QDateEdit>(fenetre, "Date2")->setDate(au);
    controle<QLineEdit>(fenetre, "Text1")->setText(principal);
    controle<QLineEdit>(fenetre, "Text2")->setText(second);
    QString vu;
    // Registers the error box expected next, answers it Ok and captures its text. cleanup fails
    // the test if it never appears.
    m_fixture->plateforme.attendre(texte(Sections::Main, "MsgErreur"), Plateforme::Reponse::Ok,
        [&vu](const PlateformeTest::Boite& b) { vu = b.texte; });
    controle<QPushButton>(fenetre, "Command1")->click();
    // Compares only the key's text before its first figure, since the rest names values from the
    // request.
    QVERIFY2(vu.startsWith(debut(texte(section, qPrintable(cle)))), qPrintable(vu));
    QVERIFY(!fenetre->enCours());
    QVERIFY(!fenetre->retro());
}

// Cancelled, a run shows nothing of what it did; closed while it runs, the
// window lets its work go at once.
void Historique1Test::annuler()
{
    Historique1* fenetre = ouvrir(QStringLiteral("euromillions"));
    QVERIFY(fenetre);
    controle<QLineEdit>(fenetre, "Text1")->setText(QStringLiteral("1 2 3 4 5"));
    controle<QLineEdit>(fenetre, "Text2")->setText(QStringLiteral("1 2"));
    // The largest player count keeps the run going long enough to be cancelled while it works.
    fenetre->fixerJoueurs(Retro::JoueursMax);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(fenetre->enCours());
    QVERIFY(!controle<QPushButton>(fenetre, "Command1")->isEnabled());
    // Gives the run 100 ms to get under way before it is cancelled.
    QTest::qWait(100);
    QElapsedTimer chrono;
    chrono.start();
    controle<QPushButton>(fenetre, "Command2")->click();
    QVERIFY(!fenetre->enCours());
    // Cancelling must return within 2 s, so the window cannot wait for the run to finish on its
    // own.
    QVERIFY2(chrono.elapsed() < 2000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY(!fenetre->retro() && !fenetre->hasard() && !fenetre->strategie());
    // A cancelled run clears the table and every result, so no partial back-test is shown.
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid1")->rowCount(), 0);
    QCOMPARE(controle<QLabel>(fenetre, "Label9")->text(), texte(Sections::Historique, "Annule"));
    QVERIFY(controle<QPushButton>(fenetre, "Command1")->isEnabled());

    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(fenetre->enCours());
    chrono.restart();
    // Closing while a second run is in progress must also return within 2 s.
    fenetre->close();
    QVERIFY2(chrono.elapsed() < 2000, qPrintable(QString::number(chrono.elapsed())));
}

// A format whose eras are out of order judges no draw: the window says so
// and plays nothing.
void Historique1Test::epoquesFausses()
{
    QTemporaryDir dossier;
    QFile source(Dossiers::dossierSource() + QStringLiteral("/Formats/euromillions.json"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray octets = source.readAll();
    // Moves the start of the era that begins on 2011-05-10 to 2003-01-01, before the first era's
    // 2004-02-13, so the eras are no longer in date order.
    QVERIFY(octets.contains("\"from\": \"2011-05-10\""));
    octets.replace("\"from\": \"2011-05-10\"", "\"from\": \"2003-01-01\"");
    QFile copie(dossier.filePath(QStringLiteral("euromillions.json")));
    QVERIFY(copie.open(QIODevice::WriteOnly));
    copie.write(octets);
    copie.close();
    // The built-in format is pointed at the altered copy, so only its eras differ.
    Format format = integre(QStringLiteral("euromillions"));
    format.fichier = copie.fileName();

    // Built directly rather than through the simulation window, since that path would open the
    // shipped format and not the altered copy.
    Historique1 fenetre(m_fixture->contexte, format);
    QVERIFY(fenetre.histoire().tirages.isEmpty());
    QVERIFY(controle<QLabel>(&fenetre, "Label2")->text().startsWith(debut(texte(Sections::Historique, "EpoquesFausses"))));
    QVERIFY(!controle<QPushButton>(&fenetre, "Command1")->isEnabled());
    // Calling the click handler directly, past the disabled button, must still start nothing.
    fenetre.Command1_Click();
    QVERIFY(!fenetre.enCours());
}

void Historique1Test::enregistrer_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("png") << "png";
    QTest::newRow("csv") << "csv";
    QTest::newRow("pdf") << "pdf";
}

// Each file holds the back-test shown, and none is written before there is one.
void Historique1Test::enregistrer()
{
    QFETCH(QString, extension);
    Historique1* fenetre = ouvrir(QStringLiteral("euromillions"));
    QVERIFY(fenetre);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("retro.") + extension);
    const auto ecrire = [&] {
        return extension == QLatin1String("png") ? fenetre->enregistrerPng(chemin)
            : extension == QLatin1String("csv")  ? fenetre->enregistrerCsv(chemin)
                                                 : fenetre->enregistrerPdf(chemin);
    };
    // Before any run, each save answers false and leaves no file behind.
    QVERIFY(!ecrire());
    QVERIFY(!QFile::exists(chemin));
    QVERIFY(jouer(fenetre));
    QVERIFY(ecrire());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    if (extension == QLatin1String("png")) {
        // The PNG written is Picture1's image, at the same size.
        QCOMPARE(QImage::fromData(octets).size(), controle<ImageVies>(fenetre, "Picture1")->image().size());
    } else if (extension == QLatin1String("pdf")) {
        QVERIFY(octets.startsWith("%PDF"));
    } else {
        // One table: headings, keys, a row a tier; money in euros with a point.
        QVERIFY(octets.startsWith("\xEF\xBB\xBF"));
        const QStringList lignes = QString::fromUtf8(octets.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const Retro::Resultat& r = *fenetre->retro();
        // Two lines come before the tiers: the headings line and then the column keys, which is
        // why keys sit at lignes[1] and tiers start at lignes[2].
        QCOMPARE(lignes.size(), r.paliers.size() + 2);
        QCOMPARE(lignes[1], QStringLiteral("tier,count,expected_count,won,first_hit"));
        for (int i = 0; i < r.paliers.size(); ++i) {
            const QStringList champs = lignes[i + 2].split(QLatin1Char(','));
            const Retro::Palier& p = r.paliers[i];
            QCOMPARE(champs.value(1), QString::number(p.compte));
            // Cents are written as euros with a point and two decimals: 1234 gives "12.34" and 5
            // gives "0.05".
            QCOMPARE(champs.value(3), QStringLiteral("%1.%2").arg(p.gagne / 100).arg(p.gagne % 100, 2, 10, QLatin1Char('0')));
            // A tier never hit leaves the first_hit field empty.
            QCOMPARE(champs.value(4), p.premier.isValid() ? p.premier.toString(Qt::ISODate) : QString());
        }
    }
}

void Historique1Test::miseAJour_data()
{
    QTest::addColumn<bool>("servi");
    QTest::newRow("served") << true;
    QTest::newRow("not found") << false;
}

// An update keeps the operator's draws beside the settings and shows them;
// one that fails says why in a box and leaves the history shown as it was.
void Historique1Test::miseAJour()
{
    QFETCH(bool, servi);
    Historique1* fenetre = ouvrir(QStringLiteral("euromillions"));
    QVERIFY(fenetre);
    const int avant = fenetre->histoire().tirages.size();
    QFile source(m_fixture->programme(QStringLiteral("Historiques/euromillions.csv")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The header plus the first 30 lines of the built-in CSV, rejoined and ended with a newline,
    // so a successful update yields exactly 30 draws.
    const QByteArray trente = source.readAll().split('\n').mid(0, 31).join('\n') + '\n';
    ServeurHttp serveur;
    // Without this route the local server has nothing to give for the path, and the update fails.
    if (servi)
        serveur.repondre(QStringLiteral("/euromillions.csv"), ServeurHttp::Reponse::texte(trente));
    // The window's download address is pointed at the local server instead of its own source.
    fenetre->fixerAdresse(serveur.url(QStringLiteral("/euromillions.csv")));
    QString vu;
    // An error box is expected only when the download fails. Otherwise cleanup would report it as
    // unseen.
    if (!servi)
        m_fixture->plateforme.attendre(texte(Sections::Main, "MsgErreur"), Plateforme::Reponse::Ok,
            [&vu](const PlateformeTest::Boite& b) { vu = b.texte; });
    controle<QPushButton>(fenetre, "Command5")->click();
    auto* sources = controle<QComboBox>(fenetre, "Combo1");
    if (servi) {
        // After an update, the window shows the saved draws and selects the "saved" source.
        QCOMPARE(fenetre->histoire().tirages.size(), 30);
        QCOMPARE(sources->currentData().toString(), QStringLiteral("saved"));
        // Both figures are 30: all 30 draws of the file were kept.
        QCOMPARE(controle<QLabel>(fenetre, "Label9")->text(), texte(Sections::Historique, "MajFaite").arg(30).arg(30));
    } else {
        QVERIFY2(vu.startsWith(debut(texte(Sections::Historique, "MajEchec"))), qPrintable(vu));
        // The failure message starts with the update error text and ends with the download reason.
        QVERIFY(vu.endsWith(texte(Sections::Historique, "MajTelechargement")));
        QCOMPARE(fenetre->histoire().tirages.size(), avant);
        // A failed update adds no "saved" source and keeps the history it had before.
        QCOMPARE(sources->findData(QStringLiteral("saved")), -1);
    }
    // In either case the window can still run a back-test.
    QVERIFY(controle<QPushButton>(fenetre, "Command1")->isEnabled());
}

// The window takes the language chosen, its results and history kept.
void Historique1Test::changementDeLangue()
{
    Historique1* fenetre = ouvrir(QStringLiteral("euromillions"));
    QVERIFY(fenetre);
    QVERIFY(jouer(fenetre));
    // Switches the fixture to English and has Main apply it to the open windows. From here on,
    // texte reads the English file.
    m_fixture->langue(QStringLiteral("English"));
    m_main->AppLangue();
    // The title is rebuilt from the new language's template with the format's name.
    QCOMPARE(fenetre->windowTitle(), texte(Sections::Historique, "TitreFenetre").arg(QStringLiteral("EuroMillions")));
    QCOMPARE(controle<QComboBox>(fenetre, "Combo1")->currentText(), texte(Sections::Historique, "SourceIntegree"));
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid1")->horizontalHeaderItem(0)->text(),
        texte(Sections::Historique, "RetroColonnes").section(QLatin1Char('|'), 0, 0));
    // The back-test's summary is rewritten in the new language, so the earlier run's results are
    // still shown.
    QVERIFY(controle<QPlainTextEdit>(fenetre, "Text4")->toPlainText().startsWith(debut(texte(Sections::Historique, "RetroTitre"))));
}

QTEST_MAIN(Historique1Test)
#include "historique1_test.moc"
