// The engine of every format against bare loops of the same shapes, and the
// game's own seven of 49 against the simulation engine of before.
#include "engine/Moteur.h"
#include "tests/support/SeptSur49.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;
__extension__ using U128 = unsigned __int128;

int compter(std::uint64_t m)
{
    return std::popcount(m);
}
int compter(U128 m)
{
    return std::popcount(std::uint64_t(m)) + std::popcount(std::uint64_t(m >> 64));
}

// The bare loop: one drum of N numbers, K balls and B bonus balls after
// them, candidates of `Bits` bits cut from xoshiro256**'s words and rejected
// when 0, above N or already drawn; a second drum of N2 numbers with K2 balls
// the same way when K2 > 0; one fixed line, counted by its matches.
template <class M, int N, int K, int B, int Bits, int N2 = 0, int K2 = 0, int Bits2 = 1>
[[gnu::noinline]] std::uint64_t reference(std::uint64_t graine, M choix, std::uint64_t choix2, std::uint64_t tirages)
{
    std::array<std::uint64_t, (K + 1) * (B + 1) * (K2 + 1)> comptes {};
    Xoshiro::Xoshiro256 g;
    g.amorcer(graine);
    for (std::uint64_t t = 0; t < tirages; ++t) {
        M tout = 0, principal = 0;
        int n = 0;
        while (n < K + B) {
            std::uint64_t mot = g.suivant();
            for (int i = 0; i < 64 / Bits && n < K + B; ++i, mot >>= Bits) {
                const unsigned c = unsigned(mot & ((1u << Bits) - 1));
                if (c >= 1 && c <= N && !(tout >> c & 1)) {
                    tout |= M(1) << c;
                    if (++n == K)
                        principal = tout;
                }
            }
        }
        std::uint64_t second = 0;
        for (int n2 = 0; n2 < K2;) {
            std::uint64_t mot = g.suivant();
            for (int i = 0; i < 64 / Bits2 && n2 < K2; ++i, mot >>= Bits2) {
                const unsigned c = unsigned(mot & ((1u << Bits2) - 1));
                if (c >= 1 && c <= N2 && !(second >> c & 1)) {
                    second |= std::uint64_t(1) << c;
                    ++n2;
                }
            }
        }
        const int p = compter(principal & choix);
        const int b = B > 0 ? compter((tout ^ principal) & choix) : 0;
        const int s = K2 > 0 ? compter(second & choix2) : 0;
        ++comptes[std::size_t((p * (B + 1) + b) * (K2 + 1) + s)];
    }
    return comptes[0];
}

template <class F> double meilleurDebit(std::uint64_t tirages, int essais, F&& f)
{
    double meilleur = 0;
    for (int e = 0; e < essais; ++e) {
        const auto debut = Horloge::now();
        f();
        const double secondes = std::chrono::duration<double>(Horloge::now() - debut).count();
        meilleur = std::max(meilleur, double(tirages) / secondes);
    }
    return meilleur;
}

// The reference on every core at once, one independent loop a thread.
template <class F> void surChaqueCoeur(unsigned coeurs, F&& f)
{
    std::vector<std::thread> threads;
    for (unsigned c = 0; c < coeurs; ++c)
        threads.emplace_back([&, c] { f(c); });
    for (std::thread& t : threads)
        t.join();
}

// A format of `taille` numbers with `tires` drawn and picked, `bonus` after
// them, and a second drum when `taille2` > 0: a tier for every count of
// main matches from 2 up, with and without the bonus or second matches.
Format forme(int taille, int tires, int bonus, int taille2 = 0, int tires2 = 0)
{
    Format f;
    f.devise = QStringLiteral("EUR");
    f.prix = 200;
    f.principal = { taille, tires, tires, {} };
    f.bonus = bonus;
    if (taille2 > 0)
        f.second = Tambour { taille2, tires2, tires2, {} };
    const int extra = std::max(bonus, tires2);
    for (int p = tires; p >= 2; --p) {
        for (int e = extra; e >= 0; --e) {
            Palier palier;
            palier.condition.principal = compte(p);
            if (bonus > 0)
                palier.condition.bonus = compte(e);
            if (tires2 > 0)
                palier.condition.second = compte(e);
            palier.lot.type = Lot::Type::Fixe;
            palier.lot.montant = 100 * (p + e);
            f.paliers.append(palier);
        }
    }
    return f;
}

