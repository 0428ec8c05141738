// Bad files, bad servers and bad disks met by the whole program: nothing
// crashes or hangs, texts come out empty or cut, the boxes are the reports
// that each operation owns, and no partial download stays behind.
#include "files/Configuration.h"
#include "files/Cp1252.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "game/Main.h"
#include "lang/Langueform.h"
#include "net/RapportErreur.h"
#include "net/Telecharger.h"
#include "net/VerifMaj.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/ServeurHttp.h"
#include "windows/Apropos2.h"
#include "windows/Stat.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstddef>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VOBI_TAS_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOBI_TAS_ASAN
#endif
#endif
#ifdef VOBI_TAS_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
// A whole read of a file of a terabyte asks for that much memory at once: the
// allocator answers null, as the system's does, instead of ending the run.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

using namespace Fonctions;
using namespace std::chrono_literals;

namespace {

const QString SectionMain = QStringLiteral("Vrel - Vobi - Main");
// The report box of a start-up whose load failed: no language file is set.
const QString TitreRapportSansLangue = QStringLiteral(" [BUG]");
constexpr qsizetype Mo = 1024 * 1024;

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray binaire(qsizetype taille)
{
    QRandomGenerator generateur(1234);
    QByteArray octets(taille, Qt::Uninitialized);
    for (char& c : octets)
        c = char(generateur.bounded(256));
    return octets;
}

// Lines that no lookup ever answers, up to about `taille` bytes.
QByteArray remplissage(qsizetype taille)
{
    const QByteArray ligne = "; " + QByteArray(60, '-') + "\r\n";
    return ligne.repeated(taille / ligne.size());
}

QString cheminFrancais()
{
    return Fixture::dossierSource() + QStringLiteral("/Langues/Francais.lng");
}

QByteArray francais()
{
    return lire(cheminFrancais());
}

// A text of the shipped French file.
QString texteFrancais(const QString& section, const QString& cle)
{
    return LireIni(cheminFrancais(), section, cle);
}

// The title of an error report in French.
QString titreRapport()
{
    return texteFrancais(SectionMain, QStringLiteral("MsgErreur")) + QStringLiteral(" [BUG]");
}

// The French file with the value of one key of its main section replaced.
QByteArray francaisAvec(const QByteArray& cle, const QByteArray& valeur)
{
    QByteArray fichier = francais();
    const qsizetype debut = fichier.indexOf("\r\n" + cle + "=") + 2;
    const qsizetype fin = fichier.indexOf("\r\n", debut);
    return fichier.replace(debut, fin - debut, cle + "=" + valeur);
}

// A settings file that loads, in a layout of its own: a write changes it.
QByteArray reglagesValides()
{
    return "; kept by hand\r\n[Vrel - Vobi v2.0 - Config]\r\nLangue=Francais\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n"
           "[Vrel - Vobi v2.0 - Stats]\r\nTirageTotal=5\r\nTirageDe1=2\r\nTirageDe2=1\r\nTirageDe3=0\r\nTirageDe4=0\r\n"
           "TirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=0\r\n";
}

// The update and report files of the program folder, pointed at `base`.
void pointerVers(const Fixture& f, const QString& base)
{
    f.ecrire(QStringLiteral("Update.cfg"), ("Url=" + base + "/version.txt\r\nVers=Version.txt\r\n").toLatin1());
    f.ecrire(QStringLiteral("Rapport.cfg"), ("[Vrel - Vobi - Rapport]\r\nUrl=" + base + "/bug.php\r\nAcces=vuno\r\n").toLatin1());
}

QString horsDePortee()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(ServeurHttp::portFerme());
}

// The report IDs of the error boxes shown, in order.
QList<int> rapports(const PlateformeTest& p)
{
    static const QRegularExpression id(QStringLiteral("\r\nID : (\\d+)\r\n"));
    QList<int> ids;
    for (const PlateformeTest::Boite& b : p.boites) {
        const QRegularExpressionMatch m = id.match(b.texte);
        if (m.hasMatch())
            ids.append(m.captured(1).toInt());
    }
    return ids;
}

void choisir(Main& fenetre)
{
    for (int i = 0; i < 7; ++i)
        fenetre.Text1(i)->setText(QString::number(i + 1));
}

