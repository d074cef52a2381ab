/*
 * Builds the main window's menus, bars and clock steps, brings them in line with the session's
 * settings and carries out menu choices. BuildFrame has to come first, since ApplyFrameSettings
 * and MenuCommand use the menus and the bar it makes. MenuCommand finds the action by its item
 * name and passes the work to the view, the trade pages, other helpers or another method of the
 * window. Tick marks serve as state too, as in AgentModeOn. ApplyStayOnTop and
 * SetMainWindowTopmost change the same window flag, but only the first records the choice.
 */
#include <cstddef>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

#include "AccountSession.h"
#include "ControlTag.h"
#include "CoolBar.h"
#include "FollowUpOrders.h"
#include "FundAlarms.h"
#include "MainAccountServices.h"
#include "MainBankServices.h"
#include "MainFrameServices.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainWindowTimers.h"
#include "MessageHook.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "OutsideLibraryHost.h"
#include "ProxyClientList.h"
#include "QuotePages.h"
#include "StatusLine.h"
#include "StatusSounds.h"
#include "TQnFuMsgHint.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "TrayIconHandler.h"
#include "ViewOptions.h"
#include "WindowTransparency.h"
#include "uTranslation.h"

namespace {

// The hidden page items of pmMain; their tag names the page.
const char* const pageItems[] = {"mnuEntrust",   "mnuQueryEntrust",    "mnuQueryReal",
                                 "mnuQueryFund", "mnuQueryHold",       "mnuCurrents",
                                 "mnuBankZz",    "mniClearEntustInput"};

// An exact, case-sensitive match against the list above. MenuCommand then passes the item's tag,
// not its name, to the trade pages.
bool isPageItem(const QString& name) {
    for (const char* item : pageItems)
        if (name == QLatin1String(item))
            return true;
    return false;
}

} // namespace

void TfrmMain::BuildFrame() {
    // The menus come first because the shortcuts, the bands, the context menu and the frame below
    // all take parts of them.
    widgets_.menus = new MainMenus(this, *frame_);
    widgets_.menus->BuildToolBarMenus();
    // The trade menu's shortcuts ("=" for 撤单改价) work while the menu is closed.
    if (widgets_.tradePages)
        widgets_.menus->WatchShortcuts(widgets_.tradePages->pmTrade());
    // The bar and the transparency controls depend on each other: the bar is made empty, the
    // controls are made with it, and SetBands then puts the tool bars and those controls into it.
    clbrMain_ = new CoolBar(this);
    transparency_ = new WindowTransparency(*this, clbrMain_);
    clbrMain_->SetBands(widgets_.menus->tlbMenu(), widgets_.menus->tlbFast(),
                        {transparency_->chkAlphaBlend(), transparency_->trbAlphaBlend()});
    setMenuWidget(clbrMain_);
    // With this policy Qt sends customContextMenuRequested instead of calling contextMenuEvent.
    // Its point is relative to the window, so it is mapped to the screen before the menu pops up
    // there.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { widgets_.menus->pmMain()->popup(mapToGlobal(at)); });

    // splPrice_ must have two panes by now: Qt keeps handle(0) hidden, and handle(1) is the one
    // between the first pane and the second.
    frame_->Build(ViewWidgets{this, clbrMain_, widgets_.menus->tlbFast(),
                              widgets_.status->pnlEntrustBackInfo(), widgets_.status->pnlBottom(),
                              widgets_.pricePages, splPrice_->handle(1)},
                  widgets_.status->Clocks());
    widgets_.sounds = frame_->Sounds();

    connect(&timers_->tmrQuotation(), &QTimer::timeout, this,
            [this] { frame_->Sounds()->QuotationTick(timers_->tmrQuotation()); });
    // Follow-up order time-outs (every third tick) come with the follow-up orders.
    timers_->setSystemSteps({
        [this](int) { widgets_.status->ExchangeClockTick(); },
        [this](int) { widgets_.status->MessagePopupTick(); },
        [this](int) {
            // Read anew at each tick, so a change to the lock choice or its seconds counts from
            // the next tick on.
            const TROperator& record = session_->Operator().record();
            if (record.UseAutoLock)
                frame_->Hook()->IdleTick(record.AutoLockSeconds);
        },
        [this](int) { widgets_.status->EntrustHintTick(); },
        [this](int) {
            links_->ReportOverdueOrders();
            // The follow-up orders can be missing when a tick comes; overdue orders are reported
            // either way.
            if (orders_->FollowUps())
                orders_->FollowUps()->CheckFollowUpTimeouts();
        },
    });
}

