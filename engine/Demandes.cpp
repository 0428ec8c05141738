/*
 * Checks each figure a player asks for and returns a verdict: the kind of fault plus the figures
 * that explain it, or an empty verdict when the request is accepted. Several checks call one
 * another, so the first fault found is returned. ligne checks the main drum before the second, and
 * jackpot(montant) and comptant both require a jackpot tier first. Each check returns at its first
 * fault, so a verdict carries a single fault.
 */
#include "engine/Demandes.h"

#include "lottery/Cotes.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

using Demandes::Faute;
using Demandes::Verdict;

// Builds a rejecting verdict; the default Verdict {} is the accepted one.
Verdict faute(Faute f, std::vector<qint64> figures = {}, int tambour = 0)
{
    return { f, std::move(figures), tambour };
}

qint64 q(std::uint64_t n)
{
    // Figures are qint64, so unsigned inputs past its maximum are clamped to that maximum instead
    // of wrapping negative.
    return qint64(std::min<std::uint64_t>(n, std::uint64_t(std::numeric_limits<qint64>::max())));
}

} // namespace

Verdict Demandes::numeros(const Format& format, int tambour, const std::vector<int>& nombres)
{
    // Drum 1 dereferences the second drum, so callers ask for it only when the format has one, as
    // ligne does.
    const Tambour& t = tambour == 0 ? format.principal : *format.second;
    // The count is checked first, so range and duplicate faults are reported only for a list of
    // the right length.
    if (int(nombres.size()) != t.choisis)
        return faute(Faute::NumerosCompte, { qint64(nombres.size()), t.choisis }, tambour);
    std::set<int> vus;
    for (int n : nombres) {
        if (n < 1 || n > t.taille)
            return faute(Faute::NumerosBornes, { n, t.taille }, tambour);
        // The set catches repeats; the first number seen twice is the one reported.
        if (!vus.insert(n).second)
            return faute(Faute::NumerosDouble, { n }, tambour);
    }
    return {};
}

Verdict Demandes::ligne(const Format& format, const Moteur::Choix& choix, bool avecSecond)
{
    if (Verdict v = numeros(format, 0, choix.principal); !v.accepte())
        return v;
    // A second drum that takes no numbers counts as no second drum.
    const bool second = format.second && format.second->choisis > 0;
    if (!second)
        return avecSecond ? faute(Faute::SansSecond) : Verdict {};
    // The format needs a second drum's numbers that were not given; the verdict is tagged as drum
    // 1.
    if (!avecSecond)
        return faute(Faute::SecondManquant, { format.second->choisis }, 1);
    return numeros(format, 1, choix.second);
}

Verdict Demandes::lignes(const Format& format, std::uint64_t lignes, std::uint64_t choisies)
{
    // Floored at 1 so the whole-plays test below never takes a modulo by zero.
    const auto parPartie = std::uint64_t(std::max(format.lignesParPartie, 1));
    if (lignes < 1 || lignes > Moteur::LignesMax)
        return faute(Faute::Lignes, { q(lignes), qint64(Moteur::LignesMax) });
    if (lignes % parPartie != 0)
        return faute(Faute::LignesParPartie, { q(lignes), qint64(parPartie) });
    if (choisies > lignes)
        return faute(Faute::ChoixTrop, { q(choisies), q(lignes) });
    return {};
}

Verdict Demandes::parSemaine(std::uint64_t parSemaine)
{
    if (parSemaine < 1 || parSemaine > std::uint64_t(ParSemaineMax))
        return faute(Faute::ParSemaine, { q(parSemaine), ParSemaineMax });
    return {};
}

