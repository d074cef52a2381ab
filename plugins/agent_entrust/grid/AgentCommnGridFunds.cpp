/*
 * Shows the account's funds as a fixed panel inside a StringGrid and colours the position grid.
 * InitFundGrid writes the labels in columns 0 and 2, and FillFunds then writes the figures of an
 * answer beside them. An optional row whose label is empty gets no figure, so InitFundGrid has to
 * run first. The colour and drawing code keeps no figures of its own: it reads the cell texts back
 * and relies on the "%" and "/" that FillFunds writes.
 */
#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "AgentCommnGrid.h"
#include "AgentHostRecords.h"
#include "BizPacket.h"
#include "ColorText.h"
#include "GridCellStyle.h"
#include "StringGrid.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

QString FundsDictionary(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

QString FundsAmountText(double value) {
    return QString::fromStdString(TToolKit::FormatAmount(value));
}

// RiskRatio divides only by amounts that fail this test, so an equity or margin of 0.000001 counts
// as zero instead of giving a huge percentage.
bool IsZero(double value) {
    return std::fabs(value) < 0.00001;
}

QString Percent(double value) {
    return QString::number(value, 'f', 2) + QLatin1Char('%');
}

// The plain ratio shows this for negative equity, or for zero equity with a margin; the inverted
// one shows it for zero margin when equity is not negative. GetFundCellColor parses it like any
// other percentage.
const QString kNoRisk = QStringLiteral("99999999.99%");
const QString kZeroRisk = QStringLiteral("0.00%");

// Margin over equity; inverted, equity over margin.
QString RiskRatio(double equity, double margin, bool inverted) {
    // Margin 50000 on equity 200000 gives 25.00% here and 400.00% inverted. The order of the tests
    // matters: negative equity is settled first, and zero margin comes before zero equity, so an
    // account with neither shows 0.00%.
    if (!inverted) {
        if (equity < 0)
            return kNoRisk;
        if (IsZero(margin))
            return kZeroRisk;
        if (IsZero(equity))
            return kNoRisk;
        return Percent(margin / equity * 100);
    }
    if (equity < 0)
        return kZeroRisk;
    if (IsZero(equity))
        return IsZero(margin) ? kNoRisk : kZeroRisk;
    if (IsZero(margin))
        return kNoRisk;
    return Percent(equity / margin * 100);
}

// Amounts carry thousands separators: read them back whole, 0 for anything else.
double CellNumber(const QString& text) {
    try {
        return TToolKit::ParseAmount(text.trimmed().toStdString());
    } catch (const std::exception&) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok ? value : 0;
    }
}

// A label column at least as wide as it is designed, and as its labels need.
void FitFundLabels(StringGrid& grid, int column, int designed) {
    if (column >= grid.columnCount())
        return;
    const QFont font = grid.column(column).font ? *grid.column(column).font : grid.font();
    // Starting from the designed width rather than the present one lets the column shrink again
    // when its labels become shorter.
    int width = designed;
    for (int row = 1; row < grid.rowCount(); ++row)
        if (const QString label = grid.cell(column, row); !label.isEmpty())
            width = std::max(width, grid.cellWidthToShow(label, font));
    grid.sizeColumn(column, width);
}

} // namespace

QString TRCCommnGrid::FundCell(const StringGrid& grid, int column, int row) {
    return grid.cell(column, row + 1);
}

void TRCCommnGrid::SetFundCell(StringGrid& grid, int column, int row, const QString& text) {
    grid.setCell(column, row + 1, text);
}

void TRCCommnGrid::InitFundGrid(StringGrid& grid) {
    // Comes first because it also grows the grid to the eight rows that the labels are written
    // into.
    ClearFundGrid(grid);
    static const char* const kLeft[] = {"客户风险率", "期初权益", "当前权益",
                                        "可用资金",   "可取资金", "质押金额"};
    static const char* const kRight[] = {"平仓盈亏(盯/浮)", "持仓盈亏(盯/浮)", "总盈亏",
                                         "持仓保证金", "挂单冻结"};
    for (int row = 0; row < 6; ++row)
        SetFundCell(grid, 0, row, FundsDictionary(kLeft[row]));
    for (int row = 0; row < 5; ++row)
        SetFundCell(grid, 2, row, FundsDictionary(kRight[row]));
    // The fee row hangs on flag 2, the exchange ratio row on flag 3. Writing an empty text when a
    // flag is off also removes a label left by an earlier call.
    SetFundCell(grid, 2, 5, records_.CommFiledFlag(2) ? FundsDictionary("手续费") : QString());
    SetFundCell(grid, 0, 6,
                records_.CommFiledFlag(3) ? FundsDictionary("交易所风险率") : QString());
    for (const int column : {0, 2})
        if (column < grid.columnCount())
            FitFundLabels(grid, column, grid.column(column).designWidth);
}

