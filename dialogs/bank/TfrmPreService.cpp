/*
 * Runs the booking window: it registers new bookings from a form and queries, draws on or cancels
 * those listed in a grid. The chosen booking type picks one of two bank lists in banks_, that list
 * fills the bank box, and the chosen bank fills the account box. An empty list is asked of the
 * host and arrives through FillBankList or AddBankRecord. Requests go out through requests_ once
 * the link and the input are checked; their outcome comes back as a window message, and an
 * accepted one repeats the query so that the grid follows.
 */
#include "TfrmPreService.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "AmountText.h"
#include "ClockService.h"
#include "CodecSettings.h"
#include "FixedText.h"
#include "GridHeaderFit.h"
#include "IBookingRequests.h"
#include "IBookingWindowHost.h"
#include "InputRefusal.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TToolKit.h"
#include "TfrmInputPreService.h"
#include "WindowMessageEvent.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "uTranslation.h"

namespace {

// The booking types: caption, type code and the bank list they draw on.
struct BookingType {
    const char* caption;
    const char* code;
    int list;
};
// The type box is filled in this order and its index is used directly on this table, so rows and
// box entries must stay in step. Index 1, for example, sends code 3 and reads the transfer banks.
constexpr BookingType kTypes[] = {
    {"手工转账", "0", TfrmPreService::BookingList},
    {"银期转账", "3", TfrmPreService::TransferList},
    {"电子入金", "4", TfrmPreService::BookingList},
};

constexpr int kValidDays = 30;
// Compared with the difference of the two dates, not with the number of days covered: a start on
// the 1st and an end on the 8th give 7 and pass, the 9th gives 8 and is refused.
constexpr int kMaxQueryDays = 7;
const QColor kEvenRowColor(0xF5, 0xF5, 0xF5);

// Result codes of the booking requests. An accepted code also refreshes the grid; a code without a
// row here is ignored by bookingResult.
const struct {
    int code;
    bool accepted;
    const char* text;
} kResults[] = {
    {1, true, "预约登记成功！"},  {2, false, "预约登记失败！"}, {3, true, "预约取款成功！"},
    {4, false, "预约取款失败！"}, {5, true, "预约作废成功！"},  {6, false, "预约作废失败！"},
};

QString DateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QDate Today() {
    return ClockService::current().now().date();
}

QDateEdit* DatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QComboBox* DropDown(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TfrmPreService::TfrmPreService(IBookingWindowHost& host, IBookingRequests& requests,
                               QWidget* parent)
    : TfrmBaseForm(parent), host_(host), requests_(requests) {
    setObjectName(QStringLiteral("frmPreService"));
    setWindowTitle(QStringLiteral("预约服务"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    auto* queryBar = new QHBoxLayout;
    dtpStart_ = DatePicker(this, "dtpDateTimeQueryBaspeakFundStart");
    dtpEnd_ = DatePicker(this, "dtpDateTimeQueryBaspeakFundEnd");
    auto* btnQuery = Button(this, "btnQuery", "查询");
    auto* btnDo = Button(this, "btnDoPreService", "预约取款");
    auto* btnDrop = Button(this, "btnDropPreService", "预约作废");
    auto* lblStart = new QLabel(QStringLiteral("起始日期"), this);
    lblStart->setObjectName(QStringLiteral("lblQueryStart"));
    auto* lblEnd = new QLabel(QStringLiteral("结束日期"), this);
    lblEnd->setObjectName(QStringLiteral("lblQueryEnd"));
    queryBar->addWidget(lblStart);
    queryBar->addWidget(dtpStart_);
    queryBar->addWidget(lblEnd);
    queryBar->addWidget(dtpEnd_);
    queryBar->addWidget(btnQuery);
    queryBar->addStretch();
    queryBar->addWidget(btnDo);
    queryBar->addWidget(btnDrop);
    layout->addLayout(queryBar);

    AdvGridPreService_ = new StringGrid(this);
    AdvGridPreService_->setObjectName(QStringLiteral("AdvGridPreService"));
    AdvGridPreService_->setSelectionBehavior(QAbstractItemView::SelectRows);
    host_.addGridColumns(*AdvGridPreService_, ServerFunction::QueryBookings);
    AdvGridPreService_->setSortsByHeader(true);
    // A header row and one empty row, as the grid filler expects.
    if (AdvGridPreService_->columnCount() > 0)
        AdvGridPreService_->setRowCount(2);
    AdvGridPreService_->setCellColorHandler([](int, int row, GridCellStyle& style) {
        if (row > 0 && row % 2 == 0)
            style.background = kEvenRowColor;
    });
    AdvGridPreService_->setDrawCellHandler(
        [this](QPainter& painter, const QRect& rect, int column, int row) {
            if (row == 0 && column == sortColumn_) {
                // The sort indicator at the right of the header cell.
                const int x = rect.right() - 10;
                // With the cell's right edge at 100 and its middle at 20, x is 90: ascending draws
                // the base from 90 to 96 at height 23 and the tip at 17, which points up, as y
                // grows downwards.
                const int y = rect.center().y();
                QPolygon arrow;
                if (sortAscending_)
                    arrow << QPoint(x, y + 3) << QPoint(x + 6, y + 3) << QPoint(x + 3, y - 3);
                else
                    arrow << QPoint(x, y - 3) << QPoint(x + 6, y - 3) << QPoint(x + 3, y + 3);
                painter.setBrush(Qt::darkGray);
                painter.drawPolygon(arrow);
            }
            return false;
        });
    connect(AdvGridPreService_, &StringGrid::clickCell, this, [this](int column, int row) {
        if (row != 0 || column < 0)
            return;
        // A second click on the same header turns the order round, and another column starts
        // ascending again. Clicks on columns 2, 2 and 5 therefore sort ascending, descending,
        // ascending, when 2 was not the sorted column before.
        sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
        sortColumn_ = column;
        AdvGridPreService_->sortRows(column, sortAscending_);
        AdvGridPreService_->viewport()->update();
    });
    pmGrid_ = new QMenu(this);
    QAction* draw = pmGrid_->addAction(QStringLiteral("预约取款"));
    draw->setObjectName(QStringLiteral("mniNDoPreDraw"));
    QAction* drop = pmGrid_->addAction(QStringLiteral("预约作废"));
    drop->setObjectName(QStringLiteral("mniNDropPre"));
    AdvGridPreService_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AdvGridPreService_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                pmGrid_->popup(AdvGridPreService_->viewport()->mapToGlobal(at));
            });
    layout->addWidget(AdvGridPreService_, 1);

    auto* form = new QGridLayout;
    cbbFundPretype_ = DropDown(this, "cbbFundPretype");
    for (const BookingType& type : kTypes)
        cbbFundPretype_->addItem(QString::fromUtf8(type.caption));
    // Adding items to an empty box selects the first one. Undoing that makes the user pick a type,
    // which btnBtnBaspeakFundOkClick insists on and which starts the loading of banks.
    cbbFundPretype_->setCurrentIndex(-1);
    cbbFundPreBankList_ = DropDown(this, "cbbFundPreBankList");
    cbbBankAccount_ = DropDown(this, "cbbBankAccount");
    edtBaspeakFundBalance_ = new QLineEdit(this);
    edtBaspeakFundBalance_->setObjectName(QStringLiteral("edtBaspeakFundBalance"));
    dtpPreDate_ = DatePicker(this, "dtpDtpBaspeakFundPreDate");
    dtpEndDate_ = DatePicker(this, "dtpDtpBaspeakFundEndDate");
    edtRemark_ = new QLineEdit(this);
    edtRemark_->setObjectName(QStringLiteral("edtEdtBaspeakFundRemark"));
    const struct {
        const char* name;
        const char* text;
        QWidget* field;
        int row;
        int column;
    } fields[] = {
        {"lblFundPretype", "预约类型：", cbbFundPretype_, 0, 0},
        {"lblFundPreBankList", "银行名称：", cbbFundPreBankList_, 0, 2},
        {"lblBankAccount", "银行帐号：", cbbBankAccount_, 0, 4},
        {"lblBaspeakFundBalance", "预约金额：", edtBaspeakFundBalance_, 1, 0},
        {"lblBaspeakFundPreDate", "预约日期：", dtpPreDate_, 1, 2},
        {"lblBaspeakFundEndDate", "有效日期：", dtpEndDate_, 1, 4},
        {"lblBaspeakFundRemark", "备注：", edtRemark_, 2, 0},
    };
    for (const auto& f : fields) {
        auto* label = new QLabel(QString::fromUtf8(f.text), this);
        label->setObjectName(QString::fromLatin1(f.name));
        form->addWidget(label, f.row, f.column);
        form->addWidget(f.field, f.row, f.column + 1, 1, f.field == edtRemark_ ? 5 : 1);
        f.field->installEventFilter(this);
    }
    // The banks' names and accounts arrive after the window is shown: their boxes grow to
    // them, and the three field columns share the width alike.
    for (QComboBox* box : {cbbFundPreBankList_, cbbBankAccount_})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int column : {1, 3, 5})
        form->setColumnStretch(column, 1);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* btnOk = Button(this, "btnBtnBaspeakFundOk", "确认");
    auto* btnClear = Button(this, "btnBtnBaspeakFundCancel", "置空");
    auto* btnExit = Button(this, "btnExit", "退出");
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClear);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);

    connect(btnQuery, &QPushButton::clicked, this, &TfrmPreService::btnQueryClick);
    connect(btnDo, &QPushButton::clicked, this, &TfrmPreService::btnDoPreServiceClick);
    connect(draw, &QAction::triggered, this, &TfrmPreService::btnDoPreServiceClick);
    connect(btnDrop, &QPushButton::clicked, this, &TfrmPreService::btnDropPreServiceClick);
    connect(drop, &QAction::triggered, this, &TfrmPreService::btnDropPreServiceClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmPreService::btnBtnBaspeakFundOkClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmPreService::btnBtnBaspeakFundCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, clear or
    // addItem. Code that fills or changes these boxes must therefore call the change handlers
    // itself, as fillBankBox does.
    connect(cbbFundPretype_, &QComboBox::activated, this, [this] { cbbFundPretypeChange(); });
    connect(cbbFundPreBankList_, &QComboBox::activated, this,
            [this] { cbbFundPreBankListChange(); });
    connect(dtpPreDate_, &QDateEdit::dateChanged, this,
            [this] { dtpDtpBaspeakFundPreDateChange(); });
    TToolKit::FitComboDropWidth(cbbFundPretype_);
    WindowMessages::setReceiver(
        this, [this](WindowMessageEvent& message) { return handleMessage(message); });
    defaultDate_ = Today();
}

