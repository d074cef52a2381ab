/*
 * Brings quotes, order-status returns and fill returns into the window. A quote goes to the cache,
 * the order panels and the level-price frame, and then to the outside libraries. A return first
 * writes its hint line and starts follow-up orders, then updates the visible grid row, the order
 * panel, the position refresh and the sound. It ends by telling the outside host that the return
 * has been processed. Both kinds of return share the same tests for which page is showing.
 */
#include <QComboBox>
#include <QLineEdit>

#include "BizPacket.h"
#include "ComposedText.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "MainFrameServices.h"
#include "MainOrderRoad.h"
#include "MessageLines.h"
#include "OrderPanel.h"
#include "OutsideLibraryHost.h"
#include "PluginHost.h"
#include "QuotePages.h"
#include "RefreshThreadBase.h"
#include "StatusSounds.h"
#include "THqCache.h"
#include "TProcessRecvData.h"
#include "TfrmMain.h"
#include "TfrmMiniEntrust.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

namespace {

QString term(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

template <std::size_t N> QString recordText(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

// The shortest decimal form of a real number.
QString shortNumber(double value) {
    // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 gives "0.3", and
    // 2.0 gives "2".
    return QString::number(value, 'g', 15);
}

// A word of the hint line and its value, joined by the colon the system writes there.
QString labelled(const char* word, const QString& value, const char* colon = "：") {
    return ComposedText::Labelled(term(word), value, QString::fromUtf8(colon));
}

// Order 123 is shown as "[123]" behind its label, directly after the time, and one blank parts
// this head from what follows.
QString entrustHead(const QString& time, std::int32_t entrustNo) {
    return time +
           labelled("委托号", QLatin1Char('[') + QString::number(entrustNo) + QLatin1Char(']')) +
           QLatin1Char(' ');
}

QString bracketed(const QString& text) {
    return QLatin1Char('[') + text + QLatin1Char(']');
}

} // namespace

// The hint line's text of an order-status return; empty for statuses without one.
QString EntrustBackText(const TEntrustBackData& record, const QString& time) {
    // Built ahead of the switch because three of the outcomes share it; the cancel text builds its
    // own with a plain ':' in place of the wide colon.
    const QString localNo = bracketed(labelled("本地单号", recordText(record.localNo)));
    const QString head = entrustHead(time, record.entrustNo);
    switch (record.status) {
    // Statuses '3' to '6' all read as a successful cancel here, while the order panel is refreshed
    // for '5' and '6' alone.
    case '2':
        return head + labelled("下单成功", localNo);
    case '3':
    case '4':
    case '5':
    case '6':
        return head +
               labelled("撤单成功",
                        bracketed(labelled("撤单数量", QString::number(record.withdrawAmount))) +
                            bracketed(labelled("本地单号", recordText(record.localNo), ":")));
    case 'D':
        return head + labelled("撤单废单", localNo);
    case '9':
        return head + labelled("下单废单", localNo);
    // Any other status gives an empty text, which the caller still passes on as the hint.
    default:
        return {};
    }
}

// The hint line's text of a fill return; `price` is already formatted by the price step.
QString TradeBackText(const TTradeBackData& record, const QString& time, const QString& price) {
    // The order of the items is their order on the hint line. Direction, open/close and hedge
    // words pass through the dictionary, while contract and numbers stay as they came.
    const QStringList items = {
        labelled("资金帐号", QString::number(record.fundAccount)),
        recordText(record.contract),
        TransText(recordText(record.directionText), '2'),
        TransText(recordText(record.openCloseText), '2'),
        labelled("成交价格", price),
        labelled("数量", shortNumber(record.lots)),
        labelled("本地单号", recordText(record.localNo)),
        TransText(recordText(record.hedgeText), '2'),
        labelled("成交编号", recordText(record.dealNo)),
    };
    return entrustHead(time, record.entrustNo) + term("回报") + QStringLiteral("[ ") +
           ComposedText::Joined(items, QStringLiteral(",")) + QLatin1Char(']');
}

void TfrmMain::ApplyQuote(const THqData& record) {
    // The window and its cache take the quote first, so they are up to date before it is
    // forwarded.
    QuoteArrived(record);
    outside_->ForwardQuote(record);
}

bool TfrmMain::LevelPriceFrameShowing() const {
    const QWidget* frame = levelPriceFrame_ ? levelPriceFrame_->Widget() : nullptr;
    // A frame squeezed to zero width still counts as visible to Qt, hence the width test.
    return frame && frame->isVisible() && frame->width() > 0;
}

// Feeds one quote to its receivers, the cache first. The mini window and the level-price frame are
// skipped while they are not showing.
void TfrmMain::QuoteArrived(const THqData& record) {
    // The quote pages keep the quote in the cache themselves.
    if (Quotes())
        Quotes()->QuoteArrived(record);
    else if (auto* cache = dynamic_cast<THqCache*>(quoteCache_.get()))
        cache->PutQuote(record);
    widgets_.orderPanel->ApplyQuoteToOrderPanel(record);
    if (TfrmMiniEntrust* mini = ShowingMiniEntrust())
        mini->Panel().ApplyQuoteToOrderPanel(record);
    if (LevelPriceFrameShowing())
        levelPriceFrame_->ShowQuote(record);
    widgets_.orderPanel->ShowQuoteBestPrices(record);
}

void TfrmMain::ApplyArbitQuote(const TArbitHqData& record) {
    // Works on a copy, as the incoming record is const and the frame and plug-in must get the
    // improved quote.
    TArbitHqData improved = record;
    if (Quotes()) {
        improved = Quotes()->ArbitQuoteArrived(record);
    } else if (auto* cache = dynamic_cast<THqCache*>(quoteCache_.get())) {
        // The quote is stored before the spread is worked out on the copy.
        cache->PutArbitQuote(record);
        cache->ArbitSpread(improved, true);
    }
    if (LevelPriceFrameShowing())
        levelPriceFrame_->ShowCombinationQuote(improved);
    // Of the entrust plug-ins only the agent window takes combination quotes.
    if (agentMode_.load() && pluginHost_)
        pluginHost_->ForwardLevelPrice(&improved, sizeof improved);
}

// Gives the grid whose order rows are on screen, or null when the current page has none. The deals
// page counts only if the caller asks with withDeals; the return handlers here pass false, as they
// update rows by order number and treat deals apart.
StringGrid* TfrmMain::VisibleEntrustGrid(bool withDeals) const {
    switch (widgets_.tradePages->currentIndex()) {
    case TradeQueryPages::PageEntrust:
        return widgets_.tradePages->TradeGrid(QStringLiteral("AdvGridEntrust"));
    case TradeQueryPages::PageQueryEntrust:
        return widgets_.tradePages->TradeGrid(QStringLiteral("AdvGridQueryEntrust"));
    case TradeQueryPages::PageQueryBusiness:
        return withDeals ? widgets_.tradePages->TradeGrid(QStringLiteral("AdvGridQueryBusin"))
                         : nullptr;
    default:
        return nullptr;
    }
}

// Positions are in view on the fund page, the holdings page, and the entrust page while its
// holdings box is ticked. On other pages a return starts no position refresh.
bool TfrmMain::PositionsShowing() const {
    const int page = widgets_.tradePages->currentIndex();
    return page == TradeQueryPages::PageQueryFund || page == TradeQueryPages::PageQueryHold ||
           (page == TradeQueryPages::PageEntrust && widgets_.tradePages->ShowHoldsTicked());
}

void TfrmMain::ApplyEntrustBack(const TEntrustBackData& record, const QString& time) {
    ShowEntrustHint(0, EntrustBackText(record, time));
    // Called for every status return without a filter; the lots, filled lots and status are passed
    // along so that the follow-up side can pick out the orders it waits for.
    orders_->FollowUps()->SendRepriceOrder(record.entrustNo, recordText(record.contractCode),
                                           record.entrustAmount, record.businessAmount,
                                           record.status);
    bool entrustRefresh = false;
    // The row is updated at once from the return, and the refresh asked for further down then
    // fetches the full list. With no order grid in view neither happens.
    if (StringGrid* grid = VisibleEntrustGrid(false)) {
        entrustRefresh = true;
        // The filled lots come with the status they explain: a partly filled status
        // must not stand beside the lots of before the fill until the deal return comes.
        widgets_.tradePages->CommGrid().UpdateEntrustRow(
            grid, record.entrustNo, QString(QLatin1Char(record.status)),
            QString::number(record.businessAmount), recordText(record.confirmSerial));
    }
    // A confirmed cancel frees what the order held, as a fill takes it: the order panel
    // asks for its contract's money and lots again.
    if (record.status == '5' || record.status == '6')
        widgets_.orderPanel->RefreshAfterReturn(recordText(record.contractCode));
    if (PositionsShowing())
        TriggerPositionRefresh();
    lines_->PlayEventSound(record.status);
    if (entrustRefresh)
        TriggerEntrustRefresh();
    outside_->ReturnProcessed();
}

void TfrmMain::ApplyTradeBack(const TTradeBackData& record, const QString& time) {
    const QString contract = recordText(record.contract);
    ShowEntrustHint(0, TradeBackText(record, time,
                                     widgets_.tradePages->CommGrid().FormatPriceByStep(
                                         contract, record.price, 0.0)));
    orders_->FollowUps()->SendReverseOrder(record.entrustNo, record.status);
    // The deals page always needs a refresh, since a fill adds a deal. On the two order pages the
    // row is patched in place, and a refresh follows only if no row had that order number: a fill
    // for a listed order costs no query, one for an unlisted order does.
    bool entrustRefresh = widgets_.tradePages->currentIndex() == TradeQueryPages::PageQueryBusiness;
    const int page = widgets_.tradePages->currentIndex();
    if (page == TradeQueryPages::PageEntrust || page == TradeQueryPages::PageQueryEntrust) {
        const bool found = widgets_.tradePages->CommGrid().UpdateEntrustRow(
            VisibleEntrustGrid(false), record.entrustNo, QString(QLatin1Char(record.status)),
            QString::number(record.totalBusinessAmount), QString());
        entrustRefresh = !found;
    }
    // With the setting on, an opening fill prepares the closing order from the fill's own
    // contract, direction and lots. Closing fills, or the setting off, just refresh the panel for
    // the contract.
    if (session_->Settings() && session_->Settings()->AutoFillClosing &&
        recordText(record.openCloseText).contains(QStringLiteral("开仓")))
        widgets_.orderPanel->FillClosingFromTrade(
            contract, recordText(record.hedgeText), recordText(record.directionText),
            recordText(record.tradingCode), recordText(record.exchangeName), record.lots);
    else
        widgets_.orderPanel->RefreshAfterReturn(contract);
    if (PositionsShowing())
        TriggerPositionRefresh();
    lines_->PlayEventSound(record.status);
    if (entrustRefresh)
        TriggerEntrustRefresh();
    outside_->ReturnProcessed();
}

void TfrmMain::TriggerPositionRefresh() {
    // Does nothing when there is no refresher or when it is of another type, so returns may arrive
    // before one is set up.
    if (auto* refresh = dynamic_cast<RefreshThreadBase*>(positionRefresh_.get()))
        refresh->TriggerRefresh();
}

void TfrmMain::TriggerEntrustRefresh() {
    if (auto* refresh = dynamic_cast<RefreshThreadBase*>(entrustRefresh_.get()))
        refresh->TriggerRefresh();
}
