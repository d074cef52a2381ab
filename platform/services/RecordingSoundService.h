/*
 * Declares a silent sound service that keeps files, tones and stops in three separate records, so
 * the order between different kinds of call is not kept.
 */
#pragma once

#include <mutex>
#include <vector>

#include "SoundService.h"

// Test stand-in: records what would have sounded.
class RecordingSoundService : public SoundService {
public:
    struct Beep {
        int frequency;
        int duration;
    };

    void playFile(const QString& path) override;
    void stop() override;
    void beep(int frequency, int duration) override;

    std::vector<QString> played() const;
    std::vector<Beep> beeps() const;
    int stops() const;

private:
    mutable std::mutex recordLock_; // guards played_ and beeps_
    std::vector<QString> played_;
    std::vector<Beep> beeps_;
    // Changed and read under recordLock_ too.
    int stops_ = 0;
};
