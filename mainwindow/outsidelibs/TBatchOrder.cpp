/*
 * Hosts the batch-order library in its trade page and answers its requests. Bind loads it, shows
 * the page and then sends the host's settings and list addresses; afterwards PluginCallback serves
 * the codes it knows and forwards other positive ones over the link. Answers go back through
 * SendToPlugin while the library is still inside its own callback, so the library is re-entered.
 * Quotes flow only after a SubscribeQuotes message with a text has set wantsQuotes_.
 */
#include "TBatchOrder.h"

#include <QStringList>

#include "GbkText.h"
#include "ILibraryPages.h"
#include "IOutsideLink.h"
#include "IOutsideMessages.h"
#include "IOutsideRecords.h"
#include "IOutsideWindowControls.h"
#include "PanelResizeWatcher.h"
#include "PluginHostCodes.h"
#include "THqData.h"
#include "TROperator.h"
#include "uTranslation.h"

namespace {

constexpr const char* kBatchPage = "tsBatch";

} // namespace

TBatchOrder::TBatchOrder(IOutsideRecords& records, IOutsideMessages& messages, ILibraryPages& pages,
                         IOutsideWindowControls& controls, IOutsideLink& link)
    : ModuleLibrary(records, messages, QStringLiteral("TBatchOrder"), QString::fromLatin1(FileName),
                    QStringLiteral("BatchOrder")),
      pages_(pages), controls_(controls), link_(link) {}

bool TBatchOrder::Bind() {
    const TROperator* record = records().OperatorRecord();
    const bool allowed = record && record->BatchOrderRight != 0 && !EnglishChosen();
    // Hidden before the checks, so each failing return below leaves the page hidden.
    pages_.SetTradePageVisible(QString::fromLatin1(kBatchPage), false);
    if (!allowed)
        return false;
    const FailureTexts texts{QStringLiteral("加载批量下单组件失败,请检查安装程序是否完整!"),
                             QStringLiteral("加载批量下单组件失败！")};
    if (!Load(texts))
        return false;
    PrepareInitParam(false);
    QWidget* panel =
        pages_.TradePagePanel(QString::fromLatin1(kBatchPage), QStringLiteral("pnlBatchOrder"));
    LoadModule(panel);
    // The watcher lives as long as the panel, so the captured `this` must still exist whenever the
    // panel is resized. A resize before SetLoaded or after Unbind is dropped by SendToPlugin.
    PanelResizeWatcher::Watch(panel,
                              [this] { SendToPlugin(nullptr, 0, PluginCommand::FitParent, 0); });
    pages_.SetTradePageVisible(QString::fromLatin1(kBatchPage), true);
    SetLoaded();
    const QByteArray way = GbkText::fromQString(records().EntrustWay());
    SendToPlugin(way.constData(), 0, PluginCommand::OrderChannel, 0);
    // The module protocol sends the entrust page's code as a command.
    SendToPlugin(nullptr, 0, PluginService::ShowEntrustPage, 0);
    // The flag tells apart the two lists sent under one command: 0 for the shortcuts, 1 for the
    // quick mode list.
    SendToPlugin(records().ShortcutListVariable(), 0, PluginCommand::ShortcutList, 0);
    SendToPlugin(records().QuickModeListVariable(), 0, PluginCommand::ShortcutList, 1);
    SendToPlugin(records().StatusColoursAddress(), 17, PluginCommand::StatusColours, 0);
    SendToPlugin(records().TradingCodeListVariable(), 0, PluginCommand::ListAddress, 0);
    SendToPlugin(records().ContractListVariable(), 0, PluginCommand::ListAddress, 1);
    return true;
}

void TBatchOrder::ForwardQuote(const THqData& quote) {
    if (WantsQuotes())
        SendToPlugin(&quote, sizeof quote, PluginCommand::Quote, 0);
}

void TBatchOrder::AnswerContract(const QString& text) {
    QString answer = text;
    // Texts of up to four characters are echoed unchanged. A longer "ab1234" is looked up as
    // ",AB1234,", which matches the row "x,ab1234,y" but not "x,ab12345,y"; the code must have a
    // comma on each side in the row. Without a match the text itself goes back.
    if (text.size() > 4) {
        const auto* contracts = static_cast<const QStringList*>(records().ContractListVariable());
        const QString wanted = QLatin1Char(',') + text.toUpper() + QLatin1Char(',');
        for (const QString& row : contracts ? *contracts : QStringList()) {
            if (row.toUpper().contains(wanted)) {
                answer = row;
                break;
            }
        }
    }
    const QByteArray gbk = GbkText::fromQString(answer);
    SendToPlugin(gbk.constData(), gbk.size(), PluginService::QuoteOfContract, 0);
}

void TBatchOrder::PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) {
    switch (code) {
    case PluginService::QuoteOfContract:
        if (data != nullptr)
            AnswerContract(ModuleText(data, length));
        return;
    case PluginCommand::StayOnTop: // from the library: toggle it

        controls_.StayOnTopClick();
        return;
    case PluginService::SubscribeQuotes: {
        const QString text = ModuleText(data, length);
        // "canrecv" switches quotes on without subscribing, as does a text of blanks; an empty
        // text or null data switches them off.
        if (text != QLatin1String("canrecv") && !text.trimmed().isEmpty())
            link_.SubscribeContract(text.trimmed());
        // The lock covers receiveText_; wantsQuotes_ is atomic because WantsQuotes reads it
        // without the lock.
        std::lock_guard lock(receiveTextLock_);
        receiveText_ = text;
        wantsQuotes_ = !text.isEmpty();
        return;
    }
    case PluginService::ShowContract:
        controls_.SelectQuoteRow(ModuleText(data, length).trimmed());
        return;
    case PluginService::PluginMessage:
        messages().PluginMessage(static_cast<int>(flag), ModuleText(data, length));
        return;
    case PluginService::RefreshTradePage:
        pages_.RefreshTradePage();
        return;
    case PluginService::MessageLineSuccess:
        messages().ShowReturnMessage(1, ModuleText(data, length));
        return;
    case PluginService::MessageLineError:
        messages().ShowReturnMessage(0, ModuleText(data, length));
        return;
    default:
        break;
    }
    // Codes not handled above reach the link only when they are positive and carry a payload;
    // other unknown ones end here.
    if (code > 0 && data != nullptr && length > 0) {
        const auto answer = link_.ForwardPluginRequest(data, static_cast<int>(length), code,
                                                       static_cast<int>(flag), Marker);
        if (answer)
            SendToPlugin(answer->body.data(), static_cast<std::intptr_t>(answer->body.size()),
                         answer->functionNo, answer->returnCode);
    }
}
