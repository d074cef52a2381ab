/*
 * Fills the trade grids from server answers, keeps single order rows current, and works out
 * totals, subtotals and CSV text from the cells. FillFromAnswer chooses a fill by function number;
 * the list answers go record by record through WriteRecord, which matches grid columns to a layout
 * by Tag and lets CellText convert each field, while the fund and lock fills write their cells
 * directly. State between calls sits on the grid itself: its control tag says whether the next
 * answer is appended, and its hint holds the paging position. FillScope resets the tag after a
 * fill, so it has to be set again before each answer that is to be appended. Later work such as
 * totals and status changes reads the shown, translated texts back, so those texts must match what
 * Dict yields now.
 */
#include "TRCCommnGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <QFile>
#include <QLabel>
#include <QScrollBar>

#include "BizPacket.h"
#include "ComposedText.h"
#include "ControlTag.h"
#include "FileDialogService.h"
#include "GbkText.h"
#include "GridHeaderFit.h"
#include "ITradeGridHost.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TToolKit.h"
#include "TradeGridColumnMaps.h"
#include "uTranslation.h"

namespace {

// A transfer answer with exactly this many records is taken as a full page, and FillBankTransfers
// then asks for the next one.
constexpr int kBankPageRows = 500;
// RiskRatio treats amounts smaller than this as zero, so rounding remains neither divide nor blow
// up the ratio.
constexpr double kEpsilon = 0.00001;

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString Dict(const QString& text) {
    return TransText(text, '2');
}

QString Dict(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

// The first rows of the two subtotal labels; -1 where a label has no row.
std::pair<int, int> SubtotalRows(const StringGrid& grid, int codeColumn, const QString& buyLabel,
                                 const QString& sellLabel) {
    // Row 0 holds the headers and is skipped, so a found row is at least 1 and callers may test
    // for below 0 or above 0. The scan ends as soon as both labels are found.
    int buyRow = -1;
    int sellRow = -1;
    for (int row = 1; row < grid.rowCount() && (buyRow < 0 || sellRow < 0); ++row) {
        const QString code = grid.cell(codeColumn, row);
        if (code == buyLabel && buyRow < 0) {
            buyRow = row;
        } else if (code == sellLabel && sellRow < 0) {
            sellRow = row;
        }
    }
    return {buyRow, sellRow};
}

QString Message(const QString& text) {
    return TransText(text, '0');
}

TBizField* GridField(TBizUnpacker& reader, const char* name) {
    return reader.GetField(name);
}

// A missing field reads as empty text. Text columns therefore survive an answer without their
// field, while FieldInt and FieldFloat throw for it.
std::string GridFieldText(TBizUnpacker& reader, const char* name) {
    TBizField* field = GridField(reader, name);
    return field ? field->AsString() : std::string();
}

QString FieldQText(TBizUnpacker& reader, const char* name) {
    return Q(GridFieldText(reader, name));
}

// A field that is to be a number and holds none stops the fill at its record.
long long FieldInt(TBizUnpacker& reader, const char* name) {
    TBizField* field = GridField(reader, name);
    const std::optional<std::int64_t> value =
        field ? field->GetValue().toInteger() : std::optional<std::int64_t>();
    // Both an absent field and a value that is no integer end here. The exception carries the
    // field name and is caught in FillFromAnswer, which ends the whole fill.
    if (!value) {
        throw std::invalid_argument(name);
    }
    return *value;
}

double FieldFloat(TBizUnpacker& reader, const char* name) {
    TBizField* field = GridField(reader, name);
    const std::optional<double> value =
        field ? field->GetValue().toFloat() : std::optional<double>();
    if (!value) {
        throw std::invalid_argument(name);
    }
    return *value;
}

QString GridMoney(double value) {
    return Q(TToolKit::FormatAmount(value));
}

QString Hedge(const QString& code) {
    return Dict(Q(TBusinessToolKit::HedgeName(code.toStdString())));
}

// The grid's batch update ends and its append flag resets however the fill ends.
class FillScope {
public:
    explicit FillScope(StringGrid* grid) : grid_(grid) { grid_->beginUpdate(); }
    // Runs during stack unwinding too, so a record that throws can't leave the grid locked in its
    // batch update or still marked as appending.
    ~FillScope() {
        grid_->endUpdate();
        ControlTag::setTag(grid_, 0);
    }
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;

private:
    StringGrid* grid_;
};

// A tag other than 0 means that the next answer continues the rows already shown. Read it while
// the FillScope is alive or before it is made, as the scope's end sets it back to 0.
bool IsAppending(const StringGrid* grid) {
    return ControlTag::tag(grid) != 0;
}

// The plain ratio is bail over rights, the inverted one rights over bail. With bail 30000 and
// rights 120000 they give "25.00%" and "400.00%". Negative or zero inputs are answered by fixed
// texts before any division, and the order of the tests matters: with both amounts zero the plain
// form yields kZero and the inverted form kHighest.
QString RiskRatio(double rights, double bail, bool inverted) {
    static const QString kHighest = QStringLiteral("99999999.99%");
    static const QString kZero = QStringLiteral("0.00%");
    double ratio = 0;
    if (!inverted) {
        if (rights < 0)
            return kHighest;
        if (std::fabs(bail) < kEpsilon)
            return kZero;
        if (std::fabs(rights) < kEpsilon)
            return kHighest;
        ratio = bail / rights * 100;
    } else {
        if (rights < 0)
            return kZero;
        if (std::fabs(rights) < kEpsilon)
            return std::fabs(bail) < kEpsilon ? kHighest : kZero;
        if (std::fabs(bail) < kEpsilon)
            return kHighest;
        ratio = rights / bail * 100;
    }
    return QString::asprintf("%.2f%%", ratio);
}

// Blank or unreadable text counts as 0, so one such cell can't spoil a total. Text with a decimal
// point, such as "12.5", is not an integer and also gives 0.
int ToInt(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Only text with a comma, a quote or a line break is quoted, and inner quotes are doubled: a"b,c
// becomes "a""b,c".
QString CsvCell(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

TRCCommnGrid::TRCCommnGrid(ITradeGridHost& host) : host_(host) {}

// A null grid does nothing, and a function number without a case writes no cell. The catch around
// the switch is what turns the exceptions of FieldInt and FieldFloat into an early end of the
// fill, so the fills themselves need no error handling, only guards that clean up.
QString TRCCommnGrid::FillFromAnswer(StringGrid* grid, TBizUnpacker& reader, int function) {
    QString result;
    if (!grid) {
        return result;
    }
    try {
        // The fills only step forward with Next, so the reader has to be put on its first record
        // here.
        reader.First();
        switch (function) {
        // These answers differ in their column layout and in the work after the rows, and
        // FillPaged picks both by the same number.
        case 0:
        case ServerFunction::QueryHolds:
        case 150301:
        case ServerFunction::QueryEntrusts:
        case ServerFunction::QueryHistoryEntrusts:
        case ServerFunction::QueryTrades:
        case ServerFunction::QueryHistoryTrades:
        case ServerFunction::QueryBookings:
            FillPaged(grid, reader, function);
            break;
        case ServerFunction::QueryFundFlow:
            FillMoneyFlow(grid, reader);
            break;
        case ServerFunction::QueryHistoryTransfers:
            FillHisBankTransfers(grid, reader);
            break;
        case ServerFunction::QueryTransferRequests:
            FillBankTransfers(grid, reader);
            break;
        case ServerFunction::QueryFund:
            FillFunds(grid, reader);
            break;
        case 150300:
            FillLockHolds(grid, reader);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        // The rows written before the failing record stay; nothing is reported.
    }
    // The money flow, the history answers and the bookings are asked for by the user and
    // read row by row: each column shows its texts whole, the grid scrolling sideways where
    // needed.
    switch (function) {
    // This stands after the try block, so the columns are also fitted when a fill stopped early,
    // and the sort inside the fill has already run.
    case ServerFunction::QueryBookings:
    case ServerFunction::QueryFundFlow:
    case ServerFunction::QueryHistoryEntrusts:
    case ServerFunction::QueryHistoryTrades:
    case ServerFunction::QueryHistoryTransfers:
        GridHeaderFit::widenToCells(*grid);
        break;
    default:
        break;
    }
    return result;
}

// Turns one field into cell text by the conversion its map entry names. An empty result clears the
// cell, whereas keep set to true tells WriteRecord to leave the old content alone. Conversions
// that need a number throw when the field holds none.
QString TRCCommnGrid::CellText(const TradeColumnMap& map, TBizUnpacker& reader, bool& keep) const {
    using C = CellConversion;
    keep = false;
    switch (map.conversion) {
    case C::AsReceived:
        return FieldQText(reader, map.field);
    case C::Trimmed:
        return FieldQText(reader, map.field).trimmed();
    case C::Translated:
        return Dict(FieldQText(reader, map.field));
    case C::TranslatedMessage:
        return Message(FieldQText(reader, map.field).trimmed());
    case C::TranslatedTrimmed:
        return Dict(FieldQText(reader, map.field)).trimmed();
    case C::Bs:
        return Dict(Q(TBusinessToolKit::BsName(GridFieldText(reader, map.field))));
    case C::Kp:
        return Dict(Q(TBusinessToolKit::KpName(GridFieldText(reader, map.field))));
    case C::Hedge:
        return Hedge(FieldQText(reader, map.field));
    case C::HedgeOfTranslatedCode:
        return Hedge(Dict(FieldQText(reader, map.field)));
    // An answer without this field says nothing about it, so the cell is kept. IntWhenPresent
    // below differs: there a missing field blanks the cell.
    case C::HedgeWhenPresent:
        if (!reader.FieldExists(map.field)) {
            keep = true;
            return {};
        }
        return Hedge(FieldQText(reader, map.field));
    case C::Money:
        return GridMoney(FieldFloat(reader, map.field));
    case C::MoneyDifference:
        return GridMoney(FieldFloat(reader, map.field) - FieldFloat(reader, map.field2));
    // The step of 0 makes FormatPriceByStep look up the decimals by contract code in the host's
    // list.
    case C::Price:
        return FormatPriceByStep(FieldQText(reader, "contract_code"), FieldFloat(reader, map.field),
                                 0);
    case C::Int:
        return QString::number(FieldInt(reader, map.field));
    case C::IntDifference:
        return QString::number(FieldInt(reader, map.field) - FieldInt(reader, map.field2));
    case C::IntWhenPresent:
        return reader.FieldExists(map.field) ? QString::number(FieldInt(reader, map.field))
                                             : QString();
    case C::Float0:
        return QString::asprintf("%.0f", FieldFloat(reader, map.field));
    case C::Float10:
        return QString::asprintf("%10.0f", FieldFloat(reader, map.field));
    case C::Float10Trimmed:
        return QString::asprintf("%10.0f", FieldFloat(reader, map.field)).trimmed();
    case C::Time6:
        return Q(TToolKit::PadLeft(GridFieldText(reader, map.field), "0", 6));
    case C::TimeOfDay:
        return Q(TToolKit::FormatTimeDigits(GridFieldText(reader, map.field)));
    case C::Property:
        return EntrustPropName(FieldQText(reader, map.field).trimmed());
    case C::Kind:
        return WeaveTypeName(FieldQText(reader, map.field).trimmed());
    // The value is the first field divided by the amount and by the units per hand. A sum of
    // 105001 over 3 lots of 10 units gives 3500.0333. The two kinds differ in what counts as
    // unfilled: an amount of 0.5 shows 0 for AveragePrice but is divided for AveragePriceHistory.
    case C::AveragePrice:
    case C::AveragePriceHistory: {
        const double amount = FieldFloat(reader, map.field2);
        const bool noFill = map.conversion == C::AveragePrice ? amount < 1 : !(amount > 0);
        double average = 0;
        if (!noFill) {
            const double perHand = FieldFloat(reader, map.field3);
            // Without units per hand there is no average to show.
            if (perHand != 0) {
                const double raw = FieldFloat(reader, map.field) / amount / perHand;
                // Rounds to four decimals before the price is formatted, so the digits cut later
                // come from an already rounded value.
                average = std::nearbyint(raw * 10000) / 10000;
            }
        }
        return FormatPriceByStep(FieldQText(reader, "contract_code"), average, 0);
    }
    // A missing field keeps the cell, and a volume of 0 or less blanks it.
    case C::MinVolume: {
        if (!reader.FieldExists(map.field)) {
            keep = true;
            return {};
        }
        const long long volume = FieldInt(reader, map.field);
        return volume > 0 ? QString::number(volume) : QString();
    }
    case C::Remark:
        return Remark(reader);
    }
    return {};
}

QString TRCCommnGrid::Remark(TBizUnpacker& reader) const {
    return ComposedText::FlowRemark(FieldQText(reader, "remark").trimmed(),
                                    FieldQText(reader, "business_name").trimmed());
}

// The column's Tag, not its position, decides which field it shows, so columns may be moved or
// left out freely. The first map entry with that Tag wins, and a column whose Tag has no entry
// keeps its content. If a conversion throws, the cells to its left are already written.
void TRCCommnGrid::WriteRecord(StringGrid* grid, int row, const TradeGridLayout& layout,
                               TBizUnpacker& reader) {
    for (int column = 0; column < grid->columnCount(); ++column) {
        const int tag = grid->column(column).tag;
        for (const TradeColumnMap& map : layout.columns) {
            if (map.tag != tag) {
                continue;
            }
            bool keep = false;
            const QString text = CellText(map, reader, keep);
            if (!keep) {
                grid->setCell(column, row, text);
            }
            break;
        }
    }
}

// Called after each record, so the hint ends up with the position of the last record written, from
// which a following page can continue. Layouts without a position field leave the hint untouched.
void TRCCommnGrid::StorePosition(StringGrid* grid, const TradeGridLayout& layout,
                                 TBizUnpacker& reader) {
    if (!layout.positionField) {
        return;
    }
    QString position = FieldQText(reader, layout.positionField);
    ControlTag::setHint(grid, layout.positionTrimmed ? position.trimmed() : position);
}

// Keeps the header and at least one data row, even for 0. With 8 rows and dataRows 3, the 4 rows
// from row 4 on go. A kept row is not blanked, so callers with no records have to clear row 1
// themselves.
void TRCCommnGrid::CutToRows(StringGrid* grid, int dataRows) {
    dataRows = std::max(dataRows, 1);
    if (grid->rowCount() > dataRows + 1) {
        grid->clearRows(dataRows + 1, grid->rowCount() - dataRows - 1);
        grid->removeRows(dataRows + 1, grid->rowCount() - dataRows - 1);
    }
}

// The row is the one remembered before the fill. If the grid has become shorter than that, the
// cursor stays where the grid put it. A current column of -1, meaning none, is raised to 0.
void TRCCommnGrid::RestoreCursor(StringGrid* grid, int row) {
    if (row < grid->rowCount()) {
        // A refill keeps the columns the user brought into sight.
        const int scrolled = grid->horizontalScrollBar()->value();
        grid->setCurrentCell(std::max(grid->currentColumn(), 0), row);
        grid->horizontalScrollBar()->setValue(scrolled);
    }
}

QString TRCCommnGrid::PreEntrustFile() const {
    return AccountFolder + QStringLiteral("/PreEntrust.xml");
}

// Shows the locally kept orders, one per line of the list, and returns whether the file could be
// read. The grid is emptied first in either case. A null grid counts as success.
bool TRCCommnGrid::PreEntrustList(StringGrid* grid) {
    if (!grid) {
        return true;
    }
    QStringList lines;
    const bool readable = TBusinessToolKit::ListPreEntrusts(PreEntrustFile(), lines, ",0,");
    const int cursor = grid->currentRow();
    grid->beginUpdate();
    // Emptying comes before cutting because CutToRows leaves row 1 in place, and that row must be
    // blank when the list is empty.
    grid->clearRows(1, grid->rowCount() - 1);
    CutToRows(grid, 1);
    // The raw, untranslated name is kept for comparison, as the name looked up for each line is
    // compared before it is translated.
    const QString closeTodayAndClose = Q(TBusinessToolKit::KpName("6"));
    // Column Tag to the line's field, for the fields shown as they stand.
    static const QHash<int, int> kPlainFields{{1, 0}, {2, 1}, {5, 4}, {6, 5}, {8, 7}, {9, 8}};
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char(';'));
        // A line with too few parts gives empty text for the missing ones instead of reading past
        // the end.
        const auto field = [&fields](int index) {
            return index < fields.size() ? fields[index] : QString();
        };
        const int row = i + 1;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const int tag = grid->column(column).tag;
            QString text;
            switch (tag) {
            // The box starts unticked on every refresh, and the jump to the next column keeps the
            // setCell below from writing text into it.
            case 0:
                grid->addCheckBox(column, row, false);
                continue;
            case 3:
                text = Dict(Q(TBusinessToolKit::BsName(field(2).toStdString())));
                break;
            case 4: {
                const QString kp = Q(TBusinessToolKit::KpName(field(3).toStdString()));
                // This text is translated together with its leading code, and mid(2) then drops
                // the digit and the space. A translation therefore has to keep two characters in
                // front.
                text = kp == closeTodayAndClose ? Message(QStringLiteral("6 平今+平仓")).mid(2)
                                                : Dict(kp);
                break;
            }
            case 7:
                text = Dict(Q(TBusinessToolKit::HedgeName(field(6).toStdString())));
                break;
            case 10:
                text = Dict(field(9) == QLatin1String("1") ? "已发送" : "未发送");
                break;
            default:
                if (!kPlainFields.contains(tag)) {
                    continue;
                }
                text = field(kPlainFields.value(tag));
                break;
            }
            grid->setCell(column, row, text);
        }
        // Row 1 already exists after the cut, so a row is added only when another line follows:
        // three lines add two rows.
        if (i + 1 < lines.size()) {
            grid->addRow();
        }
    }
    const int selected = grid->columnByName(QStringLiteral("Selected"));
    if (selected >= 0) {
        // With an empty list one blank row remains, and making the column read-only keeps its
        // selection from being edited.
        grid->setColumnReadOnly(selected, lines.isEmpty());
    }
    RestoreCursor(grid, cursor);
    grid->endUpdate();
    return readable;
}

// Fills a list either afresh from row 1 or below the rows already there. Appending 5 records to a
// grid of 21 rows starts at row 21; the grid grows to 26 rows and the records take rows 21 to 25.
// A function without a layout leaves the grid as it is. The sort comes last, outside the batch
// update.
void TRCCommnGrid::FillPaged(StringGrid* grid, TBizUnpacker& reader, int function) {
    const TradeGridLayout* layout = TradeGridLayoutFor(function);
    if (!layout) {
        return;
    }
    const int n = reader.GetRecordCount();
    // Read once here and used to the end of the fill, since the trimming below must know whether
    // older rows belong to the answer.
    const bool appending = IsAppending(grid);
    {
        FillScope scope(grid);
        const int remembered = grid->currentRow();
        int s = 1;
        if (appending) {
            s = grid->rowCount();
            if (n > 0) {
                grid->addRow();
            }
        }
        // Declared after the FillScope and so destroyed before it: the cursor returns while the
        // batch update is still open, after subtotal rows have been added, and also when a record
        // throws.
        struct CursorGuard {
            StringGrid* grid;
            int row;
            ~CursorGuard() { RestoreCursor(grid, row); }
        } cursor{grid, remembered};
        for (int k = 0; k < n; ++k) {
            WriteRecord(grid, s + k, *layout, reader);
            StorePosition(grid, *layout, reader);
            // Grows the grid one row at a time until it can hold all n records, so rows of an
            // earlier, longer fill are reused and overwritten.
            if (grid->rowCount() < s + n) {
                grid->addRow();
            }
            reader.Next();
        }
        // Rows left from a longer earlier answer are cut off. When appending they are the previous
        // pages and must stay. With no records CutToRows still keeps row 1, which is why that row
        // is cleared first.
        if (!appending && n < grid->rowCount()) {
            if (n == 0) {
                grid->clearRows(1, 1);
            }
            CutToRows(grid, n);
        }
        // Has to follow the trimming, because AddHoldSubtotals sums whatever rows the grid holds
        // and would count leftovers of the previous answer.
        if ((function == ServerFunction::QueryHolds || function == 150301) && ShowHoldSubtotals) {
            AddHoldSubtotals(grid);
        }
        if (function == ServerFunction::QueryTrades) {
            DealTotals();
        }
    }
    // The batch update has ended and the append tag is 0 before the host sorts.
    switch (function) {
    case ServerFunction::QueryEntrusts:
    case 0:
        host_.SortGrid(grid, grid->objectName());
        grid->setActiveRowShow(grid->cell(0, 1).isEmpty());
        if (function == 0) {
            EntrustTotals();
        }
        break;
    case ServerFunction::QueryTrades:
        host_.SortGrid(grid, grid->objectName());
        break;
    // The two hold lists are sorted under fixed names, whatever the object name of the grid passed
    // in.
    case ServerFunction::QueryHolds:
        host_.SortGrid(grid, QStringLiteral("AdvGridQueryHold"));
        break;
    case 150301:
        host_.SortGrid(grid, QStringLiteral("AdvGridQueryHoldF"));
        break;
    default:
        break;
    }
}

// Unlike FillPaged, a fresh fill blanks the old rows before it writes, so an answer that stops
// halfway leaves no older entries below the new ones.
void TRCCommnGrid::FillMoneyFlow(StringGrid* grid, TBizUnpacker& reader) {
    const TradeGridLayout& layout = *TradeGridLayoutFor(ServerFunction::QueryFundFlow);
    const int n = reader.GetRecordCount();
    {
        FillScope scope(grid);
        const int remembered = grid->currentRow();
        int s = 1;
        if (IsAppending(grid)) {
            ControlTag::setTag(grid, 0);
            s = grid->rowCount();
            if (n > 0) {
                grid->addRow();
            }
        } else {
            grid->clearRows(1, grid->rowCount() - 1);
            CutToRows(grid, 1);
        }
        struct CursorGuard {
            StringGrid* grid;
            int row;
            ~CursorGuard() { RestoreCursor(grid, row); }
        } cursor{grid, remembered};
        for (int k = 0; k < n; ++k) {
            // The two values are not used here. Reading them makes a record without valid balances
            // throw before anything is written to its row.
            FieldFloat(reader, "post_balance");
            FieldFloat(reader, "occur_balance");
            WriteRecord(grid, s + k, layout, reader);
            StorePosition(grid, layout, reader);
            // Adds a row only if another record follows, so the last record doesn't leave a blank
            // row behind it.
            if (k + 1 < n && grid->rowCount() < s + k + 2) {
                grid->addRow();
            }
            reader.Next();
        }
    }
    host_.SortGrid(grid, grid->objectName());
}

// Writes upside down: the first record of a page goes to its lowest row and the last to row 1.
// With 3 records the rows are 3, 2 and 1. Each further page is inserted above the earlier ones, so
// the order carries on over page borders.
void TRCCommnGrid::FillBankTransfers(StringGrid* grid, TBizUnpacker& reader) {
    const TradeGridLayout& layout = *TradeGridLayoutFor(ServerFunction::QueryTransferRequests);
    const int n = reader.GetRecordCount();
    {
        FillScope scope(grid);
        const int remembered = grid->currentRow();
        struct CursorGuard {
            StringGrid* grid;
            int row;
            ~CursorGuard() { RestoreCursor(grid, row); }
        } cursor{grid, remembered};
        // An empty hint marks the first page, which replaces the old list. A hint left by
        // StorePosition means this answer continues it.
        if (ControlTag::hint(grid).isEmpty()) {
            grid->clearRows(1, grid->rowCount() - 1);
            CutToRows(grid, 1);
            if (n > 0) {
                // The cut left one blank data row, so n - 1 more are enough here, while a
                // following page needs all n.
                grid->insertRows(1, n - 1);
            }
        } else if (n > 0) {
            grid->insertRows(1, n);
        }
        for (int k = 0; k < n; ++k) {
            WriteRecord(grid, n - k, layout, reader);
            StorePosition(grid, layout, reader);
            reader.Next();
        }
    }
    // A full page keeps its hint, and the next query is sent after the FillScope has closed. A
    // shorter page is the last: clearing the hint lets the next query start a new list instead of
    // adding to this one.
    if (n == kBankPageRows) {
        host_.QueryBankTransfers();
    } else if (StringGrid* bankGrid = host_.TradeGrid(QStringLiteral("AdvGridBankReq"))) {
        ControlTag::setHint(bankGrid, QString());
    }
}

// A history answer replaces the list from row 1. There is no append mode, no stored position and
// no return of the cursor.
void TRCCommnGrid::FillHisBankTransfers(StringGrid* grid, TBizUnpacker& reader) {
    const TradeGridLayout& layout = *TradeGridLayoutFor(ServerFunction::QueryHistoryTransfers);
    const int n = reader.GetRecordCount();
    FillScope scope(grid);
    for (int k = 0; k < n; ++k) {
        // The first pass grows the grid to n + 1 rows, header included; for later records the
        // condition is already false.
        while (n >= grid->rowCount()) {
            grid->addRow();
        }
        WriteRecord(grid, k + 1, layout, reader);
        reader.Next();
    }
    if (n < grid->rowCount()) {
        if (n == 0) {
            grid->clearRows(1, 1);
        }
        CutToRows(grid, n);
    }
}

// Writes the captions of a grid that has no header row: captions stand in columns 0 and 2, and
// FillFunds puts the values in columns 1 and 3. The seven rows set here are the least that
// FillFunds accepts.
void TRCCommnGrid::InitFundGrid(StringGrid* grid, const CommFiledFlags& flags) {
    if (!grid) {
        return;
    }
    grid->beginUpdate();
    if (grid->rowCount() < 7) {
        grid->setRowCount(7);
    }
    static const char* const kLeft[] = {"客户风险率", "期初权益", "当前权益",
                                        "可用资金",   "可取资金", "质押金额"};
    static const char* const kRight[] = {"平仓盈亏(盯/浮)", "持仓盈亏(盯/浮)", "总盈亏",
                                         "持仓保证金", "挂单冻结"};
    for (int row = 0; row < 6; ++row) {
        grid->setCell(0, row, Dict(kLeft[row]));
    }
    // An empty caption here, or in row 5 of column 2, is also a switch: FillFunds shows the value
    // only where the caption has text.
    grid->setCell(0, 6, flags[3] ? Dict("交易所风险率") : QString());
    for (int row = 0; row < 5; ++row) {
        grid->setCell(2, row, Dict(kRight[row]));
    }
    grid->setCell(2, 5, flags[2] ? Dict("手续费") : QString());
    grid->endUpdate();
}

// Uses the first record only, and leaves the grid untouched if there is none or if the grid is
// smaller than 7 rows by 4 columns. The captions must already be there, since two of them decide
// whether their values are shown.
void TRCCommnGrid::FillFunds(StringGrid* grid, TBizUnpacker& reader) {
    if (reader.GetRecordCount() < 1 || grid->rowCount() < 7 || grid->columnCount() < 4) {
        return;
    }
    FillScope scope(grid);
    for (int row = 0; row < grid->rowCount(); ++row) {
        grid->setCell(1, row, QString());
    }
    // Asked on each fill, so a changed setting alters the captions, the column width and the
    // ratios together.
    const bool inverted = host_.InvertedRiskRatio();
    const double rights = FieldFloat(reader, "rights_balance");
    grid->sizeColumn(0, inverted ? 120 : 110);
    grid->setCell(0, 0, inverted ? Dict("客户风险率(倒置)") : Dict("客户风险率"));
    grid->setCell(1, 0, RiskRatio(rights, FieldFloat(reader, "bail_balance"), inverted));
    if (!grid->cell(0, 6).isEmpty()) {
        grid->setCell(0, 6, inverted ? Dict("交易所风险率(倒置)") : Dict("交易所风险率"));
        grid->setCell(1, 6, RiskRatio(rights, FieldFloat(reader, "exch_bail_balance"), inverted));
    }
    // Goes to rows 1 to 5, so the order has to follow the captions of InitFundGrid from the second
    // one on.
    static const char* const kValues[] = {"pre_rights_balance", "rights_balance", "enable_balance",
                                          "fetch_balance", "futu_impawn_balance"};
    for (int i = 0; i < 5; ++i) {
        grid->setCell(1, i + 1, GridMoney(FieldFloat(reader, kValues[i])));
    }
    const double drop = FieldFloat(reader, "real_drop");
    const double dropFloat = FieldFloat(reader, "real_drop_float");
    const double profit = FieldFloat(reader, "hold_profit");
    const double profitFloat = FieldFloat(reader, "hold_profit_float");
    const QString slash = QStringLiteral("/");
    // Each pair shows the plain value before the slash and the "float" value after it. The total
    // adds like to like: drops of 100 and 80 with hold profits of 50 and 65 give totals of 150 and
    // 145.
    grid->setCell(3, 0, GridMoney(drop) + slash + GridMoney(dropFloat));
    grid->setCell(3, 1, GridMoney(profit) + slash + GridMoney(profitFloat));
    grid->setCell(3, 2, GridMoney(profit + drop) + slash + GridMoney(profitFloat + dropFloat));
    grid->setCell(3, 3, GridMoney(FieldFloat(reader, "bail_balance")));
    grid->setCell(3, 4, GridMoney(FieldFloat(reader, "real_hold_balanceA")));
    if (!grid->cell(2, 5).isEmpty()) {
        grid->setCell(3, 5, GridMoney(FieldFloat(reader, "frozen_fare")));
    }
}

// Condenses the answer to one row, or to two if both hedge types 0 and 1 occur. Buy and sell
// records of the same type share a row and fill different columns of it, so each record writes
// only its own side.
void TRCCommnGrid::FillLockHolds(StringGrid* grid, TBizUnpacker& reader) {
    FillScope scope(grid);
    if (grid->rowCount() > 1) {
        grid->clearRows(1, grid->rowCount() - 1);
    }
    const bool hasHedge = reader.FieldExists("hedge_type");
    int current = IsAppending(grid) ? grid->rowCount() : 1;
    int speculationRow = 0;
    int hedgeRow = 0;
    int assigned = 0;
    bool bothKinds = false;
    const int n = reader.GetRecordCount();
    for (int k = 0; k < n; ++k) {
        if (hasHedge) {
            const long long hedge = FieldInt(reader, "hedge_type");
            // Refers to the row number kept for this type, where 0 means none yet. Rows are given
            // in order of appearance: if type 1 comes first it takes row 1 and type 0 takes row 2.
            // Other types claim no row and write to the current one.
            int& row = hedge == 1 ? hedgeRow : speculationRow;
            if (hedge == 0 || hedge == 1) {
                if (row == 0) {
                    row = ++assigned;
                    grid->addRow();
                }
                current = row;
            }
            bothKinds = speculationRow != 0 && hedgeRow != 0;
        }
        const long long bs = FieldInt(reader, "entrust_bs");
        for (int column = 0; column < grid->columnCount(); ++column) {
            switch (grid->column(column).tag) {
            case 0:
                grid->setCell(column, current, FieldQText(reader, "contract_code").trimmed());
                break;
            case 1:
            case 2:
                // The column Tags 1 and 2 equal the direction codes, so a record fills the column
                // of its own direction and leaves the other as it was.
                if (bs == grid->column(column).tag) {
                    grid->setCell(column, current,
                                  QString::asprintf("%10.0f", FieldFloat(reader, "enable_amount")));
                }
                break;
            case 3:
                if (hasHedge) {
                    const long long hedge = FieldInt(reader, "hedge_type");
                    grid->setCell(column, current,
                                  hedge == 0   ? Dict("投机")
                                  : hedge == 1 ? Dict("套保")
                                               : grid->cell(column, current));
                    grid->sizeColumn(column, 70);
                } else {
                    grid->setCell(column, current, QString());
                    // Without hedge types in the answer the column is hidden by a width of 0; the
                    // branch above brings it back to 70 when they are present.
                    grid->sizeColumn(column, 0);
                }
                break;
            case 4:
            case 5:
                // Tags 4 and 5 stand for directions 1 and 2, hence the 3 taken off. The cells are
                // filled although the columns have no width.
                if (bs == grid->column(column).tag - 3) {
                    grid->setCell(
                        column, current,
                        QString::asprintf("%10.0f", FieldFloat(reader, "today_open_amount")));
                }
                grid->sizeColumn(column, 0);
                break;
            default:
                break;
            }
        }
        reader.Next();
    }
    // Each new type added a row, which can leave one too many, so the grid is cut to the rows
    // really used.
    CutToRows(grid, bothKinds ? 2 : 1);
}

// Sums the holdings by side from the cell texts and writes them to a buy row and a sell row. An
// existing pair is updated where it stands, so calling this again doesn't add rows. A grid whose
// first data cell is empty has no holdings and gets no subtotals.
void TRCCommnGrid::AddHoldSubtotals(StringGrid* grid) {
    if (!grid || grid->rowCount() <= 1) {
        return;
    }
    const int codeColumn = grid->columnByName(QStringLiteral("ContractCode"));
    const int bsColumn = grid->columnByName(QStringLiteral("EntrustBS"));
    if (codeColumn < 0 || grid->cell(0, 1).isEmpty()) {
        return;
    }
    const QString buyLabel = Dict("买持小计");
    const QString sellLabel = Dict("卖持小计");
    auto [buyRow, sellRow] = SubtotalRows(*grid, codeColumn, buyLabel, sellLabel);
    static constexpr int kIntTags[] = {2, 3, 4, 5};
    constexpr int kMoneyTag = 7;
    long long sums[2][4] = {};
    double money[2] = {};
    for (int row = 1; row < grid->rowCount(); ++row) {
        // The subtotal rows are left out, or a repeated call would add the old totals to the new
        // ones.
        if (row == buyRow || row == sellRow) {
            continue;
        }
        const QString bs = bsColumn < 0 ? QString() : grid->cell(bsColumn, row);
        // Index 0 collects the rows whose direction text maps to code 1, and index 1 collects all
        // others.
        const int side =
            Q(TBusinessToolKit::BsCode(bs.trimmed().toStdString())) == QStringLiteral("1") ? 0 : 1;
        for (int i = 0; i < 4; ++i) {
            const int column = grid->columnByTag(kIntTags[i]);
            if (column >= 0) {
                sums[side][i] += ToInt(grid->cell(column, row));
            }
        }
        const int moneyColumn = grid->columnByTag(kMoneyTag);
        const QString amount = moneyColumn < 0 ? QString() : grid->cell(moneyColumn, row);
        if (!amount.isEmpty()) {
            try {
                // The amounts are read back from their formatted text, so the subtotal is the sum
                // of the values as shown.
                money[side] += TToolKit::ParseAmount(amount.toStdString());
            } catch (const std::invalid_argument&) {
                // A cell without an amount adds nothing.
            }
        }
    }
    grid->beginUpdate();
    // A grid left with only one of the two rows gets a fresh pair.
    if (buyRow < 0 || sellRow < 0) {
        // At most one of the two rows exists at this point, so the first removal can't shift the
        // index used by the second.
        if (buyRow > 0) {
            grid->removeRows(buyRow, 1);
        }
        if (sellRow > 0) {
            grid->removeRows(sellRow, 1);
        }
        grid->insertRows(1, 2);
        buyRow = 1;
        sellRow = 2;
        grid->setCell(codeColumn, buyRow, buyLabel);
        grid->setCell(codeColumn, sellRow, sellLabel);
    }
    const int rows[2] = {buyRow, sellRow};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            const int column = grid->columnByTag(kIntTags[i]);
            if (column >= 0) {
                grid->setCell(column, rows[side], QString::number(sums[side][i]));
            }
        }
        const int moneyColumn = grid->columnByTag(kMoneyTag);
        if (moneyColumn >= 0) {
            grid->setCell(moneyColumn, rows[side], GridMoney(money[side]));
        }
    }
    grid->endUpdate();
}

