#include "game/Tirage.h"

#include "base/Nombre.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <random>

Tirage::Verdict Tirage::verifierChoix(const QStringList& choix)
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

int Tirage::compterCorrespondances(const QStringList& choix, const Numeros& tires)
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

std::uint64_t Tirage::graine()
{
    static const std::uint64_t parProcessus = [] {
        std::random_device source;
        return (std::uint64_t(source()) << 32) ^ source();
    }();
    static std::atomic<std::uint64_t> compteur = 0;
    std::uint64_t n = compteur.fetch_add(1) + 1;
    const auto horloge = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return horloge ^ splitMix64(n) ^ std::rotl(parProcessus, 17);
}

Tirage::Generateur::Generateur(std::optional<std::uint64_t> graine)
    : m_graine(graine)
{
}

void Tirage::Generateur::reamorcer()
{
    m_xoshiro.amorcer(m_graine ? splitMix64(*m_graine) : graine());
}

double Tirage::Generateur::suivant()
{
    return double(m_xoshiro.suivant() >> 11) * 0x1.0p-53;
}

int Tirage::tirerNumero(Generateur& generateur, const QList<int>& deja)
{
    int candidat = 0;
    do {
        candidat = int(50 * generateur.suivant());
    } while (candidat == 0 || deja.contains(candidat));
    return candidat;
}

Tirage::Partie Tirage::jouer(const QStringList& choix, Generateur& generateur)
{
    Partie partie;
    partie.verdict = verifierChoix(choix);
    if (partie.verdict != Verdict::Valide)
        return partie;
    QList<int> deja;
    for (int& numero : partie.tires) {
        generateur.reamorcer();
        numero = tirerNumero(generateur, deja);
        deja.append(numero);
    }
    partie.correspondances = compterCorrespondances(choix, partie.tires);
    return partie;
}