// A folder that takes no new entry, also from root, who ignores
// permissions: the immutable attribute then. Undone when it ends.
class DossierFige {
public:
    explicit DossierFige(const QString& dossier)
        : m_dossier(dossier)
        , m_fige(basculer(true))
    {
    }
    ~DossierFige()
    {
        if (m_fige)
            basculer(false);
    }
    bool fige() const { return m_fige; }

private:
    bool basculer(bool figer) const
    {
        if (::geteuid() != 0) {
            return QFile::setPermissions(m_dossier, figer ? QFile::ReadOwner | QFile::ExeOwner
                                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QProcess chattr;
        chattr.start(QStringLiteral("chattr"), { figer ? QStringLiteral("+i") : QStringLiteral("-i"), m_dossier });
        return chattr.waitForFinished() && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
    }

    QString m_dossier;
    bool m_fige;
};

// Files stop growing past a few bytes, as on a full disk; a write past it
// fails instead of raising SIGXFSZ. Undone when it ends.
class DisquePlein {
public:
    DisquePlein()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_avant);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_avant;
        limite.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DisquePlein()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_avant);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_avant {};
    void (*m_signal)(int) = nullptr;
};

// How much more memory the process held at its peak than when this began,
// in kilobytes. Under AddressSanitizer, whose quarantine keeps freed blocks
// resident, the live heap sampled at every chunk; otherwise the peak
// resident size.
class Memoire {
public:
    Memoire()
    {
#ifdef VOBI_TAS_ASAN
        m_depart = m_pic = qint64(__sanitizer_get_current_allocated_bytes()) / 1024;
        ObserverMorceaux([this](qsizetype) { m_pic = qMax(m_pic, qint64(__sanitizer_get_current_allocated_bytes()) / 1024); });
#else
        m_depart = residenteMax();
#endif
    }
    ~Memoire() { ObserverMorceaux({}); }

    qint64 croissance() const
    {
#ifdef VOBI_TAS_ASAN
        return m_pic - m_depart;
#else
        return residenteMax() - m_depart;
#endif
    }

private:
    static qint64 residenteMax()
    {
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    qint64 m_depart = 0;
    qint64 m_pic = 0;
};

ServeurHttp::Reponse avec(ServeurHttp::Reponse r, const std::function<void(ServeurHttp::Reponse&)>& modifier)
{
    modifier(r);
    return r;
}

// A language file of a terabyte, all of it a hole: any whole read of it
// fails or takes for ever. Its name, without ".lng", is `nom`.
bool fichierCreux(const Fixture& f, const QString& nom)
{
    QFile fichier(f.programme(QStringLiteral("Langues/%1.lng").arg(nom)));
    return fichier.open(QIODevice::WriteOnly) && fichier.resize(qint64(1) << 40);
}

// Answers every box by a rule rather than from a script: for runs whose
// boxes depend on whether the profile reader fails on a file or not.
class PlateformeReglee : public PlateformeTest {
public:
    std::function<Reponse(const Boite&)> regle;

    Reponse boiteMessage(const QString& texte, const QString& titre, Boutons boutons, Icone icone) override
    {
        boites.append({ texte, titre, boutons, icone });
        if (regle)
            return regle(boites.last());
        return boutons == Boutons::Ok ? Reponse::Ok : Reponse::Non;
    }
};

// Sets HOME for as long as it lives.
class Maison {
public:
    explicit Maison(const QString& dossier)
        : m_avant(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(dossier));
    }
    ~Maison() { qputenv("HOME", m_avant); }

private:
    QByteArray m_avant;
};

} // namespace

class FaultsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void fichierDeLangue_data();
    void fichierDeLangue();
    void languesEstUnFichier();
    void fichierDeReglages_data();
    void fichierDeReglages();
    void mauvaisServeur_data();
    void mauvaisServeur();
    void dossierProgrammeFige();
    void reglagesImpossiblesAEcrire_data();
    void reglagesImpossiblesAEcrire();
    void pendantUnEnvoiLent();
    void reponseDeMiseAJourDemesuree_data();
    void reponseDeMiseAJourDemesuree();
    void fichierDeLangueCreux_data();
    void fichierDeLangueCreux();
    void fenetreFermeePendantSonRapport_data();
    void fenetreFermeePendantSonRapport();
    void descriptionsSansDossierPersonnel_data();
    void descriptionsSansDossierPersonnel();
    void depassementDUnCompteDeCorrespondances();

private:
    DelaisTelechargement m_delaisAvant;
};

void FaultsTest::initTestCase()
{
    m_delaisAvant = DefinirDelaisTelechargement({ 500ms, 2s });
}

