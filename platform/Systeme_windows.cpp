#include "platform/Systeme.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>

#include <windows.h>
#include <shlobj.h>
#include <io.h>

#include <algorithm>
#include <vector>

namespace {

bool demandeRecue = false;

std::wstring large(const QString& texte)
{
    return texte.toStdWString();
}

bool demarrer(std::wstring ligneCommande, bool minimise)
{
    STARTUPINFOW demarrage {};
    demarrage.cb = sizeof demarrage;
    demarrage.dwFlags = STARTF_USESHOWWINDOW;
    demarrage.wShowWindow = minimise ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    PROCESS_INFORMATION processus {};
    std::vector<wchar_t> tampon(ligneCommande.begin(), ligneCommande.end());
    tampon.push_back(L'\0');
    if (!CreateProcessW(nullptr, tampon.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &demarrage, &processus))
        return false;
    CloseHandle(processus.hThread);
    CloseHandle(processus.hProcess);
    return true;
}

} // namespace

QString Systeme::dossierDonneesApplication()
{
    wchar_t chemin[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, chemin)))
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(chemin));
}

bool Systeme::fichierOuvertParAutreProcessus(const QString& chemin)
{
    // An exclusive open fails with a sharing violation while anyone else
    // holds the file, in any mode.
    HANDLE h = CreateFileW(large(QDir::toNativeSeparators(chemin)).c_str(), GENERIC_READ, 0, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool Systeme::processusActif(qint64 processus)
{
    if (processus <= 0 || processus > qint64(MAXDWORD))
        return false;
    HANDLE poignee = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processus));
    if (!poignee)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool actif = ::GetExitCodeProcess(poignee, &code) && code == STILL_ACTIVE;
    ::CloseHandle(poignee);
    return actif;
}

bool Systeme::estFichierSysteme(const QString& chemin)
{
    const DWORD attributs = GetFileAttributesW(large(QDir::toNativeSeparators(chemin)).c_str());
    return attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_SYSTEM);
}

bool Systeme::lancerProgramme(const QString& programme, bool minimise)
{
    return demarrer(L"\"" + large(QDir::toNativeSeparators(programme)) + L"\"", minimise);
}

bool Systeme::lancerCommande(const QString& ligneCommande, bool minimise)
{
    return demarrer(large(ligneCommande), minimise);
}

// Windows ends a session through WM_QUERYENDSESSION, which Qt passes on as
// a commit request and nothing more: no window is closed, and the process is
// ended soon after WM_ENDSESSION. The window is closed here, before the
// answer goes back, so that its shut-down writes the player's statistics.
void Systeme::fermerSurDemandeDeFin(QWidget* fenetre)
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    QObject::connect(application, &QGuiApplication::commitDataRequest, fenetre,
        [cible = QPointer<QWidget>(fenetre)](QSessionManager&) {
            if (demandeRecue)
                return;
            demandeRecue = true;
            // Boxes opened from now on return at once.
            QCoreApplication::exit(0);
            if (cible)
                cible->close();
        },
        Qt::DirectConnection);
}

bool Systeme::finDemandee()
{
    return demandeRecue;
}

namespace {

// A console's screen: text goes out as UTF-16 through WriteConsoleW, the
// UTF-8 bytes decoded as they come, a character cut between two writes
// included.
class EcranConsole : public QIODevice {
public:
    explicit EcranConsole(HANDLE console)
        : m_console(console)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* donnees, qint64 taille) override
    {
        const QString texte = m_decodeur(QByteArrayView(donnees, taille));
        const wchar_t* reste = reinterpret_cast<const wchar_t*>(texte.utf16());
        qsizetype aEcrire = texte.size();
        while (aEcrire > 0) {
            DWORD ecrits = 0;
            const DWORD morceau = DWORD(std::min<qsizetype>(aEcrire, 8192));
            if (!WriteConsoleW(m_console, reste, morceau, &ecrits, nullptr) || ecrits == 0) {
                setErrorString(qt_error_string(int(GetLastError())));
                return -1;
            }
            reste += ecrits;
            aEcrire -= ecrits;
        }
        return taille;
    }

private:
    HANDLE m_console;
    QStringDecoder m_decodeur { QStringDecoder::Utf8 };
};

} // namespace

std::unique_ptr<QIODevice> Systeme::sortieTexte(FILE* flot)
{
    const HANDLE poignee = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(flot)));
    DWORD mode = 0;
    if (poignee != INVALID_HANDLE_VALUE && GetFileType(poignee) == FILE_TYPE_CHAR && GetConsoleMode(poignee, &mode))
        return std::make_unique<EcranConsole>(poignee);
    auto fichier = std::make_unique<QFile>();
    fichier->open(flot, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return fichier;
}
