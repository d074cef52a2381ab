#pragma once

#include <functional>

#include <QDate>

// Today's date for the foundation's file rules: the program's clock service,
// unless a test puts its own source in place.
class LocalClock {
public:
    static QDate today();
    // An empty function restores the clock service.
    static void setSource(std::function<QDate()> source);
};
