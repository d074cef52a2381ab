/*
 * Acts on a trade card, a text of fields split by '|'. One action fills an order form, one sends
 * the card's order at once, and one closes positions by a plan made from the card. The fields are
 * read by position: 0 is the code, 3 the side, 4 the open/close mark, 5 the lots and 6 the price.
 * A position missing from a short card reads as empty text.
 */
#include <cstring>

#include <QStringList>

#include "BizPacket.h"
#include "ConditionClient.h"
#include "ConditionServer.h"
#include "EntrustSender.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "GbkText.h"
#include "MainOrderRoad.h"
#include "MainOutsideHost.h"
#include "MessageBoxService.h"
#include "OrderInput.h"
#include "OrderPanel.h"
#include "PluginHostCodes.h"
#include "TBatchOrder.h"
#include "TfrmMain.h"
#include "TradeCardManager.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

QStringList FieldsOf(const QString& card) {
    return card.split(QLatin1Char('|'));
}

// An order of the card: code, side and price from the card; hedge "0", no trading code.
OrderInput CardOrder(const QStringList& card, const QString& kp, long long lots) {
    OrderInput record;
    // Clears the whole record so that fields not written below, the trading code among them, go
    // out as zero bytes.
    std::memset(&record, 0, sizeof record);
    // The code is cut to its first seven characters after trimming.
    FixedText::write(record.contract_code, card.value(0).trimmed().left(7).toStdString());
    FixedText::write(record.entrust_bs, card.value(3).trimmed().toStdString());
    FixedText::write(record.futures_direction, kp.trimmed().toStdString());
    FixedText::write(record.futu_entrust_price, card.value(6).trimmed().toStdString());
    FixedText::write(record.entrust_amount, std::to_string(lots));
    FixedText::write(record.hedge_type, "0");
    return record;
}

} // namespace

void TfrmMain::TradeCardAction(int action, const QString& card) {
    switch (action) {
    case 0:
        FillOrderFromCard(card);
        break;
    case 1:
        SendCardOrder(card);
        break;
    case 2:
        CloseByCard(card);
        break;
    default:
        break;
    }
}

// Offers the card to one receiver and stops there: a bound condition library if a condition page
// is open, then the batch library on its page, then the general entrust plug-in, and last the
// window's own order panel.
void TfrmMain::FillOrderFromCard(const QString& card) {
    const QStringList fields = FieldsOf(card);
    const QString quoteText = TradeCardManager::CardText(card);
    const QString page = outsideHost_ ? outsideHost_->CurrentTradePage() : QString();
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    // The client library wins when both are bound; with neither bound the pointer is null and the
    // card falls through to the later receivers.
    ConditionLibrary* condition = client && client->IsBound()
                                      ? static_cast<ConditionLibrary*>(client)
                                  : server && server->IsBound() ? server
                                                                : nullptr;
    const bool conditionPage = page == QLatin1String("tsCondition") ||
                               page == QLatin1String("tsLoseGet") ||
                               page == QLatin1String("tsServerCondition");
    if (condition && conditionPage) {
        // The converted bytes need a named variable, because the library is handed a bare pointer
        // into them.
        const QByteArray gbk = GbkText::fromQString(quoteText);
        condition->Process(ConditionCode::QuoteText, gbk.constData());
        return;
    }
    TBatchOrder* batch = BatchOrderLibrary();
    if (batch && batch->IsBound() && page == QLatin1String("tsBatch")) {
        const QByteArray gbk = GbkText::fromQString(quoteText);
        batch->SendToPlugin(gbk.constData(), gbk.size(), PluginCommand::FillQuote, 0);
        return;
    }
    if (GeneralEntrustLoaded()) {
        // The plug-in's text carries two more fields than the other receivers get, the open/close
        // mark and the lots, each closed by ';'.
        SendQuoteTextToPlugin(quoteText + fields.value(4) + QLatin1Char(';') + fields.value(5) +
                              QLatin1Char(';'));
        return;
    }
    orderPanel_->FillFromCard(fields);
}

bool TfrmMain::SendCardOrder(const QString& card) {
    const QStringList fields = FieldsOf(card);
    // Empty or "0" lots end the call here, before the old return message is replaced and before
    // the link is checked.
    const QString lots = fields.value(5).trimmed();
    if (lots.isEmpty() || lots == QLatin1String("0"))
        return false;
    // The 0 is a placeholder: the next line writes the card's own lots text over it.
    OrderInput record = CardOrder(fields, fields.value(4), 0);
    FixedText::write(record.entrust_amount, lots.toStdString());
    ShowReturnMessage(1, QString());
    if (!IsLinkUp(0)) {
        MessageBoxService::current().show(
            this, TransText(QStringLiteral("交易服务器断开连接，请稍候重试！"), '0'),
            TransText(QStringLiteral("操作提示"), '0'), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // Where the exchange keeps today's positions apart, mark "4" goes to the order panel's
    // close-today-and-close road instead of being sent as a single order.
    if (ExchangeRules::KeepsTodayApart(fields.value(1)) &&
        fields.value(4).trimmed() == QLatin1String("4"))
        return orderPanel_->SendCloseTodayAndClose(record);
    return orders_->Sender()->SendEntrust(record, 0);
}

void TfrmMain::CloseByCard(const QString& card) {
    const TradeCardManager::ClosePlan plan = TradeCardManager::PlanClose(card);
    const QStringList fields = FieldsOf(card);
    // Lots tied up in pending close orders are freed by cancelling those orders; each
    // one's lots go out again at the card's price once its cancel is confirmed.
    if (plan.cancelPending) {
        const std::unique_ptr<TBizUnpacker> pending = FetchPendingCloses();
        if (pending)
            RepricePendingCloses(*pending, fields.value(0).trimmed(), fields.value(3).trimmed(),
                                 fields.value(6).trimmed(), fields.value(7).trimmed(),
                                 fields.value(8).trimmed());
        else
            ShowEntrustHint(-1, EntrustSender::TimeStamp() + QStringLiteral("平仓挂单处理失败！"));
    }
    // The planned orders go out even when the pending closes could not be fetched. Each takes
    // code, side and price from the card, but its mark, lots and send mode from the plan.
    for (const TradeCardManager::CloseOrder& order : plan.orders)
        orders_->Sender()->SendEntrust(CardOrder(fields, order.kp, order.lots), order.mode);
}
