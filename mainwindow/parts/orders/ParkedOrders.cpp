/*
 * Moves orders between the order panel, the parked-order page and the order road. Parking
 * validates what the panel holds and hands the resulting record to the page. Sending picks one of
 * three routes by the kind of order, and loading puts a parked row back into the panel after a
 * synchronous contract check. The change dialog works on the current row of the parked-order grid,
 * while plug-in texts and the general entrust window are simply passed on.
 */
#include "ParkedOrders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AccountSession.h"
#include "ArbitOrderInput.h"
#include "ControlTag.h"
#include "EntrustPlugins.h"
#include "EntrustSender.h"
#include "FixedText.h"
#include "IMessageLines.h"
#include "IWindowCommands.h"
#include "MainOrderRoad.h"
#include "MainWidgets.h"
#include "OrderInput.h"
#include "OrderPanel.h"
#include "OrderPanelValidator.h"
#include "OrderPurpose.h"
#include "PreEntrustPage.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TfrmPreMody.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

// The head of an order record with its contract code.
OrderInput codeRecord(const AccountSession& session, const QString& code) {
    OrderInput record{};
    session.FillOrderHead(record.fund_account, record.password, record.op_station);
    FixedText::write(record.contract_code, code.trimmed().toStdString());
    return record;
}

// The open/close item of a parked order's word: open, close, close today, or close
// today and close, as far as the box holds them.
int parkedKpIndex(const QString& word, int items) {
    // Compared as a whole word, so a combined word with "+" falls through to its own test below.
    if (word == QStringLiteral("平仓"))
        return 1;
    // The index depends on the size of the box: "平今仓" gives 2 with three items but 0 with two,
    // where index 2 does not exist.
    if (word == QStringLiteral("平今仓"))
        return items > 2 ? 2 : 0;
    // The combined item exists only in a box of exactly four, at index 3; with three items the
    // result is 0.
    if (word.contains(QLatin1Char('+')))
        return items == 4 ? 3 : 0;
    return 0;
}

} // namespace

bool ParkedOrders::BillUnconfirmed() const {
    // An unconfirmed bill counts only while the account lacks the right to open without it.
    return orders_.Checks().BillUnconfirmed() && !orders_.Checks().OpenWithoutBillRight();
}

bool ParkedOrders::SendParkedOrder(const OrderInput& order, const ArbitOrderInput& arbit,
                                   bool closeTodayAndClose) {
    const std::string purpose = OrderPurposeText(OrderPurpose::ParkedOrder);
    // Tested first, so this flag wins over the contract code and the arbitrage record is then
    // ignored.
    if (closeTodayAndClose)
        return widgets_.orderPanel->SendCloseTodayAndClose(order, purpose);
    // An empty contract code marks an arbitrage order; its first character being 0 is the whole
    // test, so single-contract orders must arrive with the code filled.
    if (order.contract_code[0] != 0)
        return orders_.Sender()->SendEntrust(order, 0, purpose);
    return orders_.Sender()->SendArbitEntrust(arbit, purpose);
}

bool ParkedOrders::RunPreModifyDialog() {
    StringGrid* grid = widgets_.tradePages->TradeGrid(QStringLiteral("AdvGridPreEntrust"));
    if (!grid)
        return false;
    const OrderPanel& panel = *widgets_.orderPanel;
    // The captions are read from the panel's labels, so the dialog shows the same words as the
    // panel does at that moment.
    const TfrmPreMody::Captions captions{panel.lblEntrustCode->text(), panel.lblFutuAccount->text(),
                                         panel.lblHedge->text()};
    // exec() blocks until the dialog closes, which lets it live on the stack; the result is true
    // only when it was accepted.
    TfrmPreMody dialog(orders_.Checks(), *grid, grid->currentRow(), captions, &window_);
    return dialog.exec() == QDialog::Accepted;
}

// A single-contract parked order back into the panel: code, contract check, then the
// row's trading code, side, open/close, price and lots, and the lots check.
void ParkedOrders::LoadParkedIntoPanel(const ParkedOrderRow& row) {
    OrderPanel& panel = *widgets_.orderPanel;
    if (row.code.isEmpty())
        return;
    panel.cbbEntrustCode->setEditText(row.code);
    // Cleared before the check so that a hint found afterwards must be new; a leftover from the
    // previous contract would otherwise pass the test below.
    ControlTag::setHint(panel.cbbFutuAccount, QString());
    // The synchronous check is needed because the hint is read right after it. With the link down
    // nothing is asked, the hint stays empty, and the panel keeps the new code but its old side,
    // price and lots.
    if (TFuturesZ4Comm* trade = links_.TradeComm(); trade && links_.IsLinkUp(0))
        trade->CheckContractSync(codeRecord(session_, row.code));
    if (ControlTag::hint(panel.cbbFutuAccount).isEmpty())
        return;
    QComboBox* codes = panel.cbbFutuAccount;
    // The first item speaks for the list: a "|" in it means the items carry the hedge word too, so
    // the match must include it.
    const bool withHedge = codes->count() > 0 && codes->itemText(0).contains(QLatin1Char('|'));
    for (int i = 0; i < codes->count(); ++i) {
        const QString item = codes->itemText(i);
        // The first match wins; without one the box keeps its selection.
        if (item.contains(row.futuAccount) && (!withHedge || item.contains(row.hedge))) {
            codes->setCurrentIndex(i);
            break;
        }
    }
    if (!withHedge)
        panel.chkHedge->setChecked(row.hedge == TransText(QStringLiteral("套保"), '2'));
    // A word other than the translated "买入" selects side 1.
    panel.SelectSide(row.side == TransText(QStringLiteral("买入"), '2') ? 0 : 1);
    panel.cbbEntrustKP->setCurrentIndex(parkedKpIndex(row.openClose, panel.cbbEntrustKP->count()));
    panel.edtEntrustPrice->setText(row.price);
    panel.edtEntrustAmount->setText(row.lots);
    // Comes last because it reads the hints of the side and open/close boxes set just above.
    orders_.Checks().QueryEnableAmount(
        row.code, ControlTag::hint(panel.cbbEntrustBS), ControlTag::hint(panel.cbbEntrustKP),
        row.price, panel.chkHedge->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ParkedOrders::OpenGeneralEntrust() {
    return commands_.OpenGeneralEntrustForParked();
}

void ParkedOrders::PluginCommand(int command, const QString& text) {
    plugins_.SendPluginText(command, text);
}

void ParkedOrders::BuildParkButton() {
    auto* button = new QPushButton(TransText(QStringLiteral("预埋"), '0'), &window_);
    button->setObjectName(QStringLiteral("btnPreEntrust"));
    button->setVisible(false);
    widgets_.orderPanel->SetParkButton(button);
    // The window as context ends the connection when it is destroyed, but the lambda holds this
    // object, which must outlive the clicks.
    QObject::connect(button, &QPushButton::clicked, &window_, [this] { btnPreEntrustClick(); });
}

bool ParkedOrders::btnPreEntrustClick() {
    const OrderPanelVerdict verdict =
        OrderPanelValidator::Validate(widgets_.orderPanel->ReadPanel());
    // The record is used only after a passed check; a fault is shown translated and nothing is
    // parked.
    if (!verdict.ok) {
        lines_.ShowReturnMessage(0, TransText(verdict.fault, '0'));
        return false;
    }
    if (widgets_.tradePages->PreEntrust().ParkOrder(verdict.record))
        return true;
    lines_.ShowReturnMessage(0, TransText(QStringLiteral("预埋单保存失败！"), '0'));
    return false;
}
