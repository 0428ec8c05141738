#pragma once

#include "platform/PlateformeQt.h"

#include <QList>
#include <QString>

#include <functional>

// Thrown where the program would end at once, so that a test sees the end
// and carries on.
struct FinImmediate {};

// A platform that answers message boxes from a script, records launches and
// opened addresses, and sees the program ending, without a desktop. Windows
// and events are Qt's own, so a test can drive them offscreen.
class PlateformeTest : public PlateformeQt {
public:
    struct Boite {
        QString texte;
        QString titre;
        Boutons boutons;
        Icone icone;
    };
    struct Lancement {
        QString programme;
        Style style;
    };

    // The next box expected, by its exact title, and the answer to give.
    // `pendant` runs while the box is open, before the answer.
    PlateformeTest& attendre(const QString& titre, Reponse reponse, std::function<void(const Boite&)> pendant = {});
    // Launching a program or opening an address fails, as when it cannot start.
    bool lancementImpossible = false;
    // How updates come, whatever the program folder: the updater unless a
    // test says otherwise.
    MiseAJour miseAJour = MiseAJour::Programme;

    // Empty when every box shown was expected and every answer used;
    // otherwise what went wrong, for the test's failure message.
    QString ecarts() const;

    QList<Boite> boites;
    QList<Lancement> lancements;
    QStringList adresses;
    bool termine = false;

    Reponse boiteMessage(const QString& texte, const QString& titre, Boutons boutons, Icone icone) override;
    void lancer(const QString& programme, Style style) override;
    void ouvrirAdresse(const QString& adresse) override;
    MiseAJour modeMiseAJour(const QString&) const override { return miseAJour; }
    void terminerImmediatement() override;

private:
    struct Attente {
        QString titre;
        Reponse reponse;
        std::function<void(const Boite&)> pendant;
    };
    QList<Attente> m_script;
    QStringList m_ecarts;
};
