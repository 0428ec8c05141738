#pragma once

#include "lottery/Exact.h"
#include "lottery/Format.h"

#include <QHash>
#include <QList>

#include <optional>

// The exact law of a format, from its drums alone: each tier's chance for
// one line, and what a line is worth on average. Overflow raises
// Erreurs::Depassement (possible only for formats far larger than any
// lottery's, or amounts far beyond any jackpot).
namespace Cotes {

// Each tier's chance for one line, a line going to the first tier it meets.
struct Table {
    QList<Exact::Fraction> paliers;
    Exact::Fraction aucun;  // no tier met
    Exact::Fraction gain;   // a tier that pays something
    // Something won by a play: in one round or another when it has several.
    Exact::Fraction gainPartie;
};

// Every joint outcome (main matches, bonus matches, second-drum matches,
// digit) with its chance: hypergeometric for each drum, the bonus balls
// among those left once the main ones are out, 1 in the digit drum's size.
Table calculer(const Format& format);

// Whether a tier's prize is worth anything.
bool paie(const Lot& lot);

// The tier that pays the jackpot, or -1.
int palierJackpot(const Format& format);

// The player's own figures, in place of the format's defaults.
struct Reglages {
    std::optional<qint64> jackpot;
    bool option = false;           // the add-on played
    QHash<int, qint64> moyennes;   // a pool's average paid per winner, by tier
};

// The jackpot in use: the player's figure, else the format's default; 0
// without a jackpot.
qint64 jackpot(const Format& format, const Reglages& reglages);
// The add-on's odds with the jackpot in use.
const QList<Facteur>& cotesOption(const Multiplicateur& option, qint64 jackpot);
// The mean factor of odds: sum of factor x weight over the sum of weights.
Exact::Fraction facteurMoyen(const QList<Facteur>& cotes);

// What a tier's prize is worth on average to one winning line, in minor
// units: a multiplier counts by its mean factor, a free play or a refund by
// the price of one play.
Exact::Fraction valeur(const Format& format, int palier, const Reglages& reglages);

// What a winning line of tier `palier` may be paid, each with its chance
// given the tier: one amount, or one a multiplier's factor.
struct Issue {
    Exact::Fraction montant;
    Exact::Fraction chance;
};
QList<Issue> issues(const Format& format, int palier, const Reglages& reglages);

// Whether what tier `palier` pays rests on a figure the sources do not
// settle: an amount flagged, a pool's average, the jackpot, or a factor
// whose odds are flagged (the multiplier's, or the add-on's when played).
// The one rule behind every star of the console, the grid and the prize
// table.
bool estimationPalier(const Format& format, int palier, const Reglages& reglages = {});

// A line's expectation, in minor units.
struct Esperance {
    Exact::Fraction valeur;              // paid back per line, every round of a play
    Exact::Fraction mise;                // staked per line, the add-on's price included when played
    std::optional<Exact::Fraction> taux; // valeur / mise; none when nothing is staked
    // Some of it rests on figures the sources do not settle: pools, the
    // jackpot, amounts or odds flagged as estimates, an estimated price.
    bool estimation = false;
};
Esperance esperance(const Format& format, const Table& table, const Reglages& reglages = {});

} // namespace Cotes
