/*
 * Connects the trade card library with the window's order entry. Quotes, link state and contract
 * codes go out to the library through the attached manager; its actions come back as a card, a
 * text of fields split by "|", which fills an order form, is sent as an order or closes a
 * position. Attach has to come before Load, and without a card manager the outward calls do
 * nothing.
 */
#include "MainTradeCard.h"

#include <cstring>
#include <exception>

#include <QStringList>

#include "BizPacket.h"
#include "EntrustPlugins.h"
#include "EntrustSender.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IMessageLines.h"
#include "MainOrderRoad.h"
#include "MainWidgets.h"
#include "MessageBoxService.h"
#include "OrderInput.h"
#include "OrderPanel.h"
#include "OutsideLibraryHost.h"
#include "PluginHostCodes.h"
#include "PositionOperations.h"
#include "TradeCardManager.h"
#include "TradeLinkSupervisor.h"
#include "uTranslation.h"

namespace {

// Empty parts are kept, so positions hold: 0 is the code, 1 the exchange, 3 the side, 4 the open
// or close mark, 5 the lots and 6 the price. Readers use value(), which gives empty text for a
// field a short card lacks.
QStringList FieldsOf(const QString& card) {
    return card.split(QLatin1Char('|'));
}

// An order of the card: code, side and price from the card; hedge "0", no trading code.
OrderInput CardOrder(const QStringList& card, const QString& kp, long long lots) {
    OrderInput record;
    std::memset(&record, 0, sizeof record);
    // At most seven characters of the code are kept.
    FixedText::write(record.contract_code, card.value(0).trimmed().left(7).toStdString());
    FixedText::write(record.entrust_bs, card.value(3).trimmed().toStdString());
    FixedText::write(record.futures_direction, kp.trimmed().toStdString());
    FixedText::write(record.futu_entrust_price, card.value(6).trimmed().toStdString());
    FixedText::write(record.entrust_amount, std::to_string(lots));
    FixedText::write(record.hedge_type, "0");
    return record;
}

} // namespace

MainTradeCard::MainTradeCard(QWidget& window, const MainWidgets& widgets, IMessageLines& lines,
                             OutsideLibraryHost& libraries, TradeLinkSupervisor& links,
                             MainOrderRoad& orders, EntrustPlugins& plugins,
                             PositionOperations& positions)
    : window_(window), widgets_(widgets), lines_(lines), libraries_(libraries), links_(links),
      orders_(orders), plugins_(plugins), positions_(positions) {}

MainTradeCard::~MainTradeCard() = default;

void MainTradeCard::Attach(std::unique_ptr<IOutsidePluginManager> manager) {
    manager_ = std::move(manager);
    // `manager_` owns the object and `card_` is a second view of it, null when the manager is null
    // or of another type.
    card_ = dynamic_cast<TradeCardManager*>(manager_.get());
}

void MainTradeCard::Load() {
    if (card_ == nullptr)
        return;
    try {
        // `card_` stays set when loading fails, so a set pointer does not mean a bound library;
        // TradeCardBound asks for both.
        card_->LoadPlugin();
    } catch (const std::exception&) {
        // A library's failure to bind leaves it unbound; the program goes on.
    }
}

void MainTradeCard::Unbind() {
    if (manager_)
        manager_->Unbind();
}

ModuleLibrary* MainTradeCard::Library() const {
    return card_;
}

void MainTradeCard::ForwardQuote(const THqData& record) {
    if (card_)
        card_->SendToPlugin(&record, sizeof record, PluginCommand::Quote, 0);
}

void MainTradeCard::TradeLinkUp() {
    // No data goes with this command; the last argument, 1, carries the state.
    if (card_)
        card_->SendToPlugin(nullptr, 0, PluginCommand::TradeLinkState, 1);
}

bool MainTradeCard::TradeCardBound() const {
    return card_ != nullptr && card_->IsBound();
}

