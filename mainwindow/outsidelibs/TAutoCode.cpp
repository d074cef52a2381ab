#include "TAutoCode.h"

#include <QWidget>

#include "IOutsideHost.h"
#include "uTranslation.h"

namespace {

constexpr int kEnglish = 1033;

} // namespace

TAutoCode::TAutoCode(IOutsideHost& host)
    : ModuleLibrary(host, QStringLiteral("TAutoCode"), QString::fromLatin1(FileName),
                    QStringLiteral("AutoCode")) {}

bool TAutoCode::Bind() {
    if (LType() == kEnglish)
        return false;
    if (!Load({QString(), QStringLiteral("加载自动合约组件失败！")}))
        return false;
    PrepareInitParam(false);
    QWidget* panel = host().LibraryPanel(QStringLiteral("pnlautocode"));
    if (panel)
        panel->hide();
    LoadModule(panel);
    SetLoaded();
    SendToPlugin(host().ContractListVariable(), 0, 0, 0);
    return true;
}

void TAutoCode::PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) {
    switch (code) {
    case 0:
        secondWindow_ = static_cast<std::uint64_t>(flag);
        break;
    case 2:
        if (data != nullptr)
            host().SetEntrustCode(ModuleText(data, length).trimmed(), true);
        break;
    case 3: {
        const QString code = ModuleText(data, length).section(QLatin1Char(','), 0, 0).trimmed();
        if (code.isEmpty())
            break;
        host().SetEntrustCode(code, false);
        host().HideAutoCodePanel();
        host().QuickFillFromQuoteRow();
        break;
    }
    default:
        break;
    }
}
