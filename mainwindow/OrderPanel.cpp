/*
 * Builds the order entry form and runs its buttons. A click on the order button gathers the raw
 * texts into an OrderPanelInput, lets OrderPanelValidator judge them, and hands the resulting
 * record to the host, which also answers for settings, link state and message display. The market
 * button joins that same path after setting the price text. The side and open/close boxes carry a
 * hint beside their text; the validator reads both, and its verdict writes the hints back, so the
 * controls themselves hold the state between clicks.
 */
#include "OrderPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ControlTag.h"
#include "IOrderPanelHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "uTranslation.h"

namespace {

// The parent owns the new control, so the plain pointers kept in the panel are never deleted by
// hand. The object name is the key by which findChild or a style sheet reaches it.
template <class Control> Control* Named(QWidget* parent, const char* name) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLineEdit* InfoField(QWidget* parent, const char* name) {
    QLineEdit* field = Named<QLineEdit>(parent, name);
    field->setReadOnly(true);
    return field;
}

} // namespace

OrderPanel::OrderPanel(IOrderPanelHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("pnlEntrust"));
    cbbEntrustCode = Named<QComboBox>(this, "cbbEntrustCode");
    cbbEntrustCode->setEditable(true);
    cbbFutuAccount = Named<QComboBox>(this, "cbbFutuAccount");
    cbbEntrustBS = Named<QComboBox>(this, "cbbEntrustBS");
    cbbEntrustBS->addItems({QStringLiteral("1 买入"), QStringLiteral("2 卖出")});
    // Adding items to an empty combo box selects the first one, so the hint "1" agrees with the
    // entry shown, "1 买入", before the user touches anything.
    ControlTag::setHint(cbbEntrustBS, QStringLiteral("1"));
    cbbEntrustKP = Named<QComboBox>(this, "cbbEntrustKP");
    cbbEntrustKP->addItems({QStringLiteral("1 开仓"), QStringLiteral("2 平仓")});
    ControlTag::setHint(cbbEntrustKP, QStringLiteral("1"));
    edtEntrustPrice = Named<QLineEdit>(this, "edtEntrustPrice");
    edtEntrustPrice->setMaxLength(16);
    // Only digits and one decimal point can be typed: no sign, no exponent.
    edtEntrustPrice->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edtEntrustPrice));
    lblEntrustPrice = Named<QLabel>(this, "lblEntrustPrice");
    lblEntrustPrice->setText(QStringLiteral("固定价"));
    edtEntrustAmount = Named<QLineEdit>(this, "edtEntrustAmount");
    edtEntrustAmount->setMaxLength(10);
    // The validator limits typing only and also lets the field stay empty, so an empty lot text
    // can still reach ReadPanel. Text set by setText bypasses it.
    edtEntrustAmount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), edtEntrustAmount));
    chkHedge = Named<QCheckBox>(this, "chkHedge");
    lblHedge = Named<QLabel>(this, "lblHedge");
    lblHedge->setText(QStringLiteral("套保"));
    btnEntrust = Named<QPushButton>(this, "btnEntrust");
    btnEntrust->setText(QStringLiteral("下单"));
    btnMarketOrder = Named<QPushButton>(this, "btnMarketOrder");
    btnMarketOrder->setText(QStringLiteral("市价下单"));
    btnCancel = Named<QPushButton>(this, "btnCancel");
    btnCancel->setText(QStringLiteral("取消"));
    lbledtBuyPrice = InfoField(this, "lbledtBuyPrice");
    lbledtSellPrice = InfoField(this, "lbledtSellPrice");
    lbledtEnableMoney = InfoField(this, "lbledtEnableMoney");
    lbledtHoldInfo = InfoField(this, "lbledtHoldInfo");
    lbledtEnableAmount = InfoField(this, "lbledtEnableAmount");
    lbledtMaxEnableAmount = InfoField(this, "lbledtMaxEnableAmount");
    lbledtUpLimit = InfoField(this, "lbledtUpLimit");
    lbledtDownLimit = InfoField(this, "lbledtDownLimit");

    // Passing the panel installs the layout on it; the row order below is the order on screen.
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("合约"), cbbEntrustCode);
    form->addRow(QStringLiteral("交易编码"), cbbFutuAccount);
    form->addRow(QStringLiteral("买卖"), cbbEntrustBS);
    form->addRow(QStringLiteral("开平"), cbbEntrustKP);
    form->addRow(lblEntrustPrice, edtEntrustPrice);
    form->addRow(QStringLiteral("手数"), edtEntrustAmount);
    auto* hedgeRow = new QHBoxLayout;
    hedgeRow->addWidget(chkHedge);
    hedgeRow->addWidget(lblHedge);
    form->addRow(hedgeRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnEntrust);
    buttons->addWidget(btnMarketOrder);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    form->addRow(QStringLiteral("买价"), lbledtBuyPrice);
    form->addRow(QStringLiteral("卖价"), lbledtSellPrice);
    form->addRow(QStringLiteral("涨停价"), lbledtUpLimit);
    form->addRow(QStringLiteral("跌停价"), lbledtDownLimit);
    form->addRow(QStringLiteral("可用金"), lbledtEnableMoney);
    form->addRow(QStringLiteral("买持/卖持"), lbledtHoldInfo);
    form->addRow(QStringLiteral("实际可下单量"), lbledtEnableAmount);
    form->addRow(QStringLiteral("最大可下单量"), lbledtMaxEnableAmount);

    connect(btnEntrust, &QPushButton::clicked, this, [this] { btnEntrustClick(); });
    connect(btnMarketOrder, &QPushButton::clicked, this, [this] { btnMarketOrderClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

// Copies texts exactly as shown, without trimming or converting, and adds the host's current
// settings. The limit prices come from the information fields, so what ShowContractInfo last wrote
// there is what the validator gets.
OrderPanelInput OrderPanel::ReadPanel() const {
    OrderPanelInput panel;
    panel.billUnconfirmed = host_.BillUnconfirmed();
    panel.openWithoutBillRight = host_.OpenWithoutBillRight();
    panel.kpIndex = cbbEntrustKP->currentIndex();
    panel.codeText = cbbEntrustCode->currentText();
    panel.exchangeHint = ControlTag::hint(cbbEntrustCode);
    panel.tradingCodeText = cbbFutuAccount->currentText();
    panel.bsText = cbbEntrustBS->currentText();
    panel.bsHint = ControlTag::hint(cbbEntrustBS);
    panel.kpText = cbbEntrustKP->currentText();
    panel.kpHint = ControlTag::hint(cbbEntrustKP);
    panel.priceText = edtEntrustPrice->text();
    panel.lotsText = edtEntrustAmount->text();
    panel.upLimitText = lbledtUpLimit->text();
    panel.downLimitText = lbledtDownLimit->text();
    panel.hedgeChecked = chkHedge->isChecked();
    panel.shfeMarketToLimitPrice = host_.ShfeMarketToLimitPrice();
    return panel;
}

void OrderPanel::Focus(OrderPanelField field) {
    switch (field) {
    case OrderPanelField::Code:
        cbbEntrustCode->setFocus();
        break;
    case OrderPanelField::BuySell:
        cbbEntrustBS->setFocus();
        break;
    case OrderPanelField::OpenClose:
        cbbEntrustKP->setFocus();
        break;
    case OrderPanelField::Price:
        edtEntrustPrice->setFocus();
        break;
    case OrderPanelField::Lots:
        edtEntrustAmount->setFocus();
        break;
    case OrderPanelField::None:
        break;
    }
}

// The button is disabled for the whole run, and each return path must enable it again; a new early
// return has to do the same or the button stays dead. The result is false for a rejected entry, a
// link that is down, or a send the host reports as failed.
bool OrderPanel::btnEntrustClick() {
    btnEntrust->setEnabled(false);
    const OrderPanelVerdict verdict = OrderPanelValidator::Validate(ReadPanel());
    // Hints and price are taken from the verdict before ok is tested, so a rejected entry also
    // shows them.
    ControlTag::setHint(cbbEntrustBS, verdict.bsHint);
    ControlTag::setHint(cbbEntrustKP, verdict.kpHint);
    // Setting the text only when it differs keeps the cursor and undo history of an unchanged
    // price.
    if (verdict.priceText != edtEntrustPrice->text()) {
        edtEntrustPrice->setText(verdict.priceText);
    }
    if (!verdict.ok) {
        host_.ShowReturnMessage(0, TransText(verdict.fault, '0'));
        Focus(verdict.focus);
        btnEntrust->setEnabled(true);
        return false;
    }
    // Wipes the message of an earlier rejected attempt now that the entry has passed.
    host_.ShowReturnMessage(0, QString());
    // The link is checked only after validation, so entry faults are reported even while offline.
    // The entries stay in place for another try.
    if (!host_.IsTradeLinkUp()) {
        MessageBoxService::current().show(
            this, TransText(QStringLiteral("交易服务器断开连接，请稍候重试！"), '0'),
            MessageTitles::operationHint(), MessageButtons::Ok, MessageIcon::Warning);
        btnEntrust->setEnabled(true);
        return false;
    }
    // The 0 is the host's noConfirm argument: this path does not ask to skip confirmation.
    const bool sent = host_.SendEntrust(verdict.record, 0);
    // Clearing depends on the setting alone, not on sent. Contract, side, open/close and hedge are
    // kept in either case.
    if (!host_.DonotClearLastEntrustData()) {
        edtEntrustAmount->clear();
        edtEntrustPrice->clear();
    }
    btnEntrust->setEnabled(true);
    return sent;
}

// Overwrites any typed price with "0" and then shares the order button's checks and sending. If
// the entry is rejected or the link is down, the price typed before is not restored.
void OrderPanel::btnMarketOrderClick() {
    btnMarketOrder->setEnabled(false);
    edtEntrustPrice->setText(QStringLiteral("0"));
    btnEntrustClick();
    btnMarketOrder->setEnabled(true);
}

// Resets the entry form only; no request goes to the host. Side, open/close, trading code and
// hedge keep their values.
void OrderPanel::btnCancelClick() {
    cbbEntrustCode->setEditText(QString());
    edtEntrustAmount->clear();
    edtEntrustPrice->clear();
    cbbEntrustCode->setFocus();
    ClearContractInfo();
}

// Sets six of the eight information fields; the two order amounts are left as they are. All six
// parameters are strings, so a swapped argument compiles: bid goes to the buy price, ask to the
// sell price.
void OrderPanel::ShowContractInfo(const QString& upLimit, const QString& downLimit,
                                  const QString& bid, const QString& ask, const QString& money,
                                  const QString& holds) {
    lbledtUpLimit->setText(upLimit);
    lbledtDownLimit->setText(downLimit);
    lbledtBuyPrice->setText(bid);
    lbledtSellPrice->setText(ask);
    lbledtEnableMoney->setText(money);
    lbledtHoldInfo->setText(holds);
}

// The two amounts need their own clearing because ShowContractInfo does not touch them.
void OrderPanel::ClearContractInfo() {
    ShowContractInfo(QString(), QString(), QString(), QString(), QString(), QString());
    lbledtEnableAmount->clear();
    lbledtMaxEnableAmount->clear();
}
