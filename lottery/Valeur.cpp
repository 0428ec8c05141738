#include "lottery/Valeur.h"

#include "lottery/Argent.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using Exact::Entier;
using Exact::Fraction;

long double reel(const Fraction& f)
{
    return static_cast<long double>(f.numerateur()) / static_cast<long double>(f.denominateur());
}

// A non-negative real amount to 10^-12 of a minor unit, as close as a
// long double holds it: a break-even jackpot rests on its last digits.
Fraction exact(long double x)
{
    x = std::max<long double>(0, x);
    if (x < 1e6L)
        return Fraction(Entier(std::llround(x * 1e12L)), 1'000'000'000'000);
    return Fraction(Entier(std::llround(x * 1e3L)), 1'000);
}

// What a prize of `montant` keeps after `impot`.
Fraction net(const Fraction& montant, const Impot& impot)
{
    return montant - impot.sur(montant);
}

// Every tier but the jackpot, per line and round, after tax: a free play
// or a refund is the stake again, untaxed.
Fraction sansJackpot(const Format& format, const Cotes::Table& table, const Cotes::Reglages& cotes, const Impot& impot)
{
    Fraction v;
    for (qsizetype i = 0; i < format.paliers.size(); ++i) {
        const Lot& lot = format.paliers[i].lot;
        if (!Cotes::paie(lot) || lot.type == Lot::Type::Jackpot || table.paliers[i].estNulle())
            continue;
        if (lot.type == Lot::Type::PartieGratuite || lot.type == Lot::Type::Remboursement) {
            v += table.paliers[i] * Cotes::valeur(format, int(i), cotes);
            continue;
        }
        Fraction t;
        for (const Cotes::Issue& issue : Cotes::issues(format, int(i), cotes))
            t += issue.chance * net(issue.montant, impot);
        v += table.paliers[i] * t;
    }
    return v;
}

// The cash a lone winner keeps of an advertised `annonce`.
struct Comptant {
    qint64 comptant = 0;
    qint64 apresImpot = 0;
};
Comptant comptant(qint64 annonce, const Fraction& ratio, const Impot& impot)
{
    const qint64 c = qint64((Fraction(Entier(annonce)) * ratio).arrondi());
    return { c, c - qint64(impot.sur(Fraction(Entier(c))).arrondi()) };
}

// The jackpot's worth to a line in one round: p x kept x share.
Fraction parLigne(qint64 apresImpot, const Fraction& p, std::optional<std::uint64_t> ventes)
{
    if (!ventes || *ventes <= 1)
        return p * Fraction(Entier(apresImpot));
    // kept x (1 - (1 - p)^N) / N: the jackpot is paid with chance
    // 1 - (1 - p)^N and spread over the N lines sold.
    const long double n = static_cast<long double>(*ventes);
    return exact(static_cast<long double>(apresImpot) * -std::expm1(n * std::log1p(-reel(p))) / n);
}

} // namespace

double Valeur::part(long double p, std::uint64_t ventes)
{
    if (ventes <= 1 || p <= 0)
        return 1;
    const long double n = static_cast<long double>(ventes);
    return double(-std::expm1(n * std::log1p(-p)) / (n * p));
}

double Valeur::partPopulaire(double lambda, double fois)
{
    const double l = lambda * fois;
    return l <= 0 ? 1 : -std::expm1(-l) / l;
}

