#pragma once

#include <QLockFile>
#include <QString>

class Registre;

namespace Fonctions {

// Full path of the settings and statistics file.
QString CheminConfig();
// Reads the record's Config from the settings file; raises a failure at the
// first value that does not convert, with the fields before it loaded.
void ChargerConfig(Registre& registre);
// Writes the settings file whole, atomically, under a lock that every copy
// of the program takes: the three options as Config holds them, and the
// counts that the file holds now plus this copy's draws not yet written
// (Config minus ConfigEcrite). Raises a failure when it cannot, leaving the
// file as it was, also when a sum would pass the 16-bit range.
void SauverConfig(Registre& registre);

} // namespace Fonctions

namespace Configuration {

// The lock beside the settings file that our copies hold while they read or
// write it, so that none sees another's reads as the file held open. A copy
// that died holding it leaves a lock that goes stale.
class Verrou {
public:
    // Waits up to `delai` milliseconds for the other copies.
    explicit Verrou(int delai);
    bool pris() const { return m_pris; }
    QLockFile::LockError erreur() const { return m_verrou.error(); }

private:
    QLockFile m_verrou;
    bool m_pris;
};

} // namespace Configuration
