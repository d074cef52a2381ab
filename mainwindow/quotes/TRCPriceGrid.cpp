/*
 * Fills and paints the quote and combination grids. Column Tags tie the parts together: the tables
 * below give a column its Tag, the update methods choose a value by it, and the colour methods
 * choose a colour by it. An update writes a cell when its shown text differs and, with flashing
 * on, stamps it with the current tick; painting later reads the text back from the grid and
 * highlights the cell while its stamp is young. Code lookups rely on index i of a CodeList being
 * grid row i + 1, because row 0 is the header.
 */
#include "TRCPriceGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSet>

#include "ClockService.h"
#include "ControlTag.h"
#include "GbkLineFile.h"
#include "GbkText.h"
#include "GridCellStyle.h"
#include "ILevelPriceFrame.h"
#include "StringGrid.h"
#include "THqCache.h"

namespace {

// One grid column. `tag` is independent of the position in the table, so columns can be reordered
// without touching the switches below. A `width` of 0 is for columns that carry data without being
// shown.
struct ColumnDef {
    const char* name;
    int tag;
    const char* header;
    int width;
};

// Designed order: Tags 0-15, 32, 33, 35, 36, 16-31, 34.
const ColumnDef kQuoteColumns[] = {
    {"Code", 0, "合约代码", 70},
    {"CodeName", 1, "合约名称", 75},
    {"CurrentPrice", 2, "最新价", 65},
    {"BuyPrice1", 3, "买价", 65},
    {"BuyAmount1", 4, "买量", 52},
    {"SellPrice1", 5, "卖价", 65},
    {"SellAmount1", 6, "卖量", 52},
    {"RealAmount", 7, "成交量", 65},
    {"UnRealAmount", 8, "持仓量", 65},
    {"Direction", 9, "涨跌", 55},
    {"DirectionRange", 10, "涨跌幅", 55},
    {"HighPrice", 11, "最高", 60},
    {"LowPrice", 12, "最低", 60},
    {"AvgPrice", 13, "均价", 70},
    {"OpenPrice", 14, "开盘价", 65},
    {"PreSquarePrice", 15, "昨结算", 67},
    {"UpLimitPrice", 32, "涨停价", 0},
    {"DownLimitPrice", 33, "跌停价", 0},
    {"preClosePrice", 35, "昨收盘", 0},
    {"HoldChange", 36, "增减仓", 64},
    {"BuyPrice2", 16, "", 0},
    {"BuyAmount2", 17, "", 0},
    {"BuyPrice3", 18, "", 0},
    {"BuyAmount3", 19, "", 0},
    {"BuyPrice4", 20, "", 0},
    {"BuyAmount4", 21, "", 0},
    {"BuyPrice5", 22, "", 0},
    {"BuyAmount5", 23, "", 0},
    {"SellPrice2", 24, "", 0},
    {"SellAmount2", 25, "", 0},
    {"SellPrice3", 26, "", 0},
    {"SellAmount3", 27, "", 0},
    {"SellPrice4", 28, "", 0},
    {"SellAmount4", 29, "", 0},
    {"SellPrice5", 30, "", 0},
    {"SellAmount5", 31, "", 0},
    {"ExchType", 34, "", 0},
};

// The `_Last` columns keep the text a cell had before its latest update; GetArbitCellColor
// compares against them, so their names must match the strings used there and in the update
// methods. LastPrice stands fourth but has Tag 23.
const ColumnDef kArbitColumns[] = {
    {"FirstCode", 0, "第一腿", 60},
    {"SecondCode", 1, "第二腿", 60},
    {"ArbiType", 2, "组合类型", 70},
    {"LastPrice", 23, "最新价", 60},
    {"BuyPrice", 3, "买价", 52},
    {"BuyAmount", 4, "买量", 60},
    {"SellPrice", 5, "卖价", 52},
    {"SellAmount", 6, "卖量", 60},
    {"TotalBuyAmount", 7, "总买量", 60},
    {"TotalSellAmount", 8, "总卖量", 55},
    {"HighPrice", 9, "最高价", 55},
    {"LowPrice", 10, "最低价", 60},
    {"UpLimitPrice", 11, "涨停价", 60},
    {"DownLimitPrice", 12, "跌停价", 64},
    {"Code", 13, "", 0},
    {"ExchType", 14, "", 0},
    {"BuyPrice_Clear", 15, "", 0},
    {"BuyAmount_Clear", 16, "", 0},
    {"SellPrice_Clear", 17, "", 0},
    {"SellAmount_Clear", 18, "", 0},
    {"BuyPrice_Last", 19, "", 0},
    {"BuyAmount_Last", 20, "", 0},
    {"SellPrice_Last", 21, "", 0},
    {"SellAmount_Last", 22, "", 0},
    {"LastPrice_Last", 24, "", 0},
};

template <std::size_t N> void BuildColumns(StringGrid& grid, const ColumnDef (&defs)[N]) {
    grid.beginUpdate();
    for (const ColumnDef& def : defs) {
        GridColumn column;
        column.name = QString::fromLatin1(def.name);
        column.tag = def.tag;
        column.width = def.width;
        grid.addColumn(column, QString::fromUtf8(def.header));
    }
    grid.endUpdate();
}

QString TrimmedCode(const char* field, std::size_t width) {
    return QString::fromLatin1(THqCache::CodeOf(field, width)).trimmed();
}

// The "0.###" pattern: at most three decimals, no trailing zeros.
QString PatternText(double value) {
    // Three decimals are always produced, so the loop stops at the point at the latest and never
    // eats zeros of the whole part: "100.000" becomes "100." and then "100", and "3520.500"
    // becomes "3520.5". A value such as -0.0001 rounds to "-0.000", which ends as "-0" and is
    // shown as "0".
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

// Gives the shortest text that reads back as the same double. That form takes at most 24
// characters, so the buffer suffices and the error code needs no check; std::to_chars writes no
// terminator, hence the explicit length.
QString ShortestText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The text of quote column `tag`; a null text for columns not written.
QString QuoteText(int tag, const THqData& q) {
    switch (tag) {
    case 2:
        return TRCPriceGrid::FormatQuotePrice(q.CurrentPrice);
    case 3:
        return TRCPriceGrid::FormatQuotePrice(q.BuyPrice1);
    case 4:
        return TRCPriceGrid::FormatQuoteVolume(q.BuyAmount1);
    case 5:
        return TRCPriceGrid::FormatQuotePrice(q.SellPrice1);
    case 6:
        return TRCPriceGrid::FormatQuoteVolume(q.SellAmount1);
    case 7:
        return TRCPriceGrid::FormatQuoteVolume(q.RealAmount);
    case 8:
        return TRCPriceGrid::FormatQuoteVolume(q.UnRealAmount);
    // Without a settlement price there is nothing to measure a change against, so "-" is shown; a
    // real change of zero shows "0".
    case 9:
        return q.PreSquarePrice != 0 ? PatternText(q.Direction) : QStringLiteral("-");
    case 10:
        return TRCPriceGrid::FormatRatio(q.Direction, q.PreSquarePrice);
    case 11:
        return TRCPriceGrid::FormatQuotePrice(q.HighPrice);
    case 12:
        return TRCPriceGrid::FormatQuotePrice(q.LowPrice);
    // For F4 this cell repeats the text of Tag 15, so GetQuoteCellColor finds no difference
    // between them and gives it the even colour, unless both are "-".
    case 13:
        return TRCPriceGrid::FormatQuotePrice(
            TrimmedCode(q.ExchType, sizeof q.ExchType) == u"F4" ? q.PreSquarePrice : q.AvgPrice);
    case 14:
        return TRCPriceGrid::FormatQuotePrice(q.OpenPrice);
    case 15:
        return TRCPriceGrid::FormatQuotePrice(q.PreSquarePrice);
    case 32:
        return TRCPriceGrid::FormatQuotePrice(q.UpLimitPrice);
    case 33:
        return TRCPriceGrid::FormatQuotePrice(q.DownLimitPrice);
    case 34:
        return TrimmedCode(q.ExchType, sizeof q.ExchType);
    case 35:
        return TRCPriceGrid::FormatQuotePrice(q.preClosePrice);
    // Converting first makes the subtraction run in double, out of reach of integer overflow. 1200
    // against 1150 gives "50"; an unchanged amount gives "0", not "-".
    case 36:
        return ShortestText(double(q.UnRealAmount) - q.PreUnRealAmount);
    // Tags 16 to 31 end here. The null text tells UpdateQuoteRow to leave those cells as they are,
    // which an empty but non-null text would not.
    default:
        return {};
    }
}

// `otherwise` is returned for text that is no number, above all the "-" of a missing value, so the
// caller decides how a missing value compares.
double NumberOf(const QString& text, double otherwise) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : otherwise;
}

QColor SignColor(double value) {
    return value > 0   ? TRCPriceGrid::RiseColor()
           : value < 0 ? TRCPriceGrid::FallColor()
                       : TRCPriceGrid::EvenColor();
}

// The quote colours are chosen for a dark ground; on the light rows of a grid style an
// unchanged price in white, or a missing one in yellow, could not be read.
void KeepReadable(GridCellStyle& style) {
    // An invalid background means none was set, and the colours for a dark ground stay. Lightness
    // runs from 0 to 255, so 128 splits dark from light. This has to run after the background is
    // final.
    if (!style.background.isValid() || style.background.lightness() < 128)
        return;
    if (style.foreground == TRCPriceGrid::EvenColor())
        style.foreground = QColor(0, 0, 0);
    else if (style.foreground == TRCPriceGrid::NoValueColor())
        style.foreground = QColor(160, 120, 0);
}

} // namespace