void MainTradeCard::AddToTradeCard(const QString& code) {
    if (!TradeCardBound() || code.trimmed().isEmpty())
        return;
    const QByteArray gbk = GbkText::fromQString(code.trimmed());
    // The length is passed as 0; the text's end is marked by the zero byte QByteArray keeps after
    // its data. The bytes live only until this method returns.
    card_->SendToPlugin(gbk.constData(), 0, 0, 0);
}

void MainTradeCard::TradeCardAction(int action, const QString& card) {
    // Action 0 only fills a form, while 1 and 2 send orders; other numbers are ignored. The result
    // of sending is not passed back to the library.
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

void MainTradeCard::FillOrderFromCard(const QString& card) {
    const QStringList fields = FieldsOf(card);
    const QString quoteText = TradeCardManager::CardText(card);
    // A condition or batch page that shows takes the card's text first.
    if (libraries_.QuoteTextToPages(quoteText, quoteText))
        return;
    // Just one form takes the card: the pages above, then the general entrust plug-in, then the
    // window's own panel. The plug-in's text gets the mark and the lots added, so mark 1 and 3
    // lots add "1;3;".
    if (plugins_.GeneralEntrustLoaded()) {
        plugins_.SendQuoteText(quoteText + fields.value(4) + QLatin1Char(';') + fields.value(5) +
                               QLatin1Char(';'));
        return;
    }
    widgets_.orderPanel->FillFromCard(fields);
}

bool MainTradeCard::SendCardOrder(const QString& card) {
    const QStringList fields = FieldsOf(card);
    const QString lots = fields.value(5).trimmed();
    if (lots.isEmpty() || lots == QLatin1String("0"))
        return false;
    OrderInput record = CardOrder(fields, fields.value(4), 0);
    // The lots go in as the card's own text, replacing the 0 given to CardOrder, so no number
    // conversion is needed.
    FixedText::write(record.entrust_amount, lots.toStdString());
    lines_.ShowReturnMessage(1, QString());
    if (!links_.IsLinkUp(0)) {
        MessageBoxService::current().show(
            &window_, TransText(QStringLiteral("交易服务器断开连接，请稍候重试！"), '0'),
            TransText(QStringLiteral("操作提示"), '0'), MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // Where the exchange keeps today's positions apart, mark "4" is handed to the panel's
    // close-today-and-close sending instead of going out as a single order.
    if (ExchangeRules::KeepsTodayApart(fields.value(1)) &&
        fields.value(4).trimmed() == QLatin1String("4"))
        return widgets_.orderPanel->SendCloseTodayAndClose(record);
    return orders_.Sender()->SendEntrust(record, 0);
}

void MainTradeCard::CloseByCard(const QString& card) {
    const TradeCardManager::ClosePlan plan = TradeCardManager::PlanClose(card);
    const QStringList fields = FieldsOf(card);
    // Lots tied up in pending close orders are freed by cancelling those orders; each
    // one's lots go out again at the card's price once its cancel is confirmed.
    if (plan.cancelPending) {
        // A null result means the pending closes could not be fetched: a hint is shown and nothing
        // is repriced, but the plan's own orders below still go out.
        const std::unique_ptr<TBizUnpacker> pending = positions_.FetchPendingCloses();
        if (pending)
            positions_.RepricePendingCloses(*pending, fields.value(0).trimmed(),
                                            fields.value(3).trimmed(), fields.value(6).trimmed(),
                                            fields.value(7).trimmed(), fields.value(8).trimmed(),
                                            OrderPurpose::CardCloseResend);
        else
            lines_.ShowEntrustHint(-1, EntrustSender::TimeStamp() +
                                           TransText(QStringLiteral("平仓挂单处理失败！"), '0'));
    }
    // The mark, lots and mode come from the plan, not from the card's fields 4 and 5; a plan of 3
    // lots and 2 lots sends two orders with the same code, side and price. An empty plan sends
    // none.
    for (const TradeCardManager::CloseOrder& order : plan.orders)
        orders_.Sender()->SendEntrust(CardOrder(fields, order.kp, order.lots), order.mode);
}
