/*
 * Keeps follow-ups that wait for another order's outcome and sends or refills them once it is
 * known. A reverse starts without a number, gets one through OrderPlaced and EntrustNumbered or
 * from a matching row in EntrustAnswer, and is released when that close is filled. A reprice or
 * refill waits for a cancel. Status pushes and query answers both drive this, and whichever comes
 * first removes the entry, so it acts once. records_, completed_ and timeoutTicks_ are used under
 * followUpLock_; orders are sent, panels refilled and hints shown after it is released.
 */
#include "FollowUpOrders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ComposedText.h"
#include "EntrustSender.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "IFollowUpHost.h"
#include "ITradeLink.h"
#include "ServerFunctions.h"
#include "TBusinessToolKit.h"
#include "uTranslation.h"

namespace {

template <std::size_t N> QString text(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

// Writes back what text() reads: the value is trimmed first, so later comparisons of trimmed texts
// agree.
template <std::size_t N> void put(char (&field)[N], const QString& value) {
    FixedText::write(field, value.trimmed().toStdString());
}

QString name(const std::string& utf8) {
    return TransText(QString::fromStdString(utf8), '2');
}

// Gives the shortest form with up to three decimals: 3500.000 becomes 3500 and 3500.500 becomes
// 3500.5. The check for a point ends the loop in time to keep the zeros of 3500 itself.
QString priceText(double price) {
    QString value = QString::number(price, 'f', 3);
    while (value.contains(QLatin1Char('.')) &&
           (value.endsWith(QLatin1Char('0')) || value.endsWith(QLatin1Char('.'))))
        value.chop(1);
    return value;
}

// The statuses after which a reprice or refill stops waiting. They include both cancelled ones, so
// a cancel acts and removes the entry, while '8' and 'D' remove it without acting.
bool ended(QChar status) {
    return status == QLatin1Char('5') || status == QLatin1Char('6') || status == QLatin1Char('8') ||
           status == QLatin1Char('D');
}

bool cancelled(QChar status) {
    return status == QLatin1Char('5') || status == QLatin1Char('6');
}

} // namespace

FollowUpOrder FollowUpOrders::Make(int kind, std::uint32_t startTick, int entrustNo,
                                   const QString& code, const QString& bs, const QString& kp,
                                   const QString& price, const QString& amount,
                                   const QString& hedge, const QString& upLimit,
                                   const QString& downLimit, const QString& futuresAccount) {
    FollowUpOrder record;
    // Clears all 100 bytes, so whatever the writes below leave alone is zero.
    std::memset(&record, 0, sizeof record);
    record.kind = static_cast<std::int16_t>(kind);
    record.startTick = startTick;
    record.entrustNo = entrustNo;
    put(record.contractCode, code);
    put(record.entrustBs, bs);
    put(record.futuresDirection, kp);
    put(record.price, price);
    put(record.amount, amount);
    put(record.hedgeType, hedge);
    put(record.upLimitPrice, upLimit);
    put(record.downLimitPrice, downLimit);
    put(record.futuresAccount, futuresAccount);
    return record;
}

void FollowUpOrders::Add(const FollowUpOrder& record) {
    // Derives the purpose from the kind. A refill also lands on the last choice, without effect,
    // since it goes to the order panel and is never sent.
    Add(record, record.kind == FollowUpReverseOpen     ? OrderPurpose::ReverseOpen
                : record.kind == FollowUpMarketReverse ? OrderPurpose::MarketReverseOpen
                                                       : OrderPurpose::RepriceOrder);
}

// A reverse has to be added before its close order is reported to OrderPlaced, which looks only at
// entries already waiting. The handle starts at 0, meaning none yet.
void FollowUpOrders::Add(const FollowUpOrder& record, OrderPurpose purpose) {
    std::lock_guard lock(followUpLock_);
    records_.push_back({record, purpose, 0});
}

// Copies all that sending needs, so the entry can be erased while the result lives on. It is
// called under the lock, hence the host's InitOrderInput runs under it too.
FollowUpOrders::Send FollowUpOrders::SendOf(const Entry& waiting) const {
    return Send{OrderOf(waiting.record), waiting.record.kind, waiting.purpose};
}

std::vector<FollowUpOrder> FollowUpOrders::Records() const {
    std::lock_guard lock(followUpLock_);
    std::vector<FollowUpOrder> records;
    for (const Entry& waiting : records_)
        records.push_back(waiting.record);
    return records;
}

bool FollowUpOrders::Empty() const {
    std::lock_guard lock(followUpLock_);
    return records_.empty();
}

void FollowUpOrders::Clear() {
    std::lock_guard lock(followUpLock_);
    records_.clear();
    // The remembered fills must go as well: an old number left here would release a later reverse
    // whose close got the same number.
    completed_.clear();
}

bool FollowUpOrders::Waiting(int kind, const QString& code, const QString& side) const {
    std::lock_guard lock(followUpLock_);
    for (const Entry& waiting : records_)
        if (waiting.record.kind == kind && text(waiting.record.contractCode) == code.trimmed() &&
            text(waiting.record.entrustBs) == side)
            return true;
    return false;
}

OrderInput FollowUpOrders::OrderOf(const FollowUpOrder& record) const {
    // The host supplies the fields a record does not carry. The record's two limit prices are not
    // copied into the order.
    OrderInput order = host_.InitOrderInput();
    FixedText::write(order.contract_code, FixedText::readTrimmed(record.contractCode));
    // Each copy takes the width of the order's field, so that field must not be wider than the
    // record's.
    std::memcpy(order.entrust_bs, record.entrustBs, sizeof order.entrust_bs);
    std::memcpy(order.futures_direction, record.futuresDirection, sizeof order.futures_direction);
    std::memcpy(order.futu_entrust_price, record.price, sizeof order.futu_entrust_price);
    std::memcpy(order.entrust_amount, record.amount, sizeof order.entrust_amount);
    std::memcpy(order.hedge_type, record.hedgeType, sizeof order.hedge_type);
    std::memcpy(order.futures_account, record.futuresAccount, sizeof order.futures_account);
    return order;
}

QString FollowUpOrders::DetailText(const OrderInput& record, bool withColon) {
    const QChar bar = u'|';
    QString detail = text(record.contract_code) + bar + TransText(QStringLiteral("编码"), '2');
    // English puts a blank after the colon, as the order lines beside it do.
    if (withColon)
        detail += TransText(QStringLiteral(":"), '0');
    detail += text(record.futures_account) + bar +
              name(TBusinessToolKit::BsName(FixedText::readTrimmed(record.entrust_bs))) + u'(' +
              name(TBusinessToolKit::HedgeName(FixedText::readTrimmed(record.hedge_type))) + u')' +
              bar +
              name(TBusinessToolKit::KpName(FixedText::readTrimmed(record.futures_direction))) +
              bar + text(record.futu_entrust_price) + bar + text(record.entrust_amount) + bar;
    return detail;
}

void FollowUpOrders::SendNow(const Send& send) {
    // Must be called without followUpLock_, because OrderPlaced below takes it.
    ITradeLink* link = host_.TradeLinkNow();
    int handle = 0;
    // A link that does not take it says so; nothing sends it again.
    if (!link || !link->PlaceEntrust(send.order, &handle, OrderPurposeText(send.purpose)))
        return;
    // Still on this thread, before any answer can be handed over to it.
    OrderPlaced(send.order, handle);
    host_.AfterRequestHook(ServerFunction::PlaceEntrust);
    QString line = EntrustSender::TimeStamp();
    switch (send.kind) {
    case FollowUpReprice:
        line += ComposedText::Labelled(TransText(QStringLiteral("撤单改价，发送新委托"), '0'),
                                       DetailText(send.order, true));
        break;
    case FollowUpReverseOpen:
        line +=
            ComposedText::Labelled(TransText(QStringLiteral("反向开仓[方式1]，发送新委托"), '0'),
                                   DetailText(send.order, false), QStringLiteral("："));
        break;
    default:
        line +=
            ComposedText::Labelled(TransText(QStringLiteral("市价反手[方式1]，发送新委托"), '0'),
                                   DetailText(send.order, false), QStringLiteral("："));
        break;
    }
    host_.WriteLog(1, line);
}

void FollowUpOrders::OrderPlaced(const OrderInput& order, int handle) {
    // An entry without a handle holds 0, so only positive handles can identify a request.
    if (handle <= 0)
        return;
    std::lock_guard lock(followUpLock_);
    // Links a request just placed to the reverse waiting for it. The oldest unnumbered entry
    // without a handle that agrees in every compared field gets it, so two identical closes are
    // paired with their entries in the order they were made.
    for (Entry& waiting : records_) {
        const FollowUpOrder& record = waiting.record;
        if ((record.kind != FollowUpReverseOpen && record.kind != FollowUpMarketReverse) ||
            record.entrustNo != -1 || waiting.answerHandle != 0)
            continue;
        if (text(record.contractCode).left(7) == text(order.contract_code) &&
            text(record.entrustBs) == text(order.entrust_bs) &&
            text(record.futuresDirection) == text(order.futures_direction) &&
            text(record.price) == text(order.futu_entrust_price) &&
            text(record.amount) == text(order.entrust_amount) &&
            text(record.futuresAccount) == text(order.futures_account)) {
            waiting.answerHandle = handle;
            return;
        }
    }
}

// Up to this point the record carries the close order's direction, which the matching compares;
// from here on it carries "1", the direction the new order is sent with. Side, price and amount
// stay the same. The caller must hold the lock, and matching has to be finished before this runs.
void FollowUpOrders::NumberLocked(Entry& waiting, int entrustNo) {
    waiting.record.entrustNo = entrustNo;
    waiting.answerHandle = 0;
    FixedText::write(waiting.record.futuresDirection, "1");
}

std::optional<FollowUpOrders::Send> FollowUpOrders::TakeReverseLocked(int entrustNo) {
    // Searches from the newest entry back and removes the one it returns, so a repeated fill
    // report cannot send the order twice. The caller must hold the lock.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        const FollowUpOrder& record = it->record;
        if ((record.kind == FollowUpReverseOpen || record.kind == FollowUpMarketReverse) &&
            record.entrustNo == entrustNo) {
            Send send = SendOf(*it);
            // base() of the next reverse position is the forward iterator to this very element.
            // `record` and `it` are invalid after the erase, which is why the copy is made first.
            records_.erase(std::next(it).base());
            return send;
        }
    }
    return std::nullopt;
}

