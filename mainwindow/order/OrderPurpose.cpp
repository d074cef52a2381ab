/*
 * Turns an order's purpose into a fixed Chinese phrase, passes it through the translator and
 * returns it as UTF-8.
 */
#include "OrderPurpose.h"

#include <QString>

#include "uTranslation.h"

std::string OrderPurposeText(OrderPurpose purpose) {
    // Stays empty for a value that matches no case, because the switch has no default branch.
    const char* words = "";
    switch (purpose) {
    case OrderPurpose::RepriceOrder:
        words = "撤单改价的新委托";
        break;
    case OrderPurpose::ReverseOpen:
        words = "反向开仓的开仓委托";
        break;
    case OrderPurpose::MarketReverseOpen:
        words = "市价反手的开仓委托";
        break;
    case OrderPurpose::FastCloseResend:
        words = "快捷平仓重发的平仓委托";
        break;
    case OrderPurpose::CardCloseResend:
        words = "交易卡平仓重发的平仓委托";
        break;
    case OrderPurpose::ParkedOrder:
        words = "预埋单";
        break;
    }
    return TransText(QString::fromUtf8(words), '0').toStdString();
}
