// The commands of the main window's menus.
#include "windows/Main.h"

#include "base/Adresses.h"
#include "base/DossierProgramme.h"
#include "base/Garde.h"
#include "files/Fichiers.h"
#include "game/Config.h"

#include <QAction>

// The two start-up options: a Yes/No question sets the flag and its mark.
// Qt has already toggled the mark on the click; it goes back first, so that
// a failure before the answer leaves the mark as it was.
void Main::basculer(QAction* element, bool coche, const char* cleQuestion, void (Registre::*changer)(bool))
{
    // The box is not checked here: `coche` is the state Qt has just given it, so setting the
    // opposite puts back the state the option had before the click.
    element->setChecked(!coche);
    const auto reponse = m_contexte.plateforme.boiteMessage(texte(QString::fromLatin1(cleQuestion)),
        texte(QStringLiteral("OptionsTitre")), Plateforme::Boutons::OuiNon, Plateforme::Icone::Aucune);
    // The flag follows the answer, not the click. Any reply other than Oui turns the option off,
    // so a player who unticks it but answers Yes keeps it on.
    const bool oui = reponse == Plateforme::Reponse::Oui;
    (m_contexte.registre.*changer)(oui);
    // The mark is set only after the registry call returns, so it shows the value just stored.
    element->setChecked(oui);
}

void Main::Quitter_Click()
{
    Garde::operation(IdRapport::MenuQuitter, [this] { close(); });
}

void Main::Langue2_Click()
{
    Garde::operation(IdRapport::MenuLangues, [this] { afficherLangueform(); });
}

void Main::OptUpdate_Click(bool coche)
{
    // The lambda captures `coche` by reference, which holds because it runs inside this call. It
    // passes the menu item, the question's key and the registry setter.
    Garde::operation(IdRapport::OptionMajAuDemarrage, [&] { basculer(OptUpdate, coche, "OptUpd", &Registre::changerUpdateAtStart); });
}

void Main::Statistique_Click()
{
    Garde::operation(IdRapport::MenuStatistiques, [this] { afficherStat(); });
}

void Main::Affichestat_Click(bool coche)
{
    Garde::operation(IdRapport::OptionStatsAuDemarrage, [&] { basculer(Affichestat, coche, "OptStat", &Registre::changerStatsAtStart); });
}

void Main::montrerMiseAJour(Plateforme::MiseAJour mode)
{
    // With a package install, the player only gets a message: no page is opened and no updater is
    // run.
    if (mode == Plateforme::MiseAJour::Paquet)
        m_contexte.plateforme.boiteMessage(texte(QStringLiteral("UpdatePaquet")), texte(QStringLiteral("UpdateTitre")),
            Plateforme::Boutons::Ok, Plateforme::Icone::Information);
    else {
        const QString adresse = QString::fromLatin1(Adresses::SiteProduit);
        try {
            // Only a missing-file failure falls back to the message below. Any other failure is
            // rethrown to the Garde::operation in Maj_Click.
            m_contexte.plateforme.ouvrirAdresse(adresse);
        } catch (const Echec& echec) {
            // No opener on this desktop: the player is told where the page is.
            if (echec.numero() != Erreurs::FichierIntrouvable)
                throw;
            // The page's address fills the "UpdatePage" text, so the player can open it by hand.
            m_contexte.plateforme.boiteMessage(texte(QStringLiteral("UpdatePage")).arg(adresse), texte(QStringLiteral("UpdateTitre")),
                Plateforme::Boutons::Ok, Plateforme::Icone::Information);
        }
    }
}

void Main::Maj_Click()
{
    Garde::operation(IdRapport::MenuMiseAJour, [this] {
        // The mode depends on the program's folder. Only the Programme mode goes on to the updater
        // beside the program.
        const Plateforme::MiseAJour mode = m_contexte.plateforme.modeMiseAJour(m_contexte.programme.dossier());
        if (mode != Plateforme::MiseAJour::Programme)
            return montrerMiseAJour(mode);
        const QString programme = m_contexte.programme.chemin(QStringLiteral("Update.exe"));
        // When Update.exe is missing, the click does nothing and nothing is shown.
        if (!Fonctions::FichierExiste(programme))
            return;
        m_contexte.plateforme.lancer(programme, Plateforme::Style::NormalAvecFocus);
        // The main window closes once the updater has been launched.
        close();
    });
}

void Main::mnu_don_Click()
{
    // Unlike montrerMiseAJour, a failure to open the address is not caught here.
    Garde::operation(IdRapport::MenuDon, [this] { m_contexte.plateforme.ouvrirAdresse(QString::fromLatin1(Adresses::Don)); });
}

void Main::Regles_Click()
{
    Garde::operation(IdRapport::MenuRegles, [this] { afficherRegles(); });
}

void Main::Apropos_Click()
{
    Garde::operation(IdRapport::MenuApropos, [this] { afficherApropos(); });
}

void Main::mnu_simulation_Click()
{
    Garde::operation(IdRapport::MenuSimulation, [this] { afficherSimulation(); });
}