TfrmPreService::~TfrmPreService() = default;

void TfrmPreService::setDefaultDate(const QString& tradingDate) {
    const QDate date = QDate::fromString(tradingDate.trimmed(), QStringLiteral("yyyyMMdd"));
    defaultDate_ = date.isValid() ? date : Today();
}

void TfrmPreService::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // Runs after the translation, because the columns must fit the titles in the language shown.
    GridHeaderFit::widenToTitlesIn(*this);
    setWindowFlag(Qt::WindowStaysOnTopHint, host_.StayOnTop());
    // Dates set here run no change handler; only the user's own edits do.
    const QSignalBlocker quiet(dtpPreDate_);
    dtpPreDate_->setDate(Today());
    dtpEndDate_->setDate(Today().addDays(kValidDays));
    dtpStart_->setDate(defaultDate_);
    dtpEnd_->setDate(defaultDate_);
}

bool TfrmPreService::refuse(QWidget* field, const char* text, bool error) {
    return RefuseInput(this, field, text, error);
}

// Returns true when the trade link is down and has then already told the user, so a caller simply
// returns.
bool TfrmPreService::linkDown() {
    if (host_.IsLinkUp(0))
        return false;
    refuse(nullptr, "交易服务器断开连接，请稍候重试！");
    return true;
}