void TRCPriceGrid::BuildQuoteColumns(StringGrid& grid) {
    BuildColumns(grid, kQuoteColumns);
}

void TRCPriceGrid::BuildArbitColumns(StringGrid& grid) {
    BuildColumns(grid, kArbitColumns);
}

// The absolute value lets negative prices through, which a combination's spread can have: -5 shows
// as "-5", while 0 counts as no price.
QString TRCPriceGrid::FormatQuotePrice(double price) {
    return std::fabs(price) < 0.00001 ? QStringLiteral("-") : PatternText(price);
}

QString TRCPriceGrid::FormatQuoteVolume(std::int32_t volume) {
    return volume == 0 ? QStringLiteral("-") : QString::number(volume);
}

// The zero change is tested first, so it shows "0.00%" even when the settlement price is missing
// too. A change of 35 on 3500 gives 1, printed padded to eight characters and trimmed to "1.00%".
// A ratio that overflows or is not a number shows "-".
QString TRCPriceGrid::FormatRatio(double change, double preSettle) {
    if (change == 0)
        return QStringLiteral("0.00%");
    if (preSettle == 0)
        return QStringLiteral("-");
    const double ratio = change / preSettle * 100;
    if (!std::isfinite(ratio))
        return QStringLiteral("-");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%8.2f", ratio);
    return QString::fromLatin1(buffer).trimmed() + u'%';
}

