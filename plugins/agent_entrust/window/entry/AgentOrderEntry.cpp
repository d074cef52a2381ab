/*
 * Runs the order entry: builds its fields, checks them with the server and turns them into one
 * CombineOrder for a group or a single client. Leaving the contract box sends a contract check;
 * its answer sets the exchange, price step and limit boxes that the price handling and
 * ValidateOrder read later. Quotes, the level frame and position rows can fill the fields too.
 * bsCode_ and kpCode_ mirror two combo boxes whose handlers run on the user's choice only, so code
 * that sets a box must update them itself. Build has to run first, since it creates the widgets.
 */
#include "AgentOrderEntry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include "AgentAnswerReports.h"
#include "AgentEntryRules.h"
#include "AgentHostRecords.h"
#include "AgentModel.h"
#include "AgentTradeSettings.h"
#include "AgentWindowControls.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "CloseTodayItems.h"
#include "ComposedText.h"
#include "DropDownComboBox.h"
#include "EntrustFieldOrder.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "FormKeys.h"
#include "GbkText.h"
#include "IAgentHost.h"
#include "IAgentNotices.h"
#include "IAgentOptions.h"
#include "IAgentOrders.h"
#include "IAgentPageMoves.h"
#include "IAgentRequests.h"
#include "IAgentTexts.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "PluginHostCodes.h"
#include "PriceLinkQuote.h"
#include "ScrollingPanel.h"
#include "SelectionWhileFocused.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TFrameLevelPrice.h"
#include "THqData.h"
#include "TToolKit.h"
#include "TfrmEntrustDetail.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

using namespace AgentEntryRules;

QString Msg(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

QString AgentOrderWord(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

// The standard number formatter of prices written into the boxes.
QString NumberText(double value) {
    // Fifteen significant digits hide binary residue and trailing zeros: 0.30000000000000004 is
    // written as 0.3 and 3500.0 as 3500.
    return QString::number(value, 'g', 15);
}

QString AgentOrderFieldText(TBizUnpacker& reader, const char* name) {
    return QString::fromStdString(AnswerText::Field(reader, name));
}

// A field that does not read as a number counts as 0, which the price code below treats as an
// unknown limit or a missing quote.
double FieldNumber(TBizUnpacker& reader, const char* name) {
    return ReadNumber(AgentOrderFieldText(reader, name)).value_or(0);
}

// The array size is deduced from the field, so the writer knows its room. A plain pointer does not
// compile here, which rules out passing a wrong length.
template <std::size_t N> void Put(char (&field)[N], const QString& text) {
    FixedText::write(field, text.toStdString());
}

template <std::size_t N> std::string Read(const char (&field)[N]) {
    return FixedText::read(field);
}

// The leading digit is read back as the open/close code, and the text is translated before use.
// Items are found by their full text, so adding and finding must both start from this constant.
const char* const kCloseTodayAndHis = "6 平今+平仓";

} // namespace

// Gives the exact item text that findText looks for. Its leading 4 is what cbbEntrustKPChange
// takes as the open/close code, so a translation may change the words but not the digit.
QString AgentOrderEntry::CloseTodayItem() {
    return QStringLiteral("4 ") + AgentOrderWord("平今仓");
}

// The roles are kept as references and must outlive the entry. The window is the QObject parent
// and destroys the entry together with itself.
AgentOrderEntry::AgentOrderEntry(const AgentPageRoles& roles)
    : QObject(roles.window), window_(*roles.window), controls_(*roles.controls), host_(*roles.host),
      model_(*roles.model), records_(*roles.records), reports_(*roles.reports),
      requests_(*roles.requests), orders_(*roles.orders), notices_(*roles.notices),
      options_(*roles.options), texts_(*roles.texts), moves_(*roles.moves) {}

// Creates the widgets inside one form, takes over some that the window already owns, and wires the
// signals last. The order matters: PlaceFields needs every field to exist, and the event filters
// are installed on the list that PlaceFields leaves behind.
void AgentOrderEntry::Build() {
    QWidget* panel = controls_.pnlEntrust;
    auto* form = new QWidget(panel);
    form->setObjectName(QStringLiteral("pnlEntryFields"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);

    rgEntrustType = new QGroupBox(QStringLiteral("下单方式"), form);
    rgEntrustType->setObjectName(QStringLiteral("rgEntrustType"));
    auto* modes = new QHBoxLayout(rgEntrustType);
    rbGroup = new QRadioButton(QStringLiteral("按小组"), rgEntrustType);
    rbGroup->setObjectName(QStringLiteral("rbGroup"));
    rbPersonal = new QRadioButton(QStringLiteral("按个人"), rgEntrustType);
    rbPersonal->setObjectName(QStringLiteral("rbPersonal"));
    rbGroup->setChecked(true);
    modes->addWidget(rbGroup);
    modes->addWidget(rbPersonal);
    column->addWidget(rgEntrustType);

    entryGrid_ = new QGridLayout;
    const auto label = [&](const char* name, const char* caption) {
        auto* widget = new QLabel(QString::fromUtf8(caption), form);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    lblGroupName = label("lblGroupName", "小组");
    cbbGroupList = new DropDownComboBox(form);
    cbbGroupList->setObjectName(QStringLiteral("cbbGroupList"));

    lblEntrustCode = label("lblEntrustCode", "合约");
    controls_.cbbEntrustCode->setParent(form);
    // Without a completer a typed code is not extended to some earlier entry, and NoInsert keeps
    // Enter from adding the typed text to the list that cbbEntrustCodeDropDown fills.
    controls_.cbbEntrustCode->setCompleter(nullptr);
    controls_.cbbEntrustCode->setInsertPolicy(QComboBox::NoInsert);

    lblEntrustBS = label("lblEntrustBS", "买卖");
    cbbEntrustBS = new QComboBox(form);
    cbbEntrustBS->setObjectName(QStringLiteral("cbbEntrustBS"));
    cbbEntrustBS->addItems({QStringLiteral("1 买入"), QStringLiteral("2 卖出")});
    pnlHedge_ = new QWidget(form);
    pnlHedge_->setObjectName(QStringLiteral("pnlHedge"));
    auto* hedge = new QHBoxLayout(pnlHedge_);
    hedge->setContentsMargins(0, 0, 0, 0);
    chkHedge = new QCheckBox(pnlHedge_);
    chkHedge->setObjectName(QStringLiteral("chkHedge"));
    lblHedge = new QLabel(QStringLiteral("套保"), pnlHedge_);
    lblHedge->setObjectName(QStringLiteral("lblHedge"));
    // A label has no click signal, so eventFilter turns a mouse release on it into a toggle of the
    // box. The price label and the detail label are watched for the same reason.
    lblHedge->installEventFilter(this);
    hedge->addWidget(chkHedge);
    hedge->addWidget(lblHedge);

    lblEntrustKP = label("lblEntrustKP", "开平");
    controls_.cbbEntrustKP->setParent(form);

    // Builds a pair of arrow buttons and hands them back through the two reference parameters; the
    // returned widget is what the grid places.
    const auto upDown = [&](QToolButton*& up, QToolButton*& down, const char* name) {
        auto* buttons = new QWidget(form);
        buttons->setObjectName(QString::fromLatin1(name));
        auto* box = new QVBoxLayout(buttons);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        up = new QToolButton(buttons);
        up->setObjectName(QString::fromLatin1(name) + QStringLiteral("Up"));
        up->setArrowType(Qt::UpArrow);
        up->setFixedSize(16, 11);
        down = new QToolButton(buttons);
        down->setObjectName(QString::fromLatin1(name) + QStringLiteral("Down"));
        down->setArrowType(Qt::DownArrow);
        down->setFixedSize(16, 11);
        // The arrows are the mouse's: the keys step the field itself.
        up->setFocusPolicy(Qt::NoFocus);
        // Since a click does not move the focus, the price box gets no FocusOut and
        // edtEntrustPriceExit does not run between two clicks on an arrow.
        down->setFocusPolicy(Qt::NoFocus);
        box->addWidget(up);
        box->addWidget(down);
        return buttons;
    };
    lblEntrustPrice = label("lblEntrustPrice", "固定价");
    lblEntrustPrice->installEventFilter(this);
    edtEntrustPrice = new QLineEdit(form);
    edtEntrustPrice->setObjectName(QStringLiteral("edtEntrustPrice"));
    // Digits and one point only, as typed.
    edtEntrustPrice->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), edtEntrustPrice));
    pnlPriceUpDown_ = upDown(udEntrustPriceUp, udEntrustPriceDown, "udEntrustPrice");

    lblEntrustAmount = label("lblEntrustAmount", "数量");
    edtEntrustAmount = new QLineEdit(form);
    edtEntrustAmount->setObjectName(QStringLiteral("edtEntrustAmount"));
    // The pattern also accepts an empty text, and it does not hold for text set by code, so
    // ValidateOrder reads the number again before an order is built.
    edtEntrustAmount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d*")), edtEntrustAmount));
    pnlAmountUpDown_ = upDown(udEntrustAmountUp, udEntrustAmountDown, "udEntrustAmount");
    fieldOrder_ = {controls_.cbbEntrustCode, cbbEntrustBS, controls_.cbbEntrustKP, edtEntrustPrice,
                   edtEntrustAmount};
    for (QLineEdit* field : {edtEntrustPrice, edtEntrustAmount})
        SelectionWhileFocused::install(field);
    column->addLayout(entryGrid_);

    auto* buttons = new QHBoxLayout;
    controls_.btnPreEntrust->setParent(form);
    buttons->addWidget(controls_.btnPreEntrust);
    btnEntrust = new QPushButton(QStringLiteral("下单"), form);
    btnEntrust->setObjectName(QStringLiteral("btnEntrust"));
    // Inside a dialog an auto-default button may be pressed by Enter struck in another field. Here
    // Enter has to walk the fields, as HandleKey does.
    btnEntrust->setAutoDefault(false);
    buttons->addWidget(btnEntrust);
    column->addLayout(buttons);
    auto* showDetail = new QHBoxLayout;
    controls_.chkShowDetail->setParent(form);
    showDetail->addWidget(controls_.chkShowDetail);
    lblShowDetailText = new QLabel(QStringLiteral("下单前显示明细"), form);
    lblShowDetailText->setObjectName(QStringLiteral("lblShowDetailText"));
    lblShowDetailText->installEventFilter(this);
    showDetail->addWidget(lblShowDetailText, 1);
    column->addLayout(showDetail);

    auto* info = new QGridLayout;
    int infoRow = 0;
    // Adds one read-only line to the info grid. The name must start with the six letters "lbledt",
    // because name + 6 cuts them off for the caption: "lbledtUpLimit" gives "lblUpLimit". An
    // invalid colour, the default, leaves the palette alone.
    const auto infoBox = [&](QLineEdit*& edit, const char* name, const char* caption,
                             const QColor& colour = QColor()) {
        auto* caption_ = new QLabel(QString::fromUtf8(caption), form);
        caption_->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name + 6));
        edit = new QLineEdit(form);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        if (colour.isValid()) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Text, colour);
            edit->setPalette(palette);
        }
        info->addWidget(caption_, infoRow, 0);
        info->addWidget(edit, infoRow++, 1);
    };
    infoBox(lbledtEnableMoney, "lbledtEnableMoney", "可用金");
    infoBox(lbledtHoldInfo, "lbledtHoldInfo", "买持/卖持");
    infoBox(lbledtEnableAmount, "lbledtEnableAmount", "实际可下单量");
    infoBox(lbledtMaxEnableAmount, "lbledtMaxEnableAmount", "最大可下单量");
    infoBox(lbledtDownLimit, "lbledtDownLimit", "跌停价", Qt::darkGreen);
    infoBox(lbledtUpLimit, "lbledtUpLimit", "涨停价", Qt::red);
    column->addLayout(info);

    // A low main window scrolls the fields rather than squashing them.
    auto* room = new ScrollingPanel(Qt::Vertical, panel);
    room->setObjectName(QStringLiteral("sbxEntryFields"));
    room->SetPanel(form);
    // The frame around the fields shows no cursor: Tab passes it by.
    room->setFocusPolicy(Qt::NoFocus);
    // The window fixes the entry's width once, before the bar may show.
    room->SetBarRoomKept(true);
    // The panel must already have a box layout when Build runs. Index 0 puts the fields above
    // whatever the layout holds.
    static_cast<QBoxLayout*>(panel->layout())->insertWidget(0, room);
    PlaceFields(EntrustFieldOrder::Digits(EntrustFieldOrder::DefaultOrder()));

    // The filter goes on the five fields and the order button. PlaceFields later changes only
    // their order, not which widgets they are, so it need not be installed again.
    for (QWidget* field : Fields())
        field->installEventFilter(this);
    cbbGroupList->installEventFilter(this);
    // clicked does not fire on setChecked, so code that switches the mode has to call
    // rgEntrustTypeClick itself, as FillFromPosition does.
    connect(rbGroup, &QRadioButton::clicked, this, [this] { rgEntrustTypeClick(); });
    connect(rbPersonal, &QRadioButton::clicked, this, [this] { rgEntrustTypeClick(); });
    // Only the user's edits: texts set by code run no change handling.
    connect(controls_.cbbEntrustCode->lineEdit(), &QLineEdit::textEdited, this,
            [this] { cbbEntrustCodeChange(); });
    connect(controls_.cbbEntrustCode, &QComboBox::activated, this, [this] { ApplyPriceLink(); });
    // activated reports the user's choice and stays silent on setCurrentIndex. Code that selects a
    // side therefore calls cbbEntrustBSChange afterwards.
    connect(cbbEntrustBS, &QComboBox::activated, this, [this] { cbbEntrustBSChange(); });
    connect(controls_.cbbEntrustKP, &QComboBox::activated, this, [this] { cbbEntrustKPChange(); });
    // The static_cast needs the box to have been created as a DropDownComboBox; a plain QComboBox
    // here would be undefined behaviour.
    connect(static_cast<DropDownComboBox*>(controls_.cbbEntrustCode),
            &DropDownComboBox::droppingDown, this, [this] { cbbEntrustCodeDropDown(); });
    connect(static_cast<DropDownComboBox*>(cbbGroupList), &DropDownComboBox::droppingDown, this,
            [this] { cbbGroupListDropDown(); });
    connect(cbbGroupList, &QComboBox::activated, this, [this] { codeChanged_ = true; });
    // Unlike activated, this one fires for changes by code too, such as a refill of the list. Any
    // new target marks the contract for another check, because money and limits on quantity depend
    // on who orders.
    connect(cbbGroupList, &QComboBox::currentTextChanged, this, [this] { codeChanged_ = true; });
    // followPrice_ is true here, so the toggle can only switch to the fixed price: a typed price
    // would otherwise be overwritten by the next quote.
    connect(edtEntrustPrice, &QLineEdit::textEdited, this, [this] {
        if (followPrice_ && records_.AutoToStable())
            lblEntrustPriceDblClick();
    });
    connect(udEntrustPriceUp, &QToolButton::clicked, this, [this] { udEntrustPriceClick(true); });
    connect(udEntrustPriceDown, &QToolButton::clicked, this,
            [this] { udEntrustPriceClick(false); });
    connect(udEntrustAmountUp, &QToolButton::clicked, this, [this] { udEntrustAmountClick(true); });
    connect(udEntrustAmountDown, &QToolButton::clicked, this,
            [this] { udEntrustAmountClick(false); });
    connect(btnEntrust, &QPushButton::clicked, this, [this] { btnEntrustClick(); });
    // The choice is stored at each click, including the click that eventFilter makes when the
    // label beside the box is pressed.
    connect(controls_.chkShowDetail, &QCheckBox::clicked, this, [this] {
        IniFile ini(options_.TradeSettingsFile());
        ini.writeInteger(QStringLiteral("Param"), QStringLiteral("ProxyAsk"),
                         controls_.chkShowDetail->isChecked() ? 1 : 0);
    });
}

