#pragma once

#include "base/Echec.h"
#include "base/IdRapport.h"

#include <QString>

struct Contexte;

// The error report: shows a failure in the error box and, on Yes, sends it
// to the maker's report server. Installed at start as the guards' report.
class RapportErreur {
public:
    explicit RapportErreur(const Contexte& contexte);
    // Installs this report for every guard, until it is destroyed.
    void installer();
    ~RapportErreur();
    RapportErreur(const RapportErreur&) = delete;
    RapportErreur& operator=(const RapportErreur&) = delete;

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
    bool accepter();

    const Contexte& m_contexte;
    bool m_installe = false;
    int m_profondeur = 0;
    bool m_interieurDonne = false;  // the outer report has had its inner one
    bool m_envoiExterieur = false;  // the outer report is being sent
};
