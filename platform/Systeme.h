#pragma once

#include <QString>

// The few services that differ from one operating system to the next.
namespace Systeme {

// The current user's application-data folder, without a trailing separator:
// the roaming application data on Windows, the per-user configuration folder
// elsewhere. Empty when the system knows none.
QString dossierDonneesApplication();

// Whether a process other than this one holds the file open, in any mode.
// False for a missing file.
bool fichierOuvertParAutreProcessus(const QString& chemin);

// Whether the system marks the file as a system file (never on POSIX systems,
// where only ordinary files count as files at all).
bool estFichierSysteme(const QString& chemin);

// Starts a program by its full path, with no arguments, without waiting.
// False when it cannot be started.
bool lancerProgramme(const QString& programme, bool minimise);

#ifdef Q_OS_WIN
// Starts a command line, without waiting; false when it cannot be started.
bool lancerCommande(const QString& ligneCommande, bool minimise);
#endif

} // namespace Systeme