void FollowUpOrders::EntrustNumbered(int handle, int entrustNo) {
    // A handle of 0 would match every entry that has none, and -1 stands for a number not yet
    // known.
    if (handle <= 0 || entrustNo <= 0)
        return;
    std::optional<Send> send;
    {
        std::lock_guard lock(followUpLock_);
        for (Entry& waiting : records_) {
            if (waiting.answerHandle != handle)
                continue;
            // Numbering is limited to entries still at -1, so a number already given is kept and
            // the direction is not rewritten.
            if (waiting.record.entrustNo == -1)
                NumberLocked(waiting, entrustNo);
            waiting.answerHandle = 0;
            break;
        }
        // The close may have filled before its answer came.
        const auto done = std::find(completed_.begin(), completed_.end(), entrustNo);
        if (done != completed_.end()) {
            // The remembered number is dropped only when a reverse was taken with it; otherwise it
            // stays for a reverse that may still be numbered.
            send = TakeReverseLocked(entrustNo);
            if (send)
                completed_.erase(done);
        }
    }
    if (send)
        SendNow(*send);
}

void FollowUpOrders::SendRepriceOrder(int entrustNo, const QString& contractCode,
                                      long long entrustAmount, long long businessAmount,
                                      char status) {
    std::optional<Send> send;
    std::optional<FollowUpOrder> refill;
    {
        std::lock_guard lock(followUpLock_);
        for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
            const FollowUpOrder& record = it->record;
            // Reverse entries are passed over here; they are released through SendReverseOrder at
            // the end.
            if ((record.kind != FollowUpReprice && record.kind != FollowUpRefill) ||
                record.entrustNo != entrustNo)
                continue;
            if (cancelled(QLatin1Char(status))) {
                if (record.kind == FollowUpReprice) {
                    send = SendOf(*it);
                    // With this option only the open rest is sent again: 10 lots with 4 filled
                    // give 6. Otherwise the amount stored in the record goes out.
                    if (host_.WithdrawOnlyPrice())
                        FixedText::write(send->order.entrust_amount,
                                         std::to_string(entrustAmount - businessAmount));
                } else {
                    // A copy, since the entry may be erased a few lines below.
                    refill = record;
                }
            }
            // Any other status keeps the entry waiting. After the erase the iterator is invalid,
            // so the loop is left at once.
            if (ended(QLatin1Char(status)))
                records_.erase(std::next(it).base());
            break;
        }
    }
    if (send)
        SendNow(*send);
    if (refill)
        host_.RefillOrderPanel(*refill, contractCode, entrustAmount - businessAmount);
    // The status of a completely filled order tells a reverse as much as its fill does.
    if (status == '8')
        SendReverseOrder(entrustNo, status);
}

