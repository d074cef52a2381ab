// The quote pages in the main window: their creation, the push link behind their
// subscriptions, the quote hook and the clicks that reach the order entry.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include "ILevelPriceFrame.h"
#include "MainMenus.h"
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
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

namespace {

constexpr int kQuotesEnglish = 1033;

} // namespace

void TfrmMain::CreateQuotePages() {
    auto* cache = dynamic_cast<THqCache*>(quoteCache_.get());
    auto* prices = dynamic_cast<TRCPriceGrid*>(priceGrid_.get());
    if (!cache || !prices || quotePages_)
        return;
    quotePages_ = std::make_unique<QuotePages>(*pgcPrice_, *prices, *cache, *this);
    if (QAction* onTop = menus_ ? menus_->item(QStringLiteral("NOnTop")) : nullptr)
        quotePages_->PopupMenu()->addAction(onTop);
    connect(&timers_->tmrRefreshHQ(), &QTimer::timeout, this, [this] {
        QTimer& timer = timers_->tmrRefreshHQ();
        timer.stop();
        if (quotePages_)
            quotePages_->RefreshTick();
        timer.start();
    });
}

void TfrmMain::QuoteMenuCommand(const QString& itemName, int page) {
    if (itemName == u"NPriceConfig")
        OpenOwnListDialog(QuotePages::OwnListKindOfPage(page));
    else if (itemName == u"NStyleConfig" && quotePages_ && page >= 0 &&
             page < QuotePages::PageCount)
        OpenGridStyleDialog(&quotePages_->Grid(page));
    else if (itemName == u"mniAddToCard_P" && quotePages_ && page >= 0 &&
             page < QuotePages::PageCount) {
        const StringGrid& grid = quotePages_->Grid(page);
        const int row = grid.currentRow();
        if (row > 0)
            AddToTradeCard(grid.cell(grid.columnByName(QStringLiteral("Code")), row));
    } else
        MenuCommand(itemName);
}

void TfrmMain::LoadOwnQuoteList(int kind) {
    if (quotePages_)
        quotePages_->LoadOwnQuoteList(kind);
}

void TfrmMain::LoadExchangePages() {
    if (quotePages_)
        quotePages_->LoadExchangePages();
}

void TfrmMain::SubscribeVisibleQuotes() {
    if (quotePages_)
        quotePages_->SubscribeVisibleQuotes();
}

void TfrmMain::SubscribeQuotes(const QString& code, int kind) {
    if (quotePages_)
        quotePages_->SubscribeQuotes(code, kind);
}

void TfrmMain::SubscribeQuoteList(const QStringList& codes, int kind) {
    if (quotePages_)
        quotePages_->SubscribeQuoteList(codes, kind);
}

void TfrmMain::ResubscribeVisibleQuotes() {
    if (quotePages_)
        quotePages_->ResubscribeAll();
}

void TfrmMain::ApplyQuoteSettings() {
    if (!tradeSettings_)
        return;
    const TradeSettings& settings = *tradeSettings_;
    if (quotePages_)
        quotePages_->ApplyFlashSettings(settings.UseHQFlash, settings.FlashShowTime,
                                        settings.UseQuotationNet);
    timers_->applyQuoteFlash(settings.UseHQFlash && quotePages_, settings.FlashShowTime);
}

void TfrmMain::UnsubscribeAllQuotes() {
    if (!PushComm() || !IsLinkUp(1))
        return;
    PushComm()->UnsubscribeContract("*", PushIssueType::Quotes);
    PushComm()->UnsubscribeContract("*", PushIssueType::ArbitQuotes);
}

bool TfrmMain::IsPushLinkUp() const {
    return IsLinkUp(1);
}

void TfrmMain::SubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) {
    if (PushComm())
        PushComm()->SubscribeContracts(codes, pushType);
}

void TfrmMain::UnsubscribeQuoteCodes(const std::vector<std::string>& codes, int pushType) {
    if (PushComm())
        PushComm()->UnsubscribeContracts(codes, pushType);
}

void TfrmMain::QueryQuoteSnapshots(const std::vector<std::string>& codes) {
    if (PushComm())
        PushComm()->QueryQuoteSnapshots(codes);
}

void TfrmMain::QueryArbitQuoteSnapshots(const std::vector<std::string>& ids) {
    if (PushComm())
        PushComm()->QueryArbitQuoteSnapshots(ids);
}

