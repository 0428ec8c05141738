#include "base/Adresses.h"
#include "base/Echec.h"
#include "net/Telecharger.h"
#include "net/VerifMaj.h"
#include "tests/support/FixtureReseau.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>

using Reponse = Plateforme::Reponse;

namespace {

// A program folder whose Update.cfg points at the test's server.
void pointerVers(const Dossiers& fixture, const QString& url)
{
    // Two CRLF lines: the address, then the version file's name. reglages_data shows the check
    // drops the first four and five characters of these lines, so "Url=" and "Vers=" are skipped
    // by length, not by name.
    fixture.ecrire(QStringLiteral("Update.cfg"), "Url=" + url.toLatin1() + "\r\nVers=Version.txt\r\n");
}

// The report IDs the guards handed on, in order.
QStringList rapportes(const Signalements& signalements)
{
    QStringList ids;
    for (const int id : signalements.ids())
        ids.append(QString::number(id));
    return ids;
}

// The path the server publishes the description at, also the address Update.cfg is given.
const QString CheminDescription = QStringLiteral("/vobi/version.txt");

// A program folder at version 2.0.0.4 whose Update.cfg points at a server of
// the test publishing `description` (none: the server answers 404).
// The user's temporary files go to a folder of the test's own.
struct Publication {
    // The members are built before this body runs, so the three variables change only after
    // temporaire, f and serveur exist; the check run later by verifier sees the test's folder.
    explicit Publication(const std::optional<QByteArray>& description, const QByteArray& installee = "Ver=2.0.0.4\r\n")
    {
        for (const char* variable : { "TMPDIR", "TMP", "TEMP" }) {
            // The previous value is saved first; qgetenv gives a null QByteArray for an unset
            // variable, which the destructor uses to unset it again.
            m_temporaireAvant.append({ variable, qgetenv(variable) });
            qputenv(variable, QFile::encodeName(QDir::toNativeSeparators(temporaire.path())));
        }
        f.langue();
        // Without a description no route is registered, which makes the server answer 404.
        if (description)
            serveur.repondre(CheminDescription, ServeurHttp::Reponse::texte(*description));
        pointerVers(f, serveur.url(CheminDescription));
        f.ecrire(QStringLiteral("Version.txt"), installee);
    }

    ~Publication()
    {
        // The destructor body runs before the members are destroyed, so the variables are restored
        // while the temporary folder still exists.
        for (const auto& [variable, valeur] : m_temporaireAvant) {
            if (valeur.isNull())
                qunsetenv(variable);
            else
                qputenv(variable, valeur);
        }
    }

    // Runs the check, each report ID of `rapports` expected in turn; then
    // how often the server was asked. "ver.tmp" is never in the program
    // folder, and nothing stays among the temporary files.
    void verifier(bool plusRecente, const QStringList& rapports, qsizetype requetes)
    {
        QCOMPARE(Fonctions::VerifMaj(f.dossier, f.reseau), plusRecente);
        QCOMPARE(rapportes(f.signalements), rapports);
        QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
        QVERIFY(!QFile::exists(f.programme(QStringLiteral("ver.tmp"))));
        // Hidden entries are listed too, so a leftover dot-file in the temporary folder also fails
        // the test.
        QCOMPARE(QDir(temporaire.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {});
        QCOMPARE(serveur.requetes.size(), requetes);
    }

    // Declared first, so it is built before f and serveur and removed after them.
    QTemporaryDir temporaire;
    FixtureReseau f;
    ServeurHttp serveur;

private:
    // Each variable name with its value before the constructor replaced it.
    QList<std::pair<const char*, QByteArray>> m_temporaireAvant;
};

// Kills a process left holding a file, when the test ends.
void finir(QProcess& autre)
{
    // Waiting after the kill means the held file is released before the temporary folder is
    // removed.
    if (autre.state() != QProcess::NotRunning) {
        autre.kill();
        autre.waitForFinished();
    }
}

} // namespace

class VerifmajTest : public Suite {
    Q_OBJECT
private slots:
    void lignes_data();
    void lignes();
    void comparaison_data();
    void comparaison();
    void versionIllisible_data();
    void versionIllisible();
    void reglages_data();
    void reglages();
    void versionInstallee_data();
    void versionInstallee();
    void versionPubliee_data();
    void versionPubliee();
    void verification_data();
    void verification();
    void sansDescription_data();
    void sansDescription();
    void fichierAbsent_data();
    void fichierAbsent();
    void updateCfgTenuOuvert();
#ifndef Q_OS_WIN
    void verTmpTenuOuvert();
#endif
    void adressesLivrees();
};

// The update answer decides whether a program is started: the shipped
// addresses are all fetched or opened over https.
void VerifmajTest::adressesLivrees()
{
    // The Update.cfg shipped in the source folder, read with the same lireReglages the check uses.
    QFile cfg(Dossiers::dossierSource() + QStringLiteral("/Update.cfg"));
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    QVERIFY(VerifMaj::lireReglages(QString::fromLatin1(cfg.readAll())).url.startsWith(QLatin1String("https://")));
    for (const char* adresse : { Adresses::SiteSociete, Adresses::SiteProduit, Adresses::Don })
        QVERIFY2(QByteArray(adresse).startsWith("https://"), adresse);
}

void VerifmajTest::lignes_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("lignes");