// The round that Enter and the arrow keys walk: the fields in displayed order, with the order
// button last.
std::vector<QWidget*> AgentOrderEntry::Fields() const {
    std::vector<QWidget*> fields = fieldOrder_;
    fields.push_back(btnEntrust);
    return fields;
}

// Lays out the entry grid in the order of the given digits and rebuilds fieldOrder_ and the Tab
// chain to match. Each digit must be 1 to 5, since it indexes rows directly: 1 contract, 2 side, 3
// open/close, 4 price, 5 amount.
void AgentOrderEntry::PlaceFields(const QString& digits) {
    // Deleting a layout item frees only the layout's record of it. The widgets stay alive in the
    // form and are added again below.
    while (QLayoutItem* item = entryGrid_->takeAt(0))
        delete item;
    entryGrid_->addWidget(lblGroupName, 0, 0);
    entryGrid_->addWidget(cbbGroupList, 0, 1, 1, 2);
    struct Row {
        QLabel* label;
        QWidget* field;
        QWidget* extra;
    };
    const Row rows[] = {{lblEntrustCode, controls_.cbbEntrustCode, nullptr},
                        {lblEntrustBS, cbbEntrustBS, pnlHedge_},
                        {lblEntrustKP, controls_.cbbEntrustKP, nullptr},
                        {lblEntrustPrice, edtEntrustPrice, pnlPriceUpDown_},
                        {lblEntrustAmount, edtEntrustAmount, pnlAmountUpDown_}};
    // A name given twice leaves another field out; it follows the named ones, so no
    // field of the order is lost.
    QString order;
    // "3312" becomes "31245": the repeated 3 is skipped, and 4 and 5 come from the appended full
    // set.
    for (const QChar digit : digits + QStringLiteral("12345"))
        if (!order.contains(digit))
            order += digit;
    fieldOrder_.clear();
    int line = 1;
    for (const QChar digit : order) {
        const Row& row = rows[digit.digitValue() - 1];
        entryGrid_->addWidget(row.label, line, 0);
        // Rows with a companion, such as the hedge box or the arrows, use the third column for it;
        // the others let the field span both columns.
        if (row.extra) {
            entryGrid_->addWidget(row.field, line, 1);
            entryGrid_->addWidget(row.extra, line, 2);
        } else {
            entryGrid_->addWidget(row.field, line, 1, 1, 2);
        }
        fieldOrder_.push_back(row.field);
        ++line;
    }
    // Tab walks the entry as it is seen, top to bottom, the hedge box beside the side.
    std::vector<QWidget*> chain = {rbGroup, rbPersonal, cbbGroupList};
    for (QWidget* field : fieldOrder_) {
        chain.push_back(field);
        if (field == cbbEntrustBS)
            chain.push_back(chkHedge);
    }
    chain.insert(chain.end(), {controls_.btnPreEntrust, btnEntrust, controls_.chkShowDetail});
    FormKeys::setTabOrder(chain);
}

// Applies the order stored in the account's settings and returns the number, 1 to 5, of the field
// that takes the first focus. A blank setting is replaced by the default order, which is also
// written back when the settings file exists, so that the user finds an entry to edit.
int AgentOrderEntry::ArrangeEntryFields() {
    IniFile ini(options_.TradeSettingsFile());
    QString order = ini.readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"));
    if (order.trimmed().isEmpty()) {
        order = EntrustFieldOrder::DefaultOrder();
        // Without the account's settings file there is nothing to complete.
        if (QFileInfo::exists(options_.TradeSettingsFile()))
            ini.writeString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"), order);
    }
    PlaceFields(EntrustFieldOrder::Digits(order));
    firstField_ = EntrustFieldOrder::DefaultFocusField(order);
    return firstField_;
}

AgentOrderEntry::Mode AgentOrderEntry::EntryMode() const {
    return rbPersonal->isChecked() ? Mode::Personal : Mode::Group;
}

// The combo items start with the group number or account, followed by a space and a name, so "12
// North" gives "12". A typed account without a name comes back whole.
QString AgentOrderEntry::Target() const {
    return cbbGroupList->currentText().trimmed().section(QLatin1Char(' '), 0, 0);
}

QString AgentOrderEntry::ContractText() const {
    return controls_.cbbEntrustCode->currentText();
}

