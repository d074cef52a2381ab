/*
 * Lists the contracts' margin settings in a grid, filtered by exchange and by the value of one
 * column. FillGrid() takes the host's margin lines, lets linePasses() judge them and writes those
 * that pass from row 1 down; the query button, Enter in the value field and opening the window all
 * lead there. Refreshing is a separate path: it checks the link and the time since the last
 * request, clears filters and asks the host for new settings, without filling the grid itself. The
 * field order of a margin line, the grid columns and the condition box depend on each other.
 */
#include "TfrmQueryBail.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ClockService.h"
#include "ControlTag.h"
#include "DialogLook.h"
#include "FormKeys.h"
#include "GridCellStyle.h"
#include "GridHeaderFit.h"
#include "IAccountQueryHost.h"
#include "MessageBoxService.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

// The order carries meaning: entry 0 belongs to "F1", entry 3 to "F4", and the constructor adds
// the names to the box after "全部", so that a box index equals the exchange number.
const char* const kExchangeNames[] = {"郑州", "大连", "上海", "中金"};

// The exchange number 1 to 4 of a code "F1" to "F4", else 0.
int ExchangeNumber(const QString& code) {
    // The size is tested first, which keeps both index accesses within the text.
    if (code.size() == 2 && code[0] == QLatin1Char('F') && code[1] >= QLatin1Char('1') &&
        code[1] <= QLatin1Char('4'))
        return code[1].digitValue();
    return 0;
}

QString BeforePercent(const QString& text) {
    // Text without a percent sign comes back whole, so "12" and "12%" compare equal.
    return text.section(QLatin1Char('%'), 0, 0);
}

QString ShownRefreshTime(const QTime& time) {
    // The parts are not padded: 09:05:03 is shown as "9:5:3", in the same form as the "0:0:0" set
    // on opening.
    return QStringLiteral("%1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second());
}

} // namespace

TfrmQueryBail::TfrmQueryBail(IAccountQueryHost& host, QWidget* parent)
    : TfrmBaseForm(parent), host_(host) {
    setObjectName(QStringLiteral("frmQueryBail"));
    setWindowTitle(QStringLiteral("查询合约保证金"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;

    const auto labelled = [&](const char* caption, QWidget* control) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        // The first three letters are the control's prefix: "cbbExchType" gives "lblExchType". The
        // control therefore needs its name before this is called.
        label->setObjectName(QStringLiteral("lbl") + control->objectName().mid(3));
        label->setBuddy(control);
        filters->addWidget(label);
        filters->addWidget(control);
    };
    cbbExchType_ = new QComboBox(this);
    cbbExchType_->setObjectName(QStringLiteral("cbbExchType"));
    cbbExchType_->addItem(QStringLiteral("全部"));
    for (const char* name : kExchangeNames)
        cbbExchType_->addItem(QString::fromUtf8(name));
    labelled("交易所：", cbbExchType_);
    cbbCondition_ = new QComboBox(this);
    cbbCondition_->setObjectName(QStringLiteral("cbbCondition"));
    // The index is the condition number of linePasses(), which reads field index + 1. The entries
    // must stay in the order of the margin line's fields after the exchange.
    cbbCondition_->addItems({QStringLiteral("合约代码"), QStringLiteral("合约名称"),
                             QStringLiteral("每手吨数"), QStringLiteral("最小价差"),
                             QStringLiteral("最小下单手数"), QStringLiteral("最大下单手数"),
                             QStringLiteral("保证金比例")});
    labelled("筛选条件：", cbbCondition_);
    edtQueryValue_ = new QLineEdit(this);
    edtQueryValue_->setObjectName(QStringLiteral("edtQueryValue"));
    edtQueryValue_->setMaxLength(16);
    // The blank key is refused, typed or pasted.
    edtQueryValue_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]*")), this));
    connect(edtQueryValue_, &QLineEdit::returnPressed, this, &TfrmQueryBail::FillGrid);
    filters->addWidget(edtQueryValue_);
    btnQuery_ = new QPushButton(QStringLiteral("查询"), this);
    btnQuery_->setObjectName(QStringLiteral("btnQuery"));
    connect(btnQuery_, &QPushButton::clicked, this, &TfrmQueryBail::btnQueryClick);
    filters->addWidget(btnQuery_);
    btnRefresh_ = new QPushButton(QStringLiteral("刷新"), this);
    btnRefresh_->setObjectName(QStringLiteral("btnRefresh"));
    connect(btnRefresh_, &QPushButton::clicked, this, &TfrmQueryBail::btnRefreshClick);
    filters->addWidget(btnRefresh_);
    layout->addLayout(filters);

    grid_ = new StringGrid(this);
    grid_->setObjectName(QStringLiteral("AdvGrid_CodeBail"));
    grid_->addColumns({{"ExchType", "交易所", 60},
                       {"ContractCode", "合约代码", 70},
                       {"ContractName", "合约名称", 90},
                       {"AmountPerHand", "每手吨数", 64},
                       {"PriceStep", "最小价差", 64},
                       {"MinAmount", "最小下单手数", 84},
                       {"MaxAmount", "最大下单手数", 84},
                       {"BailRatio", "保证金比例", 76}});
    grid_->setCellColorHandler(
        [](int, int row, GridCellStyle& style) { DialogLook::bandEvenRows(row, style); });
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(btn1);
    layout->addLayout(bottom);
    // Keeps Enter in the value field from also pressing a button; it is to run FillGrid() and
    // leave the window open.
    for (QPushButton* button : {btnQuery_, btnRefresh_, btn1})
        button->setAutoDefault(false);
}

