/*
 * Offers a plain copy and a block cipher behind one signature, so a caller can hold either through
 * the same kind of pointer. Both first settle the output length through acceptsOutput and write
 * only when the destination is large enough. Neither keeps state between calls.
 */
#include "CipherRoutines.h"

#include <bit>
#include <cstring>

#include "LittleEndian.h"

namespace {

// The buffer protocol both ciphers share: a negative length writes nothing and
// reports 0; a short destination writes nothing and reports the length needed.
bool acceptsOutput(std::int32_t length, std::int32_t* destinationLength) {
    if (length < 0) {
        *destinationLength = 0;
        return false;
    }
    // Compared before the capacity is overwritten: 20 bytes into room for 16 gives false and
    // leaves 20 as the length to provide.
    const bool fits = *destinationLength >= length;
    *destinationLength = length;
    return fits;
}

void sdesBlock(const std::uint32_t key[4], const unsigned char* in, unsigned char* out) {
    // The key pairs run forwards and then back, which makes the routine its own inverse.
    static constexpr int keyPairs[4][2] = {{0, 1}, {2, 3}, {3, 2}, {1, 0}};
    std::uint32_t p = LittleEndian::load32(in + 4);
    std::uint32_t q = LittleEndian::load32(in);
    std::uint32_t u = 0;
    std::uint32_t v = 0;
    for (int round = 0; round < 4; ++round) {
        u = q ^ (key[keyPairs[round][0]] + p);
        v = p ^ (key[keyPairs[round][1]] + u);
        p = std::rotl(u, 16);
        q = std::rotl(v, 16);
    }
    // The halves go out swapped and without the last rotation. Together with the mirrored key
    // order, this makes a second pass undo the first.
    LittleEndian::store32(v, out);
    LittleEndian::store32(u, out + 4);
}

} // namespace

extern "C" {

void NoCipher(const unsigned char* source, std::int32_t length, const unsigned char*,
              unsigned char* destination, std::int32_t* destinationLength) {
    // memmove allows source and destination to overlap.
    if (acceptsOutput(length, destinationLength) && length > 0)
        std::memmove(destination, source, static_cast<std::size_t>(length));
}

void SdesCipher(const unsigned char* source, std::int32_t length, const unsigned char* key,
                unsigned char* destination, std::int32_t* destinationLength) {
    using CipherRoutines::SdesBlockLength;
    if (!acceptsOutput(length, destinationLength) || length == 0)
        return;
    const std::uint32_t words[4] = {LittleEndian::load32(key), LittleEndian::load32(key + 4),
                                    LittleEndian::load32(key + 8), LittleEndian::load32(key + 12)};
    // For 20 bytes, two blocks cover 16 and the tail is 4, so its mask is 0x5A + 4 = 0x5E. The
    // length does not change, so the way back uses the same mask.
    const std::int32_t blocksEnd = length - length % SdesBlockLength;
    for (std::int32_t at = 0; at < blocksEnd; at += SdesBlockLength)
        sdesBlock(words, source + at, destination + at);
    const int tail = length - blocksEnd;
    const auto mask = static_cast<unsigned char>(CipherRoutines::SdesTailConstant + tail);
    for (std::int32_t at = blocksEnd; at < length; ++at)
        destination[at] = source[at] ^ mask;
}
}
