/*
 * Checks the INI lookup two ways on the same bytes: Fonctions::LireIni reads a file written by
 * FixtureFichiers, and Profil::chercherIni searches the bytes in memory, so both must agree row by
 * row. The rows cover matching sections and keys in any case, blanks, quotes, comments, the three
 * kinds of line end, the 1023-character value cut, the Profil::FichierMax bound on the file,
 * Windows-1252 bytes, and paths that are absent, folders, devices or pipes. Language files add the
 * %CRLF% substitution through FichierLangue. Most tests end by requiring that the fixture recorded
 * no signalement, so bad input must give an empty text quietly.
 */
#include "base/Sections.h"
#include "files/Profil.h"
#include "tests/support/FixtureFichiers.h"
#include "tests/support/Suite.h"

#include <QFile>
#include <QTest>

#include <chrono>
#include <future>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

class ProfilTest : public Suite {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
    void fichierAbsent();
    void borneDuFichier_data();
    void borneDuFichier();
    void fichiersSpeciaux();
    void crlf_data();
    void crlf();
};

namespace {

// Titre appears both before any section and in the Stats section, so the rows show which
// occurrence a lookup reaches; the comment line and the blank line must be skipped.
const QByteArray fichierStats = "; a comment before any section\r\n"
                                "Titre=hors section\r\n"
                                "[Vrel - Vobi - Main]\r\n"
                                "Autre=x\r\n"
                                "\r\n"
                                "[Vrel - Vobi - Stats]\r\n"
                                "Titre=Statistiques\r\n";

// Puts the given lines under a section named "S", the one most rows ask for.
QByteArray section(const QByteArray& lignes)
{
    return "[S]\r\n" + lignes;
}

} // namespace

