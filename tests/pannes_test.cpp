// Bad files, bad servers and bad disks met by the whole program: nothing
// crashes or hangs, texts come out empty or cut, the boxes are the reports
// that each operation owns, and no partial download stays behind.
#include "base/Cp1252.h"
#include "base/Echec.h"
#include "base/Sections.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "game/Configuration.h"
#include "net/Telecharger.h"
#include "net/VerifMaj.h"
#include "report/RapportErreur.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"
#include "windows/Apropos2.h"
#include "windows/Langueform.h"
#include "windows/Main.h"
#include "windows/Stat.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPointer>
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

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;

namespace {

// The network's time-outs in this suite: a silent server fails within half
// a second, any download within two.
constexpr DelaisTelechargement Delais { 500ms, 2s };

// Texts of the shipped French file.
const QString TexteTirer = QStringLiteral("&Lancer le tirage");
const QString VosNumeros = QStringLiteral("Vos numéros :");
const QString ResultatDuTirage = QStringLiteral("Résultat du tirage");
const QString TitreStatistiques = QStringLiteral("Statistiques de vos tirages");
// The title of an error report in French.
const QString TitreRapport = QStringLiteral("Erreur [BUG]");
// The report box of a start-up whose load failed: no language file is set.
const QString TitreRapportSansLangue = QStringLiteral(" [BUG]");
constexpr qsizetype Mo = 1024 * 1024;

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

QByteArray francais()
{
    return Dossiers::lire(Fixture::dossierSource() + QStringLiteral("/Langues/Francais.lng"));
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

QPushButton* tirer(Main& fenetre)
{
    return Fenetres::enfant<QPushButton>(&fenetre, QStringLiteral("Command1"));
}

QAction* menu(Main& fenetre, const char* nom)
{
    return Fenetres::enfant<QAction>(&fenetre, QString::fromLatin1(nom));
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
// The fixture's downloads are watched while it lives.
class Memoire {
public:
    explicit Memoire(Fixture& f)
        : m_fixture(f)
    {
#ifdef VOBI_TAS_ASAN
        m_depart = m_pic = qint64(__sanitizer_get_current_allocated_bytes()) / 1024;
        f.morceaux = [this](qsizetype) { m_pic = qMax(m_pic, qint64(__sanitizer_get_current_allocated_bytes()) / 1024); };
#else
        m_depart = residenteMax();
#endif
    }
    ~Memoire() { m_fixture.morceaux = {}; }
    Memoire(const Memoire&) = delete;
    Memoire& operator=(const Memoire&) = delete;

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

    Fixture& m_fixture;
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

class PannesTest : public Suite {
    Q_OBJECT
private slots:
    void fichierDeLangue_data();
    void fichierDeLangue();
    void fichierDeLangueEstUnDossier();
    void languesEstUnFichier();
    void fichierDeReglages_data();
    void fichierDeReglages();
    void fichierDeReglagesEstUnDossier();
    void mauvaisServeur_data();
    void mauvaisServeur();
    void dossierProgrammeFige();
    void reglagesDansUnDossierFige();
    void reglagesSurUnDisquePlein();
    void dossierDesReglagesEstUnFichier();
    void pendantUnEnvoiLent();
    void reponseDeMiseAJourDemesuree_data();
    void reponseDeMiseAJourDemesuree();
    void texteDUnFichierDeLangueCreux();
    void aproposSurUnFichierDeLangueCreux();
    void lienFermePendantSonRapport();
    void statistiquesFermeesPendantLeurRapport();
    void choixDeLangueFermePendantSonRapport();
    void descriptionsSansDossierPersonnel_data();
    void descriptionsSansDossierPersonnel();
    void listeDesLanguesSansDossierPersonnel();
    void depassementDUnCompteDeCorrespondances();
};

namespace {

// The main window's texts, a draw and every secondary window on a language
// file that is not one: the texts are whatever the lookup finds, and the
// only box is the draw's result, titled `titreResultat`.
void textesEtFenetres(Fixture& f, const QString& tirer, const QString& valeurs, const QString& titreStat,
    const QString& titreResultat)
{
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main fenetre(f.contexte);
    fenetre.AppLangue();
    QCOMPARE(::tirer(fenetre)->text(), tirer);
    QCOMPARE(Fenetres::enfant<QLabel>(&fenetre, QStringLiteral("Label1"))->text(), valeurs);

    Fenetres::saisir(fenetre);
    p.attendre(titreResultat, Plateforme::Reponse::Ok);
    ::tirer(fenetre)->click();
    QCOMPARE(qint16(f.registre.Config.TirageTotal), qint16(1));

    fenetre.afficherStat();
    fenetre.afficherRegles();
    fenetre.afficherApropos();
    fenetre.afficherLangueform();
    QVERIFY(Fenetres::seule<Stat>());
    QCOMPARE(Fenetres::seule<Stat>()->windowTitle(), titreStat);
    fenetre.close();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(p.boites.size(), 1);
}

} // namespace

void PannesTest::fichierDeLangue_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("tirer");
    QTest::addColumn<QString>("valeurs");
    QTest::addColumn<QString>("titreStat");
    QTest::addColumn<QString>("titreResultat");

    const QString rien;
    QTest::newRow("binary") << binaire(64 * 1024) << rien << rien << rien << rien;
    QTest::newRow("full of NUL bytes") << QByteArray(Mo, '\0') << rien << rien << rien << rien;
    // Past the reading bound of a megabyte nothing is found.
    QTest::newRow("half a megabyte long, the texts at its end")
        << remplissage(Mo / 2) + francais() << TexteTirer << VosNumeros << TitreStatistiques << ResultatDuTirage;
    QTest::newRow("10 MB long, the texts past the bound") << remplissage(10 * Mo) + francais() << rien << rien << rien << rien;
    QTest::newRow("a value of a megabyte, cut, the texts after it past the bound")
        << francaisAvec("Tirer", QByteArray(Mo, 'x')) << QString(1023, QLatin1Char('x')) << VosNumeros << rien << rien;
    QTest::newRow("a line of half a megabyte without a key")
        << "[Vrel - Vobi - Main]\r\n" + QByteArray(Mo / 2, 'y') + "\r\nTirer=ok\r\n" << QStringLiteral("ok") << rien << rien << rien;
}

// A language file that is not one is no failure.
void PannesTest::fichierDeLangue()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, tirer);
    QFETCH(QString, valeurs);
    QFETCH(QString, titreStat);
    QFETCH(QString, titreResultat);
    Fixture f(Delais);
    f.ecrire(QStringLiteral("Langues/Francais.lng"), contenu);
    textesEtFenetres(f, tirer, valeurs, titreStat, titreResultat);
}

void PannesTest::fichierDeLangueEstUnDossier()
{
    Fixture f(Delais);
    const QString fichier = f.programme(QStringLiteral("Langues/Francais.lng"));
    QVERIFY(QFile::remove(fichier));
    QVERIFY(QDir().mkpath(fichier));
    textesEtFenetres(f, {}, {}, {}, {});
}

// No language file can be reached: empty texts everywhere, and the chooser
// reports that it cannot list the folder (ID 17) and opens empty.
void PannesTest::languesEstUnFichier()
{
    Fixture f(Delais);
    QVERIFY(QDir(f.programme(QStringLiteral("Langues"))).removeRecursively());
    f.ecrire(QStringLiteral("Langues"), francais());
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main fenetre(f.contexte);
    fenetre.AppLangue();
    QCOMPARE(tirer(fenetre)->text(), QString());

    p.attendre(TitreRapportSansLangue, Plateforme::Reponse::Non);
    menu(fenetre, "Langue2")->trigger();
    auto* choix = Fenetres::seule<Langueform>();
    QVERIFY(choix);
    QCOMPARE(Fenetres::enfant<QListWidget>(choix, QStringLiteral("List1"))->count(), 0);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), QList<int> { 17 });
    fenetre.close();
}

