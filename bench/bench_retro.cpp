// The back-test of 10 lines on the 5,040 draws of the built-in Lotto 6aus49
// history, with its 10,000 random players, on every core, against a bare
// loop of the same shape: each of 10,001 players' 10 lines looked up by its
// matches against each draw's 64-bit mask, the money of the tier added;
// one thread, the shape's constants written in, then one copy on every core
// at once. Best of 3 each. Prints the seconds and the ratio against the
// bare loop's share of every core (its every-core time over the cores).
#include "historique/Epoques.h"
#include "historique/Historique.h"
#include "historique/Retro.h"
#include "engine/Noyau.h"
#include "engine/Ouvriers.h"
#include "lottery/FichierFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;
constexpr int Essais = 3;
constexpr int Joueurs = Retro::JoueursParDefaut;
constexpr int Lignes = 10;

double secondes(Horloge::time_point debut)
{
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}

// The bare loop: a tier by (matches, Superzahl) from a table, its money
// added; the players' lines drawn from xoshiro256** as 6 numbers of 49.
[[gnu::noinline]] qint64 reference(const std::vector<std::uint64_t>& tirages, const std::vector<int>& chiffres,
    const std::array<qint64, 14>& gains, std::uint64_t graine)
{
    qint64 total = 0;
    for (int j = 0; j <= Joueurs; ++j) {
        Xoshiro::Xoshiro256 g = Xoshiro::flux(graine, std::uint64_t(j));
        std::array<std::uint64_t, Lignes> lignes {};
        for (std::uint64_t& l : lignes) {
            for (int n = 0; n < 6;) {
                const std::uint64_t c = g.suivant() % 49 + 1;
                if (!(l >> c & 1)) {
                    l |= std::uint64_t(1) << c;
                    ++n;
                }
            }
        }
        for (std::size_t t = 0; t < tirages.size(); ++t) {
            for (const std::uint64_t l : lignes)
                total += gains[std::size_t(Noyau::compter(l & tirages[t]) * 2 + (chiffres[t] == 0))];
        }
    }
    return total;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FORMAT.json HISTORY.csv\n", argv[0]);
        return 2;
    }
    const QList<Epoques::Epoque> epoques = Epoques::charger(FichierFormat::charger(QString::fromLocal8Bit(argv[1])));
    const Historique::Histoire h = Historique::charger(QString::fromLocal8Bit(argv[2]), epoques);
    Retro::Demande d;
    for (int i = 0; i < Lignes; ++i)
        d.lignes.push_back({ { 1 + i, 8 + i, 15 + i, 22 + i, 29 + i, 36 + i }, {} });
    d.graine = 2026;

    double meilleur = 1e9;
    Retro::Resultat r;
    for (int e = 0; e < Essais; ++e) {
        const auto debut = Horloge::now();
        r = Retro::retro({ epoques, h, {}, {} }, d);
        meilleur = std::min(meilleur, secondes(debut));
    }

    std::vector<std::uint64_t> masques;
    std::vector<int> chiffres;
    for (const Historique::Tirage& t : h.tirages) {
        std::uint64_t m = 0;
        for (int n : t.principal)
            m |= std::uint64_t(1) << n;
        masques.push_back(m);
        chiffres.push_back(t.chiffre);
    }
    std::array<qint64, 14> gains {};
    for (std::size_t i = 6; i < gains.size(); ++i)
        gains[i] = qint64(i) * 100;
    double base = 1e9;
    double partout = 1e9;
    qint64 temoin = 0;
    const unsigned coeurs = Ouvriers::coeurs();
    for (int e = 0; e < Essais; ++e) {
        auto debut = Horloge::now();
        temoin += reference(masques, chiffres, gains, 2026);
        base = std::min(base, secondes(debut));
        // The same loop on every core at once: what the machine gives now.
        debut = Horloge::now();
        std::vector<std::thread> fils;
        std::vector<qint64> sommes(coeurs);
        for (unsigned c = 0; c < coeurs; ++c)
            fils.emplace_back([&, c] { sommes[c] = reference(masques, chiffres, gains, 2026 + c); });
        for (std::thread& f : fils)
            f.join();
        partout = std::min(partout, secondes(debut));
        for (qint64 x : sommes)
            temoin += x;
    }
    std::printf("back-test: %d draws, %d lines, %d random players: %.3f s on %u cores (rank %d)\n", r.tirages, r.lignes,
        Joueurs, meilleur, coeurs, r.rang.rang);
    std::printf("bare loop: %.3f s on one thread; on every core at once, %.3f s for one copy each\n", base, partout);
    std::printf("ratio against the bare loop's share of every core (%.3f s): %.2f (checksum %lld)\n", partout / coeurs,
        meilleur / (partout / coeurs), temoin);
    return 0;
}