// -1 stands for no quote page: UpdateQuoteRow then stamps nothing and ApplyFlash returns at once.
// The combination grid does not depend on this, as its methods pass ArbitList themselves.
void TRCPriceGrid::SetCurrentTable(int page) {
    currentTable_ = page >= 0 && page < ArbitList ? page : -1;
}

// Outside the table the answer is 0, the same as for a cell that has no running flash.
std::uint32_t TRCPriceGrid::Stamp(int table, int row, int tag) const {
    if (table < 0 || table >= TickTableCount || row < 0 || row >= TickRows || tag < 0 ||
        tag >= TickColumns)
        return 0;
    return tickTables_[std::size_t(table)][std::size_t(row)][std::size_t(tag)];
}

// Rows from 1000 on and Tags beyond 40 have no stamp: they never flash.
void TRCPriceGrid::StampCell(int table, int row, int tag) {
    if (table < 0 || table >= TickTableCount || row < 0 || row >= TickRows || tag < 0 ||
        tag >= TickColumns)
        return;
    tickTables_[std::size_t(table)][std::size_t(row)][std::size_t(tag)] = currentTick_;
}

// A missing code has index -1 and so becomes row 0, the header, which the check below rejects.
// Rows below the visible part are rejected as well: with top row 11 and 20 visible rows, row 30 is
// found and row 31 is not. Rows scrolled off the top are still found.
int TRCPriceGrid::FindCodeRow(int list, const StringGrid& grid, const QString& code) const {
    if (list < 0 || list >= ListCount)
        return -1;
    const int row = CodeList[list].indexOf(code) + 1;
    if (row <= 0 || row >= grid.topRow() + grid.visibleRowCount())
        return -1;
    return row;
}

