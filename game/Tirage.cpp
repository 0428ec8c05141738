#include "game/Tirage.h"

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

namespace {

// SplitMix64: spreads any 64-bit value over the whole state.
std::uint64_t melanger(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotation(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

void Tirage::Generateur::reamorcer()
{
    static const std::uint64_t parProcessus = [] {
        std::random_device source;
        return (std::uint64_t(source()) << 32) ^ source();
    }();
    static std::uint64_t compteur = 0;
    const auto horloge = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::uint64_t graine = horloge ^ melanger(++compteur) ^ rotation(parProcessus, 17);
    for (std::uint64_t& mot : m_etat)
        mot = melanger(graine);
}

double Tirage::Generateur::suivant()
{
    const std::uint64_t resultat = rotation(m_etat[1] * 5, 7) * 9;
    const std::uint64_t t = m_etat[1] << 17;
    m_etat[2] ^= m_etat[0];
    m_etat[3] ^= m_etat[1];
    m_etat[1] ^= m_etat[2];
    m_etat[0] ^= m_etat[3];
    m_etat[2] ^= t;
    m_etat[3] = rotation(m_etat[3], 45);
    return double(resultat >> 11) * 0x1.0p-53;
}

int Tirage::TirerNumero(Generateur& generateur, const QList<int>& deja)
{
    int candidat = 0;
    do {
        candidat = int(50 * generateur.suivant());
    } while (candidat == 0 || deja.contains(candidat));
    return candidat;
}