    QTest::newRow("vide") << "" << QStringList {};
    QTest::newRow("sans fin de ligne") << "a" << QStringList { "a" };
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList { "a", "b" };
    // A lone CR ends a line just as CR LF does.
    QTest::newRow("CR seul") << "a\rb" << QStringList { "a", "b" };
    // A lone LF does not end a line: it stays inside the text of the line.
    QTest::newRow("LF seul ne coupe pas") << "a\nb\r\n" << QStringList { "a\nb" };
    // A final terminator adds no line, but an empty line before it is kept.
    QTest::newRow("derniere ligne vide") << "a\r\n\r\n" << QStringList { "a", "" };
    // The lone CR ends "a", then CR LF ends an empty line.
    QTest::newRow("CR CR LF") << "a\r\r\n" << QStringList { "a", "" };
}

void VerifmajTest::lignes()
{
    QFETCH(QString, texte);
    QFETCH(QStringList, lignes);
    QCOMPARE(VerifMaj::lignes(texte), lignes);
}

void VerifmajTest::comparaison_data()
{
    QTest::addColumn<QString>("installee");
    QTest::addColumn<QString>("publiee");
    QTest::addColumn<bool>("plusRecente");

    QTest::newRow("egales") << "2.0.0.4" << "2.0.0.4" << false;
    QTest::newRow("revision suivante") << "2.0.0.4" << "2.0.0.5" << true;
    QTest::newRow("plus ancienne") << "2.0.0.5" << "2.0.0.4" << false;
    // Read as one number, 2.0.0.10 would be 20010 against 2100.
    QTest::newRow("2.0.0.10 puis 2.1.0.0") << "2.0.0.10" << "2.1.0.0" << true;
    QTest::newRow("2.1.0.0 puis 2.0.0.10") << "2.1.0.0" << "2.0.0.10" << false;
    // Read as one number, 32768 would overflow.
    QTest::newRow("3.2.7.68") << "2.0.0.4" << "3.2.7.68" << true;
    QTest::newRow("zeros en tete") << "2.0.0.04" << "2.0.0.4" << false;
    QTest::newRow("parties manquantes a zero") << "2.1" << "2.1.0.0" << false;
    QTest::newRow("partie manquante plus petite") << "2.1" << "2.1.0.1" << true;
    QTest::newRow("blancs et fin de ligne") << " 2.0.0.4\r\n" << "2.0.0.4\t" << false;
    // Parts past 64 bits still compare correctly, by value.
    QTest::newRow("parties au-dela de 64 bits")
        << "2.0.0.99999999999999999999" << "2.0.0.100000000000000000000" << true;
}

void VerifmajTest::comparaison()
{
    QFETCH(QString, installee);
    QFETCH(QString, publiee);
    QFETCH(bool, plusRecente);
    QCOMPARE(VerifMaj::anterieure(VerifMaj::version(installee), VerifMaj::version(publiee)), plusRecente);
}

void VerifmajTest::versionIllisible_data()
{
    QTest::addColumn<QString>("texte");

    QTest::newRow("vide") << "";
    QTest::newRow("blancs") << " \r\n";
    QTest::newRow("lettre") << "2.0.a.4";
    QTest::newRow("partie vide") << "2..0.4";
    QTest::newRow("point final") << "2.0.0.4.";
    QTest::newRow("signe") << "2.0.0.-4";
    QTest::newRow("blanc dans une partie") << "2.0. 0.4";
    // The digit here is not ASCII, and the version is refused even though it is a digit.
    QTest::newRow("chiffres arabes-indiens") << QString::fromUtf8("2.0.0.\u0664");
}

void VerifmajTest::versionIllisible()
{
    QFETCH(QString, texte);
    try {
        VerifMaj::version(texte);
        QFAIL("the version was read");
    } catch (const Echec& echec) {
        // Every unreadable version fails with the same error number.
        QCOMPARE(echec.numero(), Erreurs::TypeIncompatible);
    }
}

