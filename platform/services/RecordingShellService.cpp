/*
 * Keeps each open request in call order and answers from values set beforehand, starting nothing.
 * Every method takes the same lock, so a test may set answers and read records while other threads
 * call in.
 */
#include "RecordingShellService.h"

bool RecordingShellService::open(const QString& target, const QString& parameter,
                                 const QString& workingFolder) {
    std::lock_guard guard(recordLock_);
    opened_.push_back({target, parameter, workingFolder});
    return result_;
}

void RecordingShellService::setResult(bool result) {
    std::lock_guard guard(recordLock_);
    result_ = result;
}

std::vector<RecordingShellService::Opened> RecordingShellService::opened() const {
    std::lock_guard guard(recordLock_);
    return opened_;
}

// The match is exact, including case.
bool RecordingShellService::isRunning(const QString& programName) const {
    std::lock_guard guard(recordLock_);
    return running_.contains(programName);
}

void RecordingShellService::setRunning(const QStringList& programNames) {
    std::lock_guard guard(recordLock_);
    running_ = programNames;
}
