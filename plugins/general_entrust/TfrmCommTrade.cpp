/*
 * Runs the order-entry panel of a futures trading plug-in: its fields, the keyboard walk through
 * them, price and lot stepping, and the hint below. Input arrives through the signals wired in
 * ConnectEvents and through the event filter, while server answers come from the answer thread by
 * way of TProcessRecvData. Handlers share state through tags and hints stored on the controls,
 * such as the side, the open/close digit and the price step. SetRecords and InitPlugin belong
 * before the first show, because FormShow reads the records and the account folder they set.
 */
#include "TfrmCommTrade.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>

#include "AppPaths.h"
#include "ClockService.h"
#include "CloseTodayItems.h"
#include "ControlTag.h"
#include "DefaultAmountTable.h"
#include "DropDownComboBox.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "FocusCaption.h"
#include "FocusMarkStyle.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "OffTheRoad.h"
#include "PluginChannel.h"
#include "PluginHostCodes.h"
#include "PluginUserInfo.h"
#include "ScrollingPanel.h"
#include "TDLLInitParam.h"
#include "TProcessRecvData.h"
#include "TRCResetEntrustStyle.h"
#include "TToolKit.h"
#include "UpDownButtons.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"
#include "uTranslation.h"

namespace {

// Designed columns in pixels: captions start at 6, inputs run from 64 to 196 in a panel 208 wide.
// ApplyEnglishLayout recognises the controls it has to move by these two x values, so a control
// placed a pixel off is left where it stands.
constexpr int kLabelX = 6;
constexpr int kInputX = 64;
constexpr int kInputWidth = 132;
constexpr int kRowHeight = 21;
constexpr int kPanelWidth = 208;
// The buttons' row below the fields, and the lines the hint shows whole under it: the
// checked contract's four lines, the combination's four, a condition list's items.
constexpr int kButtonRow = 30;
constexpr int kHintLines = 4;

// Both arrays must keep the same order. The position in the list plus one is the order type that
// OrderType() returns, and the radio buttons use the same position as their id.
const char* const kOrderTypes[] = {"1 限价", "2 市价", "3 止盈", "4 止损", "5 套利", "6 互换"};
const char* const kRadioTypes[] = {"限价", "市价", "止盈", "止损", "套利", "互换"};

QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(kLabelX, 0, kInputX - kLabelX - 2, 16);
    return label;
}

template <class Control> Control* NewInput(QWidget* parent, const char* name, int width) {
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(kInputX, 0, width, kRowHeight);
    return control;
}

UpDownButtons* NewUpDown(QWidget* parent, const char* name) {
    auto* buttons = new UpDownButtons(parent);
    buttons->setObjectName(QLatin1String(name));
    // The up-down takes the last 16 pixels of the input column, 180 to 196. Its edit is made 17
    // narrower than the column and ends at 179, which leaves one pixel between them.
    buttons->setGeometry(kInputX + kInputWidth - 16, 0, 16, kRowHeight);
    return buttons;
}

} // namespace

