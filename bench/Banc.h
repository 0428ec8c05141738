#pragma once

#include "base/DossierProgramme.h"
#include "files/Profil.h"
#include "files/Souvenirs.h"
#include "game/Config.h"
#include "game/SessionConfig.h"
#include "net/Telecharger.h"
#include "platform/PlateformeQt.h"
#include "report/RapportErreur.h"
#include "windows/Contexte.h"

// Answers every box at once, as a player never could.
class PlateformeBanc : public PlateformeQt {
public:
    Reponse boiteMessage(const QString&, const QString&, Boutons, Icone) override { return Reponse::Ok; }
};

// What the benchmarks hand the windows, as main() makes it: the record on
// its defaults and their language file from `dossier` (the running
// program's folder when empty).
struct Banc {
    explicit Banc(const QString& dossier = {}, DelaisTelechargement delais = {})
        : programme(dossier.isEmpty() ? DossierProgramme() : DossierProgramme(dossier))
        , reseau(plateforme, delais)
    {
        registre.prendreDefauts();
        langue.deriver(programme, registre.Config.Langue);
        rapport.installer();
    }

    PlateformeBanc plateforme;
    Registre registre;
    SessionConfig session { registre };
    FichierLangue langue;
    const DossierProgramme programme;
    Reseau reseau;
    Souvenirs souvenirs;
    Contexte contexte { plateforme, registre, session, langue, programme, reseau, souvenirs };
    RapportErreur rapport { plateforme, langue, programme, reseau };
};
