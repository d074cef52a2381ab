#pragma once

#include <QString>

// The time stamp "HH:MM:SS ZZZ ->" (15 characters) that queued entries and order-log
// lines carry, from the clock service's local time.
class ClockStamp {
public:
    static constexpr int Length = 15;

    // Writes the stamp and a NUL; an invalid clock gives the empty text.
    static void Write(char (&stamp)[Length + 1]);
    static QString Text();
};
