/*
 * Describes this machine for PackClientInfo, from a replaceable source when one is set and
 * otherwise from Qt, TToolKit and the user database. One mutex guards the source, which SetSource
 * replaces and Current calls.
 */
#include "TClientMachine.h"

#include <mutex>

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSysInfo>

#include "TToolKit.h"

namespace {

std::mutex sourceLock;
std::function<ClientMachineInfo()>& Source() {
    static std::function<ClientMachineInfo()> source;
    return source;
}

// The system reads these names into 128-byte buffers.
std::string Bounded(std::string text) {
    // 127 characters leave room for the terminator.
    if (text.size() > 127) {
        text.resize(127);
    }
    return text;
}

std::string LoggedOnUser() {
    // getpwuid returns null when the user id has no entry; the name is then empty.
    if (const passwd* entry = getpwuid(getuid())) {
        return entry->pw_name ? entry->pw_name : "";
    }
    return std::string();
}

} // namespace

ClientMachineInfo TClientMachine::Current() {
    {
        std::lock_guard lock(sourceLock);
        if (Source()) {
            // Runs with the lock held, so a source must not call Current or SetSource: the mutex
            // is not recursive.
            return Source()();
        }
    }
    return {TToolKit::GetFileVersion(QCoreApplication::applicationFilePath()),
            TToolKit::GetOSName(), Bounded(QSysInfo::machineHostName().toStdString()),
            Bounded(LoggedOnUser())};
}

void TClientMachine::SetSource(std::function<ClientMachineInfo()> source) {
    std::lock_guard lock(sourceLock);
    Source() = std::move(source);
}
