#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>

// The simulation window's own figures: the counts a player may ask for, its
// presets, and draws as years. The draws themselves are the engine's.
namespace Simulation {

// The largest run a player may ask for.
constexpr std::uint64_t TiragesMax = 10'000'000'000ull;

// Draws a year brings at two draws a week.
constexpr double TiragesParAn = 104.0;

// The presets of the count, in their order: a year, a lifetime of sixty
// years, a million, and the average wait for seven matches.
constexpr std::array<std::uint64_t, 4> Prereglages = { 104, 6240, 1'000'000, 85'900'584 };

// A typed count: a whole number from 1 to TiragesMax, blanks around it
// allowed, and the locale's group separators or blanks between digits; 0
// when it is not one.
std::uint64_t lireNombre(const QString& texte, const QLocale& locale);

// The years that `tirages` draws take at TiragesParAn a year.
constexpr double annees(std::uint64_t tirages)
{
    return double(tirages) / TiragesParAn;
}

} // namespace Simulation