int TRCPriceGrid::FindArbitRow(const StringGrid& grid, const QString& code) const {
    return FindCodeRow(ArbitList, grid, code);
}

// Writes a quote into its contract's row by walking the columns and asking QuoteText for each Tag.
// A null quote or a code without a row in reach leaves the grid untouched.
void TRCPriceGrid::UpdateQuoteRow(int list, StringGrid& grid, const THqData* quote) {
    if (!quote)
        return;
    const int row = FindCodeRow(list, grid, TrimmedCode(quote->ContractCode, 13));
    if (row < 0)
        return;
    // The tick is read once per update, so the cells changed by one quote start and stop flashing
    // together.
    if (UseHQFlash)
        currentTick_ = ClockService::current().tickCount();
    bool changed = false;
    for (int column = 0; column < grid.columnCount(); ++column) {
        const int tag = grid.column(column).tag;
        // Tags 0 and 1 hold the contract's code and name, which come from the list files and not
        // from quotes.
        if (tag < 2)
            continue;
        const QString text = QuoteText(tag, *quote);
        if (text.isNull())
            continue;
        const QString before = grid.cell(column, row);
        // The shown texts are compared, not the numbers: a move from 100.0001 to 100.0002 is "100"
        // both times and causes neither a write nor a flash.
        if (text == before)
            continue;
        grid.setCell(column, row, text);
        changed = true;
        if (UseHQFlash && currentTable_ >= 0)
            StampCell(currentTable_, row, tag);
    }
    // A price's colour follows the row's settlement price: the row repaints whole.
    if (changed)
        grid.repaintRow(row);
}

