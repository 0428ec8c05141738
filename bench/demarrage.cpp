// The program's own start-up, gone as soon as the main window shows.
#include "game/Main.h"
#include "windows/Fenetre.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Main fenetre;
    fenetre.Form_Initialize();
    Fenetre::Montrer(&fenetre);
    // exit(), not quit(): quit() would close the windows first.
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    application.exec();
    // Quitting without the shut-down keeps the settings file as the run found it.
    return 0;
}
