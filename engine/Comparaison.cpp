/*
 * Builds and weighs variants of a playing habit that spend about the same money a year. proposer
 * starts from the base habit's yearly spend and its length in years. It derives variants from
 * that: the week's budget on one draw, another format, the add-on toggled, a syndicate share and a
 * full wheel. It keeps those that pass one filter. colonne turns a habit and its simulated
 * lifetimes into figures, and constats marks which figures differ between columns. All spending
 * goes through prixPartie, so every variant prices the add-on the same way.
 */
#include "engine/Comparaison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Lignes = std::vector<std::optional<Moteur::Choix>>;

// A play's price: the add-on's price is added only when it is played and the format has one.
qint64 prixPartie(const Format& f, bool option)
{
    return f.prix + (option && f.option ? f.option->prix : 0);
}

// Whole plays of `f` closest to `budget` a draw, one at least; their lines.
std::size_t lignesPour(const Format& f, bool option, qint64 budget)
{
    // A free or negatively priced play gives one play's lines, which also avoids dividing by zero
    // below.
    const qint64 prix = prixPartie(f, option);
    if (prix <= 0)
        return std::size_t(f.lignesParPartie);
    // Adding half a price rounds to the nearest play, with a floor of one: price 250 and budget
    // 1000 give (1000 + 125) / 250 = 4 plays, so 8 lines at 2 lines a play.
    const qint64 parties = std::max<qint64>(1, (budget + prix / 2) / prix);
    return std::size_t(parties) * std::size_t(f.lignesParPartie);
}

// The draws a week (at most `parSemaine`) and the lines of `f` whose
// money a year comes closest to `budget`; more draws a week on a tie.
std::pair<int, std::size_t> auPlusPres(const Format& f, bool option, int parSemaine, qint64 budget)
{
    // The initial pick is always replaced on the first pass, because ecart starts below zero.
    std::pair<int, std::size_t> meilleur { parSemaine, lignesPour(f, option, budget / Vies::SemainesParAn / parSemaine) };
    qint64 ecart = -1;
    // Counting down and replacing only on a strictly smaller gap leaves ties with the higher draw
    // count.
    for (int p = parSemaine; p >= 1; --p) {
        const std::size_t lignes = lignesPour(f, option, budget / Vies::SemainesParAn / p);
        // The line count is turned back into whole plays before pricing, so the gap is measured on
        // what would really be spent.
        const qint64 e = std::llabs(qint64(lignes) / f.lignesParPartie * prixPartie(f, option) * p * Vies::SemainesParAn - budget);
        if (ecart < 0 || e < ecart) {
            meilleur = { p, lignes };
            ecart = e;
        }
    }
    return meilleur;
}

// The base's lines, kept, and quick picks past them.
Lignes etendre(const Lignes& base, std::size_t nombre)
{
    // The base's fixed picks are copied up to the new count; padding with nullopt makes every
    // extra line a quick pick.
    Lignes l(base.begin(), base.begin() + qsizetype(std::min(nombre, base.size())));
    l.resize(nombre, std::nullopt);
    return l;
}

double annees(const Vies::Habitude& h)
{
    // The years the base's draws cover; a habit with no draws a week covers none.
    return h.parSemaine > 0 ? double(h.tirages) / (double(Vies::SemainesParAn) * h.parSemaine) : 0;
}

std::uint64_t tirages(double annees_, int parSemaine)
{
    // The inverse of annees, rounded to the nearest draw and never below one, so a variant plays
    // as long as the base at its own rate.
    return std::max<std::uint64_t>(1, std::uint64_t(std::llround(annees_ * Vies::SemainesParAn * parSemaine)));
}

bool fixe(const Lot& lot, bool jackpotDonne)
{
    // Only the rolling pool is never a set amount; the jackpot is one only when the player gave
    // its figure.
    switch (lot.type) {
    case Lot::Type::Cagnotte:
        return false;
    case Lot::Type::Jackpot:
        return jackpotDonne;
    default:
        return true;
    }
}

} // namespace

qint64 Comparaison::coutTirage(const Vies::Habitude& h)
{
    // Whole plays times the play's price; max(1, …) keeps a zero lines-a-play from dividing by
    // zero.
    const auto parties = qint64(h.lignes.size()) / std::max(1, h.format.lignesParPartie);
    return parties * prixPartie(h.format, h.option);
}

qint64 Comparaison::depenseAnnuelle(const Vies::Habitude& h)
{
    // The draw's cost is scaled to a year, then split by Vies::part with the player's and the
    // group's shares.
    return Vies::part(coutTirage(h) * h.parSemaine * Vies::SemainesParAn, h.parts, h.partsGroupe);
}

