/*
 * Computes a format's exact odds and expected return with Exact fractions. calculer walks every
 * joint outcome of the main drum, the bonus balls, the second drum and the digit. It adds each
 * outcome's chance to the tier Format::palier picks, or to aucun, then derives the per-line and
 * per-play chances of a win. valeur and issues turn a tier's prize into minor units under the
 * player's Reglages. esperance combines calculer's Table with valeur into value, stake and rate,
 * and any overflow surfaces as the failure Exact raises.
 */
#include "lottery/Cotes.h"

#include <algorithm>

namespace {

using Exact::Entier;
using Exact::Fraction;

// The chance of `k` matches when `choisis` of a drum of `taille` are picked
// and `tires` drawn; zero where none can happen.
Fraction hypergeometrique(int taille, int choisis, int tires, int k)
{
    // Computes C(choisis, k) x C(taille - choisis, tires - k) / C(taille, tires). combinaisons
    // gives 0 when k or tires - k is out of range, so impossible counts come out as zero. Example:
    // taille 5, choisis 2, tires 2, k 1 gives 2 x 3 / 10 = 3/5.
    return Fraction(Exact::produit(Exact::combinaisons(choisis, k), Exact::combinaisons(taille - choisis, tires - k)),
        Exact::combinaisons(taille, tires));
}

// Values the format's file marks as estimates that bear on what a line is
// worth or costs.
bool estimationDePrix(const Format& format, bool option)
{
    // addon is counted only when the add-on is played, since only then does its price enter the
    // stake.
    return std::any_of(format.estimations.begin(), format.estimations.end(), [option](const Estimation& e) {
        return e.champ == QLatin1String("price") || e.champ == QLatin1String("lines_per_play")
            || e.champ == QLatin1String("multiplier") || e.champ == QLatin1String("jackpot")
            || e.champ == QLatin1String("prize_fund") || (option && e.champ == QLatin1String("addon"));
    });
}

} // namespace

Cotes::Table Cotes::calculer(const Format& format)
{
    const Tambour& principal = format.principal;
    const int n = principal.taille;
    const int tires = principal.tires;
    const int choisis = principal.choisis;
    Table table;
    table.paliers.fill(Fraction(), format.paliers.size());
    // Without a second drum the s loop runs once, with s = 0 and chance 1.
    const int maxSecond = format.second ? std::min(format.second->choisis, format.second->tires) : 0;
    // A line cannot match more balls than it picks or than are drawn.
    for (int m = 0; m <= std::min(choisis, tires); ++m) {
        const Fraction pm = hypergeometrique(n, choisis, tires, m);
        if (pm.estNulle())
            continue;
        // The bonus balls come from the n - tires balls left, among which
        // lie the choisis - m picks that did not match.
        for (int b = 0; b <= format.bonus; ++b) {
            // Example: n 10, tires 5, choisis 5, m 3 draws the bonus from the 5 balls left, 2 of
            // which are unmatched picks.
            const Fraction pb = hypergeometrique(n - tires, choisis - m, format.bonus, b);
            if (pb.estNulle())
                continue;
            for (int s = 0; s <= maxSecond; ++s) {
                const Fraction ps = format.second
                    ? hypergeometrique(format.second->taille, format.second->choisis, format.second->tires, s)
                    : Fraction(1);
                if (ps.estNulle())
                    continue;
                const Fraction pmbs = pm * pb * ps;
                // With a digit drum, the digit matches 1 time in its size and misses size - 1
                // times in it. Without one, only the miss branch runs, at weight 1, so each
                // outcome is counted exactly once.
                for (const bool chiffre : { true, false }) {
                    Fraction p = pmbs;
                    if (format.chiffre) {
                        const Entier taille = Entier(format.chiffre->taille);
                        p = p * Fraction(chiffre ? 1 : taille - 1, taille);
                    } else if (chiffre) {
                        continue;
                    }
                    // A negative index means the outcome meets no tier, so its chance goes to
                    // aucun; the tiers and aucun together add up to 1.
                    const int i = format.palier(m, b, s, chiffre);
                    (i < 0 ? table.aucun : table.paliers[i]) += p;
                }
            }
        }
    }
    // Only tiers whose prize is not Aucun count toward gain, though they may have been met.
    for (qsizetype i = 0; i < format.paliers.size(); ++i) {
        if (paie(format.paliers[i].lot))
            table.gain += table.paliers[i];
    }
    // A play wins something unless every round wins nothing.
    Fraction rien(1);
    // Computes 1 - (1 - gain)^manches. Example: gain 1/10 over 2 rounds gives 1 - 81/100 = 19/100.
    for (int r = 0; r < format.manches; ++r)
        rien = rien * (Fraction(1) - table.gain);
    table.gainPartie = Fraction(1) - rien;
    return table;
}

bool Cotes::paie(const Lot& lot)
{
    return lot.type != Lot::Type::Aucun;
}

int Cotes::palierJackpot(const Format& format)
{
    for (qsizetype i = 0; i < format.paliers.size(); ++i) {
        if (format.paliers[i].lot.type == Lot::Type::Jackpot)
            return int(i);
    }
    return -1;
}

qint64 Cotes::jackpot(const Format& format, const Reglages& reglages)
{
    const int i = palierJackpot(format);
    if (i < 0)
        return 0;
    // The player's jackpot, when set, wins over the tier's own amount.
    return reglages.jackpot.value_or(format.paliers[i].lot.montant);
}

