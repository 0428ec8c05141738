#include "files/Configuration.h"
#include "files/Profil.h"
#include "game/Adresses.h"
#include "game/Config.h"
#include "game/Main.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "windows/Regles1.h"
#include "windows/Stat.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Fonctions;
using Reponse = Plateforme::Reponse;

Q_DECLARE_METATYPE(Plateforme::Reponse)

class DemarrageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void demarrage_data();
    void demarrage();
    void chargementEchoue();
    void fichierTenu();
    void bascules_data();
    void bascules();
    void statistiques();
    void quitterFermeToutPuisEcritUneFois();
    void ecritureEchouee();
    void don_data();
    void don();

    void programmePremierPuisSecondLancement();
    void programmeFichierTenu();
    void programmeChargementEchoue();
    void programmeEcritureEchouee_data();
    void programmeEcritureEchouee();
};

namespace {

const QString SectionMain = QStringLiteral("Vrel - Vobi - Main");
const QString TitreRapport = QStringLiteral("Erreur [BUG]");

// Neither the update check nor a report may reach the network.
void horsLigne(const Fixture& f)
{
    f.ecrire(QStringLiteral("Update.cfg"), "Url=http://127.0.0.1:1/version.txt\r\nVers=Version.txt\r\n");
    f.ecrire(QStringLiteral("Rapport.cfg"), "[Vrel - Vobi - Rapport]\r\nUrl=http://127.0.0.1:1/bug.php\r\nAcces=vuno\r\n");
}

// The settings file as SauverConfig writes `config`, composed in a folder
// of its own; Config is left as it was.
QByteArray ecritPour(const EnregistrementConfig& config)
{
    QTemporaryDir ailleurs;
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    const EnregistrementConfig avant = Config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ailleurs.path()));
    Config = config;
    SauverConfig();
    QFile fichier(CheminConfig());
    const QByteArray octets = fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    Config = avant;
    qputenv("XDG_CONFIG_HOME", xdg);
    return octets;
}

QByteArray reglages(const QByteArray& langue, const QByteArray& stats, const QByteArray& maj, const QByteArray& total)
{
    return "[Vrel - Vobi v2.0 - Config]\r\nLangue=" + langue + "\r\nStatsAtStart=" + stats
        + "\r\nUpdateAtStart=" + maj + "\r\n[Vrel - Vobi v2.0 - Stats]\r\nTirageTotal=" + total
        + "\r\nTirageDe1=1\r\nTirageDe2=0\r\nTirageDe3=0\r\nTirageDe4=0\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=0\r\n";
}

// Watches the events of every object of the application.
class Espion : public QObject {
public:
    explicit Espion(std::function<void(QObject*, QEvent*)> action)
        : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~Espion() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        m_action(objet, evenement);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_action;
};

} // namespace

void DemarrageTest::cleanup()
{
    const QStringList ouvertes = Fenetres::fermerToutes();
    QVERIFY2(ouvertes.isEmpty(), qPrintable(ouvertes.join(QLatin1String(", "))));
}

void DemarrageTest::demarrage_data()
{
    QTest::addColumn<QByteArray>("fichier");  // null: no settings file
    QTest::addColumn<QString>("langue");
    QTest::addColumn<bool>("stats");
    QTest::addColumn<bool>("maj");
    QTest::addColumn<int>("total");

    QTest::newRow("first start") << QByteArray() << "Francais" << false << true << 0;
    QTest::newRow("statistics at start, no update") << reglages("English", "True", "False", "4") << "English"
                                                    << true << false << 4;
}