Moteur::Demande demande(
    const Format& f, std::vector<int> principal, std::vector<int> second, std::uint64_t tirages, std::uint64_t graine)
{
    Moteur::Demande d;
    d.format = f;
    d.lignes = { Moteur::Choix { std::move(principal), std::move(second) } };
    d.tirages = tirages;
    d.graine = graine;
    return d;
}

template <class M> M masque(std::initializer_list<int> numeros)
{
    M m = 0;
    for (int n : numeros)
        m |= M(1) << n;
    return m;
}

} // namespace

int main()
{
    constexpr std::uint64_t Tirages = 30'000'000;
    constexpr int Essais = 3;
    const unsigned coeurs = Moteur::Execution::coeurs();
    std::uint64_t puits = 0;
    std::printf("cores %u\n", coeurs);

    // Each shape: the reference on one thread, on every core at once, and
    // the engine on every core.
    const auto mesurer = [&](const char* nom, const Moteur::Demande& d, auto&& ref) {
        const double seul = meilleurDebit(Tirages, Essais, [&] { puits += ref(1, Tirages); });
        const double tous = meilleurDebit(Tirages, Essais,
            [&] { surChaqueCoeur(coeurs, [&](unsigned c) { puits += ref(10 + c, Tirages / coeurs); }); });
        const double moteur = meilleurDebit(Tirages, Essais, [&] { puits += Moteur::jouer(d).comptes[0]; });
        std::printf(
            "%s_reference_single %.0f\n%s_reference_all %.0f\n%s_engine_all %.0f\n", nom, seul, nom, tous, nom, moteur);
        std::fflush(stdout);
    };

    mesurer("bonus", demande(forme(59, 6, 1), { 3, 11, 19, 27, 35, 43 }, {}, Tirages, 2),
        [](std::uint64_t graine, std::uint64_t n) {
            return reference<std::uint64_t, 59, 6, 1, 6>(
                graine, masque<std::uint64_t>({ 3, 11, 19, 27, 35, 43 }), 0, n);
        });
    mesurer("two_drums", demande(forme(50, 5, 0, 12, 2), { 3, 11, 19, 27, 35 }, { 4, 9 }, Tirages, 3),
        [](std::uint64_t graine, std::uint64_t n) {
            return reference<std::uint64_t, 50, 5, 0, 6, 12, 2, 4>(
                graine, masque<std::uint64_t>({ 3, 11, 19, 27, 35 }), masque<std::uint64_t>({ 4, 9 }), n);
        });
    mesurer("ninety", demande(forme(90, 6, 1), { 3, 17, 29, 44, 61, 88 }, {}, Tirages, 4),
        [](std::uint64_t graine, std::uint64_t n) {
            return reference<U128, 90, 6, 1, 7>(graine, masque<U128>({ 3, 17, 29, 44, 61, 88 }), 0, n);
        });

    // The game's own seven of 49, no money: the engine of every format
    // against the simulation's own, both on every core.
    Format classique;
    classique.principal = { 49, 7, 7, {} };
    for (int k = 7; k >= 1; --k) {
        Palier p;
        p.condition.principal = compte(k);
        classique.paliers.append(p);
    }
    const Moteur::Demande sept = demande(classique, { 3, 11, 19, 27, 35, 43, 49 }, {}, Tirages, 5);
    const std::uint64_t choix = SeptSur49::masqueChoix({ 3, 11, 19, 27, 35, 43, 49 });
    double avant = 0, apres = 0;
    // Alternated, so that a change of load weighs on both.
    for (int e = 0; e < Essais; ++e) {
        avant = std::max(
            avant, meilleurDebit(Tirages, 1, [&] { puits += SeptSur49::jouer(5, choix, Tirages).comptes[0]; }));
        apres = std::max(apres, meilleurDebit(Tirages, 1, [&] { puits += Moteur::jouer(sept).comptes[0]; }));
    }
    std::printf("classic_simulation_all %.0f\nclassic_engine_all %.0f\n", avant, apres);
    return puits == 0;  // keeps the counts alive
}
