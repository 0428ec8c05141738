#pragma once

#include <QLocale>
#include <QString>

// The figures of the statistics: each count's share of the draws, and the
// share the game's law gives each number of matches.
namespace Statistiques {

// A count's share of the total in percent: count x 100 / total in double,
// rounded to 2 decimals with a half going to the even digit, written as the
// shortest decimal text with the locale's decimal separator and no group
// separator ("66,67", "0,12", "100"). The total must not be 0.
QString textePourcent(double compte, double total, const QLocale& locale = QLocale());

// The share in percent of the draws that match `correspondances` of seven
// picks when seven of 49 numbers are drawn: C(7,k) C(42,7-k) / C(49,7).
double partTheorique(int correspondances);

// A share in percent with four significant digits in fixed notation, so that
// even a one-in-86-million chance reads as a figure and not as 0.
QString textePart(double pourcent, const QLocale& locale = QLocale());

} // namespace Statistiques
