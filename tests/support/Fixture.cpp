/*
 * Builds the fixture's members so that the network, the window context and the error report all
 * use the replacement platform when one is given, then offers shortcuts to set the language,
 * change the record and read expected texts.
 */
#include "tests/support/Fixture.h"

#include "game/Configuration.h"

Fixture::Fixture(DelaisTelechargement delais, Plateforme* autre)
    : session(registre)
    , reseau(autre ? *autre : plateforme, delais, [this](qsizetype n) {
        if (morceaux)
            morceaux(n);
    })
    , souvenirs(Fonctions::CheminSouvenirs())
    , contexte { autre ? *autre : plateforme, registre, session, fichierLangue, dossier, reseau, souvenirs }
    , rapport(autre ? *autre : plateforme, fichierLangue, dossier, reseau)
{
    rapport.installer();
}

void Fixture::langue(const QString& nom)
{
    registre.prendreDefauts();
    registre.changerLangue(nom);
    fichierLangue.deriver(dossier, nom);
}

void Fixture::modifierConfig(const std::function<void(EnregistrementConfig&)>& changement)
{
    EnregistrementConfig config = registre.Config;
    changement(config);
    registre.poser(config);
}

QString Fixture::texte(const QString& section, const QString& cle) const
{
    return texteDe(fichierLangue.chemin(), section, cle);
}
