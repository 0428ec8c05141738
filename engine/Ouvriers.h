#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Worker threads that take numbered tasks in turn from a shared counter
// until every task is taken or they are told to stop. The first task that
// fails stops them all, and its failure is kept for the owner to raise.
class Ouvriers {
public:
    // One task: false when it saw the stop and left its work undone.
    using Tache = std::function<bool(std::uint64_t numero)>;

    Ouvriers() = default;
    // Stops the workers and waits for them.
    ~Ouvriers();
    Ouvriers(const Ouvriers&) = delete;
    Ouvriers& operator=(const Ouvriers&) = delete;

    // Stops and waits for the workers of before, then starts `threads`
    // (0: one per core; never more than the tasks, at least one) on tasks
    // 0 to `taches` - 1.
    void lancer(unsigned threads, std::uint64_t taches, Tache tache);
    // Asks the workers to stop after their current task.
    void arreter() { m_arret.store(true, std::memory_order_relaxed); }
    // Waits for the workers to end.
    void attendre();
    bool fini() const { return m_actifs.load(std::memory_order_acquire) == 0; }
    // The stop, for a long task to read within itself.
    const std::atomic<bool>& arret() const { return m_arret; }
    // Raises the failure of a task, if one failed.
    void relancer() const;

    static unsigned coeurs();

private:
    void travailler();

    Tache m_tache;
    std::uint64_t m_taches = 0;
    std::atomic<std::uint64_t> m_suivante { 0 };
    std::atomic<bool> m_arret { false };
    std::atomic<unsigned> m_actifs { 0 };
    mutable std::mutex m_verrou;
    std::exception_ptr m_echec;
    std::vector<std::thread> m_threads;
};
