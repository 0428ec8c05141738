#include "base/Xoshiro.h"

#include <atomic>
#include <chrono>
#include <random>

// Mixes the clock, a per-process random value and a counter into each seed.
std::uint64_t Xoshiro::graine()
{
    static const std::uint64_t parProcessus = [] {
        std::random_device source;
        return (std::uint64_t(source()) << 32) ^ source();
    }();
    static std::atomic<std::uint64_t> compteur = 0;
    // fetch_add is atomic, so each call, even from several threads at once, gets its own n,
    // starting from 1.
    std::uint64_t n = compteur.fetch_add(1) + 1;
    const auto horloge = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return horloge ^ splitMix64(n) ^ std::rotl(parProcessus, 17);
}