// The three update files as the check reads them: skipped characters, which
// line counts, and what is too short to read. "lu" empty: a failure.
void VerifmajTest::reglages_data()
{
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fichierVersion");

    QTest::newRow("Update.cfg") << "Url=http://a/v.txt\r\nVers=Version.txt\r\nplus\r\n" << "http://a/v.txt" << "Version.txt";
    // Any four characters before the address and any five before the file name are dropped, and a
    // lone CR splits the two lines.
    QTest::newRow("prefixes quelconques") << "abcdhttp://a\rvwxyzV.txt" << "http://a" << "V.txt";
    // Fewer than two lines, or a second line too short to hold a name after its prefix, fails with
    // Echec.
    QTest::newRow("une ligne") << "Url=http://a\r\n" << "" << "";
    QTest::newRow("ligne 2 trop courte") << "Url=http://a\r\nVer\r\n" << "" << "";
}

void VerifmajTest::reglages()
{
    QFETCH(QString, contenu);
    QFETCH(QString, url);
    QFETCH(QString, fichierVersion);
    if (url.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(Echec, VerifMaj::lireReglages(contenu));
    } else {
        const VerifMaj::Reglages lus = VerifMaj::lireReglages(contenu);
        QCOMPARE(lus.url, url);
        QCOMPARE(lus.fichierVersion, fichierVersion);
    }
}

void VerifmajTest::versionInstallee_data()
{
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QString>("lu");
    QTest::newRow("version locale") << "Ver=2.0.0.4\r\n" << "2.0.0.4";
    // "Ver=" with nothing after it holds no version and throws, as does an empty file.
    QTest::newRow("de 4 caracteres") << "Ver=" << "";
    QTest::newRow("vide") << "" << "";
}

void VerifmajTest::versionInstallee()
{
    QFETCH(QString, contenu);
    QFETCH(QString, lu);
    if (lu.isEmpty())
        QVERIFY_THROWS_EXCEPTION(Echec, VerifMaj::versionInstallee(contenu));
    else
        QCOMPARE(VerifMaj::versionInstallee(contenu).join(QLatin1Char('.')), lu);
}

void VerifmajTest::versionPubliee_data()
{
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QString>("lu");  // "aucune": no version published
    QTest::newRow("champs") << "Ver=2.0.0.5;notes;x" << "2.0.0.5";
    // Only the last line counts, and only its first ';'-separated field, after the four-character
    // prefix.
    QTest::newRow("derniere ligne") << "Ver=2.0.0.9;a\r\nVer=2.0.0.5;b\r\n" << "2.0.0.5";
    // An empty description has no lines at all and means nothing published, unlike a final empty
    // line, which throws.
    QTest::newRow("vide") << "" << "aucune";
    QTest::newRow("derniere ligne vide") << "Ver=2.0.0.5\r\n\r\n" << "";
    // The first field is too short to hold a prefix and a version.
    QTest::newRow("premier champ court") << "Ver;2.0.0.5" << "";
}

void VerifmajTest::versionPubliee()
{
    QFETCH(QString, contenu);
    QFETCH(QString, lu);
    // Maps "nothing published" to the word "aucune", so a single QString column covers the result,
    // the empty case and failures.
    auto lire = [&]() -> QString {
        const auto v = VerifMaj::versionPubliee(contenu);
        return v ? v->join(QLatin1Char('.')) : QStringLiteral("aucune");
    };
    if (lu.isEmpty())
        QVERIFY_THROWS_EXCEPTION(Echec, lire());
    else
        QCOMPARE(lire(), lu);
}

// A server that answers: the description decides, and one that cannot be
// read is reported.
void VerifmajTest::verification_data()
{
    QTest::addColumn<QByteArray>("installee");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<bool>("plusRecente");
    QTest::addColumn<QStringList>("rapports");

    const QByteArray v2004 = "Ver=2.0.0.4\r\n";
    const QStringList aucun;
    QTest::newRow("egales") << v2004 << QByteArray("Ver=2.0.0.4;notes") << false << aucun;
    QTest::newRow("plus recente") << v2004 << QByteArray("Ver=2.0.0.5;notes\r\n") << true << aucun;
    QTest::newRow("2.0.0.10 puis 2.1.0.0") << QByteArray("Ver=2.0.0.10") << QByteArray("Ver=2.1.0.0") << true << aucun;
    QTest::newRow("3.2.7.68") << v2004 << QByteArray("Ver=3.2.7.68") << true << aucun;
    QTest::newRow("seule la derniere ligne compte") << QByteArray("Ver=2.0.0.6") << QByteArray("Ver=2.0.0.9;a\r\nVer=2.0.0.5;b\r\n")
                                                    << false << aucun;
    // An empty description publishes nothing: no update and no report.
    QTest::newRow("description vide") << v2004 << QByteArray() << false << aucun;
    // Descriptions that throw while being read end in report 26 and an answer of false.
    QTest::newRow("derniere ligne vide") << v2004 << QByteArray("Ver=2.0.0.5\r\n\r\n") << false << QStringList { "26" };
    QTest::newRow("version publiee illisible") << v2004 << QByteArray("Ver=2.0.x.5") << false << QStringList { "26" };
}

