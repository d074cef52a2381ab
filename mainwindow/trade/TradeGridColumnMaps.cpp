/*
 * Ties trade query answers to grid columns: a table row gives a column's tag, name, header, width,
 * conversion and source field, and kLayouts joins a table to a function number and a grid.
 * TradeGridLayoutFor finds the layout for a number and AddTradeGridColumns builds the columns from
 * it, so one table both shapes the grid and tells which answer field fills which cell. The
 * pointers and spans handed out refer straight to these constant tables. The parked-order table
 * stands apart and has its own accessor.
 */
#include "TradeGridColumnMaps.h"

#include "ServerFunctions.h"
#include "StringGrid.h"

namespace {

using C = CellConversion;

// TradeGridPainting reads these tags too: tag 1 is coloured as a status on page 0, tags 3 and 4 by
// the buy or sell word in their text, so renumbering a row moves the colours. Order selection
// finds EntrustNo by its name, which therefore has to stay. The last five rows have width 0 but
// still become columns.
const TradeColumnMap kEntrust[] = {
    {0, "EntrustNo", "委托号", 61, C::AsReceived, "entrust_no"},
    {1, "Status", "状态", 46, C::Translated, "status_name"},
    {2, "ContractCode", "合约", 54, C::AsReceived, "contract_code"},
    {3, "EntrustBS", "买卖", 47, C::Bs, "entrust_bs"},
    {4, "EntrustKP", "开平", 46, C::Kp, "futures_direction"},
    {5, "EntrustPrice", "委托价格", 53, C::Price, "futu_entrust_price"},
    {6, "EntrustAmount", "委手", 49, C::Int, "entrust_amount"},
    {7, "RealAmount", "成手", 46, C::Int, "business_amount"},
    {8, "Hedge", "套保", 0, C::HedgeOfTranslatedCode, "hedge_type"},
    {9, "EntrustProperty", "委托属性", 0, C::Property, "futu_entrust_prop"},
    {10, "WeaveType", "委托类型", 0, C::Kind, "weave_type"},
    {11, "ArbitCode", "组合合约", 0, C::Trimmed, "arbitrage_code"},
    {12, "FutuAccount", "交易编码", 0, C::Trimmed, "futures_account"},
};

// Status has tag 9 here, not 1 as in kEntrust, and GetEntrustCellColor picks the tag by page;
// buy/sell and open/close keep tags 3 and 4 in both tables. AvgPrice is the one row with three
// source fields, and their order matters because the conversion tells them apart by position.
const TradeColumnMap kEntrustQuery[] = {
    {0, "EntrustTime", "委托时间", 54, C::AsReceived, "entrust_time"},
    {1, "EntrustNo", "委托号", 50, C::AsReceived, "entrust_no"},
    {2, "ContractCode", "合约", 50, C::AsReceived, "contract_code"},
    {3, "EntrustBS", "买卖", 40, C::Bs, "entrust_bs"},
    {4, "EntrustKP", "开平", 40, C::Kp, "futures_direction"},
    {5, "EntrustPrice", "委托价格", 70, C::Price, "futu_entrust_price"},
    {6, "EntrustAmount", "委手", 45, C::Int, "entrust_amount"},
    {7, "RealAmount", "成手", 45, C::Int, "business_amount"},
    {8, "AvgPrice", "成交均价", 70, C::AveragePrice, "business_balance", "business_amount",
     "amount_per_hand"},
    {9, "Status", "状态", 45, C::Translated, "status_name"},
    {10, "FrozenFare", "冻结/解冻资金", 85, C::Money, "hold_balance"},
    {11, "Hedge", "投机套保", 55, C::Hedge, "hedge_type"},
    {12, "ConfirnSerial", "主场单号", 80, C::AsReceived, "confirm_no"},
    {13, "ForceCloseReason", "强平原因", 80, C::AsReceived, "forceclose_reason_name"},
    {14, "ErrorMsg", "反馈信息", 64, C::Translated, "error_message"},
    {15, "EntrustProperty", "委托属性", 60, C::Property, "futu_entrust_prop"},
    {16, "WeaveType", "委托类型", 60, C::Kind, "weave_type"},
    {17, "ArbitCode", "组合合约", 105, C::Trimmed, "arbitrage_code"},
    {18, "FutuAccount", "交易编码", 64, C::Trimmed, "futures_account"},
    {19, "MinVolume", "最小成交量", 64, C::MinVolume, "min_volume"},
};

// The columns of kEntrustQuery with the date put in front, so tag n there is n + 1 here: Status
// moves from 9 to 10. Both amounts use Float0 instead of Int and the average price uses
// AveragePriceHistory, so the rows cannot be copied across unchanged.
const TradeColumnMap kHisEntrust[] = {
    {0, "EntrustDate", "委托日期", 65, C::AsReceived, "init_date"},
    {1, "EntrustTime", "委托时间", 55, C::AsReceived, "entrust_time"},
    {2, "EntrustNo", "委托号", 45, C::AsReceived, "entrust_no"},
    {3, "ContractCode", "合约", 50, C::AsReceived, "contract_code"},
    {4, "EntrustBS", "买卖", 40, C::Bs, "entrust_bs"},
    {5, "EntrustKP", "开平", 45, C::Kp, "futures_direction"},
    {6, "EntrustPrice", "委托价格", 55, C::Price, "futu_entrust_price"},
    {7, "EntrustAmount", "委手", 40, C::Float0, "entrust_amount"},
    {8, "RealAmount", "成手", 40, C::Float0, "business_amount"},
    {9, "AvgPrice", "成交均价", 60, C::AveragePriceHistory, "business_balance", "business_amount",
     "amount_per_hand"},
    {10, "Status", "状态", 46, C::Translated, "status_name"},
    {11, "FrozenFare", "冻结/解冻资金", 88, C::Money, "hold_balance"},
    {12, "Hedge", "投机套保", 56, C::Hedge, "hedge_type"},
    {13, "ConfirnSerial", "主场单号", 61, C::AsReceived, "confirm_no"},
    {14, "ForceCloseReason", "强平原因", 64, C::AsReceived, "forceclose_reason_name"},
    {15, "ErrorMsg", "反馈信息", 64, C::Translated, "error_message"},
    {16, "EntrustProperty", "委托属性", 60, C::Property, "futu_entrust_prop"},
    {17, "WeaveType", "委托类型", 60, C::Kind, "weave_type"},
    {18, "ArbitCode", "组合合约", 100, C::Trimmed, "arbitrage_code"},
    {19, "FutuAccount", "交易编码", 64, C::Trimmed, "futures_account"},
    {20, "MinVolume", "最小成交量", 64, C::MinVolume, "min_volume"},
};

const TradeColumnMap kDeals[] = {
    {0, "RealNo", "成交编号", 69, C::Trimmed, "futu_business_no"},
    {1, "EntrustNo", "委托号", 50, C::AsReceived, "entrust_no"},
    {2, "ContractCode", "合约", 50, C::Trimmed, "contract_code"},
    {3, "EntrustBS", "买卖", 40, C::Bs, "entrust_bs"},
    {4, "EntrustKP", "开平", 40, C::Kp, "futures_direction"},
    {5, "RealPrice", "成交价格", 70, C::Price, "futu_business_price"},
    {6, "RealAmount", "手数", 50, C::Float10Trimmed, "business_amount"},
    {7, "RealTime", "成交时间", 70, C::Time6, "business_time"},
    {8, "FareFee", "手续费", 70, C::Money, "frozen_fare"},
    {9, "ExchType", "交易所", 64, C::AsReceived, "futu_exch_type"},
};

// The price comes from open_drop_price, while kDeals reads futu_business_price, and the tags
// differ as well: EntrustBS is 5 here and 3 there. Code that has only a tag must know which grid
// it belongs to.
const TradeColumnMap kHisDeals[] = {
    {0, "RealNo", "成交编号", 69, C::AsReceived, "futu_business_no"},
    {1, "RealDate", "成交日期", 65, C::AsReceived, "init_date"},
    {2, "RealTime", "成交时间", 65, C::Time6, "business_time"},
    {3, "EntrustNo", "委托号", 50, C::AsReceived, "entrust_no"},
    {4, "ContractCode", "合约", 55, C::AsReceived, "contract_code"},
    {5, "EntrustBS", "买卖", 40, C::Bs, "entrust_bs"},
    {6, "EntrustKP", "开平", 50, C::Kp, "futures_direction"},
    {7, "RealPrice", "成交价格", 70, C::Price, "open_drop_price"},
    {8, "RealAmount", "手数", 70, C::Float10, "business_amount"},
    {9, "FareFee", "手续费", 64, C::Money, "frozen_fare"},
    {10, "FutuAccount", "交易编码", 103, C::Trimmed, "futures_account"},
};

// Two entries of kLayouts share this table, so an edit changes both holding grids. HisOpen is
// calculated: enable_amount 5 and today_open_amount 2 give 3. GetHoldCellColor colours tag 1 by
// side and tags 8, 9 and 13 by sign, so those numbers must stay with EntrustBS and the three
// profit columns.
const TradeColumnMap kHolds[] = {
    {0, "ContractCode", "合约", 65, C::Trimmed, "contract_code"},
    {1, "EntrustBS", "买卖", 40, C::Bs, "entrust_bs"},
    {2, "TodayOpen", "今开可用", 55, C::Int, "today_open_amount"},
    {3, "HisOpen", "历史开可用", 65, C::IntDifference, "enable_amount", "today_open_amount"},
    {4, "TotalEnable", "总可用", 50, C::Int, "enable_amount"},
    {5, "TotalHold", "总持仓", 50, C::Int, "real_amount"},
    {6, "AvgPrice", "开仓均价", 70, C::Price, "futu_average_price"},
    {7, "BailFee", "履约保证金", 80, C::Money, "hold_balance"},
    {8, "HoldProfit", "盯市盈亏", 82, C::Money, "hold_profit"},
    {9, "HoldProfit_F", "浮动盈亏", 79, C::Money, "hold_profit_float"},
    {10, "HedgeType", "投机套保", 0, C::HedgeWhenPresent, "hedge_type"},
    {11, "ExchType", "交易市场", 64, C::Trimmed, "futu_exch_type"},
    {12, "FutuAccount", "交易编码", 64, C::Trimmed, "futures_account"},
    {13, "ProfitPoint", "盈亏点数", 64, C::IntWhenPresent, "profit_point"},
};

// PreBalance is worked back from the balance after the movement: post_balance 900 with
// occur_balance -100 gives 1000. Swapping the two fields would turn the sign round.
const TradeColumnMap kMoneyFlow[] = {
    {0, "SerialNo", "流水号", 55, C::AsReceived, "serial_no"},
    {1, "EventType", "业务类型", 60, C::AsReceived, "business_flag"},
    {2, "EventName", "业务简称", 70, C::TranslatedMessage, "business_name"},
    {3, "PreBalance", "发生前余额", 101, C::MoneyDifference, "post_balance", "occur_balance"},
    {4, "OccurBala", "资金发生额", 100, C::Money, "occur_balance"},
    {5, "PostBala", "发生后余额", 100, C::Money, "post_balance"},
    {6, "Summary", "备注", 128, C::Remark, "remark"},
};

// Column names and answer fields differ here: SerialNo is filled from entrust_no, Status from
// entrust_name and Remark from cancel_info.
const TradeColumnMap kBankTransfers[] = {
    {0, "TransTime", "转帐时间", 60, C::TimeOfDay, "entrust_time"},
    {1, "SerialNo", "期货流水", 55, C::Trimmed, "entrust_no"},
    {2, "TransName", "转帐类型", 70, C::TranslatedTrimmed, "trans_name"},
    {3, "Status", "状态", 56, C::TranslatedTrimmed, "entrust_name"},
    {4, "OccurBala", "转帐金额", 60, C::Money, "occur_balance"},
    {5, "Remark", "备注", 70, C::Trimmed, "cancel_info"},
    {6, "BankName", "处理银行", 110, C::Trimmed, "bank_name"},
};

// Listed in the designed column order; the Tags differ from the positions.
const TradeColumnMap kHisBank[] = {
    {0, "SerialNo", "流水号", 69, C::AsReceived, "entrust_no"},
    {2, "TransName", "转账类型", 64, C::Translated, "trans_name"},
    {4, "OccruBala", "转账金额", 64, C::Money, "occur_balance"},
    {7, "MoneyName", "币种", 64, C::Trimmed, "money_name"},
    {5, "BankName", "转账银行", 64, C::AsReceived, "bank_name"},
    {3, "Status", "状态", 64, C::Translated, "entrust_name"},
    {1, "TransDate", "转账日期", 64, C::AsReceived, "init_date"},
    {8, "TransTime", "转账时间", 64, C::Trimmed, "entrust_time"},
    {6, "Remark", "备注", 180, C::AsReceived, "cancel_info"},
};

// The last three rows have an empty header and width 0: their values are part of the grid's rows
// without a title or room on screen.
const TradeColumnMap kBookings[] = {
    {0, "SerialNo", "流水号", 45, C::Trimmed, "serial_no"},
    {1, "OccurDate", "发生日期", 60, C::Trimmed, "curr_date"},
    {2, "PreType", "预约类型", 60, C::TranslatedTrimmed, "draw_type_name"},
    {3, "OccurMoney", "预约金额", 60, C::Money, "max_balance"},
    {4, "PreDate", "预约日期", 60, C::Trimmed, "precont_date"},
    {5, "DoneDate", "执行日期", 60, C::Trimmed, "execute_date"},
    {6, "EndDate", "有效日期", 68, C::Trimmed, "valid_date"},
    {7, "Status", "处理状态", 64, C::TranslatedTrimmed, "treat_status_name"},
    {8, "Remark", "备注", 64, C::Trimmed, "remark"},
    {9, "treat_status", "", 0, C::TranslatedTrimmed, "treat_status"},
    {10, "DrawType", "", 0, C::Trimmed, "draw_type"},
    {11, "BankNo", "", 0, C::Trimmed, "bank_no"},
};

// Filled from PreEntrust.xml by TRCCommnGrid::PreEntrustList, not from an answer.
const TradeColumnMap kPreEntrust[] = {
    {0, "Selected", "选择", 40, C::AsReceived, nullptr},
    {1, "PreEntrustNo", "编号", 40, C::AsReceived, nullptr},
    {2, "ContractCode", "合约", 80, C::AsReceived, nullptr},
    {3, "EntrustBS", "买卖", 45, C::AsReceived, nullptr},
    {4, "EntrustKP", "开平", 60, C::AsReceived, nullptr},
    {5, "EntrustPrice", "委托价格", 70, C::AsReceived, nullptr},
    {6, "EntrustAmount", "委托数量", 60, C::AsReceived, nullptr},
    {7, "Hedge", "投机套保", 60, C::AsReceived, nullptr},
    {8, "EntrustTime", "预埋时间", 65, C::AsReceived, nullptr},
    {9, "FutuAccount", "交易编码", 80, C::AsReceived, nullptr},
    {10, "SendStatus", "状态", 55, C::AsReceived, nullptr},
};

// Not listed in kLayouts, so TradeGridLayoutFor does not find it. Its rows have nullptr as the
// field: the table can build columns but must not be used to read an answer record.
const TradeGridLayout kPreEntrustLayout = {-1, "AdvGridPreEntrust", nullptr, false, kPreEntrust};

// Function numbers have to be unique, because the lookup stops at the first match.
// AdvGridQueryEntrust is listed under 0, so a caller must pass 0 to get it. The position field
// varies: the kDeals and kHolds entries use futu_position_str, the history transfers have none,
// and the others use position_str.
const TradeGridLayout kLayouts[] = {
    {ServerFunction::QueryEntrusts, "AdvGridEntrust", "position_str", true, kEntrust},
    {0, "AdvGridQueryEntrust", "position_str", false, kEntrustQuery},
    {ServerFunction::QueryHistoryEntrusts, "AdvGridQueryHisEntrust", "position_str", true,
     kHisEntrust},
    {ServerFunction::QueryTrades, "AdvGridQueryBusin", "futu_position_str", true, kDeals},
    {ServerFunction::QueryHistoryTrades, "AdvGridQueryHisBusin", "position_str", false, kHisDeals},
    {ServerFunction::QueryHolds, "AdvGridQueryHold", "futu_position_str", true, kHolds},
    {150301, "AdvGridQueryHoldF", "futu_position_str", true, kHolds},
    {ServerFunction::QueryFundFlow, "AdvGridQueryCurrent", "position_str", true, kMoneyFlow},
    {ServerFunction::QueryTransferRequests, "AdvGridBankReq", "position_str", true, kBankTransfers},
    {ServerFunction::QueryHistoryTransfers, "AdvGridQueryHisBank", nullptr, false, kHisBank},
    {ServerFunction::QueryBookings, "AdvGridPreService", "position_str", true, kBookings},
};

} // namespace

// The result points into the static table: it stays valid for the whole run and must not be
// deleted.
const TradeGridLayout* TradeGridLayoutFor(int function) {
    for (const TradeGridLayout& layout : kLayouts) {
        if (layout.function == function) {
            return &layout;
        }
    }
    return nullptr;
}

const TradeGridLayout& PreEntrustGridLayout() {
    return kPreEntrustLayout;
}

// Columns are added in table order and the tag is stored separately, so position and tag may
// differ: in kHisBank the fourth column carries tag 7. Nothing is removed first, so the grid
// should arrive without columns.
void AddTradeGridColumns(StringGrid& grid, const TradeGridLayout& layout) {
    for (const TradeColumnMap& map : layout.columns) {
        GridColumn column;
        column.name = QString::fromUtf8(map.name);
        column.tag = map.tag;
        column.width = map.width;
        grid.addColumn(column, QString::fromUtf8(map.header));
    }
    // ClickCell sorts only when there are more than two rows, so a header click on a grid in this
    // state does nothing.
    grid.setRowCount(2);
}
