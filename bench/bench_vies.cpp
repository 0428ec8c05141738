// Lifetimes of a habit against a bare loop of the same shape: 10,000
// lifetimes of two fixed EuroMillions lines twice a week for 50 years, both
// on every core.
#include "game/FichierFormat.h"
#include "game/Noyau.h"
#include "game/Vies.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;

constexpr std::uint64_t NombreVies = 10'000;
constexpr std::uint64_t Tirages = 50 * 52 * 2;
constexpr int Essais = 3;

// The bare loop: a lifetime is `Tirages` draws of 5 of 50 and 2 of 12,
// candidates cut from xoshiro256**'s words (6 and 4 bits) and rejected when
// 0, above the drum's size or already drawn; each of two fixed lines looks
// its money up by its matches, and marks the tiers it met. Each lifetime's
// net is kept.
const std::array<std::vector<int>, 2> Principal = { std::vector<int> { 3, 11, 19, 27, 35 }, { 5, 14, 22, 38, 47 } };
const std::array<std::vector<int>, 2> Second = { std::vector<int> { 3, 9 }, { 1, 12 } };

std::uint64_t masque(const std::vector<int>& numeros)
{
    std::uint64_t m = 0;
    for (int n : numeros)
        m |= std::uint64_t(1) << n;
    return m;
}

[[gnu::noinline]] void reference(std::uint64_t graine, std::uint64_t vies, const std::array<qint64, 18>& montants,
    const std::array<std::uint8_t, 18>& paliers, qint64 cout, std::uint64_t* nets, std::uint64_t& marques)
{
    const std::array<std::uint64_t, 2> principal_ = { masque(Principal[0]), masque(Principal[1]) };
    const std::array<std::uint64_t, 2> second_ = { masque(Second[0]), masque(Second[1]) };
    Tirage::Xoshiro256 g;
    g.amorcer(graine);
    for (std::uint64_t v = 0; v < vies; ++v) {
        qint64 gagne = 0;
        std::uint64_t atteints = 0;
        for (std::uint64_t t = 0; t < Tirages; ++t) {
            std::uint64_t principal = 0;
            for (int n = 0; n < 5;) {
                std::uint64_t mot = g.suivant();
                for (int i = 0; i < 10 && n < 5; ++i, mot >>= 6) {
                    const unsigned c = unsigned(mot & 63);
                    if (c >= 1 && c <= 50 && !(principal >> c & 1)) {
                        principal |= std::uint64_t(1) << c;
                        ++n;
                    }
                }
            }
            std::uint64_t second = 0;
            for (int n = 0; n < 2;) {
                std::uint64_t mot = g.suivant();
                for (int i = 0; i < 16 && n < 2; ++i, mot >>= 4) {
                    const unsigned c = unsigned(mot & 15);
                    if (c >= 1 && c <= 12 && !(second >> c & 1)) {
                        second |= std::uint64_t(1) << c;
                        ++n;
                    }
                }
            }
            for (int l = 0; l < 2; ++l) {
                const auto i = std::size_t(std::popcount(principal & principal_[std::size_t(l)]) * 3
                    + std::popcount(second & second_[std::size_t(l)]));
                gagne += montants[i];
                atteints |= std::uint64_t(1) << paliers[i];
            }
        }
        nets[v] = std::uint64_t(gagne - cout * qint64(Tirages));
        marques |= atteints;
    }
}

template <class F> double meilleur(F&& f)
{
    double m = 0;
    for (int e = 0; e < Essais; ++e) {
        const auto debut = Horloge::now();
        f();
        m = std::max(m, double(NombreVies * Tirages) / std::chrono::duration<double>(Horloge::now() - debut).count());
    }
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    const Format format = FichierFormat::charger(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                          : QStringLiteral("build-release/bin/Formats/euromillions.json"));
    // Each count of matches' money and tier, as the kernel's rules have them.
    const Noyau::Regles r = Noyau::regles(format);
    std::array<qint64, 18> montants {};
    std::array<std::uint8_t, 18> paliers {};
    for (int p = 0; p <= 5; ++p) {
        for (int s = 0; s <= 2; ++s) {
            const int palier = r.paliers[std::size_t(p * r.pasPrincipal + s * r.pasSecond)];
            montants[std::size_t(p * 3 + s)] = r.montants[std::size_t(palier * r.facteurs)];
            paliers[std::size_t(p * 3 + s)] = std::uint8_t(palier);
        }
    }

    Vies::Demande d;
    d.habitude.format = format;
    d.habitude.lignes = { Moteur::Choix { Principal[0], Second[0] }, Moteur::Choix { Principal[1], Second[1] } };
    d.habitude.tirages = Tirages;
    d.habitude.parSemaine = 2;
    d.vies = NombreVies;
    d.graine = 24;

    const unsigned coeurs = Moteur::Execution::coeurs();
    std::vector<std::uint64_t> nets(NombreVies);
    std::uint64_t puits = 0;
    const double seul = meilleur([&] {
        // One thread, a share of the lifetimes, scaled by meilleur() as if all.
        reference(1, NombreVies / coeurs, montants, paliers, r.prixPartie, nets.data(), puits);
    }) / coeurs;
    const double tous = meilleur([&] {
        std::vector<std::thread> threads;
        for (unsigned c = 0; c < coeurs; ++c) {
            threads.emplace_back([&, c] {
                std::uint64_t marques = 0;
                const std::uint64_t debut = NombreVies * c / coeurs, fin = NombreVies * (c + 1) / coeurs;
                reference(10 + c, fin - debut, montants, paliers, r.prixPartie, nets.data() + debut, marques);
            });
        }
        for (std::thread& t : threads)
            t.join();
    });
    const double vies = meilleur([&] { puits += std::uint64_t(Vies::jouer(d).moyenne); });
    std::printf("cores %u\nlifetimes_reference_single %.0f\nlifetimes_reference_all %.0f\nlifetimes_engine_all %.0f\n",
        coeurs, seul, tous, vies);
    return puits == 0 && nets[0] == 0;
}
