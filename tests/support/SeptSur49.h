#pragma once

#include "base/Xoshiro.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The game's seven of 49 as it was simulated before the engine of every
// format: many draws at once, on every core, seven different numbers from 1
// to 49, each uniform among those not yet drawn. The work is cut into chunks
// of a fixed size, each with its own stream seeded from the run seed and the
// chunk's index, so that a seed gives the same counts whatever the number of
// threads. Kept as the oracle that the engine still draws what it drew,
// seed for seed, and as the benchmarks' baseline.
namespace SeptSur49 {

// Draws in one chunk: small enough that a stop is seen within a millisecond
// or two, large enough that seeding costs nothing.
constexpr std::uint64_t TailleTranche = 1u << 14;
// The game's generator, one stream per chunk: the chunk's index goes
// through SplitMix64 apart from the run seed, so neighbouring chunks start
// from unrelated states.
class Xoshiro : public ::Xoshiro::Xoshiro256 {
public:
    explicit Xoshiro(std::uint64_t graine, std::uint64_t numero = 0)
        : ::Xoshiro::Xoshiro256(::Xoshiro::flux(graine, numero))
    {
    }
};

// One draw as a mask: bit n set when n was drawn. Candidates are cut from
// the generator's words six bits at a time and rejected when 0, above 49 or
// already drawn, so each number is uniform among those left.
inline std::uint64_t tirerMasque(Xoshiro& generateur)
{
    std::uint64_t masque = 0;
    int tires = 0;
    for (;;) {
        std::uint64_t mot = generateur.suivant();
        for (int i = 0; i < 10; ++i, mot >>= 6) {
            const unsigned candidat = unsigned(mot & 63);
            const std::uint64_t bit = std::uint64_t(1) << candidat;
            if (candidat - 1 < 49 && !(masque & bit)) {
                masque |= bit;
                if (++tires == 7)
                    return masque;
            }
        }
    }
}

// The picks' mask, from seven numbers from 1 to 49.
std::uint64_t masqueChoix(const std::array<int, 7>& choix);

// Counts by number of matches, and the draw (counted from 1 within the run)
// at which 5, 6 and 7 matches first came; 0 when they never came.
struct Resultat {
    std::uint64_t tirages = 0;
    std::array<std::uint64_t, 8> comptes {};
    std::array<std::uint64_t, 3> premiers {};

    void ajouter(const Resultat& autre);
    bool operator==(const Resultat&) const = default;
};

// Plays draws [debut, debut + nombre) of chunk `tranche`, all inside it.
// `voir(numero, masque)` sees each draw; the run's own chunks pass nothing.
template <class Voir>
void jouerTranche(std::uint64_t graine, std::uint64_t tranche, std::uint64_t nombre, std::uint64_t choix,
    Resultat& resultat, Voir&& voir)
{
    Xoshiro generateur(graine, tranche);
    const std::uint64_t premier = tranche * TailleTranche + 1;
    for (std::uint64_t i = 0; i < nombre; ++i) {
        const std::uint64_t masque = tirerMasque(generateur);
        voir(premier + i, masque);
        const int bons = std::popcount(masque & choix);
        ++resultat.comptes[bons];
        if (bons >= 5 && resultat.premiers[bons - 5] == 0)
            resultat.premiers[bons - 5] = premier + i;
    }
    resultat.tirages += nombre;
}

void jouerTranche(std::uint64_t graine, std::uint64_t tranche, std::uint64_t nombre, std::uint64_t choix,
    Resultat& resultat);

// A run on worker threads. Workers take chunks in turn from a shared
// counter; each chunk's counts go into the result when it is done, so a
// stopped run holds whole chunks only, and their counts add up to `fait()`.
class Moteur {
public:
    Moteur() = default;
    ~Moteur();
    Moteur(const Moteur&) = delete;
    Moteur& operator=(const Moteur&) = delete;

    // Starts `total` draws against the picks' mask; threads 0 means one per core.
    void lancer(std::uint64_t graine, std::uint64_t choix, std::uint64_t total, unsigned threads = 0);
    // Asks the workers to stop after their current chunk.
    void arreter() { m_arret.store(true, std::memory_order_relaxed); }
    // Waits for the workers to end.
    void attendre();
    bool fini() const { return m_actifs.load(std::memory_order_acquire) == 0; }
    std::uint64_t fait() const { return m_fait.load(std::memory_order_relaxed); }
    std::uint64_t total() const { return m_total; }
    // The counts so far; complete once `fini()`.
    Resultat resultat() const;

    static unsigned coeurs();

private:
    void travailler();

    std::uint64_t m_graine = 0;
    std::uint64_t m_choix = 0;
    std::uint64_t m_total = 0;
    std::uint64_t m_tranches = 0;
    std::atomic<std::uint64_t> m_suivante { 0 };
    std::atomic<std::uint64_t> m_fait { 0 };
    std::atomic<bool> m_arret { false };
    std::atomic<unsigned> m_actifs { 0 };
    mutable std::mutex m_verrou;
    Resultat m_resultat;
    std::vector<std::thread> m_threads;
};

// Runs `total` draws to the end on the calling thread's behalf and returns the counts.
Resultat jouer(std::uint64_t graine, std::uint64_t choix, std::uint64_t total, unsigned threads = 0);

} // namespace SeptSur49
