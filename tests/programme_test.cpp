// The real program as a subprocess, played through the pilot plugin: the
// session ending during a box, unusual settings folders and language names,
// a slow update server, a kill, and several copies drawing at once.
#include "base/Adresses.h"
#include "tests/support/Dossiers.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

#include <linux/capability.h>
#include <sys/prctl.h>

class ProgrammeTest : public Suite {
    Q_OBJECT

private slots:
    void finDeSessionPendantLeResultat();
    void dossierAvecPointDInterrogation();
    void langueCyrillique();
    void serveurMuet();
    void reponseLente();
    void tueApresDesTirages();
    void tuePendantLeResultat();
    void deuxCopiesChacuneSonTour();
    void huitCopiesEnMemeTemps();
    void dossierProgrammeEnLectureSeule();
    void miseAJourParLaPageWeb();
    void rapportAuDemarrageServeurLent();
    void optionDUneAutreCopieGardee();
    void fichierTenuAuDemarrage();
    void fichierTenuJusquALaFermeture();
    void verrouImpossibleAPrendre();
    void deuxCopiesPresDeLaLimite();
};

namespace {

const QByteArray SectionStats = "[Vrel - Vobi v2.0 - Stats]";

// The counts of a settings file: TirageTotal, then TirageDe1 .. TirageDe7.
struct Comptes {
    int total = 0;
    int de[8] = {};

    bool operator==(const Comptes& autre) const
    {
        return total == autre.total && std::equal(de + 1, de + 8, autre.de + 1);
    }
};

// A file as the program writes it: 21 lines, each ended by CR LF.
bool entier(const QByteArray& octets)
{
    return octets.count("\r\n") == 21 && octets.endsWith("\r\n") && !octets.contains("\r\n\r\n\r\n")
        && octets.contains("\r\nTirageDe7=");
}

Comptes comptes(const QByteArray& octets)
{
    Comptes c;
    for (const QByteArray& ligne : octets.split('\n')) {
        const QByteArray l = ligne.trimmed();
        if (l.startsWith("TirageTotal="))
            c.total = l.mid(12).toInt();
        else if (l.startsWith("TirageDe"))
            c.de[l.mid(8, 1).toInt()] = l.mid(10).toInt();
    }
    return c;
}

QByteArray reglages(const QByteArray& langue, const QByteArray& maj, int total, int de1)
{
    return "[Vrel - Vobi v2.0 - Config]\r\nLangue=" + langue + "\r\nStatsAtStart=False\r\nUpdateAtStart=" + maj
        + "\r\n" + SectionStats + "\r\nTirageTotal=" + QByteArray::number(total) + "\r\nTirageDe1="
        + QByteArray::number(de1) + "\r\nTirageDe2=0\r\nTirageDe3=0\r\nTirageDe4=0\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=0\r\n";
}

// The built program in a folder of its own, its settings in `xdg`.
class Dossier {
public:
    Dossier()
    {
        const QDir source = QFileInfo(QStringLiteral(VOBI_PROGRAMME)).absoluteDir();
        programme = m_dossier.filePath(QFileInfo(QStringLiteral(VOBI_PROGRAMME)).fileName());
        QFile::copy(QStringLiteral(VOBI_PROGRAMME), programme);
        QDir(m_dossier.path()).mkdir(QStringLiteral("Langues"));
        for (const char* nom : { "Langues/Francais.lng", "Langues/English.lng", "Version.txt" })
            QFile::copy(source.filePath(QLatin1String(nom)), chemin(QLatin1String(nom)));
        ecrire(QStringLiteral("Update.cfg"), "Url=http://127.0.0.1:1/version.txt\r\nVers=Version.txt\r\n");
        ecrire(QStringLiteral("Rapport.cfg"), "[Vrel - Vobi - Rapport]\r\nUrl=http://127.0.0.1:1/bug.php\r\nAcces=vuno\r\n");
    }

    QString chemin(const QString& nom) const { return m_dossier.filePath(nom); }
    void ecrire(const QString& nom, const QByteArray& contenu) const
    {
        QFile f(chemin(nom));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(contenu);
    }

