/*
 * Turns a run request into a checked plan and plays it in fixed-size chunks on worker threads.
 * Plan checks the request once, builds each line's 128-bit masks and fixes the chunk size and the
 * number of rounds played. Execution hands chunks to Ouvriers, and each worker plays one chunk
 * into a result of the plan's shape. The worker merges it under the mutex, and resultat later
 * turns the merged counts into money. Plan::ajouter merges only the raw counts; completer rebuilds
 * the derived figures from them on a copy.
 */
#include "engine/Moteur.h"

#include "base/Echec.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

const QString Source = QStringLiteral("Moteur");

// Never returns: Echec::lever raises AppelIncorrect, so a refused request never reaches a draw.
[[noreturn]] void refuser(const QString& detail)
{
    Echec::lever(Erreurs::AppelIncorrect, Source, detail);
}

// Numbers of a drum of `taille` as a mask, checked: `choisis` of them, all
// different, from 1 to `taille`.
Noyau::Masque128 masqueVerifie(const std::vector<int>& numeros, int taille, int choisis, const QString& quoi)
{
    Noyau::Masque128 m = 0;
    for (int n : numeros) {
        if (n < 1 || n > taille)
            refuser(QStringLiteral("%1: %2 is not from 1 to %3").arg(quoi).arg(n).arg(taille));
        // Bit n stands for number n, so bit 0 stays unused.
        m |= Noyau::Masque128(1) << n;
    }
    // Duplicates fold into one bit, so a popcount below choisis exposes them: {3, 3, 5} has size 3
    // but popcount 2 and is refused.
    if (numeros.size() != std::size_t(choisis) || Noyau::compter(m) != choisis)
        refuser(QStringLiteral("%1: not %2 different numbers").arg(quoi).arg(choisis));
    return m;
}

} // namespace

std::uint64_t Moteur::tailleTranche(std::size_t lignes)
{
    // About 2^17 lines a chunk; the game's one line keeps its 16,384 draws.
    return std::max<std::uint64_t>(1, (std::uint64_t(1) << 17) / std::bit_ceil(std::max<std::uint64_t>(lignes, 8)));
}

// Rounds are counted as draws in the chunks, so the draw total is multiplied by the format's
// rounds (at least 1).
Moteur::Plan::Plan(const Demande& demande)
    : m_regles(Noyau::regles(demande.format, demande.option, demande.jackpot))
    , m_graine(demande.graine)
    , m_tirages(demande.tirages * std::uint64_t(std::max(demande.format.manches, 1)))
    , m_tailleTranche(Moteur::tailleTranche(demande.lignes.size()))
{
    const Format& f = demande.format;
    if (demande.tirages > TiragesMax)
        refuser(QStringLiteral("%1 draws").arg(demande.tirages));
    if (demande.lignes.empty() || demande.lignes.size() > LignesMax
        || demande.lignes.size() % std::size_t(f.lignesParPartie) != 0)
        refuser(QStringLiteral("%1 lines, plays of %2").arg(demande.lignes.size()).arg(f.lignesParPartie));
    // What the run spends is known now: past 64 bits it is refused before
    // the first draw rather than after the last.
    Noyau::produit(demande.tirages, Noyau::produit(demande.lignes.size() / std::size_t(f.lignesParPartie), m_regles.prixPartie));
    for (std::size_t i = 0; i < demande.lignes.size(); ++i) {
        Noyau::Ligne<Large> ligne;
        if (const std::optional<Choix>& choix = demande.lignes[i]) {
            const QString quoi = QStringLiteral("line %1").arg(i + 1);
            ligne.principal = masqueVerifie(choix->principal, f.principal.taille, f.principal.choisis, quoi);
            if (f.second)
                ligne.second = masqueVerifie(choix->second, f.second->taille, f.second->choisis, quoi);
            else if (!choix->second.empty())
                refuser(QStringLiteral("%1: no second drum").arg(quoi));
        } else {
            // A missing pick becomes a quick pick, drawn again on every draw.
            ligne.auHasard = true;
        }
        m_lignes.push_back(ligne);
    }
}

Moteur::Resultat Moteur::Plan::vide() const
{
    Resultat r;
    r.lignes = m_lignes.size();
    // One slot per tier plus one, at index aucun, for lines that met none.
    const std::size_t paliers = std::size_t(m_regles.aucun) + 1;
    r.comptes.assign(paliers, 0);
    r.premiers.assign(paliers, 0);
    r.parFacteur.assign(paliers * std::size_t(m_regles.facteurs), 0);
    r.gains.assign(paliers, 0);
    return r;
}