void TfrmPreService::btnQueryClick() {
    // Signed: negative when the end lies before the start, 0 for a single day. The range is
    // checked before the link, so a wrong range is reported even when offline.
    const qint64 span = dtpStart_->date().daysTo(dtpEnd_->date());
    if (span < 0) {
        refuse(nullptr, "查询起始日期不能大于结束日期", true);
        return;
    }
    if (span > kMaxQueryDays) {
        refuse(nullptr, "查询跨度不能大于7天", true);
        return;
    }
    if (linkDown())
        return;
    BookingInput input{};
    FixedText::write(input.beginDate, DateText(dtpStart_->date()).toStdString());
    FixedText::write(input.endDate, DateText(dtpEnd_->date()).toStdString());
    requests_.QueryBookings(input);
}

// Maps the chosen type to its bank list. Without a choice it gives -1, which must be ruled out
// before indexing banks_.
int TfrmPreService::listOfType() const {
    const int type = cbbFundPretype_->currentIndex();
    return type < 0 ? -1 : kTypes[type].list;
}

void TfrmPreService::cbbFundPretypeChange() {
    // Emptied before anything is loaded: FillBankList fills the bank box only when it is empty,
    // and entries of the former type would be looked up in the wrong list.
    cbbFundPreBankList_->clear();
    cbbBankAccount_->clear();
    const int list = listOfType();
    if (list < 0)
        return;
    if (!banks_[list].empty())
        fillBankBox(list);
    else if (list == BookingList)
        host_.LoadBookingBanks();
    else
        host_.LoadTransferBanks();
}

