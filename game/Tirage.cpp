#include "game/Tirage.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <random>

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

Tirage::Verdict Tirage::VerifierChoix(const QStringList& choix)
{
    QList<double> valeurs;
    for (const QString& texte : choix) {
        const double v = Fonctions::ValeurNumerique(texte);
        if (texte.isEmpty() || v < 1 || v > 49 || v != std::floor(v))
            return Verdict::IncVal;
        valeurs.append(v);
    }
    for (qsizetype i = 0; i < valeurs.size(); ++i) {
        for (qsizetype j = i + 1; j < valeurs.size(); ++j) {
            if (valeurs[i] == valeurs[j])
                return Verdict::MmVal;
        }
    }
    return Verdict::Valide;
}

int Tirage::CompterCorrespondances(const QStringList& choix, const QStringList& tires)
{
    int compte = 0;
    for (const QString& c : choix) {
        const double valeur = Fonctions::ValeurNumerique(c);
        for (const QString& t : tires) {
            if (Fonctions::ValeurNumerique(t) == valeur)
                ++compte;
        }
    }
    return compte;
}

std::uint64_t Tirage::Graine()
{
    static const std::uint64_t parProcessus = [] {
        std::random_device source;
        return (std::uint64_t(source()) << 32) ^ source();
    }();
    static std::atomic<std::uint64_t> compteur = 0;
    std::uint64_t n = compteur.fetch_add(1) + 1;
    const auto horloge = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return horloge ^ SplitMix64(n) ^ std::rotl(parProcessus, 17);
}

void Tirage::Generateur::reamorcer()
{
    m_xoshiro.amorcer(Graine());
}

double Tirage::Generateur::suivant()
{
    return double(m_xoshiro.suivant() >> 11) * 0x1.0p-53;
}

int Tirage::TirerNumero(Generateur& generateur, const QList<int>& deja)
{
    int candidat = 0;
    do {
        candidat = int(50 * generateur.suivant());
    } while (candidat == 0 || deja.contains(candidat));
    return candidat;
}
