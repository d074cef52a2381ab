/*
 * Copies the current row of a contract check answer into a record of trimmed texts. It never calls
 * Next, so moving between rows stays with the caller.
 */
#include "ContractCheckAnswer.h"

#include "AnswerText.h"

ContractCheckAnswer ContractCheckAnswer::Read(TBizUnpacker& reader) {
    const auto field = [&](const char* name) {
        return QString::fromStdString(AnswerText::TrimmedField(reader, name));
    };
    ContractCheckAnswer answer;
    answer.exchange = field("futu_exch_type");
    answer.contractCode = field("contract_code");
    // Prices and amounts stay text; a caller that calculates must convert them.
    answer.priceStep = field("futu_price_step");
    answer.upLimit = field("uplimited_price");
    answer.downLimit = field("downlimited_price");
    // The lowest selling price is the ask and the highest buying price the bid; the amounts pair
    // up likewise.
    answer.askPrice = field("sale_low_price");
    answer.bidPrice = field("buy_high_price");
    answer.askVolume = field("sale_low_amount");
    answer.bidVolume = field("buy_high_amount");
    answer.lastPrice = field("futu_last_price");
    answer.openPrice = field("futu_open_price");
    answer.preSquarePrice = field("pre_square_price");
    answer.enableBalance = field("enable_balance");
    answer.buyAmount = field("buy_amount");
    answer.saleAmount = field("sale_amount");
    return answer;
}
