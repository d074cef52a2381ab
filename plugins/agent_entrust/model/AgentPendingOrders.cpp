/*
 * Holds orders that wait for an earlier one to be cancelled or filled, and triggers the follow-up
 * once a push or a list answer reports it. Kinds 1 and 2 send a replacement after a cancel, 3 and
 * 4 open the reverse position after a close has filled, and 5 refills the order entry after a
 * cancel. The records are read and changed under lock_, while host calls are gathered as actions
 * and run after it is released. CheckPendingOrders polls for missing reports and gives up on
 * records that wait too long. The outcomes of replacements are kept apart in results_ until they
 * can be shown.
 */
#include "AgentPendingOrders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ClockStamp.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "PushRecords.h"
#include "TBusinessToolKit.h"
#include "uTranslation.h"

namespace {

std::string T(const char* text) {
    return TransText(std::string(text), '0');
}

// The side, open/close and hedge names are the dictionary's words, as in the main window's
// order lines; as messages they stayed Chinese in English.
std::string PendingName(const std::string& word) {
    return TransText(word, '2');
}

template <std::size_t N> std::string Field(const char (&field)[N]) {
    return FixedText::readTrimmed(field);
}

// Text that does not read as a whole number gives 0, so an empty account field compares as account
// 0. Comparing as numbers also makes "00123" equal to 123.
long long AsNumber(const std::string& text) {
    bool ok = false;
    const long long value = QString::fromStdString(text).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// About twice a second from a record's first second on.
bool Polled(std::uint32_t now, std::uint32_t elapsed) {
    // Accepts the moments within 200 ms of a full second of the clock: now = 5850 has phase 850
    // and passes, now = 5500 does not. The phase comes from the clock and not from the record's
    // start, so the records fall due together and their requests can be merged.
    const std::uint32_t phase = now % 1000;
    return elapsed >= 1000 && (phase <= 200 || phase >= 800);
}

// The statuses that end a wait of kinds 1, 2 and 5. Kinds 3 and 4 do not use this set; they end on
// '8' alone.
bool Removes(char status) {
    return status == '5' || status == '6' || status == '8' || status == 'D';
}
bool Cancelled(char status) {
    return status == '5' || status == '6';
}
// Anything but exactly one character gives '\0', which matches none of the tested statuses, so the
// record keeps waiting.
char StatusOf(const std::string& text) {
    const std::string trimmed = FixedText::trim(text);
    return trimmed.size() == 1 ? trimmed[0] : '\0';
}

// "0.###": at most three decimals, trailing zeros dropped.
std::string ShortPrice(double price) {
    // With three decimals there is a point in the text, and it stops the zero loop: 3520 becomes
    // "3520.000", then "3520." and "3520", keeping its own last zero. 3520.5 gives "3520.5", and
    // -0.0001 rounds to "-0.000" and ends as "0".
    QString text = QString::number(price, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? std::string("0") : text.toStdString();
}

std::string Lots(double lots) {
    char text[32];
    // The field width pads with blanks that the trim removes again, so 3.0 gives "3", the form in
    // which a record's amount is compared.
    std::snprintf(text, sizeof text, "%10.0f", lots);
    return FixedText::trim(text);
}

// A status push names open/close by word, not by code, so the word is compared with the translated
// names. An unknown word gives an empty text.
std::string OpenCloseOfText(const std::string& text) {
    const std::string trimmed = FixedText::trim(text);
    if (trimmed == T("开仓"))
        return "1";
    if (trimmed == T("平仓"))
        return "2";
    if (trimmed == T("平今仓"))
        return "4";
    return std::string();
}

// Replaces each "%s" or "%d" by the next value, in order. The scan runs over the format alone, so
// a "%s" inside an inserted value is left as it is; placeholders beyond the last value are copied
// unchanged.
std::string Formatted(const std::string& format, std::initializer_list<std::string> values) {
    std::string result;
    auto value = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if ((format.compare(i, 2, "%s") == 0 || format.compare(i, 2, "%d") == 0) &&
            value != values.end()) {
            result += *value++;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace

PendingReplaceOrder AgentPendingOrders::MakeRecord(int kind, std::uint32_t start,
                                                   std::int32_t entrustNo) {
    PendingReplaceOrder record;
    // Clears the text fields as well, so those the caller does not fill read as empty.
    std::memset(&record, 0, sizeof record);
    record.kind = static_cast<std::int16_t>(kind);
    record.start = start;
    record.entrustNo = entrustNo;
    return record;
}

void AgentPendingOrders::Add(const PendingReplaceOrder& record) {
    const std::lock_guard guard(lock_);
    records_.push_back(record);
}

// Registers the wait and a result with the same entrust number; SetReplaceResult later finds the
// result by that number. A result kind of 0 is reported together with its batch, other kinds one
// by one. lock_ covers records_ only, so the result is added outside it.
void AgentPendingOrders::AddPendingOrder(const PendingReplaceOrder& record, int resultKind) {
    Add(record);
    ReplaceResult result;
    result.kind = resultKind;
    result.batchNo = record.batchNo;
    result.entrustNo = record.entrustNo;
    result.fundAccount = Field(record.fundAccount);
    results_.push_back(std::move(result));
}

bool AgentPendingOrders::Empty() const {
    const std::lock_guard guard(lock_);
    return records_.empty();
}

std::vector<PendingReplaceOrder> AgentPendingOrders::Records() const {
    const std::lock_guard guard(lock_);
    return records_;
}

bool AgentPendingOrders::ReverseWaiting(int kind, const std::string& fundAccount,
                                        const std::string& code,
                                        const std::string& closingBs) const {
    const std::lock_guard guard(lock_);
    return std::any_of(records_.begin(), records_.end(), [&](const PendingReplaceOrder& r) {
        return r.kind == kind && Field(r.fundAccount) == FixedText::trim(fundAccount) &&
               Field(r.contractCode) == FixedText::trim(code) && Field(r.entrustBs) == closingBs;
    });
}

// A refused close has no entrust number to go by, so its record is found by comparing the order's
// fields. Only reverse records still at -1 qualify; one that already has a number belongs to an
// accepted close. Returns false when no record fits, leaving the error to the caller.
bool AgentPendingOrders::EndRefusedClose(const OrderInput& order, const std::string& errorText) {
    std::string text;
    {
        const std::lock_guard guard(lock_);
        const auto waiting =
            std::find_if(records_.begin(), records_.end(), [&](const PendingReplaceOrder& r) {
                return (r.kind == 3 || r.kind == 4) && r.entrustNo == -1 &&
                       Field(r.fundAccount) == Field(order.fund_account) &&
                       Field(r.contractCode) == Field(order.contract_code) &&
                       Field(r.futuresAccount) == Field(order.futures_account) &&
                       Field(r.entrustBs) == Field(order.entrust_bs) &&
                       Field(r.futuresDirection) == Field(order.futures_direction) &&
                       Field(r.price) == Field(order.futu_entrust_price) &&
                       Field(r.amount) == Field(order.entrust_amount);
            });
        if (waiting == records_.end())
            return false;
        // Built before the erase, which invalidates `waiting`; the log call itself waits until the
        // lock's block has ended.
        text = T("代理委托") + "[" + T("资金帐号") + ":" + Field(waiting->fundAccount) + "]" +
               T(waiting->kind == 3 ? "[反向开仓|方式1]平仓委托失败，发送新委托取消："
                                    : "[市价反手|方式1]平仓委托失败，发送新委托取消：") +
               errorText;
        records_.erase(waiting);
    }
    host_.HostLog(text, -2);
    return true;
}

// Called after the block that holds lock_ has closed, so a host call made here may itself add or
// read records.
void AgentPendingOrders::Run(const std::vector<Action>& actions) {
    for (const Action& action : actions)
        action();
}

OrderInput AgentPendingOrders::ReplaceOrderOf(const PendingReplaceOrder& record,
                                              const std::string& releasedLots) const {
    OrderInput order;
    std::memset(&order, 0, sizeof order);
    FixedText::write(order.fund_account, Field(record.fundAccount));
    FixedText::write(order.password, FixedText::read(record.password));
    FixedText::write(order.contract_code, Field(record.contractCode));
    FixedText::write(order.entrust_bs, Field(record.entrustBs));
    FixedText::write(order.futures_direction, Field(record.futuresDirection));
    FixedText::write(order.futu_entrust_price, Field(record.price));
    const std::string lots = Field(record.amount);
    // An amount of "-1" stands for whatever the cancel released: with 3 lots withdrawn the new
    // order is for 3. Any other amount is used as it stands, however many lots were withdrawn.
    FixedText::write(order.entrust_amount, lots == "-1" ? FixedText::trim(releasedLots) : lots);
    FixedText::write(order.hedge_type, Field(record.hedgeType));
    FixedText::write(order.futures_account, Field(record.futuresAccount));
    return order;
}

// The order as one log line, its parts separated by "|". The password is left out.
std::string AgentPendingOrders::OrderText(const OrderInput& order) {
    return Field(order.contract_code) + "|" + Field(order.fund_account) + "|" + T("编码") + ":" +
           Field(order.futures_account) + "|" +
           PendingName(TBusinessToolKit::BsName(Field(order.entrust_bs))) + "(" +
           PendingName(TBusinessToolKit::HedgeName(Field(order.hedge_type))) + ")" + "|" +
           PendingName(TBusinessToolKit::KpName(Field(order.futures_direction))) + "|" +
           Field(order.futu_entrust_price) + "|" + Field(order.entrust_amount) + "|";
}

// Builds the order and its log line at once and captures both by value, because the callers erase
// the record before the action runs. The old entrust number goes along so that the answer can be
// tied to the waiting result.
void AgentPendingOrders::QueueReplace(std::vector<Action>& actions,
                                      const PendingReplaceOrder& record, int batchNo,
                                      const std::string& releasedLots, bool stamped) {
    const OrderInput order = ReplaceOrderOf(record, releasedLots);
    const int oldEntrustNo = record.entrustNo;
    std::string line =
        T(record.kind == 1 ? "[代理委托|撤单改价]发送新委托" : "[撤单改价]发送新委托") + ":" +
        OrderText(order);
    if (stamped && record.kind == 1)
        line = ClockStamp::Text().toStdString() + line;
    actions.push_back([this, order, batchNo, oldEntrustNo, line] {
        host_.SendReplaceOrder(order, batchNo, oldEntrustNo);
        host_.HostLog(line, 0);
    });
}

void AgentPendingOrders::CheckPendingOrders(std::uint32_t now) {
    std::vector<Action> actions;
    {
        const std::lock_guard guard(lock_);
        int lastRequested = 0;
        bool requested = false;
        std::vector<std::string> listsAsked;
        // Walks from the newest record to the oldest, so erasing position i does not move the
        // records still to be visited.
        for (std::size_t i = records_.size(); i-- > 0;) {
            // A copy, because the branches below go on using the record after erasing it from the
            // list.
            const PendingReplaceOrder record = records_[i];
            // Unsigned subtraction stays right when the millisecond counter wraps: start
            // 4294967000 and now 704 give 1000.
            const std::uint32_t elapsed = now - record.start;
            const int kind = record.kind;
            if ((kind == 1 || kind == 2) && elapsed > kWaitMs) {
                const std::string text = Formatted(
                    T(kind == 1
                          ? "[代理委托|撤单改价]等待原委托(%d)撤单状态超时，发送新委托取消，"
                            "请手工查询委托进行相应的委托操作！"
                          : "[撤单改价]等待原委托(%d)撤单状态超时，发送新委托取消，请手工查询委托"
                            "进行相应的委托操作！"),
                    {std::to_string(record.entrustNo)});
                records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
                const int entrustNo = record.entrustNo;
                // The result is settled here in the action and not in the loop, because
                // SetReplaceResult may show a message through the host, which must not happen
                // under the lock.
                actions.push_back([this, text, entrustNo] {
                    host_.HostLog(text, -2);
                    SetReplaceResult(entrustNo, T("等待原委托撤单回报超时!"), true);
                });
            } else if (kind == 1 || kind == 2) {
                // Merges neighbouring records of one batch into a single request: batches 7, 7, 9,
                // 7 cause requests for 7, 9 and 7. The separate flag is needed because
                // lastRequested starts at 0, which would otherwise pass for a batch 0 already
                // asked.
                if (Polled(now, elapsed) && !(requested && lastRequested == record.batchNo)) {
                    requested = true;
                    lastRequested = record.batchNo;
                    const int batch = record.batchNo;
                    actions.push_back([this, batch] { host_.RequestEntrustDetails(batch); });
                }
            } else if ((kind == 3 || kind == 4) && elapsed > kWaitMs) {
                const std::string text =
                    T("代理委托") + "[" + T("资金帐号") + ":" + Field(record.fundAccount) + "]" +
                    T(kind == 3
                          ? "[反向开仓|方式1]等待平仓委托状态超时，发送新委托取消，请手工查询委"
                            "托进行相应的委托操作！"
                          : "[市价反手|方式1]等待平仓委托状态超时，发送新委托取消，请手工查询委"
                            "托进行相应的委托操作！");
                records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
                actions.push_back([this, text] { host_.HostLog(text, -2); });
            } else if (kind == 3 || kind == 4) {
                // The fill return of a close may come before the list that names the
                // close's entrust number: the list is asked again until it shows the fill.
                const std::string account = Field(record.fundAccount);
                // One list covers the client's closes, so each account is asked at most once per
                // pass even when several of its records wait.
                if (Polled(now, elapsed) &&
                    std::find(listsAsked.begin(), listsAsked.end(), account) == listsAsked.end()) {
                    listsAsked.push_back(account);
                    actions.push_back([this, account] { host_.RequestClientEntrusts(account); });
                }
            } else if (kind == 5 && elapsed > kWaitMs) {
                // Expires silently: no order was going to be sent, so there is nothing to report.
                records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    Run(actions);
}

// Serves kinds 1, 2 and 5 only; the reverse kinds wait for a fill and are served by OnFillPush and
// OnListAnswer. The order is identified by entrust number and account together.
void AgentPendingOrders::OnStatusPush(const TEntrustBackData& push) {
    std::vector<Action> actions;
    {
        const std::lock_guard guard(lock_);
        const std::int32_t entrustNo = push.entrustNo;
        const std::int32_t account = push.fundAccount;
        const char status = push.status;
        for (std::size_t i = records_.size(); i-- > 0;) {
            const PendingReplaceOrder record = records_[i];
            const bool replace = record.kind == 1 || record.kind == 2;
            if ((!replace && record.kind != 5) || record.entrustNo != entrustNo ||
                AsNumber(Field(record.fundAccount)) != account)
                continue;
            // A replacement is queued only for a cancelled order. If the order ended in another
            // way, its record is dropped further down without a new order.
            if (Cancelled(status) && replace) {
                QueueReplace(actions, record, push.batchNo, std::to_string(push.withdrawAmount),
                             false);
            } else if (Cancelled(status)) {
                CancelledOrderFill fill;
                fill.fundAccount = std::to_string(account);
                fill.contractCode = Field(push.contractCode);
                // The lots left unfilled: 10 ordered and 4 filled put 6 back into the entry.
                // Widened before the subtraction so it is done in 64 bits.
                fill.lots = static_cast<long long>(push.entrustAmount) - push.businessAmount;
                fill.buy = Field(push.directionText) == T("买入");
                fill.openClose = OpenCloseOfText(Field(push.openCloseText));
                actions.push_back([this, fill] { host_.FillEntryAfterCancel(fill); });
            }
            if (Removes(status))
                records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
            // One push settles at most one record, the newest that matches, even if its status did
            // not end the wait.
            break;
        }
    }
    Run(actions);
}

void AgentPendingOrders::OnFillPush(const TTradeBackData& push) {
    std::vector<Action> actions;
    {
        const std::lock_guard guard(lock_);
        // Other statuses leave the record waiting, so the reverse order is not sent before the
        // close is reported with '8'.
        if (push.status != '8')
            return;
        for (std::size_t i = records_.size(); i-- > 0;) {
            const PendingReplaceOrder record = records_[i];
            // A record still at -1 does not match the fill's number. It stays until
            // MatchReverseOrders has named it and a later list shows the fill.
            if ((record.kind == 3 || record.kind == 4) && record.entrustNo == push.entrustNo &&
                AsNumber(Field(record.fundAccount)) == push.fundAccount) {
                records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
                actions.push_back([this, record] { host_.SendReverseOpenOrder(record); });
                break;
            }
        }
    }
    Run(actions);
}

// Gives a reverse record the entrust number of its close by comparing every field the list and the
// record share. It needs to run before OnListAnswer on the same rows, so that a close already
// shown as filled is acted on at once.
void AgentPendingOrders::MatchReverseOrders(const std::vector<PendingListRow>& rows) {
    const std::lock_guard guard(lock_);
    if (records_.empty())
        return;
    for (const PendingListRow& row : rows) {
        for (PendingReplaceOrder& record : records_) {
            if ((record.kind != 3 && record.kind != 4) || record.entrustNo != -1)
                continue;
            const std::string hedge = Field(record.hedgeType);
            // The hedge must agree, except on an exchange whose closes do not carry it: there a
            // record with hedge "1" fits whatever the row says.
            const bool hedgeMatches = FixedText::trim(row.hedgeType) == hedge ||
                                      (!ExchangeRules::ClosesCarryHedge(
                                           QString::fromStdString(FixedText::trim(row.exchType))) &&
                                       hedge == "1");
            if (row.fundAccount == AsNumber(Field(record.fundAccount)) &&
                FixedText::trim(row.contractCode) == Field(record.contractCode) &&
                FixedText::trim(row.futuresAccount) == Field(record.futuresAccount) &&
                FixedText::trim(row.entrustBs) == Field(record.entrustBs) &&
                FixedText::trim(row.futuresDirection) == Field(record.futuresDirection) &&
                ShortPrice(row.price) == Field(record.price) &&
                Lots(row.entrustAmount) == Field(record.amount) && hedgeMatches) {
                record.entrustNo = static_cast<std::int32_t>(row.entrustNo);
                // From here on the record describes the order to send next, so its direction turns
                // from closing to opening. This must come after the comparison, which needs the
                // closing direction. The side stays: selling closes a long position and also opens
                // a short one.
                FixedText::write(record.futuresDirection, "1");
                // At most one record is named per call. That keeps one row from naming two
                // identical closes; a further one is matched with the next list.
                return;
            }
        }
    }
}

// Does for list rows what the two push handlers do for pushes, so a lost push is made good by the
// polled lists. Whichever report comes first removes the record, and the later one then finds
// nothing to send.
void AgentPendingOrders::OnListAnswer(const std::vector<PendingListRow>& rows) {
    std::vector<Action> actions;
    {
        const std::lock_guard guard(lock_);
        for (std::size_t i = records_.size(); i-- > 0;) {
            const PendingReplaceOrder record = records_[i];
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const PendingListRow& r) {
                return r.entrustNo == record.entrustNo &&
                       r.fundAccount == AsNumber(Field(record.fundAccount));
            });
            if (row == rows.end())
                continue;
            const char status = StatusOf(row->status);
            bool remove = Removes(status);
            if (record.kind == 1 || record.kind == 2) {
                // The batch comes from the record here, whereas the push handler takes it from the
                // push. The log line is marked for a time stamp, which QueueReplace adds for kind
                // 1 only.
                if (Cancelled(status))
                    QueueReplace(actions, record, record.batchNo, row->cancelAmount, true);
            } else if (record.kind == 3 || record.kind == 4) {
                // Overrides the general set: a reverse record leaves on '8' alone. A cancelled
                // close therefore sends nothing, and its record stays until CheckPendingOrders
                // times it out.
                remove = status == '8';
                if (remove)
                    actions.push_back([this, record] { host_.SendReverseOpenOrder(record); });
            } else if (record.kind == 5) {
                if (Cancelled(status)) {
                    CancelledOrderFill fill;
                    fill.fundAccount = std::to_string(row->fundAccount);
                    fill.contractCode = FixedText::trim(row->contractCode);
                    fill.lots = static_cast<long long>(row->entrustAmount - row->businessAmount);
                    // List rows carry codes, so side and open/close are taken directly, without
                    // the word comparison the push needs.
                    fill.buy = FixedText::trim(row->entrustBs) == "1";
                    fill.openClose = FixedText::trim(row->futuresDirection);
                    actions.push_back([this, fill] { host_.FillEntryAfterCancel(fill); });
                }
            } else {
                remove = false;
            }
            if (remove)
                records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    Run(actions);
}

QString AgentPendingOrders::CutBeforeRelatedParams(const QString& text) {
    const qsizetype at = text.indexOf(QString::fromUtf8("相关参数"));
    if (at < 0)
        return text;
    // The server counts 4 bytes of its code page in front of the mark: whole characters
    // are dropped until that many bytes are gone, never past the start.
    QString kept = text.left(at);
    int dropped = 0;
    // ASCII characters count 1 byte, others 2. For "ab价格[" in front of the mark, "[" makes 1, "格"
    // 3 and "价" 5, which ends the loop and leaves "ab". The count may pass 4, since a character is
    // never split.
    while (dropped < 4 && !kept.isEmpty()) {
        dropped += kept.back().unicode() < 0x80 ? 1 : 2;
        kept.chop(1);
    }
    return kept;
}

void AgentPendingOrders::OnReplaceOrderAnswer(int oldEntrustNo, int returnCode,
                                              const std::string& errorText,
                                              const std::string& batchNo,
                                              const std::string& entrustNo) {
    if (returnCode != 0) {
        host_.HostLog(T("[代理委托|撤单改价]下单失败：") + errorText, 0);
        // The log above keeps the whole error text; only the result meant for the user is
        // shortened.
        SetReplaceResult(oldEntrustNo,
                         CutBeforeRelatedParams(QString::fromStdString(errorText)).toStdString(),
                         true);
        return;
    }
    host_.HostLog(
        Formatted(T("[代理委托|撤单改价]下单成功！委托批号：%s 委托号：%s"), {batchNo, entrustNo}),
        1);
    SetReplaceResult(oldEntrustNo, std::string(), false);
}

// Settles every result waiting on this entrust number. Batch results (kind 0) only store their
// state and stay until the whole batch is answered; the others are removed at once and leave a
// message only on failure.
void AgentPendingOrders::SetReplaceResult(int entrustNo, const std::string& message, bool failed) {
    std::vector<int> batches;
    std::vector<std::string> boxes;
    // The index moves on only when the entry stays; after an erase the next result already sits at
    // position i.
    for (std::size_t i = 0; i < results_.size();) {
        ReplaceResult& result = results_[i];
        if (result.entrustNo != entrustNo) {
            ++i;
            continue;
        }
        if (result.kind == 0) {
            result.state = failed ? 2 : 1;
            if (failed)
                result.message = QString::fromStdString(message).left(257).toStdString();
            batches.push_back(result.batchNo);
            ++i;
            continue;
        }
        // Must come before the erase, because `result` refers to the entry being removed.
        if (failed)
            boxes.push_back(Formatted(T("代理用户%s[%s],撤单改价失败"),
                                      {result.fundAccount, host_.ClientName(result.fundAccount)}) +
                            "\n" + message);
        results_.erase(results_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Left until the loop is over, because showing a batch erases from results_ and would upset
    // the index. A batch noted twice does no harm: after its summary the second call finds no
    // results and returns.
    for (int batch : batches)
        ShowBatchReplaceResult(batch);
    for (const std::string& box : boxes)
        host_.ShowReplaceFailure(box);
}

void AgentPendingOrders::ShowBatchReplaceResult(int batchNo) {
    const auto ofBatch = [batchNo](const ReplaceResult& r) {
        return r.kind == 0 && r.batchNo == batchNo;
    };
    const bool any = std::any_of(results_.begin(), results_.end(), ofBatch);
    const bool waiting = std::any_of(results_.begin(), results_.end(), [&](const ReplaceResult& r) {
        return ofBatch(r) && r.state == 0;
    });
    // Holds the summary back while any result of the batch has state 0. With states 1, 2 and 0
    // nothing happens; once the third is settled, one summary lists the single failure.
    if (!any || waiting)
        return;
    std::string failures;
    for (const ReplaceResult& result : results_)
        if (ofBatch(result) && result.state == 2)
            failures += result.fundAccount + "[" + host_.ClientName(result.fundAccount) + "]" +
                        " : " + result.message + "\n";
    // Removed whether or not something failed, and before the host shows the summary, so a batch
    // is reported once. A batch without failures disappears without a message.
    std::erase_if(results_, ofBatch);
    if (!failures.empty())
        host_.ShowBatchSummary(T("代理委托") + "[" + std::to_string(batchNo) + "]" +
                               T("撤单改价完成,有如下账户委托失败:") + "\n" + failures);
}
