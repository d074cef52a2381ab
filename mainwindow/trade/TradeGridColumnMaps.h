#pragma once

#include <span>

class StringGrid;

// How an answer field becomes a cell text.
enum class CellConversion {
    AsReceived,
    Trimmed,
    Translated,
    TranslatedMessage, // trimmed first
    TranslatedTrimmed,
    Bs,
    Kp,
    Hedge,
    HedgeOfTranslatedCode,
    HedgeWhenPresent, // the cell keeps its text when the answer lacks the field
    Money,
    MoneyDifference, // field minus field2
    Price,
    Int,
    IntDifference,  // field minus field2
    IntWhenPresent, // the cell is emptied when the answer lacks the field
    Float0,
    Float10,
    Float10Trimmed,
    Time6,
    TimeOfDay, // trimmed; hhmmss digits read as a clock's "09:30:00"
    Property,
    Kind,
    AveragePrice, // field balance, field2 amount, field3 units per hand
    AveragePriceHistory,
    MinVolume,
    Remark, // trimmed; rewritten for English
};

// One column of a trade grid: what its Tag shows of an answer record.
struct TradeColumnMap {
    int tag;
    const char* name;
    const char* header;
    int width;
    CellConversion conversion;
    const char* field;
    const char* field2 = nullptr;
    const char* field3 = nullptr;
};

// The columns of one grid filled by one layout number.
struct TradeGridLayout {
    int function;
    const char* gridName;
    const char* positionField; // nullptr: the layout keeps no position
    bool positionTrimmed;
    std::span<const TradeColumnMap> columns;
};

// nullptr for a layout without a column map.
const TradeGridLayout* TradeGridLayoutFor(int function);

// The parked-order grid `AdvGridPreEntrust`: columns only, no answer fills it.
const TradeGridLayout& PreEntrustGridLayout();

// The designed columns of the layout, in the table's order, with a header row and
// one empty data row.
void AddTradeGridColumns(StringGrid& grid, const TradeGridLayout& layout);
