#pragma once

#include "base/Xoshiro.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Tirage {

enum class Verdict { Valide, IncVal, MmVal };

// The key of the message that refuses the picks, in the main window's
// section of the language files; empty for valid picks.
QString cleMessage(Verdict verdict);

// Seven numbers: picks or drawn ones, in their order.
using Numeros = std::array<int, 7>;

// The player's seven picks as typed, checked in their order: first the
// values (each a whole number from 1 to 49, as the numeric value of its
// text), then the repeats (by value). The numbers only when valid.
struct Choix {
    Verdict verdict = Verdict::IncVal;
    Numeros numeros {};
};
Choix lireChoix(const QStringList& textes);


// How many picks equal a drawn number; picks are not deduplicated.
int compterCorrespondances(const Numeros& choix, const Numeros& tires);


// Uniform values in [0, 1), reseeded before each drawn number. A seed mixes
// a high-resolution clock, a per-process random value and a counter, so two
// seeds taken within one clock tick still differ. The values come from
// xoshiro256**, whose state is cheap to seed: reseeding seven times a draw
// costs next to nothing.
class Generateur {
public:
    // With a seed, the reseeds follow from it and a draw can be replayed;
    // without one, each reseed takes a fresh seed.
    explicit Generateur(std::optional<std::uint64_t> graine = {});
    void reamorcer();
    double suivant();

private:
    std::optional<std::uint64_t> m_graine;
    Xoshiro::Xoshiro256 m_xoshiro;
};

// One number from 1 to 49 that is not in `deja`: candidates are drawn as the
// integer part of 50 x r until one is neither 0 nor already drawn.
int tirerNumero(Generateur& generateur, const QList<int>& deja);

// One draw: the verdict on the picks and, when they are valid, the seven
// numbers in the order drawn (the generator reseeded before each) and how
// many of the picks came out.
struct Partie {
    Verdict verdict = Verdict::IncVal;
    Numeros tires {};
    int correspondances = 0;
};
Partie jouer(const Choix& choix, Generateur& generateur);
Partie jouer(const QStringList& textes, Generateur& generateur);

} // namespace Tirage
