#pragma once

#include "platform/Plateforme.h"

#include <QList>

// The platform of the fuzz targets' context: a failure's report shows its
// box, and nobody is there to answer it. Every box returns at once with No
// (or OK), so that no report is ever sent; nothing is launched or opened.
class PlateformeMuette : public Plateforme {
public:
    Reponse boiteMessage(const QString&, const QString&, Boutons boutons, Icone) override
    {
        return boutons == Boutons::Ok ? Reponse::Ok : Reponse::Non;
    }
    void lancer(const QString&, Style) override { __builtin_trap(); }
    void ouvrirAdresse(const QString&) override { __builtin_trap(); }
    MiseAJour modeMiseAJour(const QString&) const override { return MiseAJour::Programme; }
    void terminerImmediatement() override { __builtin_trap(); }
    void traiterEvenements() override {}
    QList<QWidget*> fenetresChargees() override { return {}; }
};