// Acts only when both rows are found; a grid with one of them or none stays as it is.
void TRCCommnGrid::RemoveHoldSubtotals(StringGrid* grid) {
    if (!grid) {
        return;
    }
    const int codeColumn = grid->columnByName(QStringLiteral("ContractCode"));
    if (codeColumn < 0) {
        return;
    }
    const QString buyLabel = Dict("买持小计");
    const QString sellLabel = Dict("卖持小计");
    const auto [buyRow, sellRow] = SubtotalRows(*grid, codeColumn, buyLabel, sellLabel);
    if (buyRow < 0 || sellRow < 0) {
        return;
    }
    grid->beginUpdate();
    grid->removeRows(buyRow, 1);
    // Removing the buy row moves everything below it up by one. With buy at 1 and sell at 2, the
    // sell row is at 1 afterwards; if a sort put sell above buy, its index still holds.
    grid->removeRows(sellRow > buyRow ? sellRow - 1 : sellRow, 1);
    grid->endUpdate();
}

// Looks an order number up through an index kept for each grid. A remembered row is trusted only
// if it still exists and its cell still shows the number; otherwise the index is built again from
// the grid. A number that is not in the grid costs a full rebuild and gives -1.
int TRCCommnGrid::FindEntrustRow(StringGrid* grid, int column, const QString& entrustNo) {
    QHash<QString, int>& index = entrustRows_[grid];
    const auto cached = index.constFind(entrustNo);
    if (cached != index.constEnd() && cached.value() < grid->rowCount() &&
        grid->cell(column, cached.value()) == entrustNo) {
        return cached.value();
    }
    // Rows move (fills, sorting, paging): the index is rebuilt from the grid.
    index.clear();
    // Runs from the bottom up because a later insert replaces an earlier one: if a number occurs
    // twice, the upper row is the one kept.
    for (int row = grid->rowCount() - 1; row >= 1; --row) {
        index.insert(grid->cell(column, row), row);
    }
    const auto found = index.constFind(entrustNo);
    return found == index.constEnd() ? -1 : found.value();
}

