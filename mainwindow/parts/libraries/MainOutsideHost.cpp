/*
 * Serves the outside libraries from the window's parts: it gives them addresses of session data,
 * settings and lists, makes the panels their windows sit in, shows or hides pages and carries
 * their requests to the trade link. The addresses lead to live objects, so this host and the parts
 * behind it must outlive their use by the libraries. A panel is made at its first request, stored
 * in panels_ under its name and found there afterwards. A page that is not found is skipped, and a
 * waiting request without a connection returns an empty optional.
 */
#include "MainOutsideHost.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AccountSession.h"
#include "EntrustPlugins.h"
#include "IAlarmManager.h"
#include "IMessageLines.h"
#include "IShortcutListHost.h"
#include "MainMenus.h"
#include "MainQuotePages.h"
#include "MainWidgets.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "QuotePages.h"
#include "RealPLGrids.h"
#include "ScrollingPanel.h"
#include "ShownTabs.h"
#include "StatusColors.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"

namespace {

// A library's page panel scrolls where the window is lower than the library's controls
// need, rather than making the window grow for them.
QWidget* LibraryPanelRoom(QWidget* panel, QWidget* page) {
    // The result is the scrolling room, which the caller puts in its layout, while panels_ must
    // hold the inner panel. The room is named after it: "pnlBatchOrder" sits in
    // "pnlBatchOrderRoom".
    auto* room = new ScrollingPanel(Qt::Vertical, page);
    room->setObjectName(panel->objectName() + QStringLiteral("Room"));
    room->SetPanel(panel);
    return room;
}

// Taken by value so that the body and the message can be moved out instead of copied; the callers
// hand over their answer with std::move.
IOutsideLink::Answer AnswerOf(TFuturesZ4Comm::ForwardedAnswer forwarded) {
    IOutsideLink::Answer answer;
    answer.functionNo = forwarded.functionNo;
    answer.returnCode = forwarded.returnCode;
    answer.body = std::move(forwarded.body);
    answer.message = std::move(forwarded.message);
    return answer;
}

QWidget* PageNamed(const QTabWidget* pages, const QString& name) {
    // A null `pages` ends the loop before its first step, so callers may pass a tab widget that is
    // not there. The comparison is case-sensitive and the first match wins.
    for (int index = 0; pages && index < pages->count(); ++index)
        if (pages->widget(index)->objectName() == name)
            return pages->widget(index);
    return nullptr;
}

} // namespace

TROperator* MainOutsideHost::OperatorRecord() {
    return &session_.Operator().record();
}

PluginUserInfo* MainOutsideHost::UserInfo() {
    return &session_.UserInfo();
}

const void* MainOutsideHost::ContractListVariable() {
    return &session_.ContractList();
}

const void* MainOutsideHost::TradingCodeListVariable() {
    return &session_.TradingCodeList();
}

const void* MainOutsideHost::ShortcutListVariable() {
    return &shortcuts_.ShortcutContractList();
}

const void* MainOutsideHost::QuickModeListVariable() {
    return &shortcuts_.QuickModeList();
}

QString MainOutsideHost::EntrustWay() const {
    return session_.EntrustWay();
}

TDLLInitParam* MainOutsideHost::InitParam() {
    return &plugins_.InitParam();
}

const void* MainOutsideHost::StatusColoursAddress() {
    // The order is the layout the library sees: entry i of the array is the colour of name i, so
    // index 3 holds ColorReported. Moving or inserting a name shifts the colours after it.
    static const char* const kOrder[] = {"ColorWithDrawAbolish",
                                         "ColorNotReport",
                                         "ColorWaitReport",
                                         "ColorReported",
                                         "ColorReportedWaitCancel",
                                         "ColorPartOverWaitCancel",
                                         "ColorPartCancel",
                                         "ColorCancel",
                                         "ColorPartOver",
                                         "ColorAllOver",
                                         "ColorAbolish",
                                         "ColorReporting",
                                         "ColorWaitCancel",
                                         "ColorCancelling",
                                         "ColorWaitCheck",
                                         "ColorChecked",
                                         "ColorCheckError"};
    // The array's size drives the loop and must not exceed the 17 names. The colours are read
    // again at each call into the same array, so a changed colour shows at the old address only
    // after another call.
    for (std::size_t i = 0; i < statusColours_.size(); ++i)
        statusColours_[i] = widgets_.tradePages->Colors().ColorOf(kOrder[i]);
    return statusColours_.data();
}

