#pragma once

#include "base/Echec.h"
#include "base/IdRapport.h"
#include "base/Garde.h"

#include <QList>

// The guards' report for a suite below the error report: records every
// failure a guard hands on, shows nothing. Installed while it lives; the
// report it replaced comes back after.
class Signalements {
public:
    struct Signalement {
        IdRapport id;
        Echec echec;
    };

    Signalements();
    ~Signalements();
    Signalements(const Signalements&) = delete;
    Signalements& operator=(const Signalements&) = delete;

    // The report IDs recorded, in order.
    QList<int> ids() const;
    // What was recorded, one line each, for a test's failure message.
    QString texte() const;

    QList<Signalement> liste;

private:
    Garde::Rapport m_precedent;
};
