/*
 * Routes a server answer to the handler of its function number and turns its fields into program
 * state. One table pairs the numbers with the handlers; DispatchAnswer searches it, packs the
 * reader, return code and side objects into an Answer and calls what it finds. The handlers here
 * pull named fields from the reader and pass them on through the AnswerSide: to the session, the
 * login, the start-up steps, the margin store or the message windows. Several of them also start
 * the next step, so a refused answer often still has to reach the call at the end of its handler.
 */
#include "TProcessRecvData.h"

#include <cstring>
#include <utility>

#include "AnswerSide.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "GbkText.h"
#include "ServerFunctions.h"
#include "StoredSecretCipher.h"
#include "TBailInfoFile.h"
#include "TBusinessToolKit.h"
#include "TCfmmcKit.h"
#include "TPreParePack.h"
#include "WindowMessageIds.h"

namespace {

using Answer = TProcessRecvData::Answer;

// Each letter is looked up in the client_rights text of the login answer. A letter that is absent
// clears its flag, so nothing carries over from an earlier login.
const std::pair<char, OperatorFlag> kRightLetters[] = {
    {'7', OperatorFlag::BankTransferRight},    {'8', OperatorFlag::QuoteRight},
    {'M', OperatorFlag::CertificateRequired},  {'1', OperatorFlag::AgentRight},
    {'5', OperatorFlag::GeneralEntrustRight},  {'R', OperatorFlag::UnifiedAuthRight},
    {'6', OperatorFlag::BatchOrderRight},      {'3', OperatorFlag::ConditionClientRight},
    {'4', OperatorFlag::ServerConditionRight}, {'-', OperatorFlag::OpenWithoutBillRight},
};

// Unified-authentication refusals after which start-up goes on without it.
constexpr long long kUnionAuthSkippable[] = {710043, 710217};

// The single list behind both HandlerOf and HandledFunctions: a number added here is dispatched
// and reported as handled at once. The search runs from the top, so a number entered twice would
// reach its first handler only.
const std::pair<int, TProcessRecvData::Handler> kHandlers[] = {
    {ServerFunction::Login, &TProcessRecvData::LoginAnswer},
    {ServerFunction::ChangePassword, &TProcessRecvData::ChangePasswordAnswer},
    {ServerFunction::CheckContract, &TProcessRecvData::CheckContractAnswer},
    {ServerFunction::CheckEntrustPrice, &TProcessRecvData::CheckPriceAnswer},
    {ServerFunction::PlaceEntrust, &TProcessRecvData::EntrustAnswer},
    {ServerFunction::WithdrawEntrust, &TProcessRecvData::WithdrawAnswer},
    {ServerFunction::QuerySystemMessages, &TProcessRecvData::SystemMessageAnswer},
    {ServerFunction::CheckFundPassword, &TProcessRecvData::FundPasswordAnswer},
    {ServerFunction::SetReservedInfo, &TProcessRecvData::IdentityInfoSetAnswer},
    {ServerFunction::ClientInfo, &TProcessRecvData::ClientInfoAnswer},
    {ServerFunction::QueryTradeAccountInfo, &TProcessRecvData::TradingCodeAnswer},
    {ServerFunction::GetMarginSettings, &TProcessRecvData::MarginAnswer},
    {ServerFunction::GetExchangeTime, &TProcessRecvData::ExchangeTimeAnswer},
    {ServerFunction::GetCfmmcKey, &TProcessRecvData::CfmmcKeyAnswer},
    {ServerFunction::QueryReservedIdentity, &TProcessRecvData::IdentityInfoAnswer},
    {ServerFunction::WithdrawAllEntrusts, &TProcessRecvData::WithdrawAllAnswer},
    {ServerFunction::UnionAuthQuery, &TProcessRecvData::UnionAuthAnswer},
    {ServerFunction::QueryFundFlow, &TProcessRecvData::FundFlowAnswer},
    {ServerFunction::QueryHistoryTransfers, &TProcessRecvData::HistoryTransfersAnswer},
    {ServerFunction::QueryHolds, &TProcessRecvData::PositionAnswer},
    {ServerFunction::QueryEntrusts, &TProcessRecvData::EntrustQueryAnswer},
    {ServerFunction::QueryHistoryEntrusts, &TProcessRecvData::HistoryEntrustAnswer},
    {ServerFunction::QueryTrades, &TProcessRecvData::TradeQueryAnswer},
    {ServerFunction::QueryHistoryTrades, &TProcessRecvData::HistoryTradeAnswer},
    {ServerFunction::QueryFund, &TProcessRecvData::FundAnswer},
    {ServerFunction::QueryBill, &TProcessRecvData::BillAnswer},
    {ServerFunction::QueryArbitContracts, &TProcessRecvData::ArbitContractsAnswer},
    {ServerFunction::GetTransferAccounts, &TProcessRecvData::TransferAccountsAnswer},
    {ServerFunction::ConfirmBill, &TProcessRecvData::BillConfirmAnswer},
    {ServerFunction::Transfer, &TProcessRecvData::TransferAnswer},
    {ServerFunction::QueryTransferRequests, &TProcessRecvData::TransferRequestsAnswer},
    {ServerFunction::BankBalance, &TProcessRecvData::BankBalanceAnswer},
    {ServerFunction::GuaranteedFund, &TProcessRecvData::GuaranteedFundAnswer},
    {ServerFunction::RegisterBooking, &TProcessRecvData::BookingRegisterAnswer},
    {ServerFunction::WithdrawBooking, &TProcessRecvData::BookingWithdrawAnswer},
    {ServerFunction::CancelBooking, &TProcessRecvData::BookingCancelAnswer},
    {ServerFunction::QueryBookings, &TProcessRecvData::BookingQueryAnswer},
    {ServerFunction::QueryBankAccounts, &TProcessRecvData::BookingBanksAnswer},
    {ServerFunction::SetProxyGroup, &TProcessRecvData::GroupSetAnswer},
    {ServerFunction::AddProxyGroupAccount, &TProcessRecvData::GroupAddAccountAnswer},
    {ServerFunction::DeleteProxyGroupAccount, &TProcessRecvData::GroupDeleteAccountAnswer},
};

std::string Field(const Answer& answer, const char* name) {
    return AnswerText::Field(answer.reader, name);
}

std::string ProcessTrimmed(const Answer& answer, const char* name) {
    return AnswerText::TrimmedField(answer.reader, name);
}

// Copying one byte less than the array leaves the zero from memset at the end, so the field is
// terminated even when the text is cut. A 16-byte field therefore holds 15 bytes of text.
template <std::size_t N> void CopyCut(char (&field)[N], const std::string& utf8) {
    // At most N - 1 bytes and the NUL.
    char bounded[N - 1];
    FixedText::write(bounded, N - 1, utf8);
    std::memset(field, 0, N);
    std::memcpy(field, bounded, N - 1);
}

// The result travels as the last message parameter: 0 for an accepted login, -1 for a refused one.
// The message tag goes with it.
void PostLoginResult(const Answer& answer, std::intptr_t result) {
    answer.side.messages->PostWindowMessage(answer.side.session->UserInfo().windowHandle,
                                            MsgLoginResult, answer.side.messages->MessageTag(),
                                            result);
}

// Returns the field at a zero-based index, or an empty string when the text has fewer fields. For
// "a;b;c" and index 1 the first separator is at 1, so begin becomes 2, the next separator is at 3
// and the result is "b".
std::string SubField(const std::string& text, char separator, int index) {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        begin = text.find(separator, begin);
        if (begin == std::string::npos) {
            return std::string();
        }
        ++begin;
    }
    // The last field has no separator after it and runs to the end of the text.
    const std::size_t end = text.find(separator, begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Accepts exactly "F1" to "F4" and gives the digit, so "F3" becomes 3. Anything else, an empty
// code included, gives 0, which ExchangeTimeAnswer takes as a record to skip.
int ExchangeNumber(const std::string& code) {
    if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '4') {
        return code[1] - '0';
    }
    return 0;
}

} // namespace

