#include "TProcessRecvData.h"

#include <cstring>
#include <utility>

#include "AnswerText.h"
#include "BizPacket.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IAnswerHost.h"
#include "ServerFunctions.h"
#include "StoredSecretCipher.h"
#include "TBailInfoFile.h"
#include "TBusinessToolKit.h"
#include "TCfmmcKit.h"
#include "TPreParePack.h"
#include "WindowMessageIds.h"

namespace {

using Answer = TProcessRecvData::Answer;

const std::pair<char, OperatorFlag> kRightLetters[] = {
    {'7', OperatorFlag::BankTransferRight},    {'8', OperatorFlag::QuoteRight},
    {'M', OperatorFlag::CertificateRequired},  {'1', OperatorFlag::AgentRight},
    {'5', OperatorFlag::GeneralEntrustRight},  {'R', OperatorFlag::UnifiedAuthRight},
    {'6', OperatorFlag::BatchOrderRight},      {'3', OperatorFlag::ConditionClientRight},
    {'4', OperatorFlag::ServerConditionRight}, {'-', OperatorFlag::OpenWithoutBillRight},
};

// Unified-authentication refusals after which start-up goes on without it.
constexpr long long kUnionAuthSkippable[] = {710043, 710217};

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

template <std::size_t N> void CopyCut(char (&field)[N], const std::string& utf8) {
    // At most N - 1 bytes and the NUL.
    char bounded[N - 1];
    FixedText::write(bounded, N - 1, utf8);
    std::memset(field, 0, N);
    std::memcpy(field, bounded, N - 1);
}

void PostLoginResult(const Answer& answer, std::intptr_t result) {
    answer.host.PostWindowMessage(answer.host.UserInfo().windowHandle, MsgLoginResult,
                                  answer.host.MessageTag(), result);
}

std::string SubField(const std::string& text, char separator, int index) {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        begin = text.find(separator, begin);
        if (begin == std::string::npos) {
            return std::string();
        }
        ++begin;
    }
    const std::size_t end = text.find(separator, begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

int ExchangeNumber(const std::string& code) {
    if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '4') {
        return code[1] - '0';
    }
    return 0;
}

} // namespace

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

void TProcessRecvData::DispatchAnswer(IAnswerHost& host, int functionNo, int returnCode,
                                      const std::string& timeText, TBizUnpacker& reader) {
    if (Handler handler = HandlerOf(functionNo)) {
        handler(Answer{host, reader, returnCode, timeText});
    }
}

void TProcessRecvData::LoginAnswer(const Answer& answer) {
    IAnswerHost& host = answer.host;
    if (answer.returnCode != 0) {
        host.SetLoginErrorText(QString::fromStdString(Field(answer, "error_info")));
        PostLoginResult(answer, -1);
        return;
    }
    host.SetLoggedIn(true);
    const std::string fundAccount = ProcessTrimmed(answer, "fund_account");
    const std::string tabConfirm = ProcessTrimmed(answer, "tabconfirm_flag");
    const std::string initDate = ProcessTrimmed(answer, "init_date");
    host.SetOperatorText(OperatorField::FundAccount, fundAccount);
    host.SetOperatorText(OperatorField::ClientName, ProcessTrimmed(answer, "client_name"));
    host.SetOperatorText(OperatorField::TabConfirmFlag, tabConfirm);
    host.SetOperatorText(OperatorField::BranchNo, ProcessTrimmed(answer, "branch_no"));
    host.SetOperatorText(OperatorField::InitDate, initDate);
    host.SetOperatorText(OperatorField::LastDate, ProcessTrimmed(answer, "last_date"));
    host.SetCheckValue(TBusinessToolKit::MixRandomDigits(initDate));
    const std::string rights = ProcessTrimmed(answer, "client_rights");
    for (const auto& [letter, flag] : kRightLetters) {
        host.SetOperatorFlag(flag, rights.find(letter) != std::string::npos);
    }
    CopyCut(host.UserInfo().clientId, Field(answer, "client_id"));
    host.SetOperatorText(OperatorField::RiskInfo, Field(answer, "risk_info"));
    host.SetOperatorFlag(OperatorFlag::BillConfirmRequired, tabConfirm == "1");
    CopyCut(host.UserInfo().fundAccount, fundAccount);
    PostLoginResult(answer, 0);
}

void TProcessRecvData::ChangePasswordAnswer(const Answer& answer) {
    if (answer.returnCode == 0) {
        answer.host.OnPasswordChanged(true, QString());
    } else {
        answer.host.OnPasswordChanged(false, AnswerText::ErrorText(answer.reader));
    }
}

void TProcessRecvData::SystemMessageAnswer(const Answer& answer) {
    IAnswerHost& host = answer.host;
    if (answer.returnCode == 0) {
        const std::string lastDate = ProcessTrimmed(answer, "last_date");
        if (lastDate != "0") {
            host.SetOperatorText(OperatorField::LastDate, lastDate);
        }
        host.SetOperatorText(OperatorField::SystemNotice, ProcessTrimmed(answer, "remark"));
        if (lastDate != "0") {
            const QDate date =
                QDate::fromString(QString::fromStdString(lastDate), QStringLiteral("yyyyMMdd"));
            if (date.isValid()) {
                host.SetBillCalendarDate(date);
            }
        }
    }
    host.ShowSystemMessages();
    host.AutoQueryBill();
}

void TProcessRecvData::FundPasswordAnswer(const Answer& answer) {
    if (answer.returnCode == 0) {
        answer.host.ShowFundPassCheck(false);
        answer.host.btnRefreshClick();
    } else {
        answer.host.ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("资金密码校验"), answer.reader));
    }
}

