/*
 * Tests the draws of a range for chance, one era and one drum at a time. For each drum it checks
 * each number's count against the binomial expectation with a chi-square test corrected for
 * drawing without replacement. It also takes the largest deviation under a Sidak bound and the
 * longest absence of any number. For each era it counts the draws holding two consecutive numbers,
 * or a number of the draw before, against their exact expectations. Hasard::tester splits the
 * range into runs of one era, passes each drum's number lists to the local tester, and folds the
 * p-values into one Bonferroni verdict.
 */
#include "historique/Hasard.h"

#include "base/Echec.h"
#include "lottery/Exact.h"

#include <algorithm>
#include <cmath>

namespace {

// The regularised lower incomplete gamma P(a, x) by its series (x < a + 1),
// else 1 - Q(a, x) by Lentz's continued fraction.
double gammaInferieur(double a, double x)
{
    // P(a, 0) is 0. Returning here also keeps log(x) below from being applied to a value at or
    // under 0.
    if (x <= 0)
        return 0;
    const double lg = std::lgamma(a);
    if (x < a + 1) {
        // The series gives P = e^-x x^a / Γ(a) × Σ x^n / (a(a+1)…(a+n)). Each term is the previous
        // one times x/(a+n), and the sum stops once a term falls below 1e-15 of the total.
        double terme = 1 / a;
        double somme = terme;
        for (int n = 1; n < 1000; ++n) {
            terme *= x / (a + n);
            somme += terme;
            if (std::abs(terme) < std::abs(somme) * 1e-15)
                break;
        }
        return somme * std::exp(-x + a * std::log(x) - lg);
    }
    // For x of at least a + 1 the series converges slowly, so Q comes from the modified Lentz
    // continued fraction instead. Petit stands in for a denominator that reaches 0, so no step
    // divides by 0.
    constexpr double Petit = 1e-300;
    double b = x + 1 - a;
    double c = 1 / Petit;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::abs(d) < Petit)
            d = Petit;
        c = b + an / c;
        if (std::abs(c) < Petit)
            c = Petit;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1) < 1e-15)
            break;
    }
    return 1 - std::exp(-x + a * std::log(x) - lg) * h;
}

double normaleQueue(double z)
{
    // This is the upper tail of the standard normal: P(Z > z) = erfc(z/√2)/2.
    return 0.5 * std::erfc(z / std::sqrt(2.0));
}

double rapport(const Exact::Entier& a, const Exact::Entier& b)
{
    // Only the ratio of the two exact counts is used, and it is computed in double.
    return double(a) / double(b);
}

Hasard::Tambour tester(const QString& nom, int taille, int tires, const std::vector<const std::vector<int>*>& tirages)
{
    Hasard::Tambour t;
    t.nom = nom;
    t.taille = taille;
    t.tires = tires;
    t.tirages = int(tirages.size());
    t.comptes.assign(std::size_t(taille + 1), 0);
    // dernier starts at -1, so a number first drawn in draw i has waited i draws before it.
    std::vector<int> dernier(std::size_t(taille + 1), -1);
    std::vector<int> ecart(std::size_t(taille + 1), 0);
    for (int i = 0; i < t.tirages; ++i) {
        for (int n : *tirages[std::size_t(i)]) {
            ++t.comptes[std::size_t(n)];
            // For example, a number first seen in draw 3 gives 3 - (-1) - 1 = 3, for draws 0 to 2.
            ecart[std::size_t(n)] = std::max(ecart[std::size_t(n)], i - dernier[std::size_t(n)] - 1);
            dernier[std::size_t(n)] = i;
        }
    }
    // Each number comes out with chance k/N per draw. For 6 of 49, 1000 draws expect about 122.4
    // of each number, with a standard deviation of about 10.4.
    const double p = double(tires) / taille;
    t.attendu = t.tirages * p;
    t.ecartType = std::sqrt(t.tirages * p * (1 - p));
    for (int n = 1; n <= taille; ++n) {
        const double d = t.comptes[std::size_t(n)] - t.attendu;
        // An empty run has an expectation of 0. The sum is then skipped, so nothing is divided by
        // 0, and z falls back to 0.
        if (t.attendu > 0)
            t.chi2 += d * d / t.attendu;
        const double z = t.ecartType > 0 ? std::abs(d) / t.ecartType : 0;
        if (z > t.zMax) {
            t.zMax = z;
            t.nombreZMax = n;
        }
        // The wait still running at the end counts too.
        const int g = std::max(ecart[std::size_t(n)], t.tirages - dernier[std::size_t(n)] - 1);
        if (g > t.plusLongEcart) {
            t.plusLongEcart = g;
            t.nombrePlusLongEcart = n;
        }
    }
    t.ddl = taille - 1;
    // One draw's counts are tied, since they sum to k, and that shrinks Pearson's statistic.
    // Multiplying by (N-1)/(N-k) rescales it: 48/43 ≈ 1.116 for 6 of 49. A drum that draws all of
    // its numbers gets 0.
    t.chi2Corrige = taille > tires ? t.chi2 * (taille - 1) / double(taille - tires) : 0;
    t.p = Hasard::queueChi2(t.chi2Corrige, t.ddl);
    // Sidak: the chance that at least one of N numbers reaches zMax.
    const double un = 2 * normaleQueue(t.zMax);
    // For example, a zMax of 3 gives a two-sided 0.0027 per number, and 1 - 0.9973^49 ≈ 0.124 over
    // 49 numbers.
    t.pSimultane = 1 - std::pow(1 - un, taille);
    // This is the chance that one named number stays out for plusLongEcart draws in a row. For 6
    // of 49, a gap of 30 gives 0.87755^30 ≈ 0.02.
    t.pEcart = std::pow(1 - p, t.plusLongEcart);
    return t;
}

} // namespace

