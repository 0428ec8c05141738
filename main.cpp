#include "base/DossierProgramme.h"
#include "files/Profil.h"
#include "files/Souvenirs.h"
#include "game/Config.h"
#include "game/Configuration.h"
#include "game/SessionConfig.h"
#include "net/Telecharger.h"
#include "platform/PlateformeQt.h"
#include "platform/Systeme.h"
#include "report/RapportErreur.h"
#include "windows/Contexte.h"
#include "windows/Fenetre.h"
#include "windows/Main.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Lets the desktop match the window with the installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vrel_interactives.Vobi"));

    const DossierProgramme programme;
    FichierLangue langue;
    // The boxes' buttons speak the language in use at the moment they show.
    PlateformeQt plateforme([&langue] { return Fenetre::legendesBoites(langue); });
    Registre registre;
    SessionConfig session(registre);
    Reseau reseau(plateforme);
    RapportErreur rapport(plateforme, langue, programme, reseau);
    rapport.installer();

    Souvenirs souvenirs(Fonctions::CheminSouvenirs());
    Contexte contexte { plateforme, registre, session, langue, programme, reseau, souvenirs };
    Main fenetre(contexte);
    fenetre.setWindowIcon(QIcon(QStringLiteral(":/images/icone.png")));
    Systeme::fermerSurDemandeDeFin(&fenetre);
    // A report of the start-up is sent once the main window is up.
    rapport.differerEnvois();
    fenetre.Form_Initialize();
    if (!Systeme::finDemandee()) {
        QTimer::singleShot(0, &fenetre, [&rapport] { rapport.envoyerDifferes(); });
        Fenetre::montrer(&fenetre);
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
