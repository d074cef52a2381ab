#pragma once

#include <string>

#include <QString>

#include "ArbitOrderInput.h"
#include "OrderInput.h"

class IEntrustSendHost;

// The one sender of single-contract and combination orders of the main window:
// head refilled from the logged-in operator, optional confirmation, the request,
// one entrust-log line.
class EntrustSender {
public:
    explicit EntrustSender(IEntrustSendHost& host) : host_(host) {}

    // noConfirm 0: ask when ConfirmEntrust is set; 1: never ask. True when the
    // request was handed to the trade link.
    bool SendEntrust(OrderInput record, int noConfirm);
    bool SendArbitEntrust(ArbitOrderInput record);

    // "合约:code|编码:trading code|side(hedge)|open/close|价格:price|数量:lots".
    static QString OrderText(const OrderInput& record);
    static QString ArbitOrderText(const ArbitOrderInput& record);
    // Time stamp "HH:MM:SS ZZZ ->", "委托单", ":", the text, "|" and the kind's name.
    static std::string LogEntry(const QString& timeStamp, const QString& orderText, int kind);
    static QString TimeStamp();

private:
    IEntrustSendHost& host_;
};
