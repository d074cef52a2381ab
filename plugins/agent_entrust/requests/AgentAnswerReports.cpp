/*
 * Turns a server answer into one text for the host's message line. Each handler passes its fixed
 * function number to ReportOutcome, which gets the text from OutcomeText, a lookup in one table,
 * and shows it through the virtual ShowHostMessage; an empty text shows nothing. The flag
 * warningStands_ links the calls: ShowStandingWarning sets it, MessageLineTaken clears it, and
 * while it is set ReportOutcome holds back the success notices of page refreshes.
 */
#include "AgentAnswerReports.h"

#include <initializer_list>

#include "AnswerText.h"
#include "BizPacket.h"
#include "ServerFunctions.h"
#include "uTranslation.h"

namespace {

// A row keeps its texts untranslated; they are translated each time an answer is reported.
// OutcomeText uses the first row of a function, so a second row for the same function would have
// no effect.
struct Outcome {
    int function;
    const char* success;      // translated as a message; nullptr: no success text
    const char* successField; // the answer's number that follows the success text
    // Must not be nullptr, unlike the success text: AgentAnswerMessage builds a std::string from
    // it. A row with no words of its own uses an empty literal.
    const char* failure;      // followed by the translated server error
};

// Success texts with placeholders are built in OutcomeText.
constexpr Outcome kOutcomes[] = {
    {ServerFunction::QueryFundFlow, "『查流水』成功！", nullptr, "『查流水』失败："},
    {ServerFunction::CheckContract, "检查合约代码成功！", nullptr, "检查合约代码失败："},
    {ServerFunction::CheckEntrustPrice, "『检查委托价格』返回成功", nullptr,
     "『检查委托价格』失败："},
    {ServerFunction::PlaceEntrust, "委托指令已发出！委托号：", "entrust_no", "委托指令发送失败"},
    {ServerFunction::WithdrawEntrust, "委托撤单指令已发出！", nullptr, "委托撤单失败："},
    {ServerFunction::ConfirmBill, "『帐单确认』返回成功！", nullptr, "『帐单确认』失败："},
    {ServerFunction::QueryProxyGroup, "获取代理小组信息成功！", nullptr, "获取代理小组信息失败:"},
    {ServerFunction::AddGroup, "增加代理小组成功！", nullptr, "增加代理小组失败："},
    {ServerFunction::ModifyGroup, "修改代理小组成功！", nullptr, "修改代理小组失败："},
    {ServerFunction::DeleteGroup, "删除代理小组成功！", nullptr, "删除代理小组失败："},
    {ServerFunction::AddMember, "增加代理客户成功！", nullptr, "增加代理客户失败："},
    {ServerFunction::ModifyMember, "修改代理客户成功！", nullptr, "修改代理客户失败："},
    {ServerFunction::DeleteMember, "删除代理客户成功！", nullptr, "删除代理客户失败："},
    {ServerFunction::GroupEntrust, "代理委托下单成功！委托批号：", "batch_no",
     "代理委托下单失败："},
    {ServerFunction::BatchWithdraw, "代理委托撤单返回成功！", nullptr, "代理委托撤单失败："},
    {ServerFunction::CheckProxyClient, nullptr, nullptr, ""},
    {ServerFunction::BatchReplace, nullptr, nullptr, "代理委托撤单改价失败："},
    {ServerFunction::ReplaceEntrust, nullptr, nullptr, "[代理委托|撤单改价]下单失败："},
    {ServerFunction::QueryHolds, "『查持仓』返回成功！", nullptr, "『查持仓』失败："},
    {ServerFunction::QueryEntrusts, "『查委托』返回成功！", nullptr, "『查委托』失败："},
    {ServerFunction::QueryTrades, "『查成交』返回成功！", nullptr, "『查成交』失败："},
    {ServerFunction::QueryFund, "『查资金』返回成功！", nullptr, "『查资金』失败："},
    {ServerFunction::QueryAgentEntrusts, "『查代理委托』返回成功！", nullptr,
     "『查代理委托』失败："},
    {ServerFunction::QueryBill, "『查帐单』返回成功！", nullptr, "『查询帐单』失败："},
    {ServerFunction::QueryEntrustDetails, "『查代理委托明细』返回成功！", nullptr,
     "『查代理委托明细』失败："},
    {ServerFunction::QueryGroupEntrusts, "『查委托』返回成功！", nullptr, "『查委托』失败："},
    {ServerFunction::QueryGroupTrades, "『查成交』返回成功！", nullptr, "『查成交』失败："},
};

// The queries that fill the window's pages, asked again by every refresh.
bool RefreshesAPage(int functionNo) {
    // Matters only while a warning stands. A query that a refresh starts to send has to be added
    // here, or its success notice replaces the warning. The proxy group query is not among them,
    // so its success is shown.
    switch (functionNo) {
    case ServerFunction::QueryFundFlow:
    case ServerFunction::QueryHolds:
    case ServerFunction::QueryEntrusts:
    case ServerFunction::QueryTrades:
    case ServerFunction::QueryFund:
    case ServerFunction::QueryAgentEntrusts:
    case ServerFunction::QueryBill:
    case ServerFunction::QueryEntrustDetails:
    case ServerFunction::QueryGroupEntrusts:
    case ServerFunction::QueryGroupTrades:
        return true;
    default:
        return false;
    }
}

std::string AgentAnswerMessage(const char* text) {
    return TransText(std::string(text), '0');
}

// The translated format with each "%s" replaced by the next value.
std::string AgentAnswerFormatted(const char* format, std::initializer_list<std::string> values) {
    // Translated before the values go in, so a translation has to keep the "%s" marks in the same
    // number and order: the values are placed by position alone.
    const std::string text = AgentAnswerMessage(format);
    std::string result;
    auto value = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With "%s/%s" and the values 5 and 3 the result is "5/3". A value is appended and not
        // scanned again, so a "%s" inside it stays as it is. Once the values run out, a further
        // mark is copied as plain text; values left over are dropped.
        if (text.compare(i, 2, "%s") == 0 && value != values.end()) {
            result += *value++;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string SuccessText(const Outcome& outcome, TBizUnpacker& reader) {
    const auto field = [&](const char* name) { return AnswerText::TrimmedField(reader, name); };
    switch (outcome.function) {
    case ServerFunction::BatchReplace: {
        const std::string batch = field("batch_no");
        // An answer without the field names no new batch.
        const TBizField* batchField = reader.GetField(std::string_view("batch_no"));
        // The number decides, the text above is what gets shown. A missing field counts as 0 and
        // so takes the text with three values and no batch number; a batch_no of 1 or more takes
        // the one with four.
        const long long batchNo = batchField ? batchField->AsInteger() : 0;
        if (batchNo < 1)
            return AgentAnswerFormatted(
                "代理委托撤单改价返回成功：共有%s笔可撤委托，撤销其中%s笔，发送新委托%"
                "s笔,详情请通过委托挂单或者委托查询页面查询",
                {field("total_count"), field("rowcount"), field("send_count")});
        return AgentAnswerFormatted(
            "代理委托撤单改价返回成功：共有%s笔可撤委托，撤销其中%s笔，发送新委托%s笔"
            "，新委托批号:%s,详情请通过委托挂单或者委托查询页面查询",
            {field("total_count"), field("rowcount"), field("send_count"), batch});
    }
    // Built here because two numbers stand inside the text, where successField can only put one at
    // its end. The values follow the order of the marks, batch before entrust.
    case ServerFunction::ReplaceEntrust:
        return AgentAnswerFormatted("[代理委托|撤单改价]下单成功！委托批号：%s 委托号：%s",
                                    {field("batch_no"), field("entrust_no")});
    default:
        if (!outcome.success)
            return std::string();
        // An order answered with entrust_no 1234 reads "委托指令已发出！委托号：1234" when the text is left
        // untranslated; the number is added after translation and is not part of what TransText
        // gets.
        return AgentAnswerMessage(outcome.success) +
               (outcome.successField ? field(outcome.successField) : std::string());
    }
}

} // namespace

std::string AgentAnswerReports::OutcomeText(int functionNo, TBizUnpacker& reader, int returnCode) {
    for (const Outcome& outcome : kOutcomes) {
        if (outcome.function != functionNo)
            continue;
        if (returnCode == 0)
            return SuccessText(outcome, reader);
        return AgentAnswerMessage(outcome.failure) + AnswerText::ErrorText(reader).toStdString();
    }
    return std::string();
}

void AgentAnswerReports::ReportOutcome(int functionNo, TBizUnpacker& reader, int returnCode) {
    const std::string text = OutcomeText(functionNo, reader, returnCode);
    if (text.empty())
        return;
    // A refusal is followed at once by the refreshes that the same answer and the pushes
    // of its batch ask for: their routine notices would wipe it before it is read.
    if (returnCode == 0 && warningStands_ && RefreshesAPage(functionNo))
        return;
    ShowHostMessage(returnCode == 0 ? 1 : 0, text);
}

void AgentAnswerReports::ShowStandingWarning(const std::string& text) {
    ShowHostMessage(0, text);
    // Set after the call, because ShowHostMessage clears the flag through MessageLineTaken; set
    // before it, the warning would lose its hold on the line at once.
    warningStands_ = true;
}

// This handler and those below name their function themselves, as the reader is not asked which
// one it answers. An override that does its own work has to call ReportOutcome or the base
// handler, or the outcome is not shown.
void AgentAnswerReports::OnMoneyFlow(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryFundFlow, reader, returnCode);
}
void AgentAnswerReports::OnCheckCode(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::CheckContract, reader, returnCode);
}
void AgentAnswerReports::OnCheckPrice(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::CheckEntrustPrice, reader, returnCode);
}
void AgentAnswerReports::OnOrder(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::PlaceEntrust, reader, returnCode);
}
void AgentAnswerReports::OnCancel(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::WithdrawEntrust, reader, returnCode);
}
// Confirming a bill is no page refresh, unlike OnBill, so its success is shown even while a
// warning stands.
void AgentAnswerReports::OnBillConfirm(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::ConfirmBill, reader, returnCode);
}
void AgentAnswerReports::OnGroupInfo(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryProxyGroup, reader, returnCode);
}
void AgentAnswerReports::OnGroupAdd(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::AddGroup, reader, returnCode);
}
void AgentAnswerReports::OnGroupModify(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::ModifyGroup, reader, returnCode);
}
void AgentAnswerReports::OnGroupDelete(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::DeleteGroup, reader, returnCode);
}
void AgentAnswerReports::OnMemberAdd(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::AddMember, reader, returnCode);
}
void AgentAnswerReports::OnMemberModify(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::ModifyMember, reader, returnCode);
}
void AgentAnswerReports::OnMemberDelete(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::DeleteMember, reader, returnCode);
}
void AgentAnswerReports::OnGroupOrder(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::GroupEntrust, reader, returnCode);
}
void AgentAnswerReports::OnBatchCancel(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::BatchWithdraw, reader, returnCode);
}
// Silent when the check succeeds, as its row has no success text; a refusal shows the server's
// error.
void AgentAnswerReports::OnClientCheck(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::CheckProxyClient, reader, returnCode);
}
void AgentAnswerReports::OnBatchReplace(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::BatchReplace, reader, returnCode);
}
// The marker is left unnamed because the report does not depend on it; a subclass that needs it
// has to read it in its own override.
void AgentAnswerReports::OnReplaceOrder(TBizUnpacker& reader, int returnCode, int) {
    ReportOutcome(ServerFunction::ReplaceEntrust, reader, returnCode);
}
void AgentAnswerReports::OnPositions(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryHolds, reader, returnCode);
}
void AgentAnswerReports::OnEntrusts(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryEntrusts, reader, returnCode);
}
void AgentAnswerReports::OnDeals(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryTrades, reader, returnCode);
}
void AgentAnswerReports::OnFunds(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryFund, reader, returnCode);
}
void AgentAnswerReports::OnAgentEntrusts(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryAgentEntrusts, reader, returnCode);
}
void AgentAnswerReports::OnBill(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryBill, reader, returnCode);
}
void AgentAnswerReports::OnEntrustDetails(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryEntrustDetails, reader, returnCode);
}
// Reads the same as OnEntrusts on the message line: both rows hold the same texts, so the line
// does not tell which of the two queries was answered. OnGroupDeals and OnDeals share their texts
// in the same way.
void AgentAnswerReports::OnGroupEntrusts(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryGroupEntrusts, reader, returnCode);
}
void AgentAnswerReports::OnGroupDeals(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryGroupTrades, reader, returnCode);
}
