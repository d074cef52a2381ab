/*
 * Passes arriving quotes to the quote pages, the order panel, the mini order window and the level
 * frame, and carries price links from the quote pages into the order entry. The pages exist only
 * between Create and Drop; without them the calls meant for them do nothing, and quotes go
 * straight into the cache if there is one. The pages get this object as their host, through which
 * subscriptions and snapshot queries go out on the push link. A price link is offered to several
 * takers in a fixed order, and the order panel comes last.
 */
#include "MainQuotePages.h"

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "AccountSession.h"
#include "EntrustPlugins.h"
#include "GridStyles.h"
#include "ILevelPriceFrame.h"
#include "IMessageLines.h"
#include "IOutsideLibraries.h"
#include "IPanelOrderOptions.h"
#include "ITradeCard.h"
#include "IWindowCommands.h"
#include "MainWidgets.h"
#include "MainWindowTimers.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "PluginHost.h"
#include "PushIssueType.h"
#include "QuotePages.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "THqCache.h"
#include "TRCPriceGrid.h"
#include "TfrmMiniEntrust.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

MainQuotePages::MainQuotePages(IWindowCommands& commands, const MainWidgets& widgets,
                               IMessageLines& lines, const AccountSession& session,
                               TradeLinkSupervisor& links, const IPanelOrderOptions& options,
                               IOutsideLibraries& libraries, ITradeCard& card,
                               MainWindowTimers& timers, EntrustPlugins& plugins,
                               MiniWindows& minis)
    : commands_(commands), widgets_(widgets), lines_(lines), session_(session), links_(links),
      options_(options), libraries_(libraries), card_(card), timers_(timers), plugins_(plugins),
      minis_(minis) {}

MainQuotePages::~MainQuotePages() = default;

// The cache pointer is kept even when no pages can be built, so that arriving quotes can still be
// stored. The pages need the concrete cache and grid classes; if either cast fails, or pages exist
// already, nothing more happens.
void MainQuotePages::Create(IQuoteCache* cache, IPriceGrid* prices) {
    cache_ = cache;
    auto* quotes = dynamic_cast<THqCache*>(cache);
    auto* grids = dynamic_cast<TRCPriceGrid*>(prices);
    if (!quotes || !grids || pages_)
        return;
    // This object is passed three times, once for each host interface the pages ask for.
    pages_ =
        std::make_unique<QuotePages>(*widgets_.pricePages, *grids, *quotes, *this, *this, *this);
    // The price pages widget is the context of the connection, so the connection ends when the
    // widget is destroyed.
    QTimer& refresh = timers_.tmrRefreshHQ();
    QObject::connect(&refresh, &QTimer::timeout, widgets_.pricePages, [this, &refresh] {
        // The timer stands still during the work and starts again after it, so a full interval
        // lies between the end of one refresh and the next. Ticks go on after Drop, hence the test
        // for the pages.
        refresh.stop();
        if (pages_)
            pages_->RefreshTick();
        refresh.start();
    });
}

// The pages were built on the cache, so they go first. The cache is not deleted here; only the
// pointer is cleared, and later quotes reach the panels without being stored.
void MainQuotePages::Drop() {
    pages_.reset();
    cache_ = nullptr;
}

// The quotes of the quote worker

bool MainQuotePages::LevelFrameShowing() const {
    // A frame of zero width counts as not showing, even when Qt calls it visible.
    const QWidget* frame = widgets_.levelFrame ? widgets_.levelFrame->Widget() : nullptr;
    return frame && frame->isVisible() && frame->width() > 0;
}

// The quote is stored before any panel is told, so a panel that looks into the cache finds the new
// one.
void MainQuotePages::QuoteArrived(const THqData& record) {
    // The quote pages keep the quote in the cache themselves.
    if (pages_)
        pages_->QuoteArrived(record);
    else if (auto* cache = dynamic_cast<THqCache*>(cache_))
        cache->PutQuote(record);
    OrderPanel& panel = *widgets_.orderPanel;
    panel.ApplyQuoteToOrderPanel(record);
    if (TfrmMiniEntrust* mini = minis_.ShowingMiniEntrust())
        mini->Panel().ApplyQuoteToOrderPanel(record);
    if (LevelFrameShowing())
        widgets_.levelFrame->ShowQuote(record);
    panel.ShowQuoteBestPrices(record);
}

// Returns the quote as the pages improved it. Without pages the cache keeps the record as received
// and only the copy goes through ArbitSpread; with neither, the copy comes back unchanged. The
// level frame shows the same record the caller gets.
TArbitHqData MainQuotePages::ArbitQuoteArrived(const TArbitHqData& record) {
    TArbitHqData improved = record;
    if (pages_) {
        improved = pages_->ArbitQuoteArrived(record);
    } else if (auto* cache = dynamic_cast<THqCache*>(cache_)) {
        cache->PutArbitQuote(record);
        cache->ArbitSpread(improved, true);
    }
    if (LevelFrameShowing())
        widgets_.levelFrame->ShowCombinationQuote(improved);
    return improved;
}

// The subscriptions