void TProcessRecvData::IdentityInfoSetAnswer(const Answer& answer) {
    if (answer.returnCode == 0) {
        answer.host.SetOperatorText(OperatorField::IdentityText, answer.host.PendingIdentityText());
        answer.host.ShowReturnMessage(
            1, AnswerText::Message(QStringLiteral("『设置预留验证信息』成功")));
    } else {
        answer.host.ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("设置预留验证信息"), answer.reader));
    }
}

void TProcessRecvData::ClientInfoAnswer(const Answer& answer) {
    const std::string info = ProcessTrimmed(answer, "last_login_info");
    if (!info.empty()) {
        answer.host.SetOperatorText(OperatorField::LastLoginAddress, SubField(info, ';', 0));
        answer.host.SetOperatorText(OperatorField::LastLoginDate, SubField(info, ';', 1));
        answer.host.SetOperatorText(OperatorField::LastLoginTime, SubField(info, ';', 2));
    }
    answer.host.ShowSystemMessages();
}

void TProcessRecvData::TradingCodeAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        answer.host.ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("查询交易编码"), answer.reader));
        return;
    }
    TBizUnpacker& reader = answer.reader;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        const std::string exchange = ProcessTrimmed(answer, "futu_exch_type");
        if (exchange != "F4" && ProcessTrimmed(answer, "main_flag") != "1") {
            continue;
        }
        TradingCodeEntry entry{};
        CopyCut(entry.exchange, exchange);
        CopyCut(entry.seatNo, ProcessTrimmed(answer, "seat_no"));
        CopyCut(entry.futuresAccount, ProcessTrimmed(answer, "futures_account"));
        CopyCut(entry.futuresRights, ProcessTrimmed(answer, "futures_rights"));
        CopyCut(entry.futuresRestricts, ProcessTrimmed(answer, "futures_restricts"));
        answer.host.AppendTradingCode(entry);
    }
}

void TProcessRecvData::MarginAnswer(const Answer& answer) {
    if (answer.returnCode != 0) {
        answer.host.ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("查询合约保证金信息"), answer.reader));
        return;
    }
    TBizUnpacker& reader = answer.reader;
    for (; !reader.Eof(); reader.Next()) {
        answer.host.AppendMarginLine(TBailInfoFile::LineOf(reader));
    }
    const std::string position = ProcessTrimmed(answer, "futu_position_str");
    if (reader.GetRecordCount() >= TPreParePack::MarginPageRows) {
        answer.host.QueryMarginSettings(position);
    } else {
        answer.host.QueryMarginSettings("e");
    }
}

long long TProcessRecvData::ServerMillisecondsOfDay(long long currTime) {
    const long long hours = currTime / 10'000'000;
    const long long minutes = (currTime % 10'000'000) / 100'000;
    const long long rest = currTime % 100'000;
    return hours * 3'600'000 + minutes * 60'000 + rest;
}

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
        const long long local = answer.host.LocalMillisecondsOfDay();
        const long long server =
            ServerMillisecondsOfDay(TPreParePack::TextToInt(Field(answer, "curr_time")));
        const long long diff = TPreParePack::TextToInt(Field(answer, "futu_diff_time"));
        answer.host.SetExchangeClockOffset(exchange, server + diff - local);
    }
}

void TProcessRecvData::CfmmcKeyAnswer(const Answer& answer) {
    IAnswerHost& host = answer.host;
    if (answer.returnCode != 0) {
        host.ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("查询监控中心密钥"), answer.reader));
    } else {
        const std::string companyId = Field(answer, "company_id");
        const std::string cipherKey = ProcessTrimmed(answer, "cfmmc_key");
        if (!companyId.empty() && !cipherKey.empty()) {
            const long keyId = TPreParePack::TextToInt(Field(answer, "key_id")) >> 2;
            const std::optional<std::string> key = StoredSecretCipher::DecryptKey(cipherKey);
            // A key that does not decipher is no key: the kit never sees it.
            if (key) {
                const std::string account = FixedText::readTrimmed(host.UserInfo().fundAccount);
                const std::optional<std::string> password =
                    TCfmmcKit::Encrypt(keyId, GbkText::fromUtf8(*key).substr(0, 20),
                                       GbkText::fromUtf8(account).substr(0, 15),
                                       GbkText::fromUtf8(companyId).substr(0, 9));
                if (password) {
                    host.SetOperatorText(OperatorField::CompanyId,
                                         FixedText::trim(GbkText::toUtf8(
                                             GbkText::fromUtf8(companyId).substr(0, 9))));
                    host.SetOperatorText(OperatorField::KeyId, std::to_string(keyId));
                    host.SetOperatorText(OperatorField::CfmmcPasswd,
                                         FixedText::trim(GbkText::toUtf8(*password)));
                }
            }
        }
    }
    host.OpenCfmmcBill(true);
}

void TProcessRecvData::IdentityInfoAnswer(const Answer& answer) {
    if (answer.returnCode == 0) {
        answer.host.SetOperatorText(OperatorField::IdentityText, ProcessTrimmed(answer, "remark"));
    }
    answer.host.ShowSystemMessages();
}

void TProcessRecvData::UnionAuthAnswer(const Answer& answer) {
    IAnswerHost& host = answer.host;
    if (answer.returnCode == 0) {
        host.HandleUnionAuthAnswer(answer.reader);
        return;
    }
    const long long errorNo = TPreParePack::TextToInt(Field(answer, "error_no"));
    for (const long long skippable : kUnionAuthSkippable) {
        if (errorNo == skippable) {
            host.PostToMainWindow(MsgLoginStep, host.MessageTag(), 0);
            return;
        }
    }
    host.ShowUnionAuthError(AnswerText::ErrorText(answer.reader).trimmed(), true);
}