std::optional<Comparaison::ChoixRoue> Comparaison::choisirRoue(const Format& f, bool option, int parSemaine, qint64 budget)
{
    std::optional<ChoixRoue> meilleur;
    const qint64 prix = prixPartie(f, option);
    const int k = f.principal.choisis;
    // Wheels must hold more numbers than a line takes; sizes are tried upward, and the loop stops
    // at the first one past LignesMax.
    for (int nombre = k + 1; nombre <= f.principal.taille; ++nombre) {
        const std::uint64_t lignes = Vies::lignesRoue(f, nombre);
        if (lignes > Moteur::LignesMax)
            break;
        // A wheel that does not fill whole plays cannot be bought, so it is skipped.
        if (lignes % std::uint64_t(f.lignesParPartie) != 0)
            continue;
        for (int p = parSemaine; p >= 1; --p) {
            const qint64 depense = qint64(lignes) / f.lignesParPartie * prix * p * Vies::SemainesParAn;
            // Strictly closer only: on a tie the smaller wheel, then the higher draw count, is
            // kept.
            if (!meilleur || std::llabs(depense - budget) < std::llabs(meilleur->depense - budget))
                meilleur = ChoixRoue { nombre, p, depense };
        }
    }
    return meilleur;
}

std::vector<Comparaison::Proposition> Comparaison::proposer(const Vies::Habitude& base, const QList<Format>& formats)
{
    // The base always comes first, with roue 0, even when no variant is offered.
    std::vector<Proposition> propositions { { Sorte::Base, base, 0 } };
    const qint64 budget = depenseAnnuelle(base);
    const double duree = annees(base);
    const Format& f = base.format;
    // The player alone, on the base's format, jackpot and add-on.
    const auto seul = [&](int parSemaine, bool option, std::size_t lignes) {
        Vies::Habitude h = base;
        // seul resets both share counts to 1, so the player pays for every line alone.
        h.parts = h.partsGroupe = 1;
        h.option = option;
        h.parSemaine = parSemaine;
        h.tirages = tirages(duree, parSemaine);
        h.lignes = etendre(base.lignes, lignes);
        return h;
    };
    const auto ajouter = [&](Sorte sorte, Vies::Habitude h, int roue = 0) {
        // Within one play's price a draw of the base's budget.
        const qint64 ecart = prixPartie(h.format, h.option) * h.parSemaine * Vies::SemainesParAn;
        // A variant is dropped when it has no lines, is past the engine's limits or misses the
        // budget by more than the allowed gap.
        if (!h.lignes.empty() && h.lignes.size() <= Moteur::LignesMax && h.tirages <= Vies::TiragesMax
            && std::llabs(depenseAnnuelle(h) - budget) <= ecart)
            propositions.push_back({ sorte, std::move(h), roue });
    };
    // With no spend or no draws there is nothing to match, so only the base is returned.
    if (budget <= 0 || base.parSemaine < 1)
        return propositions;
    const qint64 semaine = budget / Vies::SemainesParAn;

    // Folding the week's draws into one makes sense only when the base plays more than once a
    // week.
    if (base.parSemaine > 1)
        ajouter(Sorte::PlusDeLignes, seul(1, base.option, lignesPour(f, base.option, semaine)));

    // Another format in the same currency, the closest price of a play.
    const Format* autre = nullptr;
    for (const Format& g : formats) {
        // The same format, another currency or a non-positive price is skipped; on equal price
        // distance the first format found wins.
        if (g.id == f.id || g.devise != f.devise || g.prix <= 0)
            continue;
        if (!autre || std::llabs(g.prix - f.prix) < std::llabs(autre->prix - f.prix))
            autre = &g;
    }
    if (autre) {
        Vies::Habitude h;
        h.format = *autre;
        // Draws a week are capped by the other format's draw days, or by the base's rate when it
        // lists none.
        const int jours = autre->jours.isEmpty() ? base.parSemaine : int(autre->jours.size());
        const auto [parSemaine, lignes] = auPlusPres(*autre, false, std::clamp(base.parSemaine, 1, jours), budget);
        h.parSemaine = parSemaine;
        h.tirages = tirages(duree, parSemaine);
        h.lignes = Lignes(lignes, std::nullopt);
        ajouter(Sorte::AutreFormat, std::move(h));
    }

    if (f.option && f.option->prix > 0) {
        // The add-on is toggled, and the variant is offered only when the format sells it at a
        // positive price.
        const bool option = !base.option;
        const auto [parSemaine, lignes] = auPlusPres(f, option, base.parSemaine, budget);
        ajouter(option ? Sorte::AvecOption : Sorte::SansOption, seul(parSemaine, option, lignes));
    }

    // Only a lone player gets a syndicate variant: ten times the lines, of which the player holds
    // one share of the group.
    if (base.partsGroupe == 1) {
        Vies::Habitude h = seul(base.parSemaine, base.option, base.lignes.size() * PartsSyndicat);
        // These overwrite the 1s seul set, so depenseAnnuelle charges the player one share of the
        // larger group.
        h.parts = 1;
        h.partsGroupe = PartsSyndicat;
        ajouter(Sorte::Syndicat, std::move(h));
    }

    if (const auto roue = choisirRoue(f, base.option, base.parSemaine, budget)) {
        std::vector<int> numeros, second;
        for (int i = 1; i <= roue->nombre; ++i)
            numeros.push_back(i);
        for (int i = 1; f.second && i <= f.second->choisis; ++i)
            second.push_back(i);
        // Zero lines from seul, then the wheel's lines appended: numbers 1 to nombre and the
        // second drum's first choisis numbers.
        Vies::Habitude h = seul(roue->parSemaine, base.option, 0);
        for (Moteur::Choix& c : Vies::roue(f, numeros, second))
            h.lignes.emplace_back(std::move(c));
        ajouter(Sorte::Roue, std::move(h), roue->nombre);
    }
    return propositions;
}

