/*
 * Answers the plug-in host by passing its calls on to the window's session, widgets, links and
 * message lines, through references it does not own. The methods that do more than pass on fill
 * the init block, look up a contract's prices in the quote grids and translate message flags.
 * Trade pages and link objects can be absent, and a call that needs one then does nothing. Push
 * accounts are added one by one and subscribed together, so the adding has to come first.
 */
#include "MainPluginServices.h"

#include <cstring>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "AccountSession.h"
#include "ContractQuoteRecord.h"
#include "EntrustPlugins.h"
#include "FixedText.h"
#include "ILevelPriceFrame.h"
#include "ILoginWindow.h"
#include "IMessageLines.h"
#include "IPanelOrderChecks.h"
#include "IShortcutListHost.h"
#include "IWindowCommands.h"
#include "MainQuotePages.h"
#include "MainWidgets.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "PriceLinkQuote.h"
#include "QuotePages.h"
#include "TDLLInitParam.h"
#include "TFuturesZ4Comm.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"

void MainPluginServices::ClearOrderPanelPrices() {
    if (OrderPanel* panel = widgets_.orderPanel) {
        panel->edtEntrustPrice->clear();
        panel->edtEntrustAmount->clear();
    }
}

QString MainPluginServices::OrderChannel() const {
    return session_.EntrustWay();
}

// The two lists go in as pointers into the session, so the session must outlive any use of the
// block. The operator record is copied byte by byte, so later changes to the session's record do
// not reach a block already filled.
void MainPluginServices::PrepareInitParam(TDLLInitParam& initParam) {
    initParam.TradingCodes = &session_.TradingCodeList();
    initParam.ContractList = &session_.ContractList();
    std::memcpy(&initParam.Operator, &session_.Operator().record(), sizeof initParam.Operator);
}

const QStringList* MainPluginServices::ShortcutContractList() const {
    return &shortcuts_.ShortcutContractList();
}

const QStringList* MainPluginServices::QuickModeList() const {
    return &shortcuts_.QuickModeList();
}

void MainPluginServices::ModulesUnloaded() {
    commands_.AfterPluginsUnloaded();
}

void MainPluginServices::ReloadParkedOrders() {
    if (TradeQueryPages* pages = widgets_.tradePages)
        pages->PreEntrust().PreEntrustList();
}

void MainPluginServices::ShowParkedOrderPage() {
    if (TradeQueryPages* pages = widgets_.tradePages)
        pages->setCurrentIndex(TradeQueryPages::PagePreEntrust);
}

bool MainPluginServices::TradeLinkUp() const {
    return links_.IsLinkUp(0);
}

bool MainPluginServices::PushLinkUp() const {
    return links_.IsLinkUp(1);
}

bool MainPluginServices::CheckContractText(const QString& code, ContractQuoteRecord& record) {
    return checks_.CheckContractText(code, record);
}

// `quote.Code` is the search key on entry. On a match the prices and the code are filled in; with
// no pages, no usable page or no matching row the record is left as it came.
void MainPluginServices::FillPriceLinkQuote(PriceLinkQuote& quote) {
    const QuotePages* pages = quotes_.Pages();
    if (pages == nullptr)
        return;
    const int page = pages->ActivePage();
    if (page < 0 || page > QuotePages::ArbitPage)
        return;
    // Pages 1 to 4 are read from their own grids, and any other page let through from the grid of
    // OwnPage: page 3 uses grid 3, page 0 uses OwnPage's.
    const StringGrid& grid = pages->Grid(page >= 1 && page <= 4 ? page : QuotePages::OwnPage);
    const QString code = QString::fromStdString(FixedText::readTrimmed(quote.Code));
    const int codeColumn = grid.columnByName(QStringLiteral("Code"));
    if (codeColumn < 0)
        return;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(codeColumn, row).trimmed().compare(code, Qt::CaseInsensitive) != 0)
            continue;
        // A column the grid lacks gives empty text, so one missing price does not stop the others.
        const auto cell = [&](const char* name) {
            const int column = grid.columnByName(QLatin1String(name));
            return column < 0 ? QString() : grid.cell(column, row);
        };
        const QString current = cell("CurrentPrice");
        // A side with no quote shows "-" and takes the current price instead: with CurrentPrice
        // 3520 and BuyPrice1 "-", BuyPrice1 goes out as 3520. Empty text is not replaced.
        const auto orCurrent = [&](const QString& text) {
            return text.trimmed() == u"-" ? current : text;
        };
        FixedText::write(quote.CurrentPrice, current.toStdString());
        FixedText::write(quote.BuyPrice1, orCurrent(cell("BuyPrice1")).toStdString());
        FixedText::write(quote.SellPrice1, orCurrent(cell("SellPrice1")).toStdString());
        FixedText::write(quote.DownLimitPrice, cell("DownLimitPrice").toStdString());
        FixedText::write(quote.UpLimitPrice, cell("UpLimitPrice").toStdString());
        // The match ignores case, so the code is written back in the grid's spelling: "RB2410"
        // asked for comes back as "rb2410" if the row has that.
        FixedText::write(quote.Code, grid.cell(codeColumn, row).trimmed().toStdString());
        return;
    }
}