TfrmCommTrade::TfrmCommTrade(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCommTrade"));
    setWindowTitle(QStringLiteral("通用委托"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(208, 529);
    setAutoFillBackground(true);
    BuildControls();
    ConnectEvents();
    // The marks follow the first items, so the first side change is a real one.
    RefreshSideMark();
    cbbEntrustKPChange();
}

TfrmCommTrade::~TfrmCommTrade() {
    // A list still dropped down closes while the base class deletes the children: its
    // signal must not reach this window's handlers, which are gone by then.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // The thread's dispatcher captures this window, so the thread has to end before the members
    // are destroyed. FreePlugin may already have been called by then; StopWorkers returns at once
    // when there is no thread.
    FreePlugin();
}

void TfrmCommTrade::BuildControls() {
    chkShowLevelPrice = new QCheckBox(QStringLiteral("行情盘口"), this);
    chkShowLevelPrice->setObjectName(QStringLiteral("chkShowLevelPrice"));
    chkShowLevelPrice->setGeometry(120, 4, 86, 18);

    lbl3 = NewLabel(this, "lbl3", "定单类型");
    lbl3->move(kLabelX, 30);
    cbbOrderType = NewInput<DropDownComboBox>(this, "cbbOrderType", kInputWidth);
    cbbOrderType->move(kInputX, 26);
    for (const char* item : kOrderTypes)
        cbbOrderType->addItem(QString::fromUtf8(item));

    rgOrderType = new QGroupBox(QStringLiteral("定单类型"), this);
    rgOrderType->setObjectName(QStringLiteral("rgOrderType"));
    rgOrderType->setGeometry(4, 22, 200, 58);
    rgOrderTypeButtons = new QButtonGroup(rgOrderType);
    for (int i = 0; i < 6; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kRadioTypes[i]), rgOrderType);
        // Three buttons to a row: button 4 falls in column 1 of row 1, at x 6 + 64 = 70 and y 16 +
        // 20 = 36.
        button->setGeometry(6 + (i % 3) * 64, 16 + (i / 3) * 20, 62, 18);
        rgOrderTypeButtons->addButton(button, i);
    }
    rgOrderTypeButtons->button(0)->setChecked(true);
    rgOrderType->hide();

    scrInput = new ScrollingPanel(Qt::Vertical, this);
    scrInput->setObjectName(QStringLiteral("scrInput"));
    scrInput->setGeometry(0, 52, 208, 330);
    pnlInput = new QFrame(scrInput);
    pnlInput->setObjectName(QStringLiteral("pnlInput"));
    pnlInput->setAutoFillBackground(true);
    scrInput->SetPanel(pnlInput);

    lblEntrustCode = NewLabel(pnlInput, "lblEntrustCode", "合约代码");
    cbbEntrustCode = NewInput<DropDownComboBox>(pnlInput, "cbbEntrustCode", kInputWidth);
    cbbEntrustCode->setEditable(true);
    // Enter must not add typed text to the list, which cbbEntrustCodeDropDown fills from the
    // shortcut contracts each time it opens.
    cbbEntrustCode->setInsertPolicy(QComboBox::NoInsert);
    lblEntrustCode2 = NewLabel(pnlInput, "lblEntrustCode2", "合约2");
    cbbEntrustCode2 = NewInput<DropDownComboBox>(pnlInput, "cbbEntrustCode2", kInputWidth);
    cbbEntrustCode2->setEditable(true);
    cbbEntrustCode2->setInsertPolicy(QComboBox::NoInsert);
    lblFutuAccount = NewLabel(pnlInput, "lblFutuAccount", "交易编码");
    cbbFutuAccount = NewInput<DropDownComboBox>(pnlInput, "cbbFutuAccount", kInputWidth);
    lblEntrustBS = NewLabel(pnlInput, "lblEntrustBS", "买卖");
    cbbEntrustBS = NewInput<QComboBox>(pnlInput, "cbbEntrustBS", 74);
    cbbEntrustBS->addItems({QStringLiteral("1 买入"), QStringLiteral("2 卖出")});
    chkHedge = new QCheckBox(pnlInput);
    chkHedge->setObjectName(QStringLiteral("chkHedge"));
    chkHedge->setGeometry(kInputX + 112, 0, 20, kRowHeight);
    FocusMarkStyle::Mark(*chkHedge);
    lblHedge = new FocusCaption(pnlInput, chkHedge);
    lblHedge->setText(QStringLiteral("套保"));
    lblHedge->setObjectName(QStringLiteral("lblHedge"));
    lblHedge->setGeometry(kInputX + 80, 0, 28, 16);
    lblEntrustKP = NewLabel(pnlInput, "lblEntrustKP", "开平");
    cbbEntrustKP = NewInput<QComboBox>(pnlInput, "cbbEntrustKP", kInputWidth);
    cbbEntrustKP->addItems({QStringLiteral("1 开仓"), QStringLiteral("2 平仓")});
    lblEntrustPrice = NewLabel(pnlInput, "lblEntrustPrice", "委托价格");
    edtEntrustPrice = NewInput<QLineEdit>(pnlInput, "edtEntrustPrice", kInputWidth - 17);
    udEntrustPrice = NewUpDown(pnlInput, "udEntrustPrice");
    lblSpringPrice = NewLabel(pnlInput, "lblSpringPrice", "触发价格");
    edtSpringPrice = NewInput<QLineEdit>(pnlInput, "edtSpringPrice", kInputWidth - 17);
    udSpringPrice = NewUpDown(pnlInput, "udSpringPrice");
    lblEntrustAmount = NewLabel(pnlInput, "lblEntrustAmount", "委托数量");
    edtEntrustAmount = NewInput<QLineEdit>(pnlInput, "edtEntrustAmount", kInputWidth - 17);
    udEntrustAmount = NewUpDown(pnlInput, "udEntrustAmount");
    lblEntrustCondition = NewLabel(pnlInput, "lblEntrustCondition", "成交属性");
    cbbEntrustCondition = NewInput<DropDownComboBox>(pnlInput, "cbbEntrustCondition", kInputWidth);
    lblValidDate = NewLabel(pnlInput, "lblValidDate", "有效日期");
    dtpValidDate = NewInput<QDateEdit>(pnlInput, "dtpValidDate", kInputWidth);
    dtpValidDate->setCalendarPopup(true);
    dtpValidDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    lblBusinType = NewLabel(pnlInput, "lblBusinType", "成交类型");
    cbbBusinType = NewInput<DropDownComboBox>(pnlInput, "cbbBusinType", kInputWidth);
    // The leading digits skip 2, so they are not positions. cbbBusinTypeChange tests index 3,
    // which is the item numbered 4; an item inserted before it would break that test.
    cbbBusinType->addItems({QStringLiteral("0 无"), QStringLiteral("1 FOK 即时全部成交"),
                            QStringLiteral("3 FAK 任何数量"), QStringLiteral("4 FAK 最小数量")});
    lblMinVolume = NewLabel(pnlInput, "lblMinVolume", "最小成交");
    edtMinVolume = NewInput<QLineEdit>(pnlInput, "edtMinVolume", kInputWidth - 17);
    udMinVolume = NewUpDown(pnlInput, "udMinVolume");
    // The lots and minimum-volume up-downs step by one lot.
    ControlTag::setTag(udEntrustAmount, 1);
    ControlTag::setTag(udMinVolume, 1);

    btnEntrust = new QPushButton(QStringLiteral("下单"), this);
    btnEntrust->setObjectName(QStringLiteral("btnEntrust"));
    btnEntrust->setGeometry(20, 0, 76, 24);
    btnPreEntrust = new QPushButton(QStringLiteral("埋单"), this);
    btnPreEntrust->setObjectName(QStringLiteral("btnPreEntrust"));
    btnPreEntrust->setGeometry(112, 0, 76, 24);
    btnPreEntrust->hide();

    pnlHint = new QFrame(this);
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    pnlHint->setGeometry(0, 390, 208, 139);
    mmoHint = new QPlainTextEdit(pnlHint);
    mmoHint->setObjectName(QStringLiteral("mmoHint"));
    mmoHint->setReadOnly(true);
    mmoHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoHint->setFocusPolicy(Qt::NoFocus);
    mmoHint->setGeometry(2, 0, 204, 139);

    mniNClearData = new QAction(QStringLiteral("清空委托数据"), this);
    mniNClearData->setObjectName(QStringLiteral("mniNClearData"));
    mniNClearData->setShortcut(QKeySequence(Qt::Key_Escape));
    // Esc clears the entry only while the focus is in this window or one of its children.
    mniNClearData->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(mniNClearData);

    // Tab walks the window as it is seen, top down: the order type above the fields first.
    // The hedge box beside the side as it stands; the up-downs are skipped, and so is the
    // fields' scrolled area, which shows nothing of its own to have the keys.
    scrInput->setFocusPolicy(Qt::NoFocus);
    std::vector<QWidget*> order = {chkShowLevelPrice, cbbOrderType};
    for (QAbstractButton* button : rgOrderTypeButtons->buttons())
        order.push_back(button);
    order.insert(order.end(), {cbbEntrustCode, cbbEntrustCode2, cbbFutuAccount, cbbEntrustBS,
                               chkHedge, cbbEntrustKP, edtEntrustPrice, edtSpringPrice,
                               edtEntrustAmount, cbbEntrustCondition, dtpValidDate, cbbBusinType,
                               edtMinVolume, btnEntrust, btnPreEntrust});
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // A list the cursor stands in changes with the next digit typed: it must show it.
    for (QComboBox* box :
         std::initializer_list<QComboBox*>{cbbOrderType, cbbFutuAccount, cbbEntrustBS, cbbEntrustKP,
                                           cbbEntrustCondition, cbbBusinType})
        FocusMarkStyle::Mark(*box);
    // So must the buttons Enter walks on to, and the level-quote box Tab stops on.
    FocusMarkStyle::Mark(*btnEntrust);
    FocusMarkStyle::Mark(*btnPreEntrust);
    FocusMarkStyle::Mark(*chkShowLevelPrice);
    ApplySideColours();
}

