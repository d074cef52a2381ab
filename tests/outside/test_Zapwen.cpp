/*
 * Packs text with the LZO library and checks that UnCompress restores it, or reports an error
 * without writing outside its destination. Each test feeds a packed or damaged block to UnCompress
 * with a length that holds the room on entry and the bytes produced on return. Where the output
 * could run over, the destination is a GuardedBuffer whose edge bytes are checked after the call.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include "Zapwen.h"

namespace {

std::vector<unsigned char> compress(const std::string& text) {
    // LZO asks for lzo_init before any other call; repeating it for each block does no harm.
    EXPECT_EQ(lzo_init(), LZO_E_OK);
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    // Data that does not compress grows a little, and this is LZO's bound for the worst case: 4096
    // bytes of text get 4096 + 256 + 67 = 4419 bytes of room.
    std::vector<unsigned char> out(text.size() + text.size() / 16 + 64 + 3);
    lzo_uint outLength = out.size();
    EXPECT_EQ(lzo1x_1_compress(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                               out.data(), &outLength, work.data()),
              LZO_E_OK);
    // Cuts the buffer to the packed size. The spare room would otherwise count as trailing input
    // and change the result of UnCompress.
    out.resize(outLength);
    return out;
}

// Builds numbered fields and cuts the last one to the exact length: 10 gives "FIELD0#FIE". The
// numbers start again after 36, so longer texts hold repeats for the packer to refer back to.
std::string sampleText(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i)
        text += "FIELD" + std::to_string(i % 37) + "#";
    text.resize(length);
    return text;
}

constexpr unsigned char kGuard = 0xA5;

// The destination sits between guard bytes so that a write past its room shows.
struct GuardedBuffer {
    // Room for 4096 bytes makes a vector of 4128: 16 guard bytes, the destination from index 16,
    // and 16 guard bytes from index 4112.
    explicit GuardedBuffer(std::size_t room) : bytes(room + 32, kGuard), room(room) {}
    unsigned char* data() { return bytes.data() + 16; }
    bool guardsIntact() const {
        return std::all_of(bytes.begin(), bytes.begin() + 16,
                           [](unsigned char b) { return b == kGuard; }) &&
               std::all_of(bytes.end() - 16, bytes.end(),
                           [](unsigned char b) { return b == kGuard; });
    }
    std::vector<unsigned char> bytes;
    std::size_t room;
};

} // namespace

TEST(Zapwen, RoundTripOfBlocksUpToTheDestinationSize) {
    // 4096 is the edge case: the output fills the destination to its last byte and must still
    // count as a success.
    for (std::size_t length : {1u, 100u, 4095u, 4096u}) {
        SCOPED_TRACE(length);
        const std::string text = sampleText(length);
        const auto packed = compress(text);
        GuardedBuffer dest(4096);
        std::uint32_t destLength = 4096;
        ASSERT_EQ(UnCompress(packed.data(), packed.size(), dest.data(), &destLength), ZAPWEN_OK);
        EXPECT_EQ(destLength, length);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(dest.data()), destLength), text);
        EXPECT_TRUE(dest.guardsIntact());
    }
}

TEST(Zapwen, LongerOutputThanTheRoomIsAnOverrunThatStaysInside) {
    const auto packed = compress(sampleText(6000));
    GuardedBuffer dest(2048);
    std::uint32_t destLength = 2048;
    EXPECT_EQ(UnCompress(packed.data(), packed.size(), dest.data(), &destLength),
              ZAPWEN_OUTPUT_OVERRUN);
    // Even after an overrun the reported length stays within the room, so a caller may use it as a
    // bound.
    EXPECT_LE(destLength, 2048u);
    EXPECT_TRUE(dest.guardsIntact());
}

TEST(Zapwen, DamagedInputIsReportedAndNeverOverflows) {
    const auto packed = compress(sampleText(3000));
    const std::vector<std::vector<unsigned char>> inputs = {
        std::vector<unsigned char>(packed.begin(), packed.begin() + packed.size() / 2), // cut short
        std::vector<unsigned char>(packed.begin(), packed.end() - 1), // end marker cut
        [] {
            std::vector<unsigned char> noise(512);
            // A fixed formula instead of random bytes (7, 138, 13 and so on) makes a failure
            // repeat in the same way on each run.
            for (std::size_t i = 0; i < noise.size(); ++i)
                noise[i] = static_cast<unsigned char>(i * 131 + 7);
            return noise;
        }(),
        {0x20}, // a lone opcode without its operands
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        GuardedBuffer dest(4096);
        std::uint32_t destLength = 4096;
        const int result = UnCompress(inputs[i].data(), inputs[i].size(), dest.data(), &destLength);
        // Which error comes back depends on where the damage is met, so any code but ZAPWEN_OK
        // passes.
        EXPECT_NE(result, ZAPWEN_OK);
        EXPECT_LE(destLength, 4096u);
        EXPECT_TRUE(dest.guardsIntact());
    }
}

TEST(Zapwen, TrailingBytesAfterTheBlockAreReported) {
    auto packed = compress("login answer");
    // One extra byte after a complete block. The text is still unpacked in full, and the result
    // code alone tells of the leftover.
    packed.push_back(0);
    std::array<unsigned char, 64> dest{};
    std::uint32_t destLength = dest.size();
    EXPECT_EQ(UnCompress(packed.data(), packed.size(), dest.data(), &destLength),
              ZAPWEN_INPUT_NOT_CONSUMED);
    EXPECT_EQ(std::memcmp(dest.data(), "login answer", 12), 0);
}

TEST(Zapwen, MissingArgumentsAreAnError) {
    const auto packed = compress("x");
    std::array<unsigned char, 8> dest{};
    EXPECT_EQ(UnCompress(packed.data(), packed.size(), dest.data(), nullptr), ZAPWEN_ERROR);
    std::uint32_t destLength = 8;
    EXPECT_EQ(UnCompress(nullptr, 4, dest.data(), &destLength), ZAPWEN_ERROR);
    EXPECT_EQ(destLength, 0u);
    // The call before set the length to 0, so the room is given anew; otherwise the missing
    // destination would not be the only thing wrong.
    destLength = 8;
    EXPECT_EQ(UnCompress(packed.data(), packed.size(), nullptr, &destLength), ZAPWEN_ERROR);
}
