#include "game/Main.h"
#include "windows/Fenetre.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Main fenetre;
    fenetre.Form_Initialize();
    Fenetre::Montrer(&fenetre);
    return application.exec();
}
