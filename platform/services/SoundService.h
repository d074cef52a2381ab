#pragma once

#include <memory>

#include <QString>

// Sound playback of the program; tests put a recording one in place. Callable from
// any thread: the built-in service plays on the UI thread.
class SoundService {
public:
    virtual ~SoundService() = default;

    // Plays a sound file once, without waiting; a missing file plays nothing.
    virtual void playFile(const QString& path) = 0;
    // The speaker beep (frequency in Hz, duration in ms); the desktop has no PC speaker,
    // so the built-in service gives the system's alert sound.
    virtual void beep(int frequency, int duration) = 0;

    static SoundService& current();
    static std::unique_ptr<SoundService> replace(std::unique_ptr<SoundService> service);
};