void FaultsTest::cleanupTestCase()
{
    DefinirDelaisTelechargement(m_delaisAvant);
}

void FaultsTest::cleanup()
{
    ObserverMorceaux({});
    const QStringList ouvertes = Fenetres::fermerToutes();
    QVERIFY2(ouvertes.isEmpty(), qPrintable(ouvertes.join(QLatin1Char(' '))));
}

void FaultsTest::fichierDeLangue_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<QString>("tirer");
    QTest::addColumn<QString>("valeurs");
    QTest::addColumn<QString>("titreStat");

    const QString tirer = texteFrancais(SectionMain, QStringLiteral("Tirer"));
    const QString vosNumeros = texteFrancais(SectionMain, QStringLiteral("Valeurs"));
    const QString statistiques = texteFrancais(QStringLiteral("Vrel - Vobi - Stats"), QStringLiteral("Titre"));

    QTest::newRow("binary") << binaire(64 * 1024) << false << QString() << QString() << QString();
    QTest::newRow("full of NUL bytes") << QByteArray(Mo, '\0') << false << QString() << QString() << QString();
    QTest::newRow("a folder") << QByteArray() << true << QString() << QString() << QString();
    // Past the reading bound of a megabyte nothing is found.
    QTest::newRow("half a megabyte long, the texts at its end")
        << remplissage(Mo / 2) + francais() << false << tirer << vosNumeros << statistiques;
    QTest::newRow("10 MB long, the texts past the bound")
        << remplissage(10 * Mo) + francais() << false << QString() << QString() << QString();
    QTest::newRow("a value of a megabyte, cut, the texts after it past the bound")
        << francaisAvec("Tirer", QByteArray(Mo, 'x')) << false << QString(1023, QLatin1Char('x')) << vosNumeros << QString();
    QTest::newRow("a line of half a megabyte without a key")
        << "[Vrel - Vobi - Main]\r\n" + QByteArray(Mo / 2, 'y') + "\r\nTirer=ok\r\n" << false << QStringLiteral("ok")
        << QString() << QString();
}

// A language file that is not one is no failure: the texts are whatever the
// lookup finds, and the only box is the draw's result.
void FaultsTest::fichierDeLangue()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, dossier);
    QFETCH(QString, tirer);
    QFETCH(QString, valeurs);
    QFETCH(QString, titreStat);

    Fixture f;
    const QString fichier = f.programme(QStringLiteral("Langues/Francais.lng"));
    if (dossier) {
        QVERIFY(QFile::remove(fichier));
        QVERIFY(QDir().mkpath(fichier));
    } else {
        f.ecrire(QStringLiteral("Langues/Francais.lng"), contenu);
    }
    f.langue();
    PlateformeTest p;
    Main fenetre;
    fenetre.AppLangue();
    QCOMPARE(fenetre.Command1->text(), tirer);
    QCOMPARE(fenetre.Label1->text(), valeurs);

    choisir(fenetre);
    p.attendre(TexteLangue(SectionMain, QStringLiteral("TitreResult")), Plateforme::Reponse::Ok);
    fenetre.Command1->click();
    QCOMPARE(qint16(Config.TirageTotal), qint16(1));

    fenetre.AfficherStat();
    fenetre.AfficherRegles();
    fenetre.AfficherApropos();
    fenetre.AfficherLangueform();
    QVERIFY(Fenetres::seule<Stat>());
    QCOMPARE(Fenetres::seule<Stat>()->windowTitle(), titreStat);
    fenetre.close();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(p.boites.size(), 1);
}

// No language file can be reached: empty texts everywhere, and the chooser
// reports that it cannot list the folder (ID 17) and opens empty.
void FaultsTest::languesEstUnFichier()
{
    Fixture f;
    QVERIFY(QDir(f.programme(QStringLiteral("Langues"))).removeRecursively());
    f.ecrire(QStringLiteral("Langues"), francais());
    f.langue();
    PlateformeTest p;
    Main fenetre;
    fenetre.AppLangue();
    QCOMPARE(fenetre.Command1->text(), QString());

    p.attendre(TitreRapportSansLangue, Plateforme::Reponse::Non);
    fenetre.Langue2->trigger();
    auto* choix = Fenetres::seule<Langueform>();
    QVERIFY(choix);
    QCOMPARE(choix->List1->count(), 0);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), QList<int> { 17 });
    fenetre.close();
}

