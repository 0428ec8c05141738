#pragma once

#include "base/Echec.h"
#include "base/IdRapport.h"

#include <exception>
#include <functional>
#include <utility>

// One guard per operation: a failure raised anywhere inside an operation
// skips the rest of it and is reported under the operation's report ID.
// Nothing is thrown out of a guard, so an operation run from a Qt event
// handler never lets an exception into Qt.
namespace Garde {

// Where guards send the failures they catch: the error report installs
// itself here at start. With none installed a failure is dropped.
using Rapport = std::function<void(IdRapport, const Echec&)>;
// Installs `rapport` and returns the one it replaces, so that a caller can
// put it back.
Rapport installerRapport(Rapport rapport);
// Hands a failure to the installed report. Never throws.
void signaler(IdRapport id, const Echec& echec) noexcept;
// The same once the event loop next gets its turn: for work that runs where
// no box may open, a paint above all. Never throws.
void signalerPlusTard(IdRapport id, const Echec& echec) noexcept;

// The failure that an exception caught by a guard stands for: a failure as
// it is, memory running out as its own failure, anything else as an
// internal error.
Echec enEchec(const std::exception& exception);

// Runs a guarded operation; returns whether it ran to its end.
template <class Operation>
bool operation(IdRapport id, Operation&& faire)
{
    try {
        std::forward<Operation>(faire)();
        return true;
    } catch (const std::exception& e) {
        signaler(id, enEchec(e));
    }
    return false;
}

// A guarded operation that gives a value: `defaut` when it fails.
template <class T, class Operation>
T valeur(IdRapport id, T defaut, Operation&& faire)
{
    try {
        return std::forward<Operation>(faire)();
    } catch (const std::exception& e) {
        signaler(id, enEchec(e));
    }
    return defaut;
}

// A guard that reports nothing: a failure skips the rest of the operation
// and the guard answers false. For operations that fold every failure into
// their answer (a download's transfer, FichierExiste).
template <class Operation>
bool muette(Operation&& faire)
{
    try {
        std::forward<Operation>(faire)();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The same for an operation that gives a value: `defaut` when it fails.
template <class T, class Operation>
T valeurMuette(T defaut, Operation&& faire)
{
    try {
        return std::forward<Operation>(faire)();
    } catch (const std::exception&) {
        return defaut;
    }
}

// The guard of a paint: the error box would open a nested event loop inside
// the paint, so a failure is reported once the paint is over.
template <class Operation>
void peinture(IdRapport id, Operation&& faire)
{
    try {
        std::forward<Operation>(faire)();
    } catch (const std::exception& e) {
        signalerPlusTard(id, enEchec(e));
    }
}

} // namespace Garde