// Applies an order return to its row without a new query. Empty texts mean no news for that cell.
// The result says whether the row was found, not whether a cell changed, so a refused status still
// gives true.
bool TRCCommnGrid::UpdateEntrustRow(StringGrid* grid, long long entrustNo,
                                    const QString& statusText, const QString& filledAmount,
                                    const QString& confirmNo) {
    if (!grid) {
        return false;
    }
    const int noColumn = grid->columnByName(QStringLiteral("EntrustNo"));
    if (noColumn < 0) {
        return false;
    }
    const int row = FindEntrustRow(grid, noColumn, QString::number(entrustNo));
    if (row < 1) {
        return false;
    }
    // Each changed cell repaints itself; a whole-grid batch would repaint every row.
    const int statusColumn = grid->columnByName(QStringLiteral("Status"));
    if (statusColumn >= 0 && !statusText.isEmpty()) {
        // The cell holds the translated name, so it is turned back into its code before the two
        // states can be compared.
        const QString current = EntrustStatusName(grid->cell(statusColumn, row));
        const QString next = statusText.left(1);
        if (AcceptStatusChange(current, next)) {
            const std::string name = TBusinessToolKit::StatusName(next.at(0).toLatin1(), "2006");
            grid->setCell(statusColumn, row, Dict(Q(name).trimmed()));
        }
    }
    // An order's filled lots only grow: a late return of fewer lots would leave the row
    // partly filled with its whole amount open, and a reprice would offer too many lots.
    if (!filledAmount.isEmpty()) {
        const int column = grid->columnByName(QStringLiteral("RealAmount"));
        // With 5 lots shown, a return of 3 is ignored, while 5 or 8 is written.
        if (column >= 0 && ToInt(filledAmount) >= ToInt(grid->cell(column, row))) {
            grid->setCell(column, row, filledAmount);
        }
    }
    if (!confirmNo.isEmpty() && grid->objectName() == QStringLiteral("AdvGridQueryEntrust")) {
        const int column = grid->columnByName(QStringLiteral("ConfirnSerial"));
        if (column >= 0) {
            grid->setCell(column, row, confirmNo);
        }
    }
    return true;
}