void TfrmCommTrade::ConnectEvents() {
    // The combo boxes are wired through activated, which Qt emits for a user's choice and not for
    // setCurrentIndex. rgOrderTypeClick can therefore set this list and call ApplyOrderType itself
    // without the handler running a second time.
    connect(cbbOrderType, &QComboBox::activated, this, [this] { cbbOrderTypeChange(); });
    connect(rgOrderTypeButtons, &QButtonGroup::idClicked, this,
            [this](int id) { rgOrderTypeClick(id); });
    for (DropDownComboBox* box : {cbbEntrustCode, cbbEntrustCode2}) {
        // textEdited is silent when code sets the text, so the setEditText calls in
        // ExpandQuickCode do not lead back into cbbEntrustCodeChange and clear the fields again.
        connect(box->lineEdit(), &QLineEdit::textEdited, this,
                [this, box] { cbbEntrustCodeChange(box); });
        connect(box, &DropDownComboBox::droppingDown, this,
                [this, box] { cbbEntrustCodeDropDown(box); });
    }
    connect(cbbEntrustCode, &QComboBox::activated, this, [this] {
        // The price link serves order types 1 to 4. Types 5 and 6 are left out here, on a change
        // of side and after Enter in the code box alike.
        if (OrderType() <= 4)
            ApplyPriceLink();
    });
    connect(cbbEntrustBS, &QComboBox::activated, this, [this] { cbbEntrustBSChange(); });
    connect(cbbEntrustKP, &QComboBox::activated, this, [this] { cbbEntrustKPChange(); });
    connect(udEntrustPrice, &UpDownButtons::clicked, this,
            [this](bool up) { udEntrustPriceClick(up); });
    connect(udSpringPrice, &UpDownButtons::clicked, this,
            [this](bool up) { udSpringPriceClick(up); });
    connect(udEntrustAmount, &UpDownButtons::clicked, this,
            [this](bool up) { udEntrustAmountClick(up); });
    connect(udMinVolume, &UpDownButtons::clicked, this, [this](bool up) { udMinVolumeClick(up); });
    connect(cbbEntrustCondition, &QComboBox::activated, this,
            [this] { cbbEntrustConditionChange(); });
    connect(cbbBusinType, &QComboBox::activated, this, [this] { cbbBusinTypeChange(); });
    connect(cbbBusinType, &DropDownComboBox::closedUp, this, [this] { cbbBusinTypeCloseUp(); });
    for (DropDownComboBox* box : {cbbOrderType, cbbEntrustCondition, cbbBusinType})
        connect(box, &DropDownComboBox::droppingDown, this, [this, box] {
            TToolKit::FitComboDropWidth(box);
            // The list's frame opens at the box's width unless held wider itself.
            if (QWidget* frame = box->view()->parentWidget()) {
                const int rows =
                    std::max(box->view()->minimumWidth(),
                             box->view()->sizeHintForColumn(0) + 2 * box->view()->frameWidth());
                // The frame's own margins are added on top of the rows' width; without them the
                // longest item would lose that much of its room.
                frame->setMinimumWidth(rows + frame->contentsMargins().left() +
                                       frame->contentsMargins().right());
            }
            if (box != cbbOrderType)
                ControlTag::setTag(cbbBusinType, 1);
        });
    connect(cbbFutuAccount, &DropDownComboBox::droppingDown, this,
            [this] { TToolKit::FitComboDropWidth(cbbFutuAccount); });
    connect(chkShowLevelPrice, &QCheckBox::clicked, this, [this] { chkShowLevelPriceClick(); });
    connect(btnEntrust, &QPushButton::clicked, this, [this] { btnEntrustClick(); });
    connect(btnPreEntrust, &QPushButton::clicked, this, [this] { btnPreEntrustClick(); });
    connect(mniNClearData, &QAction::triggered, this, [this] { ClearEntry(); });

    // These controls get their enter, exit and key handling from eventFilter. A field left off
    // this list would take any character and would not join the walk by Enter and the arrows. The
    // hedge caption is here for the mouse release that toggles its box, as a label has no click
    // signal.
    for (QWidget* control : std::initializer_list<QWidget*>{
             cbbEntrustCode, cbbEntrustCode2, cbbFutuAccount, cbbEntrustBS, chkHedge, cbbEntrustKP,
             edtEntrustPrice, edtSpringPrice, edtEntrustAmount, cbbEntrustCondition, dtpValidDate,
             cbbBusinType, edtMinVolume, cbbOrderType, lblHedge})
        control->installEventFilter(this);
    // Esc on an open list closes it alone: Qt would close the list and then hand the key on
    // to the window's Esc item as well, so the list claims the key first. The valid date's
    // calendar does the same from its first drop-down on (it is made only then).
    for (QComboBox* box : findChildren<QComboBox*>())
        box->view()->installEventFilter(this);

    WindowMessages::setReceiver(this, [this](WindowMessageEvent& message) {
        if (message.message() != MsgPluginShortcutLists)
            return false;
        SetShortcutLists(reinterpret_cast<const QStringList*>(message.wParam()),
                         reinterpret_cast<const QStringList*>(message.lParam()));
        return true;
    });
}

void TfrmCommTrade::SetRecords(PluginUserInfo* userInfo, TDLLInitParam* initParam) {
    userInfo_ = userInfo;
    initParam_ = initParam;
}

void TfrmCommTrade::InitPlugin() {
    tradeLinkDown_.store(false);
    // The dispatcher runs on the UI thread, since HandOver moves each answer there first, so
    // DispatchAnswer may be given the window itself.
    threads_.StartWorkers([this](int code, int flag, const QString& time, TBizUnpacker& reader) {
        TProcessRecvData::DispatchAnswer(*this, code, flag, time, reader);
    });
    const QString account =
        userInfo_ ? QString::fromStdString(FixedText::readTrimmed(userInfo_->fundAccount))
                  : QString();
    // The closing slash lets the settings loaders append a file name directly.
    accountFolder_ = QDir(AppPaths::programFolder()).filePath(account) + QLatin1Char('/');
    // LoadPriceLink replaces the rows only when its table loads. Rows left from an earlier account
    // would otherwise stay in use for an account that has no table.
    defaultAmounts.clear();
}

void TfrmCommTrade::FreePlugin() {
    threads_.StopWorkers();
    defaultAmounts.clear();
}

void TfrmCommTrade::FitToParent() {
    if (parentControl_)
        setGeometry(0, 0, parentControl_->width(), parentControl_->height());
}

// Keeps the pointers and copies nothing: both lists belong to the sender and must outlive their
// use here. Either may be null, which ShortcutSource passes on to its callers.
void TfrmCommTrade::SetShortcutLists(const QStringList* shortcuts, const QStringList* quickModes) {
    shortcutContracts_ = shortcuts;
    quickModes_ = quickModes;
}

// Shares the window's height among the fields, the button row and the hint. A positive
// fieldsHeight is remembered as the height of the current order type; zero, as resizeEvent passes,
// keeps the remembered one. In a window 529 high with the area's top at 52 and a hint of 70, the
// fields can have 529 - 52 - 30 - 5 - 70 = 372.
void TfrmCommTrade::FitInputArea(int fieldsHeight) {
    if (fieldsHeight > 0)
        fieldsHeight_ = fieldsHeight;
    pnlInput->setMinimumHeight(fieldsHeight_);
    const int top = scrInput->y();
    const int hint = HintHeight();
    // The fields give way before the buttons and the hint: they scroll where the window is
    // too low.
    const int room = height() - top - kButtonRow - 5 - hint;
    // The area's own frame, if any, around the fields.
    const int frame = scrInput->viewport()->y();
    // Where the tallest order type would scroll, every type takes the whole room: the
    // buttons then stay where they are when the type changes.
    const int fields = room < TRCResetEntrustStyle::kTallestFields + 2 * frame
                           ? room
                           : std::min(fieldsHeight_ + 2 * frame, room);
    // In a very low window the room may be small or even negative. The fields still keep two rows,
    // 42 pixels, and the buttons and hint are pushed down past the window's edge instead.
    const int area = std::max(fields, 2 * kRowHeight);
    scrInput->setGeometry(scrInput->x(), top, std::max(width(), kPanelWidth), area);
    const int buttonsTop = top + area - frame + 4;
    btnEntrust->move(btnEntrust->x(), buttonsTop);
    btnPreEntrust->move(btnPreEntrust->x(), buttonsTop);
    const int hintTop = top + area + kButtonRow + 5;
    pnlHint->move(pnlHint->x(), hintTop);
    // The hint spans the window as the fields do, in a place wider than designed too.
    const int hintWidth = std::max(width(), kPanelWidth);
    // The hint takes whatever height is left below the buttons, but no less than its measured
    // lines need.
    pnlHint->resize(hintWidth, std::max(height() - hintTop, hint));
    mmoHint->resize(hintWidth - 2 * mmoHint->x(), pnlHint->height());
    // The condition box may reach as far as the fields' right edge, so it is fitted after the area
    // has its new width.
    FitConditionBox();
}