    QString programme;

private:
    QTemporaryDir m_dossier;
};

// One running copy, its output read line by line.
class Copie {
public:
    // `ajouts` adds to the environment or replaces its variables;
    // `avantExec` runs in the child before the program starts.
    Copie(const Dossier& dossier, const QString& xdg, const QProcessEnvironment& ajouts = {},
        const std::function<void()>& avantExec = {})
    {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(ajouts);
        environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), xdg);
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environnement.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VOBI_PILOTE));
        environnement.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("vobipilote"));
        m_processus.setProcessEnvironment(environnement);
        m_processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_processus, &QProcess::readyReadStandardOutput, [this] {
            while (m_processus.canReadLine())
                lignes.append(QString::fromUtf8(m_processus.readLine()).chopped(1));
        });
        if (avantExec)
            m_processus.setChildProcessModifier(avantExec);
        m_processus.start(dossier.programme, {});
        m_processus.waitForStarted();
    }
    ~Copie()
    {
        if (m_processus.state() != QProcess::NotRunning) {
            m_processus.kill();
            m_processus.waitForFinished();
        }
    }

    void envoyer(const QByteArray& commande) { m_processus.write(commande + '\n'); }
    // Waits for the main window.
    bool montree()
    {
        return QTest::qWaitFor([this] { return !ligne(QStringLiteral("montre Main")).isEmpty(); });
    }
    // Draws `fois` times, the result boxes answered, and waits for the end.
    bool tirer(int fois)
    {
        const qsizetype depuis = lignes.size();
        envoyer("tirer " + QByteArray::number(fois));
        return QTest::qWaitFor([&] { return !ligne(QStringLiteral("tire %1").arg(fois), depuis).isEmpty(); });
    }
    // The first line at or after `depuis` that starts with `debut`; empty
    // when none has come.
    QString ligne(const QString& debut, qsizetype depuis = 0) const
    {
        for (qsizetype i = depuis; i < lignes.size(); ++i) {
            if (lignes[i].startsWith(debut))
                return lignes[i];
        }
        return {};
    }
    // The result boxes shown so far, by their match count.
    Comptes tirages() const
    {
        static const QRegularExpression resultat(QStringLiteral("^boite [^\t]*\t([0-7]) "));
        Comptes c;
        for (const QString& l : lignes) {
            const auto m = resultat.match(l);
            if (m.hasMatch()) {
                ++c.total;
                ++c.de[m.captured(1).toInt()];
            }
        }
        c.de[0] = 0;
        return c;
    }
    void signaler(int signal) { ::kill(pid_t(m_processus.processId()), signal); }
    bool finie(int delai = 20000)
    {
        if (!m_processus.waitForFinished(delai) && m_processus.state() != QProcess::NotRunning) {
            qWarning("still running: %s", qPrintable(lignes.mid(lignes.size() - 4).join(QLatin1Char('\n'))));
            return false;
        }
        return m_processus.exitStatus() == QProcess::NormalExit && m_processus.exitCode() == 0;
    }
    bool enCours() const { return m_processus.state() == QProcess::Running; }

    QStringList lignes;

private:
    QProcess m_processus;
};

// Adds b's draws to a.
void ajouter(Comptes& a, const Comptes& b)
{
    a.total += b.total;
    for (int n = 1; n <= 7; ++n)
        a.de[n] += b.de[n];
}

// The draws `c` on top of a file that held `total` draws, `de1` with one match.
Comptes plus(Comptes c, int total, int de1)
{
    c.total += total;
    c.de[1] += de1;
    return c;
}

QString decrire(const Comptes& c)
{
    QString texte = QString::number(c.total);
    for (int n = 1; n <= 7; ++n)
        texte += QLatin1Char(' ') + QString::number(c.de[n]);
    return texte;
}

// In the child, before exec: the folders' permissions hold for root too,
// who otherwise writes anywhere.
void sansPasseDroit()
{
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
}

