#pragma once

#include <functional>

#include <QDate>

// Today's date for the foundation's file rules, replaceable by tests (and by
// the program's clock service).
class LocalClock {
public:
    static QDate today();
    // An empty function restores the system clock.
    static void setSource(std::function<QDate()> source);
};