void TfrmPreService::fillBankBox(int list) {
    cbbFundPreBankList_->clear();
    for (const BookingBank& bank : banks_[list]) {
        // The list holds one record per account, so a bank with two accounts occurs twice. Its
        // entry is added once, and cbbFundPreBankListChange later collects both accounts.
        if (cbbFundPreBankList_->findText(bank.entry(), Qt::MatchExactly) < 0)
            cbbFundPreBankList_->addItem(bank.entry());
    }
    TToolKit::FitComboDropWidth(cbbFundPreBankList_);
    if (cbbFundPreBankList_->count() > 0) {
        cbbFundPreBankList_->setCurrentIndex(0);
        cbbFundPreBankListChange();
    }
}

void TfrmPreService::cbbFundPreBankListChange() {
    cbbBankAccount_->clear();
    const QString entry = cbbFundPreBankList_->currentText();
    // An entry is split at its first blank, so blanks inside the name survive: "3 First City"
    // gives "3" and "First City". An entry without a number starts with the blank, gives an empty
    // number and lists no accounts.
    const QString number = entry.section(QLatin1Char(' '), 0, 0);
    const QString name = entry.section(QLatin1Char(' '), 1);
    const int list = listOfType();
    if (number.isEmpty() || list < 0)
        return;
    bool ok = false;
    const int value = number.toInt(&ok);
    for (const BookingBank& bank : banks_[list]) {
        // Numbers compare by value, so 03 finds a stored 3; texts that are no number share -1 and
        // are told apart by the name. Both names come from the same fixed-width field, so a
        // shortened name still matches itself.
        if (bank.bankNo == (ok ? value : -1) && bank.name() == name)
            cbbBankAccount_->addItem(bank.account());
    }
    TToolKit::FitComboDropWidth(cbbBankAccount_);
    if (cbbBankAccount_->count() > 0)
        cbbBankAccount_->setCurrentIndex(0);
}

void TfrmPreService::FillBankList(int list, const QStringList& lines) {
    if (list != TransferList && list != BookingList)
        return;
    // The answer replaces the list rather than adding to it. An empty answer leaves it empty, and
    // the next choice of the type asks the host again.
    banks_[list].clear();
    for (const QString& line : lines)
        banks_[list].push_back(BookingBank::from(TToolKit::GetSubField(line, 0, QLatin1Char('|')),
                                                 TToolKit::GetSubField(line, 1, QLatin1Char('|')),
                                                 TToolKit::GetSubField(line, 2, QLatin1Char('|'))));
    // The transfer page's refresh hands its banks over whatever type is chosen; the box shows
    // the chosen type's banks only, as their accounts are looked up there.
    if (list == listOfType() && cbbFundPreBankList_->count() == 0)
        fillBankBox(list);
}

// Adds one account row to a list without clearing it, unlike FillBankList. The name precedes the
// account here, the reverse of BookingBank::from, so the two change places in the call below.
void TfrmPreService::AddBankRecord(int list, const QString& bankNo, const QString& bankName,
                                   const QString& account) {
    if (list != TransferList && list != BookingList)
        return;
    banks_[list].push_back(BookingBank::from(bankNo, account, bankName));
    // An answer to the type chosen before waits in its list for a type that uses it.
    if (list != listOfType())
        return;
    const QString entry = banks_[list].back().entry();
    if (cbbFundPreBankList_->findText(entry, Qt::MatchExactly) < 0)
        cbbFundPreBankList_->addItem(entry);
    // The first entry added shows as the chosen bank without any change signal, so its
    // accounts are listed as their rows arrive.
    if (cbbFundPreBankList_->currentText() == entry)
        cbbFundPreBankListChange();
}

// Overrides a valid date the user chose earlier: moving the booking date by hand restarts the
// period.
void TfrmPreService::dtpDtpBaspeakFundPreDateChange() {
    dtpEndDate_->setDate(dtpPreDate_->date().addDays(kValidDays));
}

