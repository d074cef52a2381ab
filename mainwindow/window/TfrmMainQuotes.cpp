// The quote pages in the main window: their creation, the push link behind their
// subscriptions, the quote hook and the clicks that reach the order entry.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include "AccountSession.h"
#include "ILevelPriceFrame.h"
#include "MainMenus.h"
#include "MainQuotePages.h"
#include "MainWindowTimers.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "PluginHost.h"
#include "PushIssueType.h"
#include "QuotePages.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "THqCache.h"
#include "TRCPriceGrid.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

// Does its work once: when pages already exist it returns early, so the timeout handler is not
// connected a second time. It also returns without creating anything when the cache or the price
// grid is missing or of another type.
void TfrmMain::CreateQuotePages() {
    auto* cache = dynamic_cast<THqCache*>(quoteCache_.get());
    auto* prices = dynamic_cast<TRCPriceGrid*>(priceGrid_.get());
    if (!cache || !prices || Quotes())
        return;
    quotes_->Create(*widgets_.pricePages, *prices, *cache);
    connect(&timers_->tmrRefreshHQ(), &QTimer::timeout, this, [this] {
        QTimer& timer = timers_->tmrRefreshHQ();
        // The timer rests while the pages refresh, so a slow refresh cannot pile up ticks, and the
        // next full interval counts from the end of the work. It starts again even when there are
        // no pages.
        timer.stop();
        if (QuotePages* pages = Quotes())
            pages->RefreshTick();
        timer.start();
    });
}

// Null both before quotes_ is set and while it has no pages. The forwarding methods test this on
// each call, so a request that comes too early is dropped, not queued.
QuotePages* TfrmMain::Quotes() const {
    return quotes_ ? quotes_->Pages() : nullptr;
}

void TfrmMain::LoadOwnQuoteList(int kind) {
    if (Quotes())
        Quotes()->LoadOwnQuoteList(kind);
}

void TfrmMain::LoadExchangePages() {
    if (Quotes())
        Quotes()->LoadExchangePages();
}

void TfrmMain::SubscribeVisibleQuotes() {
    if (Quotes())
        Quotes()->SubscribeVisibleQuotes();
}

void TfrmMain::SubscribeQuotes(const QString& code, int kind) {
    if (Quotes())
        Quotes()->SubscribeQuotes(code, kind);
}

void TfrmMain::SubscribeQuoteList(const QStringList& codes, int kind) {
    if (Quotes())
        Quotes()->SubscribeQuoteList(codes, kind);
}

void TfrmMain::ResubscribeVisibleQuotes() {
    if (Quotes())
        Quotes()->ResubscribeAll();
}

void TfrmMain::ApplyQuoteSettings() {
    if (!session_->Settings())
        return;
    const TradeSettings& settings = *session_->Settings();
    if (Quotes())
        Quotes()->ApplyFlashSettings(settings.UseHQFlash, settings.FlashShowTime,
                                     settings.UseQuotationNet);
    // Without pages the flash is switched off even if UseHQFlash is set.
    timers_->applyQuoteFlash(settings.UseHQFlash && Quotes(), settings.FlashShowTime);
}

void TfrmMain::UnsubscribeAllQuotes() {
    if (!links_->PushComm() || !links_->IsLinkUp(1))
        return;
    // Single and combination quotes are separate issue types, so each needs its own wildcard call.
    links_->PushComm()->UnsubscribeContract("*", PushIssueType::Quotes);
    links_->PushComm()->UnsubscribeContract("*", PushIssueType::ArbitQuotes);
}

bool TfrmMain::English() const {
    return EnglishChosen();
}

void TfrmMain::SubscribeQuotes(const QString& code) {
    SubscribeQuotes(code, QuotePages::AskSingle);
}

void TfrmMain::SelectQuoteRow(const QString& code) {
    if (Quotes())
        Quotes()->SelectQuoteRow(code);
}

const StringGrid* TfrmMain::QuickFillGrid() const {
    if (!Quotes())
        return nullptr;
    const int page = Quotes()->ActivePage();
    // Pages 1 to 4 give their own grid; any other index, such as 0 or -1, falls back to the own
    // page. The pointer refers to a grid held by the pages, so the caller must not delete it.
    return &Quotes()->Grid(page >= 1 && page <= 4 ? page : QuotePages::OwnPage);
}

void TfrmMain::chkShowLevelPriceClick() {
    if (!widgets_.levelBox->isChecked()) {
        widgets_.levelPanel->setFixedWidth(0);
        widgets_.levelPanel->hide();
        return;
    }
    widgets_.levelPanel->setFixedWidth(kLevelPanelWidth);
    widgets_.levelPanel->show();
    if (!Quotes())
        return;
    // The combination pages have no five levels to show.
    const int page = Quotes()->ActivePage();
    if (page < 0 || page >= QuotePages::ArbitPage)
        return;
    const StringGrid& grid = Quotes()->Grid(page);
    // Repeats a click on the current row, so the panel just opened need not wait for the user to
    // pick a contract again.
    Quotes()->OnClickCell(page, 0, grid.currentRow());
}
