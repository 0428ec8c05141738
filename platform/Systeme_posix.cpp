#include "platform/Systeme.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

QString Systeme::dossierDonneesApplication()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool Systeme::fichierOuvertParAutreProcessus(const QString& chemin)
{
    struct stat cible {};
    if (::stat(QFile::encodeName(chemin).constData(), &cible) != 0)
        return false;

    // Every open file of every process we may look at shows as a link under
    // /proc/<pid>/fd; the file is held when one of them leads to its inode.
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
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
