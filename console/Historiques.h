#pragma once

#include "console/Arguments.h"
#include "lottery/Format.h"

#include <QLocale>
#include <QString>

class FichierLangue;
class QTextStream;

// The console's commands on real draws: the history read and its range
// checked, then the back-test, the tests for chance and the hot or cold
// strategy, as text or as one JSON object.
namespace Historiques {

// The built-in history of `format` in the program folder, or empty.
QString integre(const QString& dossierProgramme, const Format& format);
// The main numbers of every draw of the built-in history, where there is
// one that reads; none otherwise.
QList<std::vector<int>> lignesPassees(const QString& dossierProgramme, const Format& format);

// Runs `c` (Action::Histoire) on `format` and returns the exit status. Its
// history is a file's path, "builtin" (the program folder's) or "saved"
// (the copy an update keeps beside the settings file).
// Raises Arguments::Refus on a history that does not read or fit the
// format, a date outside it, or picks that are not the format's.
int executer(const Arguments::Commande& c, const Format& format, const QString& dossierProgramme,
    const QString& dossierReglages, QTextStream& sortie, const FichierLangue& langue, const QLocale& locale);

} // namespace Historiques
