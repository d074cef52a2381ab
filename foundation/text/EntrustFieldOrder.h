#pragma once

#include <QString>

// The user's order of the five entry fields of an order panel ([EntrustOrder] Order:
// "合约|买卖|开平|价格|数量|"), as the digits 1-5 of the fields in that order.
class EntrustFieldOrder {
public:
    static QString DefaultOrder();
    // A field that is not one of the five names gives "12345". A name given twice gives
    // its digit twice, and the missing field is not placed.
    static QString Digits(const QString& order);
    // The field that gets the focus after an order: the first digit.
    static int DefaultFocusField(const QString& order);
};