// Adds the order numbers of all cancelable rows to the caller's list, which is not emptied first,
// and returns the largest of them, or "-1" if there is none. A null grid stands for
// "AdvGridEntrust".
QString TRCCommnGrid::CollectCancelable(StringGrid* grid, QStringList& entrustNos) {
    if (!grid) {
        grid = host_.TradeGrid(QStringLiteral("AdvGridEntrust"));
    }
    QString result = QStringLiteral("-1");
    if (!grid) {
        return result;
    }
    const int statusColumn = grid->columnByName(QStringLiteral("Status"));
    const int noColumn = grid->columnByName(QStringLiteral("EntrustNo"));
    if (statusColumn < 0 || noColumn < 0) {
        return result;
    }
    // The cells hold translated names and are compared whole, so the list is translated in the
    // same way on each call.
    const QStringList cancelable = {Dict("未报"), Dict("已报"), Dict("部成"), Dict("撤废")};
    long long largest = -1;
    for (int row = 1; row < grid->rowCount(); ++row) {
        if (!cancelable.contains(grid->cell(statusColumn, row))) {
            continue;
        }
        const QString no = grid->cell(noColumn, row);
        entrustNos << no;
        bool ok = false;
        const long long value = no.trimmed().toLongLong(&ok);
        // Numbers are compared by value, not as text, so 1000 ranks above 999. Text that is no
        // number stays in the list but can't become the result.
        if (ok && value > largest) {
            largest = value;
            result = no;
        }
    }
    return result;
}

