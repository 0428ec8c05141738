#include "platform/Systeme.h"

#include "base/Echec.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QWidget>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

int tubeFin[2] = { -1, -1 };
bool demandeRecue = false;

// Only async-signal-safe work here: the byte wakes the event loop, which
// does the rest.
extern "C" void signalerFin(int)
{
    const int errnoAvant = errno;
    const char octet = 1;
    [[maybe_unused]] const ssize_t ecrit = ::write(tubeFin[1], &octet, 1);
    errno = errnoAvant;
}

} // namespace

QString Systeme::dossierDonneesApplication()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool Systeme::fichierOuvertParAutreProcessus(const QString& chemin)
{
    struct stat cible {};
    if (::stat(QFile::encodeName(chemin).constData(), &cible) != 0)
        return false;

#ifdef F_SETLEASE
    // The quick answer for a file nobody holds: the kernel grants a write
    // lease only on a file that no other open file description refers to.
    // A refusal may come from this process's own descriptors, a file of
    // someone else or a file system without leases: /proc then tells.
    const int descripteur = S_ISREG(cible.st_mode)
        ? ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)
        : -1;
    if (descripteur >= 0) {
        // Another process opening the file while the lease stands breaks it
        // with SIGIO, whose default action ends this one.
        static const bool sigioIgnore = [] {
            struct sigaction actuelle {};
            if (::sigaction(SIGIO, nullptr, &actuelle) == 0 && actuelle.sa_handler == SIG_DFL)
                std::signal(SIGIO, SIG_IGN);
            return true;
        }();
        Q_UNUSED(sigioIgnore);
        const int bail = ::fcntl(descripteur, F_SETLEASE, F_WRLCK);
        if (bail == 0)
            ::fcntl(descripteur, F_SETLEASE, F_UNLCK);
        ::close(descripteur);
        if (bail == 0)
            return false;
    }
#endif

    // Every open file of every process we may look at shows as a link under
    // /proc/<pid>/fd; the file is held when one of them leads to its inode.
    DIR* proc = ::opendir("/proc");
    if (!proc)
        Echec::lever(Erreurs::CheminIntrouvable, QStringLiteral("FichierVerrouille"), QStringLiteral("/proc"));
    const pid_t moi = ::getpid();
    bool tenu = false;
    while (!tenu) {
        const dirent* entree = ::readdir(proc);
        if (!entree)
            break;
        char* fin = nullptr;
        const long pid = std::strtol(entree->d_name, &fin, 10);
        if (*fin != '\0' || pid <= 0 || pid == moi)
            continue;
        char dossierFd[64];
        std::snprintf(dossierFd, sizeof dossierFd, "/proc/%ld/fd", pid);
        DIR* fds = ::opendir(dossierFd);
        if (!fds)
            continue;  // gone, or not ours to look at
        while (const dirent* fd = ::readdir(fds)) {
            if (fd->d_name[0] == '.')
                continue;
            struct stat ouvert {};
            if (::fstatat(::dirfd(fds), fd->d_name, &ouvert, 0) == 0
                && ouvert.st_dev == cible.st_dev && ouvert.st_ino == cible.st_ino) {
                tenu = true;
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return tenu;
}

bool Systeme::estFichierSysteme(const QString&)
{
    return false;
}

bool Systeme::lancerProgramme(const QString& programme, bool)
{
    return QProcess::startDetached(programme, {});
}

bool Systeme::processusActif(qint64 processus)
{
    if (processus <= 0 || processus != qint64(pid_t(processus)))
        return false;
    return ::kill(pid_t(processus), 0) == 0 || errno == EPERM;
}

void Systeme::fermerSurDemandeDeFin(QWidget* fenetre)
{
    if (tubeFin[0] >= 0)
        return;
    // Without the pipe the signals keep their default action: the program
    // still ends, only without writing its settings.
    if (::pipe2(tubeFin, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    auto* notificateur = new QSocketNotifier(tubeFin[0], QSocketNotifier::Read, fenetre);
    QObject::connect(notificateur, &QSocketNotifier::activated, fenetre, [] {
        // One byte per request: a request that comes while an earlier one is
        // being handled gets its own turn.
        char octet;
        if (::read(tubeFin[0], &octet, 1) != 1)
            return;
        demandeRecue = true;
        // Every loop ends, the boxes' too, and every box opened from now on
        // returns at once: the code under them runs to its end before the
        // caller closes the window, and nothing holds up the end.
        QCoreApplication::exit(0);
    });

    struct sigaction action {};
    action.sa_handler = signalerFin;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGHUP, SIGINT })
        ::sigaction(signal, &action, nullptr);
}

bool Systeme::finDemandee()
{
    return demandeRecue;
}

std::unique_ptr<QIODevice> Systeme::sortieTexte(FILE* flot)
{
    auto fichier = std::make_unique<QFile>();
    fichier->open(flot, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return fichier;
}
