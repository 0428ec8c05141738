#include "base/Nombre.h"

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
    double mantisse = 0;
    double diviseur = 1;
    bool apresPoint = false;
    for (; i < n; ++i) {
        const QChar c = texte[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            mantisse = mantisse * 10 + (c.unicode() - '0');
            if (apresPoint)
                diviseur *= 10;
        } else if (c == QLatin1Char('.') && !apresPoint) {
            apresPoint = true;
        } else {
            break;
        }
    }
    const double valeur = mantisse / diviseur;
    return signe * valeur;
}