void FollowUpOrders::SendReverseOrder(int entrustNo, char orderStatus) {
    // A reverse waits for the complete fill: partial fills and cancels release nothing, and after
    // a cancel the entry stays until its timeout.
    if (orderStatus != '8')
        return;
    std::optional<Send> send;
    {
        std::lock_guard lock(followUpLock_);
        send = TakeReverseLocked(entrustNo);
        // No reverse has this number yet, perhaps because the close's answer is still on its way.
        // The number is kept, once, for EntrustNumbered to find. Fills of orders that no reverse
        // waits for end up here too.
        if (!send &&
            std::find(completed_.begin(), completed_.end(), entrustNo) == completed_.end()) {
            completed_.push_back(entrustNo);
            // The oldest number goes first, which bounds the list at kCompletedKept.
            if (completed_.size() > kCompletedKept)
                completed_.pop_front();
        }
    }
    if (send)
        SendNow(*send);
}

// Works through the rows of an entrust query in two passes under one lock. A number given in the
// first pass already counts in the second, so a close that shows up as filled can release its
// reverse in the same call. Each call numbers at most one entry and hands on at most one order or
// refill.
void FollowUpOrders::EntrustAnswer(const std::vector<EntrustRow>& rows) {
    std::optional<Send> send;
    std::optional<FollowUpOrder> refill;
    EntrustRow refillRow;
    {
        std::lock_guard lock(followUpLock_);
        if (records_.empty())
            return;
        // Numbering: the first waiting close that agrees with a row takes its number.
        bool numbered = false;
        for (const EntrustRow& row : rows) {
            for (Entry& waiting : records_) {
                const FollowUpOrder& record = waiting.record;
                if ((record.kind != FollowUpReverseOpen && record.kind != FollowUpMarketReverse) ||
                    record.entrustNo != -1)
                    continue;
                const QString hedge = text(record.hedgeType);
                // Where an exchange's closes carry no hedge type, the row's value may differ from
                // the record's; a record with "1" then matches whatever the row says.
                const bool hedgeMatch =
                    row.hedgeType.trimmed() == hedge ||
                    (!ExchangeRules::ClosesCarryHedge(row.exchType) && hedge == QLatin1String("1"));
                // Numbers are compared as texts, so the row's values are brought into the record's
                // form first: a price of 3500.0 becomes "3500" and an amount of 5.0 becomes "5".
                if (row.contractCode.trimmed() == text(record.contractCode) &&
                    row.futuresAccount.trimmed() == text(record.futuresAccount) &&
                    row.entrustBs.trimmed() == text(record.entrustBs) &&
                    row.futuresDirection.trimmed() == text(record.futuresDirection) &&
                    priceText(row.price) == text(record.price) &&
                    QString::asprintf("%10.0f", row.entrustAmount).trimmed() ==
                        text(record.amount) &&
                    hedgeMatch) {
                    NumberLocked(waiting, row.entrustNo);
                    numbered = true;
                    break;
                }
            }
            if (numbered)
                break;
        }
        // Processing: the first record an answer row speaks for.
        bool handled = false;
        for (const EntrustRow& row : rows) {
            // An empty status becomes a null character, which equals none of the statuses tested
            // below.
            const QChar status = row.status.trimmed().isEmpty() ? QChar() : row.status.trimmed()[0];
            for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
                const FollowUpOrder& record = it->record;
                if (record.entrustNo != row.entrustNo)
                    continue;
                if (record.kind == FollowUpReprice) {
                    if (cancelled(status)) {
                        send = SendOf(*it);
                        if (host_.WithdrawOnlyPrice())
                            FixedText::write(
                                send->order.entrust_amount,
                                QString::asprintf("%.0f", row.entrustAmount - row.businessAmount)
                                    .toStdString());
                    }
                    if (ended(status))
                        records_.erase(std::next(it).base());
                    handled = true;
                    break;
                }
                // The answer shows the cancel as well as its status push does: a refill
                // must not hang on a push that lags behind the answers or is lost.
                if (record.kind == FollowUpRefill) {
                    if (cancelled(status)) {
                        refill = record;
                        // The row is kept along with the record because the refill needs its
                        // contract code and amounts after the loops.
                        refillRow = row;
                    }
                    if (ended(status))
                        records_.erase(std::next(it).base());
                    handled = true;
                    break;
                }
                // A reverse whose close is not filled yet falls through, and the search goes on
                // with the next entry.
                if ((record.kind == FollowUpReverseOpen || record.kind == FollowUpMarketReverse) &&
                    status == QLatin1Char('8')) {
                    send = SendOf(*it);
                    records_.erase(std::next(it).base());
                    handled = true;
                    break;
                }
            }
            if (handled)
                break;
        }
    }
    if (send)
        SendNow(*send);
    if (refill)
        host_.RefillOrderPanel(*refill, refillRow.contractCode,
                               std::llround(refillRow.entrustAmount - refillRow.businessAmount));
}