void FaultsTest::fichierDeReglages_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<qint16>("total");

    QByteArray langueLongue = reglagesValides();
    langueLongue.replace("Langue=Francais", "Langue=" + QByteArray(Mo / 2, 'x'));
    QByteArray totalLong = reglagesValides();
    totalLong.replace("TirageTotal=5", "TirageTotal=" + QByteArray(Mo, '9'));

    // A file that does not load is reported at start-up (ID 3) and kept.
    QTest::newRow("binary") << binaire(64 * 1024) << false << QList<int> { 3 } << qint16(0);
    QTest::newRow("full of NUL bytes") << QByteArray(Mo, '\0') << false << QList<int> { 3 } << qint16(0);
    QTest::newRow("a count of a megabyte") << totalLong << false << QList<int> { 3 } << qint16(0);
    // One that loads is written back whole, in the program's layout.
    QTest::newRow("half a megabyte long, the values at its end")
        << remplissage(Mo / 2) + reglagesValides() << false << QList<int> {} << qint16(5);
    QTest::newRow("a language name of half a megabyte, cut") << langueLongue << false << QList<int> {} << qint16(5);
    // Past the reading bound of a megabyte, the values read as missing: the
    // file does not load, as one that holds none.
    QTest::newRow("10 MB long, the values past the bound")
        << remplissage(10 * Mo) + reglagesValides() << false << QList<int> { 3 } << qint16(0);
    // A folder is no file: the defaults, then the write fails at shut-down (ID 5).
    QTest::newRow("a folder") << QByteArray() << true << QList<int> { 5 } << qint16(0);
}

void FaultsTest::fichierDeReglages()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, dossier);
    QFETCH(QList<int>, ids);
    QFETCH(qint16, total);

    Fixture f;
    pointerVers(f, horsDePortee());
    if (dossier)
        QVERIFY(QDir().mkpath(CheminConfig()));
    else
        f.ecrireReglages(contenu);
    PlateformeTest p;
    if (ids.contains(3))
        p.attendre(TitreRapportSansLangue, Plateforme::Reponse::Non);
    if (ids.contains(5))
        p.attendre(titreRapport(), Plateforme::Reponse::Non);
    {
        Main fenetre;
        fenetre.Form_Initialize();
        QCOMPARE(qint16(Config.TirageTotal), total);
        fenetre.close();
    }
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), ids);
    if (dossier) {
        QVERIFY(QFileInfo(CheminConfig()).isDir());
    } else if (!ids.isEmpty()) {
        QCOMPARE(f.lireReglages(), contenu);
    } else {
        const QByteArray ecrit = f.lireReglages();
        QVERIFY(ecrit.startsWith("# Vobi v2. Configuration & Stat File\r\n"));
        QCOMPARE(ecrit.count("\r\n"), 21);
        QVERIFY(ecrit.contains("\r\nTirageTotal=5\r\n"));
    }
}

void FaultsTest::mauvaisServeur_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("reponse");
    using R = ServeurHttp::Reponse;
    const QByteArray corps = "Ver=2.0.0.5\r\n" + QByteArray(5000, '#');
    QTest::newRow("accepts and never answers") << avec(R::texte(corps), [](auto& r) { r.muet = true; });
    QTest::newRow("drips a byte a second") << avec(R::texte(corps), [](auto& r) {
        r.goutteOctets = 1;
        r.goutteMs = 1000;
    });
    QTest::newRow("redirects in a loop") << R::redirection("/boucle");
    QTest::newRow("sends a gigabyte") << avec(R::texte({}), [](auto& r) { r.flot = 1024 * Mo; });
    QTest::newRow("resets mid-body") << avec(R::texte(corps), [](auto& r) {
        r.couperA = 3000;
        r.reinitialiser = true;
    });
}

