#pragma once

#include "platform/Plateforme.h"

#include <functional>

class PlateformeQt : public Plateforme {
public:
    // The captions of a box's buttons, asked for at each box; an empty one
    // keeps the toolkit's own.
    struct Legendes {
        QString oui;
        QString non;
        QString ok;
    };

    explicit PlateformeQt(std::function<Legendes()> legendes = {});

    Reponse boiteMessage(const QString& texte, const QString& titre, Boutons boutons, Icone icone) override;
    void lancer(const QString& programme, Style style) override;
    void ouvrirAdresse(const QString& adresse) override;
    // The updater on Windows; elsewhere the web page, or the package
    // manager for a folder under /usr (not /usr/local), where the system's
    // packages install.
    MiseAJour modeMiseAJour(const QString& dossierProgramme) const override;
    void terminerImmediatement() override;
    void traiterEvenements() override;
    QList<QWidget*> fenetresChargees() override;

private:
    std::function<Legendes()> m_legendes;
};
