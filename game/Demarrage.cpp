// The start-up and shut-down sequences of the main window.
#include "game/Main.h"

#include "files/Configuration.h"
#include "files/Fichiers.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "net/RapportErreur.h"
#include "net/VerifMaj.h"
#include "platform/Plateforme.h"

#include <QAction>
#include <QCloseEvent>

using namespace Fonctions;

void Main::Form_Initialize()
{
    // Until Config holds the file's values or a first run's defaults, a
    // close (a box of this sequence lets one through) has nothing to write.
    m_sauverALaFermeture = false;
    const QString chemin = CheminConfig();
    const bool existe = FichierExiste(chemin);
    if (existe && !FichierVerrouille(chemin)) {
        // On failure the window opens with its design texts and the file
        // stays as it is.
        if (!Garde(3, [] { ChargerConfig(); }))
            return;
        m_sauverALaFermeture = true;
    } else {
        PrendreDefauts();
        // Held open by another process: what this run would write must not
        // replace the statistics in it.
        m_sauverALaFermeture = !existe;
    }

    Garde(3, [this] {
        DeriverFichierLangue();
        if (Config.UpdateAtStart != Faux)
            etapeMiseAJour();
        if (Config.StatsAtStart != Faux) {
            AfficherStat();
            Affichestat->setChecked(true);
        }
        AppLangue();
    });
}

void Main::etapeMiseAJour()
{
    OptUpdate->setChecked(true);
    if (!VerifMaj())
        return;
    const QString section = QStringLiteral("Vrel - Vobi - Main");
    const QString message1 = TexteLangue(section, QStringLiteral("UpdateMess1"));
    const QString message2 = TexteLangue(section, QStringLiteral("UpdateMess2"));
    const QString titre = TexteLangue(section, QStringLiteral("UpdateTitre"));
    Plateforme& plateforme = Plateforme::active();
    const auto reponse = plateforme.boiteMessage(message1 + QStringLiteral("\r\n\r\n") + message2, titre,
        Plateforme::Boutons::OuiNon, Plateforme::Icone::Information);
    if (reponse != Plateforme::Reponse::Oui)
        return;
    plateforme.lancer(CheminProgramme(QStringLiteral("Update.exe")), Plateforme::Style::NormalAvecFocus);
    plateforme.terminerImmediatement();
}

void Main::closeEvent(QCloseEvent* evenement)
{
    // Closing the other windows may come back here; the sequence runs once.
    if (!m_ferme) {
        m_ferme = true;
        Garde(5, [this] {
            for (QWidget* fenetre : Plateforme::active().fenetresChargees()) {
                if (fenetre != this)
                    fenetre->close();
            }
            if (m_sauverALaFermeture)
                SauverConfig();
        });
    }
    evenement->accept();
}
