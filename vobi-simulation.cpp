#include "base/DossierProgramme.h"
#include "console/Console.h"
#include "game/Configuration.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

int main(int argc, char* argv[])
{
    // Pictures need fonts, which need a QGuiApplication; off Windows, one
    // that needs no display unless a platform is asked for.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> application;
    if (Console::dessine(arguments)) {
#ifndef Q_OS_WIN
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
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
    const int statut = Console::executer(QCoreApplication::arguments().mid(1), environnement);
#ifdef Q_OS_WIN
    if (pageAvant != 0)
        SetConsoleOutputCP(pageAvant);
#endif
    return statut;
}