// The update check and an error report meet the same bad server: each call
// ends within its time-outs, the windows keep getting their events, memory
// stays flat, and neither "ver.tmp" nor "erreur.txt" remains (older copies
// included).
void FaultsTest::mauvaisServeur()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    Fixture f;
    f.langue();
    ServeurHttp serveur;
    for (const QString& chemin : { QStringLiteral("/version.txt"), QStringLiteral("/bug.php"), QStringLiteral("/boucle") })
        serveur.repondre(chemin, reponse);
    pointerVers(f, serveur.url({}));
    const QStringList avant = QDir(f.programme()).entryList(QDir::Files | QDir::Hidden);
    f.ecrire(QStringLiteral("ver.tmp"), "ancien");
    f.ecrire(QStringLiteral("erreur.txt"), "ancien");

    PlateformeTest p;
    p.attendre(titreRapport(), Plateforme::Reponse::Oui);
    // An event queued before each call is handled while the call runs.
    bool enCours = false;
    int servisEnCours = 0;
    auto pendant = [&](const std::function<void()>& appel) {
        QTimer::singleShot(0, [&] { servisEnCours += enCours ? 1 : 0; });
        enCours = true;
        appel();
        enCours = false;
    };
    const Memoire memoire;

    pendant([] { QVERIFY(!VerifMaj()); });
    pendant([] { RapportErreur(2, Echec(Erreurs::Depassement, QStringLiteral("Panne"), QStringLiteral("Test"))); });

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), QList<int> { 2 });
    QCOMPARE(servisEnCours, 2);
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("ver.tmp"))));
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("erreur.txt"))));
    QCOMPARE(QDir(f.programme()).entryList(QDir::Files | QDir::Hidden), avant);
    QVERIFY2(memoire.croissance() < 64 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(memoire.croissance())));
}

// A program folder that takes no file: the server is reached, the downloads
// fail, and nothing is shown or left.
void FaultsTest::dossierProgrammeFige()
{
    Fixture f;
    f.langue();
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/version.txt"), ServeurHttp::Reponse::texte("Ver=2.0.0.5\r\n"));
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte("merci"));
    pointerVers(f, serveur.url({}));
    const QStringList avant = QDir(f.programme()).entryList(QDir::Files | QDir::Hidden);
    DossierFige fige(f.programme());
    if (!fige.fige())
        QSKIP("this system cannot make a folder refuse new files (chattr +i is refused)");

    PlateformeTest p;
    p.attendre(titreRapport(), Plateforme::Reponse::Oui);
    QVERIFY(!VerifMaj());
    RapportErreur(9, Echec(Erreurs::AccesRefuse, QStringLiteral("Panne"), QStringLiteral("Test")));
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(serveur.requetes.size(), 2);
    QCOMPARE(QDir(f.programme()).entryList(QDir::Files | QDir::Hidden), avant);
}

void FaultsTest::reglagesImpossiblesAEcrire_data()
{
    QTest::addColumn<QString>("panne");
    QTest::newRow("read-only settings folder") << QStringLiteral("fige");
    QTest::newRow("full disk") << QStringLiteral("plein");
    QTest::newRow("settings folder is a file") << QStringLiteral("fichier");
}

// The shut-down cannot write: the report with ID 5, the window closes all
// the same, and the old settings file stays whole, with no stray file.
void FaultsTest::reglagesImpossiblesAEcrire()
{
    QFETCH(QString, panne);
    Fixture f;
    pointerVers(f, horsDePortee());
    const QString dossier = QFileInfo(CheminConfig()).path();
    const QString bloquant = panne == QLatin1String("fichier") ? dossier : CheminConfig();
    const QByteArray ancien = reglagesValides();
    if (panne == QLatin1String("fichier")) {
        QVERIFY(QDir().mkpath(QFileInfo(dossier).path()));
        QFile bloc(dossier);
        QVERIFY(bloc.open(QIODevice::WriteOnly));
        bloc.write(ancien);
    } else {
        f.ecrireReglages(ancien);
    }

    PlateformeTest p;
    Main fenetre;
    fenetre.Form_Initialize();
    ++Config.TirageTotal;
    std::optional<DossierFige> fige;
    std::optional<DisquePlein> plein;
    if (panne == QLatin1String("fige")) {
        fige.emplace(dossier);
        if (!fige->fige())
            QSKIP("this system cannot make a folder refuse new files (chattr +i is refused)");
    }
    p.attendre(titreRapport(), Plateforme::Reponse::Non);
    if (panne == QLatin1String("plein"))
        plein.emplace();
    fenetre.close();
    plein.reset();
    fige.reset();

    QVERIFY(!fenetre.isVisible());
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), QList<int> { 5 });
    QCOMPARE(lire(bloquant), ancien);
    if (panne != QLatin1String("fichier"))
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Vobi v2.ini") });
}