// Fills the record as the checks pass; a refusal drops the local record, so nothing half-filled is
// sent. The link is tested last, after the input is complete.
void TfrmPreService::btnBtnBaspeakFundOkClick() {
    BookingInput input{};
    const int type = cbbFundPretype_->currentIndex();
    if (type < 0) {
        refuse(cbbFundPretype_, "请选择预约类型！");
        return;
    }
    FixedText::write(input.drawType, kTypes[type].code);
    if (cbbFundPreBankList_->currentIndex() < 0) {
        refuse(cbbFundPreBankList_, "尚未选择预约银行！");
        return;
    }
    // Sent as the text shown, not as the parsed number, so that a bank number 03 does not turn
    // into 3.
    FixedText::write(
        input.bankNo,
        cbbFundPreBankList_->currentText().section(QLatin1Char(' '), 0, 0).toStdString());
    if (cbbBankAccount_->currentText().trimmed().isEmpty()) {
        refuse(nullptr, "银行帐号为空，预约操作不能继续进行！");
        return;
    }
    const QString amount = edtBaspeakFundBalance_->text().trimmed();
    if (amount.isEmpty()) {
        refuse(edtBaspeakFundBalance_, "请输入预约金额！");
        return;
    }
    // The request carries two decimals; anything else is not sent as typed.
    const std::optional<double> value = AmountText::parse(amount, 2);
    if (!value) {
        refuse(edtBaspeakFundBalance_, "请检查预约金额输入是否符合要求！");
        return;
    }
    if (*value <= 0) {
        refuse(edtBaspeakFundBalance_, "预约金额必须大于0！");
        return;
    }
    // The typed text is sent rather than the parsed double, which served only for the checks, so
    // no formatting or rounding comes between.
    FixedText::write(input.amount, amount.toStdString());
    if (!edtRemark_->text().isEmpty())
        FixedText::write(input.remark, edtRemark_->text().toStdString());
    if (dtpPreDate_->date() < Today()) {
        refuse(dtpPreDate_, "预约日期无效(只能是今天或今天以后的日期),请重新输入！");
        return;
    }
    if (dtpEndDate_->date() < dtpPreDate_->date()) {
        refuse(dtpEndDate_, "有效日期无效(不能在预约日期之前),请重新输入！");
        return;
    }
    FixedText::write(input.bookingDate, DateText(dtpPreDate_->date()).toStdString());
    FixedText::write(input.validDate, DateText(dtpEndDate_->date()).toStdString());
    if (linkDown())
        return;
    requests_.RegisterBooking(input);
    // Emptied as soon as the request is handed over, without looking at the result; type, bank,
    // account and dates stay for a further booking.
    edtBaspeakFundBalance_->clear();
    edtRemark_->clear();
}

void TfrmPreService::btnBtnBaspeakFundCancelClick() {
    // Selecting -1 by code runs no change handler, so the bank and account boxes are emptied
    // separately.
    cbbFundPretype_->setCurrentIndex(-1);
    cbbFundPreBankList_->clear();
    cbbBankAccount_->clear();
    edtBaspeakFundBalance_->clear();
    edtRemark_->clear();
    const QSignalBlocker quiet(dtpPreDate_);
    dtpPreDate_->setDate(defaultDate_);
}

// A column the grid does not have reads as empty text, the same as an empty cell, so callers need
// no separate test.
QString TfrmPreService::cell(const char* column, int row) const {
    const int index = AdvGridPreService_->columnByName(QString::fromLatin1(column));
    return index < 0 ? QString() : AdvGridPreService_->cell(index, row);
}

// Gives 0 for no usable row, which is free because row 0 is the header. The empty row kept below
// the header has no SerialNo and is rejected that way too.
int TfrmPreService::selectedRow() const {
    const int row = AdvGridPreService_->currentRow();
    if (row < 1 || row >= AdvGridPreService_->rowCount())
        return 0;
    return cell("SerialNo", row).trimmed().isEmpty() ? 0 : row;
}