// The table also decides which grids may be exported: for any other name the result is empty, and
// ExportToCsv gives -1.
QString TRCCommnGrid::ExportName(const QString& gridName) {
    struct Name {
        const char* grid;
        const char* file;
    };
    static const Name kNames[] = {
        {"AdvGridQueryEntrust", "委托查询"},        {"AdvGridQueryBusin", "成交查询"},
        {"AdvGridQueryHold", "持仓查询"},           {"AdvGridQueryHoldF", "持仓查询"},
        {"AdvGridQueryHisEntrust", "历史委托查询"}, {"AdvGridQueryHisBusin", "历史成交查询"},
        {"AdvGridQueryHisBank", "历史转账查询"},
    };
    for (const Name& name : kNames) {
        if (gridName == QLatin1String(name.grid)) {
            return Dict(name.file) + QStringLiteral(".csv");
        }
    }
    return {};
}

// Starts at row 0, so the headers form the first line. Columns of width 0 or without a header are
// left out in every row alike, which keeps the fields aligned. Each field is followed by a comma,
// the last one too: "a,b,".
QStringList TRCCommnGrid::ExportLines(const StringGrid& grid) {
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QString line;
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (grid.columnWidthOf(column) == 0 || grid.headerText(column).isEmpty()) {
                continue;
            }
            line += CsvCell(grid.cell(column, row));
            line += QLatin1Char(',');
        }
        lines << line;
    }
    return lines;
}