namespace {

// A start-up on the settings file as it is, and the shut-down: the reports
// shown, by their IDs in order, and the total loaded.
void demarrerEtFermer(Fixture& f, const QList<int>& ids, qint16 total)
{
    pointerVers(f, horsDePortee());
    PlateformeTest& p = f.plateforme;
    if (ids.contains(3))
        p.attendre(TitreRapportSansLangue, Plateforme::Reponse::Non);
    if (ids.contains(5))
        p.attendre(TitreRapport, Plateforme::Reponse::Non);
    {
        Main fenetre(f.contexte);
        fenetre.Form_Initialize();
        QCOMPARE(qint16(f.registre.Config.TirageTotal), total);
        fenetre.close();
    }
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), ids);
}

} // namespace

void PannesTest::fichierDeReglages_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<qint16>("total");

    QByteArray langueLongue = reglagesValides();
    langueLongue.replace("Langue=Francais", "Langue=" + QByteArray(Mo / 2, 'x'));
    QByteArray totalLong = reglagesValides();
    totalLong.replace("TirageTotal=5", "TirageTotal=" + QByteArray(Mo, '9'));

    // A file that does not load is reported at start-up (ID 3) and kept.
    QTest::newRow("binary") << binaire(64 * 1024) << QList<int> { 3 } << qint16(0);
    QTest::newRow("full of NUL bytes") << QByteArray(Mo, '\0') << QList<int> { 3 } << qint16(0);
    QTest::newRow("a count of a megabyte") << totalLong << QList<int> { 3 } << qint16(0);
    // One that loads is written back whole, in the program's layout.
    QTest::newRow("half a megabyte long, the values at its end") << remplissage(Mo / 2) + reglagesValides() << QList<int> {} << qint16(5);
    QTest::newRow("a language name of half a megabyte, cut") << langueLongue << QList<int> {} << qint16(5);
    // Past the reading bound of a megabyte, the values read as missing: the
    // file does not load, as one that holds none.
    QTest::newRow("10 MB long, the values past the bound") << remplissage(10 * Mo) + reglagesValides() << QList<int> { 3 } << qint16(0);
}

