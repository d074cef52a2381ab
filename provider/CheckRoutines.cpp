#include "CheckRoutines.h"

#include <bit>

#include "LittleEndian.h"

extern "C" {

void NoCheck(const unsigned char*, std::int32_t, unsigned char*) {}

void Xor32Check(const unsigned char* data, std::int32_t length, unsigned char* result) {
    // A negative length has no sum; the caller's buffer is left as it was.
    if (length < 0)
        return;
    std::uint32_t sum = 0;
    std::int32_t at = 0;
    if (length % 2 != 0)
        sum = data[at++];
    for (; at < length; at += 2)
        sum = std::rotl(sum, 5) ^ LittleEndian::load16(data + at);
    LittleEndian::store32(sum, result);
}
}