// Whether a program started as sansPasseDroit starts one fails to create a
// file in `dossier`.
bool ecritureRefusee(const QString& dossier)
{
    QProcess sonde;
    sonde.setChildProcessModifier(sansPasseDroit);
    sonde.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral(": > \"$0/sonde\""), dossier });
    sonde.waitForFinished();
    QFile::remove(dossier + QStringLiteral("/sonde"));
    return sonde.exitStatus() == QProcess::NormalExit && sonde.exitCode() != 0;
}

// A program folder that takes no new file, and its permissions put back.
class LectureSeule {
public:
    explicit LectureSeule(const QString& dossier)
        : m_dossier(dossier)
        , m_avant(QFile::permissions(dossier))
    {
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
    }
    ~LectureSeule() { QFile::setPermissions(m_dossier, m_avant); }

private:
    QString m_dossier;
    QFile::Permissions m_avant;
};

// Update.cfg of the program folder points at `reponse` on the server.
void publier(const Dossier& d, ServeurHttp& serveur, const ServeurHttp::Reponse& reponse)
{
    serveur.repondre(QStringLiteral("/v"), reponse);
    d.ecrire(QStringLiteral("Update.cfg"), "Url=" + serveur.url(QStringLiteral("/v")).toLatin1() + "\r\nVers=Version.txt\r\n");
}

// The box that offers a newer version, shown by a copy in French.
QString questionMaj(const Dossier& d)
{
    return QStringLiteral("boite ")
        + Dossiers::texteDe(d.chemin(QStringLiteral("Langues/Francais.lng")), QStringLiteral("Vrel - Vobi - Main"), QStringLiteral("UpdateTitre"))
        + QLatin1Char('\t');
}

// The desktop's opener, first on the path of the copies given its
// environment: it notes each address it is asked to open, one a line.
class Ouvreur {
public:
    Ouvreur()
    {
        QFile script(m_dossier.filePath(QStringLiteral("xdg-open")));
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\necho \"$*\" >> \"" + QFile::encodeName(m_dossier.filePath(QStringLiteral("ouvertes"))) + "\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QProcessEnvironment environnement() const
    {
        QProcessEnvironment e;
        e.insert(QStringLiteral("PATH"), m_dossier.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        return e;
    }
    QByteArray ouvertes() const { return Dossiers::lire(m_dossier.filePath(QStringLiteral("ouvertes"))); }

private:
    QTemporaryDir m_dossier;
};

// The product's page, as the opener notes it `fois` times.
QByteArray pageProduit(int fois)
{
    return (QByteArray(Adresses::SiteProduit) + '\n').repeated(fois);
}

// The names in a folder.
QStringList contenu(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

#define COMPARER_COMPTES(obtenu, attendu) \
    QVERIFY2((obtenu) == (attendu), qPrintable(decrire(obtenu) + QStringLiteral(" instead of ") + decrire(attendu)))

} // namespace

// The end of the session while the result box is open: the draw is saved
// with its match count, since the write waits for the box's code to finish.
void ProgrammeTest::finDeSessionPendantLeResultat()
{
    Dossiers f;
    Dossier d;
    f.ecrireReglages(reglages("Francais", "False", 0, 0));
    Copie copie(d, f.reglages());
    QTRY_VERIFY(!copie.ligne(QStringLiteral("montre Main")).isEmpty());
    // Until a box tells of at least one match.
    for (int essai = 0; essai < 30; ++essai) {
        const qsizetype avant = copie.lignes.size();
        copie.envoyer("tirer");
        QTRY_VERIFY(!copie.ligne(QStringLiteral("boite "), avant).isEmpty());
        if (!copie.ligne(QStringLiteral("boite "), avant).contains(QStringLiteral("\t0 ")))
            break;
        copie.envoyer("repondre ok");
    }
    const Comptes attendu = copie.tirages();
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
    COMPARER_COMPTES(comptes(f.lireReglages()), attendu);
}

// On Linux "?" is an ordinary character of a folder's name: the file in it
// is read, and kept, not replaced by a first run's defaults.
void ProgrammeTest::dossierAvecPointDInterrogation()
{
    Dossiers f;
    Dossier d;
    const QString xdg = f.reglages() + QStringLiteral("/qu?oi*");
    const QString chemin = xdg + QStringLiteral("/Vrel Interactives/Vobi v2.ini");
    QVERIFY(QDir().mkpath(QFileInfo(chemin).path()));
    {
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(reglages("English", "False", 5, 2));
    }
    Copie copie(d, xdg);
    QTRY_VERIFY(!copie.ligne(QStringLiteral("montre Main")).isEmpty());
    copie.envoyer("tirer 1");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("tire 1")).isEmpty());
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());

    const QByteArray ecrit = Dossiers::lire(chemin);
    QVERIFY(ecrit.contains("\r\nLangue=English\r\n"));
    COMPARER_COMPTES(comptes(ecrit), plus(copie.tirages(), 5, 2));
}