// Writes a combination's quote into its row. The latest price column takes `spread`, which the
// caller works out, while the other columns come from the record.
void TRCPriceGrid::UpdateArbitRow(StringGrid& grid, const TArbitHqData* quote, double spread) {
    if (!quote)
        return;
    const int row = FindArbitRow(grid, TrimmedCode(quote->ArbitCode, 31));
    if (row < 0)
        return;
    if (UseHQFlash)
        currentTick_ = ClockService::current().tickCount();
    // Must run before the new text is set, or the old one is lost. It copies even when the price
    // stays the same: going from 10 to 8 leaves 10 in the `_Last` cell and paints the fall colour,
    // and a second quote of 8 leaves 8 there and paints the rise colour.
    const auto keepPrevious = [&](int column, const char* lastColumn) {
        const int last = grid.columnByName(QString::fromLatin1(lastColumn));
        if (last >= 0)
            grid.setCell(last, row, grid.cell(column, row));
    };
    for (int column = 0; column < grid.columnCount(); ++column) {
        const int tag = grid.column(column).tag;
        QString text;
        switch (tag) {
        case 3:
            keepPrevious(column, "BuyPrice_Last");
            text = FormatQuotePrice(quote->BuyPrice);
            break;
        case 4:
            keepPrevious(column, "BuyAmount_Last");
            text = FormatQuoteVolume(quote->BuyAmount);
            break;
        case 5:
            keepPrevious(column, "SellPrice_Last");
            text = FormatQuotePrice(quote->SellPrice);
            break;
        case 6:
            keepPrevious(column, "SellAmount_Last");
            text = FormatQuoteVolume(quote->SellAmount);
            break;
        case 7:
            text = FormatQuoteVolume(quote->TotalBuyAmount);
            break;
        case 8:
            text = FormatQuoteVolume(quote->TotalSellAmount);
            break;
        case 9:
            text = FormatQuotePrice(quote->HighPrice);
            break;
        case 10:
            text = FormatQuotePrice(quote->LowPrice);
            break;
        case 11:
            text = FormatQuotePrice(quote->UpLimitPrice);
            break;
        case 12:
            text = FormatQuotePrice(quote->DownLimitPrice);
            break;
        case 23:
            keepPrevious(column, "LastPrice_Last");
            text = FormatQuotePrice(spread);
            break;
        // `continue` goes on to the next column, past the write below, so columns without a case,
        // the `_Last` ones among them, are not overwritten with the empty text.
        default:
            continue;
        }
        const QString before = grid.cell(column, row);
        if (text == before)
            continue;
        grid.setCell(column, row, text);
        if (UseHQFlash)
            StampCell(ArbitList, row, tag);
    }
}

// A quote of a single contract also moves the combinations it is a leg of. This looks for the
// contract in both leg columns of the rows on screen, works those combinations out anew from the
// cache and passes the result to `shownFrame` when there is one.
void TRCPriceGrid::UpdateArbitLegs(StringGrid& grid, const THqData* quote, const THqCache& cache,
                                   ILevelPriceFrame* shownFrame) {
    if (!quote)
        return;
    if (UseHQFlash)
        currentTick_ = ClockService::current().tickCount();
    const QString leg = TrimmedCode(quote->ContractCode, 13);
    const int first = grid.columnByName(QStringLiteral("FirstCode"));
    const int second = grid.columnByName(QStringLiteral("SecondCode"));
    const int code = grid.columnByName(QStringLiteral("Code"));
    // An empty leg has to stop here, since it would match rows whose leg cells are still blank.
    if (first < 0 || second < 0 || code < 0 || leg.isEmpty())
        return;
    // A list shorter than the view ends at its last row, which the second bound takes care of.
    const int last = std::min(grid.topRow() + grid.visibleRowCount(), grid.rowCount() - 1);
    for (int row = grid.topRow(); row <= last; ++row) {
        if (grid.cell(first, row) != leg && grid.cell(second, row) != leg)
            continue;
        // The record starts zeroed and gets only the code, cut to the 31 characters that
        // UpdateArbitRow also reads from this field.
        TArbitHqData record{};
        const QByteArray arbitCode = grid.cell(code, row).toLatin1().left(31);
        std::memcpy(record.ArbitCode, arbitCode.constData(), std::size_t(arbitCode.size()));
        // This has to come before the writes below: until the call the record holds nothing but
        // the code, and afterwards its prices and amounts are what the row shows.
        const double spread = cache.ArbitSpread(record, false);
        // Same order as in UpdateArbitRow: the old text goes to the `_Last` column first, even
        // when the new text turns out equal, and only a differing text is written and stamped.
        const auto write = [&](const char* name, const char* lastName, const QString& text) {
            const int column = grid.columnByName(QString::fromLatin1(name));
            if (column < 0)
                return;
            const int previous = grid.columnByName(QString::fromLatin1(lastName));
            if (previous >= 0)
                grid.setCell(previous, row, grid.cell(column, row));
            if (grid.cell(column, row) == text)
                return;
            grid.setCell(column, row, text);
            if (UseHQFlash)
                StampCell(ArbitList, row, grid.column(column).tag);
        };
        write("BuyPrice", "BuyPrice_Last", FormatQuotePrice(record.BuyPrice));
        write("BuyAmount", "BuyAmount_Last", FormatQuoteVolume(record.BuyAmount));
        write("SellPrice", "SellPrice_Last", FormatQuotePrice(record.SellPrice));
        write("SellAmount", "SellAmount_Last", FormatQuoteVolume(record.SellAmount));
        write("LastPrice", "LastPrice_Last", FormatQuotePrice(spread));
        // The texts are read back from the row just written, so the frame shows the same
        // formatting as the grid. The call is made for every matching row, with that row's
        // combination code first.
        if (shownFrame) {
            const auto text = [&](const char* name) {
                return grid.cell(grid.columnByName(QString::fromLatin1(name)), row);
            };
            shownFrame->ShowLevelOnePrices(grid.cell(code, row), text("SellPrice"),
                                           text("SellAmount"), text("BuyPrice"), text("BuyAmount"));
        }
    }
}

