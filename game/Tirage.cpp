/*
 * Turns the player's seven typed picks into a checked choice, draws seven distinct numbers from 1
 * to 49, and counts how many of the picks came out. jouer runs the steps in order: it reads the
 * picks with lireChoix or takes a given Choix, then calls tirerNumero seven times with the numbers
 * drawn so far, reseeding the generator before each call, then calls compterCorrespondances. An
 * invalid verdict stops jouer before anything is drawn.
 */
#include "game/Tirage.h"

#include "base/Nombre.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <random>

QString Tirage::cleMessage(Verdict verdict)
{
    switch (verdict) {
    case Verdict::IncVal: return QStringLiteral("IncVal");
    case Verdict::MmVal: return QStringLiteral("MmVal");
    case Verdict::Valide: break;
    }
    return {};
}

Tirage::Choix Tirage::lireChoix(const QStringList& textes)
{
    Choix choix;
    // A list of any length other than seven is refused with the default IncVal verdict.
    if (textes.size() != qsizetype(choix.numeros.size()))
        return choix;
    for (std::size_t i = 0; i < choix.numeros.size(); ++i) {
        const QString& texte = textes[qsizetype(i)];
        const double v = Fonctions::ValeurNumerique(texte);
        // An empty text is refused whatever numeric value it gives. A value of 12.5 fails the
        // whole-number test, and 0 or 50 fails the range test.
        if (texte.isEmpty() || v < 1 || v > 49 || v != std::floor(v))
            return choix;
        choix.numeros[i] = int(v);
    }
    for (std::size_t i = 0; i < choix.numeros.size(); ++i) {
        for (std::size_t j = i + 1; j < choix.numeros.size(); ++j) {
            // Repeats are checked only after every value has passed, so a list with both a bad
            // value and a repeat reads IncVal. A repeat returns zeroed numbers.
            if (choix.numeros[i] == choix.numeros[j])
                return { Verdict::MmVal, {} };
        }
    }
    choix.verdict = Verdict::Valide;
    return choix;
}

int Tirage::compterCorrespondances(const Numeros& choix, const Numeros& tires)
{
    int compte = 0;
    // Each pick adds one for every drawn number equal to it. The drawn numbers are distinct, so a
    // pick counts at most once.
    for (const int c : choix) {
        for (const int t : tires) {
            if (t == c)
                ++compte;
        }
    }
    return compte;
}

Tirage::Generateur::Generateur(std::optional<std::uint64_t> graine)
    : m_graine(graine)
{
}

void Tirage::Generateur::reamorcer()
{
    m_xoshiro.amorcer(m_graine ? Xoshiro::splitMix64(*m_graine) : Xoshiro::graine());
}

double Tirage::Generateur::suivant()
{
    // The top 53 bits of the 64-bit output, times 2^-53, give a multiple of 2^-53 in [0, 1). The
    // result never reaches 1.
    return double(m_xoshiro.suivant() >> 11) * 0x1.0p-53;
}

int Tirage::tirerNumero(Generateur& generateur, const QList<int>& deja)
{
    int candidat = 0;
    do {
        // Since r is below 1, 50r stays below 50, so candidates run from 0 to 49. A candidate of 0
        // is drawn again, like any number already in deja.
        candidat = int(50 * generateur.suivant());
    } while (candidat == 0 || deja.contains(candidat));
    return candidat;
}

Tirage::Partie Tirage::jouer(const Choix& choix, Generateur& generateur)
{
    Partie partie;
    partie.verdict = choix.verdict;
    if (partie.verdict != Verdict::Valide)
        return partie;
    QList<int> deja;
    for (int& numero : partie.tires) {
        generateur.reamorcer();
        numero = tirerNumero(generateur, deja);
        deja.append(numero);
    }
    partie.correspondances = compterCorrespondances(choix.numeros, partie.tires);
    return partie;
}

Tirage::Partie Tirage::jouer(const QStringList& textes, Generateur& generateur)
{
    return jouer(lireChoix(textes), generateur);
}
