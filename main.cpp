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
    Systeme::fermerSurDemandeDeFin(&fenetre);
    fenetre.Form_Initialize();
    if (!Systeme::finDemandee()) {
        Fenetre::Montrer(&fenetre);
        application.exec();
    }
    // The end of the session leaves every event loop first: a draw whose
    // box was open has counted its matches by now. The shut-down then
    // writes the player's statistics.
    if (Systeme::finDemandee()) {
        // The application's loop reset the request on its way out: made
        // again, it has the shut-down's boxes return at once.
        QCoreApplication::exit(0);
        fenetre.close();
    }
    return 0;
}