void MainQuotePages::LoadOwnQuoteList(int kind) {
    if (pages_)
        pages_->LoadOwnQuoteList(kind);
}

void MainQuotePages::LoadExchangePages() {
    if (pages_)
        pages_->LoadExchangePages();
}

void MainQuotePages::SubscribeVisibleQuotes() {
    if (pages_)
        pages_->SubscribeVisibleQuotes();
}

void MainQuotePages::SubscribeQuotes(const QString& code, int kind) {
    if (pages_)
        pages_->SubscribeQuotes(code, kind);
}

void MainQuotePages::SubscribeQuoteList(const QStringList& codes, int kind) {
    if (pages_)
        pages_->SubscribeQuoteList(codes, kind);
}

void MainQuotePages::ResubscribeVisibleQuotes() {
    if (pages_)
        pages_->ResubscribeAll();
}

// Quotes and combination quotes are separate push types, so each needs its own call; "*" stands in
// place of a contract code. The pages are not told.
void MainQuotePages::UnsubscribeAllQuotes() {
    if (!links_.PushComm() || !links_.IsLinkUp(1))
        return;
    links_.PushComm()->UnsubscribeContract("*", PushIssueType::Quotes);
    links_.PushComm()->UnsubscribeContract("*", PushIssueType::ArbitQuotes);
}

// Without settings everything stays as it was.
void MainQuotePages::ApplyQuoteSettings() {
    const TradeSettings* settings = session_.Settings();
    if (!settings)
        return;
    if (pages_)
        pages_->ApplyFlashSettings(settings->UseHQFlash, settings->FlashShowTime,
                                   settings->UseQuotationNet);
    // Flashing is switched on only while pages exist, so the settings have to be applied again
    // after Create for it to start.
    timers_.applyQuoteFlash(settings->UseHQFlash && pages_, settings->FlashShowTime);
}

void MainQuotePages::SelectQuoteRow(const QString& code) {
    if (pages_)
        pages_->SelectQuoteRow(code);
}

// Pages 1 to 4 give their own grid, any other the own-list grid: page 3 gives grid 3, while page 6
// or -1 gives OwnPage. The grid belongs to the pages, so the pointer must not be kept beyond Drop.
const StringGrid* MainQuotePages::QuickFillGrid() const {
    if (!pages_)
        return nullptr;
    const int page = pages_->ActivePage();
    return &pages_->Grid(page >= 1 && page <= 4 ? page : QuotePages::OwnPage);
}

// The fixed width has to be set again on showing, because hiding leaves it at 0.
void MainQuotePages::chkShowLevelPriceClick() {
    QWidget& panel = *widgets_.levelPanel;
    if (!widgets_.levelBox->isChecked()) {
        panel.setFixedWidth(0);
        panel.hide();
        return;
    }
    panel.setFixedWidth(kLevelPanelWidth);
    panel.show();
    if (!pages_)
        return;
    // The combination pages have no five levels to show.
    const int page = pages_->ActivePage();
    if (page < 0 || page >= QuotePages::ArbitPage)
        return;
    // A click on the current row is replayed, so the newly shown panel need not wait for the user
    // to pick a row.
    const StringGrid& grid = pages_->Grid(page);
    pages_->OnClickCell(page, 0, grid.currentRow());
}

bool MainQuotePages::IsPushLinkUp() const {
    return links_.IsLinkUp(1);
}

// Without a push link object the request is dropped silently; the next three methods do the same.
void MainQuotePages::SubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) {
    if (TFuturesZ4Comm* push = links_.PushComm())
        push->SubscribeContracts(codes, pushType);
}

void MainQuotePages::UnsubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) {
    if (TFuturesZ4Comm* push = links_.PushComm())
        push->UnsubscribeContracts(codes, pushType);
}

void MainQuotePages::QueryQuoteSnapshots(const std::vector<std::string>& codes) {
    if (TFuturesZ4Comm* push = links_.PushComm())
        push->QueryQuoteSnapshots(codes);
}

void MainQuotePages::QueryArbitQuoteSnapshots(const std::vector<std::string>& ids) {
    if (TFuturesZ4Comm* push = links_.PushComm())
        push->QueryArbitQuoteSnapshots(ids);
}

QString MainQuotePages::AccountFolder() const {
    return session_.AccountFolder();
}

bool MainQuotePages::EnableExchCode() const {
    const TradeSettings* settings = session_.Settings();
    return settings && settings->EnableExchCode;
}

bool MainQuotePages::UsePriceLink() const {
    return options_.UsePriceLink();
}

bool MainQuotePages::English() const {
    return EnglishChosen();
}

void MainQuotePages::AppLog(const QString& text) {
    lines_.WriteLog(0, text);
}

// Null while the frame is missing, hidden or without width, so callers need only one test.
ILevelPriceFrame* MainQuotePages::ShownLevelFrame() {
    return LevelFrameShowing() ? widgets_.levelFrame : nullptr;
}

bool MainQuotePages::TradeCardBound() const {
    return card_.TradeCardBound();
}

