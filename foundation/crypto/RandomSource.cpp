/*
 * Draws numbers from one engine, seeded at first use; the lock covers the draw because each one
 * changes the engine's state.
 */
#include "RandomSource.h"

#include <mutex>
#include <random>

namespace {
std::mutex generatorLock;

std::mt19937_64& generator() {
    static std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    return engine;
}
} // namespace

std::uint64_t RandomSource::below(std::uint64_t bound) {
    if (bound == 0)
        return 0;
    std::lock_guard lock(generatorLock);
    // Both ends are included: below(6) gives 0 to 5.
    return std::uniform_int_distribution<std::uint64_t>(0, bound - 1)(generator());
}