// While an error report is sent to a slow server, the player draws, a second
// failure is reported and sent, and the main window is closed: each runs to
// its end inside the first sending, which still completes.
void FaultsTest::pendantUnEnvoiLent()
{
    Fixture f;
    f.langue();
    ServeurHttp serveur;
    const QByteArray reponse(5000, 'R');
    serveur.repondre(QStringLiteral("/bug.php"), avec(ServeurHttp::Reponse::texte(reponse), [](auto& r) {
        r.goutteOctets = 500;
        r.goutteMs = 30;
    }));
    pointerVers(f, serveur.url({}));
    DelaisTelechargement delais = DefinirDelaisTelechargement({ 5s, 30s });

    PlateformeTest p;
    p.lancementImpossible = true;
    Main fenetre;
    fenetre.AppLangue();
    fenetre.show();
    choisir(fenetre);
    // The donation page cannot be opened: the first report, sent slowly.
    p.attendre(titreRapport(), Plateforme::Reponse::Oui)
        .attendre(TexteLangue(SectionMain, QStringLiteral("TitreResult")), Plateforme::Reponse::Ok)
        .attendre(titreRapport(), Plateforme::Reponse::Oui);

    QStringList fait;
    int morceaux = 0;
    ObserverMorceaux([&](qsizetype) {
        if (++morceaux != 1)
            return;
        QMetaObject::invokeMethod(&fenetre, [&] {
            fenetre.Command1->click();
            fait.append(QStringLiteral("tirage"));
        }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&fenetre, [&] {
            fenetre.mnu_don->trigger();
            fait.append(QStringLiteral("second rapport"));
        }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&fenetre, [&] {
            fenetre.close();
            fait.append(QStringLiteral("fermeture"));
        }, Qt::QueuedConnection);
    });
    fenetre.mnu_don->trigger();
    DefinirDelaisTelechargement(delais);

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), (QList<int> { 28, 28 }));
    QCOMPARE(fait, (QStringList { QStringLiteral("tirage"), QStringLiteral("fermeture"), QStringLiteral("second rapport") }));
    QCOMPARE(serveur.requetes.size(), 2);
    QCOMPARE(lire(f.programme(QStringLiteral("erreur.txt"))), reponse);
    QVERIFY(!fenetre.isVisible());
    QVERIFY(f.lireReglages().contains("\r\nTirageTotal=1\r\n"));
}

void FaultsTest::reponseDeMiseAJourDemesuree_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("reponse");
    QTest::addColumn<bool>("rapport");
    using R = ServeurHttp::Reponse;
    QTest::newRow("a line of 4 MB") << R::texte(QByteArray(4 * Mo, 'x')) << false;
    QTest::newRow("a description of 100 MB") << avec(R::texte({}), [](auto& r) { r.flot = 100 * Mo; }) << false;
    QTest::newRow("a line of garbage at the bound") << R::texte(QByteArray(MiseAJour::TailleMaxFichier, 'x')) << true;
}

// A hostile update server: a description past its bound is refused before
// it is written, one within it is read and reported in a box of a few
// lines; either way in little time and memory.
void FaultsTest::reponseDeMiseAJourDemesuree()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    QFETCH(bool, rapport);
    Fixture f;
    f.langue();
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/version.txt"), reponse);
    pointerVers(f, serveur.url({}));
    PlateformeTest p;
    if (rapport)
        p.attendre(titreRapport(), Plateforme::Reponse::Non);
    DelaisTelechargement delais = DefinirDelaisTelechargement({ 10s, 60s });
    const Memoire memoire;
    QElapsedTimer chrono;
    chrono.start();

    QVERIFY(!VerifMaj());

    const qint64 ms = chrono.elapsed();
    const qint64 ko = memoire.croissance();
    DefinirDelaisTelechargement(delais);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), rapport ? QList<int> { 26 } : QList<int> {});
    if (rapport)
        QVERIFY2(p.boites[0].texte.size() < 1000, qPrintable(QString::number(p.boites[0].texte.size())));
    // A failed check keeps what it downloaded; a refused download left none.
    QCOMPARE(QFile::exists(f.programme(QStringLiteral("ver.tmp"))), rapport);
    QVERIFY2(ms < 10000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QVERIFY2(ko < 64 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(ko)));
}

void FaultsTest::fichierDeLangueCreux_data()
{
    QTest::addColumn<QString>("cas");
    QTest::newRow("one lookup") << QStringLiteral("texte");
    QTest::newRow("About opened and closed at once") << QStringLiteral("apropos");
}

