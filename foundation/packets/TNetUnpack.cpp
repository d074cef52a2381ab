/*
 * Unpack copies the received bytes into its own buffer, makes sure they end with a separator, then
 * turns each standalone separator or NUL into a NUL and records a TField at the start of the piece
 * before it. GetField hands out pointers into that list, which the next Unpack clears.
 */
#include "TNetUnpack.h"

#include <cstring>

namespace {

bool isLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

bool isTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// Length of the character at i: 2 for a GBK pair, else 1.
size_t characterLength(const char* bytes, size_t size, size_t i) {
    if (i + 1 < size && isLeadByte(static_cast<unsigned char>(bytes[i])) &&
        isTrailByte(static_cast<unsigned char>(bytes[i + 1])))
        return 2;
    return 1;
}

} // namespace

TNetUnpack::TNetUnpack() : buffer_(512) {}

int TNetUnpack::Unpack(const char* buffer, int& length) {
    fields_.clear();
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    // The spare byte is for a separator appended below.
    if (buffer_.size() < size + 1)
        buffer_.resize(size + 1);
    if (size > 0)
        std::memcpy(buffer_.data(), buffer, size);

    // Character starts can only be found from the front: after the bytes 0x81 0x7C the final '|'
    // is a trail byte, so a separator is still appended.
    size_t lastStart = 0;
    for (size_t i = 0; i < size; i += characterLength(buffer_.data(), size, i))
        lastStart = i;
    size_t used = size;
    if (size == 0 || characterLength(buffer_.data(), size, lastStart) != 1 ||
        buffer_[lastStart] != separator_) {
        buffer_[used++] = separator_;
        ++length;
    }

    size_t start = 0;
    size_t i = 0;
    while (i < used) {
        // Pairs only within the received bytes: the appended separator stands alone.
        const size_t step = characterLength(buffer_.data(), size, i);
        // With ',' the text "a,,b" gives three fields, the middle one empty; empty input gives one
        // empty field.
        if (step == 1 && (buffer_[i] == separator_ || buffer_[i] == '\0')) {
            buffer_[i] = '\0';
            fields_.emplace_back(buffer_.data() + start);
            start = i + 1;
        }
        i += step;
    }
    return 0;
}

const TField* TNetUnpack::GetField(int index) const {
    if (index < 0 || index >= GetFieldCount())
        return nullptr;
    return &fields_[static_cast<size_t>(index)];
}