void PannesTest::fichierDeReglages()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QList<int>, ids);
    QFETCH(qint16, total);

    Fixture f(Delais);
    f.ecrireReglages(contenu);
    demarrerEtFermer(f, ids, total);
    if (!ids.isEmpty()) {
        QCOMPARE(f.lireReglages(), contenu);
    } else {
        const QByteArray ecrit = f.lireReglages();
        QVERIFY(ecrit.startsWith("# Vobi v2. Configuration & Stat File\r\n"));
        QCOMPARE(ecrit.count("\r\n"), 21);
        QVERIFY(ecrit.contains("\r\nTirageTotal=5\r\n"));
    }
}

// A folder is no file: the defaults, then the write fails at shut-down (ID 5).
void PannesTest::fichierDeReglagesEstUnDossier()
{
    Fixture f(Delais);
    QVERIFY(QDir().mkpath(Fonctions::CheminConfig()));
    demarrerEtFermer(f, { 5 }, 0);
    QVERIFY(QFileInfo(Fonctions::CheminConfig()).isDir());
}

void PannesTest::mauvaisServeur_data()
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
// stays flat, and no "erreur.txt" remains (an older copy included) nor any
// "ver.tmp" in the program folder.
void PannesTest::mauvaisServeur()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    Fixture f(Delais);
    f.langue();
    ServeurHttp serveur;
    for (const QString& chemin : { QStringLiteral("/version.txt"), QStringLiteral("/bug.php"), QStringLiteral("/boucle") })
        serveur.repondre(chemin, reponse);
    pointerVers(f, serveur.url({}));
    const QStringList avant = QDir(f.programme()).entryList(QDir::Files | QDir::Hidden);
    f.ecrire(QStringLiteral("erreur.txt"), "ancien");

    PlateformeTest& p = f.plateforme;
    p.attendre(TitreRapport, Plateforme::Reponse::Oui);
    // An event queued before each call is handled while the call runs.
    bool enCours = false;
    int servisEnCours = 0;
    auto pendant = [&](const std::function<void()>& appel) {
        QTimer::singleShot(0, [&] { servisEnCours += enCours ? 1 : 0; });
        enCours = true;
        appel();
        enCours = false;
    };
    const Memoire memoire(f);

    pendant([&] { QVERIFY(!Fonctions::VerifMaj(f.dossier, f.reseau)); });
    pendant([&] { f.rapport(IdRapport::Tirage, Echec(Erreurs::Depassement, QStringLiteral("Panne"), QStringLiteral("Test"))); });

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), QList<int> { 2 });
    QCOMPARE(servisEnCours, 2);
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("ver.tmp"))));
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("erreur.txt"))));
    QCOMPARE(QDir(f.programme()).entryList(QDir::Files | QDir::Hidden), avant);
    QVERIFY2(memoire.croissance() < 64 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(memoire.croissance())));
}