// A language whose name the settings file cannot store is not offered; one
// that it can (Latin letters with accents) is.
void ProgrammeTest::langueCyrillique()
{
    Dossiers f;
    Dossier d;
    const QByteArray anglais = Dossiers::lire(d.chemin(QStringLiteral("Langues/English.lng")));
    d.ecrire(QStringLiteral("Langues/Русский.lng"), anglais);
    d.ecrire(QStringLiteral("Langues/Español.lng"), anglais);
    f.ecrireReglages(reglages("Francais", "False", 0, 0));
    Copie copie(d, f.reglages());
    QTRY_VERIFY(!copie.ligne(QStringLiteral("montre Main")).isEmpty());
    copie.envoyer("declencher Langue2");
    copie.envoyer("liste");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("liste")).isEmpty());
    QCOMPARE(copie.ligne(QStringLiteral("liste")), QStringLiteral("liste English|Español|Francais"));
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
}

// An update server that takes the request and never answers: the main
// window shows as soon as without the check, and the program plays.
void ProgrammeTest::serveurMuet()
{
    Dossiers f;
    Dossier d;
    ServeurHttp serveur;
    ServeurHttp::Reponse muet;
    muet.muet = true;
    serveur.repondre(QStringLiteral("/v"), muet);
    d.ecrire(QStringLiteral("Update.cfg"), "Url=" + serveur.url(QStringLiteral("/v")).toLatin1() + "\r\nVers=Version.txt\r\n");
    QElapsedTimer chrono;
    chrono.start();
    Copie copie(d, f.reglages());  // a first run: the check is on
    QTRY_VERIFY(!copie.ligne(QStringLiteral("montre Main")).isEmpty());
    // The download's silence limit is 10 s: far below it.
    QVERIFY2(chrono.elapsed() < 5000, qPrintable(QString::number(chrono.elapsed())));
    QTRY_COMPARE(serveur.requetes.size(), 1);
    copie.envoyer("tirer 2");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("tire 2")).isEmpty());
    QVERIFY(copie.ligne(QStringLiteral("boite ")).startsWith(QStringLiteral("boite ")));
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
    COMPARER_COMPTES(comptes(f.lireReglages()), copie.tirages());
}

