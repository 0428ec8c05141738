#pragma once

#include "net/Echec.h"

#include <QString>
#include <QtGlobal>

#include <new>
#include <utility>

namespace Fonctions {

// Shows the failure in the error box and, on Yes, sends it to the maker's
// report server. `id` names the guarded operation that caught it. Never
// throws; see RapportErreur.cpp for failures raised during a report.
void RapportErreur(qint16 id, const Echec& echec) noexcept;

// The report as the error box shows it: seven lines joined by CR LF.
QString MessageRapport(qint16 id, const Echec& echec);
// The report's URL: the server address of Rapport.cfg, then the three keys
// "acces", "prog" and "bug", each value percent-encoded in Windows-1252.
QString UrlRapport(qint16 id, const Echec& echec);

} // namespace Fonctions

// Runs one guarded operation: a failure skips the rest of it and is reported
// under the operation's report ID. Nothing is thrown out of a guard, so an
// operation run from a Qt event handler never lets an exception into Qt.
// Returns whether the operation ran to its end.
template <class Operation>
bool Garde(qint16 id, Operation&& operation)
{
    try {
        std::forward<Operation>(operation)();
        return true;
    } catch (const Echec& echec) {
        Fonctions::RapportErreur(id, echec);
    } catch (const std::bad_alloc&) {
        Fonctions::RapportErreur(id, Echec(Erreurs::MemoireInsuffisante, Erreurs::description(Erreurs::MemoireInsuffisante), QStringLiteral("Vobi")));
    } catch (const std::exception& e) {
        Fonctions::RapportErreur(id, Echec(Erreurs::ErreurInterne, QString::fromLocal8Bit(e.what()), QStringLiteral("Vobi")));
    }
    return false;
}

// A guard that reports nothing: a failure skips the rest of the operation and
// the guard answers false. For operations whose Part folds every failure into
// their answer (Telecharger's transfer, FichierExiste).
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
