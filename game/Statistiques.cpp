#include "game/Statistiques.h"

#include <cfloat>
#include <cmath>

namespace {

QLocale sansGroupes(QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

double combinaisons(int n, int k)
{
    double c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

} // namespace

QString Statistiques::textePourcent(double compte, double total, const QLocale& locale)
{
    const double centiemes = compte * 100 / total * 100;
    // x.xx5 has no exact double: a result within a few units of the last
    // place of a half is taken as that half, else 23 draws of 4000 would
    // round 0,575 down.
    const double plancher = std::floor(centiemes);
    double arrondi;
    if (std::fabs(centiemes - plancher - 0.5) <= 8 * DBL_EPSILON * std::fabs(centiemes))
        arrondi = std::fmod(plancher, 2) == 0 ? plancher : plancher + 1;
    else
        arrondi = std::nearbyint(centiemes);
    // + 0.0 turns -0 into 0.
    return sansGroupes(locale).toString(arrondi / 100 + 0.0, 'f', QLocale::FloatingPointShortest);
}

double Statistiques::partTheorique(int correspondances)
{
    return combinaisons(7, correspondances) * combinaisons(42, 7 - correspondances) / combinaisons(49, 7) * 100;
}

QString Statistiques::textePart(double pourcent, const QLocale& locale)
{
    const double grandeur = std::fabs(pourcent);
    const int decimales = grandeur > 0 && grandeur < DBL_MAX ? qMax(0, 3 - static_cast<int>(std::floor(std::log10(grandeur)))) : 0;
    return sansGroupes(locale).toString(pourcent, 'f', decimales);
}