void DemarrageTest::demarrage()
{
    QFETCH(QByteArray, fichier);
    QFETCH(QString, langue);
    QFETCH(bool, stats);
    QFETCH(bool, maj);
    QFETCH(int, total);

    Fixture f;
    horsLigne(f);
    PlateformeTest p;
    if (!fichier.isNull())
        f.ecrireReglages(fichier);

    Main m;
    QString quitterQuandStat = QStringLiteral("Stat never shown");
    {
        Espion espion([&](QObject* objet, QEvent* evenement) {
            if (evenement->type() == QEvent::Show && objet->objectName() == QLatin1String("Stat"))
                quitterQuandStat = m.Quitter->text();
        });
        m.Form_Initialize();
    }

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(Config.Langue, langue);
    QCOMPARE(Config.StatsAtStart, stats ? Vrai : Faux);
    QCOMPARE(Config.UpdateAtStart, maj ? Vrai : Faux);
    QCOMPARE(qint16(Config.TirageTotal), total);
    QCOMPARE(FichierLangue, f.programme(QStringLiteral("Langues/") + langue + QStringLiteral(".lng")));
    QCOMPARE(m.OptUpdate->isChecked(), maj);
    QCOMPARE(m.Affichestat->isChecked(), stats);
    QCOMPARE(Fenetres::ouvertes<Stat>().size(), stats ? 1 : 0);
    // The statistics window comes before the language texts.
    if (stats)
        QCOMPARE(quitterQuandStat, QString());
    QVERIFY(!m.Quitter->text().isEmpty());
    QCOMPARE(m.Quitter->text(), TexteLangue(SectionMain, QStringLiteral("Quitter")));

    const EnregistrementConfig charge = Config;
    m.close();
    QCOMPARE(f.lireReglages(), ecritPour(charge));
}

void DemarrageTest::chargementEchoue()
{
    Fixture f;
    horsLigne(f);
    PlateformeTest p;
    const QByteArray fichier = reglages("English", "True", "False", "abc");
    f.ecrireReglages(fichier);
    // No language file is known yet: the report's own texts are empty.
    p.attendre(QStringLiteral(" [BUG]"), Reponse::Non);

    Main m;
    m.Form_Initialize();

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QVERIFY(p.boites.first().texte.contains(QStringLiteral("ID : 3")));
    QCOMPARE(Config.Langue, QStringLiteral("English"));
    QCOMPARE(Config.StatsAtStart, Vrai);
    QCOMPARE(Config.UpdateAtStart, Faux);
    QCOMPARE(qint16(Config.TirageTotal), 0);
    QCOMPARE(FichierLangue, QString());
    QVERIFY(!m.OptUpdate->isChecked());
    QVERIFY(!m.Affichestat->isChecked());
    QVERIFY(Fenetres::ouvertes<Stat>().isEmpty());
    QCOMPARE(m.Quitter->text(), QString());
    QCOMPARE(m.Command1->text(), QString());
    QCOMPARE(m.mnu_don->text(), QStringLiteral("Don"));

    m.close();
    QCOMPARE(f.lireReglages(), fichier);
}

void DemarrageTest::fichierTenu()
{
    Fixture f;
    horsLigne(f);
    PlateformeTest p;
    const QByteArray fichier = reglages("English", "True", "False", "5");
    f.ecrireReglages(fichier);
    QProcess lecteur;
    QVERIFY(Fixture::tenirOuvert(lecteur, CheminConfig()));

    Main m;
    m.Form_Initialize();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(Config.Langue, QStringLiteral("Francais"));
    QCOMPARE(qint16(Config.TirageTotal), 0);
    QVERIFY(m.OptUpdate->isChecked());

    // The player's statistics stay as they were, also once the file is free.
    lecteur.kill();
    lecteur.waitForFinished();
    m.close();
    QCOMPARE(f.lireReglages(), fichier);
}

void DemarrageTest::bascules_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("avant");
    QTest::addColumn<Reponse>("reponse");
    QTest::addColumn<bool>("panne");  // the box fails before its answer
    QTest::addColumn<bool>("apres");

    QTest::newRow("update: No takes it off") << "OptUpdate" << true << Reponse::Non << false << false;
    QTest::newRow("update: Yes puts it on") << "OptUpdate" << false << Reponse::Oui << false << true;
    QTest::newRow("update: failure before the answer") << "OptUpdate" << false << Reponse::Oui << true << false;
    QTest::newRow("stats: Yes again keeps it on") << "Affichestat" << true << Reponse::Oui << false << true;
    QTest::newRow("stats: No keeps it off") << "Affichestat" << false << Reponse::Non << false << false;
    QTest::newRow("stats: failure before the answer") << "Affichestat" << true << Reponse::Non << true << true;
}