const QList<Facteur>& Cotes::cotesOption(const Multiplicateur& option, qint64 jackpot)
{
    // The small-jackpot odds apply only when a threshold exists and the jackpot in use is at most
    // that threshold; a jackpot equal to the threshold still takes cotesPetitJackpot.
    return option.seuilJackpot && jackpot <= *option.seuilJackpot ? option.cotesPetitJackpot : option.cotes;
}

Exact::Fraction Cotes::facteurMoyen(const QList<Facteur>& cotes)
{
    Entier somme = 0;
    Entier poids = 0;
    for (const Facteur& f : cotes) {
        somme = Exact::somme(somme, Exact::produit(Entier(f.facteur), Entier(f.poids)));
        poids = Exact::somme(poids, Entier(f.poids));
    }
    // With no weights the factor is 1, which leaves an amount unchanged. Example: factors 2 and 5
    // with weights 3 and 1 give (6 + 5) / 4 = 11/4.
    return poids == 0 ? Fraction(1) : Fraction(somme, poids);
}

QList<Cotes::Issue> Cotes::issues(const Format& format, int palier, const Reglages& reglages)
{
    const Lot& lot = format.paliers[palier].lot;
    const Fraction moyenne = valeur(format, palier, reglages);
    // A single outcome is returned when the prize is not a multiplied fixed amount, or when the
    // played add-on sets its own fixed amount for this tier.
    if (lot.type != Lot::Type::Fixe || !lot.multiplie || (reglages.option && format.option && lot.montantOption))
        return { { moyenne, Fraction(1) } };
    const QList<Facteur>* cotes = nullptr;
    // The format's multiplier is looked at first; the add-on's odds count only when it is played,
    // and a file is refused if it has both.
    if (format.multiplicateur)
        cotes = &format.multiplicateur->cotes;
    else if (reglages.option && format.option)
        cotes = &cotesOption(*format.option, jackpot(format, reglages));
    if (!cotes || cotes->isEmpty())
        return { { moyenne, Fraction(1) } };
    Entier poids = 0;
    for (const Facteur& f : *cotes)
        poids = Exact::somme(poids, Entier(f.poids));
    QList<Issue> liste;
    for (const Facteur& f : *cotes)
        liste.append({ Fraction(Exact::produit(Entier(lot.montant), Entier(f.facteur))), Fraction(Entier(f.poids), poids) });
    return liste;
}

Exact::Fraction Cotes::valeur(const Format& format, int palier, const Reglages& reglages)
{
    const Lot& lot = format.paliers[palier].lot;
    switch (lot.type) {
    case Lot::Type::Aucun:
        return {};
    case Lot::Type::PartieGratuite:
    case Lot::Type::Remboursement:
        // A free play and a refund are both worth the price of a whole play, not divided by lines
        // per play.
        return Fraction(Entier(format.prix));
    case Lot::Type::Jackpot:
        return Fraction(Entier(jackpot(format, reglages)));
    case Lot::Type::Cagnotte:
        // The player's average for a pool is keyed by tier index; without one, the tier's own
        // amount is used.
        return Fraction(Entier(reglages.moyennes.value(palier, lot.montant)));
    case Lot::Type::Fixe:
        break;
    }
    Fraction v(Entier(lot.montant));
    if (!lot.multiplie)
        return v;
    if (format.multiplicateur)
        v = v * facteurMoyen(format.multiplicateur->cotes);
    if (reglages.option && format.option) {
        // v is montant times any multiplier's mean, so this yields montantOption scaled by that
        // mean; a format with an add-on has no multiplier, so the result is montantOption itself.
        if (lot.montantOption)
            return v * Fraction(Entier(*lot.montantOption), Entier(lot.montant));
        v = v * facteurMoyen(cotesOption(*format.option, jackpot(format, reglages)));
    }
    return v;
}

bool Cotes::estimationPalier(const Format& format, int palier, const Reglages& reglages)
{
    const Lot& lot = format.paliers[palier].lot;
    const bool multiplie = lot.type == Lot::Type::Fixe && lot.multiplie;
    const bool option = reglages.option && format.option;
    return lot.estimation || lot.type == Lot::Type::Cagnotte || lot.type == Lot::Type::Jackpot
        || (multiplie && format.multiplicateur && format.multiplicateur->estimation)
        || (multiplie && option && format.option->estimation);
}

Cotes::Esperance Cotes::esperance(const Format& format, const Table& table, const Reglages& reglages)
{
    const bool option = reglages.option && format.option;
    Esperance e;
    // Starts from the fields the file flags as estimates, then any paying tier that rests on an
    // estimate sets it too.
    e.estimation = estimationDePrix(format, option);
    for (qsizetype i = 0; i < format.paliers.size(); ++i) {
        const Lot& lot = format.paliers[i].lot;
        // Tiers that pay nothing or are never reached add no value and do not mark an estimate.
        if (!paie(lot) || table.paliers[i].estNulle())
            continue;
        e.valeur += table.paliers[i] * valeur(format, int(i), reglages);
        e.estimation = e.estimation || estimationPalier(format, int(i), reglages);
    }
    // Every round of a play pays its own tiers.
    e.valeur = e.valeur * Fraction(Entier(format.manches));
    // The price of a play plus the played add-on, spread over lignesParPartie. Example: price 300,
    // add-on 100 and 2 lines give a stake of 200 per line.
    const Entier prix = Exact::somme(Entier(format.prix), option ? Entier(format.option->prix) : 0);
    e.mise = Fraction(prix, Entier(format.lignesParPartie));
    // A zero stake leaves taux unset instead of dividing by zero.
    if (!e.mise.estNulle())
        e.taux = e.valeur / e.mise;
    return e;
}
