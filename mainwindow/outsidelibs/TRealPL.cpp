/*
 * Loads the profit library into its panel and passes its figures to the profit host. The library
 * hands over the address of its profit list with callback code 1, and UpdateHoldProfit can then
 * show that list again at a later time while the library is bound. Fund lines pass straight
 * through to the host and are not stored.
 */
#include "TRealPL.h"

#include <QWidget>

#include "GbkText.h"
#include "ILibraryPages.h"
#include "IOutsideLink.h"
#include "IOutsideRecords.h"
#include "IOutsideWindowControls.h"
#include "IProfitHost.h"
#include "PluginHostCodes.h"
#include "ServerFunctions.h"
#include "uTranslation.h"

TRealPL::TRealPL(IOutsideRecords& records, IOutsideMessages& messages, ILibraryPages& pages,
                 IOutsideWindowControls& controls, IOutsideLink& link, IProfitHost& profit)
    : ModuleLibrary(records, messages, QStringLiteral("TRealPL"), QString::fromLatin1(FileName),
                    QStringLiteral("RealPL")),
      pages_(pages), controls_(controls), link_(link), profit_(profit) {}

bool TRealPL::Bind() {
    QWidget* outer = pages_.LibraryPanel(QStringLiteral("pnlPL"));
    // The outer panel is hidden on both failing returns and shown only after the module has been
    // loaded.
    if (EnglishChosen()) {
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
    LoadModule(pages_.LibraryPanel(QStringLiteral("pnlRealPL")));
    if (outer) {
        outer->setFixedHeight(46);
        outer->show();
    }
    // Must come before the sends and the fund query, because until then the library's callbacks
    // are dropped as well.
    SetLoaded();
    const QByteArray way = GbkText::fromQString(records().EntrustWay());
    SendToPlugin(way.constData(), 0, PluginCommand::OrderChannel, 0);
    SendToPlugin(records().ContractListVariable(), 0, 4, 0);
    profit_.QueryFund();
    SendToPlugin(records().HedgeBoxVariable(), 0, 3, 0);
    return true;
}

void TRealPL::UpdateHoldProfit() {
    // Unbind leaves profits_ set, so the bound check is what keeps a freed library's list from
    // being read.
    if (IsBound() && profits_ != nullptr)
        profit_.ShowHoldProfits(*profits_);
}

void TRealPL::PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) {
    switch (code) {
    case 0:
        storedText_ = ModuleText(data, length);
        break;
    case 1:
        // Only the address is kept, so the library must keep the list alive; a null makes
        // UpdateHoldProfit do nothing.
        profits_ = static_cast<const RealPLProfitList*>(data);
        UpdateHoldProfit();
        break;
    case 2:
        profit_.QueryFund();
        break;
    case 3:
        profit_.ShowFundLine(ModuleText(data, length));
        break;
    case ServerFunction::QueryHolds:
        if (data != nullptr && length > 0)
            link_.ForwardPluginRequest(data, static_cast<int>(length), ServerFunction::QueryHolds,
                                       1, Marker);
        break;
    case PluginCommand::StayOnTop: // from the library: toggle it
        controls_.StayOnTopClick();
        break;
    case PluginService::SubscribeQuotes:
        if (link_.IsLinkUp(1))
            link_.SubscribeContracts(CodesUpToEmpty(ModuleText(data, length)));
        break;
    default:
        break;
    }
    (void)flag;
}
