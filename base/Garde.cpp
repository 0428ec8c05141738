#include "base/Garde.h"

namespace {
Rapport installe;
}

Rapport InstallerRapport(Rapport rapport)
{
    return std::exchange(installe, std::move(rapport));
}

void Signaler(IdRapport id, const Echec& echec) noexcept
{
    try {
        if (installe)
            installe(id, echec);
    } catch (...) {
    }
}
