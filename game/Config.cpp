/*
 * Reaches the record's seven per-match counts by number and compares records field by field. It
 * also holds the program's record inside Registre, which changes it only through its methods and
 * signals once a counted draw's matches are in.
 */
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
    // Any number outside 1 to 7 raises a failure instead of returning a count.
    Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Config"));
}

Compte16 EnregistrementConfig::tirageDe(int correspondances) const
{
    // Reuses the non-const lookup, so both overloads share one mapping; this one returns the count
    // by value.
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

// Config is bound to m_config, so reading Config always shows the record's current values.
Registre::Registre(QObject* parent)
    : QObject(parent)
    , Config(m_config)
{
}

void Registre::prendreDefauts()
{
    m_config = EnregistrementConfig {};
    m_config.Langue = QStringLiteral("Francais");
    m_config.StatsAtStart = Config::Faux;
    m_config.UpdateAtStart = Config::Vrai;
}

void Registre::poser(const EnregistrementConfig& config)
{
    m_config = config;
}

void Registre::changerLangue(const QString& langue)
{
    m_config.Langue = langue;
}

void Registre::changerStatsAtStart(bool oui)
{
    m_config.StatsAtStart = oui ? Config::Vrai : Config::Faux;
}

void Registre::changerUpdateAtStart(bool oui)
{
    m_config.UpdateAtStart = oui ? Config::Vrai : Config::Faux;
}

void Registre::compterTirage()
{
    ++m_config.TirageTotal;
}

void Registre::compterCorrespondances(int correspondances)
{
    // Zero matches leaves every count as it was, yet the draw is still signalled as complete.
    if (correspondances > 0)
        ++m_config.tirageDe(correspondances);
    emit comptesChanges();
}
