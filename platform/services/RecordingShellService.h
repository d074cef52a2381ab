#pragma once

#include <mutex>
#include <vector>

#include "ShellService.h"

// Test stand-in: records what would have been opened; answers with a set result.
class RecordingShellService : public ShellService {
public:
    struct Opened {
        QString target;
        QString parameter;
        QString workingFolder;
    };

    bool open(const QString& target, const QString& parameter,
              const QString& workingFolder) override;

    void setResult(bool result);
    std::vector<Opened> opened() const;

private:
    mutable std::mutex recordLock_; // guards opened_ and result_
    std::vector<Opened> opened_;
    bool result_ = true;
};