// A program folder that takes no file: the server is reached, the check
// still finds the newer version (it downloads elsewhere), the report's
// answer cannot be stored, and nothing is shown or left.
void PannesTest::dossierProgrammeFige()
{
    Fixture f(Delais);
    f.langue();
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/version.txt"), ServeurHttp::Reponse::texte("Ver=2.0.0.5\r\n"));
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte("merci"));
    pointerVers(f, serveur.url({}));
    const QStringList avant = QDir(f.programme()).entryList(QDir::Files | QDir::Hidden);
    DossierFige fige(f.programme());
    if (!fige.fige())
        QSKIP("this system cannot make a folder refuse new files (chattr +i is refused)");

    PlateformeTest& p = f.plateforme;
    p.attendre(TitreRapport, Plateforme::Reponse::Oui);
    QVERIFY(Fonctions::VerifMaj(f.dossier, f.reseau));
    f.rapport(IdRapport::MenuQuitter, Echec(Erreurs::AccesRefuse, QStringLiteral("Panne"), QStringLiteral("Test")));
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(serveur.requetes.size(), 2);
    QCOMPARE(QDir(f.programme()).entryList(QDir::Files | QDir::Hidden), avant);
}

namespace {

// A start-up on a settings file that loads, a draw counted, and a shut-down
// that cannot write.
struct ArretSansEcriture {
    explicit ArretSansEcriture(Fixture& fixture)
        : f(fixture)
        , fenetre(fixture.contexte)
    {
        pointerVers(f, horsDePortee());
    }

    void demarrer()
    {
        fenetre.Form_Initialize();
        f.registre.compterTirage();
        f.plateforme.attendre(TitreRapport, Plateforme::Reponse::Non);
    }

    // The report with ID 5, the window closed all the same, and the settings
    // at `bloquant` whole; with `seul`, no stray file beside them.
    void verifier(const QString& bloquant, bool seul)
    {
        QVERIFY(!fenetre.isVisible());
        QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
        QCOMPARE(rapports(f.plateforme), QList<int> { 5 });
        QCOMPARE(Dossiers::lire(bloquant), reglagesValides());
        if (seul)
            QCOMPARE(QDir(QFileInfo(bloquant).path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Vobi v2.ini") });
    }

    Fixture& f;
    Main fenetre;
};

} // namespace

void PannesTest::reglagesDansUnDossierFige()
{
    Fixture f(Delais);
    f.ecrireReglages(reglagesValides());
    ArretSansEcriture arret(f);
    arret.demarrer();
    const DossierFige fige(QFileInfo(Fonctions::CheminConfig()).path());
    if (!fige.fige())
        QSKIP("this system cannot make a folder refuse new files (chattr +i is refused)");
    arret.fenetre.close();
    arret.verifier(Fonctions::CheminConfig(), true);
}

void PannesTest::reglagesSurUnDisquePlein()
{
    Fixture f(Delais);
    f.ecrireReglages(reglagesValides());
    ArretSansEcriture arret(f);
    arret.demarrer();
    {
        const DisquePlein plein;
        arret.fenetre.close();
    }
    arret.verifier(Fonctions::CheminConfig(), true);
}

void PannesTest::dossierDesReglagesEstUnFichier()
{
    Fixture f(Delais);
    const QString dossier = QFileInfo(Fonctions::CheminConfig()).path();
    QVERIFY(QDir().mkpath(QFileInfo(dossier).path()));
    QFile bloc(dossier);
    QVERIFY(bloc.open(QIODevice::WriteOnly));
    bloc.write(reglagesValides());
    bloc.close();
    ArretSansEcriture arret(f);
    arret.demarrer();
    arret.fenetre.close();
    arret.verifier(dossier, false);
}

// While an error report is sent to a slow server, the player draws, a second
// failure is reported and sent, and the main window is closed: each runs to
// its end inside the first sending, which still completes.
void PannesTest::pendantUnEnvoiLent()
{
    Fixture f({ 5s, 30s });
    f.langue();
    ServeurHttp serveur;
    const QByteArray reponse(5000, 'R');
    serveur.repondre(QStringLiteral("/bug.php"), avec(ServeurHttp::Reponse::texte(reponse), [](auto& r) {
        r.goutteOctets = 500;
        r.goutteMs = 30;
    }));
    pointerVers(f, serveur.url({}));

    PlateformeTest& p = f.plateforme;
    p.lancementImpossible = true;
    Main fenetre(f.contexte);
    fenetre.AppLangue();
    fenetre.show();
    Fenetres::saisir(fenetre);
    // The donation page cannot be opened: the first report, sent slowly.
    p.attendre(TitreRapport, Plateforme::Reponse::Oui)
        .attendre(f.texte(Sections::Main, QStringLiteral("TitreResult")), Plateforme::Reponse::Ok)
        .attendre(TitreRapport, Plateforme::Reponse::Oui);

    QStringList fait;
    int morceaux = 0;
    f.morceaux = [&](qsizetype) {
        if (++morceaux != 1)
            return;
        QMetaObject::invokeMethod(&fenetre, [&] {
            tirer(fenetre)->click();
            fait.append(QStringLiteral("tirage"));
        }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&fenetre, [&] {
            menu(fenetre, "mnu_don")->trigger();
            fait.append(QStringLiteral("second rapport"));
        }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&fenetre, [&] {
            fenetre.close();
            fait.append(QStringLiteral("fermeture"));
        }, Qt::QueuedConnection);
    };
    menu(fenetre, "mnu_don")->trigger();
    f.morceaux = {};

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), (QList<int> { 28, 28 }));
    QCOMPARE(fait, (QStringList { QStringLiteral("tirage"), QStringLiteral("fermeture"), QStringLiteral("second rapport") }));
    QCOMPARE(serveur.requetes.size(), 2);
    QCOMPARE(Dossiers::lire(f.programme(QStringLiteral("erreur.txt"))), reponse);
    QVERIFY(!fenetre.isVisible());
    QVERIFY(f.lireReglages().contains("\r\nTirageTotal=1\r\n"));
}

