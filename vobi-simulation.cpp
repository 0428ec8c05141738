#include "base/DossierProgramme.h"
#include "console/Console.h"
#include "game/Configuration.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
#ifdef Q_OS_WIN
    // The texts go out in UTF-8: the console shows them so while the
    // program runs, and gets its own code page back after.
    const UINT pageAvant = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    const bool terminal = _isatty(_fileno(stderr)) != 0;
#else
    const bool terminal = isatty(fileno(stderr)) != 0;
#endif
    QTextStream sortie(stdout);
    QTextStream erreurs(stderr);
    Console::Environnement environnement { DossierProgramme().dossier(),
        QFileInfo(Fonctions::CheminConfig()).absolutePath(), sortie, erreurs, terminal, QLocale() };
    const int statut = Console::executer(application.arguments().mid(1), environnement);
#ifdef Q_OS_WIN
    if (pageAvant != 0)
        SetConsoleOutputCP(pageAvant);
#endif
    return statut;
}