int TfrmCommTrade::HintHeight() const {
    // Measured on lines that mix Chinese and Latin text: the Chinese face the font falls
    // back to may stand taller than the font's own lines.
    QTextDocument sample;
    sample.setDefaultFont(mmoHint->font());
    // The sample needs the same margin as the real document, or its height would differ from what
    // the hint takes up. The result is rounded up so that the last line is not cut.
    sample.setDocumentMargin(mmoHint->document()->documentMargin());
    sample.setPlainText(QStringList(kHintLines, QStringLiteral("可用金:Ag")).join(u'\n'));
    return static_cast<int>(std::ceil(sample.size().height())) + 2 * mmoHint->frameWidth();
}

int TfrmCommTrade::FieldsRight() const {
    // The fields' scroll bar takes its room at the area's right edge whenever it shows.
    return scrInput->width() -
           scrInput->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrInput);
}

// Widens the condition box until its longest item fits: first to the right, up to the scroll bar's
// room, then to the left, up to the end of its caption. Say the column is 64 to 196, the width
// needed 150, FieldsRight() 192 and the caption's end 58. The right edge stays max(196, min(190,
// 214)) = 196, the left becomes max(58, min(64, 46)) = 58, and the box is 138 wide.
void TfrmCommTrade::FitConditionBox() {
    // The open/close box stands in the input column at its designed width.
    const int columnLeft = cbbEntrustKP->x();
    const int columnRight = cbbEntrustKP->x() + cbbEntrustKP->width();
    int text = 0;
    for (int i = 0; i < cbbEntrustCondition->count(); ++i)
        text = std::max(text, cbbEntrustCondition->fontMetrics().horizontalAdvance(
                                  cbbEntrustCondition->itemText(i)));
    // The style adds the arrow and frame to the text width, so the sum holds under whichever style
    // is in use.
    QStyleOptionComboBox option;
    option.initFrom(cbbEntrustCondition);
    const int needed =
        cbbEntrustCondition->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option,
                               QSize(text, cbbEntrustCondition->fontMetrics().height()),
                               cbbEntrustCondition)
            .width();
    const int right = std::max(columnRight, std::min(FieldsRight() - 2, columnLeft + needed));
    const int captionEnd =
        kLabelX +
        lblEntrustCondition->fontMetrics().horizontalAdvance(lblEntrustCondition->text()) + 4;
    const int left = std::max(captionEnd, std::min(columnLeft, right - needed));
    lblEntrustCondition->resize(left - kLabelX - 2, lblEntrustCondition->height());
    cbbEntrustCondition->setGeometry(left, cbbEntrustCondition->y(), right - left,
                                     cbbEntrustCondition->height());
}

void TfrmCommTrade::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitInputArea(0);
}

void TfrmCommTrade::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The set-up runs on the first show alone; hiding and showing the window again keeps what has
    // been typed and chosen.
    if (!shown_)
        FormShow();
}

void TfrmCommTrade::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    cbbEntrustCode->setFocus(event->reason());
}

// The English captions are longer than the designed label column: the inputs move right
// and narrow, their right edges kept, so every caption shows whole in the designed width.
void TfrmCommTrade::ApplyEnglishLayout() {
    std::vector<QLabel*> labels{lbl3};
    // Captions and inputs are picked by their designed x, so this has to run once, while they
    // still stand there. The hedge caption shares its row with the side box and is placed
    // separately below.
    for (QLabel* label : pnlInput->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label != lblHedge && label->x() == kLabelX)
            labels.push_back(label);
    int widest = 0;
    for (const QLabel* label : labels)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()));
    // With a widest caption of 80 pixels the inputs start at 6 + 80 + 4 = 90, a shift of 26. A box
    // 132 wide becomes 106 wide and still ends at 196. Captions that fit the designed column give
    // a shift of 0, and nothing moves.
    const int inputX = std::max(kInputX, kLabelX + widest + 4);
    const int shift = inputX - kInputX;
    if (shift == 0)
        return;
    for (QLabel* label : labels)
        label->resize(inputX - kLabelX - 2, label->height());
    std::vector<QWidget*> inputs{cbbOrderType};
    // Direct children only, because the line edit inside an editable combo box is a widget too and
    // must stay with its box. The up-downs start at 180 and are not picked, which keeps them at
    // the column's right end.
    for (QWidget* input : pnlInput->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (input->x() == kInputX && !qobject_cast<QLabel*>(input))
            inputs.push_back(input);
    for (QWidget* input : inputs)
        input->setGeometry(inputX, input->y(), input->width() - shift, input->height());
    // The side box shares its row with the hedge box and its caption, at the row's end
    // before the scroll bar's room; its own caption is short, so where the row is tight the
    // box starts before the column.
    const int rowEnd = std::min(kPanelWidth, FieldsRight()) - 2;
    chkHedge->move(rowEnd - chkHedge->width(), chkHedge->y());
    const int hedgeWidth = lblHedge->fontMetrics().horizontalAdvance(lblHedge->text()) + 2;
    lblHedge->setGeometry(chkHedge->x() - hedgeWidth - 2, lblHedge->y(), hedgeWidth,
                          lblHedge->height());
    const int sideEnd = lblHedge->x() - 4;
    const int sideCaption =
        kLabelX + lblEntrustBS->fontMetrics().horizontalAdvance(lblEntrustBS->text()) + 4;
    // Take a row end of 190, a hedge box 20 wide and a hedge caption of 40. The hedge box then
    // starts at 170, its caption at 128, and the side box ends at 124. If that box wants 60 while
    // the column starts at 90, it starts at 64 instead, unless its own caption reaches further.
    const int sideX =
        std::max(sideCaption, std::min(inputX, sideEnd - cbbEntrustBS->sizeHint().width()));
    lblEntrustBS->resize(sideX - kLabelX - 2, lblEntrustBS->height());
    cbbEntrustBS->setGeometry(sideX, cbbEntrustBS->y(), sideEnd - sideX, cbbEntrustBS->height());
}

int TfrmCommTrade::TradingDate() const {
    return initParam_ ? initParam_->InitDate : 0;
}

bool TfrmCommTrade::ConfirmEntrustSet() const {
    return initParam_ && initParam_->Operator.ConfirmEntrust != 0;
}

// The order matters. Translation and font come before the English layout, which measures the
// captions as they will be seen. The settings are read before the order type is applied, so the
// first layout already follows them.
void TfrmCommTrade::FormShow() {
    shown_ = true;
    TransForm(this, QStringLiteral("c_mervit"));
    SetLatinFont(this);
    if (EnglishChosen())
        ApplyEnglishLayout();
    // The trading date is a number of eight digits. Without start-up parameters it is 0, which
    // gives no valid date, and the clock's current day is used.
    const QDate trading =
        QDate::fromString(QString::number(TradingDate()), QStringLiteral("yyyyMMdd"));
    validDateText = (trading.isValid() ? trading : ClockService::current().now().date())
                        .toString(QStringLiteral("yyyy-MM-dd"));
    ReloadSettings();
    const IniFile clientIni(AppPaths::inProgramFolder(QStringLiteral("Client.ini")));
    if (clientIni.readInteger(QStringLiteral("Param"), QStringLiteral("CommEntrustStyle"), 0) !=
        0) {
        // The radio group replaces the order-type list, and the fields move down from 52 to 22 +
        // 58 + 2 = 82 to make room. The hidden list still holds the chosen type, because
        // OrderType() reads it in both styles.
        rgOrderType->show();
        scrInput->move(scrInput->x(), rgOrderType->y() + rgOrderType->height() + 2);
        lbl3->hide();
        cbbOrderType->hide();
    }
    TRCResetEntrustStyle::ApplyOrderType(*this, 1);
    cbbEntrustCode->setFocus();
    // setChecked does not emit clicked, so showing the stored state sends no LevelPriceBox message
    // to the host.
    chkShowLevelPrice->setChecked(initParam_ && initParam_->ShowLevelPrice != 0);
}

