#pragma once

#include <string>
#include <vector>

struct AnswerSide;
class TBizUnpacker;

// Turns the business answers the program handles itself into program state: one
// dispatcher and one handler per function number. Runs on the UI thread for the
// answer worker's entries and on the requesting thread for synchronous answers.
class TProcessRecvData {
public:
    struct Answer {
        const AnswerSide& side;
        TBizUnpacker& reader;
        int returnCode;
        const std::string& timeText;
    };
    using Handler = void (*)(const Answer& answer);

    // Calls the handler of the function number; any other number does nothing.
    static void DispatchAnswer(const AnswerSide& side, int functionNo, int returnCode,
                               const std::string& timeText, TBizUnpacker& reader);
    static Handler HandlerOf(int functionNo);
    // Every function number that has a handler.
    static std::vector<int> HandledFunctions();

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

    // Query answers (QueryAnswers.cpp).
    static void FundFlowAnswer(const Answer& answer);
    static void HistoryTransfersAnswer(const Answer& answer);
    static void PositionAnswer(const Answer& answer);
    static void EntrustQueryAnswer(const Answer& answer);
    static void HistoryEntrustAnswer(const Answer& answer);
    static void TradeQueryAnswer(const Answer& answer);
    static void HistoryTradeAnswer(const Answer& answer);
    static void FundAnswer(const Answer& answer);
    static void BillAnswer(const Answer& answer);
    static void ArbitContractsAnswer(const Answer& answer);
    // The agent client list's group changes (AgentClientAnswers.cpp).
    static void GroupSetAnswer(const Answer& answer);
    static void GroupAddAccountAnswer(const Answer& answer);
    static void GroupDeleteAccountAnswer(const Answer& answer);
    // Order answers (OrderAnswers.cpp).
    static void CheckContractAnswer(const Answer& answer);
    static void CheckPriceAnswer(const Answer& answer);
    static void EntrustAnswer(const Answer& answer);
    static void WithdrawAnswer(const Answer& answer);
    static void WithdrawAllAnswer(const Answer& answer);
    // Bank, booking and bill-confirmation answers (BankAnswers.cpp).
    static void TransferAccountsAnswer(const Answer& answer);
    static void BillConfirmAnswer(const Answer& answer);
    static void TransferAnswer(const Answer& answer);
    static void TransferRequestsAnswer(const Answer& answer);
    static void BankBalanceAnswer(const Answer& answer);
    static void GuaranteedFundAnswer(const Answer& answer);
    static void BookingRegisterAnswer(const Answer& answer);
    static void BookingWithdrawAnswer(const Answer& answer);
    static void BookingCancelAnswer(const Answer& answer);
    static void BookingQueryAnswer(const Answer& answer);
    static void BookingBanksAnswer(const Answer& answer);
    // The price up-down's tag: the step x 1000 as an integer, 1 when the text is no number.
    static int PriceStepTag(const std::string& step);

    // Milliseconds of the day of a server clock value HHMMSSmmm.
    static long long ServerMillisecondsOfDay(long long currTime);
};
