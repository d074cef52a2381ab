#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "FakeConditionLibrary.h"
#include "OutsideHostSupport.h"

// The fake library the manager bound: its journal and its way back to the host.
class FakeConditionJournal : public LoadedLibrary<FakeConditionState> {
public:
    explicit FakeConditionJournal(const QString& path)
        : LoadedLibrary(path, "fakeConditionState") {}
    std::vector<FakeConditionCall> Journal() const {
        FakeConditionState* state = operator->();
        std::lock_guard lock(state->lock);
        return state->journal;
    }
    // The calls of one kind in their order, as "code" or "form<mode>@parent" for forms.
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const FakeConditionCall& call : Journal()) {
            if (call.what == "process")
                codes.push_back(std::to_string(call.code));
            else if (call.what == "form")
                codes.push_back("form" + std::to_string(call.code) + "@" + call.parent);
            else
                codes.push_back(call.what);
        }
        return codes;
    }
    void CallHost(const void* data, void* output, int code, int flag = 0) const {
        FakeConditionState* state = operator->();
        state->hostFunc(state->context, data, output, code, flag);
    }
};
