/*
 * Builds the expected WAV bytes by hand and compares them with what ToneWave::make returns for a
 * frequency and a length in milliseconds, then checks only the sizes for a longer and a negative
 * length.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <QByteArray>
#include <gtest/gtest.h>

#include "ToneWave.h"

namespace {

// Appends the lowest bytes of the value, least significant first, as WAV fields need: 8000 in 4
// bytes becomes 40 1F 00 00 in hex.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

TEST(ToneWave, OneMillisecondAtAThousandHertzIsEightSamplesAfterAPcmHeader) {
    std::vector<std::uint8_t> expected;
    for (char c : std::string("RIFF"))
        expected.push_back(static_cast<std::uint8_t>(c));
    put(expected, 52, 4);
    for (char c : std::string("WAVEfmt "))
        expected.push_back(static_cast<std::uint8_t>(c));
    put(expected, 16, 4);
    put(expected, 1, 2);
    put(expected, 1, 2);
    put(expected, 8000, 4);
    put(expected, 16000, 4);
    put(expected, 2, 2);
    put(expected, 16, 2);
    for (char c : std::string("data"))
        expected.push_back(static_cast<std::uint8_t>(c));
    put(expected, 16, 4);
    // One period of the sine at half volume, eight samples per period.
    for (int sample : {0, 11585, 16383, 11585, 0, -11585, -16383, -11585})
        put(expected, static_cast<std::uint16_t>(static_cast<std::int16_t>(sample)), 2);

    const QByteArray wave = ToneWave::make(1000, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(wave.begin(), wave.end()), expected);
}

TEST(ToneWave, TheSpeakerBeepsLengthAndANegativeOneGiveTheirDataSizes) {
    EXPECT_EQ(ToneWave::make(1000, 200).size(), 44 + 200 * 8 * 2);
    // A negative length counts as no samples, which leaves just the 44 header bytes.
    EXPECT_EQ(ToneWave::make(1000, -5).size(), 44);
}

} // namespace