void PannesTest::reponseDeMiseAJourDemesuree_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("reponse");
    QTest::addColumn<bool>("rapport");
    using R = ServeurHttp::Reponse;
    QTest::newRow("a line of 4 MB") << R::texte(QByteArray(4 * Mo, 'x')) << false;
    QTest::newRow("a description of 100 MB") << avec(R::texte({}), [](auto& r) { r.flot = 100 * Mo; }) << false;
    QTest::newRow("a line of garbage at the bound") << R::texte(QByteArray(VerifMaj::TailleMaxFichier, 'x')) << true;
}

// A hostile update server: a description past its bound is refused before
// it is written, one within it is read and reported in a box of a few
// lines; either way in little time and memory.
void PannesTest::reponseDeMiseAJourDemesuree()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    QFETCH(bool, rapport);
    Fixture f({ 10s, 60s });
    f.langue();
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/version.txt"), reponse);
    pointerVers(f, serveur.url({}));
    PlateformeTest& p = f.plateforme;
    if (rapport)
        p.attendre(TitreRapport, Plateforme::Reponse::Non);
    const Memoire memoire(f);
    QElapsedTimer chrono;
    chrono.start();

    QVERIFY(!Fonctions::VerifMaj(f.dossier, f.reseau));

    const qint64 ms = chrono.elapsed();
    const qint64 ko = memoire.croissance();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(rapports(p), rapport ? QList<int> { 26 } : QList<int> {});
    if (rapport)
        QVERIFY2(p.boites[0].texte.size() < 1000, qPrintable(QString::number(p.boites[0].texte.size())));
    // What was downloaded went elsewhere, and is gone.
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("ver.tmp"))));
    QVERIFY2(ms < 10000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QVERIFY2(ko < 64 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(ko)));
}

namespace {

// `lecture` on a language file of a terabyte: a reader that cannot read it
// gives one report of its failure and one of the report's own (two boxes,
// each empty of texts), a bounded one finds nothing; both in little time.
void surUnFichierCreux(const std::function<void(Fixture&)>& lecture)
{
    PlateformeReglee p;
    Fixture f(Delais, &p);
    pointerVers(f, horsDePortee());
    QVERIFY(fichierCreux(f, QStringLiteral("Creux")));
    f.langue(QStringLiteral("Creux"));
    const Memoire memoire(f);
    QElapsedTimer chrono;
    chrono.start();

    lecture(f);

    QVERIFY2(chrono.elapsed() < 10000, qPrintable(QStringLiteral("%1 ms").arg(chrono.elapsed())));
    QVERIFY2(memoire.croissance() < 64 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(memoire.croissance())));
    QVERIFY2(p.boites.isEmpty() || rapports(p) == (QList<int> { 23, 23 }), qPrintable(QString::number(p.boites.size())));
    for (const PlateformeTest::Boite& b : p.boites)
        QCOMPARE(b.titre, TitreRapportSansLangue);
}

} // namespace

