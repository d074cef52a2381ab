#pragma once

#include <cstdint>
#include <optional>

// At most one pass per interval. It counts on the clock service's tick, never on the
// time of day, so midnight or a clock change neither blocks nor frees it.
class QueryRateGuard {
public:
    explicit QueryRateGuard(std::uint32_t intervalMs) : interval_(intervalMs) {}

    // True, and the moment is kept, when the interval has passed since the last pass
    // or there was none.
    bool pass();
    // The next pass() succeeds.
    void reset() { last_.reset(); }

private:
    std::uint32_t interval_;
    std::optional<std::uint32_t> last_;
};