std::optional<std::uint64_t> Valeur::estimerVentes(const Format& format, qint64 annonce)
{
    if (format.ventes.isEmpty() || annonce <= 0)
        return std::nullopt;
    // Least squares of ln(lines) on ln(jackpot).
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = double(format.ventes.size());
    for (const Ventes& v : format.ventes) {
        const double x = std::log(double(v.jackpot));
        const double y = std::log(double(v.lignes));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    // One figure alone: sales in proportion to the jackpot.
    const double pente = d > 1e-9 ? (n * sxy - sx * sy) / d : 1;
    const double lignes = std::exp((sy - pente * sx) / n + pente * std::log(double(annonce)));
    return std::uint64_t(std::clamp(std::round(lignes), 1.0, 1e15));
}

unsigned Valeur::motifs(const Format& format, std::vector<int> principal, const QList<std::vector<int>>& passes)
{
    std::sort(principal.begin(), principal.end());
    unsigned m = 0;
    if (principal.empty())
        return m;
    if (format.principal.taille > 31 && principal.back() <= 31)
        m |= Anniversaires;
    if (principal.size() >= 3) {
        const int pas = principal[1] - principal[0];
        bool suite = pas > 0;
        for (std::size_t i = 2; i < principal.size() && suite; ++i)
            suite = principal[i] - principal[i - 1] == pas;
        if (suite)
            m |= Suite;
        // Playslips run 7 or 10 numbers to a row.
        for (const int largeur : { 7, 10 }) {
            const auto meme = [&](auto cle) {
                return std::all_of(principal.begin(), principal.end(), [&](int x) { return cle(x) == cle(principal[0]); });
            };
            if (meme([largeur](int x) { return (x - 1) / largeur; }) || meme([largeur](int x) { return (x - 1) % largeur; }))
                m |= Grille;
        }
    }
    for (std::vector<int> passe : passes) {
        std::sort(passe.begin(), passe.end());
        if (passe == principal)
            m |= DejaSorti;
    }
    return m;
}

Valeur::Billet Valeur::calculer(const Format& format, const Cotes::Table& table, const Cotes::Reglages& cotes, const Reglages& reglages)
{
    Billet b;
    const Cotes::Esperance e = Cotes::esperance(format, table, cotes);
    const Fraction manches(Entier(format.manches));
    b.mise = e.mise;
    b.nominale = e.valeur;
    b.tauxNominal = e.taux;
    b.impotConnu = reglages.impot || !format.impots.isEmpty();
    if (reglages.impot)
        b.impot = *reglages.impot;
    else if (!format.impots.isEmpty())
        b.impot = format.impots.first();
    b.estimation = e.estimation || (!reglages.impot && b.impot.estimation);

    const Fraction autres = sansJackpot(format, table, cotes, b.impot);
    b.sansJackpot = autres * manches;
    const int j = Cotes::palierJackpot(format);
    if (j < 0) {
        b.nette = b.sansJackpot;
        if (!b.mise.estNulle())
            b.tauxNet = b.nette / b.mise;
        return b;
    }

    b.annonce = Cotes::jackpot(format, cotes);
    b.annuite = reglages.comptant || format.comptant;
    b.ratioDuJoueur = bool(reglages.comptant);
    b.ratio = reglages.comptant.value_or(format.comptant.value_or(Fraction(1)));
    // The format's ratio is a published pair of one draw: an estimate for tonight.
    b.estimation = b.estimation || (!reglages.comptant && format.comptant);
    const Comptant c = comptant(b.annonce, b.ratio, b.impot);
    b.comptant = c.comptant;
    b.apresImpot = c.apresImpot;
    b.chanceJackpot = table.paliers[j];
    b.ventes = reglages.ventes;
    if (!b.ventes) {
        b.ventes = estimerVentes(format, b.annonce);
        b.ventesEstimees = b.ventes.has_value();
    }
    b.estimation = b.estimation || b.ventesEstimees;
    b.part = b.ventes ? part(reel(b.chanceJackpot), *b.ventes) : 1;
    b.parLigne = parLigne(b.apresImpot, b.chanceJackpot, b.ventes) * manches;
    b.nette = b.sansJackpot + b.parLigne;
    if (!b.mise.estNulle()) {
        b.tauxNet = b.nette / b.mise;
    }

    // The break-even jackpot: solved for the cash a winner keeps, then
    // stepped to the minor unit where the exact value reaches the stake.
    const auto nette = [&](qint64 annonce) {
        Cotes::Reglages r = cotes;
        r.jackpot = annonce;
        const Comptant k = comptant(annonce, b.ratio, b.impot);
        return (sansJackpot(format, table, r, b.impot) + parLigne(k.apresImpot, b.chanceJackpot, b.ventes)) * manches;
    };
    const long double gainParUnite = reel(b.chanceJackpot) * b.part;
    if (b.mise.estNulle() || b.ratio.estNulle() || gainParUnite <= 0 || b.impot.taux == Fraction(1))
        return b;
    const long double t = reel(b.impot.taux);
    const long double seuil = static_cast<long double>(b.impot.seuil);
    const long double garde = std::max<long double>(0, (reel(b.mise) / format.manches - reel(autres)) / gainParUnite);
    long double especes = garde;
    if (garde > seuil)
        especes = b.impot.auDela ? seuil + (garde - seuil) / (1 - t) : garde / (1 - t);
    const long double estimee = std::ceil(especes / reel(b.ratio));
    const qint64 plafond = std::min(format.plafond.value_or(Argent::MontantMax), Argent::MontantMax);
    if (!(estimee <= static_cast<long double>(plafond)))
        return b;
    // Bracket the estimate, then halve: the smallest amount that pays the stake.
    const auto atteint = [&](qint64 annonce) { return !(nette(annonce) < b.mise); };
    qint64 haut = std::max<qint64>(1, qint64(estimee));
    qint64 bas = haut;
    for (qint64 pas = 1; !atteint(haut); pas *= 2) {
        if (haut >= plafond)
            return b;
        bas = haut;
        haut = std::min(plafond, haut + pas);
    }
    for (qint64 pas = 1; bas == haut || atteint(bas); pas *= 2) {
        if (bas == 0)
            break;
        haut = bas;
        bas = std::max<qint64>(0, bas - pas);
    }
    while (bas + 1 < haut) {
        const qint64 milieu = bas + (haut - bas) / 2;
        (atteint(milieu) ? haut : bas) = milieu;
    }
    const qint64 x = atteint(bas) ? bas : haut;
    b.equilibre = x;
    return b;
}
