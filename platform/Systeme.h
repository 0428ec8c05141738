#pragma once

#include <QString>

#include <cstdio>
#include <memory>

class QIODevice;
class QWidget;

// The few services that differ from one operating system to the next.
namespace Systeme {

// The current user's application-data folder, without a trailing separator:
// the roaming application data on Windows, the per-user configuration folder
// elsewhere. Empty when the system knows none.
QString dossierDonneesApplication();

// Whether a process other than this one holds the file open, in any mode.
// False for a missing file. Raises a failure when the system cannot tell.
bool fichierOuvertParAutreProcessus(const QString& chemin);

// Whether the process of that id is running (also one of another user).
bool processusActif(qint64 processus);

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

// When the session asks the program to end (SIGTERM, SIGHUP or SIGINT on
// POSIX systems), leaves every event loop; boxes opened from then on return
// at once. The caller then closes `fenetre` through its normal shut-down,
// once everything under the loops has unwound. Call once, before the
// window's start-up.
void fermerSurDemandeDeFin(QWidget* fenetre);
// Whether such a request has come: the window must then not be shown, and
// is to be closed.
bool finDemandee();

// A device for the standard output or error `flot` that takes UTF-8 text:
// on a Windows console, written as the console's own wide characters, so
// that accents and currency signs show whatever its code page; elsewhere,
// and to a file or a pipe, the UTF-8 bytes themselves.
std::unique_ptr<QIODevice> sortieTexte(FILE* flot);

} // namespace Systeme
