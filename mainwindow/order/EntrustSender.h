#pragma once

#include <string>

#include <QString>

#include "ArbitOrderInput.h"
#include "IOrderRoad.h"
#include "OrderInput.h"

class IEntrustSendHost;

// The one sender of single-contract and combination orders of the main window:
// head refilled from the logged-in operator, optional confirmation, the request on
// the trade link, one entrust-log line.
class EntrustSender : public IOrderRoad {
public:
    explicit EntrustSender(IEntrustSendHost& host) : host_(host) {}

    bool SendEntrust(const OrderInput& record, int noConfirm,
                     const std::string& purpose = {}) override;
    bool SendArbitEntrust(const ArbitOrderInput& record, const std::string& purpose = {}) override;

    // "合约:code|编码:trading code|side(hedge)|open/close|价格:price|数量:lots".
    static QString OrderText(const OrderInput& record);
    static QString ArbitOrderText(const ArbitOrderInput& record);
    // Time stamp "HH:MM:SS ZZZ ->", "委托单", ":", the text, "|" and the kind's name.
    static std::string LogEntry(const QString& timeStamp, const QString& orderText, int kind);
    static QString TimeStamp();

private:
    IEntrustSendHost& host_;
};
