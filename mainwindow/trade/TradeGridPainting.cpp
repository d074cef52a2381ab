/*
 * Decides cell colours and paints the fund cells and sort arrows of the trade grids. The order and
 * holding functions recognise columns by tag, not position, so their tag numbers must agree with
 * the column tables. They fill a GridCellStyle in layers, text colour first, then the band and,
 * for orders, the selection, so the later background wins. The fund functions work with fixed rows
 * and columns instead, and DrawFundCell reports whether it painted the cell.
 */
#include "TradeGridPainting.h"

#include <QPainter>

#include "ColorText.h"
#include "GridCellStyle.h"
#include "StatusColors.h"
#include "StringGrid.h"
#include "UiThread.h"
#include "uTranslation.h"

namespace TradeGridPainting {

namespace {

constexpr int kStatusTagOfEntrust = 1;
constexpr int kStatusTagOfQueryEntrust = 9;
constexpr int kRiskColor = 255;
constexpr int kEquityColor = 128;
constexpr int kArrowGrey = 8421504;
constexpr int kFundPairColumn = 3;
constexpr int kFundValueColumn = 1;

bool IsActiveRow(const StringGrid& grid, int row) {
    return grid.activeRowShow() && grid.currentIndex().isValid() && row == grid.currentRow();
}

// Shades rows 2, 4, 6 and so on. The active row is skipped, so the band does not replace its
// background.
void Band(const StringGrid& grid, int row, GridCellStyle& style) {
    if (row % 2 == 0 && !IsActiveRow(grid, row)) {
        style.background = ColorText::FromBgr(kBandColor);
    }
}

// Only a leading minus counts as a loss, so "0.00" gets the profit colour.
QColor AmountColor(const ProfitLossColors& colors, const QString& amount) {
    return ColorText::FromBgr(amount.startsWith(QLatin1Char('-')) ? colors.lose : colors.profit);
}

// Reads the ratio from row 0, even when row 3 is being coloured. "85.3%" gives 85.3; without a
// percent sign left(-1) keeps the whole text, and text that is not a number gives 0.
double RiskPercent(const StringGrid& grid) {
    const QString ratio = grid.cell(kFundValueColumn, 0);
    bool ok = false;
    const double value = ratio.left(ratio.indexOf(QLatin1Char('%'))).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// Buy is tested first and wins if a text contains both words; a text with neither gets colour 0.
QColor SideColor(const QString& text) {
    if (text.contains(TransText(QStringLiteral("买"), '2'))) {
        return ColorText::FromBgr(kBuyColor);
    }
    if (text.contains(TransText(QStringLiteral("卖"), '2'))) {
        return ColorText::FromBgr(kSellColor);
    }
    return ColorText::FromBgr(0);
}

void GetEntrustCellColor(const StringGrid& grid, int activePage, const StatusColors& statusColors,
                         const QStringList* selection, int column, int row, GridCellStyle& style) {
    if (row < 1 || column < 0 || column >= grid.columnCount()) {
        return;
    }
    const int tag = grid.column(column).tag;
    // The page is needed because the two order tables number their columns differently: tag 9 is
    // the status in kEntrustQuery but the order property in kEntrust.
    if ((tag == kStatusTagOfEntrust && activePage == 0) ||
        (tag == kStatusTagOfQueryEntrust && activePage == 1)) {
        style.foreground = statusColors.GetStatusColor(grid.cell(column, row));
    } else if (tag == 3 || tag == 4) {
        const QString text = grid.cell(column, row);
        if (!text.isEmpty()) {
            style.foreground = SideColor(text);
        }
    }
    Band(grid, row, style);
    if (selection && !selection->isEmpty()) {
        const int entrustNo = grid.columnByName(QStringLiteral("EntrustNo"));
        if (entrustNo >= 0 && selection->contains(grid.cell(entrustNo, row))) {
            style.background = grid.activeRowColor();
        }
    }
}

void GetBandedCellColor(const StringGrid& grid, int, int row, GridCellStyle& style) {
    if (row >= 1) {
        Band(grid, row, style);
    }
}

void GetHoldCellColor(const StringGrid& grid, const ProfitLossColors& colors, int column, int row,
                      GridCellStyle& style) {
    if (row < 1 || column < 0 || column >= grid.columnCount()) {
        return;
    }
    const int tag = grid.column(column).tag;
    if (tag == 8 || tag == 9 || tag == 13) {
        // Unlike in AmountColor, a minus anywhere in the text counts as a loss.
        const bool loss = grid.cell(column, row).trimmed().contains(QLatin1Char('-'));
        style.foreground = ColorText::FromBgr(loss ? colors.lose : colors.profit);
    } else if (tag == 1) {
        const QString text = grid.cell(column, row);
        if (!text.isEmpty()) {
            style.foreground = SideColor(text);
        }
    }
    Band(grid, row, style);
}

// An invalid QColor means the cell has no colour of its own. Exactly 100 is not risky in either
// mode: normally 120 is and 80 is not, and the inverted ratio turns this round.
QColor FundCellColor(const StringGrid& grid, bool invertedRiskRatio, int column, int row) {
    if (column != kFundValueColumn) {
        return {};
    }
    switch (row) {
    case 0:
    case 3: {
        const double x = RiskPercent(grid);
        const bool risky = invertedRiskRatio ? x < 100.0 : x > 100.0;
        return ColorText::FromBgr(risky ? kRiskColor : 0);
    }
    case 1:
    case 2:
        return ColorText::FromBgr(kEquityColor);
    default:
        return {};
    }
}

bool DrawFundCell(StringGrid& grid, const ProfitLossColors& colors, bool invertedRiskRatio,
                  QPainter& painter, const QRect& rect, int column, int row) {
    const QFontMetrics metrics = painter.fontMetrics();
    const QString text = grid.cell(column, row).trimmed();
    if (column == kFundValueColumn && row == 0) {
        painter.fillRect(rect, Qt::white);
        painter.setPen(FundCellColor(grid, invertedRiskRatio, column, row));
        painter.drawText(rect.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        return true;
    }
    if (column != kFundPairColumn || row > 2) {
        return false;
    }
    const int textWidth = metrics.horizontalAdvance(text);
    // Right-aligns the pair with a small margin. If it does not fit, the column is to grow to the
    // text width plus 10 and x is taken from that future right edge: a text of 120 pixels gives
    // width 130 and x at rect.left() + 6.
    int x = rect.right() - textWidth - 3;
    if (x < rect.left()) {
        const int width = textWidth + 10;
        // The width changes outside the paint; this paint already uses it.
        UiThread::post(&grid, [&grid, width] { grid.sizeColumn(kFundPairColumn, width); });
        x = rect.left() + width - 1 - textWidth - 3;
    }
    painter.fillRect(rect, Qt::white);
    const int slash = text.indexOf(QLatin1Char('/'));
    const QString first = slash < 0 ? text : text.left(slash);
    const QString second = slash < 0 ? QString() : text.mid(slash + 1);
    const int w = metrics.horizontalAdvance(first);
    const int top = rect.top() + 2;
    const auto draw = [&](int at, const QString& part, const QColor& color) {
        painter.setPen(color);
        painter.drawText(QRect(at, top, rect.right() - at + 1, rect.height() - 2),
                         Qt::AlignLeft | Qt::AlignTop, part);
    };
    draw(x, first, AmountColor(colors, first));
    if (slash >= 0) {
        // The slash gets a fixed 5 pixels, from w + 1 to w + 6, whatever the font.
        draw(x + w + 1, QStringLiteral("/"), Qt::black);
        draw(x + w + 6, second, AmountColor(colors, second));
    }
    return true;
}

// Here x is the middle of an arrow 8 pixels wide. In a header from 0 to 99 with a 40-pixel text,
// the text starts at 30 and x is 77; for a long text the limit of right - 5 keeps the arrow inside
// the cell. Direction 1 points down, direction 2 up.
void DrawSortArrow(QPainter& painter, const QRect& rect, const QString& headerText, int direction) {
    if (direction != 1 && direction != 2) {
        return;
    }
    // Header texts stand centred: the arrow follows the end of the text.
    const int textWidth = painter.fontMetrics().horizontalAdvance(headerText);
    const int textLeft = rect.left() + std::max(0, (rect.width() - textWidth) / 2);
    const int x = std::min(textLeft + textWidth + 7, rect.right() - 5);
    const int m = rect.top() + rect.height() / 2;
    // Clears the strip at the right edge with the painter's current brush, so a long header text
    // does not show through the arrow. The caller has to set that brush to the header's
    // background.
    painter.fillRect(
        QRect(QPoint(rect.right() - 11, rect.top()), QPoint(rect.right() - 1, rect.bottom())),
        painter.brush());
    const QPen grey(ColorText::FromBgr(kArrowGrey), 1);
    const QPen white(Qt::white, 1);
    if (direction == 1) {
        painter.setPen(grey);
        painter.drawLine(x + 4, m - 6, x - 4, m - 6);
        painter.drawLine(x - 4, m - 6, x, m + 2);
        painter.setPen(white);
        painter.drawLine(x, m + 2, x + 4, m - 6);
    } else {
        painter.setPen(grey);
        painter.drawLine(x, m - 6, x - 4, m + 2);
        painter.setPen(white);
        painter.drawLine(x - 4, m + 2, x + 4, m + 2);
        painter.drawLine(x + 4, m + 2, x, m - 6);
    }
}

} // namespace TradeGridPainting
