/*
 * Reads and writes integers and length-prefixed strings, lowest byte first. The reader's calls all
 * go through take(), which checks the bounds, so a caller can read a whole layout and ask failed()
 * once at the end. The reader does not copy its input and the writer appends to the caller's
 * string, so both must outlive them.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian reading and writing of the kit's wire layouts. The reader never
// reads past its end: a short read yields zeros and marks it failed.
class Z4ByteReader {
public:
    Z4ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    size_t left() const { return size_ - pos_; }
    bool failed() const { return failed_; }
    // Going past the end uses up the rest, so later reads fail as well. The zeros returned then
    // are only 16 bytes long: whoever asks for more has to compare with left() first, as text16
    // does.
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
        // The bytes 34 12 give 0x1234.
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    uint32_t u32() {
        const uint8_t* p = take(4);
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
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

class Z4ByteWriter {
public:
    explicit Z4ByteWriter(std::string& out) : out_(out) {}

    void clear() { out_.clear(); }
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        // Low half first, so 0x11223344 is written as 44 33 22 11.
        u16(static_cast<uint16_t>(v >> 16));
    }
    void bytes(const void* data, size_t n) { out_.append(static_cast<const char*>(data), n); }
    void text16(const std::string& s) {
        u16(static_cast<uint16_t>(s.size()));
        bytes(s.data(), s.size());
    }

private:
    std::string& out_;
};