// The frame gets the code even while hidden, but the row's values are loaded only when it shows.
void MainQuotePages::QuoteRowClicked(StringGrid& grid, int row, const QString& code) {
    if (ILevelPriceFrame* frame = widgets_.levelFrame) {
        frame->SetCode(code);
        if (ILevelPriceFrame* shown = ShownLevelFrame())
            shown->LoadFromGridRow(grid, row);
    }
    // The agent window takes the row once it exists. The side's colour is the entry's look.
    OrderPanel& panel = *widgets_.orderPanel;
    // Selects the side the panel already has, which changes no choice; an index other than 1, also
    // -1 for none, counts as 0.
    panel.SelectSide(panel.cbbEntrustBS->currentIndex() == 1 ? 1 : 0);
}

// The first taker ends the chain: the outside libraries, then the entrust plug-ins, then the order
// panel.
void MainQuotePages::PriceLinkFromQuote(const QuotePriceLink& link) {
    // Condition and batch pages take the link first, then the entrust plug-ins.
    if (libraries_.QuoteText(link.Text()))
        return;
    if (plugins_.HasModule()) {
        // With AutoCommToNormal set and the general entrust window loaded, the normal entrust is
        // opened and the link goes on to the order panel below. Otherwise the plug-in gets the
        // text and the panel stays untouched.
        if (session_.Operator().record().AutoCommToNormal && plugins_.GeneralEntrustLoaded()) {
            commands_.MenuCommand(QStringLiteral("NNormalEntrust"));
        } else {
            plugins_.SendQuoteText(link.Text());
            return;
        }
    }
    TradeQueryPages& trades = *widgets_.tradePages;
    // From a page above 5 the first page is opened: 7 becomes 0, while 3 stays.
    if (trades.currentIndex() > 5)
        trades.setCurrentIndex(0);
    OrderPanel& panel = *widgets_.orderPanel;
    // The handlers run in the order of typing a code and then leaving the field, and before side,
    // price and lots are filled, so those values have the last word.
    panel.cbbEntrustCode->setEditText(link.code);
    panel.cbbEntrustCodeChange();
    panel.cbbEntrustCodeExit();
    std::optional<PriceLinkAmounts> amounts;
    // Field 1 holds the buy lots, field 2 the sell lots and field 3 the price offset: "2", "3" and
    // "0.5" give 2, 3 and 0.5. A missing field reads as empty text, and an offset that is no
    // number as 0.
    const QStringList line = panel.DefaultAmountFields(link.code);
    if (!line.isEmpty()) {
        PriceLinkAmounts row;
        row.buyLots = line.value(1).trimmed();
        row.sellLots = line.value(2).trimmed();
        row.offset = line.value(3).trimmed().toDouble();
        amounts = row;
    }
    const OrderPanelFill fill = QuotePages::PanelFill(link, amounts);
    // Side "2" selects 1, any other 0, and open/close returns to its first entry. A link without a
    // side leaves both choices alone.
    if (fill.side) {
        panel.SelectSide(*fill.side == u"2" ? 1 : 0);
        panel.cbbEntrustKP->setCurrentIndex(0);
    }
    panel.edtEntrustPrice->setText(fill.price);
    // Without lots in the fill the amount already in the panel stays.
    if (fill.lots)
        panel.edtEntrustAmount->setText(*fill.lots);
    panel.edtEntrustPrice->setFocus();
    // The open/close handler marks the choice and asks for the maximum lots.
    panel.cbbEntrustKPChange();
}

void MainQuotePages::PriceLinkFromArbit(const ArbitPriceLink& link) {
    // Combinations are ordered in the general entrust window, opened first when needed.
    if (!plugins_.GeneralEntrustLoaded()) {
        TradeQueryPages& trades = *widgets_.tradePages;
        if (trades.currentIndex() > 5)
            trades.setCurrentIndex(0);
        commands_.MenuCommand(QStringLiteral("mniNCommEntrust"));
    }
    // The module is tested only after the command, which may just have opened the window. A link
    // without a first code sends nothing.
    if (!link.firstCode.isEmpty() && plugins_.HasModule())
        plugins_.SendQuoteText(link.Text());
}

// The page indexes the grids, so it is checked against PageCount before use. An item whose
// conditions fail, such as NStyleConfig without pages, falls through to the window's general menu
// command.
void MainQuotePages::QuoteMenuCommand(const QString& itemName, int page) {
    if (itemName == u"NPriceConfig")
        commands_.OpenOwnListDialog(QuotePages::OwnListKindOfPage(page));
    else if (itemName == u"NStyleConfig" && pages_ && styles_ && page >= 0 &&
             page < QuotePages::PageCount)
        styles_->OpenGridStyleDialog(&pages_->Grid(page));
    else if (itemName == u"mniAddToCard_P" && pages_ && page >= 0 && page < QuotePages::PageCount) {
        // The code is found by column name, so the user's column order does not matter. Row 0 or
        // no current row adds nothing to the card.
        const StringGrid& grid = pages_->Grid(page);
        const int row = grid.currentRow();
        if (row > 0)
            card_.AddToTradeCard(grid.cell(grid.columnByName(QStringLiteral("Code")), row));
    } else
        commands_.MenuCommand(itemName);
}
