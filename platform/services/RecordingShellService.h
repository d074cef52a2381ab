#pragma once

#include <mutex>
#include <vector>

#include <QStringList>

#include "ShellService.h"

// Test stand-in: records what would have been opened; answers with a set result and
// a set list of running programs.
class RecordingShellService : public ShellService {
public:
    struct Opened {
        QString target;
        QString parameter;
        QString workingFolder;
    };

    bool open(const QString& target, const QString& parameter,
              const QString& workingFolder) override;

    bool isRunning(const QString& programName) const override;

    void setResult(bool result);
    void setRunning(const QStringList& programNames);
    std::vector<Opened> opened() const;

private:
    mutable std::mutex recordLock_; // guards opened_, result_ and running_
    std::vector<Opened> opened_;
    bool result_ = true;
    QStringList running_;
};