const void* MainOutsideHost::HedgeBoxVariable() {
    // The address is that of the panel's chkHedge member itself, not the value stored in it.
    return widgets_.orderPanel ? &widgets_.orderPanel->chkHedge : nullptr;
}

QWidget* MainOutsideHost::MadePanel(const QString& name) const {
    const auto made = panels_.find(name);
    // An unknown name and an entry that holds null look the same to the callers, and
    // LibraryPanel() then makes the panel.
    return made == panels_.end() ? nullptr : made->second.data();
}

QWidget* MainOutsideHost::LibraryPanel(const QString& name) {
    // Looked up first, so a repeated request gets the same widget and no second page or panel is
    // added.
    if (QWidget* existing = MadePanel(name))
        return existing;
    if (name == QLatin1String("pnlBatchOrder"))
        return TradePagePanel(QStringLiteral("tsBatch"), name);
    if (name == QLatin1String("pnlTradeCard")) {
        // This page is created here rather than looked up. Its object name matters:
        // SetQuotePageVisible() finds the page by it. addTab() gives the page its parent, and the
        // panel is placed inside through the scrolling room.
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tsTradeCard"));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new QWidget;
        panel->setObjectName(name);
        layout->addWidget(LibraryPanelRoom(panel, page));
        widgets_.pricePages->addTab(page, QStringLiteral("交易卡"));
        panels_[name] = panel;
        return panel;
    }
    if (name == QLatin1String("pnlPL") || name == QLatin1String("pnlRealPL")) {
        QWidget* entrust = widgets_.orderSide;
        auto* layout = entrust ? qobject_cast<QVBoxLayout*>(entrust->layout()) : nullptr;
        // Null when there is no order side or its layout is not a vertical box; the panels are
        // then not made, and a later request tries again.
        if (layout == nullptr)
            return nullptr;
        // Both nested panels are made together, whichever is asked for first. A first request for
        // "pnlRealPL" returns the inner one, and a later one for "pnlPL" finds the outer one in
        // panels_ instead of building a second pair.
        auto* outer = new QWidget(entrust);
        outer->setObjectName(QStringLiteral("pnlPL"));
        auto* outerLayout = new QVBoxLayout(outer);
        outerLayout->setContentsMargins(0, 0, 0, 0);
        auto* inner = new QWidget(outer);
        inner->setObjectName(QStringLiteral("pnlRealPL"));
        // The library's profit line changes with its quotes: an opaque panel stops each
        // repaint there instead of painting the order side and the window beneath it.
        inner->setAutoFillBackground(true);
        outerLayout->addWidget(inner);
        // Index 1 puts the pair right after the first item of the order side.
        layout->insertWidget(1, outer);
        panels_[outer->objectName()] = outer;
        panels_[inner->objectName()] = inner;
        return name == QLatin1String("pnlPL") ? outer : inner;
    }
    if (name == QLatin1String("pnlautocode")) {
        // A drop-down under the contract box, above the other controls.
        auto* panel = new QWidget(&window_);
        panel->setObjectName(name);
        panel->resize(169, 158);
        if (widgets_.orderPanel) {
            const QWidget* box = widgets_.orderPanel->cbbEntrustCode;
            // Two pixels left of the contract box and flush with its lower edge: a box at (100,
            // 40) in the window with a height of 22 puts the panel at (98, 62). This is worked out
            // once, when the panel is made, and does not follow a later move of the box.
            panel->move(box->mapTo(&window_, QPoint(-2, box->height())));
        }
        // Hidden explicitly, since Qt shows a window's children along with it unless they were
        // hidden by a call. SetControlVisible() brings the panel up by its name.
        panel->hide();
        panels_[name] = panel;
        return panel;
    }
    return nullptr;
}

