#pragma once

#include <QString>

// The sound manager of the service dialogs: three sound slots and the PC-speaker option.
// UI thread only.
class ISoundManager {
public:
    // The slots, in the order Sound.ini keeps them.
    enum Slot { TradeDisConnect = 0, HQDisConnect = 1, AlarmSound = 2, SlotCount = 3 };

    // What the editors change of a slot.
    struct SlotSettings {
        bool enabled = true;
        QString path;
        int delay = 0; // repeat interval in seconds
    };

    virtual ~ISoundManager() = default;
    // Reads Sound.ini of the account folder; called after every reading of MyTrade.ini.
    virtual void LoadSettings() = 0;
    // Writes Sound.ini; false when it could not be written.
    virtual bool SaveSettings() = 0;
    // Plays the slot's file when enabled, at most once per its repeat delay, or beeps.
    virtual void PlaySlot(int slot) = 0;
    // 1000 Hz for 200 ms, at most once per 500 ms.
    virtual void BeepSpeaker() = 0;

    virtual SlotSettings Settings(int slot) const = 0;
    // A path longer than the stored field is cut.
    virtual void SetSettings(int slot, const SlotSettings& settings) = 0;
    virtual bool PCSpeaker() const = 0;
    virtual void SetPCSpeaker(bool on) = 0;
};
