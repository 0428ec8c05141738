#pragma once

#include <QLockFile>
#include <QString>

namespace Fonctions {

// Full path of the settings and statistics file.
QString CheminConfig();
// Reads Config from the settings file; raises a failure at the first value
// that does not convert, with the fields before it already loaded.
void ChargerConfig();
// Writes the settings file whole, atomically, under a lock that every copy
// of the program takes: the three options as Config holds them, and the
// counts that the file holds now plus this copy's draws not yet written
// (Config minus ConfigEcrite). Raises a failure when it cannot, leaving the
// file as it was, also when a sum would pass the 16-bit range.
void SauverConfig();
// How long our copies wait for each other's lock, in milliseconds.
extern int DelaiVerrouConfig;

// The lock beside the settings file that our copies hold while they read or
// write it, so that none sees another's reads as the file held open. A copy
// that died holding it leaves a lock that goes stale.
class VerrouConfig {
public:
    VerrouConfig();
    bool pris() const { return m_pris; }
    QLockFile::LockError erreur() const { return m_verrou.error(); }

private:
    QLockFile m_verrou;
    bool m_pris;
};

} // namespace Fonctions
