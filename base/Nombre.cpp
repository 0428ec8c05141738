#include "base/Nombre.h"

#include <charconv>
#include <limits>
#include <string>

double Fonctions::ValeurNumerique(const QString& texte)
{
    qsizetype i = 0;
    const qsizetype n = texte.size();
    while (i < n && (texte[i] == QLatin1Char(' ') || texte[i] == QLatin1Char('\t')))
        ++i;
    double signe = 1;
    if (i < n && (texte[i] == QLatin1Char('+') || texte[i] == QLatin1Char('-'))) {
        if (texte[i] == QLatin1Char('-'))
            signe = -1;
        ++i;
    }
    // The digits as far as they go, then converted at once: correctly
    // rounded however many there are.
    std::string chiffres;
    bool apresPoint = false;
    bool entierNonNul = false;
    for (; i < n; ++i) {
        const QChar c = texte[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            chiffres += char(c.unicode());
            entierNonNul = entierNonNul || (!apresPoint && c != QLatin1Char('0'));
        } else if (c == QLatin1Char('.') && !apresPoint) {
            chiffres += '.';
            apresPoint = true;
        } else {
            break;
        }
    }
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), valeur, std::chars_format::fixed);
    if (erreur == std::errc::result_out_of_range)
        // Too large with a non-zero whole part, too small without one.
        valeur = entierNonNul ? std::numeric_limits<double>::infinity() : 0;
    else if (erreur != std::errc())
        valeur = 0;
    return signe * valeur;
}