void MainPluginServices::UnionAccessDone(const QByteArray& authId) {
    commands_.UnionAccessDone(authId);
}

void MainPluginServices::EndProgram() {
    login_.EndProgram();
}

void MainPluginServices::ShowEntrustPage() {
    if (TradeQueryPages* pages = widgets_.tradePages)
        pages->setCurrentIndex(TradeQueryPages::PageEntrust);
}

void MainPluginServices::ShowCombinationQuotes() {
    // The combination tab is chosen only when the tab widget holds enough tabs for its index to
    // exist.
    if (QTabWidget* pages = widgets_.pricePages; pages && pages->count() > QuotePages::ArbitPage)
        pages->setCurrentIndex(QuotePages::ArbitPage);
}

void MainPluginServices::SubscribeQuoteList(const QStringList& codes) {
    quotes_.SubscribeQuoteList(codes, QuotePages::AskSingle);
}

void MainPluginServices::BillConfirmed() {
    session_.SetOperatorText(OperatorField::TabConfirmFlag, "0");
}

bool MainPluginServices::LevelPriceBoxTicked() const {
    return widgets_.levelBox->isChecked();
}

void MainPluginServices::ClickLevelPriceBox() {
    // A click toggles the box and runs its clicked handlers as a user's click would, which
    // setChecked would not; a disabled box ignores it.
    widgets_.levelBox->click();
}

void MainPluginServices::ShowContract(const QString& code) {
    // The quote row is selected in either case; the level price frame follows only while the
    // general entrust plug-in is loaded.
    quotes_.SelectQuoteRow(code);
    if (plugins_.GeneralEntrustLoaded())
        if (ILevelPriceFrame* frame = widgets_.levelFrame)
            frame->SetCode(code);
}

void MainPluginServices::PlayEventSound(char status) {
    lines_.PlayEventSound(status);
}

void MainPluginServices::Resubscribe() {
    quotes_.SubscribeVisibleQuotes();
    if (TFuturesZ4Comm* push = links_.PushComm()) {
        // The wildcard unsubscribe goes out before the account pushes are asked for again; the
        // other way round it would come after the new subscriptions. Without a push link only the
        // quotes are renewed.
        push->UnsubscribeContract("*", 17);
        links_.Restore().SubscribeAccountPushes();
    }
}

void MainPluginServices::AddPushAccount(const QString& entry) {
    links_.Restore().AddPushAccount(entry);
}

void MainPluginServices::SubscribePushAccounts() {
    // Sends the whole list held by the restore object, so an account added after this call waits
    // for the next one.
    if (TFuturesZ4Comm* push = links_.PushComm())
        push->SubscribeAccountsTradeReturns(links_.Restore().PushAccounts());
}

void MainPluginServices::PluginMessage(int flag, const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    // The plug-in's flags are not the hint line's kinds: 1 becomes kind 0 and 0 becomes kind 1,
    // while -1 stays -1. Flag -2 goes to the standing hint, and other flags show nothing.
    if (flag == -1)
        lines_.ShowEntrustHint(-1, text);
    else if (flag == -2)
        lines_.ShowStandingHint(text);
    else if (flag == 1)
        lines_.ShowEntrustHint(0, text);
    else if (flag == 0)
        lines_.ShowEntrustHint(1, text);
}

void MainPluginServices::RefreshTradePage() {
    if (TradeQueryPages* pages = widgets_.tradePages)
        pages->mniNRefreshClick();
}

void MainPluginServices::ShowReturnMessage(int kind, const QString& text) {
    lines_.ShowReturnMessage(kind, text);
}

void MainPluginServices::ForwardRequest(const void* packet, int length, int functionNo, int flag,
                                        int marker, const Answered& answered,
                                        const std::string& purpose) {
    // With no trade link the request is dropped and `answered` is not called from here.
    if (TFuturesZ4Comm* trade = links_.TradeComm())
        trade->ForwardPluginRequest(packet, length, functionNo, flag, marker, answered, purpose);
}
