#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "PluginInterface.h"

class QWidget;

// A module-protocol library for the host tests: it records the commands it receives and
// lets the test call the host back through the callback it registered.
struct FakeModuleCall {
    int code = 0;
    std::intptr_t length = 0;
    std::intptr_t flag = 0;
    const void* data = nullptr;
    std::string text; // data read as a text, for the codes that pass one
};

struct FakeModuleState {
    std::mutex lock; // guards the journal: commands come from several threads
    std::vector<FakeModuleCall> journal;
    SendCallFunc callback = nullptr;
    void* context = nullptr;
    std::string moduleName;
    QWidget* parent = nullptr;
    PluginUserInfo* userInfo = nullptr;
    TDLLInitParam* initParam = nullptr;
    int loads = 0;
};

extern "C" {
using FakeModuleStateFunc = FakeModuleState* (*)();
}
