#include "MainQuotePages.h"

#include <optional>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "AccountSession.h"
#include "ILevelPriceFrame.h"
#include "IMessageLines.h"
#include "IOutsideLibraries.h"
#include "IPanelOrderOptions.h"
#include "ITradeCard.h"
#include "MainWidgets.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "PluginHost.h"
#include "QuotePages.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

MainQuotePages::MainQuotePages(TfrmMain& window, const MainWidgets& widgets, IMessageLines& lines,
                               const AccountSession& session, TradeLinkSupervisor& links,
                               const IPanelOrderOptions& options, IOutsideLibraries& libraries,
                               ITradeCard& card)
    : window_(window), widgets_(widgets), lines_(lines), session_(session), links_(links),
      options_(options), libraries_(libraries), card_(card) {}

MainQuotePages::~MainQuotePages() = default;

QuotePages& MainQuotePages::Create(QTabWidget& tabs, TRCPriceGrid& prices, THqCache& cache) {
    pages_ = std::make_unique<QuotePages>(tabs, prices, cache, *this, *this, *this);
    return *pages_;
}

void MainQuotePages::Drop() {
    pages_.reset();
}

bool MainQuotePages::IsPushLinkUp() const {
    return links_.IsLinkUp(1);
}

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

ILevelPriceFrame* MainQuotePages::ShownLevelFrame() {
    return window_.LevelPriceFrameShowing() ? window_.LevelPriceFrame() : nullptr;
}

bool MainQuotePages::TradeCardBound() const {
    return card_.TradeCardBound();
}

void MainQuotePages::QuoteRowClicked(StringGrid& grid, int row, const QString& code) {
    if (ILevelPriceFrame* frame = window_.LevelPriceFrame()) {
        frame->SetCode(code);
        if (ILevelPriceFrame* shown = ShownLevelFrame())
            shown->LoadFromGridRow(grid, row);
    }
    // The agent window takes the row once it exists. The side's colour is the entry's look.
    OrderPanel& panel = *widgets_.orderPanel;
    panel.SelectSide(panel.cbbEntrustBS->currentIndex() == 1 ? 1 : 0);
}

void MainQuotePages::PriceLinkFromQuote(const QuotePriceLink& link) {
    // Condition and batch pages take the link first, then the entrust plug-ins.
    if (libraries_.QuoteText(link.Text()))
        return;
    if (PluginHost* plugins = window_.Plugins(); plugins && plugins->HasModule()) {
        if (session_.Operator().record().AutoCommToNormal && window_.GeneralEntrustLoaded()) {
            window_.NNormalEntrustClick();
        } else {
            window_.SendQuoteTextToPlugin(link.Text());
            return;
        }
    }
    TradeQueryPages& trades = *widgets_.tradePages;
    if (trades.currentIndex() > 5)
        trades.setCurrentIndex(0);
    OrderPanel& panel = *widgets_.orderPanel;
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

void MainQuotePages::PriceLinkFromArbit(const ArbitPriceLink& link) {
    // Combinations are ordered in the general entrust window, opened first when needed.
    if (!window_.GeneralEntrustLoaded()) {
        TradeQueryPages& trades = *widgets_.tradePages;
        if (trades.currentIndex() > 5)
            trades.setCurrentIndex(0);
        window_.mniNCommEntrustClick();
    }
    PluginHost* plugins = window_.Plugins();
    if (!link.firstCode.isEmpty() && plugins && plugins->HasModule())
        window_.SendQuoteTextToPlugin(link.Text());
}

void MainQuotePages::QuoteMenuCommand(const QString& itemName, int page) {
    if (itemName == u"NPriceConfig")
        window_.OpenOwnListDialog(QuotePages::OwnListKindOfPage(page));
    else if (itemName == u"NStyleConfig" && pages_ && page >= 0 && page < QuotePages::PageCount)
        window_.OpenGridStyleDialog(&pages_->Grid(page));
    else if (itemName == u"mniAddToCard_P" && pages_ && page >= 0 && page < QuotePages::PageCount) {
        const StringGrid& grid = pages_->Grid(page);
        const int row = grid.currentRow();
        if (row > 0)
            card_.AddToTradeCard(grid.cell(grid.columnByName(QStringLiteral("Code")), row));
    } else
        window_.MenuCommand(itemName);
}