void TRCCommnGrid::ClearFundGrid(StringGrid& grid) {
    if (grid.rowCount() < 8)
        grid.setRowCount(8);
    // Column 2 holds labels and looks like one.
    if (grid.columnCount() > 2)
        grid.setColumnColors(2, grid.palette().color(QPalette::Button), QColor());
    for (int row = 0; row <= 6; ++row)
        SetFundCell(grid, 1, row, QString());
    for (int row = 0; row <= 5; ++row)
        SetFundCell(grid, 3, row, QString());
}

void TRCCommnGrid::FillFunds(StringGrid& grid, TBizUnpacker& data) {
    if (data.GetRecordCount() <= 0)
        return;
    grid.beginUpdate();
    try {
        for (int row = 0; row <= 6; ++row)
            SetFundCell(grid, 1, row, QString());
        data.First();
        // An empty field counts as 0; text that is no number throws and ends the fill through the
        // catch below.
        const auto number = [&](const char* name) {
            const BizValue& value = data.GetField(name)->GetValue();
            if (value.toString().empty())
                return 0.0;
            const std::optional<double> parsed = value.toFloat();
            if (!parsed)
                throw std::invalid_argument(name);
            return *parsed;
        };
        // The fields are read before any figure is written, so one that does not parse leaves
        // column 1 blank and column 3 with its former texts.
        const double preRights = number("pre_rights_balance");
        const double equity = number("rights_balance");
        const double enable = number("enable_balance");
        const double fetch = number("fetch_balance");
        const double impawn = number("futu_impawn_balance");
        const double drop = number("real_drop");
        const double dropFloat = number("real_drop_float");
        const double holdProfit = number("hold_profit");
        const double holdProfitFloat = number("hold_profit_float");
        const double frozen = number("real_hold_balanceA");
        const double fare = number("frozen_fare");
        const double margin = number("bail_balance");
        const double exchangeMargin = number("exch_bail_balance");

        const bool inverted = records_.RiskRatioInverted();
        SetFundCell(grid, 0, 0, FundsDictionary(inverted ? "客户风险率(倒置)" : "客户风险率"));
        SetFundCell(grid, 1, 0, RiskRatio(equity, margin, inverted));
        if (!FundCell(grid, 0, 6).trimmed().isEmpty()) {
            SetFundCell(grid, 0, 6,
                        FundsDictionary(inverted ? "交易所风险率(倒置)" : "交易所风险率"));
            SetFundCell(grid, 1, 6, RiskRatio(equity, exchangeMargin, inverted));
        }
        // The inverted labels are longer, so the least width rises with them; they have to be in
        // the cells before this measures them.
        FitFundLabels(grid, 0, inverted ? 120 : 110);
        const double values[] = {preRights, equity, enable, fetch, impawn};
        for (int row = 1; row <= 5; ++row)
            SetFundCell(grid, 1, row, FundsAmountText(values[row - 1]));
        const auto pair = [](double left, double right) {
            return FundsAmountText(left) + QLatin1Char('/') + FundsAmountText(right);
        };
        // The _float figure stands right of the slash. DrawFundCell splits the text there and
        // colours the two halves separately.
        SetFundCell(grid, 3, 0, pair(drop, dropFloat));
        SetFundCell(grid, 3, 1, pair(holdProfit, holdProfitFloat));
        // The total adds closed and open results: a drop of 100 and a holdProfit of -30 give 70 on
        // the left, and the float figures are summed on their own.
        SetFundCell(grid, 3, 2, pair(holdProfit + drop, holdProfitFloat + dropFloat));
        SetFundCell(grid, 3, 3, FundsAmountText(margin));
        SetFundCell(grid, 3, 4, FundsAmountText(frozen));
        if (!FundCell(grid, 2, 5).trimmed().isEmpty())
            SetFundCell(grid, 3, 5, FundsAmountText(fare));
    } catch (const std::exception&) {
        // The cells written so far stay.
    }
    // Stands after the catch, so the update begun above is also ended when a field does not parse.
    grid.endUpdate();
}

