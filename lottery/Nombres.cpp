/*
 * Formats shares and dates for the chosen locale. A small share becomes a "1 in N" text from the
 * language file, and any other share becomes a percentage whose sign placement depends on the
 * locale's language.
 */
#include "lottery/Nombres.h"

#include "base/Sections.h"
#include "files/Profil.h"

#include <cmath>

QString Nombres::pourcent(const QString& chiffres, const QLocale& locale)
{
    return chiffres + (locale.language() == QLocale::French ? QStringLiteral("\u00A0%") : QStringLiteral("%"));
}

QString Nombres::pourcent(double part, int decimales, const QLocale& locale)
{
    return pourcent(locale.toString(part * 100, 'f', decimales), locale);
}

QString Nombres::part(double part, const FichierLangue& langue, const QLocale& locale)
{
    // Zero, negative and NaN shares fail this test and fall back to a percentage.
    if (!(part > 0 && part < PartRare))
        return pourcent(part, 1, locale);
    double n = std::round(1 / part);
    const int chiffres = int(std::floor(std::log10(n))) + 1;
    // For example, p = 1/12345 gives n = 12345, which has five digits, so the step is 100 and N
    // reads 12300.
    if (chiffres > 3) {
        const double pas = std::pow(10.0, chiffres - 3);
        n = std::round(n / pas) * pas;
    }
    return langue.TexteLangue(Sections::Formats, QStringLiteral("UnSur")).arg(locale.toString(qulonglong(n)));
}

QString Nombres::date(const QDate& d, const QLocale& locale)
{
    return d.toString(locale.language() == QLocale::French ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("yyyy-MM-dd"));
}
