/*
 * Builds a black quote panel with a read-only code line above a three-column grid, and writes
 * prices and volumes into it. The code here counts in frame rows: Cell and SetCell add
 * kGridRowOffset, and the grid's handlers subtract it again. SetCode has to come before the Show
 * methods, because they drop data whose code differs from code_. Quote records pass through
 * FormatPrice and FormatVolume, while grid rows and check answers are copied as text.
 * PriceForOrder and CellFontColor read the cell texts back, so apart from the two limits the grid
 * itself is the store of the prices.
 */
#include "TFrameLevelPrice.h"

#include <cmath>
#include <cstring>

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "GbkText.h"
#include "ILevelPriceFrameHost.h"
#include "NumberText.h"
#include "StringGrid.h"
#include "TArbitHqData.h"
#include "THqData.h"
#include "uTranslation.h"

namespace {

// The frame's rows sit in the grid's data rows; the grid's row 0 is its hidden header.
constexpr int kGridRowOffset = 1;
constexpr int kLabelColumn = 0;
const QColor kYellow(Qt::yellow);
const QColor kMaroon(0x80, 0, 0);

template <std::size_t N> QString RecordText(const char (&field)[N]) {
    // strnlen stops at the array's end, so a field filled to its last byte without a terminator is
    // still read within bounds.
    return GbkText::toQString(std::string_view(field, strnlen(field, N))).trimmed();
}

// The dictionary's word when the language library has one, else the short word.
QString LevelWord(const char* term, const char* shortWord) {
    // Getting the same text back is taken to mean that no translation exists, and the short word
    // is used then.
    const QString dictionary = QString::fromUtf8(term);
    const QString translated = TransText(dictionary, '2');
    return translated == dictionary ? QString::fromUtf8(shortWord) : translated;
}

} // namespace

TFrameLevelPrice::TFrameLevelPrice(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FrameLevelPrice"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlLevelPrice"));
    panel->setStyleSheet(QStringLiteral("QFrame#pnlLevelPrice { background: black; }"));
    auto* bar = new QFrame(panel);
    bar->setObjectName(QStringLiteral("pnl1"));
    bar->setFixedHeight(24);
    bar->setStyleSheet(
        QStringLiteral("QFrame#pnl1 { background: black; border-bottom: 1px solid #800000; }"));
    edtCode = new QLineEdit(bar);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtCode->setReadOnly(true);
    edtCode->setFrame(false);
    edtCode->setStyleSheet(QStringLiteral("background: black; color: yellow;"));
    QFont codeFont(QStringLiteral("宋体"));
    codeFont.setPixelSize(15);
    codeFont.setBold(true);
    edtCode->setFont(codeFont);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(edtCode);

    AdvGrid_LevelPrice = new StringGrid(panel);
    AdvGrid_LevelPrice->setObjectName(QStringLiteral("AdvGrid_LevelPrice"));
    AdvGrid_LevelPrice->horizontalHeader()->hide();
    AdvGrid_LevelPrice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvGrid_LevelPrice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvGrid_LevelPrice->setShowGrid(false);
    AdvGrid_LevelPrice->setActiveRowShow(false);
    AdvGrid_LevelPrice->setStyleSheet(QStringLiteral("background: black;"));
    QFont cellFont(QStringLiteral("Tahoma"));
    cellFont.setBold(true);
    GridColumn look;
    look.color = Qt::black;
    look.fontColor = kYellow;
    look.font = cellFont;
    AdvGrid_LevelPrice->addColumns({{"Label", "", 40}, {"Price", "", 70}, {"Volume", "", 60}},
                                   look);
    // One row more than the frame has: frame rows 0 to 13 lie in grid rows 1 to 14, below the
    // hidden header.
    AdvGrid_LevelPrice->setRowCount(RowCount + kGridRowOffset);
    AdvGrid_LevelPrice->setDefaultRowHeight(20);
    // CellFontColor returns an invalid colour for cells without a colour rule, and those keep the
    // yellow set in the column look.
    AdvGrid_LevelPrice->setCellColorHandler([this](int column, int gridRow, GridCellStyle& style) {
        const QColor color = CellFontColor(column, gridRow - kGridRowOffset);
        if (color.isValid()) {
            style.foreground = color;
        }
    });
    // Volumes read right-aligned; the maroon lines part the asks, the bids and the rest.
    AdvGrid_LevelPrice->setDrawCellHandler(
        [this](QPainter& painter, const QRect& rect, int column, int gridRow) {
            const int row = gridRow - kGridRowOffset;
            // Grid row 0 gives frame row -1; the header is not drawn here, and false reports that.
            if (row < 0) {
                return false;
            }
            const GridCellStyle style = AdvGrid_LevelPrice->cellStyle(column, gridRow);
            painter.fillRect(rect, style.background);
            painter.setPen(style.foreground);
            painter.setFont(style.font);
            const int align =
                (column == VolumeColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            painter.drawText(rect.adjusted(2, 0, -2, 0), align,
                             AdvGrid_LevelPrice->cell(column, gridRow));
            // Lines go under frame row 4 (ask 1) and frame row 9 (bid 5). Each cell draws its own
            // stretch, and together they form a line across the grid.
            if (row == AskRow1 || row == BidRow1 + 4) {
                painter.setPen(kMaroon);
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            }
            return true;
        });
    connect(AdvGrid_LevelPrice, &StringGrid::clickCell, this, [this](int, int gridRow) {
        // host_ stays null until SetHost is called, and clicks are dropped until then. The host
        // receives the frame row, so a click on grid row 5 arrives as row 4, which is ask 1.
        if (host_ && gridRow >= kGridRowOffset) {
            host_->LevelPriceCellClicked(*this, gridRow - kGridRowOffset);
        }
    });
    connect(AdvGrid_LevelPrice, &StringGrid::doubleClickCell, this, [this](int, int gridRow) {
        if (host_ && gridRow >= kGridRowOffset) {
            host_->LevelPriceCellDblClicked(*this, gridRow - kGridRowOffset);
        }
    });

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(bar);
    panelLayout->addWidget(AdvGrid_LevelPrice);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    panel->setFixedWidth(170);
    resize(241, 360);
}

