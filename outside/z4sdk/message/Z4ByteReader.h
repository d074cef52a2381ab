#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian reading of the kit's wire layouts. It never reads past its end:
// a short read of up to 16 bytes yields zeros and marks it failed; callers
// check left() before taking more.
class Z4ByteReader {
public:
    Z4ByteReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    size_t left() const { return size_ - pos_; }
    bool failed() const { return failed_; }
    const uint8_t* take(size_t n) {
        if (n > left()) {
            failed_ = true;
            pos_ = size_;
            static const uint8_t zeros[16] = {};
            return zeros;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    uint8_t u8() { return take(1)[0]; }
    uint16_t u16() {
        const uint8_t* p = take(2);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    uint32_t u32() {
        const uint8_t* p = take(4);
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    // A u16-prefixed string; empty and failed when it does not fit.
    std::string text16() {
        const uint16_t n = u16();
        if (n > left()) {
            failed_ = true;
            return {};
        }
        return std::string(reinterpret_cast<const char*>(take(n)), n);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};
