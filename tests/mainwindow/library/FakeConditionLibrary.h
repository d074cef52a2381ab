#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <QString>

#include "ConditionOrderProtocol.h"

// A condition-order library for the host tests: it records every call it receives and
// lets the test call the host back through the function it was given.
struct FakeConditionCall {
    std::string what; // "init", "reg", "process", "form"
    int code = 0;
    int flag = 0;
    bool hasRecord = false;
    DllProcessRecord record{};
    std::string bytes;  // the record's data, or the text passed as data
    std::string parent; // the form's parent's object name
};

struct FakeConditionState {
    std::mutex lock; // guards the journal: calls come from several threads
    std::vector<FakeConditionCall> journal;
    bool initResult = true;
    QString version = QStringLiteral("V1.0.0.0");
    ConditionHostFunc hostFunc = nullptr;
    void* context = nullptr;
};

extern "C" {
using FakeConditionStateFunc = FakeConditionState* (*)();
}
