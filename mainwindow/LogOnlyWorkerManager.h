#pragma once

#include <memory>

#include "ApplicationLogWriter.h"
#include "IWorkerManager.h"

// The worker manager until the communication workers exist: it runs the
// application-log writer. Entrust and message log lines are dropped as they are
// before their files are set, and event reports have no sender yet.
class LogOnlyWorkerManager : public IWorkerManager {
public:
    void StartWorkers() override;
    void StopWorkers() override;
    void SetApplicationLogFile(const QString& fileName) override;
    void WriteLog(int kind, const QString& text) override;
    void SendServerLog(const QString& text) override;

private:
    std::unique_ptr<ApplicationLogWriter> applicationLog_;
};
