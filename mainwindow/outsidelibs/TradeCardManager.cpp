/*
 * Hosts the trade-card library in a quote page and interprets '|'-separated card texts. LoadPlugin
 * loads the module, shows the page and sends the settings; PluginCallback then passes card actions
 * to the card host, and subscriptions and position queries to the link. CardText and PlanClose
 * work from the card text alone and need no loaded library.
 */
#include "TradeCardManager.h"

#include <QStringList>

#include "ExchangeRules.h"
#include "GbkText.h"
#include "ILibraryPages.h"
#include "IOutsideLink.h"
#include "IOutsideRecords.h"
#include "ITradeCard.h"
#include "PanelResizeWatcher.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "uTranslation.h"

namespace {

constexpr const char* kCardPage = "tsTradeCard";

} // namespace

TradeCardManager::TradeCardManager(IOutsideRecords& records, IOutsideMessages& messages,
                                   ILibraryPages& pages, IOutsideLink& link, ITradeCard& card)
    : ModuleLibrary(records, messages, QStringLiteral("TradeCardManager"),
                    QString::fromLatin1(FileName), QStringLiteral("TradeCard")),
      pages_(pages), link_(link), card_(card) {}

QString TradeCardManager::CardText(const QString& card) {
    // "a|b|c|d|e|f|g|h|i" becomes "a;d;g;g;h;i;": field 6 is written twice, and a missing field
    // leaves its place empty before the semicolon.
    const QStringList f = card.split(QLatin1Char('|'));
    const QChar semicolon(QLatin1Char(';'));
    return f.value(0) + semicolon + f.value(3) + semicolon + f.value(6) + semicolon + f.value(6) +
           semicolon + f.value(7) + semicolon + f.value(8) + semicolon;
}

TradeCardManager::ClosePlan TradeCardManager::PlanClose(const QString& card) {
    const QStringList f = card.split(QLatin1Char('|'));
    const auto lots = [&](int field) {
        bool ok = false;
        // A missing or unreadable number counts as 0, so a card with fewer than twelve fields has
        // a total of 0 and gets the plan without orders.
        const long long value = f.value(field).trimmed().toLongLong(&ok);
        return ok ? value : 0;
    };
    const long long today = lots(9);
    const long long older = lots(10);
    const long long total = lots(11);
    ClosePlan plan;
    if (total == 0)
        return plan;
    // With 3 lots today, 2 older and a total of 7, 5 is less than 7, so cancelPending is set and
    // the legs are worked out for 5 lots; with a total of 5 it is false.
    plan.cancelPending = today + older < total;
    for (const ExchangeRules::CloseLeg& leg :
         ExchangeRules::WholePositionClose(f.value(1), today, older, today + older))
        plan.orders.push_back({leg.kp, leg.lots, leg.noConfirm});
    return plan;
}

bool TradeCardManager::LoadPlugin() {
    // Hidden first, so that the English interface or a failed load leaves the page hidden.
    pages_.SetQuotePageVisible(QString::fromLatin1(kCardPage), false);
    if (EnglishChosen())
        return false;
    const FailureTexts texts{QStringLiteral("加载交易卡组件失败,请检查安装程序是否完整!"),
                             QStringLiteral("加载交易卡组件失败！")};
    if (!Load(texts))
        return false;
    PrepareInitParam(false);
    QWidget* panel = pages_.LibraryPanel(QStringLiteral("pnlTradeCard"));
    LoadModule(panel);
    PanelResizeWatcher::Watch(panel,
                              [this] { SendToPlugin(nullptr, 0, PluginCommand::FitParent, 0); });
    pages_.SetQuotePageVisible(QString::fromLatin1(kCardPage), true);
    SetLoaded();
    const QByteArray way = GbkText::fromQString(records().EntrustWay());
    SendToPlugin(way.constData(), 0, PluginCommand::OrderChannel, 0);
    SendToPlugin(records().ContractListVariable(), 0, PluginCommand::ListAddress, 0);
    SendToPlugin(nullptr, 0, 1, 0);
    return true;
}

void TradeCardManager::PluginCallback(void* data, std::intptr_t length, int code,
                                      std::intptr_t flag) {
    switch (code) {
    case PluginService::SubscribeQuotes:
        // While the link is down the request is dropped, not kept for later.
        if (link_.IsLinkUp(1))
            link_.SubscribeContracts(CodesUpToEmpty(ModuleText(data, length)));
        break;
    case 0:
        if (data != nullptr)
            card_.TradeCardAction(static_cast<int>(flag), ModuleText(data, length));
        break;
    case ServerFunction::QueryHolds:
        if (data != nullptr && length > 0) {
            // A synchronous query's answer comes back to the card library too.
            const auto answer = link_.ForwardPluginRequest(data, static_cast<int>(length),
                                                           ServerFunction::QueryHolds,
                                                           static_cast<int>(flag), Marker);
            // The reply goes back under QueryHolds rather than the answer's own function number,
            // with the return code as the flag.
            if (answer)
                SendToPlugin(answer->body.data(), static_cast<std::intptr_t>(answer->body.size()),
                             ServerFunction::QueryHolds, answer->returnCode);
        }
        break;
    default:
        break;
    }
}