void ProfilTest::lecture_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("sectionCherchee");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("key in its section") << fichierStats << "Vrel - Vobi - Stats" << "Titre" << "Statistiques";
    QTest::newRow("same key, other section") << fichierStats << "Vrel - Vobi - Main" << "Titre" << "";
    QTest::newRow("missing section") << fichierStats << "Vrel - Vobi - About" << "Titre" << "";
    QTest::newRow("missing key") << fichierStats << "Vrel - Vobi - Stats" << "Total" << "";
    QTest::newRow("section and key in any case") << fichierStats << "VREL - vobi - stats" << "TITRE" << "Statistiques";
    // An empty section name still finds nothing: the lines above the first header belong to no
    // section, so "Titre=hors section" is never returned.
    QTest::newRow("lines before the first section never match") << fichierStats << "" << "Titre" << "";
    QTest::newRow("blanks around key and value")
        << section("  titre \t=  Bonjour le monde \t\r\n") << "S" << "Titre" << "Bonjour le monde";
    QTest::newRow("key line ending at the equals sign") << section("Titre=\r\n") << "S" << "Titre" << "";
    QTest::newRow("first equals sign splits") << section("a=b=c\r\n") << "S" << "a" << "b=c";
    // Quotes are stripped only when the same kind opens and closes the value; the rows below keep
    // a mismatched pair or a lone quote as it is.
    QTest::newRow("double quotes stripped, inner blanks kept")
        << section("Titre=\"  deux blancs  \"\r\n") << "S" << "Titre" << "  deux blancs  ";
    QTest::newRow("single quotes stripped") << section("Titre='x'\r\n") << "S" << "Titre" << "x";
    QTest::newRow("quotes that do not pair stay") << section("Titre=\"x'\r\n") << "S" << "Titre" << "\"x'";
    QTest::newRow("a lone quote stays") << section("Titre=\"\r\n") << "S" << "Titre" << "\"";
    QTest::newRow("commented key never matches") << section(";Titre=x\r\n#Titre=y\r\n") << "S" << "Titre" << "";
    // Even when asked for ";Titre", a line whose first non-blank character is ';' is skipped whole
    // rather than read as that key.
    QTest::newRow("a comment after blanks hides its key")
        << section(" \t;Titre=x\r\n") << "S" << ";Titre" << "";
    QTest::newRow("a commented section opens nothing")
        << QByteArray(";[S]\r\nk=v\r\n") << "S" << "k" << "";
    // A commented header is an ordinary comment line, so k=v still belongs to [S].
    QTest::newRow("a commented section does not close the one before")
        << QByteArray("[S]\r\n;[T]\r\nk=v\r\n") << "S" << "k" << "v";
    QTest::newRow("line without equals sign") << section("Titre\r\n") << "S" << "Titre" << "";
    QTest::newRow("first of two keys") << section("k=1\r\nk=2\r\n") << "S" << "k" << "1";
    QTest::newRow("lone LF line ends") << QByteArray("[S]\nk=v\n") << "S" << "k" << "v";
    // If a lone CR did not end a line, the file would be one line starting with "[T]" and nothing
    // would be found; "v" shows that [S] opens on its own line.
    QTest::newRow("lone CR line ends") << QByteArray("[T]\rk=t\r[S]\rk=v\r") << "S" << "k" << "v";
    QTest::newRow("CR, LF and CR LF mixed")
        << QByteArray("[T]\r\nk=t\n\r[S]\ra=1\r\n\r\nk=v") << "S" << "k" << "v";
    QTest::newRow("vertical tab and form feed are blanks")
        << QByteArray("\v[\fS\v]\f\r\n\f k\v=\t\vv\f\v\r\n") << "S" << "k" << "v";
    // Spaces around the names asked for are trimmed, but the rows below show that a tab, vertical
    // tab or form feed there is kept, and the lookup then fails.
    QTest::newRow("spaces around the names asked for") << section("k=v\r\n") << "  S " << " k  " << "v";
    QTest::newRow("a tab before the section asked for") << section("k=v\r\n") << "\tS" << "k" << "";
    QTest::newRow("a vertical tab before the section asked for") << section("k=v\r\n") << "\vS" << "k" << "";
    QTest::newRow("a tab after the section asked for") << section("k=v\r\n") << "S\t" << "k" << "";
    QTest::newRow("a tab after the key asked for") << section("k=v\r\n") << "S" << "k\t" << "";
    QTest::newRow("a vertical tab after the key asked for") << section("k=v\r\n") << "S" << "k\v" << "";
    QTest::newRow("a form feed before the key asked for") << section("k=v\r\n") << "S" << "\fk" << "";
    QTest::newRow("last line without line end") << QByteArray("[S]\r\nk=v") << "S" << "k" << "v";
    // 1030 characters come back as 1023, the same length as the row that is exactly 1023 long.
    QTest::newRow("value cut to 1023 characters")
        << section("k=" + QByteArray(1030, 'a') + "\r\n") << "S" << "k" << QString(1023, QLatin1Char('a'));
    // The line is three times Profil::LigneMax; the value is still cut to 1023, and the next row
    // shows that reading picks up again at j=suite after the line end.
    QTest::newRow("value on a line past the line bound, cut")
        << section("k=" + QByteArray(3 * Profil::LigneMax, 'a') + "\r\nj=suite\r\n") << "S" << "k"
        << QString(1023, QLatin1Char('a'));
    QTest::newRow("the line after a line past the bound")
        << section("k=" + QByteArray(3 * Profil::LigneMax, 'a') + "\r\nj=suite\r\n") << "S" << "j" << "suite";
    QTest::newRow("value of exactly 1023 characters")
        << section("k=" + QByteArray(1023, 'b') + "\r\n") << "S" << "k" << QString(1023, QLatin1Char('b'));
    // The expected text holds what Windows-1252 gives for these bytes, with 0x81, which that code
    // page leaves unassigned, kept as U+0081.
    QTest::newRow("Windows-1252 bytes, 0x80 to 0x9F included")
        << section("k=\x80\x81\x8a\x9f\xe9\xff\r\n") << "S" << "k"
        << QString::fromUtf8("\u20ac\u0081\u0160\u0178\u00e9\u00ff");
    QTest::newRow("accented key in another case")
        << section("Clé=v\r\n") << "S" << QString::fromUtf8("CLÉ") << "v";
}