void VerifmajTest::verification()
{
    QFETCH(QByteArray, installee);
    QFETCH(QByteArray, description);
    QFETCH(bool, plusRecente);
    QFETCH(QStringList, rapports);
    // Each row makes exactly one request: the description is fetched once.
    Publication publication(description, installee);
    publication.verifier(plusRecente, rapports, 1);
}

void VerifmajTest::sansDescription_data()
{
    // Update.cfg's address; "{serveur}" stands for the test's server.
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<qsizetype>("requetes");
    QTest::newRow("404") << QStringLiteral("{serveur}/vobi/version.txt") << qsizetype(1);
    // A port with nothing listening: the request never reaches the test's server, so it counts
    // none.
    QTest::newRow("serveur injoignable") << QStringLiteral("http://127.0.0.1:%1/vobi/version.txt").arg(ServeurHttp::portFerme())
                                         << qsizetype(0);
}

// No description comes: nothing newer, and nothing to report.
void VerifmajTest::sansDescription()
{
    QFETCH(QString, adresse);
    QFETCH(qsizetype, requetes);
    Publication publication(std::nullopt);
    // Update.cfg is written again after construction, with "{serveur}" replaced by the server's
    // base address.
    pointerVers(publication.f, adresse.replace(QLatin1String("{serveur}"), publication.serveur.url({})));
    publication.verifier(false, {}, requetes);
}

void VerifmajTest::fichierAbsent_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QStringList>("rapports");
    QTest::newRow("Update.cfg absent") << QStringLiteral("Update.cfg") << QStringList { "26" };
    // A missing version file gives two reports in this order, and a missing Update.cfg only the
    // last of them; in both cases no request is made.
    QTest::newRow("fichier de version absent") << QStringLiteral("Version.txt") << QStringList { "27", "26" };
}

// Nothing is fetched unless the update files could be read.
void VerifmajTest::fichierAbsent()
{
    QFETCH(QString, fichier);
    QFETCH(QStringList, rapports);
    Publication publication("Ver=2.0.0.5");
    // Removal must succeed, which also proves the file existed before the check.
    QVERIFY(QFile::remove(publication.f.programme(fichier)));
    publication.verifier(false, rapports, 0);
}

void VerifmajTest::updateCfgTenuOuvert()
{
    Publication publication("Ver=2.0.0.5");
    QProcess autre;
    const auto fin = qScopeGuard([&] { finir(autre); });
    // With Update.cfg held by another process, the check makes no request, reports nothing and
    // answers false.
    QVERIFY(Dossiers::tenirOuvert(autre, publication.f.programme(QStringLiteral("Update.cfg"))));
    publication.verifier(false, {}, 0);
}

#ifndef Q_OS_WIN
// Held from the moment it is written (the holder reaches it through
// /proc): the check reads nothing from it and answers nothing newer.
void VerifmajTest::verTmpTenuOuvert()
{
    Publication publication("Ver=2.0.0.5");
    FixtureReseau& f = publication.f;
    QProcess autre;
    const auto fin = qScopeGuard([&] { finir(autre); });
    // The download writes beside "ver.tmp" and renames onto it once
    // complete: another process opens the file being written, through
    // this process's descriptor, and so holds "ver.tmp" when it appears.
    f.morceaux = [&](qsizetype) {
        const QDir descripteurs(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo& fd : descripteurs.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            // The NotRunning test starts the holder only once, however many chunks arrive.
            if (autre.state() == QProcess::NotRunning && fd.symLinkTarget().startsWith(publication.temporaire.path() + u'/')) {
                // The holder opens the file through this process's descriptor path, so it reaches
                // the partly written file before it is renamed.
                const QString lien = QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(fd.fileName());
                QVERIFY(Dossiers::tenirOuvert(autre, lien));
            }
        }
    };
    // One request is made, yet the held "ver.tmp" yields no update, no report and no file left
    // behind.
    publication.verifier(false, {}, 1);
    // The holder still running at the end shows the file was held for the whole check.
    QVERIFY(autre.state() != QProcess::NotRunning);
}
#endif

QTEST_MAIN(VerifmajTest)
#include "verifmaj_test.moc"
