/*
 * Runs the seven-of-49 simulation on worker threads. lancer splits the total into chunks, and each
 * worker claims chunk indexes from a shared counter. It plays each chunk into a private Resultat
 * and merges it under the lock; attendre joins the workers, and jouer chains these calls on one
 * Moteur. A chunk's stream depends only on the seed and its index, so the merged counts do not
 * depend on how many threads ran.
 */
#include "tests/support/SeptSur49.h"

#include <algorithm>

std::uint64_t SeptSur49::masqueChoix(const std::array<int, 7>& choix)
{
    std::uint64_t masque = 0;
    for (int n : choix)
        masque |= std::uint64_t(1) << n;
    return masque;
}

void SeptSur49::Resultat::ajouter(const Resultat& autre)
{
    tirages += autre.tirages;
    for (std::size_t k = 0; k < comptes.size(); ++k)
        comptes[k] += autre.comptes[k];
    for (std::size_t i = 0; i < premiers.size(); ++i) {
        // Zero means never reached, so a nonzero draw number replaces zero and otherwise the
        // smaller one wins: merging in any order keeps the earliest.
        if (autre.premiers[i] != 0 && (premiers[i] == 0 || autre.premiers[i] < premiers[i]))
            premiers[i] = autre.premiers[i];
    }
}

void SeptSur49::jouerTranche(std::uint64_t graine, std::uint64_t tranche, std::uint64_t nombre, std::uint64_t choix,
    Resultat& resultat)
{
    jouerTranche(graine, tranche, nombre, choix, resultat, [](std::uint64_t, std::uint64_t) {});
}

SeptSur49::Moteur::~Moteur()
{
    arreter();
    attendre();
}

unsigned SeptSur49::Moteur::coeurs()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

void SeptSur49::Moteur::lancer(std::uint64_t graine, std::uint64_t choix, std::uint64_t total, unsigned threads)
{
    // A previous run is stopped and joined before its fields are reset, since its workers still
    // read them.
    arreter();
    attendre();
    m_graine = graine;
    m_choix = choix;
    m_total = total;
    // Rounds up: a total of 20000 with chunks of 16384 gives 2 chunks, the last of 3616 draws.
    m_tranches = (total + TailleTranche - 1) / TailleTranche;
    m_suivante = 0;
    m_fait = 0;
    m_arret = false;
    m_resultat = {};
    // No more threads than chunks and at least one: asking for 4 threads with 2 chunks starts 2,
    // and a total of 0 starts one that finds no chunk and ends.
    const auto n = unsigned(std::min<std::uint64_t>(threads == 0 ? coeurs() : threads, std::max<std::uint64_t>(m_tranches, 1)));
    m_actifs = n;
    for (unsigned i = 0; i < n; ++i)
        m_threads.emplace_back([this] { travailler(); });
}

void SeptSur49::Moteur::travailler()
{
    while (!m_arret.load(std::memory_order_relaxed)) {
        const std::uint64_t tranche = m_suivante.fetch_add(1, std::memory_order_relaxed);
        if (tranche >= m_tranches)
            break;
        const std::uint64_t nombre = std::min(TailleTranche, m_total - tranche * TailleTranche);
        Resultat partiel;
        jouerTranche(m_graine, tranche, nombre, m_choix, partiel);
        {
            const std::lock_guard verrou(m_verrou);
            m_resultat.ajouter(partiel);
        }
        m_fait.fetch_add(nombre, std::memory_order_relaxed);
    }
    m_actifs.fetch_sub(1, std::memory_order_release);
}

void SeptSur49::Moteur::attendre()
{
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

SeptSur49::Resultat SeptSur49::Moteur::resultat() const
{
    const std::lock_guard verrou(m_verrou);
    return m_resultat;
}

SeptSur49::Resultat SeptSur49::jouer(std::uint64_t graine, std::uint64_t choix, std::uint64_t total, unsigned threads)
{
    Moteur moteur;
    moteur.lancer(graine, choix, total, threads);
    moteur.attendre();
    return moteur.resultat();
}

