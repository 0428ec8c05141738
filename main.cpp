#include "game/Main.h"
#include "platform/Systeme.h"
#include "windows/Fenetre.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Lets the desktop match the window with the installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vrel_interactives.Vobi"));
    Main fenetre;
    fenetre.setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));
    // The end of the session closes the window through its shut-down, which
    // writes the player's statistics.
    Systeme::fermerSurDemandeDeFin(&fenetre);
    fenetre.Form_Initialize();
    if (Systeme::finDemandee())
        return 0;
    Fenetre::Montrer(&fenetre);
    return application.exec();
}