// A null result marks a number without a handler; callers must test it before calling, as
// DispatchAnswer does.
TProcessRecvData::Handler TProcessRecvData::HandlerOf(int functionNo) {
    for (const auto& [function, handler] : kHandlers) {
        if (function == functionNo) {
            return handler;
        }
    }
    return nullptr;
}

std::vector<int> TProcessRecvData::HandledFunctions() {
    std::vector<int> functions;
    for (const auto& entry : kHandlers) {
        functions.push_back(entry.first);
    }
    return functions;
}

// The Answer is a temporary holding references to the side, the reader and the time text. It is
// valid only during the call, so a handler must copy whatever is to last longer.
void TProcessRecvData::DispatchAnswer(const AnswerSide& side, int functionNo, int returnCode,
                                      const std::string& timeText, TBizUnpacker& reader) {
    if (Handler handler = HandlerOf(functionNo)) {
        handler(Answer{side, reader, returnCode, timeText});
    }
}

// Fills the session from the accepted answer and reports to the login window at the very end. A
// refusal touches neither the session texts nor the logged-in state.
void TProcessRecvData::LoginAnswer(const Answer& answer) {
    const AnswerSide& side = answer.side;
    if (answer.returnCode != 0) {
        // The text is stored before the result is posted, so it is already there when the window
        // handles the message.
        side.refusal->SetLoginErrorText(QString::fromStdString(Field(answer, "error_info")));
        PostLoginResult(answer, -1);
        return;
    }
    side.login->SetLoggedIn(true);
    const std::string fundAccount = ProcessTrimmed(answer, "fund_account");
    const std::string tabConfirm = ProcessTrimmed(answer, "tabconfirm_flag");
    const std::string initDate = ProcessTrimmed(answer, "init_date");
    side.session->SetOperatorText(OperatorField::FundAccount, fundAccount);
    side.session->SetOperatorText(OperatorField::ClientName, ProcessTrimmed(answer, "client_name"));
    side.session->SetOperatorText(OperatorField::TabConfirmFlag, tabConfirm);
    side.session->SetOperatorText(OperatorField::BranchNo, ProcessTrimmed(answer, "branch_no"));
    side.session->SetOperatorText(OperatorField::InitDate, initDate);
    side.session->SetOperatorText(OperatorField::LastDate, ProcessTrimmed(answer, "last_date"));
    // The check value is derived from the server's init date, not from the local clock.
    side.session->SetCheckValue(TBusinessToolKit::MixRandomDigits(initDate));
    const std::string rights = ProcessTrimmed(answer, "client_rights");
    // With rights "78" the bank transfer and quote flags are set and the other flags of the table
    // are cleared.
    for (const auto& [letter, flag] : kRightLetters) {
        side.session->SetOperatorFlag(flag, rights.find(letter) != std::string::npos);
    }
    CopyCut(side.session->UserInfo().clientId, Field(answer, "client_id"));
    side.session->SetOperatorText(OperatorField::RiskInfo, Field(answer, "risk_info"));
    // The flag follows the confirm text exactly: "1" asks for the bill confirmation, any other
    // value, also an empty one, does not.
    side.session->SetOperatorFlag(OperatorFlag::BillConfirmRequired, tabConfirm == "1");
    CopyCut(side.session->UserInfo().fundAccount, fundAccount);
    // Posted last: whoever reacts to the result finds the session texts, flags and user info
    // complete.
    PostLoginResult(answer, 0);
}

