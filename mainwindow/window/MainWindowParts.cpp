/*
 * Fills the table of factories from which the running program creates its workers, refresh
 * threads, quote cache, managers, price frame and login dialog. Nothing is created in standard()
 * itself: each lambda runs when the main window asks for that part, and the object then belongs to
 * the caller through a unique_ptr. Parts that report back get small lambdas over the window, which
 * look up the session, login or alarm object at the moment of the call.
 */
#include "MainWindowParts.h"

#include "AccountSession.h"
#include "ConditionClient.h"
#include "ConditionServer.h"
#include "FundAlarms.h"
#include "LoginDialogAdapter.h"
#include "MainLevelPriceFrame.h"
#include "MainLoginHost.h"
#include "TAlarmMng.h"
#include "TAutoCode.h"
#include "TBatchOrder.h"
#include "THqCache.h"
#include "TRCEntrustRefresh.h"
#include "TRCPriceGrid.h"
#include "TRCThreadManager.h"
#include "TRCThreadRefresh.h"
#include "TRealPL.h"
#include "TSoundManager.h"
#include "TfrmMain.h"
#include "TradeCardManager.h"
#include "TradeLinkSupervisor.h"

MainWindowParts MainWindowParts::standard() {
    MainWindowParts parts;
    parts.workerManager = [](TfrmMain& window) {
        // HandOver() and Reconnect() are evaluated while the manager is built, so the window's
        // links must exist by then; BuildParts makes them before InitializeMainWindow calls this
        // factory. The two lambdas are evaluated at each call, so a site or identity that changes
        // at login is seen.
        return std::make_unique<TRCThreadManager>(
            &window.Links().HandOver(), [&window] { return window.Login().ServerLogSiteNow(); },
            [&window] { return window.Login().ServerLogIdentityNow(); },
            window.Links().Reconnect());
    };
    parts.positionRefresh = [](IRefreshHost& pages) {
        return std::make_unique<TRCThreadRefresh>(pages);
    };
    parts.entrustRefresh = [](IRefreshHost& pages) {
        return std::make_unique<TRCEntrustRefresh>(pages);
    };
    parts.quoteCache = [] { return std::make_unique<THqCache>(); };
    parts.alarmManager = [](TfrmMain& window) -> std::unique_ptr<IAlarmManager> {
        // The folder is asked for on demand, because the manager is created with the window,
        // before the start-up step that sets up the account folder.
        return std::make_unique<TAlarmMng>([&window] { return window.Session().AccountFolder(); },
                                           [&window](const QString& line, int hintType) {
                                               window.Alarms().AlarmFired(line, hintType);
                                           });
    };
    parts.soundManager = [](TfrmMain& window) -> std::unique_ptr<ISoundManager> {
        return std::make_unique<TSoundManager>(
            [&window] { return window.Session().AccountFolder(); },
            [&window](const QString& line) { window.WriteLog(0, line); });
    };
    parts.priceGrid = [] { return std::make_unique<TRCPriceGrid>(); };
    parts.levelPriceFrame = [](QWidget* parent) -> std::unique_ptr<ILevelPriceFrame> {
        return std::make_unique<MainLevelPriceFrame>(parent);
    };
    parts.outsidePlugin =
        [](const QString& name,
           const OutsideLibraryRoles& roles) -> std::unique_ptr<IOutsidePluginManager> {
        // Names are matched exactly, including case. The stated return type is needed because the
        // branches return pointers to different classes.
        if (name == QLatin1String("ConditionClient"))
            return std::make_unique<ConditionClient>(roles.records, roles.messages, roles.controls,
                                                     roles.link, roles.pages, roles.profit);
        if (name == QLatin1String("ConditionServer"))
            return std::make_unique<ConditionServer>(roles.records, roles.messages, roles.controls,
                                                     roles.link, roles.pages);
        if (name == QLatin1String("TBatchOrder"))
            return std::make_unique<TBatchOrder>(roles.records, roles.messages, roles.pages,
                                                 roles.controls, roles.link);
        if (name == QLatin1String("TRealPL"))
            return std::make_unique<TRealPL>(roles.records, roles.messages, roles.pages,
                                             roles.controls, roles.link, roles.profit);
        if (name == QLatin1String("TAutoCode"))
            return std::make_unique<TAutoCode>(roles.records, roles.messages, roles.pages,
                                               roles.autoCode);
        if (name == QLatin1String("TradeCardManager"))
            return std::make_unique<TradeCardManager>(roles.records, roles.messages, roles.pages,
                                                      roles.link, roles.card);
        // An unknown name gives no manager, and that library is left out.
        return nullptr;
    };
    parts.loginDialog = [](TfrmMain& window) -> std::unique_ptr<ILoginDialog> {
        return std::make_unique<LoginDialogAdapter>(window);
    };
    return parts;
}
