/*
 * Hands out the platform set through installer, or else one PlateformeQt made at first use and
 * kept.
 */
#include "platform/Plateforme.h"

#include "platform/PlateformeQt.h"

namespace {
Plateforme* installee = nullptr;
}

Plateforme& Plateforme::active()
{
    if (installee)
        return *installee;
    static PlateformeQt qt;
    return qt;
}

void Plateforme::installer(Plateforme* plateforme)
{
    installee = plateforme;
}
