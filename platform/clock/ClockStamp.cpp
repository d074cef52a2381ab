#include "ClockStamp.h"

#include <cstdio>

#include "ClockService.h"

// Every queued entry is stamped, many thousands a second under a quote flood: the text
// is built from the time's fields rather than through a format pattern.
void ClockStamp::Write(char (&stamp)[Length + 1]) {
    const QTime time = ClockService::current().now().time();
    if (!time.isValid()) {
        stamp[0] = '\0';
        return;
    }
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d %03d ->", time.hour(), time.minute(),
                  time.second(), time.msec());
}

QString ClockStamp::Text() {
    char stamp[Length + 1];
    Write(stamp);
    return QString::fromLatin1(stamp);
}
