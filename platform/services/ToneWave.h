#pragma once

#include <QByteArray>

// A sine tone as a whole WAV file (PCM, 16-bit, mono): the stand-in for the PC speaker.
class ToneWave {
public:
    static constexpr int kSampleRate = 8000;

    static QByteArray make(int frequency, int durationMs);
};
