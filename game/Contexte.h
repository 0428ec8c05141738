#pragma once

class DossierProgramme;
class FichierLangue;
class Plateforme;
class Registre;
class Reseau;

// What the windows work with, made once by main() and handed to each window
// that it opens: the platform, the record, the language file in use, the
// program folder and the downloads' network.
struct Contexte {
    Plateforme& plateforme;
    Registre& registre;
    FichierLangue& langue;
    const DossierProgramme& programme;
    Reseau& reseau;
};