// Both outcomes end in the same callback; a success carries an empty text, a failure the server's
// error text.
void TProcessRecvData::ChangePasswordAnswer(const Answer& answer) {
    if (answer.returnCode == 0) {
        answer.side.login->OnPasswordChanged(true, QString());
    } else {
        answer.side.login->OnPasswordChanged(false, AnswerText::ErrorText(answer.reader));
    }
}

// Takes the last date and the notice from a successful answer, then goes on with start-up. A date
// of "0" stands for no date: it keeps the value the login stored and leaves the bill calendar
// alone.
void TProcessRecvData::SystemMessageAnswer(const Answer& answer) {
    const AnswerSide& side = answer.side;
    if (answer.returnCode == 0) {
        const std::string lastDate = ProcessTrimmed(answer, "last_date");
        if (lastDate != "0") {
            side.session->SetOperatorText(OperatorField::LastDate, lastDate);
        }
        side.session->SetOperatorText(OperatorField::SystemNotice,
                                      ProcessTrimmed(answer, "remark"));
        if (lastDate != "0") {
            const QDate date =
                QDate::fromString(QString::fromStdString(lastDate), QStringLiteral("yyyyMMdd"));
            // A text that does not parse as yyyyMMdd gives an invalid date, which must not reach
            // the calendar. "20240315" passes as 15 March 2024.
            if (date.isValid()) {
                side.startup->SetBillCalendarDate(date);
            }
        }
    }
    // Outside the success branch on purpose of the sequence: a refused message query must still
    // show the messages and start the bill query, or start-up would stop here.
    side.startup->ShowSystemMessages();
    side.startup->AutoQueryBill();
}

// Success closes the password check and triggers the refresh as if its button had been clicked; a
// failure leaves the check as it is and shows the reason.
void TProcessRecvData::FundPasswordAnswer(const Answer& answer) {
    if (answer.returnCode == 0) {
        answer.side.login->ShowFundPassCheck(false);
        answer.side.targets->btnRefreshClick();
    } else {
        answer.side.messages->ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("资金密码校验"), answer.reader));
    }
}

