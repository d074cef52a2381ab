#pragma once

#include <QString>
#include <memory>

// The shell's open verb: a web address or document opens in its viewer, a program is
// started with one parameter (never through a command interpreter). Tests put a
// recording service in place.
class ShellService {
public:
    virtual ~ShellService() = default;

    // False when nothing could be opened or started.
    virtual bool open(const QString& target, const QString& parameter = {},
                      const QString& workingFolder = {}) = 0;

    static ShellService& current();
    static std::unique_ptr<ShellService> replace(std::unique_ptr<ShellService> service);
};
