#pragma once

#include <string>

class ICommHost;
class TBizUnpacker;

// Turns the business answers the program handles itself into program state: one
// dispatcher and one handler per function number. Runs on the UI thread for the
// answer worker's entries and on the requesting thread for synchronous answers.
class TProcessRecvData {
public:
    struct Answer {
        ICommHost& host;
        TBizUnpacker& reader;
        int returnCode;
        const std::string& timeText;
    };
    using Handler = void (*)(const Answer& answer);

    // Calls the handler of the function number; any other number does nothing.
    static void DispatchAnswer(ICommHost& host, int functionNo, int returnCode,
                               const std::string& timeText, TBizUnpacker& reader);
    static Handler HandlerOf(int functionNo);

    static void LoginAnswer(const Answer& answer);
    static void ChangePasswordAnswer(const Answer& answer);
    static void SystemMessageAnswer(const Answer& answer);
    static void FundPasswordAnswer(const Answer& answer);
    static void IdentityInfoSetAnswer(const Answer& answer);
    static void ClientInfoAnswer(const Answer& answer);
    static void TradingCodeAnswer(const Answer& answer);
    static void MarginAnswer(const Answer& answer);
    static void ExchangeTimeAnswer(const Answer& answer);
    static void CfmmcKeyAnswer(const Answer& answer);
    static void IdentityInfoAnswer(const Answer& answer);
    static void UnionAuthAnswer(const Answer& answer);

    // Milliseconds of the day of a server clock value HHMMSSmmm.
    static long long ServerMillisecondsOfDay(long long currTime);
};
