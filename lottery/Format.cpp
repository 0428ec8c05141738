/*
 * Implements the format's three non-inline lookups: a text in the wanted language, the first tier
 * a line meets, and the tax on a prize.
 */
#include "lottery/Format.h"

QString Traduction::pour(const QString& code) const
{
    // Any code but "en", including an empty one, prefers French.
    const QString& voulu = code == QLatin1String("en") ? en : fr;
    const QString& autre = code == QLatin1String("en") ? fr : en;
    return voulu.isEmpty() ? autre : voulu;
}

int Format::palier(int principal_, int bonus_, int second_, bool chiffre_) const
{
    for (qsizetype i = 0; i < paliers.size(); ++i) {
        if (paliers[i].condition.admet(principal_, bonus_, second_, chiffre_))
            return int(i);
    }
    return -1;
}

Exact::Fraction Impot::sur(const Exact::Fraction& montant) const
{
    const Exact::Fraction seuil_ { Exact::Entier(seuil) };
    // A prize equal to the threshold is not taxed. Above it, a rate of 1/4 with seuil 600 on 1000
    // gives 100 with auDela and 250 without.
    if (taux.estNulle() || !(seuil_ < montant))
        return {};
    return taux * (auDela ? montant - seuil_ : montant);
}
