#pragma once

#include <cstddef>
#include <memory>

// The growing byte buffer of the packers and readers. It never shrinks, so a reused
// packer or reader stops allocating once it has seen its largest packet.
class BizBuffer {
public:
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    std::size_t capacity() const { return capacity_; }

    // Makes room for at least `size` bytes, keeping the contents. A small step is
    // rounded up (1024 bytes, or a quarter once past 8192) so that writing a packet
    // piece by piece does not reallocate at every piece.
    void reserve(std::size_t size) {
        if (size > capacity_)
            grow(size);
    }
    // Overwrites every byte, so that nothing of what it held stays in memory.
    void wipe();

private:
    void grow(std::size_t size);

    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
};