// A version that drips in: the window first, draws meanwhile, the question
// when the answer is whole. Yes opens the product's page, never the updater
// (there is none to run on Linux); the draws are saved as the game ends.
void ProgrammeTest::reponseLente()
{
    Dossiers f;
    Dossier d;
    ServeurHttp serveur;
    ServeurHttp::Reponse lente = ServeurHttp::Reponse::texte("Ver=2.0.0.9");
    lente.goutteOctets = 1;
    lente.goutteMs = 250;
    publier(d, serveur, lente);
    d.ecrire(QStringLiteral("Update.exe"), "#!/bin/sh\ntouch \"$(dirname \"$0\")/lance\"\n");
    QFile::setPermissions(d.chemin(QStringLiteral("Update.exe")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f.ecrireReglages(reglages("Francais", "True", 3, 1));
    const Ouvreur ouvreur;

    Copie copie(d, f.reglages(), ouvreur.environnement());
    QTRY_VERIFY(!copie.ligne(QStringLiteral("montre Main")).isEmpty());
    copie.envoyer("tirer 2");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("tire 2")).isEmpty());
    // Two result boxes, no question yet: the answer is still coming.
    QCOMPARE(copie.tirages().total, 2);
    QCOMPARE(copie.lignes.filter(QStringLiteral("boite ")).size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(copie.lignes.filter(QStringLiteral("boite ")).size() == 3, 15000);
    const qsizetype question = copie.lignes.indexOf(copie.lignes.filter(QStringLiteral("boite ")).last());
    QVERIFY(copie.lignes.indexOf(copie.ligne(QStringLiteral("montre Main"))) < question);

    copie.envoyer("repondre oui");
    QTRY_COMPARE(ouvreur.ouvertes(), pageProduit(1));
    QVERIFY(copie.enCours());
    QVERIFY(!QFile::exists(d.chemin(QStringLiteral("lance"))));
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
    COMPARER_COMPTES(comptes(f.lireReglages()), plus(copie.tirages(), 3, 1));
}

// A kill a second and a half after the draws: none of them is lost.
void ProgrammeTest::tueApresDesTirages()
{
    Dossiers f;
    Dossier d;
    f.ecrireReglages(reglages("Francais", "False", 10, 4));
    Copie copie(d, f.reglages());
    QTRY_VERIFY(!copie.ligne(QStringLiteral("montre Main")).isEmpty());
    copie.envoyer("tirer 4");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("tire 4")).isEmpty());
    QTest::qWait(1500);
    copie.signaler(SIGKILL);
    copie.finie();
    COMPARER_COMPTES(comptes(f.lireReglages()), plus(copie.tirages(), 10, 4));
}

// A kill while a result box has been open for more than a second: the draws
// before it are in the file, and the open one is not there as a draw without
// a match.
void ProgrammeTest::tuePendantLeResultat()
{
    Dossiers f;
    Dossier d;
    f.ecrireReglages(reglages("Francais", "False", 0, 0));
    Copie copie(d, f.reglages());
    QTRY_VERIFY(!copie.ligne(QStringLiteral("montre Main")).isEmpty());
    copie.envoyer("tirer 3");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("tire 3")).isEmpty());
    const Comptes avant = copie.tirages();
    copie.envoyer("tirer");
    QTRY_COMPARE(copie.tirages().total, 4);
    QTest::qWait(1500);
    copie.signaler(SIGKILL);
    copie.finie();
    COMPARER_COMPTES(comptes(f.lireReglages()), avant);
}

// Two copies drawing in turns, then closed: the file counts every draw.
void ProgrammeTest::deuxCopiesChacuneSonTour()
{
    Dossiers f;
    Dossier d;
    f.ecrireReglages(reglages("Francais", "False", 0, 0));
    Copie a(d, f.reglages());
    Copie b(d, f.reglages());
    QTRY_VERIFY(!a.ligne(QStringLiteral("montre Main")).isEmpty() && !b.ligne(QStringLiteral("montre Main")).isEmpty());
    a.envoyer("tirer 3");
    QTRY_VERIFY(!a.ligne(QStringLiteral("tire 3")).isEmpty());
    b.envoyer("tirer 2");
    QTRY_VERIFY(!b.ligne(QStringLiteral("tire 2")).isEmpty());
    a.envoyer("tirer 1");
    QTRY_VERIFY(!a.ligne(QStringLiteral("tire 1")).isEmpty());
    a.signaler(SIGTERM);
    b.signaler(SIGTERM);
    QVERIFY(a.finie());
    QVERIFY(b.finie());
    Comptes attendu = a.tirages();
    ajouter(attendu, b.tirages());
    QCOMPARE(attendu.total, 6);
    COMPARER_COMPTES(comptes(f.lireReglages()), attendu);
}

