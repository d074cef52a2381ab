/*
 * Builds the order that evens out the long and short lots of one contract. Showing the form or
 * refreshing it asks the host for the holdings; FillHoldings puts the reply into the grid, and a
 * double click or Return on a lots cell derives side, open or close, and lots. ApplyContract adds
 * the price, price step and limits. State is also kept in control tags and hints: the side on
 * edtEntrustBS, the step on udEntrustPrice, the exchange on edtEntrustCode. OK validates, writes
 * the side and open/close codes as hints and closes with ResultOk for the opener to act on.
 */
#include "TfrmLockHold.h"

#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "BizPacket.h"
#include "ControlTag.h"
#include "ExchangeRules.h"
#include "GridColumn.h"
#include "ILockHoldHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "NumberKeyFilter.h"
#include "StringGrid.h"
#include "UpDownButtons.h"
#include "uTranslation.h"

namespace {

constexpr int kLockPriceChars = 15;

QString lockMessage(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// For words that are put into fields and cells and later compared. Both the writing and the
// comparing must go through here, or a translated interface would never match.
QString word(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

// Fifteen significant digits hide the binary remainder of a sum: 0.1 + 0.2 gives "0.3" and not
// 0.30000000000000004.
QString general(double value) {
    return QString::number(value, 'g', 15);
}

// Reads the padded lots cells: "         5" gives 5, and an empty or non-numeric cell gives 0.
int wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void box(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
    MessageBoxService::inform(parent, text, title, icon);
}

} // namespace

TfrmLockHold::TfrmLockHold(ILockHoldHost& host, QWidget* parent)
    : TfrmBaseForm(parent), host_(host) {
    setObjectName(QStringLiteral("frmLockHold"));
    setWindowTitle(QStringLiteral("锁仓"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(490, 263);
    auto* layout = new QVBoxLayout(this);
    auto* group =
        new QGroupBox(QStringLiteral("持仓信息(双击买持或卖持列将自动填写锁仓信息)"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QVBoxLayout(group);
    AdvGrid_LockHold = new StringGrid(group);
    AdvGrid_LockHold->setObjectName(QStringLiteral("AdvGrid_LockHold"));
    // The order here sets the tags 0 to 5 that FillHoldings switches on, and
    // AdvGrid_LockHoldDblClickCell finds cells by the names. Inserting or moving an entry means
    // changing those cases too.
    const struct {
        const char* name;
        const char* header;
        int width;
    } columns[] = {{"EntrustCode", "合约代码", 60},       {"BHoldAmount", "买持(未平手数)", 89},
                   {"SHoldAmount", "卖持(未平手数)", 89}, {"Hedge", "投机套保", 60},
                   {"TodayBuyOpen", "今买开", 64},        {"TodaySellOpen", "今卖开", 64}};
    int tag = 0;
    for (const auto& column : columns) {
        GridColumn def;
        def.name = QString::fromLatin1(column.name);
        def.tag = tag++;
        def.width = column.width;
        AdvGrid_LockHold->addColumn(def, QString::fromUtf8(column.header));
    }
    AdvGrid_LockHold->setRowCount(2);
    AdvGrid_LockHold->setDefaultRowHeight(19);
    groupLayout->addWidget(AdvGrid_LockHold);
    auto* gridBar = new QHBoxLayout;
    chkFilterHedge = new QCheckBox(QStringLiteral("区分投机套保"), group);
    chkFilterHedge->setObjectName(QStringLiteral("chkFilterHedge"));
    btnRefresh = new QPushButton(QStringLiteral("刷新持仓"), group);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setAutoDefault(false);
    gridBar->addWidget(chkFilterHedge);
    gridBar->addStretch(1);
    gridBar->addWidget(btnRefresh);
    groupLayout->addLayout(gridBar);
    layout->addWidget(group);

    auto* fields = new QGridLayout;
    const auto addEdit = [&](QLineEdit*& edit, const char* name, const char* label,
                             const char* labelName, int row, int column) {
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setObjectName(QString::fromLatin1(labelName));
        // Kept so that SetSide can colour the captions along with the fields.
        labels_ << caption;
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        fields->addWidget(caption, row, column * 2);
        fields->addWidget(edit, row, column * 2 + 1);
    };
    addEdit(edtEntrustCode, "edtEntrustCode", "合约", "lblEntrustCode", 0, 0);
    addEdit(edtFutuAccount, "edtFutuAccount", "编码", "lblFutuAccount", 0, 1);
    addEdit(edtEntrustBS, "edtEntrustBS", "买卖", "lblEntrustBS", 0, 2);
    addEdit(edtEntrustKP, "edtEntrustKP", "开平", "lblEntrustKP", 1, 0);
    addEdit(edtEntrustPrice, "edtEntrustPrice", "价格", "lblEntrustPrice", 1, 1);
    addEdit(edtEntrustAmount, "edtEntrustAmount", "手数", "lblEntrustAmount", 1, 2);
    // The one field open to typing; the others are filled from the grid or by the opener.
    edtEntrustPrice->setReadOnly(false);
    edtEntrustPrice->setMaxLength(kLockPriceChars);
    // 0 means no side chosen yet, and ApplyContract then fills in no price.
    ControlTag::setTag(edtEntrustBS, 0);
    chkHedge = new QCheckBox(QStringLiteral("套保"), this);
    chkHedge->setObjectName(QStringLiteral("chkHedge"));
    fields->addWidget(chkHedge, 2, 1);
    auto* steps = new UpDownButtons(this);
    steps->setObjectName(QStringLiteral("udEntrustPrice"));
    udEntrustPrice = steps;
    // The tag is the price step in thousandths, so the step is 0.001 until ApplyContract sets the
    // contract's own.
    ControlTag::setTag(udEntrustPrice, 1);
    fields->addWidget(steps, 2, 3);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("下单"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("退出"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // None of the three push buttons may become the dialog's default by taking the focus, as
    // Return in the grid is used to choose a cell.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnRefresh, &QPushButton::clicked, this, &TfrmLockHold::btnRefreshClick);
    // `clicked` and not `toggled`, so only the user's click clears the order and queries again,
    // not a setChecked from code.
    connect(chkFilterHedge, &QCheckBox::clicked, this, &TfrmLockHold::chkFilterHedgeClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmLockHold::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    // The signal gives the column first and the handler takes the row first, hence the swap.
    connect(AdvGrid_LockHold, &StringGrid::doubleClickCell, this,
            [this](int column, int row) { AdvGrid_LockHoldDblClickCell(row, column); });
    // The double click by keys: the arrows choose the side's cell, Return takes it.
    AdvGrid_LockHold->setKeyDownHandler([this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (AdvGrid_LockHold->currentIndex().isValid())
            AdvGrid_LockHoldDblClickCell(AdvGrid_LockHold->currentRow(),
                                         AdvGrid_LockHold->currentColumn());
        return true;
    });
    AdvGrid_LockHold->setDrawOverCellHandler(
        [this](QPainter& painter, const QRect& rect, int column, int row) {
            MarkKeysCell(painter, rect, column, row);
        });
    connect(steps, &UpDownButtons::clicked, this, [this](bool up) { udEntrustPriceClick(up); });
    new NumberKeyFilter(edtEntrustPrice, true, btnOK);
    // Qt asks the filter installed last first, so the arrow keys reach this form's eventFilter
    // before earlier filters on the field.
    edtEntrustPrice->installEventFilter(this);
}

double TfrmLockHold::PriceStep() const {
    return static_cast<double>(ControlTag::tag(udEntrustPrice)) / 1000.0;
}

void TfrmLockHold::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    FormShow();
}

// The opener has to fill in the contract code and account before showing the form, as the first
// query uses them. Resetting the tick lets the first refresh after each show through without a
// wait.
void TfrmLockHold::FormShow() {
    TransForm(this, QStringLiteral("Velontra"));
    lastRefreshTick_ = 0;
    if (!edtEntrustCode->text().trimmed().isEmpty())
        Query();
}

void TfrmLockHold::Query() {
    host_.QueryHoldings(edtEntrustCode->text().trimmed(), chkFilterHedge->isChecked(),
                        edtFutuAccount->text().trimmed());
}

// True means the link is down and the user has been told, so callers stop on true.
bool TfrmLockHold::LinkDownBox() {
    if (!host_.TradeLinkDown())
        return false;
    box(this, lockMessage("交易服务器断开连接，请稍候重试！"), MessageTitles::operationHint(),
        MessageIcon::Warning);
    return true;
}

void TfrmLockHold::btnRefreshClick() {
    if (LinkDownBox())
        return;
    const std::uint32_t now = host_.TickCount();
    // The unsigned difference stays right when the tick counter wraps: from 4294967000 to 200 it
    // gives 496, which is still too soon. A refused click leaves lastRefreshTick_ alone, so
    // clicking on does not lengthen the wait.
    if (lastRefreshTick_ != 0 && static_cast<std::uint32_t>(now - lastRefreshTick_) <= 999) {
        box(this, lockMessage("您的查询频率太快了，请减慢按键速度！"), MessageTitles::systemHint(),
            MessageIcon::Warning);
        return;
    }
    // A tick of 0 would read as "never refreshed".
    lastRefreshTick_ = now == 0 ? 1 : now;
    if (!edtEntrustCode->text().trimmed().isEmpty())
        Query();
}

// Leaves the contract code and account in place, because Query needs them.
void TfrmLockHold::ClearOrder() {
    for (QLineEdit* edit : {edtEntrustBS, edtEntrustKP, edtEntrustPrice, edtEntrustAmount})
        edit->clear();
    chkHedge->setChecked(false);
}

void TfrmLockHold::chkFilterHedgeClick() {
    // The order was derived from rows that are about to be split or merged differently, so it goes
    // even when no query follows.
    ClearOrder();
    if (edtEntrustCode->text().trimmed().isEmpty())
        return;
    if (!LinkDownBox())
        Query();
}

void TfrmLockHold::FillHoldings(TBizUnpacker& reader) {
    StringGrid& grid = *AdvGrid_LockHold;
    grid.beginUpdate();
    // Ends the update on every way out of the method, an exception included.
    struct EndUpdate {
        StringGrid& grid;
        ~EndUpdate() { grid.endUpdate(); }
    } endUpdate{grid};
    // Row 0 is the header. Old cells must go first: a side without a record in the reply is not
    // written below and would keep its former lots.
    grid.clearRows(1, grid.rowCount() - 1);
    // A reply with this field is split into speculation and hedge rows; without it, buy and sell
    // records share row 1.
    const bool withHedge = reader.FieldExists("hedge_type");
    int speculationRow = 0;
    int hedgeRow = 0;
    // A field the reply lacks reads as empty text, which `lots` turns into 0.
    const auto text = [&reader](const char* name) {
        TBizField* field = reader.GetField(name);
        return field ? QString::fromStdString(field->AsString()).trimmed() : QString();
    };
    const auto lots = [&](const char* name) {
        return QString::asprintf("%10.0f", text(name).toDouble());
    };
    for (reader.First(); !reader.Eof(); reader.Next()) {
        int target = 1;
        const QString hedge = withHedge ? text("hedge_type") : QString();
        if (withHedge) {
            // The kind that comes first gets row 1 and the other row 2. If a hedge record leads,
            // hedgeRow becomes 1; the first speculation record then sees `other` as 1, takes row 2
            // and grows the grid to 3 rows. Later records of a kind reuse its row, and a repeated
            // side overwrites the lots rather than adding to them.
            int& row = hedge == QLatin1String("1") ? hedgeRow : speculationRow;
            const int other = hedge == QLatin1String("1") ? speculationRow : hedgeRow;
            if (row == 0) {
                row = other == 1 ? 2 : 1;
                if (grid.rowCount() <= row)
                    grid.setRowCount(row + 1);
            }
            target = row;
        }
        const QString side = text("entrust_bs");
        for (int column = 0; column < grid.columnCount(); ++column) {
            // Each record fills only the lots columns of its own side, so a buy and a sell record
            // complete one row together.
            switch (grid.column(column).tag) {
            case 0:
                grid.setCell(column, target, text("contract_code"));
                break;
            case 1:
                if (side == QLatin1String("1"))
                    grid.setCell(column, target, lots("enable_amount"));
                break;
            case 2:
                if (side == QLatin1String("2"))
                    grid.setCell(column, target, lots("enable_amount"));
                break;
            case 3:
                // Width 0 hides the column when the reply does not tell the kinds apart.
                grid.sizeColumn(column, withHedge ? 70 : 0);
                if (withHedge && hedge == QLatin1String("0") && speculationRow != 0)
                    grid.setCell(column, target, word("投机"));
                else if (withHedge && hedge == QLatin1String("1") && hedgeRow != 0)
                    grid.setCell(column, target, word("套保"));
                else if (!withHedge)
                    grid.setCell(column, target, QString());
                break;
            case 4:
                // Hidden, but the text stays in the cell for AdvGrid_LockHoldDblClickCell to read.
                grid.sizeColumn(column, 0);
                if (side == QLatin1String("1"))
                    grid.setCell(column, target, lots("today_open_amount"));
                break;
            case 5:
                grid.sizeColumn(column, 0);
                if (side == QLatin1String("2"))
                    grid.setCell(column, target, lots("today_open_amount"));
                break;
            default:
                break;
            }
        }
    }
    // Three rows if both kinds came, otherwise the header and one row, which stays blank after an
    // empty reply.
    grid.setRowCount(speculationRow != 0 && hedgeRow != 0 ? 3 : 2);
    // Leaves the reader on its first record again for whoever uses it next.
    reader.First();
}

// 1 is buy and 2 is sell; other values change nothing. The tag set here is what ApplyContract goes
// by when it picks the price.
void TfrmLockHold::SetSide(int side) {
    if (side != 1 && side != 2)
        return;
    edtEntrustBS->setText(word(side == 1 ? "买入" : "卖出"));
    ControlTag::setTag(edtEntrustBS, side);
    const QString colour = side == 1 ? QStringLiteral("color: rgb(128, 0, 0);")
                                     : QStringLiteral("color: rgb(0, 128, 0);");
    for (QLineEdit* edit : {edtEntrustCode, edtFutuAccount, edtEntrustBS, edtEntrustKP,
                            edtEntrustPrice, edtEntrustAmount})
        edit->setStyleSheet(colour);
    for (QLabel* label : labels_)
        label->setStyleSheet(colour);
}

void TfrmLockHold::AdvGrid_LockHoldDblClickCell(int row, int column) {
    if (row < 1)
        return;
    // Clearing comes before the checks, so a click that yields no order does not leave the
    // previous one standing.
    ClearOrder();
    const StringGrid& grid = *AdvGrid_LockHold;
    const auto cell = [&](const char* name) {
        const int index = grid.columnByName(QString::fromLatin1(name));
        return index < 0 ? QString() : grid.cell(index, row).trimmed();
    };
    const QString code = cell("EntrustCode");
    if (code.isEmpty())
        return;
    host_.CheckContract(code);
    const QString name = grid.column(column).name;
    const bool buyColumn = name == QLatin1String("BHoldAmount");
    if (!buyColumn && name != QLatin1String("SHoldAmount"))
        return;
    const int buy = wholeNumber(cell("BHoldAmount"));
    const int sell = wholeNumber(cell("SHoldAmount"));
    // Both cells come from the same format, so equal lots give equal text. Two blank cells count
    // as equal too.
    if (cell("BHoldAmount") == cell("SHoldAmount")) {
        box(this, code + lockMessage("在买卖方向仓位相同！"), lockMessage("锁仓提示"),
            MessageIcon::Warning);
        return;
    }
    if ((buyColumn ? buy : sell) == 0) {
        box(this,
            code + lockMessage(buyColumn ? "在买入方向没有未平仓位！" : "在卖出方向没有未平仓位！"),
            lockMessage("锁仓提示"), MessageIcon::Warning);
        return;
    }
    // The order trades the difference, and the clicked side decides how. With 5 long and 2 short,
    // the buy column gives sell, open, 3 lots, which ends at 5 and 5; the sell column gives sell,
    // close, 3 lots, which ends at 2 and 2. With 2 long and 5 short the order is a buy: the buy
    // column closes 3, the sell column opens 3.
    const bool sellSide = sell < buy;
    const bool open = buyColumn ? sellSide : !sellSide;
    SetSide(sellSide ? 2 : 1);
    edtEntrustKP->setText(word(open ? "开仓" : "平仓"));
    edtEntrustAmount->setText(QString::number(std::abs(buy - sell)));
    // An unsplit reply leaves this cell empty, so the box stays unticked.
    chkHedge->setChecked(cell("Hedge") == word("套保"));
    todayBuyOpen_ = wholeNumber(cell("TodayBuyOpen"));
    todaySellOpen_ = wholeNumber(cell("TodaySellOpen"));
}

void TfrmLockHold::MarkKeysCell(QPainter& painter, const QRect& rect, int column, int row) {
    // The whole row is coloured as chosen, which tells nothing of the side Return takes.
    const StringGrid& grid = *AdvGrid_LockHold;
    // Without the grid's focus Return would not reach it, so no cell is marked then.
    if (!grid.hasFocus() || !grid.currentIndex().isValid() || column != grid.currentColumn() ||
        row != grid.currentRow())
        return;
    painter.save();
    painter.setPen(QPen(grid.palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and reaches 1 beyond its line, so the inset keeps the frame inside the
    // cell.
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

void TfrmLockHold::ApplyContract(const ContractValues& values, bool exchangeSetsHedge) {
    // SetSide must have run before this, since the price depends on the side: a buy takes the best
    // ask, a sell the best bid.
    const int side = static_cast<int>(ControlTag::tag(edtEntrustBS));
    if (side == 1)
        edtEntrustPrice->setText(general(values.bestAsk.toDouble()));
    else if (side == 2)
        edtEntrustPrice->setText(general(values.bestBid.toDouble()));
    bool ok = false;
    // Kept as whole thousandths, rounded by the format: a step of 0.2 becomes 200, which PriceStep
    // turns back into 0.2. A value that does not fit an int falls back to 1.
    const int stepTag = QString::asprintf("%10.0f", values.priceStep * 1000).trimmed().toInt(&ok);
    ControlTag::setTag(udEntrustPrice, ok ? stepTag : 1);
    // Plain prices here, unlike the ten-thousandths of TfrmHoldDone; ValidateInput compares them
    // directly with the typed price.
    upLimit_ = values.upLimit;
    downLimit_ = values.downLimit;
    ControlTag::setHint(edtEntrustCode, values.exchange.trimmed());
    // For these exchanges the box is always cleared, but whether it can be clicked changes only if
    // the caller passes exchangeSetsHedge.
    const bool hedgeInCode = ExchangeRules::HedgeInTradingCode(values.exchange);
    if (hedgeInCode)
        chkHedge->setChecked(false);
    if (exchangeSetsHedge)
        chkHedge->setEnabled(!hedgeInCode);
}

void TfrmLockHold::udEntrustPriceClick(bool up) {
    const double step = PriceStep();
    const QString text = edtEntrustPrice->text().trimmed();
    // An empty field starts at one step, whichever way was clicked.
    if (text.isEmpty()) {
        edtEntrustPrice->setText(general(step));
        edtEntrustPrice->setFocus();
        return;
    }
    bool ok = false;
    double price = text.toDouble(&ok);
    if (!ok) {
        box(this, lockMessage("委托价格输入非法！"), MessageTitles::errorInfo(),
            MessageIcon::Error);
        edtEntrustPrice->setFocus();
        return;
    }
    if (up) {
        price += step;
    } else if (price > 0.0001) {
        price -= step;
    }
    // Takes in negative results and remainders close to zero: with a step of 0.2, going down from
    // 0.1 gives "0" and not -0.1.
    edtEntrustPrice->setText(price < 0.0001 ? QStringLiteral("0") : general(price));
    edtEntrustPrice->setFocus();
}

bool TfrmLockHold::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtEntrustPrice && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down ||
            key == Qt::Key_Left) {
            udEntrustPriceClick(key == Qt::Key_Up || key == Qt::Key_Right);
            // Taking the event keeps the line edit from also moving its cursor.
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool TfrmLockHold::ValidateInput() {
    const QString title = lockMessage("锁仓操作");
    // Side, open or close, and lots are filled by choosing a grid cell, so this also stops an OK
    // given before a choice.
    for (QLineEdit* edit :
         {edtEntrustCode, edtEntrustBS, edtEntrustKP, edtEntrustAmount, edtFutuAccount}) {
        if (edit->text().trimmed().isEmpty()) {
            box(this, lockMessage("参数条件不满足，操作终止！"), title, MessageIcon::Error);
            return false;
        }
    }
    const QString text = edtEntrustPrice->text().trimmed();
    if (text.isEmpty()) {
        box(this, lockMessage("请输入委托价格！"), title, MessageIcon::Error);
        edtEntrustPrice->setFocus();
        return false;
    }
    bool ok = false;
    const double price = text.toDouble(&ok);
    // Zero gets past this check; the market order test below sees it, and both limit checks skip
    // it.
    if (!ok || price < 0) {
        box(this, lockMessage("请检查输入的委托价格是否合法！"), title, MessageIcon::Error);
        edtEntrustPrice->setFocus();
        return false;
    }
    const QString exchange = ControlTag::hint(edtEntrustCode);
    if (!ExchangeRules::TakesMarketOrders(exchange) && ExchangeRules::IsMarketPrice(price)) {
        box(this, lockMessage("该市场暂不支持市价委托！"), title, MessageIcon::Warning);
        edtEntrustPrice->setFocus();
        return false;
    }
    const QString code = edtEntrustCode->text().trimmed();
    // A price equal to the limit passes. A limit of 0 switches its check off.
    if (upLimit_ > 0 && price != 0 && price > upLimit_) {
        box(this,
            lockMessage("委托价格大于涨停价：") +
                host_.FormatPriceByStep(code, upLimit_, PriceStep()),
            MessageTitles::operationHint(), MessageIcon::Warning);
        edtEntrustPrice->setFocus();
        return false;
    }
    if (downLimit_ > 0 && price != 0 && price < downLimit_) {
        box(this,
            lockMessage("委托价格小于跌停价：") +
                host_.FormatPriceByStep(code, downLimit_, PriceStep()),
            MessageTitles::operationHint(), MessageIcon::Warning);
        edtEntrustPrice->setFocus();
        return false;
    }
    // The hints carry codes that do not depend on the interface language: 1 buy and 2 sell, then 1
    // open and 2 close. They are written only once every check has passed, so a refused order does
    // not alter them.
    ControlTag::setHint(edtEntrustBS, edtEntrustBS->text() == word("买入") ? QStringLiteral("1")
                                                                           : QStringLiteral("2"));
    if (edtEntrustKP->text() == word("开仓"))
        ControlTag::setHint(edtEntrustKP, QStringLiteral("1"));
    else if (edtEntrustKP->text() == word("平仓"))
        ControlTag::setHint(edtEntrustKP, QStringLiteral("2"));
    return true;
}

void TfrmLockHold::btnOKClick() {
    if (!ValidateInput())
        return;
    // Tested last, so input errors are reported first and ResultOk is given only with the link up
    // and the hints written.
    if (LinkDownBox())
        return;
    done(ResultOk);
}
