#pragma once

#include "AnswerSide.h"
#include "ILinkEvents.h"
#include "ILinkSettings.h"
#include "ILinkStates.h"
#include "IOrderNumbers.h"

// What a link needs of the main window, one pointer per role: the answer handlers'
// roles for its synchronous answers, its settings, its events, the link states and who
// follows numbered orders up. It is there only whole. The kit's thread calls the
// events, the states, the order numbers, the session record (reads) and the message
// line; the requesting thread reads the settings and the session record before packing.
struct LinkSide {
    AnswerSide answers;
    ILinkSettings* settings = nullptr;
    ILinkEvents* events = nullptr;
    ILinkStates* states = nullptr;
    IOrderNumbers* numbers = nullptr;

    explicit operator bool() const {
        return static_cast<bool>(answers) && settings && events && states && numbers;
    }

    // Every role played by one object.
    template <typename Host> static LinkSide Of(Host& host) {
        return {AnswerSide::Of(host), &host, &host, &host, &host};
    }
};