Comparaison::Colonne Comparaison::colonne(const Vies::Habitude& h, const Vies::Resultat& r)
{
    Colonne c;
    c.depenseAnnuelle = depenseAnnuelle(h);
    c.depense = r.depense;
    const Cotes::Table table = Cotes::calculer(h.format);
    Cotes::Reglages reglages;
    reglages.jackpot = h.jackpot;
    reglages.option = h.option;
    const Cotes::Esperance e = Cotes::esperance(h.format, table, reglages);
    c.taux = e.taux;
    c.estimation = e.estimation;
    c.fixes = std::all_of(h.format.paliers.cbegin(), h.format.paliers.cend(),
                          [&](const Palier& p) { return fixe(p.lot, h.jackpot.has_value()); });
    c.p5 = r.p5;
    c.p95 = r.p95;
    c.mediane = r.mediane;
    // The share of lifetimes that end ahead; 0 when no lifetimes were run.
    c.devant = r.vies > 0 ? double(r.devant) / double(r.vies) : 0;
    // Any prize: the lines taken as independent, which they are when every
    // one is a quick pick or there is only one.
    const auto enDouble = [](const Exact::Fraction& f) { return double(f.numerateur()) / double(f.denominateur()); };
    const double n = double(h.lignes.size()) * double(h.tirages);
    // 1 − (1 − p)^n through expm1 and log1p keeps precision for a tiny p and a large n: p = 0.01
    // over n = 100 gives about 0.634.
    c.chanceGain = -std::expm1(n * std::log1p(-enDouble(table.gain)));
    const auto fixes = std::count_if(h.lignes.cbegin(), h.lignes.cend(), [](const auto& l) { return l.has_value(); });
    // More than one fixed pick breaks the independence assumption, so the chance is marked as
    // approximate.
    c.approche = fixes > 1 || r.approche;
    // The highest tier is the first in the results; with no tiers the chance is 0.
    c.chanceHaut = r.paliers.empty() ? 0 : r.paliers.front().partAttendue;
    return c;
}

std::vector<Comparaison::Constat> Comparaison::constats(const std::vector<Colonne>& colonnes)
{
    // Each column is compared with the first under a relative tolerance of 1e-9; two exact zeros
    // count as equal, and an empty list changes nothing.
    const auto differe = [&](auto valeur) {
        for (const Colonne& c : colonnes) {
            const double a = valeur(colonnes.front()), b = valeur(c);
            if (std::abs(a - b) > 1e-9 * std::max(std::abs(a), std::abs(b)))
                return true;
        }
        return false;
    };
    const auto etat = [](bool change) { return change ? Etat::Change : Etat::NeChangePas; };
    std::vector<Constat> constats;
    constats.push_back({ Sujet::Ecart, etat(differe([](const Colonne& c) { return double(c.p95 - c.p5); })) });
    constats.push_back({ Sujet::ChanceGain, etat(differe([](const Colonne& c) { return c.chanceGain; })) });
    constats.push_back({ Sujet::ChanceHaut, etat(differe([](const Colonne& c) { return c.chanceHaut; })) });
    // The loss per unit staked can be judged only when every column has fixed prizes and a known
    // rate; otherwise it is uncertain.
    const bool fixes = std::all_of(colonnes.cbegin(), colonnes.cend(), [](const Colonne& c) { return c.fixes && c.taux; });
    const bool egaux = std::all_of(colonnes.cbegin(), colonnes.cend(), [&](const Colonne& c) { return c.taux == colonnes.front().taux; });
    constats.push_back({ Sujet::Perte, !fixes ? Etat::Incertain : etat(!egaux) });
    return constats;
}
