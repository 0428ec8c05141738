#pragma once

#include "lottery/Format.h"
#include "engine/Noyau.h"
#include "engine/Ouvriers.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// Many draws of any format played at once, on every core. The work is cut
// into chunks of a fixed size, each with its own stream seeded from the run
// seed and the chunk's index, so that a seed gives the same counts whatever
// the number of threads. The game's own seven of 49, with one line, draws
// what the game's former simulation drew for the same seed, draw for draw:
// the tests hold that simulation as their oracle.
namespace Moteur {

// The largest run a player may ask for, the most lines a draw and the most
// threads a run.
constexpr std::uint64_t TiragesMax = 10'000'000'000ull;
constexpr std::size_t LignesMax = 10'000;
constexpr unsigned ThreadsMax = 256;

// A line's picks: the main drum's numbers, then the second drum's.
struct Choix {
    std::vector<int> principal;
    std::vector<int> second;
};

// A run.
struct Demande {
    Format format;
    // One entry a line: its picks, or none for a quick pick every draw. As
    // many lines as whole plays of the format.
    std::vector<std::optional<Choix>> lignes;
    std::uint64_t tirages = 0;
    bool option = false;            // the add-on played on every play
    std::optional<qint64> jackpot;  // the player's figure, in place of the format's
    std::uint64_t graine = 0;
    unsigned threads = 0;  // 0: one per core
};

// Draws in one chunk: 16,384 with up to 8 lines, fewer as the lines grow,
// so that a chunk is a few milliseconds of work and a stop is seen at once.
std::uint64_t tailleTranche(std::size_t lignes);

// What a run met. Counts are of lines: one per line and draw.
struct Resultat {
    std::uint64_t tirages = 0;
    std::uint64_t lignes = 0;  // a draw
    // Rounds a draw: each line plays each round, and the counts are of
    // lines in one round.
    int manches = 1;
    // Per tier, highest first, then the lines that met none.
    std::vector<std::uint64_t> comptes;
    // Per tier: the first draw (counted from 1) that met it, 0 when none
    // did; then the first draw where a line met none.
    std::vector<std::uint64_t> premiers;
    // Per tier and factor of the multiplier (Noyau::Regles::facteurs to a
    // tier): the wins paid times that factor; index 0 for a tier with none.
    std::vector<std::uint64_t> parFacteur;
    // Money in the format's minor units: won per tier, and in all.
    std::vector<qint64> gains;
    qint64 depense = 0;
    qint64 gagne = 0;

    bool operator==(const Resultat&) const = default;
};

// A run made ready: its rules and its lines' masks, checked.
class Plan {
public:
    using Large = Noyau::Forme<Noyau::Masque128, Noyau::Masque128>;

    // Raises AppelIncorrect on a run that cannot be played: a format the
    // kernel refuses, picks that are not the format's, lines that are not
    // whole plays or past LignesMax, draws past TiragesMax.
    explicit Plan(const Demande& demande);

    const Noyau::Regles& regles() const { return m_regles; }
    std::uint64_t graine() const { return m_graine; }
    std::uint64_t tirages() const { return m_tirages; }
    std::uint64_t tailleTranche() const { return m_tailleTranche; }
    std::uint64_t tranches() const { return (m_tirages + m_tailleTranche - 1) / m_tailleTranche; }
    // The lines, masks held in 128 bits (Noyau::ligne gives them in others).
    const std::vector<Noyau::Ligne<Large>>& lignes() const { return m_lignes; }

