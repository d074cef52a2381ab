#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "BizValue.h"

// Value texts as both packet formats write and read them: locale-independent
// numbers and GBK texts with a fast path for ASCII.
namespace BizPackText {

// Room FormatFloat needs: the largest double has 309 digits, the scale at most 255.
inline constexpr std::size_t FloatTextRoom = 600;
// "-9223372036854775808" and room to spare.
inline constexpr std::size_t IntegerTextRoom = 24;

inline bool IsAscii(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; n > 0; ++p, --n)
        any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ull) == 0;
}

// True when the bytes hold NUL or `separator`, the bytes a packet's texts may not
// hold. Eight bytes at a time: a word has a zero byte iff (w - 0x01..) & ~w & 0x80..
inline bool HoldsSeparator(std::string_view bytes, char separator) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Highs = 0x8080808080808080ull;
    const std::uint64_t spread = Ones * static_cast<unsigned char>(separator);
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t other = word ^ spread;
        if (((word - Ones) & ~word & Highs) | ((other - Ones) & ~other & Highs))
            return true;
    }
    for (; n > 0; ++p, --n)
        if (*p == '\0' || *p == separator)
            return true;
    return false;
}

// The first `byte` in [p, end), or nullptr. Packet values are short, so eight bytes
// at a time in line beats a library call; long runs go to memchr.
inline const char* FindByte(const char* p, const char* end, char byte) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Highs = 0x8080808080808080ull;
    const std::uint64_t spread = Ones * static_cast<unsigned char>(byte);
    const char* const quick = p + std::min<std::size_t>(static_cast<std::size_t>(end - p), 64);
    for (; quick - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        word ^= spread;
        // The lowest flagged byte is the first match (borrows only flag bytes above it).
        if (const std::uint64_t hit = (word - Ones) & ~word & Highs)
            return p + std::countr_zero(hit) / 8;
    }
    if (quick < end)
        return static_cast<const char*>(std::memchr(p, byte, static_cast<std::size_t>(end - p)));
    for (; p < end; ++p)
        if (*p == byte)
            return p;
    return nullptr;
}

inline char* FindByte(char* p, char* end, char byte) {
    return const_cast<char*>(FindByte(static_cast<const char*>(p), end, byte));
}

// A cheap digest of a field name: the packers compare names only where it matches.
inline std::uint32_t NameKey(std::string_view name) {
    if (name.empty())
        return 0;
    const auto byte = [&name](std::size_t i) { return static_cast<unsigned char>(name[i]); };
    return static_cast<std::uint32_t>(name.size()) << 24 ^ byte(0) << 16 ^
           byte(name.size() / 2) << 8 ^ byte(name.size() - 1);
}

// The value as a 64-bit whole number in decimal, as the readers take it back; "0" when
// it is none or does not fit.
std::size_t FormatInteger(const BizValue& value, char* out);
// The value in fixed notation with exactly `scale` decimals ("%.*f");
// zero with `scale` decimals when it is no number.
std::size_t FormatFloat(const BizValue& value, std::uint8_t scale, char* out);
// The GBK bytes of a text value; `scratch` holds them when they had to be made.
std::string_view GbkOf(const BizValue& value, std::string& scratch);
// The GBK bytes of a name, refused with EBizPacketError when it holds NUL or
// `separator`; `scratch` holds them when they had to be converted.
std::string_view GbkName(std::string_view utf8, char separator, std::string& scratch);

// A received decimal number; false when the text is not one (blanks around it
// and a '+' allowed).
bool ParseInteger(std::string_view text, std::int64_t& result);
bool ParseFloat(std::string_view text, double& result);

} // namespace BizPackText
