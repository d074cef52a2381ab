#pragma once

// The sound manager of the service dialogs: three sound slots and the PC-speaker option.
class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    // Reads Sound.ini of the account folder; called after every reading of MyTrade.ini.
    virtual void LoadSettings() = 0;
    // Plays the slot's file when enabled, at most once per its repeat delay, or beeps.
    virtual void PlaySlot(int slot) = 0;
    // 1000 Hz for 200 ms, at most once per 500 ms.
    virtual void BeepSpeaker() = 0;
};