// Selects the row of a contract on a quote page; the combination list is refused.
void TRCPriceGrid::GotoCode(int list, StringGrid& grid, const QString& code) const {
    if (list < 0 || list >= ArbitList)
        return;
    const int index = CodeList[list].indexOf(code);
    const int codeColumn = grid.columnByTag(0);
    if (index < 0 || codeColumn < 0 || index + 1 >= grid.rowCount())
        return;
    // The cell is checked against the code as well, so if the list and the rows disagree the
    // selection stays where it is instead of landing on another contract.
    if (grid.cell(codeColumn, index + 1) == code)
        grid.setCurrentCell(0, index + 1);
}

// Builds an exchange page in three steps: collect the exchange's lines from the margin file,
// choose the contracts to show, then fill CodeList and the grid from the same chosen lines. An
// existing selection file decides the choice and its order; otherwise the exchange's whole list is
// taken.
void TRCPriceGrid::LoadExchangePage(StringGrid& grid, int exchange, const QString& marginFile,
                                    const QString& selectionFile, bool english) {
    if (exchange < 1 || exchange > 4)
        return;
    QStringList& codes = CodeList[exchange];
    codes.clear();
    const QString exchangeCode = QStringLiteral("F%1").arg(exchange);
    QStringList margin;
    QSet<QString> marginCodes;
    for (const QString& line : GbkLineFile::read(marginFile)) {
        const QStringList fields = line.split(u',');
        // Three fields are required because the third is read below without another check; shorter
        // lines are dropped.
        if (fields.size() >= 3 && fields[0].trimmed() == exchangeCode) {
            margin << line;
            marginCodes.insert(fields[1].trimmed());
        }
    }
    QStringList lines;
    if (!selectionFile.isEmpty() && QFile::exists(selectionFile)) {
        // A chosen contract stays only while the exchange still lists it as a whole code.
        for (const QString& line : GbkLineFile::read(selectionFile))
            if (marginCodes.contains(line.section(u'|', 0, 0).trimmed()))
                lines << line;
    } else {
        for (const QString& line : margin) {
            // The comma fields are exchange, code and name, and the list format is code, name and
            // exchange: "F2,a2405,Soy" becomes "a2405|Soy|F2".
            const QStringList fields = line.split(u',');
            lines << fields[1].trimmed() + u'|' + fields[2].trimmed() + u'|' + fields[0].trimmed();
        }
    }
    // The result is stored, so a selection file that did not exist now holds the full list, and
    // contracts filtered out above are gone from an existing one. If the file cannot be opened,
    // the page is still filled.
    if (!selectionFile.isEmpty()) {
        QFile file(selectionFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            for (const QString& line : lines)
                file.write(GbkText::fromQString(line) + "\r\n");
    }
    // Taken from the final lines, so `codes[i]` and `lines[i]` describe the same contract in the
    // loop below and FindCodeRow finds it at row i + 1.
    for (const QString& line : lines)
        codes << line.section(u'|', 0, 0).trimmed();

    grid.beginUpdate();
    // Two rows are the header and one data row. With no contracts that data row stays blank, and
    // ApplyBackground recognises an empty page by its missing code.
    grid.setRowCount(2);
    grid.clearRows(1, 1);
    for (int i = 0; i < lines.size(); ++i) {
        const int row = i + 1;
        const QString code = codes[i];
        const QString name = lines[i].section(u'|', 1, 1).trimmed();
        for (int column = 0; column < grid.columnCount(); ++column) {
            const int tag = grid.column(column).tag;
            // The other columns start as "-", the text for a missing value, until the first quote
            // replaces it. In English the code also serves as the name.
            grid.setCell(column, row,
                         tag == 0   ? code
                         : tag == 1 ? (english ? code : name)
                                    : QStringLiteral("-"));
        }
        // Row 1 exists already, so a row is added only when another contract follows: three
        // contracts need two additions.
        if (i + 1 < lines.size())
            grid.addRow();
    }
    grid.endUpdate();
}

// Stores the last visible column as the grid's tag and the first as its hint, where DrawRowFrame
// reads them to close the frame's sides. Widths of 0, 70, 65 and 0 give tag 2 and hint 1. It has
// to run again after widths change. With no visible column the values are -1 and 99999, which
// match no column.
void TRCPriceGrid::MarkVisibleSpan(StringGrid& grid) {
    int first = -1;
    int last = -1;
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (grid.columnWidthOf(column) > 0) {
            if (first < 0)
                first = column;
            last = column;
        }
    }
    ControlTag::setTag(&grid, last);
    ControlTag::setHint(&grid, first < 0 ? QStringLiteral("99999") : QString::number(first));
}