QString TfrmQueryBail::exchangeName(const QString& code) {
    const int number = ExchangeNumber(code);
    // "F3" gives number 3 and so entry 2, "上海". A code such as "F5" gives 0 and is returned
    // unchanged.
    return number > 0 ? TransText(QString::fromUtf8(kExchangeNames[number - 1]), '2') : code;
}

bool TfrmQueryBail::linePasses(const QStringList& fields, int exchange, int condition,
                               const QString& typed) {
    // value() gives an empty text for a field that is not there, so a short or empty line is
    // dropped here when an exchange is chosen, without an index error.
    if (exchange > 0 && ExchangeNumber(fields.value(0)) != exchange)
        return false;
    // An empty value or a lone "*" lets the line through whatever the condition is.
    if (typed.isEmpty() || typed == QLatin1String("*"))
        return true;
    const QString value = typed.trimmed().toUpper();
    // Field 0 is the exchange, hence the + 1: condition 0 reads field 1, the code, and condition 6
    // reads field 7, the margin ratio.
    const QString field = fields.value(condition + 1);
    switch (condition) {
    case 0:
    case 1:
        // Code and name match on a part of the text in either case: "cu" finds "CU2405".
        return field.toUpper().contains(value);
    case 6:
        return BeforePercent(field) == BeforePercent(value);
    default:
        // The number columns are compared as text, so "5" finds neither "5.0" nor "10".
        return field == value;
    }
}

void TfrmQueryBail::FillGrid() {
    const int exchange = cbbExchType_->currentIndex();
    const int condition = cbbCondition_->currentIndex();
    const QString typed = edtQueryValue_->text();
    const bool english = EnglishChosen();
    grid_->beginUpdate();
    // Two rows are the titles and one data row. Clearing that one matters when no line passes: the
    // grid then shows a blank row and not an old contract.
    grid_->setRowCount(2);
    grid_->clearRows(1, 1);
    int row = 0;
    for (const std::string& line : host_.MarginList()) {
        const QStringList fields = QString::fromStdString(line).split(QLatin1Char(','));
        if (!linePasses(fields, exchange, condition, typed))
            continue;
        // The first passing line uses the row already there (1 < 2); the second finds 2 >= 2 and
        // adds one.
        if (++row >= grid_->rowCount())
            grid_->addRow();
        grid_->setCell(ColExchange, row, exchangeName(fields.value(0)));
        grid_->setCell(ColCode, row, fields.value(1));
        grid_->setCell(ColName, row, english ? fields.value(1) : fields.value(2));
        // From here on the column number is also the field number, so the Column values must keep
        // matching the order of the margin line.
        for (int column = ColAmountPerHand; column <= ColMarginRatio; ++column)
            grid_->setCell(column, row, fields.value(column));
    }
    grid_->endUpdate();
}

void TfrmQueryBail::btnQueryClick() {
    btnQuery_->setEnabled(false);
    FillGrid();
    btnQuery_->setEnabled(true);
}

void TfrmQueryBail::btnRefreshClick() {
    // Tested before the guard, so a click without a connection does not use up the interval.
    if (!host_.IsLinkUp(0)) {
        DialogLook::operationHint(this, "交易服务器断开连接，请稍候重试！", MessageIcon::Warning);
        return;
    }
    if (!refreshGuard_.pass()) {
        DialogLook::operationHint(this, "请不要在短时间内频繁执行此刷新操作，请稍候重试！",
                                  MessageIcon::Warning);
        return;
    }
    ControlTag::setHint(btnRefresh_, ShownRefreshTime(ClockService::current().now().time()));
    // Both filters are opened up so that the new list is not cut down by an old choice. Neither
    // change refills the grid, as no signal is connected to it.
    cbbExchType_->setCurrentIndex(0);
    edtQueryValue_->clear();
    host_.QueryMarginSettings(std::string());
}

void TfrmQueryBail::setVisible(bool visible) {
    if (visible && !isVisible())
        DialogLook::followStayOnTop(this, true);
    TfrmBaseForm::setVisible(visible);
}

void TfrmQueryBail::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    if (event->spontaneous())
        return;
    // The keys start in the first filter, and show it.
    FormKeys::focusShown(*this, cbbExchType_);
    FormKeys::showFocus(*this);
    // Translation comes before the widening: the columns are fitted to the titles as they will be
    // shown, and the window then to the columns.
    TransForm(this, QStringLiteral("Velontra"));
    GridHeaderFit::widenToTitlesIn(*this);
    // Few columns: the window shows them all rather than cut the last one.
    GridHeaderFit::widenWindowToColumns(*this, *grid_);
    FillGrid();
    // An opening starts with a fresh guard and a zero time, whatever was asked before the window
    // was last closed.
    refreshGuard_.reset();
    ControlTag::setHint(btnRefresh_, QStringLiteral("0:0:0"));
}
