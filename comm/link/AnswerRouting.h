#pragma once

#include "ReceiveModes.h"

// Where a received middleware message goes, decided from its head items and the
// main window's modes.
class AnswerRouting {
public:
    enum class Outcome {
        ShowErrorText,      // return code -1: item 20 on the return-message line
        ShowNotForwarded,   // return code 1
        ClientCondition,    // whole message to the client condition library, kind 4
        ServerCondition,    // body to the server condition library
        Push,               // function 620003
        ServerCheck,        // answer the push server's check on the push link
        SubscriptionAnswer, // 620001, 620002: nothing
        BatchOrder,
        RealPL,
        TradeCard,
        Ordinary, // entrust plug-in and answer worker as the flags say
    };

    struct Facts {
        int returnCode = 0;
        int functionNo = 0;
        int packetType = 0; // item 3
        int marker = 0;     // item 12
    };

    struct Route {
        Outcome outcome = Outcome::Ordinary;
        bool serverLogCheck = false;
        bool queryFund = false;
        bool entrustPlugin = false;
        bool wholeMessageToPlugin = false; // function 1062
        bool answerWorker = false;
    };

    static constexpr int kConditionMarker = -999999;
    static constexpr int kBatchMarker = -999988;
    static constexpr int kRealPLMarker = -999977;
    static constexpr int kTradeCardMarker = -999966;

    static Route Decide(const Facts& facts, const ReceiveModes& modes);
    // The answers that reach the answer worker in agent mode without the mini window.
    static bool InAgentAnswerFilter(int functionNo);
};
