// Lifetimes of a habit against a bare loop of the same shape: 10,000
// lifetimes of two fixed EuroMillions lines twice a week for 50 years, both
// on every core. Then the same habit in the lifetime view: the longest wait
// between two turns of the event loop, and how long Cancel takes.
#include "bench/Banc.h"
#include "lottery/FichierFormat.h"
#include "engine/Noyau.h"
#include "engine/Vies.h"
#include "windows/Vies1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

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
    Xoshiro::Xoshiro256 g;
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

// The view on `habitude`, played with `vies` lifetimes. A zero timer fires
// at every turn of the event loop and keeps the longest wait between two;
// the run ends when the view no longer plays, and the loop turns a further
// 300 ms so that the results' painting counts. With `annulerApres`, Cancel
// is clicked that many ms after the start and `annulation` is the time from
// the click to the view's end of the run.
struct Tour {
    double pire = 0;         // ms
    double secondes = 0;     // the run
    double annulation = 0;   // ms
};

Tour dansLaVue(Contexte& contexte, const Vies::Habitude& habitude, std::uint64_t vies, int annulerApres = -1)
{
    QPointer<Vies1> vue = new Vies1(contexte, habitude, { habitude.format });
    vue->fixerGraine(24);
    vue->fixerVies(vies);
    vue->show();
    QCoreApplication::processEvents();
    QElapsedTimer chrono;
    qint64 precedent = 0, pire = 0, fin = -1, clic = -1;
    Tour t;
    QTimer tour;
    tour.setInterval(0);
    QObject::connect(&tour, &QTimer::timeout, [&] {
        const qint64 maintenant = chrono.nsecsElapsed();
        pire = std::max(pire, maintenant - precedent);
        precedent = maintenant;
        if (fin < 0 && !vue->enCours()) {
            fin = maintenant;
            if (clic >= 0)
                t.annulation = double(fin - clic) / 1e6;
            QTimer::singleShot(300, qApp, &QCoreApplication::quit);
        }
    });
    if (annulerApres >= 0) {
        QTimer::singleShot(annulerApres, vue, [&] {
            clic = chrono.nsecsElapsed();
            vue->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        });
    }
    vue->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    chrono.start();
    tour.start();
    QCoreApplication::exec();
    t.pire = double(pire) / 1e6;
    t.secondes = double(fin) / 1e9;
    delete vue;
    return t;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QString chemin = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build-release/bin/Formats/euromillions.json");
    const Format format = FichierFormat::charger(chemin);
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
    std::fflush(stdout);

    // The view, with the language files of the program's folder.
    QDir dossier = QFileInfo(chemin).absoluteDir();
    dossier.cdUp();
    Banc banc(dossier.absolutePath());
    const Tour vue = dansLaVue(banc.contexte, d.habitude, NombreVies);
    std::printf("view_run_s %.3f\nview_longest_event_gap_ms %.2f\n", vue.secondes, vue.pire);
    double annulation = 0;
    for (int e = 0; e < 5; ++e)
        annulation = std::max(annulation, dansLaVue(banc.contexte, d.habitude, NombreVies, 300).annulation);
    std::printf("view_cancel_ms %.2f\n", annulation);
    // Many short lifetimes: the results built at the end weigh most.
    Vies::Habitude courtes = d.habitude;
    courtes.tirages = 104;
    const Tour million = dansLaVue(banc.contexte, courtes, Vies::ViesMax);
    std::printf("view_million_run_s %.3f\nview_million_longest_event_gap_ms %.2f\n", million.secondes, million.pire);
    return puits == 0 && nets[0] == 0;
}
