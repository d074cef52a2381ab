#pragma once

#include <QString>

// The owner of the program's workers, as the main window drives it.
class IWorkerManager {
public:
    virtual ~IWorkerManager() = default;

    // Creates the workers, all idle until their first entry.
    virtual void StartWorkers() = 0;
    // Each worker told to stop, woken, waited for and freed; queued entries are dropped.
    virtual void StopWorkers() = 0;

    virtual void SetApplicationLogFile(const QString& fileName) = 0;
    // Kind 0 application log, 1 entrust log, 2 message log; other kinds do nothing.
    virtual void WriteLog(int kind, const QString& text) = 0;
    // An event report for the login site ("客户退出", link events).
    virtual void SendServerLog(const QString& text) = 0;
};
