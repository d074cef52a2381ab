#pragma once

#include <QString>

class TBizUnpacker;

// The fields of a successful contract check answer (function 1002) that the order
// panels show, trimmed.
struct ContractCheckAnswer {
    QString exchange; // futu_exch_type
    QString contractCode;
    QString priceStep;
    QString upLimit;
    QString downLimit;
    QString askPrice; // sale_low_price
    QString bidPrice; // buy_high_price
    QString askVolume;
    QString bidVolume;
    QString lastPrice;
    QString openPrice;
    QString preSquarePrice;
    QString enableBalance;
    QString buyAmount;
    QString saleAmount;

    // The reader's current row.
    static ContractCheckAnswer Read(TBizUnpacker& reader);
};
