/*
 * Qt Test suite for the file helpers in Fonctions: whether a file exists, whether another process
 * holds it, reading a whole file and finding a special folder. Each test builds a FixtureFichiers,
 * which gives scratch paths through programme() and reglages() and gathers error reports in
 * signalements; tests that expect none end with sansSignalement(). FichierTemoin writes a known
 * settings file and afterwards proves that the lock check changed neither its content nor its
 * modification time. Some rows and steps differ between Windows and other systems, chosen with
 * Q_OS_WIN.
 */
#include "files/Fichiers.h"
#include "tests/support/FixtureFichiers.h"
#include "tests/support/Suite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QDateTime>
#include <QProcess>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

class FichiersTest : public Suite {
    Q_OBJECT
private slots:
    void existe_data();
    void existe();
    void tenuParUnAutre_data();
    void tenuParUnAutre();
    void nonTenuParUnAutre_data();
    void nonTenuParUnAutre();
    void ouvertPendantLaVerification();
    void lecture_data();
    void lecture();
    void lectureFichierAbsent();
    void dossierSpecial_data();
    void dossierSpecial();
};

namespace {

// Parent folders are made first so nested names such as .config/... work; a failed open marks the
// test failed with the path and Qt's error text. The QFile is flushed and closed when it leaves
// scope.
void creer(const QString& chemin, const QByteArray& contenu = "x")
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(chemin + QStringLiteral(": ") + f.errorString()));
    f.write(contenu);
}

// FichierTemoin writes this content and compares it byte for byte afterwards, CRLF endings
// included.
const QByteArray ContenuReglages = "[Vrel - Vobi v2.0 - Config]\r\nLangue=Francais\r\n";

// A settings file whose lock state is asked: once asked, it holds what it
// held, and its date has not moved.
class FichierTemoin {
public:
    // The modification time is taken right after writing; for an absent file it is still taken,
    // but verifierIntact returns before it would read it.
    explicit FichierTemoin(const Dossiers& f, bool present = true)
        : chemin(f.programme(QStringLiteral("Vobi v2.ini")))
        , m_present(present)
    {
        if (present)
            creer(chemin, ContenuReglages);
        m_modifie = QFileInfo(chemin).lastModified();
    }

    // For an absent file the check must not have created one; for a present file both content and
    // date must match what the constructor saw.
    void verifierIntact() const
    {
        if (!m_present) {
            QVERIFY(!QFile::exists(chemin));
            return;
        }
        QFile relu(chemin);
        QVERIFY(relu.open(QIODevice::ReadOnly));
        QCOMPARE(relu.readAll(), ContenuReglages);
        QCOMPARE(QFileInfo(chemin).lastModified(), m_modifie);
    }

    // Public so tests can hand the path to the functions under test and to other processes.
    const QString chemin;

private:
    bool m_present;
    QDateTime m_modifie;
};

} // namespace

void FichiersTest::existe_data()
{
    QTest::addColumn<QString>("nom");  // relative to a scratch folder
    QTest::addColumn<bool>("attendu");

    QTest::newRow("ordinary file") << "a.ini" << true;
    QTest::newRow("read-only file") << "lecture-seule.ini" << true;
    // A visible file inside a hidden folder still counts; only a file that is hidden itself gives
    // false, as the next row shows.
    QTest::newRow("file in a hidden folder") << ".config/Vobi v2.ini" << true;
    // Only regular files count: a folder, a hidden file, a fifo and a missing name all give false.
    QTest::newRow("folder") << "dossier" << false;
    QTest::newRow("hidden file") << ".cache" << false;
#ifndef Q_OS_WIN
    QTest::newRow("fifo") << "tube" << false;
#endif
    QTest::newRow("missing") << "absent.ini" << false;
    // Wildcards must not be expanded: the folder holds a.ini, which both patterns would match, yet
    // no file has the pattern's literal name.
    QTest::newRow("star matching files, no file of that name") << "*.ini" << false;
    QTest::newRow("question mark matching a file, no file of that name") << "?.ini" << false;
#ifndef Q_OS_WIN
    // Outside Windows "?" and "*" are ordinary characters, never wildcards.
    QTest::newRow("file named with a question mark") << "qu?oi/a?.ini" << true;
    QTest::newRow("file named with a star") << "b*.ini" << true;
#endif
    QTest::newRow("empty path") << "" << false;
}