// Returns 1 when the file is written, 0 when the user cancels or the file can't be opened or
// written, and -1 when there is no grid or its name has no export title.
int TRCCommnGrid::ExportToCsv(StringGrid* grid) {
    if (!grid) {
        return -1;
    }
    const QString proposed = ExportName(grid->objectName());
    if (proposed.isEmpty()) {
        return -1;
    }
    const QString path = FileDialogService::current().saveFileName(
        grid->window(), QString(), proposed, QStringLiteral("*.csv"));
    if (path.isEmpty()) {
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return 0;
    }
    for (const QString& line : ExportLines(*grid)) {
        QByteArray bytes = GbkText::fromQString(line);
        // The file is opened without text mode, so the line end is written out in full here and is
        // not translated.
        bytes += "\r\n";
        if (file.write(bytes) != bytes.size()) {
            return 0;
        }
    }
    // QFile buffers its writes, so a full disk may show only now; the flush result decides between
    // success and failure.
    return file.flush() ? 1 : 0;
}

// The decimals come from the price step if one is given, else from the host's contract list, and
// are 3 if the contract is not listed. A step of 0.2 is printed as "0.200", cut to "0.2" and gives
// one decimal.
QString TRCCommnGrid::FormatPriceByStep(const QString& contractCode, double value,
                                        double priceStep) const {
    int decimals = 3;
    if (priceStep != 0) {
        QString step = QString::asprintf("%.3f", std::fabs(priceStep));
        // The decimal point stops the cutting, so a step of 10 ends as "10." with no decimals and
        // keeps its own zero.
        while (step.endsWith(QLatin1Char('0'))) {
            step.chop(1);
        }
        const int dot = step.indexOf(QLatin1Char('.'));
        decimals = dot < 0 ? 0 : static_cast<int>(step.size()) - dot - 1;
    } else {
        // The code is looked up as a whole entry: "c2405" never matches "sc2405". A
        // combination is in no entry; its prices step as its first leg's do.
        const QString code =
            QString::fromStdString(TBusinessToolKit::FirstLeg(contractCode.trimmed().toStdString()))
                .trimmed()
                .toUpper();
        for (const QString& line : host_.ContractList()) {
            if (TToolKit::GetSubField(line, 1, QLatin1Char(',')).trimmed().toUpper() != code) {
                continue;
            }
            bool ok = false;
            const int fromFile =
                TToolKit::GetSubField(line, 9, QLatin1Char(',')).trimmed().toInt(&ok);
            // A missing, unreadable or negative entry falls back to 3, and larger ones are limited
            // to 10. The first line with the code decides.
            decimals = ok && fromFile >= 0 ? std::min(fromFile, 10) : 3;
            break;
        }
    }
    return QString::asprintf("%.*f", decimals, value);
}

