#pragma once

// What the sounds need of the main window: the sound manager's PC-speaker option.
class IStatusSoundsHost {
public:
    virtual ~IStatusSoundsHost() = default;
    virtual bool SpeakerOption() const = 0;
    virtual void BeepSpeaker() = 0;
};
