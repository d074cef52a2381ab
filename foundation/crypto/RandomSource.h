#pragma once

#include <cstdint>

// The one random generator of the process, seeded once. Callers used to re-seed
// from the clock at every call, which repeats values within one clock tick.
class RandomSource {
public:
    // A uniformly drawn whole number in [0, bound); 0 when bound is 0.
    static std::uint64_t below(std::uint64_t bound);
};
