/*
 * Acts as a loadable condition-order library whose exports write what they receive to a journal in
 * one shared state. A test reaches that state through fakeConditionState, reads the journal there,
 * and uses the callback stored at registration to call the host back. The version query leaves no
 * entry. The version and the init result are read from the state when asked for, so a test has to
 * set them before the host binds.
 */
#include "FakeConditionLibrary.h"

#include <cstring>

#include <QWidget>

namespace {

FakeConditionState& state() {
    static FakeConditionState fake;
    return fake;
}

FakeConditionCall CallOf(const char* what, int code = 0, int flag = 0) {
    FakeConditionCall call;
    call.what = what;
    call.code = code;
    call.flag = flag;
    return call;
}

void Record(FakeConditionCall call) {
    std::lock_guard lock(state().lock);
    state().journal.push_back(std::move(call));
}

// Codes whose data is a record (the rest pass a text or nothing).
bool TakesRecord(int code) {
    return (code >= 1 && code <= 5) || code == 12 || code == 13 || code == 15;
}

} // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT FakeConditionState* fakeConditionState() {
    return &state();
}

FAKE_EXPORT bool DllInit(int) {
    Record(CallOf("init"));
    return state().initResult;
}

FAKE_EXPORT void DllDestory() {
    Record(CallOf("destroy"));
}

FAKE_EXPORT void RegFunc(ConditionHostFunc hostFunc, void* context) {
    state().hostFunc = hostFunc;
    state().context = context;
    Record(CallOf("reg"));
}

FAKE_EXPORT void GetDllVersion(QString* version) {
    *version = state().version;
}

FAKE_EXPORT void DllProcessFunc(const void* data, void*, int code, int flag) {
    FakeConditionCall call = CallOf("process", code, flag);
    if (data != nullptr && TakesRecord(code)) {
        call.hasRecord = true;
        std::memcpy(&call.record, data, sizeof call.record);
        // Only these two codes get their bytes copied. For the other record codes the journal
        // keeps just the pointer and length, which lets a test compare the address with the host's
        // own record.
        if (code == 5 || code == 15)
            call.bytes.assign(static_cast<const char*>(call.record.data),
                              call.record.data ? call.record.length : 0);
    } else if (data != nullptr && (code == -2032 || code == 10)) {
        call.bytes = static_cast<const char*>(data);
    } else if (data != nullptr && code == 0) {
        // Code 0 points to a 32-bit integer, kept in decimal: form number 0 becomes the text "0".
        call.bytes = std::to_string(*static_cast<const std::int32_t*>(data));
    }
    Record(std::move(call));
}

FAKE_EXPORT std::intptr_t DllLoadForm(QWidget* parent, int mode) {
    FakeConditionCall call = CallOf("form", mode);
    call.parent = parent ? parent->objectName().toStdString() : std::string();
    Record(std::move(call));
    return 77;
}
