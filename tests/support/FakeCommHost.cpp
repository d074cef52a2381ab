/*
 * Stores what the links and answer handlers tell the host, for a test to read back. Records
 * reached from the kit's thread are written under one lock; the operator texts, flags and the
 * other records here are not locked. The Take methods empty their record, so a second call returns
 * only what came in between.
 */
#include "FakeCommHost.h"

FakeCommHost::FakeCommHost() {
    texts_[OperatorField::BranchNo] = "12";
    texts_[OperatorField::FundAccount] = "80001";
    texts_[OperatorField::TradeServer] = "10.0.0.8";
    texts_[OperatorField::SiteStation] = "PC-ST";
    texts_[OperatorField::LocalStation] = "001122AABBCC";
}

// A field that was not set reads as empty, and the lookup adds no entry.
std::string FakeCommHost::OperatorText(OperatorField field) const {
    const auto found = texts_.find(field);
    return found == texts_.end() ? std::string() : found->second;
}

void FakeCommHost::SetOperatorText(OperatorField field, const std::string& value) {
    texts_[field] = value;
}

bool FakeCommHost::OperatorFlagSet(OperatorFlag flag) const {
    const auto found = flags_.find(flag);
    return found != flags_.end() && found->second;
}

void FakeCommHost::SetOperatorFlag(OperatorFlag flag, bool value) {
    flags_[flag] = value;
}

void FakeCommHost::PostWindowMessage(std::int64_t window, unsigned message, std::intptr_t first,
                                     std::intptr_t second) {
    std::lock_guard lock(kitThreadLock_);
    posted_.push_back({window, message, first, second});
}

void FakeCommHost::PostToMainWindow(unsigned message, std::intptr_t first, std::intptr_t second) {
    // Takes no lock here: PostWindowMessage locks the same mutex, which is not recursive, so
    // locking twice would hang.
    PostWindowMessage(MainWindow, message, first, second);
}

void FakeCommHost::ShowReturnMessage(int kind, const QString& text) {
    std::lock_guard lock(kitThreadLock_);
    // The field is public and read without this lock, so a test must first be sure that no other
    // thread can still add to it.
    returnMessages.emplace_back(kind, text);
}

void FakeCommHost::QueryMarginSettings(const std::string& position) {
    marginQueries.push_back(position);
}

void FakeCommHost::ShowUnionAuthError(const QString& text, bool fatal) {
    unionAuthErrors.emplace_back(text, fatal);
}

void FakeCommHost::OnPasswordChanged(bool success, const QString& text) {
    passwordChanges.emplace_back(success, text);
}

void FakeCommHost::EnqueueAnswer(const std::string& body, int functionNo, int returnCode) {
    std::lock_guard lock(kitThreadLock_);
    answers_.push_back({body, functionNo, returnCode});
}

void FakeCommHost::LinkStateChanged(bool tradeLink, bool up) {
    std::lock_guard lock(kitThreadLock_);
    ++linkEvents_[{tradeLink, up}];
}

std::vector<FakeCommHost::Queued> FakeCommHost::TakeAnswers() {
    std::lock_guard lock(kitThreadLock_);
    // Copying and emptying happen under one lock, so an answer queued meanwhile is neither lost
    // nor returned twice.
    return std::exchange(answers_, {});
}

std::vector<FakeCommHost::Posted> FakeCommHost::TakePosted() {
    std::lock_guard lock(kitThreadLock_);
    return std::exchange(posted_, {});
}

void FakeCommHost::EntrustAnswered(int handle, int entrustNo) {
    std::lock_guard lock(kitThreadLock_);
    numbered_.emplace_back(handle, entrustNo);
}

std::vector<std::pair<int, int>> FakeCommHost::NumberedOrders() const {
    std::lock_guard lock(kitThreadLock_);
    // The copy is made before the lock is released, and the record stays as it was.
    return numbered_;
}

int FakeCommHost::LinkEvents(bool tradeLink, bool up) const {
    std::lock_guard lock(kitThreadLock_);
    const auto found = linkEvents_.find({tradeLink, up});
    return found == linkEvents_.end() ? 0 : found->second;
}
