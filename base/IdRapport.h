#pragma once

#include <QtGlobal>

// The report ID of every guarded operation: the number the error report
// shows and sends. The numbers are stable; they reach the maker's server.
enum class IdRapport : qint16 {
    OptionStatsAuDemarrage = 0,  // Options > statistics at start
    MenuApropos = 1,             // Help > About
    Tirage = 2,                  // the draw button
    Demarrage = 3,               // the start-up sequence, its update step included
    AppLangue = 4,               // the language texts put on the main window
    Fermeture = 5,               // the shut-down and every write of the settings file
    MenuLangues = 6,             // Options > Languages
    MenuMiseAJour = 7,           // Help > Update
    OptionMajAuDemarrage = 8,    // Options > update at start
    MenuQuitter = 9,             // File > Quit
    MenuRegles = 10,             // Help > Rules
    MenuStatistiques = 11,       // Options > Statistics
    // 12 names no operation.
    ChargementApropos = 13,      // the About window's load
    LienProduit = 14,            // About: the product site
    LienEmail = 15,              // About: the e-mail address
    LienSociete = 16,            // About: the maker's site
    ChargementLangues = 17,      // the language chooser's load
    ChoixLangue = 18,            // a language picked in the chooser
    OkRegles = 19,               // the rules window's Ok
    ChargementRegles = 20,       // the rules window's load
    FermerStat = 21,             // the statistics window's close button
    ChargementStat = 22,         // the statistics window's load or refresh
    LireIni = 23,                // a profile lookup
    DossierSpecial = 24,         // a special folder of the user
    FichierVerrouille = 25,      // whether another process holds a file open
    VerifMaj = 26,               // the update check
    LireFichier = 27,            // a whole file read
    MenuDon = 28,                // Help > Donation
    MenuSimulation = 29,         // Options > Simulation
    Simulation = 30,             // the simulation window's load, runs and drawing
    AnnulerSimulation = 31,      // the simulation window's cancel
};
