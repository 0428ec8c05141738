#pragma once

#include "historique/Retro.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

// The draws tested for chance, one era at a time (pooling draws across a
// change of drum is an error, not an approximation) and one drum at a time.
namespace Hasard {

// The threshold of the one verdict, shared by every test run, so that
// scanning many statistics does not make one look significant by chance.
inline constexpr double Seuil = 0.01;

struct Tambour {
    QString nom;
    int taille = 0;
    int tires = 0;
    int tirages = 0;
    std::vector<int> comptes;  // by number, from 1 (index 0 unused)
    double attendu = 0;        // each number's expected count
    double ecartType = 0;      // its binomial standard deviation
    double chi2 = 0;           // Pearson's statistic
    double chi2Corrige = 0;    // times (N - 1) / (N - k): drawing without replacement
    int ddl = 0;
    double p = 1;              // of the corrected statistic against chi-square
    double zMax = 0;           // the largest |count - expected| / sd
    int nombreZMax = 0;
    double pSimultane = 1;     // P(some number deviates that much), Sidak over the drum
    // Gaps: the longest wait of any number, and its chance for one named number.
    int plusLongEcart = 0;
    int nombrePlusLongEcart = 0;
    double pEcart = 1;         // (1 - k/N)^gap
};

struct Epoque {
    QDate du;
    QDate au;
    int tirages = 0;
    QList<Tambour> tambours;
    // Patterns that look "not random", observed and by the exact law:
    // draws with two consecutive numbers, and with a number of the draw before.
    int consecutifs = 0;
    double consecutifsAttendus = 0;
    int repetes = 0;
    double repetesAttendus = 0;
};

struct Resultat {
    int tirages = 0;
    QList<Epoque> epoques;
    int tests = 0;         // the p-values the verdict weighs
    double pMin = 1;       // the smallest of them
    bool hasard = true;    // consistent with chance: pMin x tests at least Seuil
};

// Raises AppelIncorrect on an empty range.
Resultat tester(const Retro::Plage& plage);

// P(X >= x) for X chi-square with `ddl` degrees of freedom.
double queueChi2(double x, int ddl);

} // namespace Hasard
