#pragma once

#include <QString>

// The running processes of the system, as a snapshot of the moment asked.
class ProcessList {
public:
    // True when a process's executable file name, or its full path, equals `program`
    // ignoring case.
    static bool isRunning(const QString& program);
};
