/*
 * Builds a WAV file in memory: a 44-byte header followed by 16-bit sine samples, with numbers
 * written low byte first as the format requires.
 */
#include "ToneWave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

void putU32(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putU16(QByteArray& out, std::uint16_t value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

} // namespace

QByteArray ToneWave::make(int frequency, int durationMs) {
    // 250 ms gives 250 * 8000 / 1000 = 2000 samples, hence 4000 data bytes and a file of 4044. A
    // negative duration counts as 0 and leaves the header alone.
    const auto samples = static_cast<std::uint32_t>(std::max(0, durationMs)) * kSampleRate / 1000u;
    const std::uint32_t dataBytes = samples * 2;
    QByteArray out;
    out.reserve(static_cast<int>(44 + dataBytes));
    out.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    putU32(out, 36 + dataBytes);
    out.append("WAVEfmt ", 8);
    putU32(out, 16);              // format chunk size
    putU16(out, 1);               // PCM
    putU16(out, 1);               // mono
    putU32(out, kSampleRate);     // samples per second
    putU32(out, kSampleRate * 2); // bytes per second
    putU16(out, 2);               // block align
    putU16(out, 16);              // bits per sample
    out.append("data", 4);
    putU32(out, dataBytes);
    // Half volume: a speaker beep, not an alarm siren.
    constexpr double kAmplitude = 16383.0;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * i / kSampleRate;
        // Going through int16_t keeps the sign: -1 is written as FF FF.
        putU16(out, static_cast<std::uint16_t>(
                        static_cast<std::int16_t>(std::lround(kAmplitude * std::sin(phase)))));
    }
    return out;
}