void DemarrageTest::bascules()
{
    QFETCH(QString, element);
    QFETCH(bool, avant);
    QFETCH(Reponse, reponse);
    QFETCH(bool, panne);
    QFETCH(bool, apres);

    Fixture f;
    f.langue();
    PlateformeTest p;
    Main m;
    const bool maj = element == QLatin1String("OptUpdate");
    QAction* action = maj ? m.OptUpdate : m.Affichestat;
    qint16& drapeau = maj ? Config.UpdateAtStart : Config.StatsAtStart;
    const qint16 autre = maj ? Config.StatsAtStart : Config.UpdateAtStart;
    drapeau = avant ? Vrai : Faux;
    action->setChecked(avant);

    p.attendre(QStringLiteral("Options"), reponse, [&](const PlateformeTest::Boite& boite) {
        QCOMPARE(boite.texte, TexteLangue(SectionMain, maj ? QStringLiteral("OptUpd") : QStringLiteral("OptStat")));
        QCOMPARE(boite.boutons, Plateforme::Boutons::OuiNon);
        QCOMPARE(boite.icone, Plateforme::Icone::Aucune);
        if (panne)
            Erreurs::lever(Erreurs::EntreeSortie, QStringLiteral("Essai"));
    });
    if (panne)
        p.attendre(TitreRapport, Reponse::Non);
    action->trigger();

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    if (panne)
        QVERIFY(p.boites.last().texte.contains(maj ? QStringLiteral("ID : 8") : QStringLiteral("ID : 0")));
    QCOMPARE(drapeau, apres ? Vrai : Faux);
    QCOMPARE(action->isChecked(), apres);
    QCOMPARE(maj ? Config.StatsAtStart : Config.UpdateAtStart, autre);
    QVERIFY(Fenetres::ouvertes<Stat>().isEmpty());
}

void DemarrageTest::statistiques()
{
    Fixture f;
    f.langue();
    PlateformeTest p;
    Main m;
    m.Statistique->trigger();
    const QList<Stat*> premiere = Fenetres::ouvertes<Stat>();
    QCOMPARE(premiere.size(), 1);
    m.Statistique->trigger();
    QCOMPARE(Fenetres::ouvertes<Stat>(), premiere);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    m.close();
}

void DemarrageTest::quitterFermeToutPuisEcritUneFois()
{
    Fixture f;
    horsLigne(f);
    PlateformeTest p;
    Main m;
    m.Form_Initialize();
    m.show();
    m.Statistique->trigger();
    m.Regles->trigger();
    QCOMPARE(Fenetres::ouvertes<Stat>().size(), 1);
    QCOMPARE(Fenetres::ouvertes<Regles1>().size(), 1);

    QStringList fermees;
    {
        Espion espion([&](QObject* objet, QEvent* evenement) {
            if (evenement->type() == QEvent::Close && objet->isWidgetType() && objet != &m)
                fermees.append(objet->objectName() + (QFile::exists(CheminConfig()) ? " after" : " before"));
        });
        m.Quitter->trigger();
    }
    fermees.sort();
    QCOMPARE(fermees, QStringList({ QStringLiteral("Regles1 before"), QStringLiteral("Stat before") }));
    QVERIFY(!m.isVisible());
    QVERIFY(QFile::exists(CheminConfig()));

    // Once only: another close of the window writes nothing more.
    QFile::remove(CheminConfig());
    m.close();
    QVERIFY(!QFile::exists(CheminConfig()));
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

void DemarrageTest::ecritureEchouee()
{
    Fixture f;
    horsLigne(f);
    PlateformeTest p;
    Main m;
    m.Form_Initialize();
    m.show();
    // A file where the settings folder should be.
    QFile bloc(QFileInfo(CheminConfig()).path());
    QVERIFY(bloc.open(QIODevice::WriteOnly));
    bloc.close();
    p.attendre(TitreRapport, Reponse::Non);

    m.Quitter->trigger();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QVERIFY(p.boites.first().texte.contains(QStringLiteral("ID : 5")));
    QVERIFY(!m.isVisible());
}

void DemarrageTest::don_data()
{
    QTest::addColumn<bool>("impossible");
    QTest::newRow("opens the page") << false;
    QTest::newRow("opener that cannot start") << true;
}

void DemarrageTest::don()
{
    QFETCH(bool, impossible);
    Fixture f;
    f.langue();
    PlateformeTest p;
    p.lancementImpossible = impossible;
    if (impossible)
        p.attendre(TitreRapport, Reponse::Non);
    Main m;
    m.mnu_don->trigger();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    if (impossible) {
        QVERIFY(p.boites.first().texte.contains(QStringLiteral("ID : 28")));
        QVERIFY(p.adresses.isEmpty());
    } else {
        QCOMPARE(p.adresses, QStringList { QString::fromLatin1(Adresses::Don) });
    }
}

namespace {

// The built program in a folder of its own, run with the fixture's settings
// folder, offscreen, and ended the way a desktop session ends it.
class ProgrammeReel {
public:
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
        environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), m_fixture.reglages());
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        processus.setProcessEnvironment(environnement);
        processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (avantExec)
            processus.setChildProcessModifier(avantExec);
        processus.start(m_programme, {});
        QVERIFY(processus.waitForStarted());
        const auto pid = static_cast<pid_t>(processus.processId());
        QTRY_VERIFY_WITH_TIMEOUT(attendSigterm(pid), 10000);
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QVERIFY(processus.waitForFinished(20000));
        QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
        QCOMPARE(processus.exitCode(), 0);
    }

