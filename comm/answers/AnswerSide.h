#pragma once

#include "IAnswerTargets.h"
#include "ILoginAnswerHost.h"
#include "ILoginRefusal.h"
#include "IMarginAnswerHost.h"
#include "IOrderAnswerTargets.h"
#include "ISessionRecord.h"
#include "IStartupAnswerHost.h"
#include "IWindowMessages.h"

// What the answer handlers need of the main window, one pointer per role, each held by
// the object that owns its state. It is there only whole. The handlers run on the UI
// thread for the answer worker's entries and on the requesting thread for synchronous
// answers, so every role here takes calls from either.
struct AnswerSide {
    ISessionRecord* session = nullptr;
    IWindowMessages* messages = nullptr;
    ILoginAnswerHost* login = nullptr;
    ILoginRefusal* refusal = nullptr;
    IStartupAnswerHost* startup = nullptr;
    IMarginAnswerHost* margins = nullptr;
    IAnswerTargets* targets = nullptr;
    IOrderAnswerTargets* orders = nullptr;

    explicit operator bool() const {
        return session && messages && login && refusal && startup && margins && targets && orders;
    }

    // Every role played by one object.
    template <typename Host> static AnswerSide Of(Host& host) {
        return {&host, &host, &host, &host, &host, &host, &host, &host};
    }
};
