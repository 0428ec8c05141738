/*
 * Checks how the main window starts, toggles its two start-up options, opens the statistics
 * window, quits, opens the donation address, and how the built program behaves when run for real.
 * In-process tests build a Fixture whose PlateformeTest is told with attendre which boxes to
 * expect and how to answer them, records boxes and opened addresses, and reports through ecarts()
 * whatever differed. Each test makes a Main from the fixture's context, runs Form_Initialize or
 * triggers actions, then checks the Registre's record, the menu marks, the open windows and the
 * settings file. Expected file contents come from ecritPour, which has SauverConfig write the
 * expected record. ProgrammeReel runs a copy of the built executable against the fixture's
 * settings folder and ends it with SIGTERM once the process catches that signal.
 */
#include "base/Adresses.h"
#include "base/Echec.h"
#include "base/Sections.h"
#include "game/Config.h"
#include "game/Configuration.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/Suite.h"
#include "windows/Main.h"
#include "windows/Regles1.h"
#include "windows/Stat.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

using Fenetres::enfant;
using Reponse = Plateforme::Reponse;

namespace {

// One of the two start-up options of the Options menu: its item, the key of
// its question, its flag and how the record changes it, the other option's
// flag that it leaves alone, and the report ID of its command.
struct Option {
    // Object name of the option's QAction in the main window.
    const char* element;
    const char* question;
    // Pointers to members, so one table row can reach either flag of the record. The other
    // option's flag is checked to be unchanged after the toggle.
    qint16 EnregistrementConfig::*drapeau;
    // Registre member called through this pointer to set the flag before the toggle.
    void (Registre::*changer)(bool);
    qint16 EnregistrementConfig::*autre;
    // Text the error report must contain when the toggle fails while its question is open.
    const char* rapport;
};

const Option MajAuDemarrage { "OptUpdate", "OptUpd", &EnregistrementConfig::UpdateAtStart,
    &Registre::changerUpdateAtStart, &EnregistrementConfig::StatsAtStart, "ID : 8" };
const Option StatsAuDemarrage { "Affichestat", "OptStat", &EnregistrementConfig::StatsAtStart,
    &Registre::changerStatsAtStart, &EnregistrementConfig::UpdateAtStart, "ID : 0" };

} // namespace

// Lets the answer and the option be columns of the data tables.
Q_DECLARE_METATYPE(Plateforme::Reponse)
Q_DECLARE_METATYPE(Option)

class DemarrageTest : public Suite {
    Q_OBJECT
private slots:
    void premierDemarrage();
    void demarrage_data();
    void demarrage();
    void chargementEchoue();
    void fichierTenu();
    void bascules_data();
    void bascules();
    void basculeEnPanne_data();
    void basculeEnPanne();
    void statistiques();
    void quitterFermeToutPuisEcritUneFois();
    void ecritureEchouee();
    void don();
    void donImpossible();

    // These five run the built executable as a separate process instead of a Main inside the test.
    void programmePremierPuisSecondLancement();
    void programmeFichierTenu();
    void programmeChargementEchoue();
    void programmeDossierEnLectureSeule();
    void programmeDisquePlein();
};