void TRCCommnGrid::GetFundCellColor(const StringGrid& grid, int column, int row,
                                    GridCellStyle& style) const {
    const int fundRow = row - 1;
    if (column != 1)
        return;
    if (fundRow == 1 || fundRow == 2) {
        style.foreground = ColorText::FromBgr(128);
    } else if (fundRow == 0 || fundRow == 3) {
        // Fund row 3 takes its colour from the ratio in row 0, so both turn red together.
        // "125.30%" reads as 125.3: red in the plain form, black inverted. Exactly 100 is black in
        // both.
        const QString ratio = FundCell(grid, 1, 0);
        bool ok = false;
        double x = ratio.section(QLatin1Char('%'), 0, 0).trimmed().toDouble(&ok);
        if (!ok)
            x = 0;
        const bool red = records_.RiskRatioInverted() ? x < 100 : x > 100;
        style.foreground = red ? QColor(Qt::red) : QColor(Qt::black);
    }
}

void TRCCommnGrid::GetHoldCellColor(const StringGrid& grid, int column, int row,
                                    GridCellStyle& style) const {
    if (row < 1 || column < 0 || column >= grid.columnCount())
        return;
    const int tag = grid.column(column).tag;
    const QString text = grid.cell(column, row).trimmed();
    if (tag == 8 || tag == 9) {
        // The small addend makes zero, an empty cell and a rounding remainder such as -0.00005
        // count as profit; -0.01 gets the loss colour.
        style.foreground = CellNumber(text) + 0.0001 > 0 ? profitColor_ : loseColor_;
    } else if (tag == 1 && !text.isEmpty()) {
        if (text.contains(FundsDictionary("买")))
            style.foreground = ColorText::FromBgr(128);
        else if (text.contains(FundsDictionary("卖")))
            style.foreground = ColorText::FromBgr(32768);
        else
            style.foreground = Qt::black;
    }
    if (row % 2 == 0)
        style.background = ColorText::FromBgr(16448250);
}

bool TRCCommnGrid::DrawFundCell(StringGrid& grid, QPainter& painter, const QRect& rect, int column,
                                int row) const {
    const int fundRow = row - 1;
    if (column != 3 || fundRow < 0 || fundRow > 2)
        return false;
    const QString text = FundCell(grid, 3, fundRow).trimmed();
    const QFontMetrics metrics(grid.font());
    const int width = metrics.horizontalAdvance(text);
    int x = rect.right() - width - 3;
    // A text too wide for the cell widens the column for later paints. This paint still has the
    // old rectangle, so the text starts near its left edge.
    if (x < rect.left()) {
        grid.sizeColumn(3, width + 10);
        x = rect.left() + 7;
    }
    painter.fillRect(rect, Qt::white);
    painter.setFont(grid.font());
    const QString first = text.section(QLatin1Char('/'), 0, 0);
    const QString second =
        text.contains(QLatin1Char('/')) ? text.section(QLatin1Char('/'), 1) : QString();
    const auto colorOf = [&](const QString& part) {
        // Goes by the sign character alone, so a zero takes the profit colour.
        return part.startsWith(QLatin1Char('-')) ? loseColor_ : profitColor_;
    };
    const int baseline = rect.top() + 2 + metrics.ascent();
    painter.setPen(colorOf(first));
    painter.drawText(QPoint(x, baseline), first);
    const int firstWidth = metrics.horizontalAdvance(first);
    if (!text.contains(QLatin1Char('/')))
        return true;
    painter.setPen(Qt::black);
    // The slash gets a fixed space: it starts 1 pixel after the first part, and the second part
    // starts at 6.
    painter.drawText(QPoint(x + firstWidth + 1, baseline), QStringLiteral("/"));
    painter.setPen(colorOf(second));
    painter.drawText(QPoint(x + firstWidth + 6, baseline), second);
    return true;
}

void TRCCommnGrid::AttachColorEvents(StringGrid& fundGrid, StringGrid& holdGrid) {
    StringGrid* fund = &fundGrid;
    // The handlers hold this object and the grids by bare pointer, so this object must live as
    // long as the grids can call them.
    fundGrid.setCellColorHandler([this, fund](int column, int row, GridCellStyle& style) {
        GetFundCellColor(*fund, column, row, style);
    });
    fundGrid.setDrawCellHandler(
        [this, fund](QPainter& painter, const QRect& rect, int column, int row) {
            return DrawFundCell(*fund, painter, rect, column, row);
        });
    StringGrid* hold = &holdGrid;
    holdGrid.setCellColorHandler([this, hold](int column, int row, GridCellStyle& style) {
        GetHoldCellColor(*hold, column, row, style);
    });
}
