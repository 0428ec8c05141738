#pragma once

#include "base/Echec.h"
#include "base/IdRapport.h"

#include <functional>
#include <new>
#include <utility>

// Where guards send the failures they catch: the error report installs
// itself here at start. With none installed a failure is dropped.
using Rapport = std::function<void(IdRapport, const Echec&)>;
// Installs `rapport` and returns the one it replaces, so that a caller can
// put it back.
Rapport InstallerRapport(Rapport rapport);
// Hands a failure to the installed report. Never throws.
void Signaler(IdRapport id, const Echec& echec) noexcept;

// Runs one guarded operation: a failure skips the rest of it and is reported
// under the operation's report ID. Nothing is thrown out of a guard, so an
// operation run from a Qt event handler never lets an exception into Qt.
// Returns whether the operation ran to its end.
template <class Operation>
bool Garde(IdRapport id, Operation&& operation)
{
    try {
        std::forward<Operation>(operation)();
        return true;
    } catch (const Echec& echec) {
        Signaler(id, echec);
    } catch (const std::bad_alloc&) {
        Signaler(id, Echec(Erreurs::MemoireInsuffisante, Erreurs::description(Erreurs::MemoireInsuffisante), QStringLiteral("Vobi")));
    } catch (const std::exception& e) {
        Signaler(id, Echec(Erreurs::ErreurInterne, QString::fromLocal8Bit(e.what()), QStringLiteral("Vobi")));
    }
    return false;
}

// A guard that reports nothing: a failure skips the rest of the operation and
// the guard answers false. For operations that fold every failure into their
// answer (a download's transfer, FichierExiste).
template <class Operation>
bool GardeMuette(Operation&& operation)
{
    try {
        std::forward<Operation>(operation)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