void TfrmPreService::btnDoPreServiceClick() {
    if (linkDown())
        return;
    const int row = selectedRow();
    if (row == 0)
        return;
    if (cell("treat_status", row).trimmed() != QLatin1String("1")) {
        refuse(nullptr, "此条记录不能进行预约取款操作！");
        return;
    }
    TfrmInputPreService input(requests_, this);
    // input_ points to a dialog on the stack, so it is set only around exec and reset before the
    // dialog goes out of scope on either path.
    input_ = &input;
    input.setPreMoney(QString::fromStdString(
        TToolKit::RemoveThousandsSeparators(cell("OccurMoney", row).trimmed().toStdString())));
    const int result = input.exec();
    input_ = nullptr;
    if (result != TfrmInputPreService::ResultConfirmed)
        return;
    BookingInput request{};
    FixedText::write(request.fundPassword, input.fundPassword().toStdString());
    // A withdrawal is sent as a negative amount: 500 goes out as -500. The dialog has already
    // refused signs and amounts not above 0, so there is exactly one minus.
    FixedText::write(request.amount, ("-" + input.drawMoney()).toStdString());
    request.serialNo = cell("SerialNo", row).trimmed().toInt();
    FixedText::write(request.bookingDate, cell("OccurDate", row).trimmed().toStdString());
    FixedText::write(request.drawType, cell("DrawType", row).trimmed().toStdString());
    FixedText::write(request.bankNo, cell("BankNo", row).trimmed().toStdString());
    requests_.WithdrawBooking(request);
    // The record carries the fund password, so it is cleared once the request has been handed
    // over.
    TToolKit::ClearBuffer(&request, sizeof request);
}

void TfrmPreService::btnDropPreServiceClick() {
    if (linkDown())
        return;
    const int row = selectedRow();
    if (row == 0)
        return;
    const QString status = cell("treat_status", row).trimmed();
    if (status != QLatin1String("0") && status != QLatin1String("1")) {
        refuse(nullptr, "此条记录不能进行预约作废操作！");
        return;
    }
    if (MessageBoxService::current().show(
            this, TransText("确实要废除本条预约记录吗，是否继续?", '0'),
            TransText(MessageTitles::operationHint(), '0'), MessageButtons::YesNo,
            MessageIcon::Question) != MessageResult::Yes)
        return;
    // Starts zeroed; unlike a withdrawal, no password, type or bank is filled in, and the amount
    // goes out without an added minus.
    BookingInput request{};
    request.serialNo = cell("SerialNo", row).trimmed().toInt();
    FixedText::write(request.bookingDate, cell("OccurDate", row).trimmed().toStdString());
    // The grid shows the amount with thousands separators; the request reads a number.
    FixedText::write(request.amount, TToolKit::RemoveThousandsSeparators(
                                         cell("OccurMoney", row).trimmed().toStdString()));
    requests_.CancelBooking(request);
}

void TfrmPreService::bookingResult(int code) {
    for (const auto& result : kResults) {
        if (result.code != code)
            continue;
        // The query goes out before the message box opens, so refreshing the list does not wait
        // for the user's answer. It uses the dates standing in the query bar, and btnQueryClick
        // may refuse them with a box of its own.
        if (result.accepted)
            btnQueryClick();
        MessageBoxService::current().show(
            this, TransText(result.text, '0'), TransText(MessageTitles::operationHint(), '0'),
            MessageButtons::Ok, result.accepted ? MessageIcon::Information : MessageIcon::Error);
        return;
    }
}

bool TfrmPreService::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Swallows keys that cannot belong to an amount; Enter is let through to the navigation
        // below.
        if (watched == edtBaspeakFundBalance_ && !enter &&
            !AmountText::isAmountKey(key->key(), key->text()))
            return true;
        int code = key->key();
        TToolKit::VertNavKey(static_cast<QWidget*>(watched), code, key->modifiers());
        // A code that comes back as 0 is taken as used up for moving between fields, so the field
        // itself does not see the key.
        if (code == 0 && key->key() != 0)
            return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Esc is the clearing button's key; 退出 closes the window. Not a button shortcut: setting
// the button's caption in another language drops it, and a shortcut would also clear the
// form on the Esc that closes an open list.
void TfrmPreService::keyPressEvent(QKeyEvent* event) {
    // QDialog closes on Esc by itself, so the event must not reach the base class. With a modifier
    // held it passes on unchanged.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnBtnBaspeakFundCancelClick();
        event->accept();
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

bool TfrmPreService::handleMessage(WindowMessageEvent& message) {
    if (message.message() != MsgBookingResult)
        return false;
    // A booking result with a different tag is swallowed: it counts as handled, yet its code is
    // not looked at.
    if (message.wParam() == CodecSettings::messageTag())
        bookingResult(static_cast<int>(message.lParam()));
    return true;
}