std::uint64_t Moteur::Plan::nombre(std::uint64_t tranche) const
{
    // Every chunk is full except the last: 40,000 draws in chunks of 16,384 give three chunks, the
    // last holding 40,000 − 32,768 = 7,232.
    return std::min(m_tailleTranche, m_tirages - tranche * m_tailleTranche);
}

void Moteur::Plan::ajouter(Resultat& total, const Resultat& partiel)
{
    total.tirages += partiel.tirages;
    for (std::size_t i = 0; i < total.parFacteur.size(); ++i)
        total.parFacteur[i] += partiel.parFacteur[i];
    // Zero means never met, so the smallest nonzero first draw is kept.
    for (std::size_t i = 0; i < total.premiers.size(); ++i) {
        const std::uint64_t p = partiel.premiers[i];
        if (p != 0 && (total.premiers[i] == 0 || p < total.premiers[i]))
            total.premiers[i] = p;
    }
}

void Moteur::Plan::completer(Resultat& resultat) const
{
    const std::size_t facteurs = std::size_t(m_regles.facteurs);
    resultat.gagne = 0;
    // Counts and money are rebuilt from the per-factor counts on every call, so completer can run
    // again on a fresh copy.
    for (std::size_t t = 0; t < resultat.comptes.size(); ++t) {
        resultat.comptes[t] = 0;
        resultat.gains[t] = 0;
        for (std::size_t f = 0; f < facteurs; ++f) {
            const std::uint64_t n = resultat.parFacteur[t * facteurs + f];
            resultat.comptes[t] += n;
            resultat.gains[t] = Noyau::somme(resultat.gains[t], Noyau::produit(n, m_regles.montants[t * facteurs + f]));
        }
        resultat.gagne = Noyau::somme(resultat.gagne, resultat.gains[t]);
    }
    // The chunks play rounds; a draw is `manches` of them, and a tier's
    // first draw the one its first round belongs to.
    const auto manches = std::uint64_t(std::max(m_regles.manches, 1));
    resultat.manches = int(manches);
    resultat.tirages /= manches;
    for (std::uint64_t& p : resultat.premiers)
        p = (p + manches - 1) / manches;
    // Whole plays: the lines are a multiple of a play's.
    const std::uint64_t parties = resultat.lignes / std::uint64_t(m_regles.lignesParPartie);
    resultat.depense = Noyau::produit(resultat.tirages, Noyau::produit(parties, m_regles.prixPartie));
}

void Moteur::jouerTranche(const Plan& plan, std::uint64_t tranche, Resultat& resultat)
{
    // selonForme picks the mask width the rules need; the observer ignores every draw.
    Noyau::selonForme(plan.regles(), [&]<class F>() {
        jouerTranche<F>(plan, tranche, plan.nombre(tranche), resultat, [](std::uint64_t, const auto&) {});
    });
}

Moteur::Execution::~Execution()
{
    // Workers must end before the members they write to are destroyed.
    arreter();
    attendre();
}

void Moteur::Execution::lancer(const Demande& demande)
{
    arreter();
    attendre();
    // The old plan is dropped before the checks, so a refused request leaves no plan and total()
    // returns 0.
    m_plan.reset();
    if (demande.threads > ThreadsMax)
        refuser(QStringLiteral("%1 threads").arg(demande.threads));
    m_plan.emplace(demande);
    m_fait = 0;
    m_resultat = m_plan->vide();
    // Each chunk starts from a copy of the empty result captured here, and the lock is held only
    // for the merge.
    m_ouvriers.lancer(demande.threads, m_plan->tranches(), [this, zero = m_plan->vide()](std::uint64_t tranche) {
        Resultat partiel = zero;
        jouerTranche(*m_plan, tranche, partiel);
        {
            const std::lock_guard verrou(m_verrou);
            Plan::ajouter(m_resultat, partiel);
        }
        m_fait.fetch_add(partiel.tirages, std::memory_order_relaxed);
        return true;
    });
}

Moteur::Resultat Moteur::Execution::resultat() const
{
    m_ouvriers.relancer();
    Resultat r;
    {
        const std::lock_guard verrou(m_verrou);
        // The merged counts are copied under the lock; completer works on the copy, outside the
        // lock.
        r = m_resultat;
    }
    if (m_plan)
        m_plan->completer(r);
    return r;
}

Moteur::Resultat Moteur::jouer(const Demande& demande)
{
    Execution execution;
    execution.lancer(demande);
    // Synchronous: waits for every chunk, so the result is complete.
    execution.attendre();
    return execution.resultat();
}
