#pragma once

#include "engine/Moteur.h"
#include "engine/Vies.h"
#include "lottery/Format.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// What a player asks of the engine, checked once for every front end: each
// check returns a verdict, what is wrong with the figures that tell it,
// which the console and the windows each put in their own words. The engine
// keeps its own last guard.
namespace Demandes {

// Draws a week: twice a day at most.
inline constexpr int ParSemaineMax = 14;
inline constexpr std::uint64_t AnneesMax = 10'000;

enum class Faute {
    Aucune,
    NumerosCompte,    // figures: numbers given, numbers a line takes
    NumerosBornes,    // figures: the number, the drum's size
    NumerosDouble,    // figures: the number given twice
    SansSecond,       // numbers for a second drum the format lacks
    SecondManquant,   // figures: the second drum's numbers a line takes
    ChoixTrop,        // figures: lines picked, lines played
    Lignes,           // figures: lines, LignesMax
    LignesParPartie,  // figures: lines, lines a play
    ParSemaine,       // figures: draws a week, ParSemaineMax
    Annees,           // figures: years, AnneesMax
    Tirages,          // figures: draws, the most allowed
    Roue,             // figures: numbers, a line's, the drum's size, LignesMax, lines a play
    Part,             // figures: k, n, Vies::PartsMax
    Vies,             // figures: lifetimes, Vies::ViesMax
    SansJackpot,      // a jackpot for a format that has none
    SansOption,       // an add-on for a format that has none
    Depense,          // figures: draws, lines (the spending passes 64 bits)
    Plafond,          // figures: the jackpot, the format's cap
    SommeUnique,      // a cash ratio for a jackpot paid as a lump sum
};

struct Verdict {
    Faute faute = Faute::Aucune;
    std::vector<qint64> figures;
    // For the picks: 0 for the main drum, 1 for the second.
    int tambour = 0;

    bool accepte() const { return faute == Faute::Aucune; }
};

// A line's numbers of one drum (`tambour` 0: main, 1: second): as many as a
// line takes, each from 1 to the drum's size, none twice.
Verdict numeros(const Format& format, int tambour, const std::vector<int>& nombres);
// A whole line: each drum's numbers; `avecSecond` when the player gave a
// second drum's part at all.
Verdict ligne(const Format& format, const Moteur::Choix& choix, bool avecSecond);
// Lines a draw: 1 to LignesMax, in whole plays, at least as many as picked.
Verdict lignes(const Format& format, std::uint64_t lignes, std::uint64_t choisies = 0);
Verdict parSemaine(std::uint64_t parSemaine);
// Years of `parSemaine` draws a week, within `tiragesMax` draws; the
// draws in `tirages`.
Verdict annees(std::uint64_t annees, int parSemaine, std::uint64_t tiragesMax, std::uint64_t& tirages);
Verdict tirages(std::uint64_t tirages, std::uint64_t tiragesMax);
// A full wheel of `nombre` numbers.
Verdict roue(const Format& format, std::uint64_t nombre);
// k of a syndicate's n shares.
Verdict part(std::uint64_t k, std::uint64_t n);
Verdict vies(std::uint64_t vies);
// A jackpot or an add-on asked of the format.
Verdict jackpot(const Format& format);
// A jackpot of `montant` minor units: within the format's cap.
Verdict jackpot(const Format& format, qint64 montant);
// A cash ratio: only for a jackpot paid as an annuity.
Verdict comptant(const Format& format);
Verdict option(const Format& format);
// What `tirages` draws of `lignes` lines spend, the add-on's price
// included when played, within 64-bit money.
Verdict depense(const Format& format, std::uint64_t tirages, std::uint64_t lignes, bool avecOption);

} // namespace Demandes