// A language file of a terabyte: a reader that cannot read it gives one
// report of its failure and one of the report's own (two boxes, each empty
// of texts), a bounded one finds nothing; both in little time.
void FaultsTest::fichierDeLangueCreux()
{
    QFETCH(QString, cas);
    Fixture f;
    pointerVers(f, horsDePortee());
    QVERIFY(fichierCreux(f, QStringLiteral("Creux")));
    f.langue(QStringLiteral("Creux"));
    PlateformeReglee p;
    const Memoire memoire;
    QElapsedTimer chrono;
    chrono.start();

    if (cas == QLatin1String("texte")) {
        QCOMPARE(TexteLangue(SectionMain, QStringLiteral("Tirer")), QString());
    } else {
        Main fenetre;
        fenetre.AfficherApropos();
        auto* apropos = Fenetres::seule<Apropos2>();
        QVERIFY(apropos);
        QCOMPARE(apropos->windowTitle(), QStringLiteral(" de Vobi v2"));
        apropos->close();
    }

    QVERIFY2(chrono.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(chrono.elapsed())));
    QVERIFY2(memoire.croissance() < 64 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(memoire.croissance())));
    QVERIFY2(p.boites.isEmpty() || rapports(p) == (QList<int> { 23, 23 }), qPrintable(QString::number(p.boites.size())));
    for (const PlateformeTest::Boite& b : p.boites)
        QCOMPARE(b.titre, TitreRapportSansLangue);
}

void FaultsTest::fenetreFermeePendantSonRapport_data()
{
    QTest::addColumn<QString>("cas");
    QTest::newRow("About link") << QStringLiteral("lien");
    QTest::newRow("statistics refreshed by a draw") << QStringLiteral("tirage");
    QTest::newRow("language picked") << QStringLiteral("choix");
}

// A window closed while one of its handlers sends a report: it is hidden at
// once, the handler ends on a window still alive, and it is deleted after.
// A lookup fails in the language file of a terabyte, when the reader cannot
// read it; otherwise the draw and the pick send nothing and end normally.
void FaultsTest::fenetreFermeePendantSonRapport()
{
    QFETCH(QString, cas);
    Fixture f;
    f.langue();
    QVERIFY(fichierCreux(f, QStringLiteral("Creux")));
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/bug.php"), avec(ServeurHttp::Reponse::texte(QByteArray(4000, 'R')), [](auto& r) {
        r.goutteOctets = 1000;
        r.goutteMs = 20;
    }));
    pointerVers(f, serveur.url({}));
    PlateformeReglee p;
    p.lancementImpossible = true;
    Main fenetre;
    fenetre.AppLangue();
    fenetre.show();

    QPointer<QWidget> cible;
    if (cas == QLatin1String("lien")) {
        fenetre.AfficherApropos();
        cible = Fenetres::seule<Apropos2>();
    } else if (cas == QLatin1String("tirage")) {
        fenetre.AfficherStat();
        cible = Fenetres::seule<Stat>();
    } else {
        fenetre.AfficherLangueform();
        cible = Fenetres::seule<Langueform>();
    }
    QVERIFY(cible);

    // The language goes bad once the draw's result is shown, so that the
    // refresh is the first to fail; the first report is sent.
    bool envoye = false;
    p.regle = [&](const PlateformeTest::Boite& b) {
        if (b.icone == Plateforme::Icone::Information)
            FichierLangue = f.programme(QStringLiteral("Langues/Creux.lng"));
        if (b.boutons == Plateforme::Boutons::Ok)
            return Plateforme::Reponse::Ok;
        return std::exchange(envoye, true) ? Plateforme::Reponse::Non : Plateforme::Reponse::Oui;
    };
    ObserverMorceaux([&](qsizetype) {
        if (cible)
            QMetaObject::invokeMethod(cible, [&] { cible->close(); }, Qt::QueuedConnection);
    });

    if (cas == QLatin1String("lien")) {
        QTest::mouseClick(static_cast<Apropos2*>(cible.data())->Label4, Qt::LeftButton);
        QCOMPARE(rapports(p).value(0), 16);
    } else if (cas == QLatin1String("tirage")) {
        choisir(fenetre);
        fenetre.Command1->click();
        QCOMPARE(qint16(Config.TirageTotal), qint16(1));
    } else {
        QList<QListWidgetItem*> creux = static_cast<Langueform*>(cible.data())->List1->findItems(QStringLiteral("Creux"), Qt::MatchExactly);
        QCOMPARE(creux.size(), 1);
        creux.first()->setSelected(true);
        QCOMPARE(Config.Langue, QStringLiteral("Creux"));
    }

    ObserverMorceaux({});
    QCOMPARE(serveur.requetes.size(), envoye ? 1 : 0);
    if (envoye) {
        QVERIFY(cible);
        QVERIFY(!cible->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cible);
    }
    fenetre.close();
}

