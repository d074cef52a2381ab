/*
 * Gives plug-ins access to the main window: its records, trade pages, controls, logging and trade
 * connection. Most methods pass the call straight on to the window. Pages are addressed by object
 * name, and parts that may not exist yet, such as menus, panels or the trade connection, are
 * tested first, so a call then does nothing or returns an empty result. Requests go through the
 * window's trade connection, and their answers are converted to the host's own answer type.
 */
#include "MainOutsideHost.h"

#include <QAction>
#include <QTabWidget>
#include <QVBoxLayout>

#include "MainMenus.h"
#include "OrderPanel.h"
#include "QuotePages.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

namespace {

// Takes the answer by value and moves body and message out of it, so the caller's moved-from
// answer must not be read again.
IOutsideHost::Answer AnswerOf(TFuturesZ4Comm::ForwardedAnswer forwarded) {
    IOutsideHost::Answer answer;
    answer.functionNo = forwarded.functionNo;
    answer.returnCode = forwarded.returnCode;
    answer.body = std::move(forwarded.body);
    answer.message = std::move(forwarded.message);
    return answer;
}

// Compares object names, not tab titles; the first match wins. A null tab widget ends the loop at
// once and gives null, which lets callers pass tradePages_ unchecked.
QWidget* PageNamed(const QTabWidget* pages, const QString& name) {
    for (int index = 0; pages && index < pages->count(); ++index)
        if (pages->widget(index)->objectName() == name)
            return pages->widget(index);
    return nullptr;
}

} // namespace

TROperator* MainOutsideHost::OperatorRecord() {
    return &window_.operator_.record();
}

PluginUserInfo* MainOutsideHost::UserInfo() {
    return &window_.userInfo_;
}

// This and the three list methods below return the address of the window's own variable, not a
// copy. A holder therefore sees later changes, and must not use the address once the window is
// gone.
const void* MainOutsideHost::ContractListVariable() {
    return &window_.contractList_;
}

const void* MainOutsideHost::TradingCodeListVariable() {
    return &window_.tradingCodes_;
}

const void* MainOutsideHost::ShortcutListVariable() {
    return &window_.shortcutContracts_;
}

const void* MainOutsideHost::QuickModeListVariable() {
    return &window_.quickModes_;
}

QString MainOutsideHost::EntrustWay() const {
    return window_.entrustWay_;
}

// Finds or creates the panel, so repeated calls with the same names return the same widget. An
// unknown page gives null. The tab is the parent of a new panel and deletes it along with itself.
QWidget* MainOutsideHost::TradePagePanel(const QString& page, const QString& panel) {
    QWidget* tab = PageNamed(window_.tradePages_, page);
    if (tab == nullptr)
        return nullptr;
    // Only direct children count; a widget of the same name nested deeper in the page is not taken
    // for the panel.
    if (auto* existing = tab->findChild<QWidget*>(panel, Qt::FindDirectChildrenOnly))
        return existing;
    auto* made = new QWidget(tab);
    made->setObjectName(panel);
    // A page that already has a layout keeps it, and the panel is added there.
    if (tab->layout() == nullptr)
        new QVBoxLayout(tab);
    tab->layout()->addWidget(made);
    return made;
}

void MainOutsideHost::SetTradePageVisible(const QString& page, bool visible) {
    QTabWidget* pages = window_.tradePages_;
    // Hiding keeps the page in the tab widget, so PageNamed still finds it and it can be shown
    // again.
    if (QWidget* tab = PageNamed(pages, page))
        pages->setTabVisible(pages->indexOf(tab), visible);
}

void MainOutsideHost::ShowTradePage(const QString& page) {
    if (QWidget* tab = PageNamed(window_.tradePages_, page))
        window_.tradePages_->setCurrentWidget(tab);
}

QString MainOutsideHost::CurrentTradePage() const {
    const QWidget* tab = window_.tradePages_ ? window_.tradePages_->currentWidget() : nullptr;
    return tab ? tab->objectName() : QString();
}

void MainOutsideHost::SetControlVisible(const QString& name, bool visible) {
    // Searches the whole window at every depth; an unknown name is ignored.
    if (auto* control = window_.findChild<QWidget*>(name))
        control->setVisible(visible);
}

void MainOutsideHost::FoldOrderPanel() {
    if (window_.orderPanel_)
        window_.orderPanel_->hide();
    if (window_.levelPricePanel_)
        window_.levelPricePanel_->hide();
}

void MainOutsideHost::WriteLog(int kind, const QString& text) {
    window_.WriteLog(kind, text);
}

void MainOutsideHost::ShowReturnMessage(int kind, const QString& text) {
    window_.ShowReturnMessage(kind, text);
}

void MainOutsideHost::ShowEntrustHint(int kind, const QString& text) {
    window_.ShowEntrustHint(kind, text);
}

void MainOutsideHost::SelectQuoteRow(const QString& code) {
    window_.SelectQuoteRow(code);
}

void MainOutsideHost::SubscribeContract(const QString& code) {
    // While link 1 is down the request is dropped here and not kept for later, so the caller has
    // to ask again.
    if (window_.IsLinkUp(1))
        window_.SubscribeQuotes(code, QuotePages::AskSingle);
}

bool MainOutsideHost::StayOnTopMarked() const {
    const QAction* item = window_.menus_ ? window_.menus_->item(QStringLiteral("mniOnTop")) : nullptr;
    return item && item->isChecked();
}

void MainOutsideHost::SetStayOnTopMark(bool marked) {
    // setChecked emits toggled but not triggered, so this sets the mark without acting as a click;
    // StayOnTopClick runs the click handler.
    if (QAction* item = window_.menus_ ? window_.menus_->item(QStringLiteral("mniOnTop")) : nullptr)
        item->setChecked(marked);
}

void MainOutsideHost::StayOnTopClick() {
    if (window_.menus_)
        window_.menus_->mniOnTopClick(nullptr);
}

bool MainOutsideHost::IsLinkUp(int link) const {
    return window_.IsLinkUp(link);
}

void MainOutsideHost::SendPackedRequest(const TBizPacker& packer, int functionNo) {
    // Nothing is reported back: without a trade connection the request is dropped silently.
    if (TFuturesZ4Comm* trade = window_.TradeComm())
        trade->SendPackedRequest(packer, functionNo);
}

std::optional<IOutsideHost::Answer> MainOutsideHost::SendPackedRequestWait(const TBizPacker& packer,
                                                                          int functionNo) {
    TFuturesZ4Comm* trade = window_.TradeComm();
    // An empty result means either no trade connection or no answer from it; the caller cannot
    // tell which. An answer that did arrive still has its return code to be checked.
    if (trade == nullptr)
        return std::nullopt;
    auto answer = trade->SendPackedRequestWait(packer, functionNo);
    return answer ? std::optional<Answer>(AnswerOf(std::move(*answer))) : std::nullopt;
}

std::optional<IOutsideHost::Answer>
MainOutsideHost::ForwardConditionRequest(const void* data, int length, int functionNo) {
    TFuturesZ4Comm* trade = window_.TradeComm();
    if (trade == nullptr)
        return std::nullopt;
    auto answer = trade->ForwardConditionRequest(data, length, functionNo);
    // Same conversion as in SendPackedRequestWait: the answer is moved, so its body is not copied.
    return answer ? std::optional<Answer>(AnswerOf(std::move(*answer))) : std::nullopt;
}

void MainOutsideHost::QueryFund() {
    window_.QueryFund();
}
