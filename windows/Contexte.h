#pragma once

class DossierProgramme;
class FichierLangue;
class Plateforme;
class Registre;
class Reseau;
class SessionConfig;
class Souvenirs;

// What the windows work with, made once by main() and handed to each window
// that it opens: the platform, the record and its settings file's session,
// the language file in use, the program folder, the downloads' network
// and what the simulation windows remember.
struct Contexte {
    Plateforme& plateforme;
    Registre& registre;
    SessionConfig& session;
    FichierLangue& langue;
    const DossierProgramme& programme;
    Reseau& reseau;
    Souvenirs& souvenirs;
};