private:
    void ecrire(const QString& nom, const QByteArray& contenu)
    {
        QFile f(m_dossier.filePath(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }

    // Whether the process catches SIGTERM, as read from its caught-signals mask.
    static bool attendSigterm(pid_t pid)
    {
        QFile statut(QStringLiteral("/proc/%1/status").arg(pid));
        if (!statut.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& ligne : statut.readAll().split('\n')) {
            if (ligne.startsWith("SigCgt:"))
                return (ligne.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
        }
        return false;
    }

    const Fixture& m_fixture;
    QTemporaryDir m_dossier;
    QString m_programme;
};

} // namespace

void DemarrageTest::programmePremierPuisSecondLancement()
{
    Fixture f;
    ProgrammeReel programme(f);

    programme.lancerPuisTerminer();
    EnregistrementConfig attendu;
    attendu.Langue = QStringLiteral("Francais");
    attendu.UpdateAtStart = Vrai;
    QCOMPARE(f.lireReglages(), ecritPour(attendu));

    // Written by hand: the second run must have read every value to write
    // them back in its own layout.
    f.ecrireReglages("[vrel - vobi v2.0 - config]\r\nlangue = English\r\nStatsAtStart = 1\r\nUpdateAtStart=false\r\n"
                   "[Vrel - Vobi v2.0 - Stats]\r\nTirageTotal=42\r\nTirageDe1=20\r\nTirageDe2=9\r\nTirageDe3=2\r\n"
                   "TirageDe4=1\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=-1\r\n");
    programme.lancerPuisTerminer();
    attendu.Langue = QStringLiteral("English");
    attendu.StatsAtStart = Vrai;
    attendu.UpdateAtStart = Faux;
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
    QVERIFY(Fixture::tenirOuvert(lecteur, CheminConfig()));

    programme.lancerPuisTerminer();
    lecteur.kill();
    lecteur.waitForFinished();
    QCOMPARE(f.lireReglages(), fichier);
}

void DemarrageTest::programmeChargementEchoue()
{
    Fixture f;
    ProgrammeReel programme(f);
    const QByteArray fichier = reglages("English", "True", "False", "40000");
    f.ecrireReglages(fichier);

    // The error box holds the start-up; the end of the session gets through it.
    programme.lancerPuisTerminer();
    QCOMPARE(f.lireReglages(), fichier);
}

void DemarrageTest::programmeEcritureEchouee_data()
{
    QTest::addColumn<bool>("disquePlein");
    QTest::newRow("read-only settings folder") << false;
    QTest::newRow("disk full part-way") << true;
}

void DemarrageTest::programmeEcritureEchouee()
{
    QFETCH(bool, disquePlein);
    if (!disquePlein && ::geteuid() == 0)
        QSKIP("permissions do not stop root from writing");

    Fixture f;
    ProgrammeReel programme(f);
    // Loads well, but in a layout of its own that a successful write would change.
    const QByteArray fichier = "; kept by hand\r\n" + reglages("English", "0", "0", "7");
    f.ecrireReglages(fichier);
    const QString dossier = QFileInfo(CheminConfig()).path();
    if (!disquePlein)
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner);

    programme.lancerPuisTerminer([disquePlein] {
        if (!disquePlein)
            return;
        // Runs in the child before exec: files stop growing past 64 bytes,
        // and the write fails instead of killing the process.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite { 64, 64 };
        ::setrlimit(RLIMIT_FSIZE, &limite);
    });
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(f.lireReglages(), fichier);
    QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Vobi v2.ini") });
}

QTEST_MAIN(DemarrageTest)
#include "demarrage_test.moc"
