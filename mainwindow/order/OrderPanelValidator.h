#pragma once

#include <string>

#include <QString>

#include "OrderInput.h"

// The order panel's texts and states as the order button reads them.
struct OrderPanelInput {
    bool billUnconfirmed = false;      // bill-confirmation flag "1"
    bool openWithoutBillRight = false; // client right "-"
    int kpIndex = 0;                   // selected open/close item
    QString codeText;
    QString exchangeHint; // code box's Hint: "F1".."F4"
    QString tradingCodeText;
    QString bsText;
    QString bsHint;
    QString kpText;
    QString kpHint;
    QString priceText;
    QString lotsText;
    QString upLimitText;
    QString downLimitText;
    bool hedgeChecked = false;
    bool shfeMarketToLimitPrice = false; // ShfeMOrderToHLPrice
};

// Where the first fault puts the focus.
enum class OrderPanelField { None, Code, BuySell, OpenClose, Price, Lots };

struct OrderPanelVerdict {
    bool ok = false;
    QString fault; // untranslated; empty when ok
    OrderPanelField focus = OrderPanelField::None;
    // What the panel shows afterwards (the hints may change also on a fault).
    QString bsHint;
    QString kpHint;
    QString priceText;
    OrderInput record{};
};

// The order button's checks in their fixed order; the first fault wins.
class OrderPanelValidator {
public:
    static OrderPanelVerdict Validate(const OrderPanelInput& panel);

    static constexpr double MaxPrice = 99999999;

    // A price text as the checks read it: its value, or `otherwise` for a text
    // that is no plain non-negative decimal number or does not fit the record.
    static double ReadPrice(const QString& trimmed, double otherwise);
    // A lots text: its value, or `otherwise` for a text that is no whole
    // non-negative number or does not fit the record.
    static long long ReadLots(const QString& trimmed, long long otherwise);
};
