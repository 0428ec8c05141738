#pragma once

#include "base/Echec.h"
#include "base/IdRapport.h"

#include <QList>
#include <QString>

class DossierProgramme;
class FichierLangue;
class Plateforme;
class Reseau;

// The error report: shows a failure in the error box and, on Yes, sends it
// to the maker's report server. Installed at start as the guards' report.
class RapportErreur {
public:
    // The report's texts come from the language file in use, its server from
    // the program folder's Rapport.cfg; the box shows on the platform and the
    // report goes through the network.
    RapportErreur(Plateforme& plateforme, const FichierLangue& langue, const DossierProgramme& programme, Reseau& reseau);
    // Installs this report for every guard, until it is destroyed.
    void installer();
    ~RapportErreur();
    RapportErreur(const RapportErreur&) = delete;
    RapportErreur& operator=(const RapportErreur&) = delete;

    // From now on, a report the player agrees to send waits for
    // envoyerDifferes(): at start-up the box may show before the main
    // window, and a slow server must not keep the window from showing.
    void differerEnvois();
    // Sends the reports that waited, in order, and sends at once from then
    // on. Called with the main window up: the sending handles its events.
    void envoyerDifferes();

    // `id` names the guarded operation that caught the failure. Never
    // throws; see RapportErreur.cpp for failures raised during a report.
    void operator()(IdRapport id, const Echec& echec) noexcept;

    // The report as the error box shows it: seven lines joined by CR LF.
    QString messageRapport(IdRapport id, const Echec& echec) const;
    // The report's URL: the server address of Rapport.cfg, then the three
    // keys "acces", "prog" and "bug", each value percent-encoded in
    // Windows-1252.
    QString urlRapport(IdRapport id, const Echec& echec) const;

private:
    struct Envoi {
        QString url;
        qint64 tailleMax;
    };

    bool accepter();
    void envoyer(const Envoi& envoi);

    Plateforme& m_plateforme;
    const FichierLangue& m_langue;
    const DossierProgramme& m_programme;
    Reseau& m_reseau;
    bool m_installe = false;
    int m_profondeur = 0;
    bool m_interieurDonne = false;  // the outer report has had its inner one
    bool m_envoiExterieur = false;  // the outer report is being sent
    bool m_differer = false;
    QList<Envoi> m_differes;
};