void MainOutsideHost::SetQuotePageVisible(const QString& page, bool visible) {
    QTabWidget* pages = widgets_.pricePages;
    if (QWidget* tab = PageNamed(pages, page))
        ShowTab(*pages, pages->indexOf(tab), visible);
}

QWidget* MainOutsideHost::TradePagePanel(const QString& page, const QString& panel) {
    // The page is checked before the stored panel, so without the page the answer is null even if
    // the panel was made earlier.
    QWidget* tab = PageNamed(widgets_.tradePages, page);
    if (tab == nullptr)
        return nullptr;
    if (QWidget* existing = MadePanel(panel))
        return existing;
    auto* made = new QWidget;
    made->setObjectName(panel);
    // A layout constructed with the tab as parent installs itself there, which is what makes
    // tab->layout() usable in the next step. A layout the page already has is kept, and the room
    // is added to it.
    if (tab->layout() == nullptr)
        new QVBoxLayout(tab);
    tab->layout()->addWidget(LibraryPanelRoom(made, tab));
    panels_[panel] = made;
    return made;
}

void MainOutsideHost::SetTradePageVisible(const QString& page, bool visible) {
    QTabWidget* pages = widgets_.tradePages;
    if (QWidget* tab = PageNamed(pages, page))
        ShowTab(*pages, pages->indexOf(tab), visible);
}

void MainOutsideHost::ShowTradePage(const QString& page) {
    if (QWidget* tab = PageNamed(widgets_.tradePages, page))
        widgets_.tradePages->setCurrentWidget(tab);
}

void MainOutsideHost::SetControlVisible(const QString& name, bool visible) {
    // Library panels take precedence over the trade pages' own controls. A panel name that has not
    // been made yet falls through to ShowControl().
    if (QWidget* panel = MadePanel(name))
        panel->setVisible(visible);
    else if (widgets_.tradePages)
        widgets_.tradePages->ShowControl(name, visible);
}

void MainOutsideHost::FoldOrderPanel() {
    if (widgets_.orderPanel)
        widgets_.orderPanel->hide();
    if (widgets_.levelPanel)
        widgets_.levelPanel->hide();
}

void MainOutsideHost::WriteLog(int kind, const QString& text) {
    lines_.WriteLog(kind, text);
}

void MainOutsideHost::ShowReturnMessage(int kind, const QString& text) {
    lines_.ShowReturnMessage(kind, text);
}

void MainOutsideHost::ShowEntrustHint(int kind, const QString& text) {
    lines_.ShowEntrustHint(kind, text);
}

void MainOutsideHost::SelectQuoteRow(const QString& code) {
    quotes_->SelectQuoteRow(code);
}

void MainOutsideHost::SubscribeContract(const QString& code) {
    // With link 1 down the request is dropped and not remembered here, so the caller has to ask
    // again once the link is up.
    if (links_.IsLinkUp(1))
        quotes_->SubscribeQuotes(code, QuotePages::AskSingle);
}

void MainOutsideHost::SetStayOnTopMark(bool marked) {
    // Only the tick changes: setChecked() does not emit triggered(), so the menu command does not
    // run. StayOnTopClick() is the call that runs it.
    if (QAction* item = widgets_.menus ? widgets_.menus->item(QStringLiteral("mniOnTop")) : nullptr)
        item->setChecked(marked);
}

void MainOutsideHost::StayOnTopClick() {
    if (widgets_.menus)
        widgets_.menus->mniOnTopClick(nullptr);
}

bool MainOutsideHost::IsLinkUp(int link) const {
    return links_.IsLinkUp(link);
}

void MainOutsideHost::SendPackedRequest(const TBizPacker& packer, int functionNo) {
    // Sent without waiting for or returning an answer; a library that needs one uses
    // SendPackedRequestWait().
    if (TFuturesZ4Comm* trade = links_.TradeComm())
        trade->SendPackedRequest(packer, functionNo);
}

