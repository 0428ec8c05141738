#pragma once

#include "lottery/Format.h"
#include "engine/Moteur.h"
#include "engine/Noyau.h"
#include "engine/Ouvriers.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// Many lifetimes of one habit of play, each played draw by draw on the
// kernel (game/Noyau.h), on every core: what a lifetime costs, how its net
// result spreads over the lifetimes, and how long each tier keeps a player
// waiting. Lifetimes are cut into chunks of a fixed size, each with its own
// stream seeded from the run seed and the chunk's index, so that a seed
// gives the same lifetimes whatever the number of threads.
//
// Money for a syndicate: the group plays the lines and pays for all of
// them; the player holds k of its n shares. The group's amounts are kept
// whole; the player's are the group's times k / n, rounded to the nearest
// minor unit, halves away from zero (Vies::part).
namespace Vies {

constexpr std::uint64_t ViesParDefaut = 10'000;
constexpr std::uint64_t ViesMax = 1'000'000;
// The draws of one lifetime: a hundred years of daily draws fit.
constexpr std::uint64_t TiragesMax = 100'000;
constexpr int SemainesParAn = Format::SemainesParAn;
// The shares of a syndicate.
constexpr int PartsMax = 1'000'000;
// Sample lifetimes kept as bankroll paths, and the points of each path.
constexpr std::size_t Chemins = 5;
constexpr std::size_t PointsChemin = 200;

// A habit of play.
struct Habitude {
    Format format;
    // The lines played every draw (the group's, for a syndicate): their
    // picks, or none for a quick pick every draw. Whole plays of the format.
    std::vector<std::optional<Moteur::Choix>> lignes;
    std::uint64_t tirages = 0;  // in a lifetime
    int parSemaine = 0;         // draws a week, by which waits read in years
    bool option = false;        // the add-on played on every play
    std::optional<qint64> jackpot;
    // The player's shares and the group's: 1 of 1 alone.
    int parts = 1;
    int partsGroupe = 1;
};

// The draws of `annees` years at `parSemaine` a week.
std::uint64_t tirages(int annees, int parSemaine);

// A full wheel: every combination of the main drum's picks among
// `numeros`, each line with the second drum's picks `second`. Raises
// AppelIncorrect on numbers that are not the drum's, fewer of them than a
// line takes, or more lines than Moteur::LignesMax.
std::vector<Moteur::Choix> roue(const Format& format, const std::vector<int>& numeros, const std::vector<int>& second = {});
// The lines of a wheel of `nombre` numbers: C(nombre, picks), saturated.
std::uint64_t lignesRoue(const Format& format, int nombre);

// The player's part of a group's amount: times parts / partsGroupe,
// rounded to the nearest minor unit, halves away from zero.
qint64 part(qint64 groupe, int parts, int partsGroupe);

struct Demande {
    Habitude habitude;
    std::uint64_t vies = ViesParDefaut;
    std::uint64_t graine = 0;
    unsigned threads = 0;  // 0: one per core
};

// What a tier does over the lifetimes. Waits count draws; `annees` reads
// them in years.
struct PalierVie {
    std::uint64_t atteintes = 0;   // lifetimes that met it at least once
    // The exact law: the chance that a draw meets it with one of its lines,
    // the share of lifetimes that should meet it, the mean and the median
    // wait (none when it cannot be met).
    double parTirage = 0;
    double partAttendue = 0;
    std::optional<double> attenteMoyenne;
    std::optional<std::uint64_t> attenteMediane;
    // The simulated median wait: the draw by which half of the lifetimes
    // had met it; none when fewer than half met it in a lifetime.
    std::optional<std::uint64_t> medianeSimulee;
};

struct Resultat {
    std::uint64_t vies = 0;     // lifetimes played to their end
    std::uint64_t demandees = 0;
    bool annule = false;        // stopped before all were played
    std::uint64_t tirages = 0;  // in a lifetime
    std::size_t lignes = 0;     // a draw
    int parSemaine = 0;
    int parts = 1;
    int partsGroupe = 1;

    // The player's money, in minor units: spent in a lifetime (the same in
    // every one), and the net of each lifetime, sorted.
    qint64 depense = 0;
    qint64 depenseGroupe = 0;
    std::vector<qint64> nets;
    qint64 moyenne = 0;  // rounded as part() rounds
    double moyenneReelle = 0;
    double ecartType = 0;
    qint64 mediane = 0, p5 = 0, p95 = 0, meilleur = 0, pire = 0;
    std::uint64_t devant = 0;  // lifetimes with a net above zero
    // The exact expected net of a lifetime, and whether it rests on figures
    // the sources do not settle.
    double attendu = 0;
    bool estimation = false;

