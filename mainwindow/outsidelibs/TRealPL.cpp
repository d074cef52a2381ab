#include "TRealPL.h"

#include <QWidget>

#include "GbkText.h"
#include "IOutsideHost.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "uTranslation.h"

namespace {

constexpr int kRealEnglish = 1033;

} // namespace

TRealPL::TRealPL(IOutsideHost& host)
    : ModuleLibrary(host, QStringLiteral("TRealPL"), QString::fromLatin1(FileName),
                    QStringLiteral("RealPL")) {}

bool TRealPL::Bind() {
    QWidget* outer = host().LibraryPanel(QStringLiteral("pnlPL"));
    if (LType() == kRealEnglish) {
        if (outer)
            outer->hide();
        return false;
    }
    const FailureTexts texts{QStringLiteral("加载盈亏计算组件失败,请检查安装程序是否完整!"),
                             QStringLiteral("加载盈亏计算组件失败！")};
    if (!Load(texts)) {
        if (outer)
            outer->hide();
        return false;
    }
    PrepareInitParam(true);
    LoadModule(host().LibraryPanel(QStringLiteral("pnlRealPL")));
    if (outer) {
        outer->setFixedHeight(46);
        outer->show();
    }
    SetLoaded();
    const QByteArray way = GbkText::fromQString(host().EntrustWay());
    SendToPlugin(way.constData(), 0, PluginCommand::OrderChannel, 0);
    SendToPlugin(host().ContractListVariable(), 0, 4, 0);
    host().QueryFund();
    SendToPlugin(host().HedgeBoxVariable(), 0, 3, 0);
    return true;
}

void TRealPL::UpdateHoldProfit() {
    if (IsBound() && profits_ != nullptr)
        host().ShowHoldProfits(*profits_);
}

void TRealPL::PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) {
    switch (code) {
    case 0:
        storedText_ = ModuleText(data, length);
        break;
    case 1:
        profits_ = static_cast<const RealPLProfitList*>(data);
        UpdateHoldProfit();
        break;
    case 2:
        host().QueryFund();
        break;
    case 3:
        host().ShowFundLine(ModuleText(data, length));
        break;
    case ServerFunction::QueryHolds:
        if (data != nullptr && length > 0)
            host().ForwardPluginRequest(data, static_cast<int>(length), ServerFunction::QueryHolds,
                                        1, Marker);
        break;
    case PluginCommand::StayOnTop: // from the library: toggle it
        host().StayOnTopClick();
        break;
    case PluginService::SubscribeQuotes:
        if (host().IsLinkUp(1))
            host().SubscribeContracts(CodesUpToEmpty(ModuleText(data, length)));
        break;
    default:
        break;
    }
    (void)flag;
}