std::optional<IOutsideLink::Answer> MainOutsideHost::SendPackedRequestWait(const TBizPacker& packer,
                                                                           int functionNo) {
    TFuturesZ4Comm* trade = links_.TradeComm();
    if (trade == nullptr)
        return std::nullopt;
    auto answer = trade->SendPackedRequestWait(packer, functionNo);
    // Empty stands for no connection as well as no answer. An answer that did come is passed on
    // with its returnCode whatever the value, so the library has to check that code itself.
    return answer ? std::optional<Answer>(AnswerOf(std::move(*answer))) : std::nullopt;
}

std::optional<IOutsideLink::Answer>
MainOutsideHost::ForwardConditionRequest(const void* data, int length, int functionNo) {
    TFuturesZ4Comm* trade = links_.TradeComm();
    if (trade == nullptr)
        return std::nullopt;
    auto answer = trade->ForwardConditionRequest(data, length, functionNo);
    return answer ? std::optional<Answer>(AnswerOf(std::move(*answer))) : std::nullopt;
}

void MainOutsideHost::QueryFund() {
    links_.Receiving().QueryFund();
}

void MainOutsideHost::PluginMessage(int flag, const QString& text) {
    // The flag is not the message kind: -1 becomes a hint of kind -1, 0 a log line of kind 1, and
    // 1 a hint of kind 0. Another flag, such as 2, drops the text.
    if (flag == -1)
        lines_.ShowEntrustHint(-1, text);
    else if (flag == 0)
        lines_.WriteLog(1, text);
    else if (flag == 1)
        lines_.ShowEntrustHint(0, text);
}

void MainOutsideHost::RefreshTradePage() {
    widgets_.tradePages->RefreshCurrentPage();
}

void MainOutsideHost::SubscribeContracts(const QStringList& codes) {
    if (!codes.isEmpty() && links_.IsLinkUp(1))
        quotes_->SubscribeQuoteList(codes, QuotePages::AskSingle);
}

std::optional<IOutsideLink::Answer> MainOutsideHost::ForwardPluginRequest(const void* data,
                                                                          int length,
                                                                          int functionNo, int flag,
                                                                          int marker) {
    TFuturesZ4Comm* trade = links_.TradeComm();
    if (trade == nullptr)
        return std::nullopt;
    auto answer = trade->ForwardOutsideRequest(data, length, functionNo, flag, marker);
    return answer ? std::optional<Answer>(AnswerOf(std::move(*answer))) : std::nullopt;
}

void MainOutsideHost::ShowHoldProfits(const RealPLProfitList& profits) {
    TradeQueryPages* pages = widgets_.tradePages;
    const int page = pages->currentIndex();
    // Only the grid on the current page is updated: the hold page's own, or the entrust page's
    // second hold grid while its holds are ticked. On other pages the profits are dropped, so a
    // page opened later waits for the next call.
    const char* name = page == TradeQueryPages::PageQueryHold ? "AdvGridQueryHold"
                       : page == TradeQueryPages::PageEntrust && pages->ShowHoldsTicked()
                           ? "AdvGridQueryHoldF"
                           : nullptr;
    if (auto* grid = name ? pages->findChild<StringGrid*>(QString::fromLatin1(name)) : nullptr)
        RealPLGrids::UpdateHoldProfit(*grid, profits);
}

void MainOutsideHost::ShowFundLine(const QString& line) {
    TradeQueryPages* pages = widgets_.tradePages;
    const int page = pages->currentIndex();
    const bool fundHold = pages->FundHoldOption();
    // The option decides which page the fund grid is updated on: the fund page when it is off, the
    // hold page when it is on. With the option on and the fund page showing, the grid is left
    // alone.
    if ((!fundHold && page == TradeQueryPages::PageQueryFund) ||
        (fundHold && page == TradeQueryPages::PageQueryHold)) {
        if (auto* grid = pages->findChild<StringGrid*>(QStringLiteral("AdvGridQueryFund")))
            RealPLGrids::UpdateFundGrid(*grid, line, pages->InvertedRiskRatio());
    }
    // Outside the page test on purpose of coverage: the profit alarms are checked for each line,
    // whichever page is showing.
    if (alarms_)
        alarms_->CheckProfitAlarms(line);
}
