// The start-up and shut-down sequences of the main window.
#include "windows/Main.h"

#include "base/DossierProgramme.h"
#include "base/Garde.h"
#include "files/Fichiers.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "game/Configuration.h"
#include "net/VerifMaj.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <optional>

void Main::Form_Initialize()
{
    Registre& registre = m_contexte.registre;
    // Until Config holds the file's values or a first run's defaults, a
    // close (a box of this sequence lets one through) has nothing to write.
    m_sauverALaFermeture = false;
    const QString chemin = Fonctions::CheminConfig();
    const bool existe = Fonctions::FichierExiste(chemin);
    bool tenu = existe && Fonctions::FichierVerrouille(chemin);
    // Our copies hold the file open only for a moment, and under their lock
    // when they write: before taking the defaults, wait for that lock and
    // look again. The lock costs a flush to disk, so only then.
    std::optional<Configuration::Verrou> verrou;
    if (tenu) {
        verrou.emplace(registre.delaiVerrou);
        for (int essai = 0; tenu && essai < 5; ++essai) {
            QThread::msleep(10);
            tenu = Fonctions::FichierVerrouille(chemin);
        }
    }
    if (existe && !tenu) {
        // On failure the window opens with its design texts and the file
        // stays as it is. The lock goes before the error box shows.
        if (!Garde::operation(IdRapport::Demarrage, [&verrou, &registre] {
                const auto liberer = qScopeGuard([&verrou] { verrou.reset(); });
                Fonctions::ChargerConfig(registre);
            }))
            return;
        m_sauverALaFermeture = true;
    } else {
        registre.prendreDefauts();
        // Held open by another program, or a file that is there but was not
        // taken as one: what this run would write must not replace the
        // statistics in it.
        m_sauverALaFermeture = !existe && !QFileInfo(chemin).isFile();
    }
    verrou.reset();

    Garde::operation(IdRapport::Demarrage, [this, &registre] {
        m_contexte.langue.deriver(m_contexte.programme, registre.Config.Langue);
        if (registre.Config.UpdateAtStart != Config::Faux) {
            OptUpdate->setChecked(true);
            // The check waits on the network: it runs once the window is up.
            m_majEnAttente = true;
        }
        if (registre.Config.StatsAtStart != Config::Faux) {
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
        // The program ends without its shut-down: what changed since the
        // last write goes to the file first. Should that fail, the program
        // stays, so that nothing drawn is lost.
        const Registre& registre = m_contexte.registre;
        if (m_sauverALaFermeture && !(registre.Config == registre.ConfigEcrite)) {
            m_minuterieSauvegarde->stop();
            if (!Garde::operation(IdRapport::Fermeture, [this] { sauver(); }))
                return;
        }
        plateforme.lancer(m_contexte.programme.chemin(QStringLiteral("Update.exe")), Plateforme::Style::NormalAvecFocus);
        plateforme.terminerImmediatement();
    });
}

void Main::sauverBientot()
{
    if (!m_sauverALaFermeture || m_ferme || m_minuterieSauvegarde->isActive())
        return;
    constexpr qint64 Intervalle = 1000;
    const qint64 ecoule = m_depuisEcriture.isValid() ? m_depuisEcriture.elapsed() : Intervalle;
    m_minuterieSauvegarde->start(int(qBound<qint64>(0, Intervalle - ecoule, Intervalle)));
}

void Main::sauver()
{
    m_depuisEcriture.start();
    Registre& registre = m_contexte.registre;
    if (!m_tirageEnCours) {
        Fonctions::SauverConfig(registre);
        return;
    }
    // A draw whose result box is open reaches the file with its match count,
    // by a later write; a kill before then loses it whole.
    const Compte16 total = registre.Config.TirageTotal;
    registre.Config.TirageTotal = Compte16(qint16(total - 1));
    const auto retablir = qScopeGuard([&registre, total] { registre.Config.TirageTotal = total; });
    Fonctions::SauverConfig(registre);
}

void Main::closeEvent(QCloseEvent* evenement)
{
    // Closing the other windows may come back here; the sequence runs once.
    if (!m_ferme) {
        m_ferme = true;
        m_minuterieSauvegarde->stop();
        Garde::operation(IdRapport::Fermeture, [this] {
            for (QWidget* fenetre : m_contexte.plateforme.fenetresChargees()) {
                if (fenetre != this)
                    fenetre->close();
            }
            if (m_sauverALaFermeture)
                sauver();
        });
    }
    evenement->accept();
}
