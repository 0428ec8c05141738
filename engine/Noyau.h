#pragma once

#include "base/Xoshiro.h"

#include <QtGlobal>

#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

struct Format;

// The kernel of a simulated format: one draw, and what one line wins
// against it. Inline templates over the width of each drum's mask, so that
// a drum of up to 63 numbers costs 64 bits and only a larger one (6 of 90)
// pays for 128. The engine (engine/Moteur.h) runs them over chunks of draws;
// a caller that needs each draw's money (the lifetimes) calls them draw by
// draw, inside Noyau::selonForme(regles, [&]<class F>() { ... }):
//
//     Noyau::Generateur g = Noyau::flux(graine, numero);
//     Noyau::Sortie<F> sortie;
//     Noyau::tirer(regles, g, sortie);
//     for (Noyau::Ligne<F>& ligne : lignes) {  // from Noyau::ligne
//         Noyau::choisir(regles, g, ligne);    // a quick pick, when the line has one
//         const qint64 gagne = Noyau::montant(regles, Noyau::jouer(regles, g, sortie, ligne));
//     }
namespace Noyau {

// Money's sums and products, checked: past 64 bits they raise
// Erreurs::Depassement rather than wrap. A count past 2^63 fails as well.
qint64 produit(qint64 a, qint64 b);
qint64 produit(std::uint64_t n, qint64 b);
qint64 somme(qint64 a, qint64 b);

using Generateur = Xoshiro::Xoshiro256;
__extension__ using Masque128 = unsigned __int128;

// The stream numbered `numero` of the run seeded with `graine`, seeded as
// every stream of the program is, so that the game's own chunks draw what
// they drew before.
inline Generateur flux(std::uint64_t graine, std::uint64_t numero)
{
    return Xoshiro::flux(graine, numero);
}

// The bits set. Built for any x86-64, std::popcount is a call into the
// compiler's library, around which the draw loop spills its registers;
// these few instructions stay in line.
constexpr int compter(std::uint64_t m)
{
    m -= (m >> 1) & 0x5555'5555'5555'5555ull;
    m = (m & 0x3333'3333'3333'3333ull) + ((m >> 2) & 0x3333'3333'3333'3333ull);
    m = (m + (m >> 4)) & 0x0F0F'0F0F'0F0F'0F0Full;
    return int((m * 0x0101'0101'0101'0101ull) >> 56);
}
constexpr int compter(Masque128 m)
{
    return compter(std::uint64_t(m)) + compter(std::uint64_t(m >> 64));
}

// Candidates for numbers 1 to `taille`, cut `bits` at a time from the
// lowest bits of the generator's words, as many as a word holds whole (the
// bits past them, `utile`'s zeros, are dropped), and rejected when 0 or
// above `taille`: every accepted value is uniform, with no rounding.
struct Urne {
    std::uint64_t taille = 1;
    int bits = 1;
    std::uint64_t filtre = 1;
    std::uint64_t utile = ~std::uint64_t(0);

    // `taille_` from 1.
    static constexpr Urne pour(std::uint64_t taille_)
    {
        const int b = int(std::bit_width(taille_));
        return { taille_, b, b == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << b) - 1, ~std::uint64_t(0) >> (64 % b) };
    }

    // One value from 1 to `taille`, starting on a fresh word.
    std::uint64_t tirer(Generateur& g) const
    {
        for (;;) {
            for (std::uint64_t mot = g.suivant() & utile; mot != 0; mot >>= bits) {
                const std::uint64_t c = mot & filtre;
                if (c - 1 < taille)
                    return c;
            }
        }
    }
};

// Adds `nombre` different numbers of the drum to `tout`, each uniform among
// those left: bit n set when n came out. Candidates come from what is left
// of `mot`, then from fresh words cut to their whole candidates; once the
// rest of a word is zero, its candidates would all be rejected. The drum's
// numbers fit the mask: at most 63 in 64 bits, 127 in 128. `Bits`, when
// not 0, is the candidates' width known at compile time.
template <int Bits, class M>
[[gnu::always_inline]] inline void tirerBoules(Generateur& g, const Urne& u, int nombre, M& tout, std::uint64_t& mot)
{
    // In locals, which no store to the masks can alias.
    const std::uint64_t taille = u.taille;
    const std::uint64_t filtre = Bits ? (std::uint64_t(1) << Bits) - 1 : u.filtre;
    const int bits = Bits ? Bits : u.bits;
    const std::uint64_t utile = Bits ? ~std::uint64_t(0) >> (64 % Bits) : u.utile;
    for (;;) {
        while (mot != 0) {
            const std::uint64_t c = mot & filtre;
            mot >>= bits;
            const M bit = M(1) << c;
            if (c - 1 < taille && !(tout & bit)) {
                tout |= bit;
                if (--nombre == 0)
                    return;
            }
        }
        mot = g.suivant() & utile;
    }
}

// Draws `nombre` numbers of the drum, starting on a fresh word.
template <int Bits = 0, class M> [[gnu::always_inline]] inline M tirerTambour(Generateur& g, const Urne& u, int nombre)
{
    std::uint64_t mot = 0;
    M tout = 0;
    tirerBoules<Bits>(g, u, nombre, tout, mot);
    return tout;
}

// The masks of a format's drums, the width of the main drum's candidates
// when it is known at compile time (0: read from the rules; a drum past 63
// numbers always takes 7 bits), and whether the main drum is all there is:
// no bonus ball, no second drum, no digit.
template <class MP, class MS, int BitsP = 0, bool Seul = false> struct Forme {
    using Principal = MP;
    using Second = MS;
    static constexpr int bitsPrincipal = std::is_same_v<MP, Masque128> ? 7 : BitsP;
    static constexpr bool seul = Seul;
};

// What a draw brought: bit n set when n came out.
template <class F> struct Sortie {
    typename F::Principal principal = 0;
    typename F::Principal bonus = 0;  // drawn after the main balls, from the same drum
    typename F::Second second = 0;
    // Whether the drawn digit is the ticket's. A ticket is the draw's lines
    // together: they share it.
    bool chiffre = false;
};

// A line's picks.
template <class F> struct Ligne {
    typename F::Principal principal = 0;
    typename F::Second second = 0;
    bool auHasard = false;  // a quick pick, drawn anew every draw
};

// A line's outcome in one draw: the tier that pays it (Regles::aucun when
// none) and, for a prize times a random factor, the factor's index.
struct Gain {
    int palier = 0;
    int facteur = 0;
};

// A format as the kernel plays it, for one run: its drums ready for the
// draw, a table from the matches to the tier that pays, and each tier's
// money with the jackpot and the add-on of the run. Made by regles().
struct Regles {
    Urne principal;
    int tires = 0;
    int bonus = 0;
    int choisis = 0;
    Urne second;
    int tiresSecond = 0;  // 0: no second drum
    int choisisSecond = 0;
    Urne chiffre;
    bool avecChiffre = false;

    // The tier of (main, bonus, second, digit) matches, at index
    // main x pasPrincipal + bonus x pasBonus + second x pasSecond + digit.
    int pasPrincipal = 0;
    int pasBonus = 0;
    int pasSecond = 0;
    std::vector<std::uint8_t> paliers;
    // The number of tiers, and the slot of a line that meets none.
    int aucun = 0;

    // Per tier and the none slot: whether a factor is drawn for each win.
    std::vector<std::uint8_t> multiplie;
    // The factors' weights as running sums, the last one their total, drawn
    // through `poids`.
    std::vector<std::uint64_t> cumuls;
    Urne poids;
    // Per tier and factor (`facteurs` to a tier, 1 when none applies): what
    // a win pays; a tier with no factor drawn pays its index 0.
    int facteurs = 1;
    std::vector<qint64> montants;

    // What a play of `lignesParPartie` lines costs, the add-on included.
    qint64 prixPartie = 0;
    int lignesParPartie = 1;
    // Draws of the same drums a play takes part in; a run plays each as a draw.
    int manches = 1;
};

// The rules of `format` for a run with the add-on played or not, and the
// player's jackpot figure in place of the default. Raises AppelIncorrect on
// a format the kernel cannot play (a drum past 127 numbers, more balls than
// the drum holds, an add-on it does not offer, ...) and Depassement on a
// prize times its factor, or a play's price with its add-on, past 64 bits.
Regles regles(const Format& format, bool option = false, std::optional<qint64> jackpot = {});

// selonForme's choice of the second drum's mask.
template <class MP, class F> decltype(auto) selonSecond(const Regles& r, F&& f)
{
    if (r.second.taille > 63)
        return f.template operator()<Forme<MP, Masque128>>();
    return f.template operator()<Forme<MP, std::uint64_t>>();
}

// Calls f.template operator()<F>() with the Forme that the rules' drums
// need: a generic lambda `[&]<class F>() { ... }`. The main drum's usual
// candidates of 6 bits (32 to 63 numbers) are cut at compile time, and the
// game's own seven of 49 knows it has nothing else.
template <class F> decltype(auto) selonForme(const Regles& r, F&& f)
{
    const auto avec = [&]<class Fo>() { return f.template operator()<Fo>(); };
    if (r.principal.taille > 63)
        return selonSecond<Masque128>(r, avec);
    if (r.principal.bits == 6) {
        if (r.bonus == 0 && r.tiresSecond == 0 && !r.avecChiffre)
            return f.template operator()<Forme<std::uint64_t, std::uint64_t, 6, true>>();
        if (r.second.taille > 63)
            return f.template operator()<Forme<std::uint64_t, Masque128, 6>>();
        return f.template operator()<Forme<std::uint64_t, std::uint64_t, 6>>();
    }
    return selonSecond<std::uint64_t>(r, avec);
}

// A line in the masks of another Forme: the engine's plan keeps its lines
// in 128 bits, whatever the format.
template <class F, class G> Ligne<F> ligne(const Ligne<G>& l)
{
    return { typename F::Principal(l.principal), typename F::Second(l.second), l.auHasard };
}

template <class F> [[gnu::always_inline]] inline void tirer(const Regles& r, Generateur& g, Sortie<F>& sortie)
{
    using MP = typename F::Principal;
    std::uint64_t mot = 0;
    MP tout = 0;
    tirerBoules<F::bitsPrincipal>(g, r.principal, r.tires, tout, mot);
    sortie.principal = tout;
    if constexpr (!F::seul) {
        // The bonus balls go on from the same word.
        if (r.bonus > 0) {
            tirerBoules<F::bitsPrincipal>(g, r.principal, r.bonus, tout, mot);
            sortie.bonus = tout ^ sortie.principal;
        }
        if (r.tiresSecond > 0)
            sortie.second = tirerTambour<0, typename F::Second>(g, r.second, r.tiresSecond);
        // Only whether the ticket's digit is the drawn one counts, and it is
        // with chance 1 / size whatever digit the ticket carries.
        if (r.avecChiffre)
            sortie.chiffre = r.chiffre.tirer(g) == 1;
    }
}

// A fresh quick pick for a line that has one.
template <class F> [[gnu::always_inline]] inline void choisir(const Regles& r, Generateur& g, Ligne<F>& ligne)
{
    if (!ligne.auHasard)
        return;
    ligne.principal = tirerTambour<F::bitsPrincipal, typename F::Principal>(g, r.principal, r.choisis);
    if (!F::seul && r.tiresSecond > 0)
        ligne.second = tirerTambour<0, typename F::Second>(g, r.second, r.choisisSecond);
}

// The tier that pays the line against the draw, or Regles::aucun.
template <class F>
[[gnu::always_inline]] inline int palier(const Regles& r, const Sortie<F>& sortie, const Ligne<F>& ligne)
{
    // Only the drums the format has are counted; the main drum alone has
    // steps of 1.
    if constexpr (F::seul)
        return r.paliers[std::size_t(compter(sortie.principal & ligne.principal))];
    int i = compter(sortie.principal & ligne.principal) * r.pasPrincipal + int(sortie.chiffre);
    if (r.bonus > 0)
        i += compter(sortie.bonus & ligne.principal) * r.pasBonus;
    if (r.tiresSecond > 0)
        i += compter(sortie.second & ligne.second) * r.pasSecond;
    return r.paliers[std::size_t(i)];
}

// The factor of a win, drawn from the multiplier's odds.
inline int facteur(const Regles& r, Generateur& g)
{
    const std::uint64_t c = r.poids.tirer(g);
    int f = 0;
    while (c > r.cumuls[std::size_t(f)])
        ++f;
    return f;
}

template <class F>
[[gnu::always_inline]] inline Gain jouer(const Regles& r, Generateur& g, const Sortie<F>& sortie, const Ligne<F>& ligne)
{
    const int p = palier(r, sortie, ligne);
    return { p, r.multiplie[std::size_t(p)] ? facteur(r, g) : 0 };
}

// What the outcome pays the line, in minor units.
inline qint64 montant(const Regles& r, Gain gain)
{
    return r.montants[std::size_t(gain.palier * r.facteurs + gain.facteur)];
}

} // namespace Noyau