void FichiersTest::existe()
{
    QFETCH(QString, nom);
    QFETCH(bool, attendu);

    FixtureFichiers f;
    const QString dossier = f.programme(QStringLiteral("essai"));
    creer(dossier + QStringLiteral("/a.ini"));
    creer(dossier + QStringLiteral("/lecture-seule.ini"));
    // Permissions drop to owner read, so the answer must not depend on being able to write the
    // file.
    QFile::setPermissions(dossier + QStringLiteral("/lecture-seule.ini"), QFile::ReadOwner);
    creer(dossier + QStringLiteral("/.config/Vobi v2.ini"));
    creer(dossier + QStringLiteral("/.cache"));
    QDir(dossier).mkdir(QStringLiteral("dossier"));
#ifdef Q_OS_WIN
    // Windows hides by attribute, not by a leading dot.
    for (const char* cache : { "/.config", "/.cache" })
        QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(dossier + QLatin1String(cache)).utf16()),
            FILE_ATTRIBUTE_HIDDEN));
#else
    creer(dossier + QStringLiteral("/qu?oi/a?.ini"));
    creer(dossier + QStringLiteral("/b*.ini"));
    // mkfifo returns 0 on success; the fifo is a file that is not a regular one, and its row
    // expects false.
    QCOMPARE(::mkfifo(QFile::encodeName(dossier + QStringLiteral("/tube")).constData(), 0600), 0);
#endif

    // An empty name stays empty rather than becoming the folder followed by '/', which would name
    // the folder itself; no report may follow either.
    QCOMPARE(Fonctions::FichierExiste(nom.isEmpty() ? nom : dossier + QLatin1Char('/') + nom), attendu);
    QVERIFY2(f.sansSignalement(), qPrintable(f.signalements.texte()));
}

void FichiersTest::tenuParUnAutre_data()
{
    QTest::addColumn<QString>("redirection");  // how the other process opened it
    // These are shell redirections: 3< opens descriptor 3 for reading and 3>> for appending, so
    // the file is held without being truncated.
    QTest::newRow("held for reading") << "3<";
    QTest::newRow("held for writing") << "3>>";
}

void FichiersTest::tenuParUnAutre()
{
    QFETCH(QString, redirection);
    FixtureFichiers f;
    const FichierTemoin fichier(f);
    QProcess shell;
    // tenirOuvert starts the shell holding the file on that descriptor and reports whether it did;
    // the check runs while the shell is still alive.
    QVERIFY(Dossiers::tenirOuvert(shell, fichier.chemin, redirection));

    QVERIFY(Fonctions::FichierVerrouille(fichier.chemin));
    QVERIFY2(f.sansSignalement(), qPrintable(f.signalements.texte()));
    // The shell is killed and reaped before verifierIntact, so the file is no longer held when its
    // date is read.
    shell.kill();
    shell.waitForFinished();
    fichier.verifierIntact();
}

void FichiersTest::nonTenuParUnAutre_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("ouvertIci");  // held open by this process
    QTest::addColumn<bool>("attendu");

    QTest::newRow("held by nobody") << true << false << false;
#ifdef Q_OS_WIN
    // The exclusive open sees this process's own handles as well.
    QTest::newRow("held by this process only") << true << true << true;
#else
    // Outside Windows this process's own open handle is expected to give false.
    QTest::newRow("held by this process only") << true << true << false;
#endif
    QTest::newRow("missing") << false << false << false;
}

void FichiersTest::nonTenuParUnAutre()
{
    QFETCH(bool, present);
    QFETCH(bool, ouvertIci);
    QFETCH(bool, attendu);

    FixtureFichiers f;
    const FichierTemoin fichier(f, present);
    QFile moi(fichier.chemin);
    // Opened ReadWrite but never written, so verifierIntact still finds the same content and date.
    if (ouvertIci)
        QVERIFY(moi.open(QIODevice::ReadWrite));

    QCOMPARE(Fonctions::FichierVerrouille(fichier.chemin), attendu);
    QVERIFY2(f.sansSignalement(), qPrintable(f.signalements.texte()));
    // close() does nothing on a file that was never opened, so one path serves every row.
    moi.close();
    fichier.verifierIntact();
}