// Eight copies drawing 50 times each at once: the file ends with the sum, and
// every version of it read meanwhile is whole.
void ProgrammeTest::huitCopiesEnMemeTemps()
{
    Dossiers f;
    Dossier d;
    const QByteArray initial = reglages("Francais", "False", 100, 30);
    f.ecrireReglages(initial);
    std::vector<std::unique_ptr<Copie>> copies;
    for (int i = 0; i < 8; ++i)
        copies.push_back(std::make_unique<Copie>(d, f.reglages()));
    for (auto& c : copies)
        QTRY_VERIFY_WITH_TIMEOUT(!c->ligne(QStringLiteral("montre Main")).isEmpty(), 30000);
    for (auto& c : copies)
        c->envoyer("tirer 50");

    int lectures = 0;
    QElapsedTimer chrono;
    chrono.start();
    for (auto& c : copies) {
        while (c->ligne(QStringLiteral("tire 50")).isEmpty() && chrono.elapsed() < 120000) {
            QTest::qWait(20);
            const QByteArray vu = f.lireReglages();
            QVERIFY2(vu == initial || entier(vu), vu.constData());
            ++lectures;
        }
        QVERIFY2(!c->ligne(QStringLiteral("tire 50")).isEmpty(), qPrintable(c->lignes.mid(c->lignes.size() - 4).join(QLatin1Char('\n'))));
    }
    QVERIFY(lectures > 0);
    // Within a second of the last draw, without any close.
    QTest::qWait(1500);
    Comptes attendu;
    attendu.total = 100;
    attendu.de[1] = 30;
    for (auto& c : copies)
        ajouter(attendu, c->tirages());
    QCOMPARE(attendu.total, 500);
    COMPARER_COMPTES(comptes(f.lireReglages()), attendu);

    for (auto& c : copies)
        c->signaler(SIGTERM);
    for (auto& c : copies)
        QVERIFY(c->finie());
    const QByteArray fin = f.lireReglages();
    QVERIFY(entier(fin));
    COMPARER_COMPTES(comptes(fin), attendu);
}

// An installed copy, its folder read-only: the check downloads the
// description among the user's temporary files, offers the newer version,
// and leaves nothing there.
void ProgrammeTest::dossierProgrammeEnLectureSeule()
{
    Dossiers f;
    Dossier d;
    ServeurHttp serveur;
    publier(d, serveur, ServeurHttp::Reponse::texte("Ver=2.0.0.9"));
    f.ecrireReglages(reglages("Francais", "True", 0, 0));
    const QString dossier = QFileInfo(d.programme).path();
    const LectureSeule lectureSeule(dossier);
    if (!ecritureRefusee(dossier))
        QSKIP("no way here to make a folder read-only to the program");
    QTemporaryDir temporaire;
    QTemporaryDir execution;  // else Qt makes its runtime folder among the temporary files
    QProcessEnvironment environnement;
    environnement.insert(QStringLiteral("TMPDIR"), temporaire.path());
    environnement.insert(QStringLiteral("XDG_RUNTIME_DIR"), execution.path());

    Copie copie(d, f.reglages(), environnement, sansPasseDroit);
    QTRY_VERIFY(!copie.ligne(QStringLiteral("montre Main")).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!copie.ligne(questionMaj(d)).isEmpty(), 10000);
    QCOMPARE(serveur.requetes.size(), 1);
    QCOMPARE(contenu(temporaire.path()), QStringList {});
    QVERIFY(!QFile::exists(d.chemin(QStringLiteral("ver.tmp"))));
    copie.envoyer("repondre non");
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
}

// Without an updater, Yes to a newer version and Help > Update both open the
// product's page with the desktop's opener; the game goes on.
void ProgrammeTest::miseAJourParLaPageWeb()
{
    Dossiers f;
    Dossier d;
    ServeurHttp serveur;
    publier(d, serveur, ServeurHttp::Reponse::texte("Ver=2.0.0.9"));
    f.ecrireReglages(reglages("Francais", "True", 0, 0));
    const Ouvreur ouvreur;

    Copie copie(d, f.reglages(), ouvreur.environnement());
    QTRY_VERIFY_WITH_TIMEOUT(!copie.ligne(questionMaj(d)).isEmpty(), 10000);
    copie.envoyer("repondre oui");
    QTRY_COMPARE(ouvreur.ouvertes(), pageProduit(1));
    copie.envoyer("declencher Maj");
    QTRY_COMPARE(ouvreur.ouvertes(), pageProduit(2));
    // Still playing, and no other box came.
    copie.envoyer("tirer 1");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("tire 1")).isEmpty());
    QCOMPARE(copie.lignes.filter(QStringLiteral("boite ")).size(), 2);
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
}

