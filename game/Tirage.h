#pragma once

#include "game/Xoshiro.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace Fonctions {

// The number a text begins with: blanks skipped, an optional sign, digits
// with at most one "." as the decimal point, as far as they go; 0 when the
// text does not begin with a number.
double ValeurNumerique(const QString& texte);

} // namespace Fonctions

namespace Tirage {

enum class Verdict { Valide, IncVal, MmVal };

// The checks of the player's seven picks, in their order: first the values
// (each a whole number from 1 to 49), then the repeats (by numeric value).
Verdict VerifierChoix(const QStringList& choix);

// How many picks equal a drawn number, compared as numbers; picks are not
// deduplicated.
int CompterCorrespondances(const QStringList& choix, const QStringList& tires);

// A fresh 64-bit seed: a high-resolution clock, a per-process random value
// and a counter, mixed, so two seeds taken within one clock tick still differ.
std::uint64_t Graine();

// Uniform values in [0, 1), reseeded before each drawn number. A seed mixes
// a high-resolution clock, a per-process random value and a counter, so two
// seeds taken within one clock tick still differ. The values come from
// xoshiro256**, whose state is cheap to seed: reseeding seven times a draw
// costs next to nothing.
class Generateur {
public:
    void reamorcer();
    double suivant();

private:
    Xoshiro256 m_xoshiro;
};

// One number from 1 to 49 that is not in `deja`: candidates are drawn as the
// integer part of 50 x r until one is neither 0 nor already drawn.
int TirerNumero(Generateur& generateur, const QList<int>& deja);

} // namespace Tirage
