#pragma once

#include "game/Compte16.h"

#include <QString>

// Every setting and statistic that outlives one run of the program.
struct EnregistrementConfig {
    QString Langue;
    qint16 StatsAtStart = 0;   // flags: true = -1, false = 0
    qint16 UpdateAtStart = 0;
    Compte16 TirageTotal;
    Compte16 TirageDe1;
    Compte16 TirageDe2;
    Compte16 TirageDe3;
    Compte16 TirageDe4;
    Compte16 TirageDe5;
    Compte16 TirageDe6;
    Compte16 TirageDe7;

    // TirageDe1 .. TirageDe7 by their number of matches, 1 to 7.
    Compte16& TirageDe(int correspondances);
    Compte16 TirageDe(int correspondances) const;

    bool operator==(const EnregistrementConfig& autre) const;
};

namespace Fonctions {

inline constexpr qint16 Vrai = -1;
inline constexpr qint16 Faux = 0;

// The one record of the program, zeroed at program start.
inline EnregistrementConfig Config;
// Config as this copy last loaded or wrote it: the counts above it are the
// draws the settings file has not had yet.
inline EnregistrementConfig ConfigEcrite;
// Full path of the language file in use; empty until first derived.
inline QString FichierLangue;

// The settings of a first run.
void PrendreDefauts();
// FichierLangue from Config.Langue: program folder + "/Langues/" + Langue + ".lng".
void DeriverFichierLangue();

// The folder that holds the running program file, without a trailing separator.
QString DossierProgramme();
// Tests run the program's code against a folder of their own.
void DefinirDossierProgramme(const QString& dossier);
// A path inside the program folder.
QString CheminProgramme(const QString& nom);

} // namespace Fonctions