Verdict Demandes::annees(std::uint64_t annees, int parSemaine, std::uint64_t tiragesMax, std::uint64_t& tirages)
{
    // Cleared first, so a refused request leaves no draw count behind.
    tirages = 0;
    if (annees < 1 || annees > AnneesMax)
        return faute(Faute::Annees, { q(annees), qint64(AnneesMax) });
    // A negative draws-a-week count counts as zero, which then fails the draws check as 0 draws.
    const std::uint64_t n = annees * std::uint64_t(Format::SemainesParAn) * std::uint64_t(std::max(parSemaine, 0));
    if (Verdict v = Demandes::tirages(n, tiragesMax); !v.accepte())
        return v;
    tirages = n;
    return {};
}

Verdict Demandes::tirages(std::uint64_t tirages, std::uint64_t tiragesMax)
{
    if (tirages < 1 || tirages > tiragesMax)
        return faute(Faute::Tirages, { q(tirages), q(tiragesMax) });
    return {};
}

Verdict Demandes::roue(const Format& format, std::uint64_t nombre)
{
    const int parLigne = format.principal.choisis;
    const auto parPartie = std::uint64_t(std::max(format.lignesParPartie, 1));
    // lignesRoue is called only for sizes inside the drum, from a line's count up to the drum's
    // size.
    const bool bornes = nombre >= std::uint64_t(parLigne) && nombre <= std::uint64_t(format.principal.taille);
    const std::uint64_t n = bornes ? Vies::lignesRoue(format, int(nombre)) : 0;
    if (!bornes || n > Moteur::LignesMax || n % parPartie != 0)
        return faute(Faute::Roue, { q(nombre), parLigne, format.principal.taille, qint64(Moteur::LignesMax), qint64(parPartie) });
    return {};
}

Verdict Demandes::part(std::uint64_t k, std::uint64_t n)
{
    // Requires 1 ≤ k ≤ n ≤ PartsMax: a player holds at least one share, and never more than the
    // group.
    if (k < 1 || n < k || n > std::uint64_t(Vies::PartsMax))
        return faute(Faute::Part, { q(k), q(n), Vies::PartsMax });
    return {};
}

Verdict Demandes::vies(std::uint64_t vies)
{
    if (vies < 1 || vies > Vies::ViesMax)
        return faute(Faute::Vies, { q(vies), qint64(Vies::ViesMax) });
    return {};
}

Verdict Demandes::jackpot(const Format& format)
{
    // A negative tier index means the format has no jackpot tier.
    return Cotes::palierJackpot(format) < 0 ? faute(Faute::SansJackpot) : Verdict {};
}

Verdict Demandes::jackpot(const Format& format, qint64 montant)
{
    if (Verdict v = jackpot(format); !v.accepte())
        return v;
    // A jackpot is capped only when the format sets a cap.
    if (format.plafond && montant > *format.plafond)
        return faute(Faute::Plafond, { montant, *format.plafond });
    return {};
}

Verdict Demandes::comptant(const Format& format)
{
    if (Verdict v = jackpot(format); !v.accepte())
        return v;
    return format.comptant ? Verdict {} : faute(Faute::SommeUnique);
}

Verdict Demandes::option(const Format& format)
{
    return format.option ? Verdict {} : faute(Faute::SansOption);
}

Verdict Demandes::depense(const Format& format, std::uint64_t tirages, std::uint64_t lignes, bool avecOption)
{
    qint64 prixPartie = format.prix;
    qint64 depense = 0;
    const auto parPartie = std::uint64_t(std::max(format.lignesParPartie, 1));
    // The add-on's price is added, then plays × price, then × draws, each step checked; the
    // builtins return true on overflow, and the two range tests keep the casts to qint64 exact.
    if ((avecOption && format.option && __builtin_add_overflow(prixPartie, format.option->prix, &prixPartie))
        || lignes / parPartie > std::uint64_t(std::numeric_limits<qint64>::max())
        || __builtin_mul_overflow(qint64(lignes / parPartie), prixPartie, &depense)
        || tirages > std::uint64_t(std::numeric_limits<qint64>::max())
        || __builtin_mul_overflow(depense, qint64(tirages), &depense))
        return faute(Faute::Depense, { q(tirages), q(lignes) });
    return {};
}