// Zero, near-zero and non-finite prices become "-", the mark that PriceForOrder and CellFontColor
// test for. Other prices get three decimals and lose their trailing zeros: 3512.5 goes from
// "3512.500" to "3512.5". For 3500 the zeros are cut back to "3500." and then the point goes; the
// point is what stops the loop from eating the zeros of the whole number.
QString TFrameLevelPrice::FormatPrice(double price) {
    if (!std::isfinite(price) || std::fabs(price) < 0.00001) {
        return QStringLiteral("-");
    }
    QString text = QString::number(price, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    // A small negative such as -0.0004 passes the near-zero test but rounds to "-0.000", which is
    // trimmed to "-0"; the sign is dropped here.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString TFrameLevelPrice::FormatVolume(long long volume) {
    return volume == 0 ? QStringLiteral("-") : QString::number(volume);
}

QString TFrameLevelPrice::Cell(int column, int row) const {
    return AdvGrid_LevelPrice->cell(column, row + kGridRowOffset);
}

void TFrameLevelPrice::SetCell(int column, int row, const QString& text) {
    AdvGrid_LevelPrice->setCell(column, row + kGridRowOffset, text);
}

void TFrameLevelPrice::SetLevel(int row, const QString& price, const QString& volume) {
    SetCell(PriceColumn, row, price);
    SetCell(VolumeColumn, row, volume);
}

void TFrameLevelPrice::SetLevel(int row, double price, long long volume) {
    SetLevel(row, FormatPrice(price), FormatVolume(volume));
}

void TFrameLevelPrice::ResetCells() {
    // The limits belong to the contract just as the cells do, so they are cleared together and a
    // new contract does not show the limits of the one before.
    upLimit_ = 0;
    downLimit_ = 0;
    const QString dash = QStringLiteral("-");
    const QString sell = LevelWord("卖价", "卖");
    const QString buy = LevelWord("买价", "买");
    AdvGrid_LevelPrice->beginUpdate();
    // Asks count upwards from row 4 and bids downwards from row 5: level 1 lands in rows 4 and 5,
    // level 5 in rows 0 and 9.
    for (int level = 1; level <= 5; ++level) {
        SetCell(kLabelColumn, AskRow1 + 1 - level, sell + QString::number(level));
        SetCell(kLabelColumn, BidRow1 - 1 + level, buy + QString::number(level));
    }
    SetCell(kLabelColumn, LastRow, TransText(QStringLiteral("最新"), '2'));
    SetCell(kLabelColumn, OpenRow, TransText(QStringLiteral("开盘"), '2'));
    SetCell(kLabelColumn, PreSquareRow, TransText(QStringLiteral("昨结"), '2'));
    for (int row = 0; row <= BidRow1 + 4; ++row) {
        SetLevel(row, dash, dash);
    }
    // These three rows carry a price only, so their volume cells are not written.
    for (int row = LastRow; row <= PreSquareRow; ++row) {
        SetCell(PriceColumn, row, dash);
    }
    AdvGrid_LevelPrice->endUpdate();
}

// The edit is cleared along with code_ because SetCode compares against the edit's text. With both
// empty, setting the former contract again counts as a change and goes through.
void TFrameLevelPrice::Initialize() {
    edtCode->clear();
    code_.clear();
    ResetCells();
}

void TFrameLevelPrice::SetCode(const QString& code) {
    if (edtCode->text() == code) {
        return;
    }
    edtCode->setText(code);
    // code_ is read back from the edit rather than taken from the argument, so the code used for
    // matching is exactly the one displayed.
    code_ = edtCode->text();
    ResetCells();
}

// Ignores a null quote and a quote for another contract, so a caller may pass on whatever arrives.
// The comparison uses the trimmed, decoded record field, so padding around the code does not
// matter.
void TFrameLevelPrice::ShowQuote(const THqData* quote) {
    if (!quote || RecordText(quote->ContractCode) != code_) {
        return;
    }
    AdvGrid_LevelPrice->beginUpdate();
    SetLevel(BidRow1, quote->BuyPrice1, quote->BuyAmount1);
    SetLevel(AskRow1, quote->SellPrice1, quote->SellAmount1);
    // The level arrays start at the second-best price: index 0 goes to rows 6 and 3, index 3 to
    // rows 9 and 0.
    for (int level = 0; level < 4; ++level) {
        SetLevel(BidRow1 + 1 + level, quote->BuyLevels[level].Price,
                 quote->BuyLevels[level].Amount);
        SetLevel(AskRow1 - 1 - level, quote->SellLevels[level].Price,
                 quote->SellLevels[level].Amount);
    }
    SetCell(PriceColumn, LastRow, FormatPrice(quote->CurrentPrice));
    SetCell(PriceColumn, OpenRow, FormatPrice(quote->OpenPrice));
    SetCell(PriceColumn, PreSquareRow, FormatPrice(quote->PreSquarePrice));
    AdvGrid_LevelPrice->endUpdate();
    upLimit_ = quote->UpLimitPrice;
    downLimit_ = quote->DownLimitPrice;
}

// A combination quote fills one level on each side. All ten level rows are set to "-" first and
// the three lower prices after that, so nothing from an earlier feed stays beside the new best
// prices.
void TFrameLevelPrice::ShowCombinationQuote(const TArbitHqData* quote) {
    if (!quote || RecordText(quote->ArbitCode) != code_) {
        return;
    }
    const QString dash = QStringLiteral("-");
    AdvGrid_LevelPrice->beginUpdate();
    for (int row = 0; row <= BidRow1 + 4; ++row) {
        SetLevel(row, dash, dash);
    }
    SetLevel(BidRow1, quote->BuyPrice, quote->BuyAmount);
    SetLevel(AskRow1, quote->SellPrice, quote->SellAmount);
    for (int row = LastRow; row <= PreSquareRow; ++row) {
        SetCell(PriceColumn, row, dash);
    }
    AdvGrid_LevelPrice->endUpdate();
    upLimit_ = quote->UpLimitPrice;
    downLimit_ = quote->DownLimitPrice;
}

// Copies the best bid and ask and the limits from a row of another grid; row 0 and negative rows
// are refused. With RowCode::Keep the row's code is not compared with code_, so the caller must
// pick the row of the contract shown. Levels 2 to 5 are not written here and keep their contents
// unless SetCode resets them.
void TFrameLevelPrice::LoadFromGridRow(const StringGrid& grid, int row, RowCode rowCode) {
    if (row <= 0) {
        return;
    }
    const auto cell = [&](const char* name) {
        // A column the source grid does not have yields an empty text, so grids with differing
        // column sets can be read by the same code.
        const int column = grid.columnByName(QString::fromLatin1(name));
        return column < 0 ? QString() : grid.cell(column, row);
    };
    // The code has to be set before any value is copied: for a new contract SetCode calls
    // ResetCells, which would wipe values written earlier.
    if (rowCode == RowCode::Take) {
        SetCode(cell("Code"));
    }
    AdvGrid_LevelPrice->beginUpdate();
    // The grid is told apart by its object name. AdvGridPrice_Arbit names its columns without the
    // level digit, and for it the last, opening and previous settlement cells are left as they
    // are.
    if (grid.objectName() != QStringLiteral("AdvGridPrice_Arbit")) {
        SetLevel(BidRow1, cell("BuyPrice1"), cell("BuyAmount1"));
        SetLevel(AskRow1, cell("SellPrice1"), cell("SellAmount1"));
        SetCell(PriceColumn, LastRow, cell("CurrentPrice"));
        SetCell(PriceColumn, OpenRow, cell("OpenPrice"));
        SetCell(PriceColumn, PreSquareRow, cell("PreSquarePrice"));
    } else {
        SetLevel(BidRow1, cell("BuyPrice"), cell("BuyAmount"));
        SetLevel(AskRow1, cell("SellPrice"), cell("SellAmount"));
    }
    AdvGrid_LevelPrice->endUpdate();
    upLimit_ = NumberTextOr(cell("UpLimitPrice"), 0);
    downLimit_ = NumberTextOr(cell("DownLimitPrice"), 0);
}

// Takes effect only when code equals code_, and leaves the limits and levels 2 to 5 alone. The
// arguments are all strings in an uneven order (ask price first, ask volume last), so a swapped
// pair would still compile; check calls against the parameter names.
void TFrameLevelPrice::ShowCheckAnswer(const QString& code, const QString& askPrice,
                                       const QString& preSquarePrice, const QString& openPrice,
                                       const QString& lastPrice, const QString& bidVolume,
                                       const QString& bidPrice, const QString& askVolume) {
    if (code != code_) {
        return;
    }
    AdvGrid_LevelPrice->beginUpdate();
    SetLevel(AskRow1, askPrice, askVolume);
    SetLevel(BidRow1, bidPrice, bidVolume);
    SetCell(PriceColumn, LastRow, lastPrice);
    SetCell(PriceColumn, OpenRow, openPrice);
    SetCell(PriceColumn, PreSquareRow, preSquarePrice);
    AdvGrid_LevelPrice->endUpdate();
}

// Same code check as ShowCheckAnswer, but with its own argument order: the bid volume comes before
// the bid price, and the ask volume is last.
void TFrameLevelPrice::ShowBestQuotes(const QString& code, const QString& askPrice,
                                      const QString& bidVolume, const QString& bidPrice,
                                      const QString& askVolume) {
    if (code != code_) {
        return;
    }
    SetLevel(AskRow1, askPrice, askVolume);
    SetLevel(BidRow1, bidPrice, bidVolume);
}

// Works on the displayed text and not on a stored number. With "-" in the row and "3512.5" as the
// last price it returns "3512.5"; when the last price is "-" as well, the result is "0", so the
// placeholder does not reach the caller.
QString TFrameLevelPrice::PriceForOrder(int row) const {
    double price = 0;
    QString text = Cell(PriceColumn, row);
    if (!ReadNumberText(text, price) || price <= 0.0001) {
        text = Cell(PriceColumn, LastRow);
    }
    return text.trimmed() == QStringLiteral("-") ? QStringLiteral("0") : text;
}

// Only the price and volume cells of the last-price row get a colour. Against a previous
// settlement of 3500, a last price of 3510 is red, 3500 white and 3490 green. The result is worked
// out from the cell texts on each call, so no colour has to be refreshed when a price changes.
QColor TFrameLevelPrice::CellFontColor(int column, int row) const {
    if (row != LastRow || (column != PriceColumn && column != VolumeColumn)) {
        return {};
    }
    const QString lastText = Cell(PriceColumn, LastRow);
    // Without a last price there is nothing to compare, and the invalid colour leaves the column's
    // own.
    if (lastText == QStringLiteral("-")) {
        return {};
    }
    const double last = NumberTextOr(lastText, 0);
    const double preSquare = NumberTextOr(Cell(PriceColumn, PreSquareRow), 0);
    if (last > preSquare) {
        return Qt::red;
    }
    return last == preSquare ? QColor(Qt::white) : QColor(Qt::green);
}