// Meant to be called repeatedly by a timer: it drops entries that have waited too long and asks
// for fresh entrust data on behalf of the others.
void FollowUpOrders::CheckFollowUpTimeouts() {
    int queries = 0;
    std::vector<FollowUpOrder> expired;
    {
        std::lock_guard lock(followUpLock_);
        if (records_.empty())
            return;
        // Two calls out of three only count, so the check runs on every third call made while
        // something waits. Calls with an empty list do not count.
        if (++timeoutTicks_ <= 2)
            return;
        timeoutTicks_ = 0;
        const std::uint32_t now = host_.TickCount();
        for (auto it = records_.rbegin(); it != records_.rend();) {
            // Unsigned difference: the tick count's wrap does not end a wait early.
            if (static_cast<std::uint32_t>(now - it->record.startTick) <= kWaitMs) {
                ++queries;
                ++it;
            } else {
                expired.push_back(it->record);
                // erase() returns the element after the removed one; turned back into a reverse
                // iterator it points to the next older entry, so the loop goes on without skipping
                // any.
                it = std::make_reverse_iterator(records_.erase(std::next(it).base()));
            }
        }
    }
    for (const FollowUpOrder& record : expired) {
        const char* message = nullptr;
        switch (record.kind) {
        case FollowUpReprice:
            message = "[撤单改价]"
                      "等待原委托撤单状态超时，发送新委托取消，请手工查询委托进行相应的委托操作！";
            break;
        case FollowUpReverseOpen:
            message = "[反向开仓|方式1]"
                      "等待平仓委托状态超时，发送新委托取消，请手工查询委托进行相应的委托操作！";
            break;
        case FollowUpMarketReverse:
            message = "[市价反手|方式1]"
                      "等待平仓委托状态超时，发送新委托取消，请手工查询委托进行相应的委托操作！";
            break;
        // An expired refill is dropped without a hint, since `message` stays null.
        default:
            break;
        }
        if (message)
            host_.ShowStandingHint(EntrustSender::TimeStamp() +
                                   TransText(QString::fromUtf8(message), '0'));
    }
    // One query for each entry still waiting, sent after the lock is released. Their rows come
    // back through EntrustAnswer, which handles at most one entry per call.
    for (int i = 0; i < queries; ++i)
        host_.QueryEntrustsNow();
}
