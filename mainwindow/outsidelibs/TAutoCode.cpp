/*
 * Loads the contract-code library into a hidden panel and turns its callbacks into calls on the
 * auto-code host. Bind sets the loaded flag before it sends the contract list, since SendToPlugin
 * drops whatever comes earlier.
 */
#include "TAutoCode.h"

#include <QWidget>

#include "IAutoCodeHost.h"
#include "ILibraryPages.h"
#include "IOutsideRecords.h"
#include "uTranslation.h"

TAutoCode::TAutoCode(IOutsideRecords& records, IOutsideMessages& messages, ILibraryPages& pages,
                     IAutoCodeHost& autoCode)
    : ModuleLibrary(records, messages, QStringLiteral("TAutoCode"), QString::fromLatin1(FileName),
                    QStringLiteral("AutoCode")),
      pages_(pages), autoCode_(autoCode) {}

bool TAutoCode::Bind() {
    if (EnglishChosen())
        return false;
    // The empty first text means that a missing file is passed over without a log entry.
    if (!Load({QString(), QStringLiteral("加载自动合约组件失败！")}))
        return false;
    PrepareInitParam(false);
    QWidget* panel = pages_.LibraryPanel(QStringLiteral("pnlautocode"));
    if (panel)
        panel->hide();
    LoadModule(panel);
    SetLoaded();
    SendToPlugin(records().ContractListVariable(), 0, 0, 0);
    return true;
}

void TAutoCode::PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) {
    switch (code) {
    case 0:
        secondWindow_ = static_cast<std::uint64_t>(flag);
        break;
    case 2:
        if (data != nullptr)
            autoCode_.SetEntrustCode(ModuleText(data, length).trimmed(), true);
        break;
    case 3: {
        // "a1,x,y" gives "a1"; a leading comma or null data gives an empty code, and the message
        // is ignored.
        const QString code = ModuleText(data, length).section(QLatin1Char(','), 0, 0).trimmed();
        if (code.isEmpty())
            break;
        autoCode_.SetEntrustCode(code, false);
        autoCode_.HideAutoCodePanel();
        autoCode_.QuickFillFromQuoteRow();
        break;
    }
    default:
        break;
    }
}
