#pragma once

#include "lottery/Cotes.h"
#include "lottery/Format.h"
#include "engine/Vies.h"

#include <QList>

#include <optional>
#include <vector>

// Habits of play set side by side for the same money a year: the variants
// a base habit could take on its budget, and what each changes in what a
// lifetime of play brings, and what none of them changes.
namespace Comparaison {

// Habits set side by side at most.
constexpr std::size_t HabitudesMax = 4;
// The shares of the group a syndicate variant joins.
constexpr int PartsSyndicat = 10;

enum class Sorte {
    Base,
    PlusDeLignes,  // the week's lines on one draw
    AutreFormat,   // the same currency, the closest price of a play
    AvecOption,
    SansOption,
    Syndicat,      // 1 share of a group playing PartsSyndicat times the lines
    Roue,          // a full wheel of `roue` numbers
};

struct Proposition {
    Sorte sorte = Sorte::Base;
    Vies::Habitude habitude;
    int roue = 0;
};

// What a draw costs the group; what a year costs the player.
qint64 coutTirage(const Vies::Habitude& habitude);
qint64 depenseAnnuelle(const Vies::Habitude& habitude);

// The base first, then the variants that can be played on its budget, each
// spending within one play's price a draw of the base's money a year.
// `formats`: those another format may be taken from.
std::vector<Proposition> proposer(const Vies::Habitude& base, const QList<Format>& formats);

// The wheel closest to `budget` a year: its numbers and draws a week (at
// most `parSemaine`); none when no wheel fits.
struct ChoixRoue {
    int nombre = 0;
    int parSemaine = 0;
    qint64 depense = 0;
};
std::optional<ChoixRoue> choisirRoue(const Format& format, bool option, int parSemaine, qint64 budget);

// A habit's figures.
struct Colonne {
    qint64 depenseAnnuelle = 0;
    qint64 depense = 0;  // in a lifetime
    // Paid back per unit staked, exact; none without stakes.
    std::optional<Exact::Fraction> taux;
    bool estimation = false;
    // Every prize that can be won is a set amount (the jackpot's when given).
    bool fixes = false;
    qint64 p5 = 0, p95 = 0;
    // What tells habits apart: the median net, and the share of lifetimes
    // that end ahead.
    qint64 mediane = 0;
    double devant = 0;
    // The chance of any prize, and of the top tier, over a lifetime; whether
    // it takes the lines as independent and only comes close.
    double chanceGain = 0;
    double chanceHaut = 0;
    bool approche = false;
};
Colonne colonne(const Vies::Habitude& habitude, const Vies::Resultat& resultat);

enum class Sujet { Ecart, ChanceGain, ChanceHaut, Perte };
enum class Etat { Change, NeChangePas, Incertain };
struct Constat {
    Sujet sujet;
    Etat etat;
};
// What changes from one habit to the other and what does not: the spread,
// the chances of any prize and of the top tier, and the loss per unit
// staked, which only stays put when every prize is fixed and the return
// rates equal; uncertain when some prize is not fixed.
std::vector<Constat> constats(const std::vector<Colonne>& colonnes);

} // namespace Comparaison
