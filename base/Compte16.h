#pragma once

#include "base/Echec.h"

#include <QtGlobal>

#include <limits>

// A 16-bit signed count whose arithmetic raises an overflow failure instead
// of wrapping; the stored value stays unchanged when it does.
class Compte16 {
public:
    constexpr Compte16(qint16 valeur = 0) : m_valeur(valeur) {}

    constexpr operator qint16() const { return m_valeur; }

    Compte16& operator++()
    {
        if (m_valeur == std::numeric_limits<qint16>::max())
            Echec::lever(Erreurs::Depassement, QStringLiteral("Compte16"));
        ++m_valeur;
        return *this;
    }

private:
    qint16 m_valeur;
};
