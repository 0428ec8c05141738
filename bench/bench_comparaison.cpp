// The comparison window against the lifetime runs of the same habits: two
// fixed EuroMillions lines twice a week for 50 years and the variants the
// window ticks on opening, 10,000 lifetimes each. The baseline is each
// compared habit played alone by the lifetime engine, one after the other,
// in the same run; for context, the base habit's run times the habits.
#include "bench/Banc.h"
#include "engine/Vies.h"
#include "lottery/Catalogue.h"
#include "windows/Comparaison1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Lifetimes per habit; a second command-line argument replaces it.
std::uint64_t NombreVies = 10'000;
// Each timing keeps the best of three trials, the one least disturbed by the machine.
constexpr int Essais = 3;

double secondes(const Vies::Habitude& habitude)
{
    Vies::Demande d;
    d.habitude = habitude;
    d.vies = NombreVies;
    // The same seed the window is given.
    d.graine = 24;
    QElapsedTimer chrono;
    chrono.start();
    const Vies::Resultat r = Vies::jouer(d);
    // A run that did not finish every lifetime gives -1.
    return r.vies == NombreVies ? double(chrono.nsecsElapsed()) / 1e9 : -1;
}

// The window's run of its ticked habits, from the click to the figures shown.
double dansLaFenetre(Contexte& contexte, const Vies::Habitude& base, const QList<Format>& formats, std::vector<std::size_t>& jouees)
{
    // The QPointer turns null if the window deletes itself, which the timer checks before touching
    // it.
    QPointer<Comparaison1> fenetre = new Comparaison1(contexte, base, formats, NombreVies, 24);
    fenetre->show();
    // Lets the window show and handle its opening events before the clock starts.
    QCoreApplication::processEvents();
    QElapsedTimer chrono;
    double duree = -1;
    QTimer tour;
    tour.setInterval(0);
    // Polled on every turn of the event loop: the first turn that finds the window gone or idle
    // stops the clock and ends the exec below.
    QObject::connect(&tour, &QTimer::timeout, [&] {
        if (!fenetre || !fenetre->enCours()) {
            duree = double(chrono.nsecsElapsed()) / 1e9;
            if (fenetre)
                jouees = fenetre->comparees();
            tour.stop();
            QCoreApplication::quit();
        }
    });
    chrono.start();
    // The click comes after chrono.start, so the timing runs from the click on.
    fenetre->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    tour.start();
    QCoreApplication::exec();
    // Deleting a null QPointer does nothing, so a window that closed itself is not freed twice.
    delete fenetre;
    return duree;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc > 2)
        NombreVies = QByteArray(argv[2]).toULongLong();
    // For ".../bin/Formats/euromillions.json", the absolute folder is ".../bin/Formats" and cdUp
    // leaves ".../bin", the folder handed to the catalogue and the bench.
    const QString chemin = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build-release/bin/Formats/euromillions.json");
    QDir dossier = QFileInfo(chemin).absoluteDir();
    dossier.cdUp();
    // A temporary folder, removed when main returns, given to the catalogue as its second folder.
    const QTemporaryDir joueur;
    const Catalogue catalogue(dossier.absolutePath(), joueur.path());
    const Format* format = catalogue.trouver(QStringLiteral("euromillions"));
    if (!format)
        return 1;
    Vies::Habitude base;
    base.format = *format;
    base.lignes = { Moteur::Choix { { 3, 11, 19, 27, 35 }, { 3, 9 } }, Moteur::Choix { { 5, 14, 22, 38, 47 }, { 1, 12 } } };
    base.tirages = Vies::tirages(50, 2);
    base.parSemaine = 2;
    const std::vector<Comparaison::Proposition> propositions = Comparaison::proposer(base, catalogue.formats());

    Banc banc(dossier.absolutePath());
    // Starting at 1e300 makes the first trial's time always the smaller.
    double fenetre = 1e300, seules = 1e300, habitude = 1e300;
    std::vector<std::size_t> jouees;
    std::vector<double> parHabitude;
    for (int e = 0; e < Essais; ++e) {
        fenetre = std::min(fenetre, dansLaFenetre(banc.contexte, base, catalogue.formats(), jouees));
        double somme = 0;
        parHabitude.clear();
        // The baseline times only the habits the window ran, taken from the latest trial's list.
        for (std::size_t i : jouees) {
            parHabitude.push_back(secondes(propositions[i].habitude));
            somme += parHabitude.back();
        }
        seules = std::min(seules, somme);
        habitude = std::min(habitude, secondes(base));
    }
    for (std::size_t i = 0; i < jouees.size(); ++i) {
        const Vies::Habitude& h = propositions[jouees[i]].habitude;
        // Lines for which !l holds are printed as quick picks.
        const auto hasard = std::count_if(h.lignes.cbegin(), h.lignes.cend(), [](const auto& l) { return !l; });
        std::printf("habit_%zu kind %d lines %zu quick_picks %td per_week %d lifetime_run_s %.3f\n", i, int(propositions[jouees[i]].sorte),
            h.lignes.size(), hasard, h.parSemaine, parHabitude[i]);
    }
    std::printf("comparison_window_s %.3f\nsame_habits_alone_s %.3f\nratio_to_same_habits %.2f\n", fenetre, seules, fenetre / seules);
    // The base run's time is multiplied by the number of habits run: 0.5 s for 4 habits gives 2 s
    // to compare against.
    std::printf("base_habit_run_s %.3f\nratio_to_base_runs %.2f\n", habitude, fenetre / (habitude * double(jouees.size())));
    return 0;
}