    // Per tier, highest first.
    std::vector<PalierVie> paliers;
    // Whether the exact waits take the lines as independent, and only come
    // close: fixed lines over too many numbers to go through every way a
    // draw meets them, or lines that share the ticket's digit.
    bool approche = false;

    // The first lifetimes' bankroll paths: the player's net after each of
    // `points` draws.
    std::vector<std::uint64_t> points;
    std::vector<std::vector<qint64>> chemins;

    double annees(double tirages_) const
    {
        return Format::annees(tirages_, parSemaine);
    }
    // The q-quantile of the nets (0 to 1), the nearest rank.
    qint64 quantile(double q) const;
};

// A run made ready: the kernel's rules, the lines' masks, checked. Raises
// AppelIncorrect on a habit that cannot be played and Depassement on one
// whose money could pass 64 bits.
class Plan {
public:
    using Large = Moteur::Plan::Large;

    explicit Plan(const Demande& demande);

    const Demande& demande() const { return m_demande; }
    const Noyau::Regles& regles() const { return m_regles; }
    const std::vector<Noyau::Ligne<Large>>& lignes() const { return m_lignes; }
    std::uint64_t tailleTranche() const { return m_tailleTranche; }
    std::uint64_t tranches() const { return (m_demande.vies + m_tailleTranche - 1) / m_tailleTranche; }
    qint64 coutTirage() const { return m_coutTirage; }
    const std::vector<std::uint64_t>& points() const { return m_points; }

    // Quick picks played by their tier alone. A quick pick meets each tier
    // with the format's chance, apart from the draw and from the other
    // lines, so a draw's count of winning quick picks is drawn from its
    // law, and each winner's tier from the law of a win. None (`lignes` 0) when the lines share the ticket's digit: each
    // quick pick is then played whole.
    struct Hasard {
        std::uint64_t lignes = 0;
        // The chance that a quick pick wins.
        double gain = 0;
        // The running chances, out of 2^64, of 0, 1, 2 ... winners a draw
        // (a binomial law), and of each tier a win can be.
        std::vector<std::uint64_t> gagnants;
        std::vector<std::pair<std::uint64_t, int>> seuils;
    };
    const Hasard& hasard() const { return m_hasard; }

private:
    Demande m_demande;
    Noyau::Regles m_regles;
    std::vector<Noyau::Ligne<Large>> m_lignes;
    std::uint64_t m_tailleTranche = 1;
    qint64 m_coutTirage = 0;
    std::vector<std::uint64_t> m_points;
    Hasard m_hasard;
};

// A run on worker threads, which take chunks of lifetimes in turn; a
// stopped run holds whole chunks only. A stop is seen within 16,384 lines
// played, or one draw of more lines.
class Execution {
public:
    Execution() = default;
    ~Execution();
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    // Checks the run (see Plan) and starts it; a refused run starts nothing.
    void lancer(const Demande& demande);
    void arreter() { m_ouvriers.arreter(); }
    void attendre() { m_ouvriers.attendre(); }
    bool fini() const { return m_ouvriers.fini(); }
    // Lifetimes played to their end.
    std::uint64_t fait() const { return m_fait.load(std::memory_order_relaxed); }
    std::uint64_t total() const { return m_plan ? m_plan->demande().vies : 0; }
    // The statistics of the lifetimes played; call once `fini()`.
    Resultat resultat() const;

private:
    std::optional<Plan> m_plan;
    std::atomic<std::uint64_t> m_fait { 0 };
    mutable std::mutex m_verrou;
    // Per lifetime, the group's net; whether it was played.
    std::vector<qint64> m_nets;
    std::vector<std::uint8_t> m_joues;
    // Per tier: lifetimes that met it first at each draw (index 0 unused).
    std::vector<std::vector<std::uint64_t>> m_premiers;
    std::vector<std::vector<qint64>> m_chemins;
    // Last, so that the workers end before what they fill.
    Ouvriers m_ouvriers;
};

// Plays the whole run and returns its statistics.
Resultat jouer(const Demande& demande);

} // namespace Vies
