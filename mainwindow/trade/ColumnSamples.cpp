/*
 * Supplies sample texts from which a grid column can take its first width. ColumnSamples looks the
 * column up in kColumns, where a row ties a column name, and where needed a grid name prefix, to a
 * Kind; SamplesOf then turns the Kind into texts. Numbers, codes and times are fixed literals,
 * while statuses, directions and similar words come from the naming functions of the trade code,
 * so they follow what the grids print. Nothing is cached: each call builds its list anew.
 */
#include "ColumnSamples.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include <QString>

#include "TBusinessToolKit.h"
#include "TRCCommnGrid.h"
#include "uTranslation.h"

namespace {

// The sort of value a column holds, not the column itself: many columns share one kind. A new kind
// needs a case in SamplesOf, otherwise its columns get an empty list.
enum class Kind {
    Code,
    Combination,
    OrderCode,
    Name,
    Price,
    Lots,
    Volume,
    Money,
    Change,
    Percent,
    Time,
    Number,
    TradingCode,
    Exchange,
    Status,
    Bs,
    Kp,
    Hedge,
    Property,
    WeaveType,
    FlowKind,
    FlowName,
};

// Grid "" is any grid; a grid's own row goes before the general one.
struct ColumnKind {
    // Compared as a prefix of the grid's name, so one row can serve a family of grids.
    const char* grid;
    // Compared whole and with case, so HoldProfit does not catch HoldProfit_F, which has its own
    // row.
    const char* column;
    Kind kind;
};

// Shared beginning of the quote grids' names. It serves both as the grid of their rows and as the
// test that keeps them away from the general rows.
constexpr const char* kQuoteGrids = "AdvGridPrice_";

// Searched from the top, and the first fitting row wins. The ContractCode rows of the entrust
// grids must stay above the general ContractCode row, which would otherwise answer for them and
// leave out the longer combination code.
const ColumnKind kColumns[] = {
    // The quote grids.
    {kQuoteGrids, "Code", Kind::Code},
    {kQuoteGrids, "CodeName", Kind::Name},
    {kQuoteGrids, "FirstCode", Kind::Code},
    {kQuoteGrids, "SecondCode", Kind::Code},
    {kQuoteGrids, "CurrentPrice", Kind::Price},
    {kQuoteGrids, "LastPrice", Kind::Price},
    {kQuoteGrids, "BuyPrice1", Kind::Price},
    {kQuoteGrids, "SellPrice1", Kind::Price},
    {kQuoteGrids, "BuyPrice", Kind::Price},
    {kQuoteGrids, "SellPrice", Kind::Price},
    {kQuoteGrids, "HighPrice", Kind::Price},
    {kQuoteGrids, "LowPrice", Kind::Price},
    {kQuoteGrids, "AvgPrice", Kind::Price},
    {kQuoteGrids, "OpenPrice", Kind::Price},
    {kQuoteGrids, "PreSquarePrice", Kind::Price},
    {kQuoteGrids, "UpLimitPrice", Kind::Price},
    {kQuoteGrids, "DownLimitPrice", Kind::Price},
    {kQuoteGrids, "BuyAmount1", Kind::Lots},
    {kQuoteGrids, "SellAmount1", Kind::Lots},
    {kQuoteGrids, "BuyAmount", Kind::Lots},
    {kQuoteGrids, "SellAmount", Kind::Lots},
    {kQuoteGrids, "TotalBuyAmount", Kind::Volume},
    {kQuoteGrids, "TotalSellAmount", Kind::Volume},
    {kQuoteGrids, "RealAmount", Kind::Volume},
    {kQuoteGrids, "UnRealAmount", Kind::Volume},
    {kQuoteGrids, "HoldChange", Kind::Change},
    {kQuoteGrids, "Direction", Kind::Change},
    {kQuoteGrids, "DirectionRange", Kind::Percent},
    // The trade grids.
    {"", "EntrustNo", Kind::Number},
    {"", "PreEntrustNo", Kind::Number},
    {"", "RealNo", Kind::Number},
    {"", "SerialNo", Kind::Number},
    {"", "ConfirnSerial", Kind::Number},
    // An order may be a combination, listed by its combination code.
    {"AdvGridEntrust", "ContractCode", Kind::OrderCode},
    {"AdvGridQueryEntrust", "ContractCode", Kind::OrderCode},
    {"AdvGridQueryHisEntrust", "ContractCode", Kind::OrderCode},
    {"AdvGridPreEntrust", "ContractCode", Kind::OrderCode},
    {"", "ContractCode", Kind::Code},
    {"", "ArbitCode", Kind::Combination},
    {"", "EntrustTime", Kind::Time},
    {"", "RealTime", Kind::Time},
    {"", "TransTime", Kind::Time},
    {"", "EntrustPrice", Kind::Price},
    {"", "RealPrice", Kind::Price},
    {"", "AvgPrice", Kind::Price},
    {"", "EntrustAmount", Kind::Lots},
    {"", "RealAmount", Kind::Lots},
    {"", "MinVolume", Kind::Lots},
    {"", "TodayOpen", Kind::Lots},
    {"", "HisOpen", Kind::Lots},
    {"", "TotalEnable", Kind::Lots},
    {"", "TotalHold", Kind::Lots},
    {"", "ProfitPoint", Kind::Change},
    {"", "FrozenFare", Kind::Money},
    {"", "FareFee", Kind::Money},
    {"", "BailFee", Kind::Money},
    {"", "HoldProfit", Kind::Money},
    {"", "HoldProfit_F", Kind::Money},
    {"", "PreBalance", Kind::Money},
    {"", "OccurBala", Kind::Money},
    {"", "PostBala", Kind::Money},
    {"", "FutuAccount", Kind::TradingCode},
    {"", "ExchType", Kind::Exchange},
    {"", "Status", Kind::Status},
    {"", "SendStatus", Kind::Status},
    {"", "EntrustBS", Kind::Bs},
    {"", "EntrustKP", Kind::Kp},
    {"", "Hedge", Kind::Hedge},
    {"", "HedgeType", Kind::Hedge},
    {"", "EntrustProperty", Kind::Property},
    {"", "WeaveType", Kind::WeaveType},
    {"", "EventType", Kind::Number},
    {"", "EventName", Kind::FlowName},
    {"", "TransName", Kind::FlowKind},
};

// A vocabulary word without surrounding blanks: trimmed before the lookup so that padding cannot
// miss the entry, and again after it because the translation may bring its own. CellWord is the
// counterpart that keeps them.
QString Word(const std::string& text) {
    return TransText(QString::fromStdString(text).trimmed(), '2').trimmed();
}

QString Word(const char* text) {
    return Word(std::string(text));
}

// A vocabulary word as the grids show it: translated, the leading blank kept, which
// takes room too.
QString CellWord(const std::string& text) {
    return TransText(QString::fromStdString(text), '2');
}

// Decodes the literals as UTF-8, which the Chinese contract names need; plain ASCII samples pass
// unchanged.
QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Several samples are given where the widest cannot be told beforehand, since that depends on the
// font and, for words, on the translation. The caller has to measure them all.
QStringList SamplesOf(Kind kind) {
    QStringList words;
    switch (kind) {
    case Kind::Code:
        return Texts({"SR2501", "IF2501", "cu2501"});
    case Kind::Combination:
        return Texts({"SP m2501&m2505"});
    case Kind::OrderCode:
        // Joins both lists, four texts in all, so the column has room for a plain contract as well
        // as for a combination such as SP m2501&m2505.
        return SamplesOf(Kind::Code) + SamplesOf(Kind::Combination);
    case Kind::Name:
        return Texts({"螺纹钢2501", "十年国债2503", "沪深300 2501"});
    case Kind::Price:
        // Without the contract's decimals a price shows three.
        return Texts({"75180.000", "3850.2", "412.34"});
    case Kind::Lots:
        return Texts({"9999"});
    case Kind::Volume:
        return Texts({"1234567"});
    case Kind::Money:
        // Sign, thousands separators and two decimals are all in the sample, as each of them takes
        // width.
        return Texts({"-123,456.00"});
    case Kind::Change:
        return Texts({"-1234"});
    case Kind::Percent:
        return Texts({"-10.00%"});
    case Kind::Time:
        // Times occur with and without colons; both forms are listed.
        return Texts({"093011", "09:30:11"});
    case Kind::Number:
        return Texts({"1234567"});
    case Kind::TradingCode:
        return Texts({"DL80001234"});
    case Kind::Exchange:
        return Texts({"F3"});
    case Kind::Status:
        // A string_view leaves out the literal's closing null, which a loop over the bare array
        // would pass to StatusName as a fifteenth code.
        for (const char code : std::string_view("0123456789CDGW"))
            words << Word(TBusinessToolKit::StatusName(code, "2006"));
        return words;
    case Kind::Bs:
        for (const char* code : {"1", "2"})
            words << CellWord(TBusinessToolKit::BsName(code));
        return words;
    case Kind::Kp:
        for (const char* code : {"1", "2", "4"})
            words << CellWord(TBusinessToolKit::KpName(code));
        return words;
    case Kind::Hedge:
        for (const char* code : {"0", "1", "2"})
            words << Word(TBusinessToolKit::HedgeName(code));
        return words;
    case Kind::Property:
        return {TRCCommnGrid::EntrustPropName(QStringLiteral("0")),
                TRCCommnGrid::EntrustPropName(QStringLiteral("1"))};
    case Kind::WeaveType:
        return {TRCCommnGrid::WeaveTypeName(QStringLiteral("0"))};
    case Kind::FlowKind:
        return {Word("银行转期货"), Word("期货转银行")};
    case Kind::FlowName:
        // The money flow shows its business names as messages.
        for (const char* name : {"银行转期货", "期货转银行", "银行转存", "银行转取"})
            words << TransText(QString::fromUtf8(name), '0');
        return words;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind lacks its case.
    return {};
}

} // namespace

// The kind depends on the grid as well as the column. RealAmount in a grid named AdvGridPrice_1
// meets the quote row and gives 1234567; in a trade grid that row is passed over and the general
// one gives 9999.
QStringList ColumnSamples(const QString& gridName, const QString& columnName) {
    for (const ColumnKind& row : kColumns) {
        if (columnName != QLatin1String(row.column))
            continue;
        const QLatin1String grid(row.grid);
        const bool quoteGrid = gridName.startsWith(QLatin1String(kQuoteGrids));
        // A row without a grid serves every grid except the quote grids; a row with one serves the
        // grids whose names begin with it. A quote column missing from the quote rows therefore
        // gets no samples, even if a general row has its name.
        if (grid.isEmpty() ? !quoteGrid : gridName.startsWith(grid))
            return SamplesOf(row.kind);
    }
    // An unlisted column yields an empty list, which leaves its width to the header.
    return {};
}