// A settings value that does not load, then Yes to the report with a server
// that answers a byte at a time: the main window shows at once and plays
// while the report goes.
void ProgrammeTest::rapportAuDemarrageServeurLent()
{
    Dossiers f;
    Dossier d;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::goutteAGoutte(QByteArray(100, 'x'), 1, 200));
    d.ecrire(QStringLiteral("Rapport.cfg"), "[Vrel - Vobi - Rapport]\r\nUrl=" + serveur.url(QStringLiteral("/bug.php")).toLatin1()
            + "\r\nAcces=vuno\r\n");
    f.ecrireReglages(reglages("Francais", "False", 40000, 0));

    Copie copie(d, f.reglages());
    QTRY_VERIFY(!copie.ligne(QStringLiteral("boite ")).isEmpty());
    QVERIFY(copie.ligne(QStringLiteral("boite ")).contains(QStringLiteral("ID : 3")));
    QVERIFY(copie.ligne(QStringLiteral("montre Main")).isEmpty());
    QElapsedTimer chrono;
    chrono.start();
    copie.envoyer("repondre oui");
    QTRY_VERIFY_WITH_TIMEOUT(!copie.ligne(QStringLiteral("montre Main")).isEmpty(), 30000);
    QVERIFY2(chrono.elapsed() < 2000, qPrintable(QString::number(chrono.elapsed())));
    QTRY_COMPARE(serveur.requetes.size(), 1);
    QCOMPARE(serveur.requetes[0].chemin, QStringLiteral("/bug.php"));
    copie.envoyer("tirer 1");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("tire 1")).isEmpty());
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
}

// Copy A turns the update check on and closes; copy B, open since before,
// draws and closes: the file keeps A's choice and counts B's draw.
void ProgrammeTest::optionDUneAutreCopieGardee()
{
    Dossiers f;
    Dossier d;
    f.ecrireReglages(reglages("Francais", "False", 4, 1));
    Copie a(d, f.reglages());
    Copie b(d, f.reglages());
    QVERIFY(a.montree() && b.montree());
    a.envoyer("declencher OptUpdate");
    QTRY_VERIFY(!a.ligne(QStringLiteral("boite ")).isEmpty());
    a.envoyer("repondre oui");
    QTest::qWait(200);
    a.signaler(SIGTERM);
    QVERIFY(a.finie());
    QVERIFY(f.lireReglages().contains("\r\nUpdateAtStart=True\r\n"));
    QVERIFY(b.tirer(1));
    b.signaler(SIGTERM);
    QVERIFY(b.finie());
    const QByteArray ecrit = f.lireReglages();
    QVERIFY2(ecrit.contains("\r\nUpdateAtStart=True\r\n"), ecrit.constData());
    COMPARER_COMPTES(comptes(ecrit), plus(b.tirages(), 4, 1));
}

// Held by another program at the start: the defaults show, and the draws
// join the file's counts at the first write after it is let go; the file's
// language stays.
void ProgrammeTest::fichierTenuAuDemarrage()
{
    Dossiers f;
    Dossier d;
    f.ecrireReglages(reglages("English", "False", 5, 2));
    QProcess tenant;
    QVERIFY(Dossiers::tenirOuvert(tenant, f.cheminReglages()));
    Copie copie(d, f.reglages());
    QVERIFY(copie.montree());
    QVERIFY(copie.tirer(3));
    QTest::qWait(1500);
    COMPARER_COMPTES(comptes(f.lireReglages()), plus(Comptes {}, 5, 2));
    tenant.kill();
    tenant.waitForFinished();
    QVERIFY(copie.tirer(1));
    QTRY_COMPARE_WITH_TIMEOUT(comptes(f.lireReglages()).total, 9, 3000);
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
    const QByteArray ecrit = f.lireReglages();
    QVERIFY(ecrit.contains("\r\nLangue=English\r\n"));
    COMPARER_COMPTES(comptes(ecrit), plus(copie.tirages(), 5, 2));
}

