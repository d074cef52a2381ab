/*
 * Notes each request to play, beep or stop under one lock and returns at once, without sound.
 */
#include "RecordingSoundService.h"

void RecordingSoundService::playFile(const QString& path) {
    std::lock_guard guard(recordLock_);
    played_.push_back(path);
}

void RecordingSoundService::beep(int frequency, int duration) {
    std::lock_guard guard(recordLock_);
    beeps_.push_back({frequency, duration});
}

// Hands out a copy taken under the lock, so later calls do not change what the caller holds.
std::vector<QString> RecordingSoundService::played() const {
    std::lock_guard guard(recordLock_);
    return played_;
}

std::vector<RecordingSoundService::Beep> RecordingSoundService::beeps() const {
    std::lock_guard guard(recordLock_);
    return beeps_;
}

void RecordingSoundService::stop() {
    std::lock_guard lock(recordLock_);
    ++stops_;
}

int RecordingSoundService::stops() const {
    std::lock_guard lock(recordLock_);
    return stops_;
}