void TProcessRecvData::IdentityInfoSetAnswer(const Answer& answer) {
    if (answer.returnCode == 0) {
        // The new text comes from the login object, which held it while the request was under way.
        // It enters the session only once the server has accepted it.
        answer.side.session->SetOperatorText(OperatorField::IdentityText,
                                             answer.side.login->PendingIdentityText());
        answer.side.messages->ShowReturnMessage(
            1, AnswerText::Message(QStringLiteral("『设置预留验证信息』成功")));
    } else {
        answer.side.messages->ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("设置预留验证信息"), answer.reader));
    }
}

// Splits last_login_info at its semicolons into address, date and time, in that order. The return
// code is not consulted: an empty text keeps the stored values, and the system messages are shown
// either way.
void TProcessRecvData::ClientInfoAnswer(const Answer& answer) {
    const std::string info = ProcessTrimmed(answer, "last_login_info");
    if (!info.empty()) {
        answer.side.session->SetOperatorText(OperatorField::LastLoginAddress,
                                             SubField(info, ';', 0));
        answer.side.session->SetOperatorText(OperatorField::LastLoginDate, SubField(info, ';', 1));
        answer.side.session->SetOperatorText(OperatorField::LastLoginTime, SubField(info, ';', 2));
    }
    answer.side.startup->ShowSystemMessages();
}

// Walks all records from the first and hands the kept ones to start-up one by one. A refused query
// adds nothing and shows the reason.
void TProcessRecvData::TradingCodeAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        answer.side.messages->ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("查询交易编码"), answer.reader));
        return;
    }
    TBizUnpacker& reader = answer.reader;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        // For exchanges whose code does not name the hedge kind, only the record with main_flag
        // "1" is kept, which leaves out the secondary codes.
        const std::string exchange = ProcessTrimmed(answer, "futu_exch_type");
        // Where the trading code names the hedge kind, each kind's code is kept.
        if (!ExchangeRules::HedgeInTradingCode(QString::fromStdString(exchange)) &&
            ProcessTrimmed(answer, "main_flag") != "1") {
            continue;
        }
        // Zeroed for each record, so nothing from the previous one stays in a field.
        TradingCodeEntry entry{};
        CopyCut(entry.exchange, exchange);
        CopyCut(entry.seatNo, ProcessTrimmed(answer, "seat_no"));
        CopyCut(entry.futuresAccount, ProcessTrimmed(answer, "futures_account"));
        CopyCut(entry.futuresRights, ProcessTrimmed(answer, "futures_rights"));
        CopyCut(entry.futuresRestricts, ProcessTrimmed(answer, "futures_restricts"));
        answer.side.startup->AppendTradingCode(entry);
    }
}

// Stores one page of margin lines and then issues the next QueryMarginSettings call, so the
// settings arrive page by page. A refusal ends the chain with a message.
void TProcessRecvData::MarginAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        answer.side.messages->ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("查询合约保证金信息"), answer.reader));
        return;
    }
    TBizUnpacker& reader = answer.reader;
    for (; !reader.Eof(); reader.Next()) {
        answer.side.margins->AppendMarginLine(TBailInfoFile::LineOf(reader));
    }
    const std::string position = ProcessTrimmed(answer, "futu_position_str");
    // A page of MarginPageRows records or more is followed by a query from the position string
    // just read; a shorter one passes "e" in place of a position.
    if (reader.GetRecordCount() >= TPreParePack::MarginPageRows) {
        answer.side.margins->QueryMarginSettings(position);
    } else {
        answer.side.margins->QueryMarginSettings("e");
    }
}

// Splits the number by decimal places; the last five digits are already milliseconds within the
// minute, so they are added unchanged. 93015250 gives 9 hours, 30 minutes and 15250, hence
// 32400000 + 1800000 + 15250 = 34215250.
long long TProcessRecvData::ServerMillisecondsOfDay(long long currTime) {
    const long long hours = currTime / 10'000'000;
    const long long minutes = (currTime % 10'000'000) / 100'000;
    const long long rest = currTime % 100'000;
    return hours * 3'600'000 + minutes * 60'000 + rest;
}