void PannesTest::texteDUnFichierDeLangueCreux()
{
    surUnFichierCreux([](Fixture& f) { QCOMPARE(f.fichierLangue.TexteLangue(Sections::Main, QStringLiteral("Tirer")), QString()); });
}

// The About window opened and closed at once.
void PannesTest::aproposSurUnFichierDeLangueCreux()
{
    surUnFichierCreux([](Fixture& f) {
        Main fenetre(f.contexte);
        fenetre.afficherApropos();
        auto* apropos = Fenetres::seule<Apropos2>();
        QVERIFY(apropos);
        QCOMPARE(apropos->windowTitle(), QStringLiteral(" de Vobi v2"));
        apropos->close();
    });
}

namespace {

// A secondary window closed while one of its handlers sends a report: it is
// hidden at once, the handler ends on a window still alive, and it is
// deleted after. A lookup fails in the language file of a terabyte, when the
// reader cannot read it; otherwise the draw and the pick send nothing and
// end normally. The language goes bad once the draw's result is shown, so
// that the refresh is the first to fail; the first report is sent.
struct FermeePendantSonRapport {
    FermeePendantSonRapport()
        : f(Delais, &p)
        , fenetre(f.contexte)
    {
        f.langue();
        QVERIFY(fichierCreux(f, QStringLiteral("Creux")));
        serveur.repondre(QStringLiteral("/bug.php"), avec(ServeurHttp::Reponse::texte(QByteArray(4000, 'R')), [](auto& r) {
            r.goutteOctets = 1000;
            r.goutteMs = 20;
        }));
        pointerVers(f, serveur.url({}));
        p.lancementImpossible = true;
        fenetre.AppLangue();
        fenetre.show();
        p.regle = [this](const PlateformeTest::Boite& b) {
            if (b.icone == Plateforme::Icone::Information)
                f.fichierLangue.deriver(f.dossier, QStringLiteral("Creux"));
            if (b.boutons == Plateforme::Boutons::Ok)
                return Plateforme::Reponse::Ok;
            return std::exchange(envoye, true) ? Plateforme::Reponse::Non : Plateforme::Reponse::Oui;
        };
        f.morceaux = [this](qsizetype) {
            if (cible)
                QMetaObject::invokeMethod(cible, [this] { cible->close(); }, Qt::QueuedConnection);
        };
    }

    void verifier()
    {
        f.morceaux = {};
        QCOMPARE(serveur.requetes.size(), envoye ? 1 : 0);
        if (envoye) {
            QVERIFY(cible);
            QVERIFY(!cible->isVisible());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!cible);
        }
        fenetre.close();
    }

    PlateformeReglee p;
    Fixture f;
    ServeurHttp serveur;
    Main fenetre;
    QPointer<QWidget> cible;
    bool envoye = false;
};

} // namespace

void PannesTest::lienFermePendantSonRapport()
{
    FermeePendantSonRapport t;
    t.fenetre.afficherApropos();
    t.cible = Fenetres::seule<Apropos2>();
    QVERIFY(t.cible);
    QTest::mouseClick(Fenetres::enfant<QLabel>(t.cible, QStringLiteral("Label4")), Qt::LeftButton);
    QCOMPARE(rapports(t.p).value(0), 16);
    t.verifier();
}

// The statistics refreshed by a draw.
void PannesTest::statistiquesFermeesPendantLeurRapport()
{
    FermeePendantSonRapport t;
    t.fenetre.afficherStat();
    t.cible = Fenetres::seule<Stat>();
    QVERIFY(t.cible);
    Fenetres::saisir(t.fenetre);
    tirer(t.fenetre)->click();
    QCOMPARE(qint16(t.f.registre.Config.TirageTotal), qint16(1));
    t.verifier();
}

void PannesTest::choixDeLangueFermePendantSonRapport()
{
    FermeePendantSonRapport t;
    t.fenetre.afficherLangueform();
    t.cible = Fenetres::seule<Langueform>();
    QVERIFY(t.cible);
    const QList<QListWidgetItem*> creux = Fenetres::enfant<QListWidget>(t.cible, QStringLiteral("List1"))
                                              ->findItems(QStringLiteral("Creux"), Qt::MatchExactly);
    QCOMPARE(creux.size(), 1);
    creux.first()->setSelected(true);
    QCOMPARE(t.f.registre.Config.Langue, QStringLiteral("Creux"));
    t.verifier();
}