// Refills the target box for the current mode and restores the target last used in that mode. When
// this runs the radio button has already switched while the box still shows the old mode's text,
// which is why the text is saved under filledMode_ and not under EntryMode(). On the first call
// filledMode_ is empty and nothing is saved.
void AgentOrderEntry::FillGroupCombo() {
    // The target chosen in the mode the box showed is kept for the agent's return to that
    // mode: a switch back and forth must not send the next order to another group.
    if (filledMode_)
        chosenTargets_[static_cast<int>(*filledMode_)] = cbbGroupList->currentText();
    const Mode mode = EntryMode();
    filledMode_ = mode;
    const bool byGroup = mode == Mode::Group;
    cbbGroupList->clear();
    // A group has to be picked from the list, while a client's account may also be typed.
    cbbGroupList->setEditable(!byGroup);
    for (const std::string& item : model_.GroupComboItems(byGroup))
        cbbGroupList->addItem(QString::fromStdString(item));
    lblGroupName->setText(AgentOrderWord(byGroup ? "小组" : "客户"));
    // Found by its group number or account, so that a renamed group stays chosen.
    const QString chosen = chosenTargets_[static_cast<int>(mode)];
    const QString key = chosen.trimmed().section(QLatin1Char(' '), 0, 0);
    int kept = -1;
    for (int i = 0; !key.isEmpty() && kept < 0 && i < cbbGroupList->count(); ++i)
        if (cbbGroupList->itemText(i).trimmed().section(QLatin1Char(' '), 0, 0) == key)
            kept = i;
    // Group mode falls back to the first group. Personal mode selects nothing instead, so that no
    // client is ordered for merely by standing first in the list.
    if (kept >= 0)
        cbbGroupList->setCurrentIndex(kept);
    else if (byGroup && cbbGroupList->count() > 0)
        cbbGroupList->setCurrentIndex(0);
    else
        cbbGroupList->setCurrentIndex(-1);
    // An account typed that is no item of the list stays as typed.
    if (kept < 0 && !byGroup && !chosen.isEmpty())
        cbbGroupList->setEditText(chosen);
}

// The shown money, holdings and quantities belong to the former target, so they are cleared, and
// codeChanged_ makes the next exit from the contract box ask again.
void AgentOrderEntry::rgEntrustTypeClick() {
    FillGroupCombo();
    codeChanged_ = true;
    ShowContractInfo(nullptr, QString(), 0);
}

void AgentOrderEntry::VerificationFinished() {
    FillGroupCombo();
    LoadPriceLink();
    // The keys that checked the last client go on to the order: to the group list, or the
    // first field where no group is to be chosen. Keys elsewhere stay where they are.
    QWidget* focused = QApplication::focusWidget();
    // No focused widget at all lets the method go on and set one. A focus held outside this window
    // ends it, so the user's typing there is not interrupted.
    if (focused != nullptr && !window_.isAncestorOf(focused))
        return;
    if (cbbGroupList->isVisible() && cbbGroupList->isEnabled())
        cbbGroupList->setFocus(Qt::OtherFocusReason);
    else
        FocusFirstField();
}

bool AgentOrderEntry::IsAgentClient(const QString& account) const {
    const std::string wanted = account.trimmed().toStdString();
    return !wanted.empty() && model_.FindClient(wanted) != nullptr;
}

// The agent's own account counts as verified although it need not be in the list of verified
// clients.
bool AgentOrderEntry::IsVerified(const QString& account) const {
    const std::string wanted = account.trimmed().toStdString();
    const auto& verified = model_.VerifiedAccounts();
    return std::find(verified.begin(), verified.end(), wanted) != verified.end() ||
           wanted == requests_.RequestSource().agentAccount;
}

// In group mode the checks run under the agent's own login, in personal mode under the client's.
// CheckPassword makes the same choice, and the two must stay in step or an account is sent with
// another's password.
std::string AgentOrderEntry::CheckAccount() const {
    return EntryMode() == Mode::Group ? requests_.RequestSource().agentAccount
                                      : Target().toStdString();
}

std::string AgentOrderEntry::CheckPassword() const {
    return EntryMode() == Mode::Group ? requests_.RequestSource().agentPassword
                                      : model_.ClientPassword(Target().toStdString());
}

void AgentOrderEntry::Message(int level, const QString& text) {
    reports_.ShowHostMessage(level, text.toStdString());
}

// The result is false in every case, so that a validation step can report, move the focus and fail
// in a single return statement. Without a widget the focus stays where it is.
bool AgentOrderEntry::FaultText(const QString& text, QWidget* focus) {
    Message(0, text);
    if (focus)
        focus->setFocus();
    return false;
}

bool AgentOrderEntry::Fault(const char* message, QWidget* focus) {
    return FaultText(Msg(message), focus);
}

// Exit handlers ask this before they pull the focus back, so that a fault in the entry does not
// drag the user away from another page.
bool AgentOrderEntry::EntryPageActive() const {
    QWidget* page = controls_.pgczx->currentWidget();
    return page == controls_.tsEntrust || page == controls_.tsPreEntrust;
}

void AgentOrderEntry::CheckContract(const QString& code, const std::string& account,
                                    const std::string& password) {
    requests_.CheckContract(ContractCheckOwners::Owner::Entry, code.toStdString(), account,
                            password);
}

// The password comes before the account here, the other way round from CheckContract. Both are
// std::string, so the compiler does not notice a swap; the same holds for the QString arguments.
void AgentOrderEntry::CheckPrice(const QString& code, const QString& bs,
                                 const std::string& password, const std::string& account,
                                 const QString& hedge, const QString& price, const QString& kp) {
    requests_.SendRequest(ServerFunction::CheckEntrustPrice, 0,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackCheckPrice(packer, source, code.toStdString(),
                                                           bs.toStdString(), kp.toStdString(),
                                                           price.toStdString(), hedge.toStdString(),
                                                           account, password);
                          });
}

// UseHexlune takes precedence over UseQuickMode, and with neither set there is no list. The host
// passes the address of its own list as an integer, with 0 becoming a null pointer. The list stays
// the host's: it is read on each call and neither kept nor freed here.
const QStringList* AgentOrderEntry::ShortcutList() const {
    const AgentTradeSettings& s = options_.TradeSettings();
    const qintptr list = s.UseHexlune     ? host_.ShortcutContracts()
                         : s.UseQuickMode ? host_.QuickModes()
                                          : 0;
    return reinterpret_cast<const QStringList*>(list);
}

// Replaces a single typed character with the entry it stands for. Digits 0 to 9 select entries 0
// to 9 and letters A to Z, in either case, entries 10 to 35, so "c" gives entry 12. A key beyond
// the end of the list or one with an empty entry leaves the text as typed.
void AgentOrderEntry::ExpandShortcutKey(QLineEdit* box) {
    const QString text = box->text();
    const QStringList* list = ShortcutList();
    if (text.size() != 1 || !list)
        return;
    const QChar key = text.at(0).toUpper();
    int index = -1;
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9'))
        index = key.unicode() - '0';
    else if (key >= QLatin1Char('A') && key <= QLatin1Char('Z'))
        index = key.unicode() - 'A' + 10;
    const QString entry = index >= 0 && index < list->size() ? list->at(index) : QString();
    if (entry.isEmpty())
        return;
    // setText does not emit textEdited, so the replacement does not start cbbEntrustCodeChange a
    // second time.
    box->setText(entry);
    box->selectAll();
}