void TfrmCommTrade::ReloadSettings() {
    LoadTradeSettings();
    LoadPriceLink();
}

void TfrmCommTrade::LoadTradeSettings() {
    const QString path = accountFolder_ + QStringLiteral("MyTrade.ini");
    // An account without a settings file keeps the options as they are, and the code lists and the
    // open/close box are left untouched as well.
    if (!QFile::exists(path))
        return;
    IniFile ini(path);
    const QString param = QStringLiteral("Param");
    const auto read = [&](const char* key, bool fallback) {
        return ini.readBool(param, QLatin1String(key), fallback);
    };
    options.UPDOWNTAB = read("UPDOWNTAB", true);
    options.LEFTRIGHTTAB = read("LEFTRIGHTTAB", false);
    options.DonotClearLastEntrustData = read("DonotClearLastEntrustData", false);
    options.UseHexlune = read("UseHexlune", false);
    options.UseQuickMode = read("UseQuickMode", false);
    options.UsePreEntrust = read("UsePreEntrust", false);
    options.AutoJumpToQuery = read("AutoJumpToQuery", false);
    options.SHFirstCloseToday = read("SHFirstCloseToday", true);
    options.OpenDropTodayAndHis = read("OpenDropTodayAndHis", false);
    // The two shortcut sources exclude each other. If the file has both switched on, UseHexlune
    // wins and the correction is written back, so the file agrees with what is in use.
    if (options.UseHexlune && options.UseQuickMode) {
        options.UseQuickMode = false;
        ini.writeBool(param, QStringLiteral("UseQuickMode"), false);
    }
    // The confirmation switch lives in the shared start-up record, where ConfirmEntrustSet reads
    // it; without that record the setting is not kept.
    if (initParam_)
        initParam_->Operator.ConfirmEntrust = read("ConfirmEntrust", false) ? 1 : 0;
    cbbEntrustCode->clear();
    cbbEntrustCode2->clear();
    // The box holds close today for the last contract's exchange; "6" follows the option,
    // and its choice goes back to close.
    if (!options.OpenDropTodayAndHis && cbbEntrustKP->currentIndex() == 3)
        cbbEntrustKP->setCurrentIndex(1);
    // More than the two designed items, open and close, means the close-today items are in the
    // list now, so they are rebuilt under the new option.
    SetCloseTodayItems(cbbEntrustKP->count() > 2);
    btnPreEntrust->setVisible(options.UsePreEntrust);
}

void TfrmCommTrade::SetCloseTodayItems(bool todayApart) {
    ShowCloseTodayItems(*cbbEntrustKP, todayApart, options.OpenDropTodayAndHis,
                        QStringLiteral("4 ") + TransText(QStringLiteral("平今仓"), '2'),
                        TransText(QStringLiteral("6 平今+平仓"), '0'));
}

