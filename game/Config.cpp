#include "game/Config.h"

Compte16& EnregistrementConfig::tirageDe(int correspondances)
{
    switch (correspondances) {
    case 1: return TirageDe1;
    case 2: return TirageDe2;
    case 3: return TirageDe3;
    case 4: return TirageDe4;
    case 5: return TirageDe5;
    case 6: return TirageDe6;
    case 7: return TirageDe7;
    }
    Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Config"));
}

Compte16 EnregistrementConfig::tirageDe(int correspondances) const
{
    return const_cast<EnregistrementConfig*>(this)->tirageDe(correspondances);
}

bool EnregistrementConfig::operator==(const EnregistrementConfig& autre) const
{
    if (Langue != autre.Langue || StatsAtStart != autre.StatsAtStart || UpdateAtStart != autre.UpdateAtStart
        || TirageTotal != autre.TirageTotal)
        return false;
    for (int n = 1; n <= 7; ++n) {
        if (tirageDe(n) != autre.tirageDe(n))
            return false;
    }
    return true;
}

void Registre::prendreDefauts()
{
    Config = EnregistrementConfig {};
    Config.Langue = QStringLiteral("Francais");
    Config.StatsAtStart = Config::Faux;
    Config.UpdateAtStart = Config::Vrai;
    // All counts are this copy's own.
    ConfigEcrite = Config;
}

void Registre::compterTirage()
{
    ++Config.TirageTotal;
}

void Registre::compterCorrespondances(int correspondances)
{
    if (correspondances > 0)
        ++Config.tirageDe(correspondances);
    emit comptesChanges();
}
