#pragma once

#include <QString>

namespace Fonctions {

// An existing ordinary file, neither a folder nor hidden nor a system file.
bool FichierExiste(const QString& chemin);
// Whether another process holds the file open, in any mode.
bool FichierVerrouille(const QString& chemin);
// The whole file, each byte as one Windows-1252 character.
QString LireFichier(const QString& chemin);
// A special folder of the user, ending with one separator; 26 is the
// application-data folder.
QString DossierSpecial(int dossier);

} // namespace Fonctions
