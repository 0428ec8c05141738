/*
 * Runs one task function over tasks numbered 0 to `taches` - 1 on a pool of threads. Each worker
 * takes the next number from an atomic counter until the numbers run out, the task returns false,
 * or the stop is set. When a task throws, the first exception is kept under the mutex and the stop
 * is set so the other workers end. relancer() raises that exception for the owner.
 */
#include "engine/Ouvriers.h"

#include <algorithm>

Ouvriers::~Ouvriers()
{
    arreter();
    attendre();
}

unsigned Ouvriers::coeurs()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

void Ouvriers::lancer(unsigned threads, std::uint64_t taches, Tache tache)
{
    arreter();
    attendre();
    m_tache = std::move(tache);
    m_taches = taches;
    m_suivante = 0;
    m_arret = false;
    m_echec = nullptr;
    // For example, 8 threads and 3 tasks start 3 workers. With 0 tasks, one worker starts and
    // stops at once.
    const auto n = unsigned(std::min<std::uint64_t>(threads == 0 ? coeurs() : threads, std::max<std::uint64_t>(taches, 1)));
    m_actifs = n;
    for (unsigned i = 0; i < n; ++i)
        m_threads.emplace_back([this] { travailler(); });
}

void Ouvriers::travailler()
{
    try {
        while (!m_arret.load(std::memory_order_relaxed)) {
            const std::uint64_t numero = m_suivante.fetch_add(1, std::memory_order_relaxed);
            if (numero >= m_taches || !m_tache(numero))
                break;
        }
    } catch (...) {
        const std::lock_guard verrou(m_verrou);
        if (!m_echec)
            m_echec = std::current_exception();
        m_arret = true;
    }
    // The release pairs with the acquire in fini(), so a caller that sees 0 also sees what the
    // tasks wrote.
    m_actifs.fetch_sub(1, std::memory_order_release);
}

void Ouvriers::attendre()
{
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

void Ouvriers::relancer() const
{
    const std::lock_guard verrou(m_verrou);
    if (m_echec)
        std::rethrow_exception(m_echec);
}
