/*
 * Handles the answers to contract checks, price checks, new orders and cancels. Each handler
 * fetches the role interfaces it needs from the answer's side and gives up when one is null, then
 * splits on the return code, where 0 is success. Failures end in a message or hint; successes fill
 * the waiting window or start the queries that bring the grids up to date. The handlers keep no
 * state here: what must outlast one answer, such as the cancel-all tag, lives behind the targets.
 * The helpers turn server texts into numbers and replace unusable ones with a fallback.
 */
#include <charconv>
#include <cmath>
#include <optional>

#include "AnswerSide.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "ComposedText.h"
#include "FixedText.h"
#include "IContractAnswerTarget.h"
#include "IOrderEntryTarget.h"
#include "IOrderHintTarget.h"
#include "IOrderRefreshQueries.h"
#include "TProcessRecvData.h"

namespace {

using Answer = TProcessRecvData::Answer;

const std::string kAllEntrusts = "99999999";

// Accepts the text only if all of it is one finite number, so "12abc", "inf" and an empty text
// give nothing. Blanks are not skipped, which is why callers trim first. The plus sign is stepped
// over by hand because std::from_chars rejects it.
std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double NumberOr(const std::string& text, double otherwise) {
    return ReadNumber(text).value_or(otherwise);
}

// Scales a price field to whole ten-thousandths, so 3520.2 becomes 35202000. Rounding rather than
// truncating keeps a product that lands just below a whole number from losing one unit. A missing
// or unreadable field gives 0.
long long TenThousandths(const Answer& answer, const char* name) {
    return std::llround(NumberOr(AnswerText::TrimmedField(answer.reader, name), 0) * 10000);
}

QString Time(const Answer& answer) {
    return QString::fromStdString(answer.timeText);
}

QString Message(const char* text) {
    return AnswerText::Message(QString::fromUtf8(text));
}

// Returns the field at a zero-based index: index 1 of "a,b,c" is "b". A line with too few commas
// gives an empty string, and the last field runs to the end of the line. Quotes have no special
// meaning.
std::string CsvField(const std::string& line, int index) {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        begin = line.find(',', begin);
        if (begin == std::string::npos) {
            return std::string();
        }
        ++begin;
    }
    const std::size_t end = line.find(',', begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A volume unit that is missing, not whole or below 1 counts as 1.
long long VolumeUnit(const std::string& text) {
    const std::optional<double> unit = ReadNumber(FixedText::trim(text));
    if (!unit || *unit < 1 || std::floor(*unit) != *unit) {
        return 1;
    }
    return static_cast<long long>(*unit);
}

} // namespace

// Expresses the price step in whole thousandths, so "0.2" gives 200. Text that is not a number
// gives 1, as does a step whose thousandths would not fit an int; the size test has to come before
// the cast.
int TProcessRecvData::PriceStepTag(const std::string& step) {
    const std::optional<double> value = ReadNumber(FixedText::trim(step));
    if (!value || std::fabs(*value * 1000) > 2147483647.0) {
        return 1;
    }
    return static_cast<int>(std::llround(*value * 1000));
}

// Routes one contract check to whichever window asked for it. The order of the tests matters: the
// exchange-only request and the late refusal are settled before the return code is acted on, and
// the mini window takes successes and failures alike. What remains is a success for a dialog or
// the main panel.
void TProcessRecvData::CheckContractAnswer(const Answer& answer) {
    IContractAnswerTarget* target = answer.side.orders->ContractAnswerTarget();
    if (!target) {
        return;
    }
    const bool success = answer.returnCode == 0;
    const ContractAnswerReceiver receiver = target->ContractReceiver();
    // This receiver wants just the exchange field, so the return code plays no part and no message
    // is shown.
    if (receiver == ContractAnswerReceiver::ExchangeOnly) {
        target->StoreRequestedExchange(AnswerText::TrimmedField(answer.reader, "futu_exch_type"));
        return;
    }
    // A synchronous answer has no time stamp.
    if (target->LateRefusal(success, AnswerText::TrimmedField(answer.reader, "contract_code"),
                            answer.timeText.empty())) {
        return;
    }
    if (receiver == ContractAnswerReceiver::MiniEntrust) {
        target->MiniContractChecked(success, answer.reader);
        return;
    }
    if (!success) {
        // While an order dialog waits for the check, the panel keeps its contents; the failure
        // message appears in both cases.
        if (!target->OrderDialogWaits()) {
            target->ClearPanelAfterFailedCheck();
        }
        answer.side.messages->ShowReturnMessage(
            0, AnswerText::Failure(QStringLiteral("检查合约代码"), answer.reader));
        return;
    }
    const int stepTag = PriceStepTag(AnswerText::TrimmedField(answer.reader, "futu_price_step"));
    switch (receiver) {
    case ContractAnswerReceiver::ModifyPriceDialog:
        target->ModifyPriceLimits(TenThousandths(answer, "uplimited_price"),
                                  TenThousandths(answer, "downlimited_price"),
                                  TenThousandths(answer, "futu_price_step"));
        break;
    case ContractAnswerReceiver::HoldOperationDialog:
        target->HoldDialogContract(answer.reader);
        break;
    case ContractAnswerReceiver::LockDialog:
        target->LockDialogContract(answer.reader, stepTag);
        break;
    // The exchange-only and mini window receivers have already returned above, so what arrives
    // here is meant for the main order panel.
    default:
        target->PanelContract(answer.reader, stepTag);
        break;
    }
}

// Reports the result of a price check and, on success, fills in the amounts the user can trade. A
// failure goes to the mini window when it is showing, otherwise to the message line, and leaves
// the amounts as they were.
void TProcessRecvData::CheckPriceAnswer(const Answer& answer) {
    IOrderEntryTarget* target = answer.side.orders->OrderEntryTarget();
    if (!target) {
        return;
    }
    if (answer.returnCode != 0) {
        if (target->MiniEntrustShowing()) {
            target->MiniShowHint(0, AnswerText::ErrorText(answer.reader));
        } else {
            answer.side.messages->ShowReturnMessage(
                0, AnswerText::Failure(QStringLiteral("检查委托价格"), answer.reader));
        }
        return;
    }
    answer.side.messages->ShowReturnMessage(1, Message("『检查委托价格』返回成功"));
    const std::string line = target->FindContractEntry(target->EntryCode());
    const bool opening = target->EntryKpHint().trimmed() == QStringLiteral("1");
    // The indexes are zero-based and depend on the column order of the entry line.
    // TBailInfoFile::LineOf puts hold_unit at 5 and drop_unit at 8, so a change of order there
    // must be matched here.
    const long long unit = VolumeUnit(CsvField(line, opening ? 5 : 8));
    const auto amount = [&](const char* name) {
        // A server figure beyond any lot count reads as none rather than overflowing.
        const double value = NumberOr(AnswerText::TrimmedField(answer.reader, name), 0);
        return std::isfinite(value) && std::fabs(value) < 1e15 ? static_cast<long long>(value)
                                                               : 0LL;
    };
    const long long usable = amount("enable_amount");
    // The usable amount is cut down to a whole multiple of the volume unit: 17 with a unit of 5
    // becomes 15. The maximum is passed on without this step.
    target->SetEnableAmounts(usable - usable % unit, amount("max_entrust_amount"));
}

void TProcessRecvData::EntrustAnswer(const Answer& answer) {
    IOrderEntryTarget* entry = answer.side.orders->OrderEntryTarget();
    IOrderHintTarget* hints = answer.side.orders->OrderHintTarget();
    IOrderRefreshQueries* queries = answer.side.orders->OrderRefreshQueries();
    // An empty text clears the message line, and this happens even when a missing target stops the
    // handler just below.
    answer.side.messages->ShowReturnMessage(0, QString());
    if (!entry || !hints || !queries) {
        return;
    }
    if (answer.returnCode != 0) {
        const QString error = AnswerText::ErrorText(answer.reader);
        if (entry->MiniEntrustShowing()) {
            entry->MiniOrderSent(false, Time(answer) + Message("委托指令发送失败") +
                                            QStringLiteral("!") + error);
        }
        hints->ShowEntrustHint(-1, Time(answer) +
                                       ComposedText::Labelled(Message("委托指令发送失败"), error));
        hints->PlayEventSound('9');
        return;
    }
    if (queries->ProfitLossPluginLoaded()) {
        queries->QueryFund();
    }
    const QString text =
        Time(answer) + Message("委托指令已发出！委托号：") +
        QString::fromStdString(AnswerText::TrimmedField(answer.reader, "entrust_no"));
    if (entry->MiniEntrustShowing()) {
        entry->MiniOrderSent(true, text);
    }
    hints->ShowEntrustHint(0, text);
    hints->SetCodeBoxTag(1);
    queries->QueryEntrusts(kAllEntrusts);
    const int page = queries->ActiveTradePage();
    // Holds are fetched again just where they can be on view: on page 4, or beside the pending
    // orders on page 0 when their box is ticked. On page 1 a ticked box starts no query.
    if (page == 4 || (page == 0 && queries->ShowHoldsTicked())) {
        queries->QueryHolds();
    }
}

void TProcessRecvData::WithdrawAnswer(const Answer& answer) {
    IOrderEntryTarget* entry = answer.side.orders->OrderEntryTarget();
    IOrderHintTarget* hints = answer.side.orders->OrderHintTarget();
    IOrderRefreshQueries* queries = answer.side.orders->OrderRefreshQueries();
    if (!entry || !hints || !queries) {
        return;
    }
    if (answer.returnCode != 0) {
        hints->ShowEntrustHint(-1, Time(answer) + Message("委托撤单指令发送失败:") +
                                       AnswerText::ErrorText(answer.reader));
        return;
    }
    hints->ShowEntrustHint(0, Time(answer) + Message("委托撤单指令已发出！"));
    if (queries->ProfitLossPluginLoaded()) {
        queries->QueryFund();
    }
    // The tag is used up by the first successful cancel answer, which sets it back to 0; the next
    // one takes the refreshing branch. A failed cancel returns earlier and leaves the tag
    // unchanged.
    if (hints->WithdrawAllTag() == 1) {
        // The cancel-all's own answer refreshes once for all its cancels.
        hints->SetWithdrawAllTag(0);
    } else {
        queries->QueryEntrusts(kAllEntrusts);
        if (queries->ShowHoldsTicked()) {
            queries->QueryHolds();
        }
        const QString code = entry->EntryCode().trimmed();
        // The contract is queried again only when there is a code to ask for and the fill-entrust
        // setting is off.
        if (!queries->FillEntrustSet() && !code.isEmpty()) {
            queries->QueryContractInfo(code);
        }
    }
    hints->PlayEventSound('3');
}

// Refreshes entrusts and, if ticked, holds once for the whole cancel-all. It needs no order entry
// target, so it still works when that one is null, and it leaves the cancel-all tag alone.
void TProcessRecvData::WithdrawAllAnswer(const Answer& answer) {
    IOrderHintTarget* hints = answer.side.orders->OrderHintTarget();
    IOrderRefreshQueries* queries = answer.side.orders->OrderRefreshQueries();
    if (!hints || !queries) {
        return;
    }
    if (answer.returnCode != 0) {
        hints->ShowEntrustHint(-1, Time(answer) + Message("全部撤单指令发送失败！"));
        return;
    }
    hints->ShowEntrustHint(0, Time(answer) + Message("全部撤单指令已发出！"));
    queries->QueryEntrusts(kAllEntrusts);
    if (queries->ShowHoldsTicked()) {
        queries->QueryHolds();
    }
    hints->PlayEventSound('3');
    if (queries->ProfitLossPluginLoaded()) {
        queries->QueryFund();
    }
}