// Draws one cell's share of the frame around the current row. Its cells contribute the top and
// bottom lines, and the first and last visible columns add the sides, so the frame closes only
// once the whole row is painted.
void TRCPriceGrid::DrawRowFrame(const StringGrid& grid, QPainter& painter, const QRect& rect,
                                int column, int row) const {
    if (!UseQuotationNet || row < 1 || !grid.currentIndex().isValid() || row != grid.currentRow())
        return;
    const QPen pen = painter.pen();
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (column == ControlTag::tag(&grid))
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (column == ControlTag::hint(&grid).toInt())
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // The pen goes back to what it was, so that later drawing with the same painter does not turn
    // white.
    painter.setPen(pen);
}

// Chooses how the current row is marked. With UseQuotationNet on, DrawRowFrame's frame marks it
// and the grid's own marking is off. Otherwise the row colour is set here once row 1 holds a code,
// and the grid's own marking stays on only for a page without contracts.
void TRCPriceGrid::ApplyBackground(StringGrid& grid, int row, GridCellStyle& style) const {
    if (UseQuotationNet) {
        grid.setActiveRowShow(false);
        return;
    }
    const int codeColumn = grid.columnByTag(0);
    const bool hasRows = codeColumn >= 0 && !grid.cell(codeColumn, 1).isEmpty();
    grid.setActiveRowShow(!hasRows);
    if (hasRows)
        style.background =
            row == grid.currentRow() ? grid.activeRowColor() : grid.palette().color(QPalette::Base);
}

