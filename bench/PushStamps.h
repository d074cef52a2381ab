#pragma once

// When the peer pushed each traded volume of the contracts a benchmark watches. A
// contract's traded volume grows with every step of the peer's market, so the volume a
// quote row shows names the push that brought it, and the row's price with it. The
// pacer that steps the market stamps each watched contract once a step; the page's
// probe (PageAgeProbe) reads the stamps. They lie in fixed rings in one block of memory
// that a forked peer's process shares with the program's, and the memory measured does
// not grow with them.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "UiProbes.h"

namespace bench {

class PushStamps {
public:
    static constexpr int MostContracts = 64;
    static constexpr std::uint64_t RingSize = 8192;

    // Before the peer's process is forked, when it has one.
    PushStamps() {
        void* block =
            mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        // Every page is touched here, so that the stamps add nothing to the memory's
        // growth while a run measures it.
        block_ = block == MAP_FAILED ? nullptr : new (block) Block;
    }
    ~PushStamps() {
        if (block_)
            munmap(block_, sizeof(Block));
    }
    PushStamps(const PushStamps&) = delete;
    PushStamps& operator=(const PushStamps&) = delete;

    // The program's side: the contracts to stamp from now on, each once; gives their
    // places, in their order.
    std::vector<int> watch(const std::vector<std::string>& codes) {
        std::vector<int> places;
        if (!block_)
            return places;
        int watched = block_->count.load(std::memory_order_relaxed);
        for (const std::string& code : codes) {
            const int known = placeOf(code);
            if (known >= 0 || watched == MostContracts) {
                places.push_back(known);
                continue;
            }
            Ring& ring = block_->rings[watched];
            std::memset(ring.code, 0, sizeof ring.code);
            std::memcpy(ring.code, code.data(), std::min(code.size(), sizeof ring.code - 1));
            places.push_back(watched);
            block_->count.store(++watched, std::memory_order_release);
        }
        return places;
    }

    // The pacer's side, one thread: the contracts it stamps after each step.
    int count() const { return block_ ? block_->count.load(std::memory_order_acquire) : 0; }
    std::string codeAt(int place) const { return block_->rings[place].code; }
    void stamp(int place, int volume, Clock::time_point pushed) {
        Ring& ring = block_->rings[place];
        const std::uint64_t next = ring.written.load(std::memory_order_relaxed);
        Entry& entry = ring.entries[next % RingSize];
        entry.volume.store(volume, std::memory_order_relaxed);
        entry.pushedNs.store(pushed.time_since_epoch().count(), std::memory_order_relaxed);
        ring.written.store(next + 1, std::memory_order_release);
    }

    // The program's side: the newest volume stamped at a place, if any.
    std::optional<int> newest(int place) const {
        const Ring& ring = block_->rings[place];
        const std::uint64_t written = ring.written.load(std::memory_order_acquire);
        if (written == 0)
            return std::nullopt;
        return int(ring.entries[(written - 1) % RingSize].volume.load(std::memory_order_relaxed));
    }

    enum class Found { Stamped, OlderThanKept, NotYet, BeforeStamping };
    // When the volume shown at a place was pushed. `from` is the reader's place in the
    // ring, moved on past what is older, as the volumes shown only grow.
    Found pushedAt(int place, int volume, std::uint64_t& from, Clock::time_point& pushed) const {
        const Ring& ring = block_->rings[place];
        const std::uint64_t written = ring.written.load(std::memory_order_acquire);
        // A margin of the ring's oldest entries may be written over while they are read.
        constexpr std::uint64_t Margin = 64;
        const bool wrapped = written > RingSize - Margin;
        if (wrapped)
            from = std::max(from, written - (RingSize - Margin));
        const auto at = [&](std::uint64_t i) -> const Entry& { return ring.entries[i % RingSize]; };
        if (from < written && at(from).volume.load(std::memory_order_relaxed) > volume) {
            if (!wrapped)
                return Found::BeforeStamping;
            pushed = Clock::time_point(
                Clock::duration(at(from).pushedNs.load(std::memory_order_relaxed)));
            return Found::OlderThanKept;
        }
        while (from < written && at(from).volume.load(std::memory_order_relaxed) < volume)
            ++from;
        if (from == written)
            return Found::NotYet;
        if (at(from).volume.load(std::memory_order_relaxed) != volume)
            return Found::BeforeStamping; // a volume no step of the pacer pushed
        pushed =
            Clock::time_point(Clock::duration(at(from).pushedNs.load(std::memory_order_relaxed)));
        return Found::Stamped;
    }

private:
    int placeOf(const std::string& code) const {
        const int watched = block_->count.load(std::memory_order_relaxed);
        for (int place = 0; place < watched; ++place)
            if (code == block_->rings[place].code)
                return place;
        return -1;
    }

    struct Entry {
        std::atomic<std::int64_t> volume{0};
        std::atomic<std::int64_t> pushedNs{0};
    };
    struct Ring {
        std::atomic<std::uint64_t> written{0};
        char code[16] = {};
        Entry entries[RingSize];
    };
    struct Block {
        std::atomic<int> count{0};
        Ring rings[MostContracts];
    };
    static_assert(std::atomic<std::int64_t>::is_always_lock_free);
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    Block* block_ = nullptr;
};

} // namespace bench
