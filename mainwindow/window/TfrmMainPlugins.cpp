/*
 * Switches order entry between the built-in panel, the general entrust window and the agent
 * window, the last two being loaded modules. CreatePluginHost has to run first, as it sets up the
 * host that loads and unloads them. The two opening clicks unload what is there, raise the mode on
 * plugins_, load the module and then set mode and menu tick to the result. AfterPluginsUnloaded
 * brings the built-in panel back. Mode and tick must agree: GiveKeysToOrderEntry goes by the mode,
 * ShowProfitPanelForMode by the tick.
 */
#include <functional>

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "AccountSession.h"
#include "EntrustPlugins.h"
#include "GbkText.h"
#include "MainLoginHost.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainPluginServices.h"
#include "MainQuotePages.h"
#include "MessageBoxService.h"
#include "MessageLines.h"
#include "MessageTitles.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OutsideLibraryHost.h"
#include "PanelResizeWatcher.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"
#include "PluginInterface.h"
#include "ShortcutLists.h"
#include "TRealPL.h"
#include "TfrmMain.h"
#include "TfrmPriceLink.h"
#include "TradeIniFile.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "WindowMessageIds.h"
#include "uTranslation.h"

namespace {

// The designed width of the order-panel area with the built-in panel.
constexpr int kBuiltInPanelWidth = 181;
// The general entrust window's place: its lists' longest items ("5 GTD 指定日期前有效", in
// English "4 GTC Good till cancelled") need more room than designed to show whole in the
// fonts the program finds here; the trade pages beside it give it up.
constexpr int kGeneralEntrustWidth = 240;
constexpr int kEnglishGeneralEntrustWidth = 262;

// The general entrust window's place in the order-panel area: where the built-in panel
// stood, above the real-time P/L line, which the window would otherwise cover.
QWidget* GeneralEntrustSlot(QWidget& side, QWidget& builtIn, const std::function<void()>& resized) {
    constexpr auto kName = "pnlCommEntrust";
    // Later openings find the slot made before, so the layout holds one slot and the resize watch
    // is set once.
    if (auto* slot = side.findChild<QWidget*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return slot;
    auto* slot = new QWidget(&side);
    slot->setObjectName(QLatin1String(kName));
    slot->hide();
    auto* layout = static_cast<QBoxLayout*>(side.layout());
    // The slot goes right after the built-in panel with stretch 1: if that panel is item 0, the
    // slot becomes item 1. The cast above requires side to have a box layout.
    layout->insertWidget(layout->indexOf(&builtIn) + 1, slot, 1);
    // The window follows its place as the main window's size changes.
    PanelResizeWatcher::Watch(slot, resized);
    return slot;
}

} // namespace

void TfrmMain::CreatePluginHost() {
    // Held in a member because the host is given this one object for all six of its roles, and it
    // must still exist after this function returns.
    pluginServices_ =
        std::make_unique<MainPluginServices>(*this, *this, widgets_, *lines_, *session_, *links_,
                                             orders_->Checks(), *shortcuts_, *quotes_, *plugins_);
    MainPluginServices& services = *pluginServices_;
    plugins_->SetHost(std::make_unique<PluginHost>(
        PluginHostRoles{services, services, services, services, services, services},
        session_->UserInfo(), plugins_->InitParam()));
    // isChecked() stays false on an action that is not checkable, so the ticks set after loading
    // would tell AgentModeOn and ShowProfitPanelForMode nothing.
    for (const char* name : {"mniNCommEntrust", "mniNCombineTrade"})
        if (QAction* item = widgets_.menus ? widgets_.menus->item(QLatin1String(name)) : nullptr)
            item->setCheckable(true);
}

void TfrmMain::ClearPluginEntry() {
    plugins_->SendCommand(PluginCommand::ClearOrRefresh);
}

bool TfrmMain::OpenGeneralEntrustForParked() {
    if (!plugins_->GeneralEntrustLoaded())
        mniNCommEntrustClick();
    // The click gives no result and may refuse, for example while the main window is hidden, so
    // plugins_ is asked afterwards what it holds.
    return plugins_->HasModule();
}

void TfrmMain::GiveKeysToOrderEntry() {
    if (plugins_->AgentMode())
        return;
    if (!plugins_->GeneralMode()) {
        if (widgets_.orderPanel->isVisible())
            widgets_.orderPanel->FocusDefaultEntryField();
        return;
    }
    // In general mode the keys go to the first visible direct child of the slot. With no slot, or
    // no such child, the focus stays where it is.
    auto* slot = findChild<QWidget*>(QStringLiteral("pnlCommEntrust"));
    for (QWidget* entry : slot != nullptr
                              ? slot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                              : QList<QWidget*>())
        if (entry->isVisible()) {
            entry->setFocus(Qt::ShortcutFocusReason);
            return;
        }
}

void TfrmMain::mniNCommEntrustClick() {
    QAction* item = widgets_.menus->item(QStringLiteral("mniNCommEntrust"));
    // Clicking a checkable item flips its tick even when nothing gets opened, so the tick is set
    // back to the real state. With the window already loaded, the click unticks the item and
    // setChecked(true) ticks it again.
    if (!isVisible() || item == nullptr || !item->isVisible() || plugins_->GeneralEntrustLoaded()) {
        if (item)
            item->setChecked(plugins_->GeneralEntrustLoaded());
        // Chosen again, the window takes the keys.
        if (isVisible() && plugins_->GeneralEntrustLoaded())
            GiveKeysToOrderEntry();
        return;
    }
    // Unloading comes before the steps below, because AfterPluginsUnloaded shows the built-in
    // panel, frees the width, hides the slot and lowers both modes. Run after them, it would undo
    // them.
    plugins_->Host()->UnloadPluginModules(QLatin1String(PluginHost::kClearAll));
    PlaceEntrustPanel(false);
    QWidget* panel = widgets_.orderSide;
    panel->setFixedWidth(TranslationEnabled() ? kEnglishGeneralEntrustWidth : kGeneralEntrustWidth);
    QWidget* slot =
        GeneralEntrustSlot(*panel, *widgets_.orderPanel, [this] { plugins_->Resize(); });
    widgets_.orderPanel->hide();
    slot->show();
    // Laid out now, so that the window fits its place from the start.
    panel->layout()->activate();
    // The window asks its first questions while it loads: their answers must find it.
    plugins_->SetGeneralMode(true);
    const bool loaded =
        plugins_->Host()->LoadPluginModule(QLatin1String(EntrustPlugins::kGeneralEntrustFile),
                                           QLatin1String(kModuleCommEntrust), slot);
    item->setChecked(loaded);
    plugins_->SetGeneralMode(loaded);
    // A failed load takes back the steps above: the slot goes, the built-in panel returns, and the
    // width falls from 240, or 262 with translation on, to 181.
    if (!loaded) {
        slot->hide();
        widgets_.orderPanel->show();
        panel->setFixedWidth(kBuiltInPanelWidth);
    }
    widgets_.tradePages->setCurrentIndex(TradeQueryPages::PageEntrust);
    // A window loaded while the trade link is down was not there when the link dropped, so it is
    // told now.
    if (loaded && !links_->IsLinkUp(0))
        plugins_->Host()->SendCommand(nullptr, 0, PluginCommand::TradeLinkState, 0);
    ShowProfitPanelForMode();
}

void TfrmMain::mniNCombineTradeClick() {
    QAction* item = widgets_.menus->item(QStringLiteral("mniNCombineTrade"));
    if (!isVisible() || item == nullptr || !item->isVisible() ||
        plugins_->IsPluginLoaded(QLatin1String(EntrustPlugins::kAgentEntrustFile))) {
        if (item)
            item->setChecked(
                plugins_->IsPluginLoaded(QLatin1String(EntrustPlugins::kAgentEntrustFile)));
        return;
    }
    // Tested before anything is unloaded, so a refusal leaves the present order entry as it is and
    // only takes back the tick.
    if (!links_->IsLinkUp(0)) {
        item->setChecked(false);
        MessageBoxService::current().show(
            this, TransText(QStringLiteral("交易服务器断开连接，请稍候重试！"), '0'),
            TransText(MessageTitles::operationHint(), '0'), MessageButtons::Ok,
            MessageIcon::Warning);
        return;
    }
    plugins_->Host()->UnloadPluginModules(QLatin1String(PluginHost::kClearAll));
    PlaceEntrustPanel(false);
    QWidget* centre = widgets_.tradeArea;
    // The window asks for its groups while it loads: the answer must find it.
    plugins_->SetAgentMode(true);
    const bool loaded =
        plugins_->Host()->LoadPluginModule(QLatin1String(EntrustPlugins::kAgentEntrustFile),
                                           QLatin1String(kModuleCombineEntrust), centre);
    item->setChecked(loaded);
    plugins_->SetAgentMode(loaded);
    ShowProfitPanelForMode();
    // The level frame follows the box into the agent window too.
    quotes_->chkShowLevelPriceClick();
}

void TfrmMain::NNormalEntrustClick() {
    if (!isVisible())
        return;
    // Read before the unload: once AfterPluginsUnloaded has shown the panel, isHidden() can no
    // longer tell that another window had taken its place.
    const bool putAway = widgets_.orderPanel->isHidden();
    plugins_->Host()->UnloadPluginModules(QLatin1String(PluginHost::kClearAll));
    widgets_.tradePages->setCurrentIndex(TradeQueryPages::PageEntrust);
    widgets_.tradePages->mniNRefreshClick();
    if (EnglishChosen())
        ApplyEnglishLayout();
    // The panel comes back with the settings as they stand in the file.
    if (!session_->AccountFolder().isEmpty() && QFile::exists(session_->TradeIni().path()))
        LoadTradeSettings();
    // Its contract's figures are as old as the general window's stay.
    if (putAway)
        RecheckPanelContract();
    ShowProfitPanelForMode();
    // The focus is set in a later pass of the event loop, when the changes above are done. The
    // pointers are tested there because the panel may be gone by that time.
    QTimer::singleShot(0, this, [this] {
        if (widgets_.orderPanel && widgets_.orderPanel->cbbEntrustCode)
            widgets_.orderPanel->cbbEntrustCode->setFocus();
    });
}

void TfrmMain::ShowProfitPanelForMode() {
    TRealPL* realPL = outside_->RealPLLibrary();
    // Without a bound library the panel stays as it is and no fund query goes out.
    if (realPL == nullptr || !realPL->IsBound())
        return;
    QWidget* panel = findChild<QWidget*>(QStringLiteral("pnlPL"));
    const QAction* agent = widgets_.menus->item(QStringLiteral("mniNCombineTrade"));
    // With the agent tick on, the method ends here, so neither the fund query nor the command to
    // the library is sent. Callers must therefore set the tick first.
    if (agent != nullptr && agent->isChecked()) {
        if (panel)
            panel->hide();
        return;
    }
    if (panel)
        panel->show();
    links_->Receiving().QueryFund();
    realPL->SendToPlugin(nullptr, 0, 1, 0);
}

void TfrmMain::AfterPluginsUnloaded() {
    for (const char* name : {"mniNCombineTrade", "mniNCommEntrust"})
        if (QAction* item = widgets_.menus->item(QLatin1String(name)))
            item->setChecked(false);
    plugins_->SetGeneralMode(false);
    plugins_->SetAgentMode(false);
    if (!session_->AccountFolder().isEmpty())
        session_->TradeIni().CreateTradeIni();
    if (QWidget* panel = widgets_.orderSide) {
        // setFixedWidth had set the minimum and the maximum to one number, such as 240 for both.
        // Both limits have to be lifted before the area can change its width again.
        panel->setMinimumWidth(0);
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (auto* slot = findChild<QWidget*>(QStringLiteral("pnlCommEntrust")))
        slot->hide();
    widgets_.orderPanel->show();
    SetEntrustPanelStyle();
    // Cleared first; in the other order the own account would be dropped again straight after
    // being added.
    links_->Restore().ClearPushAccounts();
    links_->Restore().AddOwnPushAccount();
}

void TfrmMain::UnionAccessDone(const QByteArray& authId) {
    // Built from pointer and length, so a zero byte inside the id does not cut it short.
    session_->SetUnionAuthId(
        std::string(authId.constData(), static_cast<std::size_t>(authId.size())));
    unifiedLogin_ = true;
    // Posted last, so the login step finds both the id and the flag already set.
    PostToMainWindow(MsgLoginStep, MessageTag(), 0);
}

void TfrmMain::NPriceLinkClick() {
    if (!isVisible())
        return;
    TfrmPriceLink dialog(this);
    dialog.setStayOnTop(StayOnTop());
    dialog.SetAccountFolder(session_->AccountFolder());
    // 1 is QDialog::Accepted; after any other result nothing is reloaded.
    if (dialog.exec() != 1)
        return;
    LoadPriceLinkSettings();
    // The built-in panel has reloaded through the call above; the plugins hear of the new settings
    // through this command.
    plugins_->SendCommand(PluginCommand::ReloadSettings);
}
