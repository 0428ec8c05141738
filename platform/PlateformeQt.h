#pragma once

#include "platform/Plateforme.h"

class PlateformeQt : public Plateforme {
public:
    Reponse boiteMessage(const QString& texte, const QString& titre, Boutons boutons, Icone icone) override;
    void lancer(const QString& programme, Style style) override;
    void ouvrirAdresse(const QString& adresse) override;
    void terminerImmediatement() override;
    void traiterEvenements() override;
    QList<QWidget*> fenetresChargees() override;
};
