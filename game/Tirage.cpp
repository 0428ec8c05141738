#include "game/Tirage.h"

#include "base/Nombre.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <random>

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

int Tirage::CompterCorrespondances(const QStringList& choix, const Numeros& tires)
{
    int compte = 0;
    for (const QString& c : choix) {
        const double valeur = Fonctions::ValeurNumerique(c);
        for (const int t : tires) {
            if (t == valeur)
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

Tirage::Generateur::Generateur(std::optional<std::uint64_t> graine)
    : m_graine(graine)
{
}

void Tirage::Generateur::reamorcer()
{
    m_xoshiro.amorcer(m_graine ? SplitMix64(*m_graine) : Graine());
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

Tirage::Partie Tirage::Jouer(const QStringList& choix, Generateur& generateur)
{
    Partie partie;
    partie.verdict = VerifierChoix(choix);
    if (partie.verdict != Verdict::Valide)
        return partie;
    QList<int> deja;
    for (int& numero : partie.tires) {
        generateur.reamorcer();
        numero = TirerNumero(generateur, deja);
        deja.append(numero);
    }
    partie.correspondances = CompterCorrespondances(choix, partie.tires);
    return partie;
}