// Highlights a cell while its stamp is younger than FlashShowTime. Rows below 1 are not tested
// here because both callers have already returned for them.
void TRCPriceGrid::ApplyFlash(int table, int row, int tag, GridCellStyle& style) {
    if (!UseHQFlash || table < 0 || row >= TickRows || tag < 0 || tag >= TickColumns)
        return;
    std::uint32_t& stamp = tickTables_[std::size_t(table)][std::size_t(row)][std::size_t(tag)];
    if (stamp == 0)
        return;
    // Unsigned subtraction stays right when the tick counter wraps: a stamp of 4294967290 and a
    // tick of 10 are 16 apart. An expired stamp is set to 0, so it cannot look young again after a
    // later wrap.
    if (currentTick_ - stamp < std::uint32_t(FlashShowTime))
        style.background = QGuiApplication::palette().color(QPalette::Highlight);
    else
        stamp = 0;
}

// Works from the texts in the grid alone, so a cell can be painted at any time without its quote
// record.
void TRCPriceGrid::GetQuoteCellColor(StringGrid& grid, int column, int row, GridCellStyle& style) {
    if (row < 1 || column < 0 || column >= grid.columnCount())
        return;
    const int tag = grid.column(column).tag;
    const QString text = grid.cell(column, row);
    switch (tag) {
    case 2:
    case 3:
    case 5:
    case 11:
    case 12:
    case 13: {
        // Prices are coloured by their distance from the row's own settlement price: 3520 against
        // 3500 is a rise. A settlement of "-" counts as 0, so a positive price then shows as a
        // rise.
        const int preColumn = grid.columnByTag(15);
        const double pre = preColumn >= 0 ? NumberOf(grid.cell(preColumn, row), 0) : 0;
        style.foreground = text == u"-" ? NoValueColor() : SignColor(NumberOf(text, 0) - pre);
        break;
    }
    case 9:
    case 36:
        style.foreground = text == u"-" ? NoValueColor() : SignColor(NumberOf(text, 0));
        break;
    case 10:
        // The percent sign has to go before the number is read: "-1.25%" gives -1.25 and the fall
        // colour.
        style.foreground =
            text == u"-" ? NoValueColor() : SignColor(NumberOf(text.section(u'%', 0, 0), 0));
        break;
    default:
        break;
    }
    // The order matters: the flash replaces the row's background, and KeepReadable then judges the
    // background that is really painted.
    ApplyBackground(grid, row, style);
    ApplyFlash(currentTable_, row, tag, style);
    KeepReadable(style);
}

void TRCPriceGrid::GetArbitCellColor(StringGrid& grid, int column, int row, GridCellStyle& style) {
    if (row < 1 || column < 0 || column >= grid.columnCount())
        return;
    const int tag = grid.column(column).tag;
    const QString text = grid.cell(column, row);
    // A missing value counts as -1000000, below any ordinary price, so the first price after "-"
    // takes the rise colour. An equal price takes it too, since only a strictly lower one falls.
    const auto againstLast = [&](const char* lastColumn) {
        const int last = grid.columnByName(QString::fromLatin1(lastColumn));
        const double previous = last >= 0 ? NumberOf(grid.cell(last, row), -1000000) : -1000000;
        return NumberOf(text, -1000000) < previous ? FallColor() : RiseColor();
    };
    const bool none = text == u"-";
    switch (tag) {
    case 3:
        style.foreground = none ? NoValueColor() : againstLast("BuyPrice_Last");
        break;
    case 5:
        style.foreground = none ? NoValueColor() : againstLast("SellPrice_Last");
        break;
    case 23:
        style.foreground = none ? NoValueColor() : againstLast("LastPrice_Last");
        break;
    // The high and the upper limit have a fixed colour, as have the low and the lower limit below;
    // they are compared with nothing.
    case 9:
    case 11:
        style.foreground = none ? NoValueColor() : RiseColor();
        break;
    case 10:
    case 12:
        style.foreground = none ? NoValueColor() : FallColor();
        break;
    default:
        break;
    }
    ApplyBackground(grid, row, style);
    ApplyFlash(ArbitList, row, tag, style);
    KeepReadable(style);
}