// Sets a clock offset for each known exchange in the answer. A refused query returns silently and
// leaves the offsets as they were.
void TProcessRecvData::ExchangeTimeAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        return;
    }
    TBizUnpacker& reader = answer.reader;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        const int exchange = ExchangeNumber(ProcessTrimmed(answer, "futu_exch_type"));
        if (exchange == 0) {
            continue;
        }
        // Read anew for each record, right beside the server value it is compared with.
        const long long local = answer.side.startup->LocalMillisecondsOfDay();
        const long long server =
            ServerMillisecondsOfDay(TPreParePack::TextToInt(Field(answer, "curr_time")));
        const long long diff = TPreParePack::TextToInt(Field(answer, "futu_diff_time"));
        // Read on either side of midnight the two clocks are a day apart by their
        // times of day; no exchange is half a day away.
        constexpr long long day = 24LL * 3'600'000;
        // Wraps the difference into the range from minus half a day up to just under half a day.
        // With server plus diff at 1000 and local at 86399000 the raw value is -86398000, and the
        // result is 2000. Adding day before the second remainder is needed because the remainder
        // of a negative number is negative in C++.
        const long long offset = ((server + diff - local + day / 2) % day + day) % day - day / 2;
        answer.side.startup->SetExchangeClockOffset(exchange, offset);
    }
}

// Derives the monitoring centre password from the key the server sends and stores it for the bill.
// Each failed step only skips the storing; control still comes to OpenCfmmcBill.
void TProcessRecvData::CfmmcKeyAnswer(const Answer& answer) {
    const AnswerSide& side = answer.side;
    if (answer.returnCode != 0) {
        side.messages->ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("查询监控中心密钥"), answer.reader));
    } else {
        const std::string companyId = Field(answer, "company_id");
        const std::string cipherKey = ProcessTrimmed(answer, "cfmmc_key");
        if (!companyId.empty() && !cipherKey.empty()) {
            // The shift drops the two lowest bits of the number sent: 4005 becomes 1001. The
            // shifted value is both passed to the kit and stored.
            const long keyId = TPreParePack::TextToInt(Field(answer, "key_id")) >> 2;
            const std::optional<std::string> key = StoredSecretCipher::DecryptKey(cipherKey);
            // A key that does not decipher is no key: the kit never sees it.
            if (key) {
                const std::string account =
                    FixedText::readTrimmed(side.session->UserInfo().fundAccount);
                // The cuts are made after the change to GBK because the limits count bytes. 20, 15
                // and 9 are the usable sizes of the kit's 21, 16 and 10 byte buffers.
                const std::optional<std::string> password =
                    TCfmmcKit::Encrypt(keyId, GbkText::fromUtf8(*key).substr(0, 20),
                                       GbkText::fromUtf8(account).substr(0, 15),
                                       GbkText::fromUtf8(companyId).substr(0, 9));
                if (password) {
                    // Company, key number and password are stored together and only after the kit
                    // succeeds, so they belong to the same call. The company id is stored with the
                    // same 9-byte cut the kit was given.
                    side.session->SetOperatorText(OperatorField::CompanyId,
                                                  FixedText::trim(GbkText::toUtf8(
                                                      GbkText::fromUtf8(companyId).substr(0, 9))));
                    side.session->SetOperatorText(OperatorField::KeyId, std::to_string(keyId));
                    side.session->SetOperatorText(OperatorField::CfmmcPasswd,
                                                  FixedText::trim(GbkText::toUtf8(*password)));
                }
            }
        }
    }
    // Reached on every path, also after a refusal or a failed key, so the bill opens even without
    // a new password.
    side.startup->OpenCfmmcBill(true);
}

// A refusal keeps the present identity text and shows no error; the system messages appear in both
// cases.
void TProcessRecvData::IdentityInfoAnswer(const Answer& answer) {
    if (answer.returnCode == 0) {
        answer.side.session->SetOperatorText(OperatorField::IdentityText,
                                             ProcessTrimmed(answer, "remark"));
    }
    answer.side.startup->ShowSystemMessages();
}

// Has three ends: success passes the reader to the login, a skippable refusal posts the next login
// step, and any other refusal shows its error text.
void TProcessRecvData::UnionAuthAnswer(const Answer& answer) {
    const AnswerSide& side = answer.side;
    if (answer.returnCode == 0) {
        side.login->HandleUnionAuthAnswer(answer.reader);
        return;
    }
    const long long errorNo = TPreParePack::TextToInt(Field(answer, "error_no"));
    for (const long long skippable : kUnionAuthSkippable) {
        if (errorNo == skippable) {
            // Returning here matters: falling out of the loop would show the error although the
            // login goes on.
            side.messages->PostToMainWindow(MsgLoginStep, side.messages->MessageTag(), 0);
            return;
        }
    }
    side.login->ShowUnionAuthError(AnswerText::ErrorText(answer.reader).trimmed(), true);
}
