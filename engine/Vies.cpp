/*
 * Simulates many lifetimes of a playing habit and sets the results beside the exact chances. Plan
 * checks the request and takes its rules and lines from a Moteur::Plan. It also bounds every
 * lifetime's money to 64 bits and sets up the law the quick picks follow, the chunk size and the
 * points sampled along a path. Execution hands the chunks to Ouvriers. Each chunk plays its
 * lifetimes draw by draw through Noyau, and its nets, first draws per tier and paths are merged
 * under the mutex. resultat() turns the group's nets into the player's share, computes the
 * statistics, and adds each tier's chance from Cotes and, for several fixed lines, from
 * lignesFixes.
 */
#include "engine/Vies.h"

#include "base/Echec.h"
#include "lottery/Cotes.h"
#include "lottery/Exact.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

const QString Source = QStringLiteral("Vies");

__extension__ typedef __int128 Large;

[[noreturn]] void refuser(const QString& detail)
{
    Echec::lever(Erreurs::AppelIncorrect, Source, detail);
}


// a / b to the nearest integer, halves away from zero; b > 0.
Large diviserArrondi(Large a, Large b)
{
    // Division truncates toward zero and the remainder takes the sign of a. For example, -7 / 2
    // gives q = -3 and r = -1, and since 2·1 ≥ 2 the result is -4. Likewise 5 / 3 gives 2.
    const Large q = a / b;
    const Large r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

double enDouble(Exact::Entier n)
{
    // The high 64 bits are scaled by 2^64 and the low bits added, so a number past 53 bits is
    // rounded to the nearest double.
    return double(std::uint64_t(n >> 64)) * 18446744073709551616.0 + double(std::uint64_t(n));
}

// Per chunk: each lifetime's group net, the first draw of each tier met in
// each lifetime, and the sample lifetimes' paths.
struct Tranche {
    // One net per lifetime of the chunk, for the whole group.
    std::vector<qint64> nets;
    std::vector<std::pair<int, std::uint32_t>> premiers;  // tier, draw
    std::vector<std::vector<qint64>> chemins;             // by lifetime of the chunk, empty when not sampled
};

// Plays the chunk's lifetimes; false when told to stop.
template <class F, bool Complet>
bool jouer(const Vies::Plan& plan, std::uint64_t tranche, const std::atomic<bool>& arret, Tranche& sortie)
{
    const Noyau::Regles& r = plan.regles();
    // The last chunk may be short. For example, with 10 lifetimes in chunks of 4, chunk 2 starts
    // at 8 and plays 2.
    const std::uint64_t premiere = tranche * plan.tailleTranche();
    const std::uint64_t nombre = std::min(plan.tailleTranche(), plan.demande().vies - premiere);
    const std::uint64_t tirages = plan.demande().habitude.tirages;
    const qint64 cout = plan.coutTirage();
    const std::vector<std::uint64_t>& points = plan.points();

    const Vies::Plan::Hasard& hasard = plan.hasard();
    // When quick picks are played by their tier, they are left out here and drawn as a block
    // further down. Otherwise every line goes through the kernel.
    std::vector<Noyau::Ligne<F>> lignes;
    for (const auto& l : plan.lignes()) {
        if (!l.auHasard || hasard.lignes == 0)
            lignes.push_back(Noyau::ligne<F>(l));
    }
    Noyau::Ligne<F>* const l = lignes.data();
    const std::size_t n = lignes.size();
    const qint64* const montants = r.montants.data();
    const std::size_t paliers = std::size_t(r.aucun);
    const int manches = r.manches;
    // The quick picks played by their tier cost about their winners.
    const auto poids = hasard.lignes > 0 ? std::uint64_t(double(n) + 1 + double(hasard.lignes) * hasard.gain) : n;
    // The stop is read every 16,384 lines or so: a few milliseconds.
    const std::uint64_t controle = std::bit_floor(std::max<std::uint64_t>(1, 16'384 / poids)) - 1;
    // The first of `seuils` above a fresh word.
    const auto selon = [](Noyau::Generateur& gen, const auto& seuils, auto&& seuil) {
        // The word is uniform over 2^64, and the thresholds are running sums out of 2^64. The last
        // index takes whatever is above every earlier threshold.
        const std::uint64_t x = gen.suivant();
        std::size_t i = 0;
        while (i + 1 < seuils.size() && x >= seuil(seuils[i]))
            ++i;
        return i;
    };
    // The stream is numbered by the chunk, so a chunk's results depend only on the seed and the
    // chunk, not on which thread plays it.
    Noyau::Generateur g = Noyau::flux(plan.demande().graine, tranche);
    Noyau::Sortie<F> tirage;
    // Enough for Plan's limit of 254 tiers plus the none slot.
    std::array<std::uint32_t, 256> premiers {};
    sortie.nets.assign(nombre, 0);
    sortie.chemins.assign(nombre, {});
    for (std::uint64_t v = 0; v < nombre; ++v) {
        // Only the first Vies::Chemins lifetimes of the whole run keep a path.
        const bool echantillon = premiere + v < Vies::Chemins;
        std::vector<qint64>* chemin = echantillon ? &sortie.chemins[v] : nullptr;
        std::size_t point = 0;
        // A lifetime without a sample gets all ones, a draw number the loop never reaches.
        std::uint64_t prochain = echantillon ? points[0] : ~std::uint64_t(0);
        // Cleared for each lifetime, none slot included. A 0 means the slot has not been met yet,
        // because draws count from 1.
        std::fill_n(premiers.begin(), paliers + 1, 0);
        qint64 gagne = 0;
        for (std::uint64_t d = 1; d <= tirages; ++d) {
            // controle is a power of two minus one. With a weight of 4, for example, 16,384 / 4 =
            // 4,096 gives 4,095, and the stop is read every 4,096 draws.
            if ((d & controle) == 0 && arret.load(std::memory_order_relaxed))
                return false;
            // Each round is a fresh draw of the same drums, and its wins count toward draw d.
            for (int manche = 0; manche < manches; ++manche) {
                Noyau::tirer(r, g, tirage);
                for (std::size_t k = 0; k < n; ++k) {
                    int p;
                    // The full path draws the quick picks and the factors. The short path reads
                    // column 0 straight from the table, which holds because facteurs is 1 when no
                    // factor is drawn.
                    if constexpr (Complet) {
                        Noyau::choisir(r, g, l[k]);
                        const Noyau::Gain gain = Noyau::jouer(r, g, tirage, l[k]);
                        p = gain.palier;
                        gagne += Noyau::montant(r, gain);
                    } else {
                        p = Noyau::palier(r, tirage, l[k]);
                        gagne += montants[p];
                    }
                    // The none slot is recorded too, but never reported.
                    if (premiers[std::size_t(p)] == 0)
                        premiers[std::size_t(p)] = std::uint32_t(d);
                }
                // The winners among the quick picks follow the binomial thresholds. Each winner's
                // tier then follows the tiers' chances, given that the line wins, and its factor
                // is drawn when its tier has one.
                if (hasard.lignes > 0) {
                    const std::size_t gagnants = selon(g, hasard.gagnants, [](std::uint64_t s) { return s; });
                    for (std::size_t w = 0; w < gagnants; ++w) {
                        const int p = hasard.seuils[selon(g, hasard.seuils, [](const auto& s) { return s.first; })].second;
                        gagne += Noyau::montant(r, { p, r.multiplie[std::size_t(p)] ? Noyau::facteur(r, g) : 0 });
                        if (premiers[std::size_t(p)] == 0)
                            premiers[std::size_t(p)] = std::uint32_t(d);
                    }
                }
            }
            // A path point is the net so far, after d draws.
            if (d == prochain) {
                chemin->push_back(gagne - cout * qint64(d));
                prochain = ++point < points.size() ? points[point] : ~std::uint64_t(0);
            }
        }
        // No check is needed here: Plan bounded the winnings and the spending to 64 bits.
        sortie.nets[v] = gagne - cout * qint64(tirages);
        // Tiers alone, not the none slot.
        for (std::size_t t = 0; t < paliers; ++t) {
            if (premiers[t] != 0)
                sortie.premiers.emplace_back(int(t), premiers[t]);
        }
    }
    return true;
}

// The full path is needed when factors are drawn, or when quick picks stay among the lines because
// no law for them was set up (a format with a digit).
bool jouerTranche(const Vies::Plan& plan, std::uint64_t tranche, const std::atomic<bool>& arret, Tranche& sortie)
{
    const Noyau::Regles& r = plan.regles();
    const bool complet = !r.cumuls.empty()
        || (plan.hasard().lignes == 0
            && std::any_of(plan.lignes().cbegin(), plan.lignes().cend(), [](const auto& l) { return l.auHasard; }));
    // selonForme picks the masks for the format, and the chunk is played with them.
    return Noyau::selonForme(r, [&]<class F>() {
        return complet ? jouer<F, true>(plan, tranche, arret, sortie) : jouer<F, false>(plan, tranche, arret, sortie);
    });
}

// Per tier, the exact chance that at least one of the fixed lines meets it
// in a draw, from every way the draw can meet the numbers those lines
// hold; none when the ways are too many to go through (lines spread over
// many numbers) or when the lines share the ticket's digit.
std::optional<std::vector<double>> lignesFixes(const Format& f, const std::vector<Noyau::Ligne<Vies::Plan::Large>>& toutes)
{
    std::vector<Noyau::Ligne<Vies::Plan::Large>> lignes;
    for (const auto& l : toutes) {
        if (!l.auHasard)
            lignes.push_back(l);
    }
    std::vector<double> chances(std::size_t(f.paliers.size()), 0);
    // Nothing is computed for fewer than two fixed lines, or when there is a digit.
    if (lignes.size() <= 1 || f.chiffre)
        return std::nullopt;
    // The numbers the lines hold, as indices of their own.
    const auto indices = [](Noyau::Masque128 masque) {
        // The numbers are the set bit positions, in increasing order.
        std::vector<int> n;
        for (int i = 0; i < 128; ++i) {
            if ((masque >> i) & 1)
                n.push_back(i);
        }
        return n;
    };
    Noyau::Masque128 unionP = 0, unionS = 0;
    for (const auto& l : lignes) {
        unionP |= l.principal;
        unionS |= l.second;
    }
    // Numbers outside every line matter to the draw only by how many of them come out, so only the
    // union is gone through number by number.
    const std::vector<int> nombresP = indices(unionP), nombresS = indices(unionS);
    const int u = int(nombresP.size()), v = int(nombresS.size());
    const int n = f.principal.taille, k = f.principal.tires, b = f.bonus;
    const int n2 = f.second ? f.second->taille : 0, k2 = f.second ? f.second->tires : 0;
    // A choice out of range counts as 0 ways, which the callbacks read as an impossible case and
    // skip.
    const auto c = [](int a, int bb) { return bb < 0 || bb > a ? 0.0 : enDouble(Exact::combinaisons(a, bb)); };
    // The ways to go through, bounded.
    double facons = 0;
    // A bound on the main and bonus subsets of the union: the sum over j of C(u, j) times the sum
    // over t of C(u - j, t).
    for (int j = 0; j <= std::min(k, u); ++j) {
        double bonus = 0;
        for (int t = 0; t <= std::min(b, u - j); ++t)
            bonus += c(u - j, t);
        facons += c(u, j) * bonus;
    }
    double secondes = 0;
    for (int j = 0; j <= std::min(k2, v); ++j)
        secondes += c(v, j);
    // The local masks need the union to fit 64 bits, and the work is held to about 2·10^7 line
    // checks.
    if (u > 63 || v > 63 || facons * secondes * double(lignes.size()) > 2e7)
        return std::nullopt;

    // Each line's numbers as bits of the union's indices.
    const auto local = [](Noyau::Masque128 masque, const std::vector<int>& nombres) {
        // Bit i is set when the line holds the union's i-th number.
        std::uint64_t m = 0;
        for (std::size_t i = 0; i < nombres.size(); ++i) {
            if ((masque >> nombres[i]) & 1)
                m |= std::uint64_t(1) << i;
        }
        return m;
    };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> masques;
    for (const auto& l : lignes)
        masques.emplace_back(local(l.principal, nombresP), local(l.second, nombresS));
    // Every subset of `taille` bits of at most `max` bits, not in `exclus`.
    const auto sousEnsembles = [](int taille, int max, std::uint64_t exclus, auto&& voir) {
        // Visits the current mask before going on, with indices increasing, so each subset of at
        // most `max` bits is seen once.
        const auto suivre = [&](auto&& soi, int depuis, int reste, std::uint64_t m) -> void {
            voir(m);
            if (reste == 0)
                return;
            for (int i = depuis; i < taille; ++i) {
                if (!((exclus >> i) & 1))
                    soi(soi, i + 1, reste - 1, m | (std::uint64_t(1) << i));
            }
        };
        suivre(suivre, 0, max, 0);
    };
    // Every draw is equally likely: main balls, then bonus balls from the rest, then the second
    // drum.
    const double total = c(n, k) * c(n - k, b) * (f.second ? c(n2, k2) : 1.0);
    std::vector<std::uint8_t> vu(chances.size());
    // The union numbers among the main balls. The other k - j balls come from the n - u numbers
    // outside the union.
    sousEnsembles(u, k, 0, [&](std::uint64_t sortis) {
        const int j = std::popcount(sortis);
        const double poidsP = c(n - u, k - j);
        if (poidsP == 0)
            return;
        sousEnsembles(u, b, sortis, [&](std::uint64_t bonus) {
            const int t = std::popcount(bonus);
            // After the main draw, n - k numbers remain, of which u - j are in the union. So the
            // bonus balls outside the union are chosen from n - k - (u - j).
            const double poidsB = c(n - k - (u - j), b - t);
            if (poidsB == 0)
                return;
            sousEnsembles(v, k2, 0, [&](std::uint64_t seconds) {
                const double poidsS = f.second ? c(n2 - v, k2 - std::popcount(seconds)) : 1.0;
                if (poidsS == 0)
                    return;
                // A tier counts once per draw however many lines meet it, which gives the chance
                // that at least one line does.
                std::fill(vu.begin(), vu.end(), 0);
                for (const auto& [principal, second] : masques) {
                    // The digit is never matched, since a format with a digit returned earlier.
                    const int palier = f.palier(std::popcount(sortis & principal), std::popcount(bonus & principal),
                        std::popcount(seconds & second), false);
                    if (palier >= 0 && !vu[std::size_t(palier)]) {
                        vu[std::size_t(palier)] = 1;
                        chances[std::size_t(palier)] += poidsP * poidsB * poidsS / total;
                    }
                }
            });
        });
    });
    return chances;
}

} // namespace

std::uint64_t Vies::tirages(int annees, int parSemaine)
{
    // Gives 0 when either figure is 0 or negative.
    return annees > 0 && parSemaine > 0 ? std::uint64_t(annees) * SemainesParAn * std::uint64_t(parSemaine) : 0;
}

std::uint64_t Vies::lignesRoue(const Format& format, int nombre)
{
    // Counts outside 0 to 127 give 0 lines, and a count past 64 bits is held at its maximum.
    if (nombre < 0 || nombre > 127)
        return 0;
    const Exact::Entier c = Exact::combinaisons(nombre, format.principal.choisis);
    return c > std::numeric_limits<std::uint64_t>::max() ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t(c);
}

// A full wheel: every choice of `choisis` numbers from the sorted list, in lexicographic order,
// each with the same second-drum picks.
std::vector<Moteur::Choix> Vies::roue(const Format& format, const std::vector<int>& numeros, const std::vector<int>& second)
{
    const int k = format.principal.choisis;
    std::vector<int> tries = numeros;
    std::sort(tries.begin(), tries.end());
    // After sorting, any repeated number sits next to its copy.
    if (std::adjacent_find(tries.cbegin(), tries.cend()) != tries.cend())
        refuser(QStringLiteral("wheel: a number twice"));
    if (!tries.empty() && (tries.front() < 1 || tries.back() > format.principal.taille))
        refuser(QStringLiteral("wheel: numbers not from 1 to %1").arg(format.principal.taille));
    if (k < 1 || int(tries.size()) < k)
        refuser(QStringLiteral("wheel: %1 numbers, lines of %2").arg(tries.size()).arg(k));
    // The count is checked before any line is built.
    if (lignesRoue(format, int(tries.size())) > Moteur::LignesMax)
        refuser(QStringLiteral("wheel: more than %1 lines").arg(Moteur::LignesMax));
    std::vector<Moteur::Choix> lignes;
    std::vector<int> indices(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i)
        indices[std::size_t(i)] = i;
    const int taille = int(tries.size());
    for (;;) {
        Moteur::Choix c;
        for (int i : indices)
            c.principal.push_back(tries[std::size_t(i)]);
        c.second = second;
        lignes.push_back(std::move(c));
        // The next combination in lexicographic order.
        int i = k - 1;
        // Finds the rightmost index that can still move. For example, with 5 numbers and lines of
        // 3, {0,3,4} moves index 0 and becomes {1,2,3}.
        while (i >= 0 && indices[std::size_t(i)] == taille - k + i)
            --i;
        if (i < 0)
            break;
        ++indices[std::size_t(i)];
        for (int j = i + 1; j < k; ++j)
            indices[std::size_t(j)] = indices[std::size_t(j - 1)] + 1;
    }
    return lignes;
}

// The player's k out of n shares of a group amount, rounded. For example, 1000 for 1 of 3 gives
// 333. The 128-bit product cannot overflow.
qint64 Vies::part(qint64 groupe, int parts, int partsGroupe)
{
    if (parts == partsGroupe)
        return groupe;
    return qint64(diviserArrondi(Large(groupe) * parts, partsGroupe));
}

// Nearest rank on `nets`, which resultat() sorts first. For example, with 20 nets, q = 0.05 takes
// the 1st and q = 0.5 takes the 10th.
qint64 Vies::Resultat::quantile(double q) const
{
    if (nets.empty())
        return 0;
    const auto rang = std::uint64_t(std::ceil(q * double(nets.size())));
    return nets[std::size_t(std::clamp<std::uint64_t>(rang, 1, nets.size()) - 1)];
}

Vies::Plan::Plan(const Demande& demande)
    : m_demande(demande)
{
    const Habitude& h = demande.habitude;
    if (demande.vies < 1 || demande.vies > ViesMax)
        refuser(QStringLiteral("%1 lifetimes").arg(demande.vies));
    if (h.tirages < 1 || h.tirages > TiragesMax)
        refuser(QStringLiteral("%1 draws a lifetime").arg(h.tirages));
    if (h.parts < 1 || h.partsGroupe < h.parts || h.partsGroupe > PartsMax)
        refuser(QStringLiteral("%1 of %2 shares").arg(h.parts).arg(h.partsGroupe));
    if (demande.threads > Moteur::ThreadsMax)
        refuser(QStringLiteral("%1 threads").arg(demande.threads));
    // The engine's plan checks the format, the lines and their picks.
    Moteur::Demande m;
    m.format = h.format;
    m.lignes = h.lignes;
    m.tirages = 1;
    m.option = h.option;
    m.jackpot = h.jackpot;
    const Moteur::Plan moteur(m);
    m_regles = moteur.regles();
    m_lignes = moteur.lignes();
    // jouer's first-draw array holds 256 slots, so more tiers are refused.
    if (m_regles.paliers.empty() || m_regles.aucun > 254)
        refuser(QStringLiteral("%1 tiers").arg(m_regles.aucun));

    const auto lignes = qint64(m_lignes.size());
    const auto tirages = qint64(h.tirages);
    // Lines divided by lines per play gives whole plays (integer division), times the price of one
    // play.
    m_coutTirage = Noyau::produit(lignes / m_regles.lignesParPartie, m_regles.prixPartie);
    // Whatever a lifetime wins or spends stays within 64 bits, so that the
    // draw loop adds without checking.
    const qint64 plusGros = *std::max_element(m_regles.montants.cbegin(), m_regles.montants.cend());
    // The results are discarded. Only the overflow check matters: the largest payout times lines
    // times draws times rounds.
    Noyau::produit(Noyau::produit(Noyau::produit(plusGros, lignes), tirages), qint64(m_regles.manches));
    Noyau::produit(m_coutTirage, tirages);

    // The quick picks' law of a win, when they meet the tiers apart.
    const auto auHasard = std::uint64_t(std::count_if(m_lignes.cbegin(), m_lignes.cend(), [](const auto& l) { return l.auHasard; }));
    // A digit is shared by the ticket's lines, so quick picks are only set apart without one.
    if (auHasard > 0 && !m_regles.avecChiffre) {
        const Cotes::Table table = Cotes::calculer(h.format);
        std::vector<double> chances;
        double gain = 0;
        for (const Exact::Fraction& f : table.paliers) {
            // The exact chance of each tier for one line.
            chances.push_back(f.estNulle() ? 0 : enDouble(f.numerateur()) / enDouble(f.denominateur()));
            gain += chances.back();
        }
        m_hasard.lignes = auHasard;
        // The chance that one line wins some tier.
        m_hasard.gain = std::min(gain, 1.0);
        // Out of 2^64, held below it.
        const auto sur64 = [](double x) { return x < 1 ? std::uint64_t(std::ldexp(x, 64)) : ~std::uint64_t(0); };
        const double q = double(auHasard), pg = m_hasard.gain;
        double cumul = 0;
        // The binomial running sum P(W ≤ k) for W ~ Bin(q, pg), using lgamma so the binomial
        // coefficients never overflow. With pg = 0 all the mass is at 0, and with pg = 1 it is all
        // at q.
        for (std::uint64_t k = 0; k <= auHasard && cumul < 1; ++k) {
            const double x = double(k);
            if (pg < 1)
                cumul += pg > 0
                    ? std::exp(std::lgamma(q + 1) - std::lgamma(x + 1) - std::lgamma(q - x + 1) + x * std::log(pg) + (q - x) * std::log1p(-pg))
                    : 1;
            else
                cumul = k == auHasard ? 1 : 0;
            m_hasard.gagnants.push_back(sur64(cumul));
        }
        // The last threshold is set to all ones, so rounding cannot leave any word without a
        // count.
        m_hasard.gagnants.back() = ~std::uint64_t(0);
        cumul = 0;
        // The tiers' running chances given a win, out of 2^64. Tiers that cannot occur are
        // skipped.
        for (std::size_t t = 0; t < chances.size(); ++t) {
            if (chances[t] <= 0)
                continue;
            cumul += chances[t];
            m_hasard.seuils.emplace_back(sur64(cumul / gain), int(t));
        }
    }
    // About 2^17 line-draws a chunk: a few milliseconds; quick picks played
    // by their tier weigh their winners.
    const std::uint64_t poids = m_hasard.lignes > 0
        ? m_lignes.size() - auHasard + 1 + std::uint64_t(double(auHasard) * m_hasard.gain)
        : m_lignes.size();
    // For example, 1,040 draws with 4 fixed lines give 131,072 / 4,160 = 31 lifetimes a chunk.
    m_tailleTranche = std::max<std::uint64_t>(1, (std::uint64_t(1) << 17) / (h.tirages * poids));
    // Evenly spaced points rounded up, ending on the last draw. For example, 10 draws and 4 points
    // give 3, 5, 8 and 10.
    const std::uint64_t points = std::min<std::uint64_t>(PointsChemin, h.tirages);
    for (std::uint64_t j = 1; j <= points; ++j)
        m_points.push_back((j * h.tirages + points - 1) / points);
}

Vies::Execution::~Execution()
{
    arreter();
    attendre();
}

// The workers of before are stopped and joined first, because their task holds a reference to the
// old plan.
void Vies::Execution::lancer(const Demande& demande)
{
    arreter();
    attendre();
    m_plan.reset();
    m_plan.emplace(demande);
    const Plan& plan = *m_plan;
    m_fait = 0;
    m_nets.assign(demande.vies, 0);
    m_joues.assign(demande.vies, 0);
    // For each tier, the number of lifetimes that first met it at each draw from 1 to the last.
    m_premiers.assign(std::size_t(plan.regles().aucun), std::vector<std::uint64_t>(demande.habitude.tirages + 1, 0));
    m_chemins.assign(std::min<std::uint64_t>(Chemins, demande.vies), {});
    m_ouvriers.lancer(demande.threads, plan.tranches(), [this, &plan](std::uint64_t numero) {
        Tranche tranche;
        // A chunk that saw the stop is dropped, and its lifetimes stay marked as unplayed.
        if (!jouerTranche(plan, numero, m_ouvriers.arret(), tranche))
            return false;
        const std::uint64_t premiere = numero * plan.tailleTranche();
        {
            // The lock keeps merges from racing with other chunks and with resultat().
            const std::lock_guard verrou(m_verrou);
            for (std::size_t v = 0; v < tranche.nets.size(); ++v) {
                m_nets[premiere + v] = tranche.nets[v];
                m_joues[premiere + v] = 1;
                if (premiere + v < m_chemins.size())
                    m_chemins[premiere + v] = std::move(tranche.chemins[v]);
            }
            for (const auto& [palier, tirage] : tranche.premiers)
                ++m_premiers[std::size_t(palier)][tirage];
        }
        // A progress count kept outside the lock.
        m_fait.fetch_add(tranche.nets.size(), std::memory_order_relaxed);
        return true;
    });
}

// Raises a task's failure first. It may run during the simulation and then reports only the
// lifetimes played so far.
Vies::Resultat Vies::Execution::resultat() const
{
    m_ouvriers.relancer();
    const std::lock_guard verrou(m_verrou);
    Resultat r;
    if (!m_plan)
        return r;
    const Plan& plan = *m_plan;
    const Demande& d = plan.demande();
    const Habitude& h = d.habitude;
    const int k = h.parts, n = h.partsGroupe;
    r.demandees = d.vies;
    r.tirages = h.tirages;
    r.lignes = plan.lignes().size();
    r.parSemaine = h.parSemaine;
    r.parts = k;
    r.partsGroupe = n;
    r.depenseGroupe = plan.coutTirage() * qint64(h.tirages);
    r.depense = part(r.depenseGroupe, k, n);

    // The sum is kept in 128 bits, since the bound on each lifetime does not cover adding them
    // all.
    Large somme = 0;
    for (std::size_t v = 0; v < m_nets.size(); ++v) {
        if (!m_joues[v])
            continue;
        somme += m_nets[v];
        r.nets.push_back(part(m_nets[v], k, n));
        // Counts the lifetimes whose group net is above zero.
        if (m_nets[v] > 0)
            ++r.devant;
    }
    r.vies = r.nets.size();
    // Fewer lifetimes played than asked for means the run was cut short.
    r.annule = r.vies < d.vies;
    std::sort(r.nets.begin(), r.nets.end());
    if (r.vies > 0) {
        // The share of the mean, rounded: sum × k / (n × lifetimes).
        r.moyenne = qint64(diviserArrondi(somme * k, Large(n) * Large(r.vies)));
        r.moyenneReelle = double(somme) * k / n / double(r.vies);
        double carres = 0;
        for (qint64 x : r.nets)
            carres += (double(x) - r.moyenneReelle) * (double(x) - r.moyenneReelle);
        // The sample standard deviation, dividing by lifetimes - 1.
        r.ecartType = r.vies > 1 ? std::sqrt(carres / double(r.vies - 1)) : 0;
        r.mediane = r.quantile(0.5);
        r.p5 = r.quantile(0.05);
        r.p95 = r.quantile(0.95);
        r.pire = r.nets.front();
        r.meilleur = r.nets.back();
    }

    // The exact law: a tier's chance for one line, and what a line brings.
    const Cotes::Table table = Cotes::calculer(h.format);
    // The expectation uses the same jackpot and add-on as the run.
    Cotes::Reglages reglages;
    reglages.jackpot = h.jackpot;
    reglages.option = h.option;
    const Cotes::Esperance esperance = Cotes::esperance(h.format, table, reglages);
    const double valeur = enDouble(esperance.valeur.numerateur()) / enDouble(esperance.valeur.denominateur());
    // The expected net for the player's share: draws × (lines × a line's value - the cost of a
    // draw) × k / n.
    r.attendu = double(h.tirages) * (double(r.lignes) * valeur - double(plan.coutTirage())) * k / n;
    r.estimation = esperance.estimation;

    const auto fixes = std::count_if(plan.lignes().cbegin(), plan.lignes().cend(), [](const auto& l) { return !l.auHasard; });
    // Several fixed lines of a draw meet the tiers together: their chance
    // comes from going through the draws, when that is cheap; the quick
    // picks meet them independently of each other and of the fixed lines.
    const std::optional<std::vector<double>> ensemble = fixes > 1 ? lignesFixes(h.format, plan.lignes()) : std::nullopt;
    // The figures are marked as approximate when the fixed lines' joint chance could not be
    // computed, or when several lines share a digit and are treated as independent.
    r.approche = (fixes > 1 && !ensemble) || (h.format.chiffre && r.lignes > 1);
    const double lignes = double(r.lignes);
    const double manches = h.format.manches;
    const double auHasard = double(r.lignes) - double(fixes);
    for (std::size_t t = 0; t < m_premiers.size(); ++t) {
        PalierVie p;
        const std::vector<std::uint64_t>& premiers = m_premiers[t];
        std::uint64_t cumul = 0;
        // The running count of lifetimes that met the tier by this draw. The simulated median is
        // the first draw by which half the played lifetimes had met it, and stays empty if they
        // never do.
        for (std::size_t tirage = 1; tirage < premiers.size(); ++tirage) {
            cumul += premiers[tirage];
            if (!p.medianeSimulee && r.vies > 0 && 2 * cumul >= r.vies)
                p.medianeSimulee = tirage;
        }
        p.atteintes = cumul;
        const Exact::Fraction& f = table.paliers[qsizetype(t)];
        if (!f.estNulle()) {
            const double pl = enDouble(f.numerateur()) / enDouble(f.denominateur());
            // ln(1 - p) for a draw, without losing a tiny p.
            // Each round of a draw is a draw of its own.
            const double log1 = manches
                * (ensemble ? std::log1p(-(*ensemble)[t]) + auHasard * std::log1p(-pl) : lignes * std::log1p(-pl));
            // The chance of meeting the tier in one draw is 1 - e^log1.
            p.parTirage = -std::expm1(log1);
            // The chance of meeting it at least once over the lifetime's draws.
            p.partAttendue = -std::expm1(double(h.tirages) * log1);
            // The mean of the geometric wait for the first hit.
            p.attenteMoyenne = 1 / p.parTirage;
            // Held within 64 bits for a chance so small that its wait
            // would pass them, far past any lifetime.
            p.attenteMediane = std::isinf(log1) ? 1 : std::uint64_t(std::clamp(std::ceil(-std::numbers::ln2 / log1), 1.0, 9e18));
        }
        r.paliers.push_back(p);
    }
    r.points = plan.points();
    r.chemins = m_chemins;
    // The paths hold group amounts and are turned into the player's share.
    for (std::vector<qint64>& chemin : r.chemins) {
        for (qint64& x : chemin)
            x = part(x, k, n);
    }
    return r;
}

// Blocks until every chunk is played, then returns the results or raises a task's failure.
Vies::Resultat Vies::jouer(const Demande& demande)
{
    Execution execution;
    execution.lancer(demande);
    execution.attendre();
    return execution.resultat();
}
