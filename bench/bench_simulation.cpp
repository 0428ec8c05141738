// The simulation's throughput against the simplest fast loop for the same
// law, and how long the event loop waits while a run goes on.
#include "bench/Banc.h"
#include "windows/Simulation1.h"
#include "tests/support/SeptSur49.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Horloge = std::chrono::steady_clock;

// The reference: one thread, a 64-bit mask of the drawn numbers, candidates
// cut six bits at a time from the generator's words, rejected when 0, above
// 49 or already drawn, the matches by a population count.
[[gnu::noinline]] std::array<std::uint64_t, 8> reference(std::uint64_t graine, std::uint64_t choix, std::uint64_t tirages)
{
    std::array<std::uint64_t, 8> comptes {};
    Xoshiro::Xoshiro256 generateur;
    generateur.amorcer(graine);
    for (std::uint64_t t = 0; t < tirages; ++t) {
        std::uint64_t masque = 0;
        int tires = 0;
        while (tires < 7) {
            std::uint64_t mot = generateur.suivant();
            for (int i = 0; i < 10 && tires < 7; ++i, mot >>= 6) {
                const unsigned c = unsigned(mot & 63);
                if (c >= 1 && c <= 49 && !(masque >> c & 1)) {
                    masque |= std::uint64_t(1) << c;
                    ++tires;
                }
            }
        }
        ++comptes[std::popcount(masque & choix)];
    }
    return comptes;
}

template <class F>
double meilleurDebit(std::uint64_t tirages, int essais, F&& f)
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

// The longest wait between two turns of the event loop while the window runs
// `tirages` draws: a zero timer fires at every turn.
double plusLongueAttente(std::uint64_t tirages, double& secondes)
{
    Banc banc;
    // Deleted on close, which the application's quit brings.
    QPointer<Simulation1> fenetre = new Simulation1(banc.contexte, [] { return QStringList { "3", "11", "19", "27", "35", "43", "49" }; });
    fenetre->show();
    fenetre->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QString::number(tirages));
    QElapsedTimer chrono;
    qint64 precedent = 0, pire = 0;
    QTimer tour;
    tour.setInterval(0);
    QObject::connect(&tour, &QTimer::timeout, [&] {
        const qint64 maintenant = chrono.nsecsElapsed();
        pire = std::max(pire, maintenant - precedent);
        precedent = maintenant;
        if (!fenetre->enCours())
            QCoreApplication::quit();
    });
    fenetre->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    chrono.start();
    tour.start();
    QCoreApplication::exec();
    secondes = chrono.nsecsElapsed() / 1e9;
    delete fenetre;
    return pire / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const std::uint64_t choix = SeptSur49::masqueChoix({ 3, 11, 19, 27, 35, 43, 49 });
    constexpr std::uint64_t Tirages = 50'000'000;
    const unsigned coeurs = SeptSur49::Moteur::coeurs();

    std::array<std::uint64_t, 8> puits {};
    const double ref = meilleurDebit(Tirages, 3, [&] { puits = reference(1, choix, Tirages); });
    const double moteur = meilleurDebit(Tirages, 3, [&] { puits = SeptSur49::jouer(2, choix, Tirages).comptes; });
    const double seul = meilleurDebit(Tirages, 3, [&] { puits = SeptSur49::jouer(3, choix, Tirages, 1).comptes; });
    // For context: the reference on every core at once, one independent
    // loop a thread, shows what the machine gives when others share it.
    const double refParallele = meilleurDebit(Tirages, 3, [&] {
        std::vector<std::array<std::uint64_t, 8>> parts(coeurs);
        std::vector<std::thread> threads;
        for (unsigned c = 0; c < coeurs; ++c)
            threads.emplace_back([&, c] { parts[c] = reference(10 + c, choix, Tirages / coeurs); });
        for (std::thread& t : threads)
            t.join();
        puits = parts.front();
    });
    std::printf("cores %u\n", coeurs);
    std::printf("reference_all %.0f\n", refParallele);
    std::printf("reference_single %.0f\n", ref);
    std::printf("engine_single %.0f\n", seul);
    std::printf("engine_all %.0f\n", moteur);
    std::printf("ratio %.3f\n", moteur / (ref * coeurs));

    const auto debut = Horloge::now();
    puits = SeptSur49::jouer(4, choix, 85'900'584).comptes;
    std::printf("wait_for_seven_s %.3f\n", std::chrono::duration<double>(Horloge::now() - debut).count());

    double secondes = 0;
    const double attente = plusLongueAttente(85'900'584, secondes);
    std::printf("window_run_s %.3f\n", secondes);
    std::printf("longest_event_gap_ms %.2f\n", attente);
    return puits[0] == 0;  // keeps the counts alive
}