void TfrmCommTrade::LoadPriceLink() {
    const IniFile ini(accountFolder_ + QStringLiteral("MyTrade.ini"));
    options.UsePriceLink =
        ini.readBool(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"), true);
    QStringList rows;
    if (DefaultAmountTable::Load(accountFolder_ + QLatin1String(DefaultAmountTable::kFileName),
                                 rows))
        defaultAmounts = rows;
}

// The order type counts from 1, in the order of kOrderTypes: 1 to 4 are limit, market, take-profit
// and stop-loss, 5 is the spread and 6 the swap. Comparisons such as <= 4 across this class depend
// on that order.
int TfrmCommTrade::OrderType() const {
    return cbbOrderType->currentIndex() + 1;
}

// Empties the codes, prices and lots and puts the focus back on the contract code. The side,
// open/close, the hedge box and the order type keep their choice. A disabled price box keeps its
// text, as the user could not type it in again.
void TfrmCommTrade::ClearEntry() {
    cbbEntrustCode->setEditText(QString());
    cbbEntrustCode2->setEditText(QString());
    if (edtEntrustPrice->isEnabled())
        edtEntrustPrice->clear();
    // isHidden() asks whether the box itself was hidden, as an order type without a trigger price
    // may do. isVisible() would also be false while the whole window is not shown.
    if (!edtSpringPrice->isHidden())
        edtSpringPrice->clear();
    edtEntrustAmount->clear();
    cbbEntrustCode->setFocus();
}

void TfrmCommTrade::ShowHint(const QString& text) {
    mmoHint->setPlainText(text);
}

void TfrmCommTrade::ShowMessageLine(int level, const QString& text) {
    PluginChannel::SendText(
        level == 0 ? PluginService::MessageLineError : PluginService::MessageLineSuccess, 1, text);
}

void TfrmCommTrade::SendPluginMessage(int flag, const QString& text) {
    const QString stamp = ClockService::current().now().toString(QStringLiteral("HH:mm:ss zzz ->"));
    PluginChannel::SendText(PluginService::PluginMessage, flag, stamp + text);
}

void TfrmCommTrade::cbbOrderTypeChange() {
    TRCResetEntrustStyle::ApplyOrderType(*this, OrderType());
}

void TfrmCommTrade::rgOrderTypeClick(int index) {
    // The list is set first, so that OrderType() already gives the new type to whatever runs while
    // the layout is applied.
    cbbOrderType->setCurrentIndex(index);
    TRCResetEntrustStyle::ApplyOrderType(*this, index + 1);
    switch (index + 1) {
    case 1:
        ShowHint(QString());
        break;
    case 2:
        ShowHint(TransText(QStringLiteral("目前上海市场不支持该订单类型！"), '0'));
        break;
    case 3:
    case 4:
        ShowHint(TransText(QStringLiteral("目前仅大连市场支持该定单类型！"), '0'));
        break;
    case 5:
        PluginChannel::Send(nullptr, 0, PluginService::ShowCombinationQuotes, 0);
        ShowHint(TransText(QStringLiteral("郑州和大连市场支持该定单类型！"), '0'));
        break;
    default:
        PluginChannel::Send(nullptr, 0, PluginService::ShowCombinationQuotes, 0);
        ShowHint(TransText(QStringLiteral("目前仅大连市场支持该定单类型！"), '0'));
        break;
    }
}

void TfrmCommTrade::cbbEntrustCodeEnter() {
    const QString type = cbbOrderType->currentText();
    if (type == QStringLiteral("3 ") + TransText(QStringLiteral("止盈"), '2') ||
        type == QStringLiteral("6 ") + TransText(QStringLiteral("互换"), '2'))
        ShowHint(TransText(QStringLiteral("目前仅大连市场支持该定单类型！"), '0'));
}

// A new code makes the figures typed for the former contract meaningless, so price, lots and
// trigger price go with the first edit. The shortcut is expanded last, on the text as the user
// left it.
void TfrmCommTrade::cbbEntrustCodeChange(QComboBox* box) {
    if (edtEntrustPrice->isEnabled())
        edtEntrustPrice->clear();
    edtEntrustAmount->clear();
    if (!edtSpringPrice->isHidden())
        edtSpringPrice->clear();
    ShowMessageLine(0, QString());
    ShowHint(QString());
    ExpandQuickCode(box);
}

// Gives the list that single-key codes refer to. The result is null when neither option is on, and
// also when one is on but the host has not sent its lists yet, so callers have to test it.
const QStringList* TfrmCommTrade::ShortcutSource() const {
    if (options.UseHexlune)
        return shortcutContracts_;
    if (options.UseQuickMode)
        return quickModes_;
    return nullptr;
}

// Turns a single typed character into the contract stored under it. Digits 0 to 9 are places 0 to
// 9 and letters A to Z places 10 to 35: "b" becomes "B", 10 + 1 = 11, the twelfth entry. An empty
// place, or one past the list's end, leaves the upper-case character standing. Text of any other
// length is not touched, so a longer code can be typed on.
void TfrmCommTrade::ExpandQuickCode(QComboBox* box) {
    QString text = box->currentText();
    if (text.size() != 1)
        return;
    const QChar key = text[0].toUpper();
    if (key != text[0])
        box->setEditText(key);
    int index = -1;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        index = key.unicode() - '0';
    else if (key >= QLatin1Char('A') && key <= QLatin1Char('Z'))
        index = 10 + key.unicode() - 'A';
    const QStringList* list = ShortcutSource();
    if (index < 0 || list == nullptr || index >= list->size())
        return;
    if (!list->at(index).isEmpty())
        box->setEditText(list->at(index));
}

void TfrmCommTrade::cbbEntrustCodeDropDown(QComboBox* box) {
    // Clearing the items can also empty an editable box's text, so the typed code is saved first
    // and put back at the end.
    const QString text = box->currentText();
    box->clear();
    if (const QStringList* list = ShortcutSource()) {
        QStringList seen;
        // The 36 places are the ten digits and the 26 letters. Empty places are skipped, and a
        // contract stored under two keys is listed once.
        for (int i = 0; i < std::min<int>(36, list->size()); ++i)
            if (!list->at(i).isEmpty() && !seen.contains(list->at(i)))
                seen << list->at(i);
        box->addItems(seen);
    }
    box->setEditText(text);
}

QString TfrmCommTrade::ContractLineOf(const QString& code) const {
    if (!initParam_ || !initParam_->ContractList)
        return {};
    // The commas on both sides make this a match on a whole field: "AB1" does not find a line that
    // holds "AB12". A line's first and last fields lack one of the commas and cannot match. Case
    // is ignored, and the first matching line is returned.
    const QString needle = QLatin1Char(',') + code.toUpper() + QLatin1Char(',');
    for (const QString& line : *initParam_->ContractList)
        if (line.toUpper().contains(needle))
            return line;
    return {};
}

// Gives a code the spelling of the contract list, taken from the second field of its line: with a
// line "X,ab12345,Y", "AB12345" becomes "ab12345". Codes of up to four characters, and codes the
// list does not hold, come back as typed.
QString TfrmCommTrade::NormalizeCode(const QString& code) const {
    if (code.size() <= 4)
        return code;
    const QString line = ContractLineOf(code);
    return line.isEmpty() ? code : line.section(QLatin1Char(','), 1, 1);
}

void TfrmCommTrade::cbbEntrustCodeExit() {
    const QString text = cbbEntrustCode->currentText().trimmed();
    // A blank box asks for no check, so merely passing through the field sends nothing.
    if (!text.isEmpty()) {
        const QString code = NormalizeCode(cbbEntrustCode->currentText());
        cbbEntrustCode->setEditText(code);
        SendCheckCode(code);
    }
}

void TfrmCommTrade::cbbEntrustCode2Exit() {
    const QString text = cbbEntrustCode2->currentText().trimmed();
    if (!text.isEmpty()) {
        ControlTag::setHint(cbbEntrustCode2, QStringLiteral("CheckCode"));
        const QString code = NormalizeCode(cbbEntrustCode2->currentText());
        cbbEntrustCode2->setEditText(code);
        SendCheckCode(code);
    }
}

void TfrmCommTrade::ApplySideColours() {
    // Only the mark "2" counts as sell. An empty mark, as before the first RefreshSideMark, is
    // coloured as buy, which is also the list's first item.
    const bool buy = ControlTag::hint(cbbEntrustBS) != u"2";
    QPalette palette = cbbEntrustBS->palette();
    palette.setColor(QPalette::Text, buy ? QColor(128, 0, 0) : QColor(0, 128, 0));
    palette.setColor(QPalette::ButtonText, buy ? QColor(128, 0, 0) : QColor(0, 128, 0));
    cbbEntrustBS->setPalette(palette);
    // The input panel's ground tells buy from sell at a glance.
    QPalette ground = pnlInput->palette();
    ground.setColor(QPalette::Window, buy ? QColor(255, 236, 236) : QColor(232, 248, 232));
    pnlInput->setPalette(ground);
}

// Stores the side's digit as the box's mark and tells whether it changed. Choosing the same side
// again returns false, so cbbEntrustBSChange does not run the price link over a price the user may
// have edited. A text with neither digit keeps the former mark.
bool TfrmCommTrade::RefreshSideMark() {
    const QString before = ControlTag::hint(cbbEntrustBS);
    const QString text = cbbEntrustBS->currentText();
    if (text.contains(QLatin1Char('1')))
        ControlTag::setHint(cbbEntrustBS, QStringLiteral("1"));
    else if (text.contains(QLatin1Char('2')))
        ControlTag::setHint(cbbEntrustBS, QStringLiteral("2"));
    ApplySideColours();
    return ControlTag::hint(cbbEntrustBS) != before;
}

void TfrmCommTrade::cbbEntrustBSChange() {
    if (RefreshSideMark() && OrderType() <= 4)
        ApplyPriceLink();
}

void TfrmCommTrade::cbbEntrustKPChange() {
    const QString text = cbbEntrustKP->currentText();
    // The mark is the item's leading digit, "4" for close today, and does not depend on the item's
    // place or on the translated words. Any other first character leaves the former mark in place.
    if (!text.isEmpty() && QStringLiteral("12456").contains(text[0]))
        ControlTag::setHint(cbbEntrustKP, text.left(1));
}

void TfrmCommTrade::lblHedgeClick() {
    if (chkHedge->isEnabled())
        chkHedge->setChecked(!chkHedge->isChecked());
}

void TfrmCommTrade::udEntrustPriceClick(bool up) {
    StepPrice(edtEntrustPrice, up, false);
}

void TfrmCommTrade::udSpringPriceClick(bool up) {
    StepPrice(edtSpringPrice, up, true);
}

void TfrmCommTrade::udEntrustAmountClick(bool up) {
    StepLots(edtEntrustAmount, up, QStringLiteral("委托手数输入非法！"));
}

void TfrmCommTrade::udMinVolumeClick(bool up) {
    StepLots(edtMinVolume, up, QStringLiteral("最小成交量输入非法！"));
}

namespace {

QString TradeShortest(double value) {
    // Fifteen significant digits hide the rounding noise of binary sums: 0.1 + 0.2 shows as 0.3,
    // where 17 digits would show 0.30000000000000004.
    return QString::number(value, 'g', 15);
}

// The price snapped to the step grid; the quotient is rounded as "%.0f" prints it.
double Snap(double price, double step) {
    char text[64];
    // For 3051.3 and a step of 0.5 the quotient is 6102.6, which prints as 6103 and gives 3051.5.
    std::snprintf(text, sizeof text, "%.0f", price / step);
    bool ok = false;
    long long n = QString::fromLatin1(text).toLongLong(&ok);
    // An infinite, undefined or oversized quotient does not read back as an integer; the result is
    // then a single step.
    if (!ok)
        n = 1;
    return static_cast<double>(n) * step;
}

} // namespace

// Moves a price by one step, first bringing it onto the step grid. The up-down's tag holds the
// step in thousandths, so 200 means 0.2: 10.35 snaps to 10.4, then goes up to 10.6 or down to
// 10.2. For types 5 and 6 the order price uses arbit.priceStep instead, while the trigger price
// stays with the tag. An empty box starts at one step in either direction.
void TfrmCommTrade::StepPrice(QLineEdit* edit, bool up, bool trigger) {
    if (!edit->isEnabled())
        return;
    const int type = OrderType();
    const double markStep = ControlTag::tag(udEntrustPrice) / 1000.0;
    const double step = !trigger && (type == 5 || type == 6) ? arbit.priceStep : markStep;
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        edit->setText(TradeShortest(step));
        edit->setFocus();
        return;
    }
    bool ok = false;
    double price = text.toDouble(&ok);
    if (!ok) {
        MessageBoxService::current().show(this,
                                          TransText(trigger ? QStringLiteral("触发价格输入非法！")
                                                            : QStringLiteral("委托价格输入非法！"),
                                                    '0'),
                                          TransText(MessageTitles::errorInfo(), '0'),
                                          MessageButtons::Ok, MessageIcon::Error);
        edit->setFocus();
        edit->setText(QStringLiteral("0"));
        return;
    }
    // Snapping divides by the step, so it is left out while no usable step is known; a step of
    // zero then leaves the value as it was.
    const bool snap = trigger ? ControlTag::tag(udEntrustPrice) > 0 : step >= 0.00001;
    if (snap)
        price = Snap(price, step);
    price += up ? step : -step;
    // Types 1 to 4 and the trigger price stop at 0 on the way down: 0.2 less 0.2 gives "0". The
    // order price of types 5 and 6 is a difference between two contracts and may go below zero.
    if (!up && (trigger || type <= 4) && price < 0.00001)
        edit->setText(QStringLiteral("0"));
    else
        edit->setText(TradeShortest(price));
    edit->setFocus();
}