// Rebuilds the list each time it opens, so that changes in the host's shortcuts show up. Clearing
// the box would lose the typed code; it is saved first and put back at the end, with the box's
// signals blocked in between.
void AgentOrderEntry::cbbEntrustCodeDropDown() {
    QComboBox* box = controls_.cbbEntrustCode;
    const QString text = box->currentText();
    const QSignalBlocker blocker(box);
    box->clear();
    if (const QStringList* list = ShortcutList()) {
        // Only 36 entries can be reached by a key, ten digits and 26 letters, so the list stops
        // there. Empty and repeated entries are left out.
        for (const QString& entry : list->mid(0, 36))
            if (!entry.isEmpty() && box->findText(entry) < 0)
                box->addItem(entry);
    }
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void AgentOrderEntry::cbbGroupListDropDown() {
    TToolKit::FitComboDropWidth(cbbGroupList);
}

// Price and amount were meant for the previous contract. The emptied price box also tells
// OnCheckCode that it may fill in the last price of the new one.
void AgentOrderEntry::cbbEntrustCodeChange() {
    edtEntrustPrice->clear();
    edtEntrustAmount->clear();
    Message(0, QString());
    ExpandShortcutKey(controls_.cbbEntrustCode->lineEdit());
    codeChanged_ = true;
    ShowContractInfo(nullptr, QString(), 0);
}

// Sends the contract check once per change. codeChanged_ is reset by a successful answer in
// OnCheckCode and not here, so after a failure leaving the box again repeats the check.
void AgentOrderEntry::cbbEntrustCodeExit() {
    if (!codeChanged_ || ContractText().trimmed().isEmpty())
        return;
    const QString code = ContractText().trimmed();
    // Longer texts are looked up in the contract list, and the second comma-separated part of the
    // line found replaces them. Texts of up to four characters, or without a match, are sent as
    // they are.
    if (code.size() > 4) {
        const QString line = ContractLine(records_.ContractList(), code);
        if (!line.isEmpty())
            controls_.cbbEntrustCode->setEditText(line.section(QLatin1Char(','), 1, 1));
    }
    if (EntryMode() == Mode::Personal) {
        if (Target().isEmpty()) {
            Fault("请输入代理客户帐号！", cbbGroupList);
            return;
        }
        if (!IsAgentClient(Target())) {
            Fault("代理客户中未找到该帐户！", cbbGroupList);
            return;
        }
    }
    CheckContract(ContractText(), CheckAccount(), CheckPassword());
    requests_.SendHostText(PluginService::ShowContract, ContractText().toStdString());
}

// Takes over the checked contract. exchange_ is set before AdjustOpenClose and the hedge rule,
// which depend on it, and stepThousandths_ serves the later price steps. A failure only clears the
// limits; with empty limit boxes the limit tests of the price are skipped.
void AgentOrderEntry::OnCheckCode(TBizUnpacker& reader, int returnCode) {
    if (returnCode != 0) {
        // The modify-price and lock dialogs keep their own limits.
        lbledtUpLimit->clear();
        lbledtDownLimit->clear();
        Message(0, Msg("检查合约代码失败：") + AnswerText::ErrorText(reader));
        return;
    }
    const double step = FieldNumber(reader, "futu_price_step");
    const QString code = AgentOrderFieldText(reader, "contract_code").trimmed();
    // Compared without regard to case, because the box text is brought to the exchange's own
    // spelling only after this point.
    if (code.toUpper() != ContractText().toUpper())
        return; // a late answer for an earlier contract
    exchange_ = AgentOrderFieldText(reader, "futu_exch_type").trimmed();
    if (!ContractText().trimmed().isEmpty()) {
        const bool capitals = ExchangeRules::CodesInCapitals(exchange_);
        controls_.cbbEntrustCode->setEditText(capitals ? ContractText().toUpper()
                                                       : ContractText().toLower());
        // A price already in the box, be it typed or set by ApplyPriceLink, is kept. While the
        // price follows the market, the quotes fill the box, so they are subscribed to instead.
        if (edtEntrustPrice->text().isEmpty() && !followPrice_) {
            SetPriceText(FieldNumber(reader, "futu_last_price"));
            edtEntrustPrice->selectAll();
        }
        if (followPrice_)
            requests_.SendHostText(PluginService::SubscribeQuotes,
                                   ContractText().trimmed().toStdString());
        AdjustOpenClose();
        // Where the hedge mark is part of the trading code, the box is unticked and locked, so an
        // order cannot carry a contradicting mark.
        const bool financial = ExchangeRules::HedgeInTradingCode(exchange_);
        if (financial)
            chkHedge->setChecked(false);
        chkHedge->setEnabled(!financial);
    }
    codeChanged_ = false;
    ShowContractInfo(&reader, code, step);
    stepThousandths_ = StepThousandths(step);
    // A one-time request from FillFromPosition: a buy takes the lowest ask, a sale the highest
    // bid, replacing whatever price was there. It stands behind the contract comparison above, so
    // an answer for an earlier contract does not use it up.
    if (fillBestPrice_) {
        fillBestPrice_ = false;
        SetPriceText(FieldNumber(reader, bsCode_ == QLatin1String("1") ? "sale_low_price"
                                                                       : "buy_high_price"));
        edtEntrustPrice->selectAll();
    }
    // The level frame is reloaded only for a different contract; for the same one it keeps the
    // prices it has.
    if (controls_.chkShowLevelPrice->isChecked() && controls_.FrameLevelPrice->Code() != code) {
        TFrameLevelPrice& frame = *controls_.FrameLevelPrice;
        frame.SetCode(code);
        const auto number = [&](const char* name) { return NumberText(FieldNumber(reader, name)); };
        frame.ShowCheckAnswer(code, number("sale_low_price"), number("pre_square_price"),
                              number("futu_open_price"), number("futu_last_price"),
                              number("buy_high_amount"), number("buy_high_price"),
                              number("sale_low_amount"));
    }
    Message(1, Msg("检查合约代码成功！"));
}

void AgentOrderEntry::AdjustOpenClose() {
    ShowCloseTodayItems(*controls_.cbbEntrustKP, ExchangeRules::KeepsTodayApart(exchange_),
                        options_.TradeSettings().OpenDropTodayAndHis, CloseTodayItem(),
                        Msg(kCloseTodayAndHis));
}

// A null reader clears the six boxes, and code and step are then ignored. Otherwise the limits are
// shown in both modes, but money and holdings only for a single client: in group mode the check
// ran under the agent's account, whose figures say nothing about the members.
void AgentOrderEntry::ShowContractInfo(TBizUnpacker* reader, const QString& code, double step) {
    if (!reader) {
        for (QLineEdit* box : {lbledtEnableMoney, lbledtHoldInfo, lbledtEnableAmount,
                               lbledtMaxEnableAmount, lbledtDownLimit, lbledtUpLimit})
            box->clear();
        return;
    }
    // The contract's price step sets the limits' decimals: the last price would cut a
    // limit to its own decimals.
    const std::string contract = code.toStdString();
    lbledtUpLimit->setText(QString::fromStdString(
        texts_.FormatPriceByStep(contract, step, FieldNumber(*reader, "uplimited_price"))));
    lbledtDownLimit->setText(QString::fromStdString(
        texts_.FormatPriceByStep(contract, step, FieldNumber(*reader, "downlimited_price"))));
    if (EntryMode() == Mode::Personal) {
        lbledtEnableMoney->setText(
            QString::fromStdString(TToolKit::FormatAmount(FieldNumber(*reader, "enable_balance"))));
        lbledtHoldInfo->setText(
            QStringLiteral("%1/%2")
                .arg(reader->GetField(std::string_view("buy_amount"))->AsInteger())
                .arg(reader->GetField(std::string_view("sale_amount"))->AsInteger()));
    } else {
        lbledtEnableMoney->setText(QStringLiteral("-"));
        lbledtHoldInfo->setText(QStringLiteral("-"));
    }
}

void AgentOrderEntry::SetPriceText(double price) {
    edtEntrustPrice->setText(NumberText(price));
}

// Brings bsCode_ and kpCode_ in line with the boxes, then refreshes what depends on them. The
// codes must be set first, because ApplyPriceLink picks ask or bid by bsCode_ and the price check
// at the end sends both. A text without a known digit leaves the earlier code in force.
void AgentOrderEntry::cbbEntrustBSChange() {
    const QString previous = bsCode_;
    const QString text = cbbEntrustBS->currentText();
    QPalette palette = cbbEntrustBS->palette();
    if (text.contains(QLatin1Char('1'))) {
        bsCode_ = QStringLiteral("1");
        palette.setColor(QPalette::Text, QColor(128, 0, 0));
    } else if (text.contains(QLatin1Char('2'))) {
        bsCode_ = QStringLiteral("2");
        palette.setColor(QPalette::Text, Qt::darkGreen);
    }
    cbbEntrustBS->setPalette(palette);
    const QString kp = controls_.cbbEntrustKP->currentText();
    if (kp.contains(QLatin1Char('1')))
        kpCode_ = QStringLiteral("1");
    else if (kp.contains(QLatin1Char('2')))
        kpCode_ = QStringLiteral("2");
    // Choosing the same side again must not overwrite a price and amount the user has adjusted, so
    // the price link runs only on a real change.
    if (previous != bsCode_)
        ApplyPriceLink();
    cbbEntrustKPChange();
}

// Takes the code from the first character of the item, 1, 2, 4, 5 or 6; anything else keeps the
// previous code. The quantities shown belong to the old choice and are cleared at once. A new
// price check follows only for a single client with contract, side, open/close and price all
// filled in.
void AgentOrderEntry::cbbEntrustKPChange() {
    const QString kp = controls_.cbbEntrustKP->currentText();
    if (!kp.isEmpty() && QStringLiteral("12456").contains(kp.at(0)))
        kpCode_ = kp.left(1);
    lbledtEnableAmount->clear();
    lbledtMaxEnableAmount->clear();
    if (EntryMode() != Mode::Personal)
        return;
    if (ContractText().trimmed().isEmpty() || cbbEntrustBS->currentText().trimmed().isEmpty() ||
        kp.trimmed().isEmpty() || edtEntrustPrice->text().trimmed().isEmpty())
        return;
    CheckPrice(ContractText().trimmed(), bsCode_, model_.ClientPassword(Target().toStdString()),
               Target().toStdString(),
               chkHedge->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
               edtEntrustPrice->text().trimmed(), kpCode_);
}

// Checks the price when the user leaves its box and then asks the server for the quantity. The
// price is first moved to the contract's step, and that moved value is what the limit tests see
// and the box shows.
void AgentOrderEntry::edtEntrustPriceExit() {
    if (ContractText().trimmed().isEmpty() || edtEntrustPrice->text().isEmpty())
        return;
    // The message appears in every case, but the focus returns to the price only when the setting
    // asks for it and an entry page is in front.
    const auto fault = [&](const char* message) {
        Message(0, Msg(message));
        if (options_.TradeSettings().ShowErrorMsg && EntryPageActive())
            edtEntrustPrice->setFocus();
    };
    std::optional<double> price = ReadNumber(edtEntrustPrice->text());
    if (!price) {
        fault("请输入正确的委托价格!");
        return;
    }
    // Until a contract check has delivered a step the value is 0, and the price stays as typed.
    if (stepThousandths_ > 0) {
        *price = OnStepGrid(*price, stepThousandths_);
        SetPriceText(*price);
    }
    if (*price > 99999999) {
        fault("委托价格超出系统限制！");
        return;
    }
    // Empty boxes mean that no limits are known, in which case the price is not tested against
    // them.
    if (!lbledtDownLimit->text().isEmpty() && !lbledtUpLimit->text().isEmpty() &&
        OutsideLimits(*price, ReadNumber(lbledtDownLimit->text()).value_or(0),
                      ReadNumber(lbledtUpLimit->text()).value_or(0))) {
        fault("委托价格超出涨跌停价！");
        return;
    }
    if (cbbEntrustBS->currentText().trimmed().isEmpty() ||
        controls_.cbbEntrustKP->currentText().trimmed().isEmpty())
        return;
    const QString hedge = chkHedge->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (EntryMode() == Mode::Personal) {
        const char* problem = Target().isEmpty()         ? "请输入代理客户帐号！"
                              : !IsAgentClient(Target()) ? "代理客户中未找到该帐户！"
                                                         : nullptr;
        if (problem) {
            Message(0, Msg(problem));
            if (EntryPageActive())
                cbbGroupList->setFocus();
            return;
        }
    }
    CheckPrice(ContractText().trimmed(), bsCode_, CheckPassword(), CheckAccount(), hedge,
               edtEntrustPrice->text().trimmed(), kpCode_);
}

// While the order preview is visible it receives the price answers, and a failed check is entered
// there as "0" so that the member asked about still gets a result. Otherwise the answer fills the
// quantity boxes in personal mode; in group mode just the message is shown.
void AgentOrderEntry::OnCheckPrice(TBizUnpacker& reader, int returnCode) {
    const int unit = LotUnit(records_.ContractList(), ContractText().trimmed(), kpCode_);
    if (preview_ && preview_->isVisible()) {
        Message(1, QString());
        if (returnCode != 0)
            preview_->AddResult(QStringLiteral("0"), 0);
        else
            preview_->AddResult(
                QString::number(AvailableLots(
                    reader.GetField(std::string_view("enable_amount"))->AsInteger(), unit)),
                reader.GetField(std::string_view("max_entrust_amount"))->AsInteger());
        return;
    }
    if (returnCode != 0) {
        Message(0, Msg("『检查委托价格』失败：") + AnswerText::ErrorText(reader));
        return;
    }
    // enable_amount is converted with the lot unit of the contract and open/close code, whereas
    // max_entrust_amount is shown as the server sent it.
    const long long available =
        AvailableLots(reader.GetField(std::string_view("enable_amount"))->AsInteger(), unit);
    const long long maximum = reader.GetField(std::string_view("max_entrust_amount"))->AsInteger();
    Message(1, Msg("『检查委托价格』返回成功"));
    if (EntryMode() == Mode::Personal) {
        lbledtEnableAmount->setText(QString::number(available));
        lbledtMaxEnableAmount->setText(QString::number(maximum));
    }
}

// An empty target raises no complaint here: the user may simply be passing through, and
// ValidateOrder asks for it when ordering.
void AgentOrderEntry::cbbGroupListExit() {
    if (EntryMode() != Mode::Personal || Target().isEmpty() || IsAgentClient(Target()))
        return;
    Message(0, Msg("代理客户中未找到该帐户！"));
    if (EntryPageActive())
        cbbGroupList->setFocus();
}

// Moves the price by one step. An empty box starts at one step, and a price of 0 stays at 0 on the
// way down, so the arrows cannot produce a negative price. With stepThousandths_ at 200 the step
// is 0.2, and 10.4 goes up to 10.6.
void AgentOrderEntry::udEntrustPriceClick(bool up) {
    const double step = stepThousandths_ / 1000.0;
    if (edtEntrustPrice->text().trimmed().isEmpty()) {
        SetPriceText(step);
    } else {
        std::optional<double> price = ReadNumber(edtEntrustPrice->text());
        if (!price) {
            MessageBoxService::current().show(window_.window(), Msg("委托价格输入非法！"),
                                              Msg("错误信息"), MessageButtons::Ok,
                                              MessageIcon::Error);
            edtEntrustPrice->setFocus();
            edtEntrustPrice->setText(QStringLiteral("0"));
            return;
        }
        double value = OnStepGrid(*price, stepThousandths_);
        if (up)
            value += step;
        else if (value > 0.00001)
            value -= step;
        if (value < 0.00001)
            value = 0;
        // Adding steps in binary leaves residues such as 0.30000000000000004, so the result is
        // rounded to thousandths, the unit in which the step is kept.
        SetPriceText(std::round(value * 1000) / 1000);
    }
    // setText does not emit textEdited, so the switch from following to fixed price that typing
    // causes has to be repeated here for the arrows.
    if (followPrice_ && records_.AutoToStable())
        lblEntrustPriceDblClick();
    edtEntrustPrice->setFocus();
}

// Changes the amount by one lot with 1 as the lower end: an empty box becomes 1, a 0 becomes 1 in
// either direction, and 1 stays 1 on the way down. A negative number is left untouched.
void AgentOrderEntry::udEntrustAmountClick(bool up) {
    if (edtEntrustAmount->text().trimmed().isEmpty()) {
        edtEntrustAmount->setText(QStringLiteral("1"));
    } else {
        const std::optional<long long> lots = ReadWhole(edtEntrustAmount->text());
        if (!lots) {
            MessageBoxService::current().show(window_.window(), Msg("委托手数输入非法！"),
                                              Msg("错误信息"), MessageButtons::Ok,
                                              MessageIcon::Error);
            edtEntrustAmount->setFocus();
            return;
        }
        if (*lots < 0)
            return;
        long long value = *lots;
        if (up)
            ++value;
        else if (value > 1)
            --value;
        edtEntrustAmount->setText(QString::number(std::max(value, 1LL)));
    }
    edtEntrustAmount->setFocus();
}

// Switches between a fixed price and one that follows the quotes. The label shows the mode, and
// followPrice_ carries it to the quote and answer handlers. Going back to fixed leaves the last
// followed price in the box.
void AgentOrderEntry::lblEntrustPriceDblClick() {
    if (!followPrice_) {
        lblEntrustPrice->setText(AgentOrderWord("跟随价"));
        followPrice_ = true;
        edtEntrustPrice->selectAll();
        if (!ContractText().trimmed().isEmpty())
            requests_.SendHostText(PluginService::SubscribeQuotes,
                                   ContractText().trimmed().toStdString());
    } else {
        lblEntrustPrice->setText(AgentOrderWord("固定价"));
        followPrice_ = false;
    }
}

// Writes the price of a matching quote into the box while following is on; quotes of other
// contracts are ignored. A buy starts from the ask and a sale from the bid, or both from the last
// price if so set, and the offset of the price-link list is then added or subtracted.
void AgentOrderEntry::FollowQuotePrice(const THqData& quote) {
    if (!followPrice_ ||
        ContractText().trimmed() != QString::fromStdString(FixedText::readTrimmed(
                                        quote.ContractCode, sizeof quote.ContractCode)))
        return;
    const bool lastPrice = records_.FollowAsLastPrice();
    // Index of the contract's line in the price-link list, or -1, which means that the price is
    // used without an offset.
    const int link = [&] {
        for (int i = 0; i < priceLink_.size(); ++i)
            if (priceLink_[i].section(QLatin1Char(','), 0, 0) == ContractText())
                return i;
        return -1;
    }();
    const double offset = link >= 0 ? PriceLinkField(priceLink_[link], 3) : 0;
    double price = 0;
    if (bsCode_ == QLatin1String("1")) {
        price = lastPrice ? quote.CurrentPrice : quote.SellPrice1;
        // An empty side of the book comes as 0, so the last price stands in for it.
        if (std::abs(price) < 0.00001)
            price = quote.CurrentPrice;
        // An offset that would pass the limit is dropped, not shortened: an ask of 3500 with
        // offset 2 and an upper limit of 3501 stays at 3500. A limit of 0 is unknown and does not
        // hold the offset back. The sale below mirrors this with the lower limit.
        if (link >= 0 && (quote.UpLimitPrice <= 0.00001 || price + offset <= quote.UpLimitPrice))
            price += offset;
    } else {
        price = lastPrice ? quote.CurrentPrice : quote.BuyPrice1;
        if (std::abs(price) < 0.00001)
            price = quote.CurrentPrice;
        if (link >= 0 &&
            (quote.DownLimitPrice <= 0.00001 || price - offset >= quote.DownLimitPrice))
            price -= offset;
    }
    SetPriceText(price);
    edtEntrustPrice->selectAll();
}

// Fills the order from the fields and returns whether it may be sent. Each fault shows its
// message, puts the focus on the field concerned and ends the check, so the user deals with one at
// a time. The order is complete only when the result is true.
bool AgentOrderEntry::ValidateOrder(CombineOrder& order) {
    // Zeroing the whole struct ends every text field with a zero and leaves accountGroup empty for
    // btnEntrustClick to fill.
    std::memset(&order, 0, sizeof order);
    const bool group = EntryMode() == Mode::Group;
    if (cbbGroupList->currentText().trimmed().isEmpty())
        return Fault(group ? "请选择下单小组！" : "请选择下单帐户！", cbbGroupList);
    const QString target = Target();
    if (!group && !IsAgentClient(target))
        return Fault("代理客户中未找到该帐户！", cbbGroupList);
    const int groupNo = static_cast<int>(ReadWhole(target).value_or(-1));
    if (group && model_.Members(groupNo).empty())
        return Fault("当前小组尚未添加组员！", cbbGroupList);
    if (!group && !IsVerified(target))
        return FaultText(Msg("帐号【%s】尚未验证通过！").replace(QStringLiteral("%s"), target),
                         cbbGroupList);
    if (ContractText().trimmed().isEmpty())
        return Fault("请输入合约代码！", controls_.cbbEntrustCode);
    {
        // The codes are read from the boxes once more, because some callers select an item without
        // running its handler. FillFromLevelFrame, for one, sets the open/close box and leaves
        // kpCode_ behind.
        const QString bs = cbbEntrustBS->currentText();
        if (bs.contains(QLatin1Char('1')))
            bsCode_ = QStringLiteral("1");
        else if (bs.contains(QLatin1Char('2')))
            bsCode_ = QStringLiteral("2");
        const QString kp = controls_.cbbEntrustKP->currentText();
        if (!kp.isEmpty() && QStringLiteral("12456").contains(kp.at(0)))
            kpCode_ = kp.left(1);
    }
    const QString priceText = edtEntrustPrice->text().trimmed();
    if (priceText.isEmpty())
        return Fault("请输入委托价格！", edtEntrustPrice);
    // Strictly a number: "1e3", "0x10" or a sign in front are not prices.
    const std::optional<double> price = ReadNumber(priceText);
    if (!price || *price < 0)
        return Fault("请输入正确的委托价格!", edtEntrustPrice);
    if (*price > 99999999)
        return Fault("委托价格超出系统限制！", edtEntrustPrice);
    if (!lbledtDownLimit->text().isEmpty() && !lbledtUpLimit->text().isEmpty() &&
        OutsideLimits(*price, ReadNumber(lbledtDownLimit->text()).value_or(0),
                      ReadNumber(lbledtUpLimit->text()).value_or(0)))
        return Fault("委托价格超出涨跌停价！", edtEntrustPrice);
    // The exchange rules may replace the typed price, for instance with a limit price, or return
    // nothing where such an order is not taken. The result goes back into the box because
    // order.price is read from there further down.
    const std::optional<QString> sentPrice = ExchangeRules::OrderPrice(
        exchange_, bsCode_ == QLatin1String("1"), priceText, lbledtUpLimit->text(),
        lbledtDownLimit->text(), options_.TradeSettings().ShfeMOrderToHLPrice);
    if (!sentPrice)
        return Fault("该市场暂不支持市价委托！", edtEntrustPrice);
    if (*sentPrice != priceText)
        edtEntrustPrice->setText(*sentPrice);
    const QString lotsText = edtEntrustAmount->text().trimmed();
    if (lotsText.isEmpty())
        return Fault("请输入委托手数！", edtEntrustAmount);
    const std::optional<long long> lots = ReadWhole(lotsText);
    if (!lots || *lots <= 0)
        return Fault("请正确输入委托手数！", edtEntrustAmount);
    Put(order.hedgeType, chkHedge->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    const AgentRequestSource source = requests_.RequestSource();
    if (group) {
        order.groupNo = groupNo;
        order.orderType = model_.GroupBaseType(groupNo);
        // For this group type the amount is a total shared out by the members' multiples. With
        // multiples 1, 2 and 2 the sum is 5, so 10 lots pass and 7 are refused.
        if (order.orderType == 2) {
            long long sum = 0;
            for (const AgentRecord* member : model_.Members(groupNo))
                sum += member->multiple;
            // This test must come before the remainder below, which would otherwise divide by
            // zero.
            if (sum == 0)
                return Fault("该小组最小委托手数显示为0，请检查小组设置是否存在异常！",
                             edtEntrustAmount);
            if (*lots % sum != 0)
                return FaultText(Msg("委托手数必须为该小组最小委托手数[%s]的整倍数！")
                                     .replace(QStringLiteral("%s"), QString::number(sum)),
                                 edtEntrustAmount);
        }
        Message(0, QString());
        Put(order.account, QString::fromStdString(source.agentAccount).trimmed());
        Put(order.password, QString::fromStdString(source.agentPassword).trimmed());
    } else {
        // Group number 0 marks an order for a single client; ShowPreview, OrderPurpose and
        // OrderLogLine all tell the two kinds apart by it.
        order.groupNo = 0;
        order.orderType = 2;
        Put(order.account, target);
        Put(order.password, QString::fromStdString(model_.ClientPassword(target.toStdString())));
    }
    Put(order.contractCode, ContractText());
    Put(order.entrustBs, bsCode_);
    Put(order.futuresDirection, kpCode_);
    Put(order.price, edtEntrustPrice->text());
    Put(order.amount, edtEntrustAmount->text());
    // btnEntrustClick keeps the button disabled while it validates, so an order from the button
    // stops here when the link is down.
    if (requests_.TradeLinkDown() && !btnEntrust->isEnabled()) {
        MessageBoxService::current().show(window_.window(), Msg("交易服务器断开连接，请稍候重试！"),
                                          Msg("操作提示"), MessageButtons::Ok,
                                          MessageIcon::Warning);
        return false;
    }
    // The preview is the last step, so the user confirms values that have passed every check;
    // closing it with a rejection makes the whole validation fail.
    if (controls_.chkShowDetail->isChecked())
        return ShowPreview(order);
    return true;
}

// Shows who would get how many lots and returns whether the user agreed. For a group it lists the
// shares from MemberShares with each member's verification state; for a single client it lists the
// one account, which ValidateOrder has already found verified.
bool AgentOrderEntry::ShowPreview(const CombineOrder& order) {
    const QString contract = QString::fromStdString(Read(order.contractCode));
    const QString bs = QString::fromStdString(Read(order.entrustBs));
    const QString kp = QString::fromStdString(Read(order.futuresDirection));
    const QString price = QString::fromStdString(Read(order.price));
    const QString hedge = QString::fromStdString(Read(order.hedgeType));
    // The order's texts are copied into the first callback, which is called back for a member to
    // send that member's price check under the member's own account and password. The answers come
    // back through OnCheckPrice.
    auto* preview = new TfrmEntrustDetail(
        window_.window(),
        [=, this](const DetailMember& member) {
            CheckPrice(contract, bs, model_.ClientPassword(member.account), member.account, hedge,
                       price, kp);
        },
        [this] { return requests_.TradeLinkDown() && !btnEntrust->isEnabled(); });
    // OnCheckPrice finds the dialog through this member, so it is set before any member is added
    // and before the dialog runs.
    preview_ = preview;
    const bool group = order.groupNo != 0;
    preview->SetGroupMode(group);
    if (group) {
        const int type = order.orderType;
        preview->lblHint->setStyleSheet(QStringLiteral("color: red"));
        preview->lblHint->setText(
            AgentOrderWord("代理小组：") + cbbGroupList->currentText() + QStringLiteral("(") +
            AgentOrderWord(type == 1 ? "按基数下单" : "按总数下单") + QStringLiteral(")"));
        for (const auto& [account, share] : MemberShares(order))
            preview->AddMember(account, std::to_string(share),
                               IsVerified(QString::fromStdString(account)));
    } else {
        preview->lblHint->setText(AgentOrderWord("代理客户：") + cbbGroupList->currentText());
        preview->AddMember(FixedText::read(order.account), Read(order.amount), true);
    }
    const int result = preview->exec();
    delete preview;
    // Any result other than a rejection counts as consent.
    return result != QDialog::Rejected;
}

// Computes each member's lots from the order amount, the member's multiple and the sum of all
// multiples. Members for whom MemberShare yields nothing are left out, so they appear neither in
// the preview nor in the total of OrderPurpose.
std::vector<std::pair<std::string, long long>>
AgentOrderEntry::MemberShares(const CombineOrder& order) const {
    const long long lots = ReadWhole(QString::fromStdString(Read(order.amount))).value_or(0);
    const auto members = model_.Members(order.groupNo);
    long long sum = 0;
    for (const AgentRecord* member : members)
        sum += member->multiple;
    std::vector<std::pair<std::string, long long>> shares;
    for (const AgentRecord* member : members)
        if (const std::optional<long long> share =
                MemberShare(order.orderType, lots, member->multiple, sum))
            shares.emplace_back(FixedText::read(member->account), *share);
    return shares;
}

// Describes the order in a short text. For a group the lots are the sum of the members' shares,
// which can differ from the amount typed when that amount is a base and not a total.
std::string AgentOrderEntry::OrderPurpose(const CombineOrder& order) const {
    if (order.groupNo == 0)
        return (Msg("代理委托") + QLatin1Char('[') + Msg("资金帐号") + QLatin1Char(':') +
                QString::fromStdString(FixedText::readTrimmed(order.account)) + QLatin1Char(']'))
            .toStdString();
    long long planned = 0;
    for (const auto& member : MemberShares(order))
        planned += member.second;
    return (Msg("代理委托") + QLatin1Char('[') + AgentOrderWord("小组") + QLatin1Char(':') +
            QString::number(order.groupNo) + QLatin1Char(' ') +
            QString::fromStdString(model_.GroupNameOf(order.groupNo)) + QLatin1Char(' ') +
            Msg("共%1手").arg(planned) + QLatin1Char(']'))
        .toStdString();
}

// Composes the log line as contract|side(hedge)|open-close|price|amount, followed by the group
// number or account. The codes are turned into names and translated; price and amount appear as
// the order carries them.
std::string AgentOrderEntry::OrderLogLine(const CombineOrder& order) {
    const auto word = [](const std::string& text) {
        return TransText(QString::fromStdString(text).trimmed(), '2');
    };
    const std::string bs = Read(order.entrustBs);
    const auto labelled = [](const char* term, const std::string& value) {
        return ComposedText::Labelled(AgentOrderWord(term), QString::fromStdString(value).trimmed(),
                                      QStringLiteral("："));
    };
    const QString detail = labelled("合约", Read(order.contractCode)) + QLatin1Char('|') +
                           word(TBusinessToolKit::BsName(bs)) + QLatin1Char('(') +
                           word(TBusinessToolKit::HedgeName(Read(order.hedgeType))) +
                           QLatin1Char(')') + QLatin1Char('|') +
                           word(TBusinessToolKit::KpName(Read(order.futuresDirection))) +
                           QLatin1Char('|') + labelled("价格", Read(order.price)) +
                           QLatin1Char('|') + labelled("数量", Read(order.amount));
    const QString mode = order.groupNo != 0
                             ? AgentOrderWord("小组模式") + QLatin1Char('[') +
                                   QString::number(order.groupNo) + QLatin1Char(']')
                             : AgentOrderWord("个人模式") + QLatin1Char('[') +
                                   QString::fromStdString(Read(order.account)) + QLatin1Char(']');
    return (ComposedText::Labelled(AgentOrderWord("委托单"), detail, QStringLiteral("：")) +
            QLatin1Char('|') + ComposedText::Labelled(AgentOrderWord("代理委托"), mode))
        .toStdString();
}

// Validates, adds the account list and sends the order, then prepares the entry for the next one.
void AgentOrderEntry::btnEntrustClick() {
    btnEntrust->setEnabled(false);
    // The destructor enables the button on every way out, including the early returns, while the
    // disabled state keeps a second click from sending the order twice.
    struct Enable {
        QPushButton* button;
        ~Enable() { button->setEnabled(true); }
    } enable{btnEntrust};
    CombineOrder order{};
    if (!ValidateOrder(order))
        return;
    // One byte of the field is held back for the closing zero. It is already in place, since
    // ValidateOrder cleared the whole struct, so copying the bare characters below is enough.
    const std::optional<std::string> group = AccountGroup(model_, sizeof order.accountGroup - 1);
    if (!group) {
        // Cutting the list would let the server order for unverified clients.
        Fault("未验证客户过多，无法下单！", btnEntrust);
        return;
    }
    std::memcpy(order.accountGroup, group->data(), group->size());
    orders_.SendGroupOrder(order);
    if (!options_.TradeSettings().DonotClearLastEntrustData) {
        edtEntrustPrice->clear();
        edtEntrustAmount->clear();
    }
    // The blocker lets the page change without the tab widget's signals, so nothing connected to a
    // page change runs here.
    if (options_.TradeSettings().AutoJumpToQuery &&
        controls_.pgczx->currentWidget() != controls_.tsEntrust) {
        const QSignalBlocker blocker(controls_.pgczx);
        controls_.pgczx->setCurrentWidget(controls_.tsEntrust);
    }
    controls_.cbbEntrustCode->setFocus();
}

// Reports the batch. The contract is marked for a new check first, whatever the outcome, since an
// order may have changed the available quantities. A successful return code can still carry a
// refusal of single members, which is reported separately from the batch number.
void AgentOrderEntry::OnGroupOrder(TBizUnpacker& reader, int returnCode) {
    codeChanged_ = true;
    if (returnCode != 0) {
        notices_.HostLog((Msg("代理委托下单失败：") + AnswerText::ErrorText(reader)).toStdString(),
                         -1);
        notices_.PlayStatusSound('9');
        return;
    }
    moves_.RefreshActivePage();
    const QString placed =
        Msg("代理委托下单成功！委托批号：") +
        QString::fromStdString(reader.GetField(std::string_view("batch_no"))->AsString());
    notices_.HostLog(placed.toStdString(), 1);
    // The server places the members' orders: a member it refused (no trading code on the
    // exchange, no money) is named in the answer while the rest of the batch stands. The
    // status lines of the members placed take the hint line at once, so the refusal
    // stands on the message line beside the batch, and goes to the order log.
    const std::string refused = AnswerText::TrimmedField(reader, "error_no");
    // An empty error number and "0" both mean that no member was refused.
    if (!refused.empty() && refused != "0") {
        const QString refusal = Msg("代理委托下单失败：") + AnswerText::ErrorText(reader);
        notices_.HostLog(refusal.toStdString(), 0);
        reports_.ShowStandingWarning((placed + QLatin1Char(' ') + refusal).toStdString());
        notices_.PlayStatusSound('9');
    }
}

// Does nothing while another page is in front. Setting the texts from code starts no change
// handling, so the info boxes are cleared explicitly.
void AgentOrderEntry::ClearEntry() {
    if (!EntryPageActive())
        return;
    controls_.cbbEntrustCode->setEditText(QString());
    edtEntrustPrice->clear();
    edtEntrustAmount->clear();
    ShowContractInfo(nullptr, QString(), 0);
    FocusFirstField();
}

// The array follows the numbering of the fields, not their order on screen. A number outside 1 to
// 5 is clamped: 0 leads to the contract, 9 to the amount.
QWidget* AgentOrderEntry::FirstFieldWidget() const {
    QWidget* const fields[] = {controls_.cbbEntrustCode, cbbEntrustBS, controls_.cbbEntrustKP,
                               edtEntrustPrice, edtEntrustAmount};
    return fields[std::clamp(firstField_, 1, 5) - 1];
}

void AgentOrderEntry::FocusFirstField() {
    FirstFieldWidget()->setFocus();
}

void AgentOrderEntry::FocusFirstFieldShown() {
    QWidget* field = FirstFieldWidget();
    // isVisibleTo asks whether the field would be seen once its window is shown, so the focus can
    // be set before the window itself appears.
    if (EntryPageActive() && field->isVisibleTo(field->window()))
        field->setFocus(Qt::OtherFocusReason);
}

void AgentOrderEntry::MoveFocus(QWidget* from, int delta) {
    const std::vector<QWidget*> fields = Fields();
    const auto at = std::find(fields.begin(), fields.end(), from);
    if (at == fields.end())
        return;
    // Adding the size before the remainder keeps the index from going negative, as % keeps the
    // sign in C++. With six widgets, one step back from the first gives (0 - 1 + 6) % 6 = 5, the
    // order button, and one step on from it returns to 0.
    const long next = (at - fields.begin() + delta + static_cast<long>(fields.size())) %
                      static_cast<long>(fields.size());
    fields[static_cast<std::size_t>(next)]->setFocus();
}

// Returns true when the key has been used up and must not reach the widget. Depending on the
// settings, arrow keys either walk through the fields or step the price and amount; in other
// fields they then keep their usual meaning.
bool AgentOrderEntry::HandleKey(QWidget* field, int key) {
    const AgentTradeSettings& s = options_.TradeSettings();
    const bool price = field == edtEntrustPrice;
    const bool lots = field == edtEntrustAmount;
    const auto step = [&](bool up) {
        if (price)
            udEntrustPriceClick(up);
        else
            udEntrustAmountClick(up);
        return true;
    };
    // An open drop-down list needs Enter and the arrows for its own selection.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->view()->isVisible())
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (field == btnEntrust)
            return false;
        // Moving on first makes the contract box lose the focus, so cbbEntrustCodeExit can
        // complete the code before ApplyPriceLink looks it up.
        MoveFocus(field, 1);
        if (field == controls_.cbbEntrustCode)
            ApplyPriceLink();
        return true;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        if (s.UPDOWNTAB) {
            MoveFocus(field, key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        return (price || lots) && step(key == Qt::Key_Up);
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (s.LEFTRIGHTTAB) {
            MoveFocus(field, key == Qt::Key_Right ? 1 : -1);
            return true;
        }
        return (price || lots) && step(key == Qt::Key_Right);
    }
    return false;
}

// Gives the labels their mouse actions, runs the exit checks and routes the keys. Returning true
// swallows an event; FocusOut is always passed on, because the widgets need it for their own
// state.
bool AgentOrderEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == lblEntrustPrice) {
        lblEntrustPriceDblClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == lblHedge) {
        if (chkHedge->isEnabled())
            chkHedge->toggle();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == lblShowDetailText) {
        // A click of the box itself, so the setting follows it.
        controls_.chkShowDetail->click();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // Only leaving the box within the window: a dialog or menu opening over it is not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (watched == controls_.cbbEntrustCode)
            cbbEntrustCodeExit();
        else if (watched == edtEntrustPrice)
            edtEntrustPriceExit();
        else if (watched == cbbGroupList)
            cbbGroupListExit();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The target box is not part of Fields(), so Enter is handled here and leads to the first
        // field of the entry. Its other keys remain its own.
        if (watched == cbbGroupList) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                FocusFirstField();
                return true;
            }
            return false;
        }
        // Combinations with Shift or Alt go to the widget, so that Shift with an arrow key still
        // selects text.
        if (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))
            return false;
        if (auto* field = qobject_cast<QWidget*>(watched))
            return HandleKey(field, key->key());
    }
    return false;
}

