/*
 * Moves text between fixed-width GBK fields and UTF-8 strings, with the conversion done by GbkText
 * and the width always counted in GBK bytes.
 */
#include "FixedText.h"

#include <cstring>

#include "GbkText.h"

std::string FixedText::read(const char* field, std::size_t width) {
    // strnlen stops at the width, since a full field has no NUL.
    const std::size_t length = strnlen(field, width);
    return GbkText::toUtf8(std::string_view(field, length));
}

std::string FixedText::readTrimmed(const char* field, std::size_t width) {
    return trim(read(field, width));
}

void FixedText::write(char* field, std::size_t width, std::string_view utf8) {
    std::memset(field, 0, width);
    const std::string gbk = GbkText::fromUtf8(utf8);
    std::size_t used = 0;
    while (used < gbk.size()) {
        const auto lead = static_cast<unsigned char>(gbk[used]);
        // A lead byte takes the next byte with it; a 7-byte field thus holds three double-byte
        // characters and keeps a NUL in its last byte.
        const std::size_t step = lead >= 0x81 && used + 1 < gbk.size() ? 2 : 1;
        if (used + step > width) {
            break;
        }
        used += step;
    }
    std::memcpy(field, gbk.data(), used);
}

std::string FixedText::trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // The unsigned cast keeps bytes from 0x80 up, which a signed char would make negative and so
    // trim.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}