// Steps a whole number of lots by one; an empty box becomes 1 whichever way it is stepped. Text
// that is no integer brings up the given message and stays for the user to correct.
void TfrmCommTrade::StepLots(QLineEdit* edit, bool up, const QString& fault) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        edit->setText(QStringLiteral("1"));
        edit->setFocus();
        return;
    }
    bool ok = false;
    const long long lots = text.toLongLong(&ok);
    if (!ok) {
        MessageBoxService::current().show(this, TransText(fault, '0'),
                                          TransText(MessageTitles::errorInfo(), '0'),
                                          MessageButtons::Ok, MessageIcon::Error);
        edit->setFocus();
        return;
    }
    if (lots >= 0) {
        // Going down stops at 1: 5 becomes 4, 1 stays 1, and a typed 0 stays 0. A negative number
        // is not changed at all.
        long long next = lots;
        if (up)
            ++next;
        else if (lots > 1)
            --next;
        edit->setText(QString::number(next < 0 ? 1 : next));
    }
    edit->setFocus();
}

// Rounds a price onto the step grid when its field is left; the order price and the trigger price
// share it. An empty price, or no contract, passes without complaint, so the user can walk through
// an empty form.
void TfrmCommTrade::edtPriceExit(QLineEdit* edit) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || cbbEntrustCode->currentText().trimmed().isEmpty())
        return;
    bool ok = false;
    const double price = text.toDouble(&ok);
    if (!ok) {
        ShowMessageLine(0, TransText(QStringLiteral("请输入正确的委托价格！"), '0'));
        // The focus goes back to the field, so the unreadable price is in front of the user while
        // the message line explains it.
        edit->setFocus();
        return;
    }
    const int type = OrderType();
    // Types 5 and 6 use their own step when one is known and fall back on the up-down's tag
    // otherwise. With neither set, the price stays as typed.
    if ((type == 5 || type == 6) && arbit.priceStep >= 0.00001)
        edit->setText(TradeShortest(Snap(price, arbit.priceStep)));
    else if (ControlTag::tag(udEntrustPrice) > 0)
        edit->setText(TradeShortest(Snap(price, ControlTag::tag(udEntrustPrice) / 1000.0)));
}

void TfrmCommTrade::cbbEntrustConditionChange() {
    TRCResetEntrustStyle::ConditionChanged(*this);
}

void TfrmCommTrade::cbbBusinTypeChange() {
    if (cbbBusinType->isHidden()) {
        TRCResetEntrustStyle::ConditionChanged(*this);
        return;
    }
    // The minimum-volume row needs both a contract whose mark passes the exchange rule and the
    // list's fourth item; every other choice hides it.
    const bool minimum = ExchangeRules::IocTakesVolumeCondition(ControlTag::hint(cbbEntrustCode)) &&
                         cbbBusinType->currentIndex() == 3;
    lblMinVolume->setVisible(minimum);
    edtMinVolume->setVisible(minimum);
    udMinVolume->setVisible(minimum);
    if (minimum) {
        // The row goes one step below the business type, its boxes starting 6 pixels above the
        // caption's top. Both branches then call MoveButtonsBelow with the last field shown, so
        // that no gap or overlap is left when the row comes or goes.
        const int top = lblBusinType->y() + TRCResetEntrustStyle::kRowStep;
        lblMinVolume->move(lblMinVolume->x(), top);
        edtMinVolume->move(edtMinVolume->x(), top - 6);
        udMinVolume->move(udMinVolume->x(), top - 6);
        TRCResetEntrustStyle::MoveButtonsBelow(*this, edtMinVolume);
    } else {
        TRCResetEntrustStyle::MoveButtonsBelow(*this, cbbBusinType);
    }
}

void TfrmCommTrade::cbbBusinTypeCloseUp() {
    ControlTag::setTag(cbbBusinType, 0);
}

void TfrmCommTrade::chkShowLevelPriceClick() {
    PluginChannel::Send(nullptr, 0, PluginService::LevelPriceBox,
                        chkShowLevelPrice->isChecked() ? 1 : 0);
}

void TfrmCommTrade::RefreshConditions(const QString& exchange) {
    if (cbbEntrustCondition->isHidden())
        return;
    // The list is filled before ConditionChanged runs, because the dependent fields follow the
    // item selected in the new list.
    TRCResetEntrustStyle::FillConditions(*this, exchange);
    TRCResetEntrustStyle::ConditionChanged(*this);
}