namespace {

// The program folder in the user's home folder, a server that takes reports
// and publishes a description quoting that folder, and every box answered
// Yes: the reports shown and sent name files alone and quote at most an
// excerpt.
struct SansDossierPersonnel {
    SansDossierPersonnel()
        : f(Delais, &p)
        , maison(f.programme())
    {
        f.langue();
        serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte("merci"));
        serveur.repondre(QStringLiteral("/version.txt"),
            ServeurHttp::Reponse::texte("Ver=" + f.programme().toUtf8() + QByteArray(5000, 'x')));
        pointerVers(f, serveur.url({}));
        p.regle = [](const PlateformeTest::Boite&) { return Plateforme::Reponse::Oui; };
    }

    // A report with ID `id` among those shown, each one sent; `autres`
    // requests besides the reports.
    void verifier(int id, qsizetype autres)
    {
        QVERIFY(rapports(p).contains(id));
        QCOMPARE(serveur.requetes.count(), p.boites.size() + autres);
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

    PlateformeReglee p;
    Fixture f;
    const Maison maison;
    ServeurHttp serveur;
};

} // namespace

void PannesTest::descriptionsSansDossierPersonnel_data()
{
    QTest::addColumn<QString>("absent");  // a file of the program folder removed
    QTest::addColumn<int>("id");
    QTest::addColumn<qsizetype>("descriptions");  // how often the description is fetched
    QTest::newRow("Update.cfg missing") << QStringLiteral("Update.cfg") << 26 << qsizetype(0);
    QTest::newRow("version file missing") << QStringLiteral("Version.txt") << 27 << qsizetype(0);
    QTest::newRow("a description of garbage") << QString() << 26 << qsizetype(1);
}

// The update check.
void PannesTest::descriptionsSansDossierPersonnel()
{
    QFETCH(QString, absent);
    QFETCH(int, id);
    QFETCH(qsizetype, descriptions);
    SansDossierPersonnel t;
    if (!absent.isEmpty())
        QVERIFY(QFile::remove(t.f.programme(absent)));
    QVERIFY(!Fonctions::VerifMaj(t.f.dossier, t.f.reseau));
    t.verifier(id, descriptions);
}

// The language chooser, with Langues missing.
void PannesTest::listeDesLanguesSansDossierPersonnel()
{
    SansDossierPersonnel t;
    QVERIFY(QDir(t.f.programme(QStringLiteral("Langues"))).removeRecursively());
    {
        Main fenetre(t.f.contexte);
        menu(fenetre, "Langue2")->trigger();
        fenetre.close();
    }
    t.verifier(17, 0);
}

// Counts loaded from an edited file sit at the top of their range: a draw
// with a match counts its total, shows its result, then fails on the match
// count; that count is not changed and the statistics are not refreshed.
void PannesTest::depassementDUnCompteDeCorrespondances()
{
    PlateformeReglee p;
    Fixture f(Delais, &p);
    f.langue();
    f.modifierConfig([](EnregistrementConfig& c) {
        c.TirageTotal = 100;
        for (int k = 1; k <= 7; ++k)
            c.tirageDe(k) = 32767;
    });
    const EnregistrementConfig& config = f.registre.Config;
    Main fenetre(f.contexte);
    fenetre.AppLangue();
    fenetre.afficherStat();
    auto* stat = Fenetres::seule<Stat>();
    QVERIFY(stat);
    Fenetres::saisir(fenetre);

    // A draw without a match fails nothing; the next ones are drawn until
    // one matches.
    for (int essai = 0; essai < 200 && rapports(p).isEmpty(); ++essai) {
        const qint16 avant = config.TirageTotal;
        p.boites.clear();
        tirer(fenetre)->click();
        QCOMPARE(qint16(config.TirageTotal), qint16(avant + 1));
        QVERIFY(!p.boites.isEmpty());
        const int correspondances = p.boites[0].texte.section(QLatin1Char(' '), 0, 0).toInt();
        QCOMPARE(p.boites[0].icone, Plateforme::Icone::Information);
        const QString total = Fenetres::enfant<QLineEdit>(stat, QStringLiteral("Text9"))->text();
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
        QCOMPARE(qint16(config.tirageDe(k)), qint16(32767));
    fenetre.close();
}

QTEST_MAIN(PannesTest)
#include "pannes_test.moc"
