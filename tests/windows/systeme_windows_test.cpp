#include "files/Fichiers.h"
#include "game/Configuration.h"
#include "platform/PlateformeQt.h"
#include "platform/Systeme.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/Suite.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <QTemporaryDir>

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <memory>
#include <vector>

// The Windows branch of the system layer, run for real (under Wine in CI).
class SystemeWindowsTest : public Suite {
    Q_OBJECT
private slots:
    void donneesApplicationItinerantes();
    void attributs_data();
    void attributs();
    void lancements_data();
    void lancements();
    void texteDansUneConsole();
};

namespace {

void creer(const QString& chemin)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// The stand-in program, copied where the test wants it, and the mark it
// leaves when it runs.
QString copierTemoin(const QString& chemin)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile::remove(chemin);
    if (!QFile::copy(QStringLiteral(VOBI_TEMOIN), chemin))
        return {};
    return chemin + QStringLiteral(".lance");
}

QString lireMarque(const QString& marque)
{
    QFile f(marque);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray octets = f.readAll();
    return QString::fromWCharArray(reinterpret_cast<const wchar_t*>(octets.constData()), octets.size() / 2);
}

} // namespace

void SystemeWindowsTest::donneesApplicationItinerantes()
{
    // The settings follow the player from machine to machine: the roaming
    // folder, not the local one that Qt's configuration location gives.
    const QString dossier = Systeme::dossierDonneesApplication();
    QVERIFY(!dossier.isEmpty());
    QCOMPARE(dossier, QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")));
    QVERIFY2(dossier.endsWith(QStringLiteral("/AppData/Roaming"), Qt::CaseInsensitive), qPrintable(dossier));

    Fixture f;
    PlateformeTest& p = f.plateforme;
    QCOMPARE(Fonctions::CheminConfig(), dossier + QStringLiteral("/Vrel Interactives/Vobi v2.ini"));
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

void SystemeWindowsTest::attributs_data()
{
    QTest::addColumn<DWORD>("attributs");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("systeme");

    QTest::newRow("ordinary") << DWORD(FILE_ATTRIBUTE_NORMAL) << true << false;
    QTest::newRow("read-only") << DWORD(FILE_ATTRIBUTE_READONLY) << true << false;
    QTest::newRow("archive") << DWORD(FILE_ATTRIBUTE_ARCHIVE) << true << false;
    QTest::newRow("hidden") << DWORD(FILE_ATTRIBUTE_HIDDEN) << false << false;
    QTest::newRow("system") << DWORD(FILE_ATTRIBUTE_SYSTEM) << false << true;
    QTest::newRow("hidden and system") << DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) << false << true;
}

void SystemeWindowsTest::attributs()
{
    QFETCH(DWORD, attributs);
    QFETCH(bool, existe);
    QFETCH(bool, systeme);

    Fixture f;
    PlateformeTest& p = f.plateforme;
    const QString chemin = f.programme(QStringLiteral("essai.ini"));
    creer(chemin);
    QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(chemin).utf16()), attributs));

    QCOMPARE(Systeme::estFichierSysteme(chemin), systeme);
    QCOMPARE(Fonctions::FichierExiste(chemin), existe);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(chemin).utf16()), FILE_ATTRIBUTE_NORMAL);
}

void SystemeWindowsTest::lancements_data()
{
    QTest::addColumn<QString>("dossier");  // where the program lies, in the scratch folder

    QTest::newRow("plain folder") << "prog";
    QTest::newRow("folder with spaces") << "Program Files/Vrel Interactives/Vobi";
    QTest::newRow("folder with accents") << QStringLiteral("donn\u00E9es \u00E9t\u00E9");
}

void SystemeWindowsTest::lancements()
{
    QFETCH(QString, dossier);
    Fixture f;
    PlateformeTest& p = f.plateforme;

    // The updater: a full path, quoted, no arguments.
    const QString programme = f.programme(dossier + QStringLiteral("/Update.exe"));
    const QString marque = copierTemoin(programme);
    QVERIFY(!marque.isEmpty());
    PlateformeQt().lancer(programme, Plateforme::Style::NormalAvecFocus);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marque), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(lireMarque(marque), QLatin1Char('"') + QDir::toNativeSeparators(programme) + QLatin1Char('"'), 5000);

    // A command line, as the links are opened: the program and its argument.
    const QString commande = f.programme(dossier + QStringLiteral("/ouvreur.exe"));
    const QString marqueCommande = copierTemoin(commande);
    const QString ligne = QLatin1Char('"') + QDir::toNativeSeparators(commande) + QStringLiteral("\" https://vobi.vrel.fr/");
    QVERIFY(Systeme::lancerCommande(ligne, true));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marqueCommande), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(lireMarque(marqueCommande), ligne, 5000);

    // A program that is not there is refused, not reported as started.
    QVERIFY(!Systeme::lancerProgramme(f.programme(QStringLiteral("absent/Update.exe")), false));
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

// Text written to a console goes out as the console's own characters:
// accents and the euro sign read back from its screen as they were
// written, whatever its code page; to a file, the UTF-8 bytes themselves.
void SystemeWindowsTest::texteDansUneConsole()
{
    const QString texte = QStringLiteral("R\u00E8gles : 2,50 \u20AC");
    FreeConsole();
    QVERIFY(AllocConsole());
    SetConsoleOutputCP(1252);
    const HANDLE ecran = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, 0, nullptr);
    QVERIFY(ecran != INVALID_HANDLE_VALUE);
    FILE* flot = _fdopen(_open_osfhandle(intptr_t(ecran), 0), "w");
    QVERIFY(flot);
    {
        const std::unique_ptr<QIODevice> sortie = Systeme::sortieTexte(flot);
        QTextStream t(sortie.get());
        t << texte << Qt::flush;
        QCOMPARE(t.status(), QTextStream::Ok);
    }
    CONSOLE_SCREEN_BUFFER_INFO info {};
    QVERIFY(GetConsoleScreenBufferInfo(ecran, &info));
    std::vector<wchar_t> lu(std::size_t(info.dwCursorPosition.X) + 1, 0);
    DWORD lus = 0;
    QVERIFY(ReadConsoleOutputCharacterW(ecran, lu.data(), DWORD(info.dwCursorPosition.X), { 0, info.dwCursorPosition.Y }, &lus));
    QCOMPARE(QString::fromWCharArray(lu.data(), int(lus)), texte);
    fclose(flot);
    FreeConsole();

    // A file: UTF-8 bytes.
    const QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("sortie.txt"));
    FILE* fichier = _wfopen(reinterpret_cast<const wchar_t*>(chemin.utf16()), L"wb");
    QVERIFY(fichier);
    {
        const std::unique_ptr<QIODevice> sortie = Systeme::sortieTexte(fichier);
        QTextStream t(sortie.get());
        t << texte << Qt::flush;
    }
    fclose(fichier);
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), texte.toUtf8());
}

QTEST_MAIN(SystemeWindowsTest)
#include "systeme_windows_test.moc"