// Held until the close: one box says the draws could not be saved, and the
// file is as it was.
void ProgrammeTest::fichierTenuJusquALaFermeture()
{
    Dossiers f;
    Dossier d;
    const QByteArray ancien = reglages("English", "False", 5, 2);
    f.ecrireReglages(ancien);
    QProcess tenant;
    QVERIFY(Dossiers::tenirOuvert(tenant, f.cheminReglages()));
    Copie copie(d, f.reglages());
    QVERIFY(copie.montree());
    QVERIFY(copie.tirer(2));
    const qsizetype avant = copie.lignes.size();
    copie.envoyer("declencher Quitter");
    QTRY_VERIFY(!copie.ligne(QStringLiteral("boite "), avant).isEmpty());
    QVERIFY2(copie.ligne(QStringLiteral("boite "), avant).contains(QStringLiteral("n'ont pas pu")),
        qPrintable(copie.ligne(QStringLiteral("boite "), avant)));
    copie.envoyer("repondre ok");
    QVERIFY(copie.finie());
    QCOMPARE(copie.lignes.filter(QStringLiteral("boite ")).size(), 3);
    tenant.kill();
    tenant.waitForFinished();
    QCOMPARE(f.lireReglages(), ancien);
}

// A folder where the lock goes: the draws are written all the same within
// the second, one box tells of it once, and nothing waits for the lock.
void ProgrammeTest::verrouImpossibleAPrendre()
{
    Dossiers f;
    Dossier d;
    f.ecrireReglages(reglages("Francais", "False", 10, 4));
    QVERIFY(QDir().mkpath(f.cheminReglages() + QStringLiteral(".lock")));
    Copie copie(d, f.reglages());
    QVERIFY(copie.montree());
    QVERIFY(copie.tirer(3));
    QTRY_COMPARE_WITH_TIMEOUT(comptes(f.lireReglages()).total, 13, 3000);
    QTRY_COMPARE(copie.lignes.filter(QStringLiteral("verrou")).size(), 1);
    COMPARER_COMPTES(comptes(f.lireReglages()), plus(copie.tirages(), 10, 4));
    // Unless a result box took it in passing.
    copie.envoyer("repondre ok");
    QVERIFY(copie.tirer(2));
    QTRY_COMPARE_WITH_TIMEOUT(comptes(f.lireReglages()).total, 15, 3000);
    QCOMPARE(copie.lignes.filter(QStringLiteral("verrou")).size(), 1);
    copie.signaler(SIGTERM);
    QVERIFY(copie.finie());
    COMPARER_COMPTES(comptes(f.lireReglages()), plus(copie.tirages(), 10, 4));
}

// From 32,760, copy A draws five; copy B, open since before, may then draw
// two: the third is refused before it is drawn, and nothing is lost.
void ProgrammeTest::deuxCopiesPresDeLaLimite()
{
    Dossiers f;
    Dossier d;
    f.ecrireReglages(reglages("Francais", "False", 32760, 0));
    Copie a(d, f.reglages());
    Copie b(d, f.reglages());
    QVERIFY(a.montree() && b.montree());
    QVERIFY(a.tirer(5));
    QTRY_COMPARE_WITH_TIMEOUT(comptes(f.lireReglages()).total, 32765, 3000);

    b.envoyer("tirer 3");
    // The third draw's overflow report asks whether to send it.
    QTRY_COMPARE(b.lignes.filter(QStringLiteral("boite ")).size(), 3);
    QCOMPARE(b.tirages().total, 2);
    b.envoyer("repondre non");
    QTRY_VERIFY(!b.ligne(QStringLiteral("tire 3")).isEmpty());
    QCOMPARE(b.tirages().total, 2);
    a.signaler(SIGTERM);
    b.signaler(SIGTERM);
    QVERIFY(a.finie());
    QVERIFY(b.finie());
    Comptes attendu = a.tirages();
    ajouter(attendu, b.tirages());
    COMPARER_COMPTES(comptes(f.lireReglages()), plus(attendu, 32760, 0));
}

QTEST_MAIN(ProgrammeTest)
#include "programme_test.moc"