bool TfrmMain::EnableExchCode() const {
    return tradeSettings_ && tradeSettings_->EnableExchCode;
}

bool TfrmMain::English() const {
    return LType() == kQuotesEnglish;
}

void TfrmMain::AppLog(const QString& text) {
    WriteLog(0, text);
}

ILevelPriceFrame* TfrmMain::ShownLevelFrame() {
    return LevelPriceFrameShowing() ? levelPriceFrame_.get() : nullptr;
}

void TfrmMain::QuoteRowClicked(StringGrid& grid, int row, const QString& code) {
    if (levelPriceFrame_) {
        levelPriceFrame_->SetCode(code);
        if (ILevelPriceFrame* shown = ShownLevelFrame())
            shown->LoadFromGridRow(grid, row);
    }
    // The agent window takes the row once it exists. The side's colour is the entry's look.
    orderPanel_->SelectSide(orderPanel_->cbbEntrustBS->currentIndex() == 1 ? 1 : 0);
}

void TfrmMain::PriceLinkFromQuote(const QuotePriceLink& link) {
    // Condition and batch pages take the link first, then the entrust plug-ins.
    if (QuoteTextToOutside(link.Text()))
        return;
    if (pluginHost_ && pluginHost_->HasModule()) {
        if (operator_->record().AutoCommToNormal && GeneralEntrustLoaded()) {
            NNormalEntrustClick();
        } else {
            SendQuoteTextToPlugin(link.Text());
            return;
        }
    }
    if (tradePages_->currentIndex() > 5)
        tradePages_->setCurrentIndex(0);
    OrderPanel& panel = *orderPanel_;
    panel.cbbEntrustCode->setEditText(link.code);
    panel.cbbEntrustCodeChange();
    panel.cbbEntrustCodeExit();
    std::optional<PriceLinkAmounts> amounts;
    const QStringList line = panel.FindDefaultAmount(link.code);
    if (!line.isEmpty()) {
        PriceLinkAmounts row;
        row.buyLots = line.value(1).trimmed();
        row.sellLots = line.value(2).trimmed();
        row.offset = line.value(3).trimmed().toDouble();
        amounts = row;
    }
    const OrderPanelFill fill = QuotePages::PanelFill(link, amounts);
    if (fill.side) {
        panel.SelectSide(*fill.side == u"2" ? 1 : 0);
        panel.cbbEntrustKP->setCurrentIndex(0);
    }
    panel.edtEntrustPrice->setText(fill.price);
    if (fill.lots)
        panel.edtEntrustAmount->setText(*fill.lots);
    panel.edtEntrustPrice->setFocus();
    // The open/close handler marks the choice and asks for the maximum lots.
    panel.cbbEntrustKPChange();
}

void TfrmMain::PriceLinkFromArbit(const ArbitPriceLink& link) {
    // Combinations are ordered in the general entrust window, opened first when needed.
    if (!GeneralEntrustLoaded()) {
        if (tradePages_->currentIndex() > 5)
            tradePages_->setCurrentIndex(0);
        mniNCommEntrustClick();
    }
    if (!link.firstCode.isEmpty() && pluginHost_ && pluginHost_->HasModule())
        SendQuoteTextToPlugin(link.Text());
}

void TfrmMain::SubscribeQuotes(const QString& code) {
    SubscribeQuotes(code, QuotePages::AskSingle);
}

void TfrmMain::SelectQuoteRow(const QString& code) {
    if (quotePages_)
        quotePages_->SelectQuoteRow(code);
}

const StringGrid* TfrmMain::QuickFillGrid() const {
    if (!quotePages_)
        return nullptr;
    const int page = quotePages_->ActivePage();
    return &quotePages_->Grid(page >= 1 && page <= 4 ? page : QuotePages::OwnPage);
}

void TfrmMain::chkShowLevelPriceClick() {
    if (!chkShowLevelPrice_->isChecked()) {
        levelPricePanel_->setFixedWidth(0);
        levelPricePanel_->hide();
        return;
    }
    levelPricePanel_->setFixedWidth(kLevelPanelWidth);
    levelPricePanel_->show();
    if (!quotePages_)
        return;
    // The combination pages have no five levels to show.
    const int page = quotePages_->ActivePage();
    if (page < 0 || page >= QuotePages::ArbitPage)
        return;
    const StringGrid& grid = quotePages_->Grid(page);
    quotePages_->OnClickCell(page, 0, grid.currentRow());
}
