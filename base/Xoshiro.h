#pragma once

#include <array>
#include <bit>
#include <cstdint>

// The program's one generator of random numbers and the one way its
// streams are seeded.
namespace Xoshiro {

// SplitMix64: spreads any 64-bit value over a whole word; advances `x`.
inline std::uint64_t splitMix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// xoshiro256**: the generator, raw 64-bit words. Its state is cheap
// to seed, through SplitMix64.
class Xoshiro256 {
public:
    void amorcer(std::uint64_t graine)
    {
        for (std::uint64_t& mot : m_etat)
            mot = splitMix64(graine);
    }

    std::uint64_t suivant()
    {
        const std::uint64_t resultat = std::rotl(m_etat[1] * 5, 7) * 9;
        const std::uint64_t t = m_etat[1] << 17;
        m_etat[2] ^= m_etat[0];
        m_etat[3] ^= m_etat[1];
        m_etat[1] ^= m_etat[2];
        m_etat[0] ^= m_etat[3];
        m_etat[2] ^= t;
        m_etat[3] = std::rotl(m_etat[3], 45);
        return resultat;
    }

private:
    std::array<std::uint64_t, 4> m_etat {};
};

// The stream numbered `numero` of the run seeded with `graine`: the number
// goes through SplitMix64 apart from the seed, so neighbouring streams start
// from unrelated states.
inline Xoshiro256 flux(std::uint64_t graine, std::uint64_t numero)
{
    Xoshiro256 g;
    g.amorcer(graine ^ splitMix64(numero));
    return g;
}

// A fresh 64-bit seed: a high-resolution clock, a per-process random value
// and a counter, mixed, so two seeds taken within one clock tick still differ.
std::uint64_t graine();

} // namespace Xoshiro