// The code is the index into the table, so "3" gives "止盈定单". Blank, unreadable or out-of-range
// codes show the first name.
QString TRCCommnGrid::EntrustPropName(const QString& code) {
    static const char* const kNames[] = {"限价单",       "市价单",       "止损定单", "止盈定单",
                                         "限价止损定单", "限价止盈定单", "止损",     "组合定单"};
    bool ok = false;
    const int value = code.trimmed().toInt(&ok);
    const int index = ok && value >= 0 && value < 8 ? value : 0;
    return Dict(kNames[index]);
}

// Works as EntrustPropName does, with ten entries: "7" gives "跨期套利", and an unknown code the first
// name. The order of the table must not change.
QString TRCCommnGrid::WeaveTypeName(const QString& code) {
    static const char* const kNames[] = {
        "基本订单",     "套利定单", "组合定单", "批量定单",   "期权执行申请定单",
        "双边报价定单", "互换订单", "跨期套利", "跨品种套利", "期权垂直买权套利"};
    bool ok = false;
    const int value = code.trimmed().toInt(&ok);
    const int index = ok && value >= 0 && value < 10 ? value : 0;
    return Dict(kNames[index]);
}

// Goes from the shown name to the status code, the reverse of what UpdateEntrustRow writes. Names
// are compared in translation. An unknown or empty name gives "-", for which AcceptStatusChange
// has no rule, so any new status may replace it.
QString TRCCommnGrid::EntrustStatusName(const QString& statusName) {
    struct Status {
        const char* name;
        const char* code;
    };
    static const Status kStatus[] = {
        {"未报", "0"}, {"待报", "1"}, {"已报", "2"},     {"已报待撤", "3"}, {"部成待撤", "4"},
        {"部撤", "5"}, {"已撤", "6"}, {"部成", "7"},     {"已成", "8"},     {"废单", "9"},
        {"正报", "C"}, {"撤废", "D"}, {"单腿成交", "G"}, {"待确认", "W"},
    };
    for (const Status& status : kStatus) {
        if (statusName == Dict(status.name)) {
            return QString::fromLatin1(status.code);
        }
    }
    return QStringLiteral("-");
}

