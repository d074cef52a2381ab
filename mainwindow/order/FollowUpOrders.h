#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include <QString>

#include "FollowUpOrder.h"
#include "OrderInput.h"
#include "OrderPurpose.h"

class IFollowUpHost;

// The main window's waiting follow-ups: cancel and reprice, the open of a reverse
// once its close is filled, and the panel refill after a cancel. Each record's order
// goes out at most once: a record is taken off the list before its order is sent.
// Sends and refills run after the follow-up lock is let go, so nothing modal and no
// event pumping happens under it.
class FollowUpOrders {
public:
    // One row of an entrust-query answer, as the follow-ups compare it.
    struct EntrustRow {
        int entrustNo = 0;
        QString contractCode;
        QString futuresAccount;
        QString entrustBs;
        QString futuresDirection;
        double price = 0;
        double entrustAmount = 0;
        double businessAmount = 0;
        QString hedgeType;
        QString exchType;
        QString status;
    };

    static constexpr std::uint32_t kWaitMs = 6000;

    explicit FollowUpOrders(IFollowUpHost& host) : host_(host) {}

    // The record's order, when it goes, is told as its kind's (a reprice's new order, a
    // reverse's open) unless `purpose` says what else it is for.
    void Add(const FollowUpOrder& record);
    void Add(const FollowUpOrder& record, OrderPurpose purpose);
    std::vector<FollowUpOrder> Records() const;
    bool Empty() const;
    void Clear();
    // A record of the kind waits for the contract and side (the reverse busy check).
    bool Waiting(int kind, const QString& code, const QString& side) const;

    // An order went to the trade link under `handle`: a reverse whose close it is waits
    // for that request's answer to learn the close's number.
    void OrderPlaced(const OrderInput& order, int handle);
    // The answer of the request under `handle` numbered its order.
    void EntrustNumbered(int handle, int entrustNo);

    // An order-status push.
    void SendRepriceOrder(int entrustNo, const QString& contractCode, long long entrustAmount,
                          long long businessAmount, char status);
    // A fill push; `orderStatus` '8' when it completed the order.
    void SendReverseOrder(int entrustNo, char orderStatus);
    // An entrust-query answer: numbering of waiting closes, then one record processed (a
    // cancelled order's reprice or refill, a filled close's open).
    void EntrustAnswer(const std::vector<EntrustRow>& rows);
    // One tick of the system timer.
    void CheckFollowUpTimeouts();

    // The record of a kind with its texts cut to their widths.
    static FollowUpOrder Make(int kind, std::uint32_t startTick, int entrustNo, const QString& code,
                              const QString& bs, const QString& kp, const QString& price,
                              const QString& amount, const QString& hedge, const QString& upLimit,
                              const QString& downLimit, const QString& futuresAccount);
    // "code|编码:account|side(hedge)|kp|price|lots|" (kind 1) or the reverse's form.
    static QString DetailText(const OrderInput& record, bool withColon);

private:
    struct Send {
        OrderInput order;
        int kind;
        OrderPurpose purpose;
    };
    // A record, what its order is for and the request whose answer will number it (0:
    // none awaited).
    struct Entry {
        FollowUpOrder record;
        OrderPurpose purpose = OrderPurpose::RepriceOrder;
        int answerHandle = 0;
    };
    // Orders seen completely filled that no record waited for (yet): a close's fill can
    // come before anything has named its number.
    static constexpr std::size_t kCompletedKept = 64;

    OrderInput OrderOf(const FollowUpOrder& record) const;
    void SendNow(const Send& send);
    // With the lock held: the open of a reverse whose close `entrustNo` is completely
    // filled, taken off the list; none when no reverse waits for it.
    std::optional<Send> TakeReverseLocked(int entrustNo);
    Send SendOf(const Entry& waiting) const;
    void NumberLocked(Entry& waiting, int entrustNo);

    IFollowUpHost& host_;
    mutable std::mutex followUpLock_; // guards records_ and completed_
    std::vector<Entry> records_;
    std::deque<int> completed_;
    int timeoutTicks_ = 0;
};