void TfrmMain::ApplyFrameSettings() {
    // The session must have its settings before this is called, as the reference is taken without
    // a test.
    const TradeSettings& settings = *session_->Settings();
    frame_->Sounds()->ApplySettings(settings);
    timers_->applyQuoteSound(settings.UseQuoSound);
    // setChecked does not emit triggered, so marking these items is not the same as clicking them.
    // ApplyViewOptions below gives the same three settings to the view.
    widgets_.menus->item(QStringLiteral("NShowInfoHint"))->setChecked(settings.ShowInfoHint);
    widgets_.menus->item(QStringLiteral("NShowStatus"))->setChecked(settings.ShowStatus);
    widgets_.menus->item(QStringLiteral("mniShowToolBar"))->setChecked(settings.ShowToolBar);
    frame_->View()->ApplyViewOptions(settings.ShowInfoHint, settings.ShowStatus,
                                     settings.ShowToolBar);
    // The click turns the mark back to the setting and locks or frees the bar.
    QAction* lockItem = widgets_.menus->item(QStringLiteral("mniLockTB"));
    // With LockToolBar on, the item is first unticked and trigger() flips it to ticked; with it
    // off, the flip goes the other way. Marking the setting itself here would end on the opposite
    // state.
    lockItem->setChecked(!settings.LockToolBar);
    lockItem->trigger();
    widgets_.menus->item(QStringLiteral("NSelfExchPriceSelect"))
        ->setVisible(settings.EnableExchCode);
    // A width below 1 would leave no menu to click: the bar keeps its own then. A narrower
    // width than its menus need would hide the last of them, also when their captions or
    // font change later: the bar takes at least the width, and what its menus need.
    if (settings.MainMenuW > 0)
        widgets_.menus->tlbMenu()->setMinimumWidth(settings.MainMenuW);
}