double Hasard::queueChi2(double x, int ddl)
{
    // With no degree of freedom, the tail is taken as 1.
    if (ddl <= 0)
        return 1;
    // Rounding in the series or the fraction can step just outside [0, 1], and the clamp brings
    // the result back into that range.
    return std::clamp(1 - gammaInferieur(ddl / 2.0, x / 2.0), 0.0, 1.0);
}

Hasard::Resultat Hasard::tester(const Retro::Plage& plage)
{
    const std::vector<int> indices = Retro::tiragesDe(plage);
    if (indices.empty())
        Echec::lever(Erreurs::AppelIncorrect, QStringLiteral("Hasard"));
    Resultat r;
    r.tirages = int(indices.size());
    const auto& tirages = plage.histoire.tirages;
    // fin moves forward while the era stays e, so each run of indices from one era becomes one
    // Epoque of the result.
    for (std::size_t debut = 0; debut < indices.size();) {
        const int e = tirages[indices[debut]].epoque;
        std::size_t fin = debut;
        while (fin < indices.size() && tirages[indices[fin]].epoque == e)
            ++fin;
        const Format& f = plage.epoques[e].format;
        Epoque ep;
        ep.du = tirages[indices[debut]].date;
        ep.au = tirages[indices[fin - 1]].date;
        ep.tirages = int(fin - debut);
        std::vector<const std::vector<int>*> principal, second;
        for (std::size_t i = debut; i < fin; ++i) {
            const Historique::Tirage& t = tirages[indices[i]];
            principal.push_back(&t.principal);
            second.push_back(&t.second);
            // adjacent_find compares only neighbours, so this relies on the main numbers being in
            // ascending order, as verifier in the history reader leaves them.
            if (std::adjacent_find(t.principal.begin(), t.principal.end(), [](int a, int b) { return b == a + 1; })
                != t.principal.end())
                ++ep.consecutifs;
            if (i > debut) {
                const auto& avant = tirages[indices[i - 1]].principal;
                // binary_search needs the previous draw's main numbers sorted. The first draw of a
                // run has no draw before it and is never counted.
                if (std::any_of(t.principal.begin(), t.principal.end(),
                        [&avant](int n) { return std::binary_search(avant.begin(), avant.end(), n); }))
                    ++ep.repetes;
            }
        }
        const int N = f.principal.taille;
        const int k = f.principal.tires;
        const Exact::Entier tout = Exact::combinaisons(N, k);
        // A draw of k numbers from N has no two consecutive numbers in C(N-k+1, k) of its C(N, k)
        // outcomes. For 6 of 49 that is 7059052 / 13983816 ≈ 0.505, so about 0.495 of the draws
        // are expected to hold a pair.
        ep.consecutifsAttendus = ep.tirages * (1 - rapport(Exact::combinaisons(N - k + 1, k), tout));
        // A draw shares no number with the one before it in C(N-k, k) / C(N, k) of cases, which is
        // 6096454 / 13983816 ≈ 0.436 for 6 of 49. Each of the tirages - 1 neighbouring pairs
        // therefore adds about 0.564.
        ep.repetesAttendus = (ep.tirages - 1) * (1 - rapport(Exact::combinaisons(N - k, k), tout));
        const auto nom = [](const Traduction& t, const char* defaut) { return t.en.isEmpty() ? QLatin1String(defaut) : t.en; };
        ep.tambours.append(::tester(nom(f.principal.nom, "main"), N, k, principal));
        if (f.second)
            ep.tambours.append(::tester(nom(f.second->nom, "second"), f.second->taille, f.second->tires, second));
        for (const Tambour& t : ep.tambours) {
            // Each drum gives two p-values, the corrected chi-square and the Sidak one. The gap
            // chance is not counted among the tests.
            r.tests += 2;
            r.pMin = std::min({ r.pMin, t.p, t.pSimultane });
        }
        r.epoques.append(ep);
        debut = fin;
    }
    // This is a Bonferroni bound over every p-value of every era. For example, two drums in one
    // era make 4 tests, and a smallest p of 0.002 gives 0.008, which is below Seuil, so the range
    // is judged not consistent with chance.
    r.hasard = r.pMin * r.tests >= Seuil;
    return r;
}
