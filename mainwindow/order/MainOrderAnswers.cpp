/*
 * Passes each order answer on to the window that is to show it, be it the mini order window, a
 * waiting dialog or the main order panel. The dialogs are asked anew on each call, so the target
 * follows what is showing at that moment and may differ between two calls. Asynchronous contract
 * checks are noted when they go out and matched when answers arrive, which lets a refusal for a
 * code no longer in the entry box be told apart. Hints and sounds go to the window, list and fund
 * refreshes to its trade pages.
 */
#include "MainOrderAnswers.h"

#include <QComboBox>
#include <QLineEdit>

#include "ClockService.h"
#include "ContractCheckAnswer.h"
#include "ControlTag.h"
#include "IOrderAnswerDialogs.h"
#include "IOrderAnswerWindow.h"
#include "OrderPanel.h"
#include "TfrmMiniEntrust.h"
#include "TradeQueryPages.h"

// The first match wins, so the order of the tests is the priority: with the mini window showing
// and a modify-price dialog waiting, the mini window gets the answer. The order panel takes what
// nobody else claims.
ContractAnswerReceiver MainOrderAnswers::ContractReceiver() const {
    if (dialogs_.ShowingMiniEntrust() != nullptr)
        return ContractAnswerReceiver::MiniEntrust;
    if (dialogs_.ModifyPriceShowing())
        return ContractAnswerReceiver::ModifyPriceDialog;
    if (dialogs_.HoldDialogWaiting())
        return ContractAnswerReceiver::HoldOperationDialog;
    if (dialogs_.LockDialogWaiting())
        return ContractAnswerReceiver::LockDialog;
    return ContractAnswerReceiver::OrderPanel;
}

// Must run for each asynchronous check sent, because LateRefusal treats a refusal with no noted
// check as late.
void MainOrderAnswers::ContractAsked(const QString& code) {
    contractChecks_.Asked(code, ClockService::current().tickCount());
}

// True only for a refusal that no longer concerns the entry box. A success is never late, but it
// still settles its noted check here.
bool MainOrderAnswers::LateRefusal(bool success, const std::string& contractCode,
                                   bool synchronous) {
    // A synchronous check is answered before anything else is asked of the panel.
    if (synchronous)
        return false;
    if (success) {
        contractChecks_.Answered(QString::fromStdString(contractCode));
        return false;
    }
    // Recorded before the receiver is looked at, so the list of noted checks keeps step even when
    // a dialog gets the refusal.
    const auto asked = contractChecks_.Refused(ClockService::current().tickCount());
    const ContractAnswerReceiver receiver = ContractReceiver();
    // The code box says nothing about a dialog's contract, so a dialog's refusal is always passed
    // on.
    if (receiver != ContractAnswerReceiver::OrderPanel &&
        receiver != ContractAnswerReceiver::MiniEntrust)
        return false;
    // No check waits: the one refused was taken as lost when a newer check's answer
    // overtook it.
    if (!asked)
        return true;
    // With IF2406 refused, a box holding " if2406 " compares equal and the refusal counts; a box
    // holding IF2409 makes it late.
    return asked->code.compare(EntryPanel().cbbEntrustCode->currentText().trimmed(),
                               Qt::CaseInsensitive) != 0;
}

// The reference is for immediate use: the next call may yield the other panel.
OrderPanel& MainOrderAnswers::EntryPanel() const {
    TfrmMiniEntrust* mini = dialogs_.ShowingMiniEntrust();
    return mini != nullptr ? mini->Panel() : panel_;
}

void MainOrderAnswers::MiniContractChecked(bool success, TBizUnpacker& reader) {
    if (TfrmMiniEntrust* mini = dialogs_.ShowingMiniEntrust())
        mini->OnContractChecked(success, reader);
}

bool MainOrderAnswers::MiniEntrustShowing() const {
    return dialogs_.ShowingMiniEntrust() != nullptr;
}

void MainOrderAnswers::MiniShowHint(int kind, const QString& text) {
    if (TfrmMiniEntrust* mini = dialogs_.ShowingMiniEntrust())
        mini->ShowHint(kind, text);
}

void MainOrderAnswers::MiniOrderSent(bool success, const QString& text) {
    if (TfrmMiniEntrust* mini = dialogs_.ShowingMiniEntrust())
        mini->OnOrderSent(success, text);
}

// Unlike ContractReceiver, this ignores the mini window, so it is true for a waiting dialog even
// while that window shows.
bool MainOrderAnswers::OrderDialogWaits() const {
    return dialogs_.ModifyPriceShowing() || dialogs_.HoldDialogWaiting() ||
           dialogs_.LockDialogWaiting();
}

void MainOrderAnswers::LockDialogContract(TBizUnpacker& reader, int) {
    dialogs_.LockDialogContract(reader);
}

void MainOrderAnswers::HoldDialogContract(TBizUnpacker& reader) {
    dialogs_.HoldDialogContract(reader);
}

void MainOrderAnswers::ModifyPriceLimits(long long upLimit, long long downLimit, long long step) {
    dialogs_.ModifyPriceLimits(upLimit, downLimit, step);
}

void MainOrderAnswers::ClearPanelAfterFailedCheck() {
    panel_.ClearAfterFailedCheck();
}

// The answer is read out of the reader completely before the main panel is touched.
void MainOrderAnswers::PanelContract(TBizUnpacker& reader, int priceStepTag) {
    panel_.ApplyContractCheck(ContractCheckAnswer::Read(reader), priceStepTag);
}

QString MainOrderAnswers::EntryCode() const {
    return EntryPanel().cbbEntrustCode->currentText();
}

QString MainOrderAnswers::EntryKpHint() const {
    return ControlTag::hint(EntryPanel().cbbEntrustKP);
}

void MainOrderAnswers::SetEnableAmounts(long long usable, long long maximum) {
    // The panel is looked up once so that both amounts land in the same one.
    OrderPanel& panel = EntryPanel();
    panel.lbledtEnableAmount->setText(QString::number(usable));
    panel.lbledtMaxEnableAmount->setText(QString::number(maximum));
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

// The real-P/L library's fund line follows every order and cancel.
bool MainOrderAnswers::ProfitLossPluginLoaded() const {
    return window_.TradePages()->ProfitPluginLoaded();
}

// The trade pages must exist before this or the refresh queries are called.
int MainOrderAnswers::ActiveTradePage() const {
    return window_.TradePages()->currentIndex();
}

bool MainOrderAnswers::ShowHoldsTicked() const {
    return window_.TradePages()->ShowHoldsTicked();
}

bool MainOrderAnswers::FillEntrustSet() const {
    return window_.FillEntrustSet();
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

// isHidden() concerns the panel itself: one that is merely on a page not in view still asks.
void MainOrderAnswers::QueryContractInfo(const QString& code) {
    // The built-in panel put away for the general entrust window keeps its last code out of
    // sight: its check would speak in the message line of a box nobody sees.
    if (EntryPanel().isHidden())
        return;
    window_.QueryContractInfo(code);
}

void MainOrderAnswers::PlayEventSound(char slot) {
    window_.PlayEventSound(slot);
}
