// The start-up and shut-down sequences of the main window.
#include "windows/Main.h"

#include "base/DossierProgramme.h"
#include "base/Garde.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "game/SessionConfig.h"
#include "net/VerifMaj.h"

#include <QAction>
#include <QCloseEvent>
#include <QTimer>

void Main::Form_Initialize()
{
    // On failure the window opens with its design texts and the file stays
    // as it is.
    if (!Garde::operation(IdRapport::Demarrage, [this] { m_contexte.session.demarrer(); }))
        return;

    Garde::operation(IdRapport::Demarrage, [this] {
        const EnregistrementConfig& config = m_contexte.registre.Config;
        m_contexte.langue.deriver(m_contexte.programme, config.Langue);
        if (config.UpdateAtStart != Config::Faux) {
            OptUpdate->setChecked(true);
            // The check waits on the network: it runs once the window is up.
            m_majEnAttente = true;
        }
        if (config.StatsAtStart != Config::Faux) {
            afficherStat();
            Affichestat->setChecked(true);
        }
        AppLangue();
    });
}

void Main::showEvent(QShowEvent* evenement)
{
    QMainWindow::showEvent(evenement);
    if (m_majEnAttente) {
        m_majEnAttente = false;
        QTimer::singleShot(0, this, &Main::etapeMiseAJour);
    }
}

void Main::etapeMiseAJour()
{
    Garde::operation(IdRapport::Demarrage, [this] {
        // The download handles events: the player may play, or close the
        // window, while the answer comes.
        if (!Fonctions::VerifMaj(m_contexte.programme, m_contexte.reseau) || m_ferme)
            return;
        const QString message1 = texte(QStringLiteral("UpdateMess1"));
        const QString message2 = texte(QStringLiteral("UpdateMess2"));
        const QString titre = texte(QStringLiteral("UpdateTitre"));
        Plateforme& plateforme = m_contexte.plateforme;
        const auto reponse = plateforme.boiteMessage(message1 + QStringLiteral("\r\n\r\n") + message2, titre,
            Plateforme::Boutons::OuiNon, Plateforme::Icone::Information);
        if (reponse != Plateforme::Reponse::Oui || m_ferme)
            return;
        // Without an updater the program has nothing to hand over to: it
        // shows the way to the new version and stays open.
        const Plateforme::MiseAJour mode = plateforme.modeMiseAJour(m_contexte.programme.dossier());
        if (mode != Plateforme::MiseAJour::Programme)
            return montrerMiseAJour(mode);
        // The program ends without its shut-down: what changed since the
        // last write goes to the file first. Should that fail, the program
        // stays, so that nothing drawn is lost.
        if (!Garde::operation(IdRapport::Fermeture, [this] { m_contexte.session.ecrireAvantMiseAJour(); }))
            return;
        plateforme.lancer(m_contexte.programme.chemin(QStringLiteral("Update.exe")), Plateforme::Style::NormalAvecFocus);
        plateforme.terminerImmediatement();
    });
}

void Main::closeEvent(QCloseEvent* evenement)
{
    // Closing the other windows may come back here; the sequence runs once.
    if (!m_ferme) {
        m_ferme = true;
        SessionConfig& session = m_contexte.session;
        session.fermer();
        Garde::operation(IdRapport::Fermeture, [this, &session] {
            for (QWidget* fenetre : m_contexte.plateforme.fenetresChargees()) {
                if (fenetre != this)
                    fenetre->close();
            }
            if (!session.ecrireALaFermeture())
                boite(QStringLiteral("NonSauve"), QStringLiteral("MsgErreur"), Plateforme::Icone::Erreur);
        });
    }
    evenement->accept();
}
