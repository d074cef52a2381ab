#pragma once

#include <memory>

#include <QString>

// The shell's open verb: a web address or document opens in its viewer, a program is
// started with one parameter (never through a command interpreter). Tests put a
// recording service in place.
class ShellService {
public:
    virtual ~ShellService() = default;

    // False when nothing could be opened or started.
    virtual bool open(const QString& target, const QString& parameter = {},
                      const QString& workingFolder = {}) = 0;

    // Whether a process of this program name (no folder) runs on the machine.
    virtual bool isRunning(const QString& programName) const;

    static ShellService& current();
    static std::unique_ptr<ShellService> replace(std::unique_ptr<ShellService> service);
};