void TfrmCommTrade::ShowListInHint(QComboBox* box) {
    QString text;
    for (int i = 0; i < box->count(); ++i)
        text += box->itemText(i) + QStringLiteral("\r\n");
    ShowHint(text);
}

// Decides on typed characters only. Pasted text does not come this way, which is one reason why
// StepPrice, StepLots and edtPriceExit parse the text again.
bool TfrmCommTrade::AcceptsChar(QLineEdit* edit, QChar c) const {
    if (c == QChar(8))
        return true;
    if (edit == edtEntrustAmount || edit == edtMinVolume)
        return c.isDigit();
    if (c.isDigit())
        return true;
    if (c == QLatin1Char('.'))
        return !edit->text().contains(QLatin1Char('.'));
    if (c == QLatin1Char('-')) {
        // Only the price difference of types 5 and 6 can be negative, so the other types refuse
        // the minus sign, and a second one is refused for all.
        const int type = OrderType();
        return (type == 5 || type == 6) && !edit->text().contains(QLatin1Char('-'));
    }
    return false;
}

// Handles the walking and stepping keys for the watched controls. Setting key to 0 marks it as
// used, and eventFilter then keeps the event from the control; any other value lets the control
// have it.
void TfrmCommTrade::InputKeyDown(QWidget* control, int& key, Qt::KeyboardModifiers modifiers) {
    // Enter and the arrows lead past the hedge box, and from a code past the trading code,
    // which the code fills; Tab stops at both.
    const OffTheRoad offTheRoad{chkHedge, control == cbbEntrustCode || control == cbbEntrustCode2
                                              ? cbbFutuAccount
                                              : nullptr};
    // Steps the field the cursor is in and returns false for a control without an up-down, whose
    // arrow keys then keep their usual effect.
    const auto stepped = [&](bool up) {
        if (control == edtEntrustPrice)
            udEntrustPriceClick(up);
        else if (control == edtSpringPrice)
            udSpringPriceClick(up);
        else if (control == edtEntrustAmount)
            udEntrustAmountClick(up);
        else if (control == edtMinVolume)
            udMinVolumeClick(up);
        else
            return false;
        return true;
    };
    // Noted now, because key may be 0 by the time the price link is considered at the end.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool codeEnter = enter && control == cbbEntrustCode;
    // The order-type list stands right above the code: the keys that walk the fields lead
    // from it to the code and back, and Enter leads on as it does from every field.
    if (control == cbbOrderType && (enter || (options.UPDOWNTAB && key == Qt::Key_Down)) &&
        !(modifiers & (Qt::ShiftModifier | Qt::AltModifier))) {
        cbbEntrustCode->setFocus(Qt::TabFocusReason);
        key = 0;
        return;
    }
    // While the code's own list is open, Up has to move inside that list, so the walk back to the
    // order type waits until it is closed. The same step is skipped in the radio style, where the
    // order-type list is hidden.
    if (options.UPDOWNTAB && control == cbbEntrustCode && key == Qt::Key_Up &&
        !(modifiers & (Qt::ShiftModifier | Qt::AltModifier)) && !cbbOrderType->isHidden() &&
        !cbbEntrustCode->view()->isVisible()) {
        cbbOrderType->setFocus(Qt::BacktabFocusReason);
        key = 0;
        return;
    }
    if (options.UPDOWNTAB) {
        // With UPDOWNTAB on, Up and Down walk the fields; with it off they step the value instead,
        // as in the branch below. LEFTRIGHTTAB makes the same choice for Left and Right, where
        // Right steps up and Left steps down.
        TToolKit::VertNavKey(control, key, modifiers);
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (stepped(key == Qt::Key_Up))
            key = 0;
    }
    if (!options.LEFTRIGHTTAB) {
        // A key already used above is 0 here and matches neither arrow, so one press cannot act
        // twice.
        if ((key == Qt::Key_Right || key == Qt::Key_Left) && stepped(key == Qt::Key_Right))
            key = 0;
    } else if (!(enter && options.UPDOWNTAB)) {
        // With both options on, Enter has already been through VertNavKey; passing it on here as
        // well could walk two fields at once.
        TToolKit::HorzNavKey(control, key, modifiers);
    }
    // With both options off neither walk has seen Enter, so it is passed on here and still leads
    // to the next field.
    if (!options.UPDOWNTAB && !options.LEFTRIGHTTAB && enter)
        TToolKit::HorzNavKey(control, key, modifiers);
    // Comes after the walk on purpose: when the focus moves, cbbEntrustCodeExit runs at once, and
    // the price link then finds the code in its normalised spelling.
    if (codeEnter && OrderType() <= 4)
        ApplyPriceLink();
}

bool TfrmCommTrade::eventFilter(QObject* watched, QEvent* event) {
    if (auto* list = qobject_cast<QAbstractItemView*>(watched)) {
        // Accepting the override makes Qt deliver Esc to the list as an ordinary key press instead
        // of firing the window's shortcut. A closed list does not claim the key, so Esc then
        // clears the entry.
        if (event->type() == QEvent::ShortcutOverride && list->isVisible() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    QObject* control = watched;
    auto* widget = qobject_cast<QWidget*>(control);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (watched == lblHedge)
            lblHedgeClick();
        break;
    case QEvent::FocusIn:
        // Keys move the focus through fields the scrolled area may hide.
        if (widget && widget->parentWidget() == pnlInput)
            scrInput->ensureWidgetVisible(widget, 0, 4);
        if (control == cbbEntrustCode)
            cbbEntrustCodeEnter();
        else if (control == cbbOrderType || control == cbbEntrustCondition ||
                 control == cbbBusinType)
            ShowListInHint(static_cast<QComboBox*>(widget));
        break;
    case QEvent::FocusOut: {
        // A drop-down list taking the focus is no exit: Qt may say so by the reason, and
        // also moves the focus into the box's own list for another reason.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
            // The calendar's views are made with its first drop-down, so their filter is installed
            // here. Doing it again on later drop-downs is harmless, as Qt keeps a filter object
            // once per watched object.
            if (control == dtpValidDate)
                for (QAbstractItemView* days :
                     dtpValidDate->calendarWidget()->findChildren<QAbstractItemView*>())
                    days->installEventFilter(this);
            break;
        }
        if (auto* box = qobject_cast<QComboBox*>(widget); box && box->view()->isVisible())
            break;
        // Leaving a field is what triggers its checks: codes are normalised and sent, prices are
        // rounded, and the lists clear the hint that FocusIn filled with their items.
        if (control == cbbEntrustCode)
            cbbEntrustCodeExit();
        else if (control == cbbEntrustCode2)
            cbbEntrustCode2Exit();
        else if (control == edtEntrustPrice || control == edtSpringPrice)
            edtPriceExit(static_cast<QLineEdit*>(widget));
        else if (control == cbbOrderType || control == cbbEntrustCondition ||
                 control == cbbBusinType)
            ShowHint(QString());
        break;
    }
    case QEvent::KeyPress: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        InputKeyDown(widget, key, keyEvent->modifiers());
        if (key == 0)
            return true;
        // Only printable characters are tested, so Tab, Backspace and the other control keys reach
        // the edit. The filter watches the combo boxes themselves, not the line edits inside them,
        // so letters in a contract code are not affected.
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !keyEvent->text().isEmpty() &&
                                                           keyEvent->text()[0].isPrint() &&
                                                           !AcceptsChar(edit, keyEvent->text()[0]))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
