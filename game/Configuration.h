#pragma once

#include <QLockFile>
#include <QString>

struct EnregistrementConfig;

namespace Fonctions {

// Full path of the settings and statistics file.
QString CheminConfig();
// The file of what the simulation windows remember, beside the settings file.
QString CheminSouvenirs();
// Reads the settings file at `chemin` into `config`, value by value; raises
// a failure at the first value that does not convert, the values before it
// stored and the rest left as they were.
void ChargerConfig(const QString& chemin, EnregistrementConfig& config);
// Writes the settings file at `chemin` whole and atomically: the three
// options of `courant`, and the counts that the file holds now plus this
// copy's draws that it has not had yet (`courant` minus `ecrit`, what this
// copy last read or wrote). Of the three options, only those that `courant`
// changed from `ecrit` replace the file's. The caller holds the lock
// (Configuration::Verrou) when it can and has prepared the folder
// (Configuration::preparer). Raises a failure when it cannot, leaving the
// file as it was: also when a sum would pass the 16-bit range, and when the
// file is there but cannot be read.
void SauverConfig(const QString& chemin, const EnregistrementConfig& courant, const EnregistrementConfig& ecrit);

} // namespace Fonctions

namespace Configuration {

// Before a write: makes the settings folder when the file is missing (a
// folder that cannot be made fails the write later), and refuses a file that
// may not be written, which the rename of the write would replace all the
// same.
void preparer(const QString& chemin);

// The draws the file at `chemin` counts now, read without the lock; false
// when the file or its count does not read.
bool lireTotal(const QString& chemin, qint16& total);

// The lock beside the settings file at `chemin` that our copies hold while
// they read or write it, so that none sees another's reads as the file held
// open. A copy that died holding it leaves a lock that goes stale.
class Verrou {
public:
    // Waits up to `delai` milliseconds for the other copies, and not at all
    // for a lock that can never be taken.
    Verrou(const QString& chemin, int delai);
    bool pris() const { return m_pris; }
    // Not taken, and never will be: a stale lock that cannot be removed, or
    // something other than a file in its place.
    bool inutilisable() const { return m_inutilisable; }
    QLockFile::LockError erreur() const { return m_verrou.error(); }

private:
    static constexpr int StalePerime = 10000;
    bool jamaisLibre(const QString& cheminVerrou) const;

    QLockFile m_verrou;
    bool m_pris = false;
    bool m_inutilisable = false;
};

} // namespace Configuration
