/*
 * Connects trade answers to the order panel and the main window's query pages. Contract answers
 * fill the panel's fields, while the getters hand back what the user has entered or ticked. Some
 * state travels in the controls themselves: tool tips hold the exchange and a hint, and tags hold
 * small numbers such as the price step. The trade pages are used without a null check, so they
 * must exist before these methods are called.
 */
#include "MainOrderAnswers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "AnswerText.h"
#include "ControlTag.h"
#include "OrderPanel.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

namespace {

// fromStdString decodes UTF-8, which leaves plain ASCII codes and prices unchanged.
QString field(TBizUnpacker& reader, const char* name) {
    return QString::fromStdString(AnswerText::TrimmedField(reader, name));
}

} // namespace

ContractAnswerReceiver MainOrderAnswers::ContractReceiver() const {
    return ContractAnswerReceiver::OrderPanel;
}

// Leaves the code and the buy and sell prices alone. The price goes back to "0" and not to blank;
// PanelContract treats both as not yet entered, so the next contract answer can fill in its last
// price. The selection lets typing replace the "0".
void MainOrderAnswers::ClearPanelAfterFailedCheck() {
    panel_.lbledtUpLimit->clear();
    panel_.lbledtDownLimit->clear();
    panel_.cbbFutuAccount->clear();
    panel_.edtEntrustPrice->setText(QStringLiteral("0"));
    panel_.edtEntrustPrice->selectAll();
}

void MainOrderAnswers::PanelContract(TBizUnpacker& reader, int priceStepTag) {
    const QString exchange = field(reader, "futu_exch_type");
    // The exchange is stored even when the code box is empty.
    panel_.cbbEntrustCode->setToolTip(exchange);
    const QString code = panel_.cbbEntrustCode->currentText().trimmed();
    if (!code.isEmpty()) {
        // Codes of F1 and F4 are put in capitals, those of every other exchange in small letters:
        // "sr501" becomes "SR501" under F1, "CU2501" becomes "cu2501" under F3.
        const bool capitals = exchange == QLatin1String("F1") || exchange == QLatin1String("F4");
        panel_.cbbEntrustCode->setCurrentText(capitals ? code.toUpper() : code.toLower());
        const QString price = panel_.edtEntrustPrice->text().trimmed();
        // A price the user has typed is kept. The test compares text, so "0.0" counts as typed,
        // and a label tag other than 0 also blocks the filling.
        if ((price.isEmpty() || price == QLatin1String("0")) &&
            ControlTag::tag(panel_.lblEntrustPrice) == 0) {
            panel_.edtEntrustPrice->setText(field(reader, "futu_last_price"));
            panel_.edtEntrustPrice->selectAll();
        }
    }
    ControlTag::setTag(panel_.cbbEntrustCode, 0);
    panel_.lbledtUpLimit->setText(field(reader, "uplimited_price"));
    panel_.lbledtDownLimit->setText(field(reader, "downlimited_price"));
    panel_.lbledtBuyPrice->setText(field(reader, "buy_high_price"));
    panel_.lbledtSellPrice->setText(field(reader, "sale_low_price"));
    // The price box carries the step as its tag, next to the price it applies to.
    ControlTag::setTag(panel_.edtEntrustPrice, priceStepTag);
}

QString MainOrderAnswers::EntryCode() const {
    return panel_.cbbEntrustCode->currentText();
}

QString MainOrderAnswers::EntryKpHint() const {
    return panel_.cbbEntrustKP->toolTip();
}

void MainOrderAnswers::SetEnableAmounts(long long usable, long long maximum) {
    panel_.lbledtEnableAmount->setText(QString::number(usable));
    panel_.lbledtMaxEnableAmount->setText(QString::number(maximum));
}

std::string MainOrderAnswers::FindContractEntry(const QString& code) const {
    return window_.FindContractEntry(code).toStdString();
}

void MainOrderAnswers::ShowEntrustHint(int kind, const QString& text) {
    window_.ShowEntrustHint(kind, text);
}

void MainOrderAnswers::SetCodeBoxTag(int tag) {
    ControlTag::setTag(panel_.cbbEntrustCode, tag);
}

int MainOrderAnswers::ActiveTradePage() const {
    return window_.TradePages()->currentIndex();
}

bool MainOrderAnswers::ShowHoldsTicked() const {
    return window_.TradePages()->ShowHoldsTicked();
}

bool MainOrderAnswers::FillEntrustSet() const {
    // Without settings the answer is false, as if the option were off.
    return window_.Settings() && window_.Settings()->FillEntrust;
}

void MainOrderAnswers::QueryEntrusts(const std::string& position) {
    window_.TradePages()->QueryEntrusts(QString::fromStdString(position));
}

void MainOrderAnswers::QueryHolds() {
    window_.TradePages()->QueryHolds(QString());
}

void MainOrderAnswers::QueryFund() {
    window_.TradePages()->QueryFund();
}

void MainOrderAnswers::QueryContractInfo(const QString&) {
    // The contract query of the order panel comes with the panel's records.
}

void MainOrderAnswers::PlayEventSound(char slot) {
    window_.PlayEventSound(slot);
}