    // An empty result of the run's shape.
    Resultat vide() const;
    // The draws of chunk `tranche` that it holds.
    std::uint64_t nombre(std::uint64_t tranche) const;
    // Adds `partiel`'s draws, counts per factor and first draws into `total`.
    static void ajouter(Resultat& total, const Resultat& partiel);
    // The counts per tier and the money (per tier, won, spent) from the
    // draws and the counts per factor. Raises Depassement past 64 bits.
    void completer(Resultat& resultat) const;

private:
    Noyau::Regles m_regles;
    std::uint64_t m_graine = 0;
    std::uint64_t m_tirages = 0;
    std::uint64_t m_tailleTranche = 1;
    std::vector<Noyau::Ligne<Large>> m_lignes;
};

// Plays `nombre` draws, numbered from `premier`, with the stream `g`, into
// counts per tier and factor and first draws per tier: jouerTranche's loop.
// `Complet` draws the quick picks and the factors; without them, a tier has
// one count, whose first step tells its first draw. Everything comes as
// values, the stream too, so that no store to the counts can alias what the
// loop keeps in registers.
template <bool Complet, class F, class Voir>
void jouerTirages(const Noyau::Regles& r, Noyau::Generateur g, Noyau::Ligne<F>* const lignes, const std::size_t n,
    const std::uint64_t premier, const std::uint64_t nombre, std::uint64_t* const parFacteur,
    std::uint64_t* const premiers, Voir& voir)
{
    const std::size_t facteurs = std::size_t(r.facteurs);
    Noyau::Sortie<F> sortie;
    for (std::uint64_t i = 0; i < nombre; ++i) {
        Noyau::tirer(r, g, sortie);
        voir(premier + i, sortie);
        for (std::size_t k = 0; k < n; ++k) {
            if constexpr (Complet) {
                Noyau::choisir(r, g, lignes[k]);
                const Noyau::Gain gain = Noyau::jouer(r, g, sortie, lignes[k]);
                ++parFacteur[std::size_t(gain.palier) * facteurs + std::size_t(gain.facteur)];
                if (premiers[gain.palier] == 0)
                    premiers[gain.palier] = premier + i;
            } else {
                const int palier = Noyau::palier(r, sortie, lignes[k]);
                if (++parFacteur[palier] == 1)
                    premiers[palier] = premier + i;
            }
        }
    }
}

// Plays draws [0, nombre) of chunk `tranche` into `resultat`'s counts per
// factor and first draws (Plan::completer does the rest). `voir(numero,
// sortie)` sees each draw, numbered from 1 in the run.
template <class F, class Voir>
void jouerTranche(const Plan& plan, std::uint64_t tranche, std::uint64_t nombre, Resultat& resultat, Voir&& voir)
{
    const Noyau::Regles& r = plan.regles();
    std::vector<Noyau::Ligne<F>> lignes;
    lignes.reserve(plan.lignes().size());
    for (const auto& l : plan.lignes())
        lignes.push_back(Noyau::ligne<F>(l));
    const bool complet
        = !r.cumuls.empty() || std::any_of(lignes.cbegin(), lignes.cend(), [](const auto& l) { return l.auHasard; });
    const auto jouer = [&]<bool Complet>() {
        jouerTirages<Complet, F>(r, Noyau::flux(plan.graine(), tranche), lignes.data(), lignes.size(),
            tranche * plan.tailleTranche() + 1, nombre, resultat.parFacteur.data(), resultat.premiers.data(), voir);
    };
    if (complet)
        jouer.template operator()<true>();
    else
        jouer.template operator()<false>();
    resultat.tirages += nombre;
}

// The whole chunk, seeing nothing, with the masks the rules need.
void jouerTranche(const Plan& plan, std::uint64_t tranche, Resultat& resultat);

// A run on worker threads. Workers take chunks in turn from a shared
// counter; each chunk's counts go into the result when it is done, so a
// stopped run holds whole chunks only, and their draws add up to `fait()`.
class Execution {
public:
    Execution() = default;
    ~Execution();
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    // Checks the run (see Plan; threads past ThreadsMax are refused too) and
    // starts it; a refused run starts nothing.
    void lancer(const Demande& demande);
    // Asks the workers to stop after their current chunk.
    void arreter() { m_ouvriers.arreter(); }
    // Waits for the workers to end.
    void attendre() { m_ouvriers.attendre(); }
    bool fini() const { return m_ouvriers.fini(); }
    std::uint64_t fait() const { return m_fait.load(std::memory_order_relaxed); }
    std::uint64_t total() const { return m_plan ? m_plan->tirages() : 0; }
    // The counts and money so far; complete once `fini()`. Raises
    // Depassement when the money passes 64 bits.
    Resultat resultat() const;

    static unsigned coeurs() { return Ouvriers::coeurs(); }

private:
    std::optional<Plan> m_plan;
    std::atomic<std::uint64_t> m_fait { 0 };
    mutable std::mutex m_verrou;
    Resultat m_resultat;
    // Last, so that the workers end before what they fill.
    Ouvriers m_ouvriers;
};

// Runs the whole run and returns its result.
Resultat jouer(const Demande& demande);

} // namespace Moteur