void TfrmMain::MenuCommand(const QString& itemName) {
    QAction* item = widgets_.menus->item(itemName);
    // The tick is taken as the wanted state and is not flipped here: NShowStatus arriving unticked
    // calls ShowStatus(false). A name without an action counts as unticked.
    const bool ticked = item != nullptr && item->isChecked();
    // The first matching name ends the search, and a name without a branch does nothing. Branches
    // that also ask isVisible() ignore the choice while the main window is hidden.
    if (itemName == u"NShowPrice")
        frame_->View()->ShowPrice(ticked);
    else if (itemName == u"NShowInfoHint")
        frame_->View()->ShowInfoHint(ticked);
    else if (itemName == u"NShowStatus")
        frame_->View()->ShowStatus(ticked);
    else if (itemName == u"mniShowToolBar")
        frame_->View()->ShowToolBar(ticked);
    else if (itemName == u"mniLockTB") {
        // The view and the bar each take the lock state, so both calls must stay together.
        frame_->View()->LockToolBar(ticked);
        clbrMain_->SetLocked(ticked);
    } else if (itemName == u"mnuFlash")
        widgets_.tradePages->mnuFlashClick(true);
    else if (isPageItem(itemName) && item != nullptr)
        widgets_.tradePages->mnuEntrustClick(static_cast<int>(ControlTag::tag(item)));
    else if (itemName == u"NShowSysMsg")
        OpenSystemMessages(0);
    else if (itemName == u"mniNEntrustLog")
        OpenEntrustLog();
    else if (itemName == u"NLockScreen")
        account_->NLockScreenClick();
    else if (itemName == u"NChangePass" && isVisible())
        account_->NChangePassClick();
    else if (itemName == u"mniNSetIdentityInfo" && isVisible())
        account_->mniNSetIdentityInfoClick();
    else if (itemName == u"mniNPreService" && isVisible())
        bank_->mniNPreServiceClick();
    else if (itemName == u"NUpdate")
        StartOnlineUpdate();
    else if (itemName == u"mniNExit")
        close();
    else if (itemName == u"mniSetProxy")
        proxyClients_->OpenProxyClientList();
    else if (itemName == u"mniNCommEntrust")
        mniNCommEntrustClick();
    else if (itemName == u"mniNCombineTrade")
        mniNCombineTradeClick();
    else if (itemName == u"NNormalEntrust")
        NNormalEntrustClick();
    else if (itemName == u"NPriceLink")
        NPriceLinkClick();
    else if (itemName == u"mniNQueryHisData")
        mniNQueryHisDataClick();
    else if (itemName == u"NShowCodeBailInfo")
        NShowCodeBailInfoClick();
    else if (itemName == u"NSelfPriceSelect")
        OpenOwnListDialog(QuotePages::OwnSingle);
    else if (itemName == u"mniNSelfArbiPriceSelect" && item != nullptr && item->isVisible())
        OpenOwnListDialog(QuotePages::OwnArbit);
    else if (itemName == u"NSelfExchPriceSelect")
        NSelfExchPriceSelectClick();
    else if (itemName == u"mniNPersonLink")
        mniNPersonLinkClick();
    else if (itemName == u"mniNAbout")
        mniNAboutClick();
    else if (itemName == u"NEntrustConfig")
        NEntrustConfigClick();
    else if (itemName == u"NHexlune" || itemName == u"NQuickModel")
        OpenShortcutEditor(itemName == u"NQuickModel");
    else if (itemName == u"mniNMenuHotKey")
        mniNMenuHotKeyClick();
    else if (itemName == u"NHelp")
        NHelpClick();
    else if (itemName == u"mniMiniEntrust")
        minis_->mniMiniEntrustClick();
    else if (itemName == u"minNAlarm")
        alarms_->OpenSettings();
    else if (itemName == u"mniAlarmQuery")
        alarms_->ShowRecords();
}

void TfrmMain::ApplyStayOnTop(bool onTop) {
    session_->Operator().record().StayOnTop = onTop ? 1 : 0;
    // Asked before the flag changes, because afterwards isVisible() would be false in any case. A
    // window that was hidden before must stay hidden.
    const bool showing = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing the flag hides the window; it stays where it was.
    if (showing)
        show();
    // Told last, when the window has its new flag and is showing again if it was before.
    outside_->StayOnTopChanged(onTop);
}

TrayIconHandler* TfrmMain::TrayHandler() const {
    return frame_->TrayHandler();
}

bool TfrmMain::AgentModeOn() const {
    // mniNCombineTradeClick sets this tick from the result of its load, so a failed load leaves it
    // off. Before the menus exist the answer is false.
    const QAction* item =
        widgets_.menus ? widgets_.menus->item(QStringLiteral("mniNCombineTrade")) : nullptr;
    return item != nullptr && item->isChecked();
}

bool TfrmMain::MiniToTray() const {
    // Without loaded settings the answer is false.
    return session_->Settings() && session_->Settings()->MiniToTray;
}

// Leaves the operator record and outside_ alone, unlike ApplyStayOnTop. With StayOnTop recorded as
// 1, a call with false lowers the window while the record still says 1.
void TfrmMain::SetMainWindowTopmost(bool topmost) {
    const bool showing = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // Changing the flag hides the window; it stays where it was.
    if (showing)
        show();
}