void ProfilTest::lecture()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, sectionCherchee);
    QFETCH(QString, cle);
    QFETCH(QString, attendu);

    FixtureFichiers fixture;
    // Written in Windows-1252: the accented key's row holds "Cl\xe9".
    const QByteArray octets = QByteArray(contenu).replace("Clé", "Cl\xe9");
    fixture.ecrire(QStringLiteral("f.ini"), octets);
    // The file reader and the in-memory search get the same bytes and must give the same text.
    QCOMPARE(Fonctions::LireIni(fixture.programme(QStringLiteral("f.ini")), sectionCherchee, cle), attendu);
    QCOMPARE(Profil::chercherIni(octets, sectionCherchee, cle), attendu);
    // No row, however malformed, may leave a signalement.
    QVERIFY2(fixture.sansSignalement(), qPrintable(fixture.signalements.texte()));
}

void ProfilTest::fichierAbsent()
{
    FixtureFichiers fixture;
    // An absent file, an empty path and a folder all give an empty text.
    QCOMPARE(Fonctions::LireIni(fixture.programme(QStringLiteral("absent.ini")), QStringLiteral("S"), QStringLiteral("k")), QString());
    QCOMPARE(Fonctions::LireIni(QString(), QStringLiteral("S"), QStringLiteral("k")), QString());
    QCOMPARE(Fonctions::LireIni(fixture.programme(), QStringLiteral("S"), QStringLiteral("k")), QString());  // a folder

    // No language file derived yet, or one forgotten: every text is empty.
    const FichierLangue aucun;
    QVERIFY(aucun.chemin().isEmpty());
    QCOMPARE(aucun.TexteLangue(Sections::Main, QStringLiteral("Tirer")), QString());
    // Loads the fixture's default language file, whose Main/Tirer text is the French one expected
    // below.
    fixture.langue();
    QCOMPARE(fixture.fichierLangue.TexteLangue(Sections::Main, QStringLiteral("Tirer")), QStringLiteral("&Lancer le tirage"));
    // After oublier the file answers nothing, like the FichierLangue that was never given a path.
    fixture.fichierLangue.oublier();
    QCOMPARE(fixture.fichierLangue.TexteLangue(Sections::Main, QStringLiteral("Tirer")), QString());
    QVERIFY2(fixture.sansSignalement(), qPrintable(fixture.signalements.texte()));
}

void ProfilTest::borneDuFichier_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("attendu");
    // Comment lines of n bytes in all, before the section and its key.
    auto commentaires = [](qint64 n) {
        // Each comment line is 64 bytes; the loop keeps at least 3 bytes for the filler line, so
        // that line has at least one ';'. For n = 200, three lines make 192 and the filler is 6
        // ';' plus CR LF, giving 200 in all.
        const QByteArray ligne = "; " + QByteArray(60, 'x') + "\r\n";
        QByteArray lignes;
        while (lignes.size() + ligne.size() + 3 <= n)
            lignes += ligne;
        return lignes + QByteArray(n - lignes.size() - 2, ';') + "\r\n";
    };
    const QByteArray section = "[S]\r\nk=v\r\n";
    // The comments plus "[S]\r\nk=v\r\n" come to exactly FichierMax bytes, so the key line ends on
    // the bound and is read.
    QTest::newRow("key ending at the bound") << commentaires(Profil::FichierMax - section.size()) + section << "v";
    // Five more bytes of comments push the key line across the bound, and it is no longer found.
    QTest::newRow("key line crossing the bound") << commentaires(Profil::FichierMax - section.size() + 5) + section << "";
    // One line three times the bound comes before the section, so the section lies wholly past it.
    QTest::newRow("a single line beyond the bound") << QByteArray(3 * Profil::FichierMax, 'a') + "\r\n" + section << "";
    // Its value is cut to 1023 characters whatever follows.
    QTest::newRow("a long value crossing the bound")
        << "[S]\r\nk=" + QByteArray(2 * Profil::FichierMax, 'a') + "\r\n" << QString(1023, QLatin1Char('a'));
}