// Reads the price-link list, one line per contract in GBK: contract, lots for a buy, lots for a
// sale, price offset. The old list is dropped before the file is opened, so a missing file leaves
// none. The link is on unless the settings say otherwise.
void AgentOrderEntry::LoadPriceLink() {
    const IniFile ini(options_.TradeSettingsFile());
    usePriceLink_ =
        ini.readInteger(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"), 1) == 1;
    priceLink_.clear();
    QFile file(QDir(options_.AccountFolder()).filePath(QStringLiteral("DefaultAmount.csv")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString text = QString::fromStdString(GbkText::toUtf8(line.trimmed().toStdString()));
        if (!text.isEmpty())
            priceLink_ << text;
    }
}

// Fills price and amount for a contract that has a line in the price-link list, then checks the
// contract whether it has one or not. With the link switched off nothing is sent from here, and
// the check is left to cbbEntrustCodeExit.
void AgentOrderEntry::ApplyPriceLink() {
    if (!usePriceLink_ || ContractText().isEmpty())
        return;
    controls_.cbbEntrustCode->setEditText(ContractText().trimmed());
    const int link = FindPriceLink(priceLink_, ContractText());
    if (link >= 0) {
        PriceLinkQuote quote{};
        Put(quote.Code, ContractText());
        // The host writes its answer into the same struct, so the quote can be read as soon as the
        // call returns. The code is taken back from it as well.
        host_.Send(&quote, sizeof quote, PluginService::QuoteOfContract, 0);
        controls_.cbbEntrustCode->setEditText(
            QString::fromStdString(FixedText::read(quote.Code, sizeof quote.Code)));
        const auto number = [](const char* field) {
            return ReadNumber(QString::fromStdString(FixedText::read(field, 16))).value_or(0);
        };
        const double offset = PriceLinkField(priceLink_[link], 3);
        const double up = number(quote.UpLimitPrice);
        const double down = number(quote.DownLimitPrice);
        double price = 0;
        if (bsCode_ == QLatin1String("1")) {
            price = number(quote.SellPrice1) + offset;
            // An unknown limit never caps the price.
            if (up > 0.00001 && (price > up || price < down))
                price = up;
            edtEntrustAmount->setText(priceLink_[link].section(QLatin1Char(','), 1, 1).trimmed());
        } else {
            // With a bid of 3498, an offset of 2 and a lower limit of 3497, the computed 3496 is
            // raised to 3497. An unknown limit of 0 leaves the price alone.
            price = number(quote.BuyPrice1) - offset;
            if (down > 0.00001 && down >= price)
                price = down;
            edtEntrustAmount->setText(priceLink_[link].section(QLatin1Char(','), 2, 2).trimmed());
        }
        SetPriceText(price);
    }
    // The price is set before this request goes out, and OnCheckCode leaves a filled price box
    // alone, so the answer does not replace it with the last price.
    CheckContract(ContractText(), CheckAccount(), CheckPassword());
    requests_.SendHostText(PluginService::ShowContract, ContractText().trimmed().toStdString());
}

// Fills the entry from a text with parts split by semicolons: 0 contract, 1 side, 2 price, 3
// substitute price, 4 upper limit, 5 lower limit, 6 open/close code, 7 lots. Missing parts read as
// empty. While the tsCheckID tab is visible the text is ignored.
void AgentOrderEntry::FillFromQuote(const QString& text) {
    if (controls_.pgczx->isTabVisible(controls_.pgczx->indexOf(controls_.tsCheckID)))
        return;
    if (controls_.pgczx->isTabVisible(controls_.pgczx->indexOf(controls_.tsEntrust)) &&
        controls_.pgczx->currentWidget() != controls_.tsPreEntrust)
        controls_.pgczx->setCurrentWidget(controls_.tsEntrust);
    const QStringList fields = text.split(QLatin1Char(';'));
    const auto field = [&](int n) { return n < fields.size() ? fields[n] : QString(); };
    controls_.cbbEntrustCode->setEditText(field(0));
    codeChanged_ = true;
    cbbEntrustCodeExit();
    const int bs = static_cast<int>(ReadWhole(field(1)).value_or(1));
    // An unreadable side counts as 1, a buy, and numbers outside 1 and 2 are clamped to the nearer
    // one.
    cbbEntrustBS->setCurrentIndex(std::clamp(bs - 1, 0, 1));
    QComboBox* kp = controls_.cbbEntrustKP;
    switch (ReadWhole(field(6)).value_or(1)) {
    case 1:
        kp->setCurrentIndex(0);
        break;
    case 2:
        kp->setCurrentIndex(1);
        break;
    case 4: {
        const QString closeToday = CloseTodayItem();
        // The close-today item is not in the list for every exchange, so it is added when the text
        // asks for it. Codes without a case here leave the selection as it is.
        if (kp->findText(closeToday) < 0)
            kp->addItem(closeToday);
        kp->setCurrentIndex(kp->findText(closeToday));
        break;
    }
    default:
        break;
    }
    QString price = field(2);
    // A dash means that there is no price: part 3 takes its place, and if that is a dash too, 0 is
    // used.
    if (price == QLatin1String("-"))
        price = field(3);
    if (price == QLatin1String("-"))
        price = QStringLiteral("0");
    edtEntrustPrice->setText(price);
    const bool link = usePriceLink_;
    // With the link on, cbbEntrustBSChange would call ApplyPriceLink and overwrite the price and
    // contract state just filled in. It is switched off for this one call, and the offset is
    // applied below to the price that came with the text.
    usePriceLink_ = false;
    cbbEntrustBSChange();
    usePriceLink_ = link;
    const std::optional<long long> lots = ReadWhole(field(7));
    edtEntrustAmount->setText(lots && *lots != 0 ? QString::number(*lots) : QString());
    const int line = FindPriceLink(priceLink_, ContractText());
    if (usePriceLink_ && line >= 0) {
        const double offset = PriceLinkField(priceLink_[line], 3);
        const double base = ReadNumber(edtEntrustPrice->text()).value_or(0);
        const std::optional<double> up = ReadNumber(field(4));
        const std::optional<double> down = ReadNumber(field(5));
        double p = 0;
        if (bsCode_ == QLatin1String("1")) {
            edtEntrustAmount->setText(priceLink_[line].section(QLatin1Char(','), 1, 1).trimmed());
            p = base + offset;
            if ((up && *up > 0.00001 && *up < p) || (down && *down > p))
                p = up.value_or(p);
        } else {
            edtEntrustAmount->setText(priceLink_[line].section(QLatin1Char(','), 2, 2).trimmed());
            p = base - offset;
            // With a base of 100, an offset of 3 and a lower limit of 98, the sale price 97 is
            // raised to 98.
            if (down && *down > p)
                p = *down;
        }
        SetPriceText(p);
    }
    edtEntrustPrice->selectAll();
    edtEntrustPrice->setFocus();
}

// Takes side and price from a double-clicked row of the level frame. Rows 0 to 4 become a buy and
// rows 5 to 9 a sale; for any other row only the contract is taken over. Without the price link
// the double click has no effect.
void AgentOrderEntry::FillFromLevelFrame(const TFrameLevelPrice& frame, int row) {
    if (!usePriceLink_ || frame.Code().isEmpty())
        return;
    if (frame.Code() != ContractText().trimmed()) {
        controls_.cbbEntrustCode->setEditText(frame.Code());
        codeChanged_ = true;
        cbbEntrustCodeExit();
    }
    if (row < 0 || row > 9)
        return;
    // The side has to be set and its handler run before the price is written, because a changed
    // side makes ApplyPriceLink fill price and amount itself. Both are replaced afterwards.
    cbbEntrustBS->setCurrentIndex(row <= 4 ? 0 : 1);
    cbbEntrustBSChange();
    controls_.cbbEntrustKP->setCurrentIndex(0);
    QString priceText = frame.PriceForOrder(row);
    double price = ReadNumber(priceText).value_or(0);
    edtEntrustAmount->clear();
    // The first line for the contract decides. Unlike in FollowQuotePrice, a price beyond the
    // limit is set to the limit: 3500 with offset 2 and an upper limit of 3501 gives 3501. Without
    // a matching line the frame's own price text is used unchanged and the amount stays empty.
    for (const QString& line : priceLink_) {
        if (line.section(QLatin1Char(','), 0, 0) != ContractText())
            continue;
        const double offset = PriceLinkField(line, 3);
        if (bsCode_ == QLatin1String("1")) {
            edtEntrustAmount->setText(line.section(QLatin1Char(','), 1, 1).trimmed());
            price += offset;
            if (frame.UpLimit() > 0.00001 && price > frame.UpLimit())
                price = frame.UpLimit();
        } else {
            edtEntrustAmount->setText(line.section(QLatin1Char(','), 2, 2).trimmed());
            price -= offset;
            if (frame.DownLimit() > 0.00001 && price <= frame.DownLimit())
                price = frame.DownLimit();
        }
        priceText = NumberText(price);
        break;
    }
    edtEntrustPrice->setText(priceText);
    edtEntrustPrice->setFocus();
}

// Prepares the order that closes the position in a grid row. It switches to the client's personal
// mode, picks the opposite side and a fitting close item, and leaves the price to the answer of
// the contract check.
void AgentOrderEntry::FillFromPosition(const StringGrid& grid, int column, int row,
                                       const QString& client) {
    const auto cell = [&](const char* name) {
        const int at = grid.columnByName(QString::fromLatin1(name));
        return at < 0 ? QString() : grid.cell(at, row).trimmed();
    };
    const int contractColumn = grid.columnByName(QStringLiteral("ContractCode"));
    // Row 0 holds the headings, and an empty contract in row 1 means that the grid has no
    // positions.
    if (row < 1 || contractColumn < 0 || grid.cell(contractColumn, 1).trimmed().isEmpty())
        return;
    controls_.pgczx->setCurrentWidget(controls_.tsEntrust);
    // The mode is switched before the client is entered, because the handler refills the target
    // box and would replace the account.
    if (!rbPersonal->isChecked()) {
        rbPersonal->setChecked(true);
        rgEntrustTypeClick();
    }
    cbbGroupList->setEditText(client);
    const QString name = grid.column(column).name;
    // A click on today's or the older lots closes just that part, provided it is not zero. From
    // any other column the whole available quantity is meant.
    const char* lotsColumn =
        (name == QLatin1String("TodayOpen") || name == QLatin1String("HisOpen")) &&
                ReadWhole(grid.cell(column, row)).value_or(0) != 0
            ? (name == QLatin1String("TodayOpen") ? "TodayOpen" : "HisOpen")
            : "TotalEnable";
    if (ReadWhole(cell(lotsColumn)).value_or(0) <= 0)
        return;
    controls_.cbbEntrustCode->setEditText(cell("ContractCode"));
    CheckContract(ContractText(), client.toStdString(),
                  model_.ClientPassword(client.toStdString()));
    const bool link = usePriceLink_;
    // Held off during the side change, as in FillFromQuote, so that the price-link list does not
    // set a price and amount of its own.
    usePriceLink_ = false;
    // A bought position is closed by a sale, so a row that says buy selects index 1, the sell
    // item, and any other row selects buy.
    cbbEntrustBS->setCurrentIndex(cell("EntrustBS") == AgentOrderWord("买入") ? 1 : 0);
    cbbEntrustBSChange();
    usePriceLink_ = link;
    const QString exchange = cell("ExchType");
    // The hedge mark is carried over only where the exchange rules let a closing order bear it.
    chkHedge->setChecked(cell("HedgeType") == AgentOrderWord("套保") &&
                         ExchangeRules::ClosesCarryHedge(exchange));
    QComboBox* kp = controls_.cbbEntrustKP;
    const QString closeToday = CloseTodayItem();
    const QString both = Msg(kCloseTodayAndHis);
    // An index into the open/close box: 1 is the plain close, 2 close today, 3 the combined item.
    // The close-today item is therefore inserted at position 2 below, and the combined one is
    // added behind it.
    int choice = 1;
    QString lots = cell(lotsColumn);
    if (!ExchangeRules::KeepsTodayApart(exchange)) {
        for (const QString& item : {closeToday, both})
            if (const int at = kp->findText(item); at >= 0)
                kp->removeItem(at);
    } else {
        if (kp->findText(closeToday) < 0)
            kp->insertItem(2, closeToday);
        const QString today = cell("TodayOpen");
        const QString history = cell("HisOpen");
        const bool total = qstrcmp(lotsColumn, "TotalEnable") == 0;
        const AgentTradeSettings& s = options_.TradeSettings();
        // With 3 lots of today and 5 older ones and the total chosen, SHFirstCloseToday closes
        // today's 3; without it the older 5 come first. If just one of the two parts is held, that
        // part is closed whatever the setting says.
        if (qstrcmp(lotsColumn, "TodayOpen") == 0 ||
            (total && s.SHFirstCloseToday && today != QLatin1String("0") &&
             history != QLatin1String("0"))) {
            choice = 2;
            lots = today;
        } else if (history != QLatin1String("0")) {
            choice = 1;
            lots = history;
        } else {
            choice = 2;
            lots = today;
        }
        if (s.OpenDropTodayAndHis) {
            if (kp->findText(both) < 0)
                kp->addItem(both);
            // When both parts are held and today's lots are not to go first, the combined item
            // replaces the choice made above and the amount becomes the whole available quantity.
            if (!s.SHFirstCloseToday && total && today != QLatin1String("0") &&
                history != QLatin1String("0")) {
                choice = 3;
                lots = cell("TotalEnable");
            }
        } else if (const int at = kp->findText(both); at >= 0) {
            kp->removeItem(at);
        }
    }
    edtEntrustAmount->setText(lots);
    kp->setCurrentIndex(choice);
    // setCurrentIndex does not emit activated, so the code is taken from the chosen item here.
    kpCode_ = kp->currentText().left(1);
    // The side is settled by now, so OnCheckCode can pick ask or bid when the contract answer
    // comes in.
    fillBestPrice_ = true;
    edtEntrustPrice->setFocus();
}