void FaultsTest::descriptionsSansDossierPersonnel_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<int>("id");
    QTest::newRow("Update.cfg missing") << QStringLiteral("Update.cfg") << 26;
    QTest::newRow("version file missing") << QStringLiteral("Version.txt") << 27;
    QTest::newRow("a description of garbage") << QStringLiteral("ver.tmp") << 26;
    QTest::newRow("Langues missing") << QStringLiteral("Langues") << 17;
}

// With the program folder in the user's home folder, the reports shown and
// sent name files alone and quote at most an excerpt.
void FaultsTest::descriptionsSansDossierPersonnel()
{
    QFETCH(QString, cas);
    QFETCH(int, id);
    Fixture f;
    f.langue();
    const Maison maison(f.programme());
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte("merci"));
    serveur.repondre(QStringLiteral("/version.txt"),
        ServeurHttp::Reponse::texte("Ver=" + f.programme().toUtf8() + QByteArray(5000, 'x')));
    pointerVers(f, serveur.url({}));
    PlateformeReglee p;
    p.regle = [](const PlateformeTest::Boite&) { return Plateforme::Reponse::Oui; };

    if (cas == QLatin1String("Langues")) {
        QVERIFY(QDir(f.programme(QStringLiteral("Langues"))).removeRecursively());
        Main fenetre;
        fenetre.Langue2->trigger();
        fenetre.close();
    } else {
        if (cas != QLatin1String("ver.tmp"))
            QVERIFY(QFile::remove(f.programme(cas)));
        QVERIFY(!VerifMaj());
    }

    QVERIFY(rapports(p).contains(id));
    QCOMPARE(serveur.requetes.count(), p.boites.size() + (cas == QLatin1String("ver.tmp") ? 1 : 0));
    QStringList textes;
    for (const PlateformeTest::Boite& b : p.boites)
        textes.append(b.texte);
    for (const ServeurHttp::Requete& r : serveur.requetes)
        textes.append(Cp1252::decoder(r.parametre("bug")));
    for (const QString& texte : textes) {
        QVERIFY2(!texte.contains(f.programme()), qPrintable(texte));
        QVERIFY2(texte.size() < 1000, qPrintable(texte));
    }
}

// Counts loaded from an edited file sit at the top of their range: a draw
// with a match counts its total, shows its result, then fails on the match
// count; that count is not changed and the statistics are not refreshed.
void FaultsTest::depassementDUnCompteDeCorrespondances()
{
    Fixture f;
    f.langue();
    Config.TirageTotal = 100;
    for (int k = 1; k <= 7; ++k)
        Config.TirageDe(k) = 32767;
    PlateformeReglee p;
    Main fenetre;
    fenetre.AppLangue();
    fenetre.AfficherStat();
    auto* stat = Fenetres::seule<Stat>();
    QVERIFY(stat);
    choisir(fenetre);

    // A draw without a match fails nothing; the next ones are drawn until
    // one matches.
    for (int essai = 0; essai < 200 && rapports(p).isEmpty(); ++essai) {
        const qint16 avant = Config.TirageTotal;
        p.boites.clear();
        fenetre.Command1->click();
        QCOMPARE(qint16(Config.TirageTotal), qint16(avant + 1));
        QVERIFY(!p.boites.isEmpty());
        const int correspondances = p.boites[0].texte.section(QLatin1Char(' '), 0, 0).toInt();
        QCOMPARE(p.boites[0].icone, Plateforme::Icone::Information);
        const QString total = stat->findChild<QLineEdit*>(QStringLiteral("Text9"))->text();
        if (correspondances == 0) {
            QCOMPARE(p.boites.size(), 1);
            QCOMPARE(total, QString::number(avant + 1));
        } else {
            QCOMPARE(rapports(p), QList<int> { 2 });
            QCOMPARE(p.boites.size(), 2);
            QCOMPARE(total, QString::number(avant));
        }
    }
    QVERIFY(!rapports(p).isEmpty());
    for (int k = 1; k <= 7; ++k)
        QCOMPARE(qint16(Config.TirageDe(k)), qint16(32767));
    fenetre.close();
}

QTEST_MAIN(FaultsTest)
#include "faults_test.moc"