void ProfilTest::borneDuFichier()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QString, attendu);
    FixtureFichiers fixture;
    fixture.ecrire(QStringLiteral("f.ini"), contenu);
    QCOMPARE(Fonctions::LireIni(fixture.programme(QStringLiteral("f.ini")), QStringLiteral("S"), QStringLiteral("k")), attendu);
    QCOMPARE(Profil::chercherIni(contenu, QStringLiteral("S"), QStringLiteral("k")), attendu);
}

void ProfilTest::fichiersSpeciaux()
{
#ifdef Q_OS_UNIX
    FixtureFichiers fixture;
    // /dev/zero never ends; the lookup must still come back, with an empty text.
    QCOMPARE(Fonctions::LireIni(QStringLiteral("/dev/zero"), QStringLiteral("S"), QStringLiteral("k")), QString());

    // A pipe whose writer stays: a reader that opened it would wait for ever,
    // so the lookup runs aside and the writer leaves if it takes too long.
    const QByteArray tube = QFile::encodeName(fixture.programme(QStringLiteral("tube.ini")));
    QCOMPARE(::mkfifo(tube.constData(), 0600), 0);
    // Opening the FIFO read-write does not block and keeps a writer present, so a reader of it
    // would never see its end.
    const int ecrivain = ::open(tube.constData(), O_RDWR);
    QVERIFY(ecrivain >= 0);
    const QByteArray contenu = "[S]\nk=v\n";
    // The pipe holds a valid section and key, yet the expected text is empty: a pipe is not read
    // as a settings file.
    QCOMPARE(::write(ecrivain, contenu.constData(), size_t(contenu.size())), ssize_t(contenu.size()));
    auto lecture = std::async(std::launch::async, [&] {
        return Fonctions::LireIni(QFile::decodeName(tube), QStringLiteral("S"), QStringLiteral("k"));
    });
    const bool fini = lecture.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    ::close(ecrivain);
    QVERIFY2(fini, "the lookup waited on a pipe");
    QCOMPARE(lecture.get(), QString());
    QVERIFY2(fixture.sansSignalement(), qPrintable(fixture.signalements.texte()));
#else
    QSKIP("pipes and devices of a POSIX system");
#endif
}

void ProfilTest::crlf_data()
{
    QTest::addColumn<QByteArray>("valeur");
    QTest::addColumn<QString>("attendu");
    // Each %CRLF% becomes CR LF in the language text.
    QTest::newRow("between two words") << QByteArray("un%CRLF%deux") << "un\r\ndeux";
    QTest::newRow("two in a row") << QByteArray("a%CRLF%%CRLF%b") << "a\r\n\r\nb";
    // The marker is matched only in capitals.
    QTest::newRow("small letters unchanged") << QByteArray("a%crlf%b") << "a%crlf%b";
    // After the first %CRLF% is replaced, its closing '%' is not reused to start a second one, so
    // "CRLF%" stays.
    QTest::newRow("no overlap") << QByteArray("%CRLF%CRLF%") << "\r\nCRLF%";
}

void ProfilTest::crlf()
{
    QFETCH(QByteArray, valeur);
    QFETCH(QString, attendu);
    FixtureFichiers fixture;
    fixture.ecrire(QStringLiteral("Langues/Test.lng"), "[Vrel - Vobi - Regles]\r\nTexte=" + valeur + "\r\n");
    fixture.langue(QStringLiteral("Test"));
    QCOMPARE(fixture.fichierLangue.TexteLangue(Sections::Regles, QStringLiteral("Texte")), attendu);
    // appliquerCrlf alone must give what TexteLangue returns for the file.
    QCOMPARE(Profil::appliquerCrlf(QString::fromLatin1(valeur)), attendu);
}

QTEST_MAIN(ProfilTest)
#include "profil_test.moc"