// Returns from the server may arrive out of order, and this keeps an older state from overwriting
// a newer one. Each rule lists the new codes refused for a current code: from "7" a change to "2"
// is refused, and one to "8" is taken. The codes with nullptr are final and accept only
// themselves.
bool TRCCommnGrid::AcceptStatusChange(const QString& currentCode, const QString& newCode) {
    struct Rule {
        const char* current;
        const char* refused; // nullptr: only the same code
    };
    static const Rule kRules[] = {
        {"8", nullptr}, {"6", nullptr}, {"5", nullptr}, {"9", nullptr},
        {"D", nullptr}, {"2", "01C"},   {"1", "0"},     {"3", "1C"},
        {"4", "27"},    {"7", "012C"},  {"C", "01"},
    };
    for (const Rule& rule : kRules) {
        if (currentCode != QLatin1String(rule.current)) {
            continue;
        }
        if (!rule.refused) {
            return newCode == currentCode;
        }
        // The test for empty has to come first, because contains() is true for an empty text and
        // would refuse it.
        return newCode.isEmpty() || !QString::fromLatin1(rule.refused).contains(newCode);
    }
    // Codes without a rule, such as "0", "G" or "W", accept any change.
    return true;
}

// Counts the lots and deals of the trade grid for five labels, looked up by name; a label the host
// doesn't have is skipped. Slot 0 holds the total and slots 1 to 4 the exchanges in the order of
// kExchanges.
void TRCCommnGrid::DealTotals() {
    StringGrid* grid = host_.TradeGrid(QStringLiteral("AdvGridQueryBusin"));
    if (!grid) {
        return;
    }
    const int exchColumn = grid->columnByName(QStringLiteral("ExchType"));
    const int amountColumn = grid->columnByName(QStringLiteral("RealAmount"));
    static const char* const kExchanges[] = {"F1", "F2", "F3", "F4"};
    long long lots[5] = {};
    int counts[5] = {};
    for (int row = 1; row < grid->rowCount(); ++row) {
        const QString exch = exchColumn < 0 ? QString() : grid->cell(exchColumn, row);
        // The first row without an exchange ends the count, so the blank row left by an empty
        // answer is not taken for a deal.
        if (exch.isEmpty()) {
            break;
        }
        const int amount = amountColumn < 0 ? 0 : ToInt(grid->cell(amountColumn, row));
        lots[0] += amount;
        ++counts[0];
        for (int i = 0; i < 4; ++i) {
            // A deal of an exchange outside the table counts in the total only, so the four parts
            // may add up to less.
            if (exch.trimmed() == QLatin1String(kExchanges[i])) {
                lots[i + 1] += amount;
                ++counts[i + 1];
            }
        }
    }
    if (QLabel* label = host_.TradeLabel(QStringLiteral("lblTotalBusin"))) {
        label->setText(Message(QStringLiteral("累计：%1手(%2笔)")).arg(lots[0]).arg(counts[0]));
    }
    // Labels and names go by index and have to keep the order of kExchanges: "F1" fills the first
    // of each.
    static const char* const kLabels[] = {"lblZZBusin", "lblDLBusin", "lblSHBusin", "lblZJBusin"};
    static const char* const kNames[] = {"郑州", "大连", "上海", "中金"};
    for (int i = 0; i < 4; ++i) {
        if (QLabel* label = host_.TradeLabel(QLatin1String(kLabels[i]))) {
            label->setText(Message(QStringLiteral("%1：%2(%3)"))
                               .arg(Dict(kNames[i]))
                               .arg(lots[i + 1])
                               .arg(counts[i + 1]));
        }
    }
}

// Sums ordered and filled lots over the whole grid, not just the latest answer, and finds its
// columns by Tag instead of by name.
void TRCCommnGrid::EntrustTotals() {
    StringGrid* grid = host_.TradeGrid(QStringLiteral("AdvGridQueryEntrust"));
    if (!grid) {
        return;
    }
    const int entrustColumn = grid->columnByTag(6);
    const int realColumn = grid->columnByTag(7);
    long long entrusted = 0;
    long long filled = 0;
    int count = 0;
    for (int row = 1; row < grid->rowCount(); ++row) {
        const QString entrust = entrustColumn < 0 ? QString() : grid->cell(entrustColumn, row);
        // A row counts as an order only if its amount cell has text, so a blank row adds nothing;
        // an amount of "0" still counts.
        if (!entrust.isEmpty()) {
            entrusted += ToInt(entrust);
            ++count;
        }
        const QString real = realColumn < 0 ? QString() : grid->cell(realColumn, row);
        if (!real.isEmpty()) {
            filled += ToInt(real);
        }
    }
    if (QLabel* label = host_.TradeLabel(QStringLiteral("lblcount"))) {
        label->setText(Message(QStringLiteral("累计[%1]")).arg(count));
    }
    if (QLabel* label = host_.TradeLabel(QStringLiteral("lblEntrustHand"))) {
        label->setText(Message(QStringLiteral("委手：%1")).arg(entrusted));
        // Paints the label at once instead of waiting for the event loop to come round.
        label->repaint();
    }
    if (QLabel* label = host_.TradeLabel(QStringLiteral("lblBusinessHand"))) {
        label->setText(Message(QStringLiteral("成手：%1")).arg(filled));
        label->repaint();
    }
}