namespace {

// Neither the update check nor a report may reach the network.
void horsLigne(const Fixture& f)
{
    // Both files point at the local machine, so an update check or a report made during a test
    // stays off the network.
    f.ecrire(QStringLiteral("Update.cfg"), "Url=http://127.0.0.1:1/version.txt\r\nVers=Version.txt\r\n");
    f.ecrire(QStringLiteral("Rapport.cfg"), "[Vrel - Vobi - Rapport]\r\nUrl=http://127.0.0.1:1/bug.php\r\nAcces=vuno\r\n");
}

// The error box's title in the language file in use.
QString titreRapport(const Fixture& f)
{
    // Failure boxes are expected under this title: the language file's MsgErreur text followed by
    // " [BUG]".
    return f.texte(Sections::Main, QStringLiteral("MsgErreur")) + QStringLiteral(" [BUG]");
}

// The settings file as SauverConfig writes `config`, composed in a folder
// of its own.
QByteArray ecritPour(const EnregistrementConfig& config)
{
    // The temporary folder and what SauverConfig writes into it are removed on return, after the
    // bytes are read. The third argument is a default-constructed record.
    QTemporaryDir ailleurs;
    const QString chemin = ailleurs.filePath(QStringLiteral("Vobi v2.ini"));
    Fonctions::SauverConfig(chemin, config, EnregistrementConfig {});
    QFile fichier(chemin);
    // A write that made no file gives an empty array, so the comparison then fails instead of
    // crashing.
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Each field is passed as raw text, so values that cannot be read, such as "abc" or "40000", can
// be written into TirageTotal. The TirageDe counts are fixed at 1 and six zeros.
QByteArray reglages(const QByteArray& langue, const QByteArray& stats, const QByteArray& maj, const QByteArray& total)
{
    return "[Vrel - Vobi v2.0 - Config]\r\nLangue=" + langue + "\r\nStatsAtStart=" + stats
        + "\r\nUpdateAtStart=" + maj + "\r\n[Vrel - Vobi v2.0 - Stats]\r\nTirageTotal=" + total
        + "\r\nTirageDe1=1\r\nTirageDe2=0\r\nTirageDe3=0\r\nTirageDe4=0\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=0\r\n";
}

// Watches the events of every object of the application.
class Espion : public QObject {
public:
    // Installed on the application, so every object's events pass through the action. The
    // destructor removes the filter, so a block scope bounds the spying.
    explicit Espion(std::function<void(QObject*, QEvent*)> action)
        : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~Espion() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        m_action(objet, evenement);
        // Returning false lets every event through unchanged.
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_action;
};

// The start-up sequence of `m` with the settings file as the fixture left
// it, checked against what it should load and show; the shut-down then
// writes back what was loaded.
void demarrerPuisFermer(Fixture& f, const QString& langue, bool stats, bool maj, int total)
{
    horsLigne(f);
    PlateformeTest& p = f.plateforme;
    Main m(f.contexte);
    // Looked up before Form_Initialize, so the spy can read its text at the moment Stat is shown.
    auto* quitter = enfant<QAction>(&m, QStringLiteral("Quitter"));
    // The statistics window comes before the language texts.
    bool statAvantTextes = false;
    {
        // An empty Quitter text when Stat is shown means the language texts were not applied yet.
        // With stats on, the flag must end true; with stats off, Stat is never shown and it stays
        // false.
        Espion espion([&](QObject* objet, QEvent* evenement) {
            if (evenement->type() == QEvent::Show && objet->objectName() == QLatin1String("Stat"))
                statAvantTextes = quitter->text().isEmpty();
        });
        // The spy's block ends right after start-up, so later events are not watched.
        m.Form_Initialize();
    }

    // The platform double's ecarts() is empty when nothing differed from the expected boxes; its
    // text becomes the failure message.
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    const EnregistrementConfig& config = f.registre.Config;
    QCOMPARE(config.Langue, langue);
    QCOMPARE(config.StatsAtStart, stats ? Config::Vrai : Config::Faux);
    QCOMPARE(config.UpdateAtStart, maj ? Config::Vrai : Config::Faux);
    // Narrowed to qint16 before comparing with the int from the table.
    QCOMPARE(qint16(config.TirageTotal), total);
    // The language file must be the program folder's Langues/<language>.lng, e.g.
    // Langues/English.lng.
    QCOMPARE(f.fichierLangue.chemin(), f.programme(QStringLiteral("Langues/") + langue + QStringLiteral(".lng")));
    QCOMPARE(enfant<QAction>(&m, QStringLiteral("OptUpdate"))->isChecked(), maj);
    QCOMPARE(enfant<QAction>(&m, QStringLiteral("Affichestat"))->isChecked(), stats);
    QCOMPARE(Fenetres::ouvertes<Stat>().size(), stats ? 1 : 0);
    QCOMPARE(statAvantTextes, stats);
    QVERIFY(!quitter->text().isEmpty());
    QCOMPARE(quitter->text(), f.texte(Sections::Main, QStringLiteral("Quitter")));

    // Copied before close, because config is a reference into the registre. The expected bytes are
    // SauverConfig's output for exactly what start-up loaded.
    const EnregistrementConfig charge = config;
    m.close();
    QCOMPARE(f.lireReglages(), ecritPour(charge));
}

} // namespace

void DemarrageTest::premierDemarrage()
{
    Fixture f;
    // No settings file was written, so start-up expects Francais, no statistics, update on and a
    // total of 0.
    demarrerPuisFermer(f, QStringLiteral("Francais"), false, true, 0);
}

void DemarrageTest::demarrage_data()
{
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("langue");
    QTest::addColumn<bool>("stats");
    QTest::addColumn<bool>("maj");
    QTest::addColumn<int>("total");

    QTest::newRow("statistics at start, no update") << reglages("English", "True", "False", "4") << "English"
                                                    << true << false << 4;
    QTest::newRow("update at start, no statistics") << reglages("Francais", "False", "True", "9") << "Francais"
                                                    << false << true << 9;
}

void DemarrageTest::demarrage()
{
    QFETCH(QByteArray, fichier);
    QFETCH(QString, langue);
    QFETCH(bool, stats);
    QFETCH(bool, maj);
    QFETCH(int, total);

    Fixture f;
    f.ecrireReglages(fichier);
    demarrerPuisFermer(f, langue, stats, maj, total);
}

void DemarrageTest::chargementEchoue()
{
    Fixture f;
    horsLigne(f);
    PlateformeTest& p = f.plateforme;
    // "abc" cannot be read as TirageTotal, so loading is expected to fail and one report box to be
    // answered No.
    const QByteArray fichier = reglages("English", "True", "False", "abc");
    f.ecrireReglages(fichier);
    // No language file is known yet: the report's own texts are empty.
    p.attendre(QStringLiteral(" [BUG]"), Reponse::Non);

    Main m(f.contexte);
    m.Form_Initialize();

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    // ID : 3 is the report ID this failed load must carry.
    QVERIFY(p.boites.first().texte.contains(QStringLiteral("ID : 3")));
    const EnregistrementConfig& config = f.registre.Config;
    // The language and flags read before the bad total stay in the record and the total stays 0.
    // Yet no menu mark is set, no Stat window opens and no language file is chosen.
    QCOMPARE(config.Langue, QStringLiteral("English"));
    QCOMPARE(config.StatsAtStart, Config::Vrai);
    QCOMPARE(config.UpdateAtStart, Config::Faux);
    QCOMPARE(qint16(config.TirageTotal), 0);
    QCOMPARE(f.fichierLangue.chemin(), QString());
    QVERIFY(!enfant<QAction>(&m, QStringLiteral("OptUpdate"))->isChecked());
    QVERIFY(!enfant<QAction>(&m, QStringLiteral("Affichestat"))->isChecked());
    QVERIFY(Fenetres::ouvertes<Stat>().isEmpty());
    // The design texts.
    QCOMPARE(enfant<QAction>(&m, QStringLiteral("Quitter"))->text(), QString());
    QCOMPARE(enfant<QPushButton>(&m, QStringLiteral("Command1"))->text(), QString());
    QCOMPARE(enfant<QAction>(&m, QStringLiteral("mnu_don"))->text(), QStringLiteral("Don"));

    m.close();
    // Closing after a failed load leaves the player's file byte for byte as it was.
    QCOMPARE(f.lireReglages(), fichier);
}

void DemarrageTest::fichierTenu()
{
    Fixture f;
    horsLigne(f);
    const QByteArray fichier = reglages("English", "True", "False", "5");
    f.ecrireReglages(fichier);
    QProcess lecteur;
    // Another process keeps the settings file open. Start-up is then expected to raise no box and
    // to run with Francais, a total of 0 and update on, the first-start values.
    QVERIFY(Fixture::tenirOuvert(lecteur, Fonctions::CheminConfig()));

    Main m(f.contexte);
    m.Form_Initialize();
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
    QCOMPARE(f.registre.Config.Langue, QStringLiteral("Francais"));
    QCOMPARE(qint16(f.registre.Config.TirageTotal), 0);
    QVERIFY(enfant<QAction>(&m, QStringLiteral("OptUpdate"))->isChecked());

    // The player's statistics stay as they were, also once the file is free.
    lecteur.kill();
    // Waiting for the holder to end frees the file before close could try to write it.
    lecteur.waitForFinished();
    m.close();
    // Even with the file free, close writes nothing over a file that start-up could not read.
    QCOMPARE(f.lireReglages(), fichier);
}

namespace {

// The option's flag and mark put on `avant`, and its question expected with
// its buttons and the answer to give; `pendant` runs while it is open.
QAction* preparerBascule(Fixture& f, Main& m, const Option& option, bool avant, Reponse reponse,
    std::function<void()> pendant = {})
{
    // Sets the flag through Registre and the menu mark to the state before the toggle, then queues
    // the question box the toggle must raise.
    QAction* action = enfant<QAction>(&m, QString::fromLatin1(option.element));
    (f.registre.*option.changer)(avant);
    action->setChecked(avant);
    const QString question = f.texte(Sections::Main, QString::fromLatin1(option.question));
    // The box is expected under the OptionsTitre text and answered with the given answer. The
    // check runs while the box is open: its text must be the option's question, with Yes and No
    // buttons and no icon; then pendant runs, so a failure raised there happens before any answer.
    f.plateforme.attendre(f.texte(Sections::Main, QStringLiteral("OptionsTitre")), reponse,
        [question, pendant](const PlateformeTest::Boite& boite) {
            QCOMPARE(boite.texte, question);
            QCOMPARE(boite.boutons, Plateforme::Boutons::OuiNon);
            QCOMPARE(boite.icone, Plateforme::Icone::Aucune);
            if (pendant)
                pendant();
        });
    return action;
}

} // namespace

void DemarrageTest::bascules_data()
{
    QTest::addColumn<Option>("option");
    QTest::addColumn<bool>("avant");
    QTest::addColumn<Reponse>("reponse");
    QTest::addColumn<bool>("apres");

    // The answer alone decides the result: No turns update off from on, and Yes keeps statistics
    // on.
    QTest::newRow("update: No takes it off") << MajAuDemarrage << true << Reponse::Non << false;
    QTest::newRow("update: Yes puts it on") << MajAuDemarrage << false << Reponse::Oui << true;
    QTest::newRow("stats: Yes again keeps it on") << StatsAuDemarrage << true << Reponse::Oui << true;
    QTest::newRow("stats: No keeps it off") << StatsAuDemarrage << false << Reponse::Non << false;
}

void DemarrageTest::bascules()
{
    QFETCH(Option, option);
    QFETCH(bool, avant);
    QFETCH(Reponse, reponse);
    QFETCH(bool, apres);

    Fixture f;
    f.langue();
    Main m(f.contexte);
    QAction* action = preparerBascule(f, m, option, avant, reponse);
    // The other option's flag is saved before the trigger and must come out the same.
    const qint16 autre = f.registre.Config.*option.autre;
    action->trigger();

    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
    QCOMPARE(f.registre.Config.*option.drapeau, apres ? Config::Vrai : Config::Faux);
    QCOMPARE(action->isChecked(), apres);
    QCOMPARE(f.registre.Config.*option.autre, autre);
    // Toggling either option never opens the statistics window.
    QVERIFY(Fenetres::ouvertes<Stat>().isEmpty());
}

void DemarrageTest::basculeEnPanne_data()
{
    QTest::addColumn<Option>("option");
    QTest::addColumn<bool>("avant");
    QTest::addColumn<Reponse>("reponse");  // never given

    QTest::newRow("update") << MajAuDemarrage << false << Reponse::Oui;
    QTest::newRow("stats") << StatsAuDemarrage << true << Reponse::Non;
}

// A failure while the question is open, before its answer: reported under
// the command's ID, flag and mark as they were.
void DemarrageTest::basculeEnPanne()
{
    QFETCH(Option, option);
    QFETCH(bool, avant);
    QFETCH(Reponse, reponse);

    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main m(f.contexte);
    QAction* action = preparerBascule(f, m, option, avant, reponse,
        [] { Echec::lever(Erreurs::EntreeSortie, QStringLiteral("Essai")); });
    // A second box is expected after the question: the error report, answered No.
    p.attendre(titreRapport(f), Reponse::Non);
    const qint16 autre = f.registre.Config.*option.autre;
    action->trigger();

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    // The report is the last box and must carry the option's own report ID.
    QVERIFY(p.boites.last().texte.contains(QLatin1String(option.rapport)));
    // Flag and mark are both back at the state before the toggle.
    QCOMPARE(f.registre.Config.*option.drapeau, avant ? Config::Vrai : Config::Faux);
    QCOMPARE(action->isChecked(), avant);
    QCOMPARE(f.registre.Config.*option.autre, autre);
    QVERIFY(Fenetres::ouvertes<Stat>().isEmpty());
}

void DemarrageTest::statistiques()
{
    Fixture f;
    f.langue();
    Main m(f.contexte);
    auto* statistique = enfant<QAction>(&m, QStringLiteral("Statistique"));
    statistique->trigger();
    const QList<Stat*> premiere = Fenetres::ouvertes<Stat>();
    QCOMPARE(premiere.size(), 1);
    // A second trigger brings up no second window: the list holds the same single Stat.
    statistique->trigger();
    QCOMPARE(Fenetres::ouvertes<Stat>(), premiere);
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
    m.close();
}

void DemarrageTest::quitterFermeToutPuisEcritUneFois()
{
    Fixture f;
    horsLigne(f);
    Main m(f.contexte);
    m.Form_Initialize();
    // Shown, so that Quitter's effect of hiding the window can be checked.
    m.show();
    enfant<QAction>(&m, QStringLiteral("Statistique"))->trigger();
    enfant<QAction>(&m, QStringLiteral("Regles"))->trigger();
    QCOMPARE(Fenetres::ouvertes<Stat>().size(), 1);
    QCOMPARE(Fenetres::ouvertes<Regles1>().size(), 1);

    QStringList fermees;
    {
        Espion espion([&](QObject* objet, QEvent* evenement) {
            // Each closed widget other than the main window is recorded with whether the settings
            // file existed at that moment. After sorting, both entries must read "before", so the
            // other windows close before the write.
            if (evenement->type() == QEvent::Close && objet->isWidgetType() && objet != &m)
                fermees.append(objet->objectName() + (QFile::exists(Fonctions::CheminConfig()) ? " after" : " before"));
        });
        enfant<QAction>(&m, QStringLiteral("Quitter"))->trigger();
    }
    fermees.sort();
    QCOMPARE(fermees, QStringList({ QStringLiteral("Regles1 before"), QStringLiteral("Stat before") }));
    QVERIFY(!m.isVisible());
    QVERIFY(QFile::exists(Fonctions::CheminConfig()));

    // Once only: another close of the window writes nothing more.
    QFile::remove(Fonctions::CheminConfig());
    // A second close finds the file still removed, so the settings are written only once.
    m.close();
    QVERIFY(!QFile::exists(Fonctions::CheminConfig()));
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
}

void DemarrageTest::ecritureEchouee()
{
    Fixture f;
    horsLigne(f);
    PlateformeTest& p = f.plateforme;
    Main m(f.contexte);
    m.Form_Initialize();
    m.show();
    // A file where the settings folder should be.
    QFile bloc(QFileInfo(Fonctions::CheminConfig()).path());
    QVERIFY(bloc.open(QIODevice::WriteOnly));
    bloc.close();
    p.attendre(titreRapport(f), Reponse::Non);

    enfant<QAction>(&m, QStringLiteral("Quitter"))->trigger();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    // ID : 5 is the report ID the failed shut-down write must carry, and the window still hides.
    QVERIFY(p.boites.first().texte.contains(QStringLiteral("ID : 5")));
    QVERIFY(!m.isVisible());
}

void DemarrageTest::don()
{
    Fixture f;
    f.langue();
    Main m(f.contexte);
    enfant<QAction>(&m, QStringLiteral("mnu_don"))->trigger();
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
    // Exactly one address is opened: the donation address from Adresses::Don.
    QCOMPARE(f.plateforme.adresses, QStringList { QString::fromLatin1(Adresses::Don) });
}

// An opener that cannot start: reported under the command's ID.
void DemarrageTest::donImpossible()
{
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    // The double cannot launch the opener, so the donation is reported under ID : 28 and no
    // address is recorded.
    p.lancementImpossible = true;
    p.attendre(titreRapport(f), Reponse::Non);
    Main m(f.contexte);
    enfant<QAction>(&m, QStringLiteral("mnu_don"))->trigger();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QVERIFY(p.boites.first().texte.contains(QStringLiteral("ID : 28")));
    QVERIFY(p.adresses.isEmpty());
}

namespace {

// The built program in a folder of its own, run with the fixture's settings
// folder, offscreen, and ended the way a desktop session ends it.
class ProgrammeReel {
public:
    // Copies the executable, both language files and Version.txt from the built program's folder
    // into a temporary folder. It then writes the same offline Update.cfg and Rapport.cfg as
    // horsLigne. The folder and all its files go away with the object.
    explicit ProgrammeReel(const Fixture& fixture)
        : m_fixture(fixture)
    {
        const QDir source = QFileInfo(QStringLiteral(VOBI_PROGRAMME)).absoluteDir();
        m_programme = m_dossier.filePath(QFileInfo(QStringLiteral(VOBI_PROGRAMME)).fileName());
        QFile::copy(QStringLiteral(VOBI_PROGRAMME), m_programme);
        QDir(m_dossier.path()).mkdir(QStringLiteral("Langues"));
        for (const QString& nom : { QStringLiteral("Langues/Francais.lng"), QStringLiteral("Langues/English.lng"),
                 QStringLiteral("Version.txt") })
            QFile::copy(source.filePath(nom), m_dossier.filePath(nom));
        ecrire(QStringLiteral("Update.cfg"), "Url=http://127.0.0.1:1/version.txt\r\nVers=Version.txt\r\n");
        ecrire(QStringLiteral("Rapport.cfg"), "[Vrel - Vobi - Rapport]\r\nUrl=http://127.0.0.1:1/bug.php\r\nAcces=vuno\r\n");
    }

