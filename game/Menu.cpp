// The commands of the main window's menus.
#include "game/Main.h"

#include "files/Fichiers.h"
#include "files/Profil.h"
#include "game/Adresses.h"
#include "game/Config.h"
#include "net/RapportErreur.h"
#include "platform/Plateforme.h"

#include <QAction>

using namespace Fonctions;

namespace {

// The two start-up options: a Yes/No question sets the flag and its mark.
// Qt has already toggled the mark on the click; it goes back first, so that
// a failure before the answer leaves the mark as it was.
void basculer(QAction* element, bool coche, const char* cleQuestion, qint16& drapeau)
{
    element->setChecked(!coche);
    const QString section = QStringLiteral("Vrel - Vobi - Main");
    const auto reponse = Plateforme::active().boiteMessage(TexteLangue(section, QString::fromLatin1(cleQuestion)),
        TexteLangue(section, QStringLiteral("OptionsTitre")), Plateforme::Boutons::OuiNon, Plateforme::Icone::Aucune);
    const bool oui = reponse == Plateforme::Reponse::Oui;
    drapeau = oui ? Vrai : Faux;
    element->setChecked(oui);
}

} // namespace

void Main::Quitter_Click()
{
    Garde(9, [this] { close(); });
}

void Main::Langue2_Click()
{
    Garde(6, [this] { AfficherLangueform(); });
}

void Main::OptUpdate_Click(bool coche)
{
    Garde(8, [&] { basculer(OptUpdate, coche, "OptUpd", Config.UpdateAtStart); });
}

void Main::Statistique_Click()
{
    Garde(11, [this] { AfficherStat(); });
}

void Main::Affichestat_Click(bool coche)
{
    Garde(0, [&] { basculer(Affichestat, coche, "OptStat", Config.StatsAtStart); });
}

void Main::Maj_Click()
{
    Garde(7, [this] {
        const QString programme = CheminProgramme(QStringLiteral("Update.exe"));
        if (!FichierExiste(programme))
            return;
        Plateforme::active().lancer(programme, Plateforme::Style::NormalAvecFocus);
        close();
    });
}

void Main::mnu_don_Click()
{
    Garde(28, [] { Plateforme::active().ouvrirAdresse(QString::fromLatin1(Adresses::Don)); });
}

void Main::Regles_Click()
{
    Garde(10, [this] { AfficherRegles(); });
}

void Main::Apropos_Click()
{
    Garde(1, [this] { AfficherApropos(); });
}

void Main::mnu_simulation_Click()
{
    Garde(29, [this] { AfficherSimulation(); });
}
