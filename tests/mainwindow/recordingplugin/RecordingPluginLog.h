#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PluginUserInfo;
struct TDLLInitParam;

// What the recording test plug-in saw, in call order.
struct RecordingPluginLog {
    struct Call {
        std::string function;
        std::string text; // module name, or the data of DllModuleDeal
        std::int32_t code = 0;
        std::intptr_t flag = 0;
        void* context = nullptr;
        PluginUserInfo* userInfo = nullptr;
        TDLLInitParam* initParam = nullptr;
        std::intptr_t wParam = 0;
        std::intptr_t lParam = 0;
    };
    std::vector<Call> calls;
};

using TakeRecordedCallsFunc = void (*)(RecordingPluginLog* into);