// Another process opening the file over and over while this one checks it
// again and again: the check answers each time and this process lives on.
void FichiersTest::ouvertPendantLaVerification()
{
#ifdef Q_OS_WIN
    QSKIP("the check takes no lease on Windows");
#else
    FixtureFichiers f;
    const FichierTemoin fichier(f);
    QProcess ouvreur;
    // The shell prints "pret" once, then opens and closes the file for reading in a tight loop;
    // the path goes in as $0, so the script needs no quoting of its own.
    ouvreur.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"),
        QStringLiteral("echo pret; while :; do : < \"$0\"; done"), fichier.chemin });
    // Waiting up to five seconds for that first output makes sure the loop is running before the
    // checks begin.
    QVERIFY(ouvreur.waitForStarted() && ouvreur.waitForReadyRead(5000));

    QElapsedTimer chrono;
    chrono.start();
    int verifications = 0;
    // Checks repeat for one and a half seconds, and more than ten must complete, so a check that
    // hangs or waits long while the file is being reopened fails.
    while (chrono.elapsed() < 1500) {
        // The answer is ignored: with the file opened and closed at any moment, either answer is
        // right.
        Fonctions::FichierVerrouille(fichier.chemin);
        ++verifications;
    }
    ouvreur.kill();
    ouvreur.waitForFinished();
    QVERIFY(verifications > 10);
    QVERIFY2(f.sansSignalement(), qPrintable(f.signalements.texte()));
    fichier.verifierIntact();
#endif
}

void FichiersTest::lecture_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("attendu");

    // 3001 bytes, no multiple of 1024, CR LF and code-page bytes across the
    // chunk boundaries.
    QByteArray long_;
    QString longAttendu;
    // Each piece is a counter, two code-page bytes and CRLF; pieces are appended until there are
    // at least 3000 bytes, then one 'z' ends the data.
    for (int i = 0; long_.size() < 3000; ++i) {
        // The two bytes must come back as the two characters paired with them in longAttendu, and
        // CRLF must be kept, not turned into a single newline.
        long_ += QByteArray::number(i) + "\x80\xE9\r\n";
        longAttendu += QString::number(i) + QStringLiteral("\u20AC\u00E9\r\n");
    }
    long_ += 'z';
    longAttendu += QLatin1Char('z');
    // The total must not be a whole number of 1024-byte chunks, so that the last chunk read is a
    // partial one.
    QVERIFY(long_.size() % 1024 != 0);

    // An empty file is expected to give an empty string.
    QTest::newRow("empty file") << QByteArray("") << QString();
    QTest::newRow("some thousand bytes") << long_ << longAttendu;
    // Exactly 1024 bytes makes the last read end on a chunk boundary.
    QTest::newRow("exactly one chunk") << QByteArray(1024, 'a') << QString(1024, QLatin1Char('a'));
}

void FichiersTest::lecture()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, attendu);

    FixtureFichiers f;
    const QString chemin = f.programme(QStringLiteral("Version.tmp"));
    creer(chemin, contenu);

    QCOMPARE(Fonctions::LireFichier(chemin), attendu);
    QVERIFY2(f.sansSignalement(), qPrintable(f.signalements.texte()));
}

void FichiersTest::lectureFichierAbsent()
{
    FixtureFichiers f;
    // A missing file gives an empty string and exactly one report, with ID 27; the list compare
    // fails on any other or further report.
    QCOMPARE(Fonctions::LireFichier(f.programme(QStringLiteral("Version.tmp"))), QString());
    QCOMPARE(f.signalements.ids(), QList<int> { 27 });
}

void FichiersTest::dossierSpecial_data()
{
    QTest::addColumn<QString>("xdg");  // relative to the fixture's settings folder
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("attendu");

    // The first two rows differ only by a trailing separator, and both must give the folder with
    // exactly one '/' at its end.
    QTest::newRow("application data") << "donnees" << 26 << "donnees/";
    QTest::newRow("already ends with a separator") << "donnees/" << 26 << "donnees/";
    // A number the function does not handle gives a null string; attendu.isNull() below picks out
    // that case.
    QTest::newRow("a folder this system does not know") << "donnees" << 5 << QString();
}

void FichiersTest::dossierSpecial()
{
    QFETCH(QString, xdg);
    QFETCH(int, numero);
    QFETCH(QString, attendu);

    FixtureFichiers f;
#ifdef Q_OS_WIN
    // The shell names the folder; no variable moves it.
    Q_UNUSED(xdg);
    // On Windows every row but the null one expects the fixture's settings folder with '/'
    // appended.
    QCOMPARE(Fonctions::DossierSpecial(numero), attendu.isNull() ? attendu : f.reglages() + QLatin1Char('/'));
#else
    // The variable is set in this process before the call, so DossierSpecial sees it in its
    // environment; the path is encoded the way the file system expects.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(f.reglages() + QLatin1Char('/') + xdg));
    QCOMPARE(Fonctions::DossierSpecial(numero), attendu.isNull() ? attendu : f.reglages() + QLatin1Char('/') + attendu);
#endif
    QVERIFY2(f.sansSignalement(), qPrintable(f.signalements.texte()));
}

// QTEST_MAIN supplies main() for the suite; the moc include builds the meta-object the private
// slots need.
QTEST_MAIN(FichiersTest)
#include "fichiers_test.moc"
