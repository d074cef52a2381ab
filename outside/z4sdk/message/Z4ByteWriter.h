/*
 * Appends integers and strings to a caller's string, low byte first. The string is held by
 * reference, so it must outlive the writer, and what it already contains stays in front of the new
 * bytes.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Little-endian writing of the kit's wire layouts.
class Z4ByteWriter {
public:
    explicit Z4ByteWriter(std::string& out) : out_(out) {}

    void clear() { out_.clear(); }
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // 0x1234 goes out as 0x34, 0x12.
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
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
