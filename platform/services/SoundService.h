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
    // Cuts off the file that is playing, if any.
    virtual void stop() = 0;
    // A short tone in place of the PC speaker (frequency in Hz, duration in ms),
    // without waiting.
    virtual void beep(int frequency, int duration) = 0;

    static SoundService& current();
    static std::unique_ptr<SoundService> replace(std::unique_ptr<SoundService> service);
};
