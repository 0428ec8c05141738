#pragma once

#include "lottery/Cotes.h"
#include "lottery/Exact.h"
#include "lottery/Format.h"

#include <QList>

#include <cstdint>
#include <optional>
#include <vector>

// What a line is worth tonight: the advertised jackpot turned into cash,
// taxed where the ticket is bought and shared with the other winners, beside
// the nominal expectation. Money stays exact in minor units; the expected
// share of a jackpot, a transcendental figure, is the one value computed in
// floating point, to 10^-12 of a minor unit.
namespace Valeur {

// The player's figures, in place of the format's.
struct Reglages {
    // Cash value over the advertised annuity, a decimal the player typed.
    std::optional<Exact::Fraction> comptant;
    // The tax rule; none: the format's first, else untaxed.
    std::optional<Impot> impot;
    // Lines sold for the draw, the player's included; none: estimated from
    // the format's published sales, else the jackpot counted unshared.
    std::optional<std::uint64_t> ventes;
};

struct Billet {
    qint64 annonce = 0;              // the advertised jackpot; 0: no jackpot tier
    Exact::Fraction ratio{ 1 };      // cash over advertised
    bool annuite = false;            // the advertised figure is an annuity
    bool ratioDuJoueur = false;
    qint64 comptant = 0;             // the cash value, rounded once
    Impot impot;                     // the rule applied
    bool impotConnu = false;         // from the player or the format
    qint64 apresImpot = 0;           // the cash a lone winner keeps
    std::optional<std::uint64_t> ventes;
    bool ventesEstimees = false;
    double part = 1;                 // a winning line's expected share
    Exact::Fraction chanceJackpot;   // per line and round
    Exact::Fraction parLigne;        // the jackpot's worth to a line, every round

    Exact::Fraction mise;            // staked per line
    Exact::Fraction nominale;        // paid back per line, the jackpot as advertised
    Exact::Fraction nette;           // after cash, tax and sharing
    Exact::Fraction sansJackpot;     // without the jackpot, after tax
    std::optional<Exact::Fraction> tauxNominal;
    std::optional<Exact::Fraction> tauxNet;
    // The advertised jackpot at which `nette` reaches `mise` with these
    // sales; none: never (past the cap, or nothing left to win).
    std::optional<qint64> equilibre;
    bool estimation = false;         // a figure rests on an estimate
};

Billet calculer(const Format& format, const Cotes::Table& table, const Cotes::Reglages& cotes, const Reglages& reglages);

// A winning line's expected share with `ventes` lines sold, each winning
// with chance `p`: (1 - (1 - p)^N) / (N p).
double part(long double p, std::uint64_t ventes);
// The share of a line chosen `fois` times as often as the average one, with
// `lambda` winners expected: (1 - e^(-w lambda)) / (w lambda).
double partPopulaire(double lambda, double fois);
// The multiples of the average line's popularity shown beside it.
inline constexpr double Popularites[] = { 0.5, 1, 2, 10 };

// Lines sold at `annonce` from the format's published sales: a straight
// line through their logarithms, or in proportion to the jackpot from a
// single figure. None without figures.
std::optional<std::uint64_t> estimerVentes(const Format& format, qint64 annonce);

// Why a line's numbers are chosen more often than the average one.
enum Motif : unsigned {
    Anniversaires = 1,  // every number 31 or less
    Suite = 2,          // an arithmetic run
    Grille = 4,         // one row or column of a playslip
    DejaSorti = 8,      // a past winning line
};
unsigned motifs(const Format& format, std::vector<int> principal, const QList<std::vector<int>>& passes = {});

} // namespace Valeur
