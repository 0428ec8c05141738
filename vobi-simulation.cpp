#include "base/DossierProgramme.h"
#include "console/Console.h"
#include "game/Configuration.h"
#include "platform/Systeme.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Qt's own notices (a runtime folder it would like, a painter on a device
// that did not open) are not the program's words: a failure reaches the
// player through the program's own message. Only what is critical passes.
void messageQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(messageQt);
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
    const bool terminal = _isatty(_fileno(stderr)) != 0;
#else
    const bool terminal = isatty(fileno(stderr)) != 0;
#endif
    const std::unique_ptr<QIODevice> flotSortie = Systeme::sortieTexte(stdout);
    const std::unique_ptr<QIODevice> flotErreurs = Systeme::sortieTexte(stderr);
    QTextStream sortie(flotSortie.get());
    QTextStream erreurs(flotErreurs.get());
    Console::Environnement environnement { DossierProgramme().dossier(),
        QFileInfo(Fonctions::CheminConfig()).absolutePath(), sortie, erreurs, terminal, QLocale() };
    const int statut = Console::executer(QCoreApplication::arguments().mid(1), environnement);
    return statut;
}
