#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "ISoundManager.h"

// The account's warning sounds (trade link dropped, push link dropped, fund alarm) and
// the switch that turns every sound of the program into a short speaker tone, kept in
// Sound.ini of the account folder. Playing never waits for the sound: files and tones
// go to SoundService.
class TSoundManager : public ISoundManager {
public:
    static constexpr int kMaxPath = 255;
    static constexpr int kBeepFrequency = 1000;
    static constexpr int kBeepDuration = 200;
    static constexpr std::uint32_t kBeepGapMs = 500;

    // `accountFolder` gives the logged-in account's folder (empty before login);
    // `log` takes the one line a missing sound file leaves.
    TSoundManager(std::function<QString()> accountFolder, std::function<void(const QString&)> log);

    void LoadSettings() override;
    bool SaveSettings() override;
    void PlaySlot(int slot) override;
    void BeepSpeaker() override;
    SlotSettings Settings(int slot) const override;
    void SetSettings(int slot, const SlotSettings& settings) override;
    bool PCSpeaker() const override { return pcSpeaker_; }
    void SetPCSpeaker(bool on) override { pcSpeaker_ = on; }

    // The file a slot's path names: a relative path is taken from the program folder.
    static QString ResolvedPath(const QString& path);
    static QString SoundIniPath(const QString& accountFolder);

private:
    struct SoundSlot {
        SlotSettings settings;
        // Empty until the slot first plays; loading and saving leave it alone.
        std::optional<std::uint32_t> lastPlayed;
    };

    std::function<QString()> accountFolder_;
    std::function<void(const QString&)> log_;
    std::array<SoundSlot, SlotCount> slots_;
    bool pcSpeaker_ = false;
    std::optional<std::uint32_t> lastBeep_;
};