    // Starts the program, waits until it listens for the end of the
    // session, then asks it to end and waits until it has.
    void lancerPuisTerminer(const std::function<void()>& avantExec = {})
    {
        QProcess processus;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // Sends the program's settings folder to the fixture's, so tests can write and read the
        // file it loads and saves.
        environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), m_fixture.reglages());
        // The offscreen platform lets the window open without a display.
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        processus.setProcessEnvironment(environnement);
        processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The modifier runs in the child after fork and before exec, so limits it sets apply to
        // the program alone.
        if (avantExec)
            processus.setChildProcessModifier(avantExec);
        processus.start(m_programme, {});
        QVERIFY(processus.waitForStarted());
        const auto pid = static_cast<pid_t>(processus.processId());
        // Waits up to 10 s until the process catches SIGTERM. A SIGTERM sent earlier would be
        // handled by the default action, which kills the process and fails the normal-exit check
        // below.
        QTRY_VERIFY_WITH_TIMEOUT(attendSigterm(pid), 10000);
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QVERIFY(processus.waitForFinished(20000));
        // A normal exit with code 0 shows the program's own handler ended it, not the signal's
        // default action.
        QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
        QCOMPARE(processus.exitCode(), 0);
    }

private:
    void ecrire(const QString& nom, const QByteArray& contenu)
    {
        QFile f(m_dossier.filePath(nom));
        // QVERIFY in this void helper returns from the helper only, so a failed open ends the
        // write, not the test.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }

    // Whether the process catches SIGTERM, as read from its caught-signals mask.
    static bool attendSigterm(pid_t pid)
    {
        // Linux's per-process status file, which lists the caught-signal mask.
        QFile statut(QStringLiteral("/proc/%1/status").arg(pid));
        if (!statut.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& ligne : statut.readAll().split('\n')) {
            if (ligne.startsWith("SigCgt:"))
                return (ligne.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
        }
        return false;
    }

    // Held by reference: the fixture must outlive this object.
    const Fixture& m_fixture;
    QTemporaryDir m_dossier;
    QString m_programme;
};

} // namespace

void DemarrageTest::programmePremierPuisSecondLancement()
{
    Fixture f;
    ProgrammeReel programme(f);

    // The first run finds no settings file and is expected to write the default record with
    // Francais and update on.
    programme.lancerPuisTerminer();
    EnregistrementConfig attendu;
    attendu.Langue = QStringLiteral("Francais");
    attendu.UpdateAtStart = Config::Vrai;
    QCOMPARE(f.lireReglages(), ecritPour(attendu));

    // Written by hand: the second run must have read every value to write
    // them back in its own layout.
    f.ecrireReglages("[vrel - vobi v2.0 - config]\r\nlangue = English\r\nStatsAtStart = 1\r\nUpdateAtStart=false\r\n"
                   "[Vrel - Vobi v2.0 - Stats]\r\nTirageTotal=42\r\nTirageDe1=20\r\nTirageDe2=9\r\nTirageDe3=2\r\n"
                   "TirageDe4=1\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=-1\r\n");
    // The hand-written file uses lower-case section and key names, spaces around "=", "1" and
    // "false". The second run must read all of these and write them back in SauverConfig's layout.
    // TirageDe5 and TirageDe6 stay 0, and TirageDe7 keeps −1.
    programme.lancerPuisTerminer();
    attendu.Langue = QStringLiteral("English");
    attendu.StatsAtStart = Config::Vrai;
    attendu.UpdateAtStart = Config::Faux;
    attendu.TirageTotal = 42;
    attendu.TirageDe1 = 20;
    attendu.TirageDe2 = 9;
    attendu.TirageDe3 = 2;
    attendu.TirageDe4 = 1;
    attendu.TirageDe7 = -1;
    QCOMPARE(f.lireReglages(), ecritPour(attendu));
}

void DemarrageTest::programmeFichierTenu()
{
    Fixture f;
    ProgrammeReel programme(f);
    const QByteArray fichier = reglages("English", "True", "False", "5");
    f.ecrireReglages(fichier);
    QProcess lecteur;
    // The file is held open while the program runs. After a normal end the file must be exactly as
    // written.
    QVERIFY(Fixture::tenirOuvert(lecteur, Fonctions::CheminConfig()));

    programme.lancerPuisTerminer();
    lecteur.kill();
    lecteur.waitForFinished();
    QCOMPARE(f.lireReglages(), fichier);
}

void DemarrageTest::programmeChargementEchoue()
{
    Fixture f;
    ProgrammeReel programme(f);
    // A total of 40000 is expected to make loading fail. The error box is then open when SIGTERM
    // arrives, and the file stays as written.
    const QByteArray fichier = reglages("English", "True", "False", "40000");
    f.ecrireReglages(fichier);

    // The error box holds the start-up; the end of the session gets through it.
    programme.lancerPuisTerminer();
    QCOMPARE(f.lireReglages(), fichier);
}

namespace {

// The real program's shut-down write fails, the way `panne` makes it fail:
// the file stays as the player left it, with nothing beside it. The file
// loads well, but in a layout of its own that a successful write would
// change.
void ecritureEchoueeGardeLeFichier(const std::function<void(ProgrammeReel&, const QString& dossier)>& panne)
{
    Fixture f;
    ProgrammeReel programme(f);
    // The leading comment line gives the file a layout that any successful write would change, so
    // equal bytes show no write happened.
    const QByteArray fichier = "; kept by hand\r\n" + reglages("English", "0", "0", "7");
    f.ecrireReglages(fichier);
    const QString dossier = QFileInfo(Fonctions::CheminConfig()).path();

    panne(programme, dossier);
    // Owner permissions are restored before reading, so the folder can be listed and cleaned up
    // after the read-only case.
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(f.lireReglages(), fichier);
    // Hidden files included, the folder must hold the settings file alone, so a failed write
    // leaves no temporary or partial file.
    QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Vobi v2.ini") });
}

} // namespace

void DemarrageTest::programmeDossierEnLectureSeule()
{
    // Root ignores the folder permissions, so the write would not fail and the test is skipped.
    if (::geteuid() == 0)
        QSKIP("permissions do not stop root from writing");
    ecritureEchoueeGardeLeFichier([](ProgrammeReel& programme, const QString& dossier) {
        // Without owner write permission on the folder, no file can be created or renamed in it.
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner);
        programme.lancerPuisTerminer();
    });
}

void DemarrageTest::programmeDisquePlein()
{
    ecritureEchoueeGardeLeFichier([](ProgrammeReel& programme, const QString&) {
        programme.lancerPuisTerminer([] {
            // Runs in the child before exec: files stop growing past 64
            // bytes, and the write fails instead of killing the process.
            ::signal(SIGXFSZ, SIG_IGN);
            // Limits files the program writes to 64 bytes, less than the settings file, so its
            // write fails partway. With SIGXFSZ ignored, that write returns an error instead of
            // ending the process.
            const rlimit limite { 64, 64 };
            ::setrlimit(RLIMIT_FSIZE, &limite);
        });
    });
}

QTEST_MAIN(DemarrageTest)
#include "demarrage_test.moc"
