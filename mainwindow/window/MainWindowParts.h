#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "IAlarmManager.h"
#include "ILevelPriceFrame.h"
#include "ILoginDialog.h"
#include "IOutsidePluginManager.h"
#include "IPriceGrid.h"
#include "IQuoteCache.h"
#include "IRefreshThread.h"
#include "ISoundManager.h"
#include "IWorkerManager.h"
#include "OutsideLibraryRoles.h"

class IRefreshHost;
class TfrmMain;
class QWidget;

// The parts the main window creates while it is being created, each behind its
// interface. A factory that is empty, or returns nothing, leaves that part out: the
// window then goes on without it. Tests hand in recording parts.
struct MainWindowParts {
    std::function<std::unique_ptr<IQuoteCache>()> quoteCache;
    // The quote, return and answer workers hand their window work to `window`; the
    // server-log sender asks it for the login site and the reporting account.
    std::function<std::unique_ptr<IWorkerManager>(TfrmMain& window)> workerManager;
    // Positions and funds, and the order list, refreshing the trade pages.
    std::function<std::unique_ptr<IRefreshThread>(IRefreshHost& pages)> positionRefresh;
    std::function<std::unique_ptr<IRefreshThread>(IRefreshHost& pages)> entrustRefresh;
    std::function<std::unique_ptr<IPriceGrid>()> priceGrid;
    // By manager name: "TBatchOrder", "TRealPL", "TAutoCode", "ConditionServer",
    // "ConditionClient", "TradeCardManager"; `roles` the main window as they see it.
    std::function<std::unique_ptr<IOutsidePluginManager>(const QString& name,
                                                         const OutsideLibraryRoles& roles)>
        outsidePlugin;
    std::function<std::unique_ptr<ISoundManager>(TfrmMain& window)> soundManager;
    std::function<std::unique_ptr<IAlarmManager>(TfrmMain& window)> alarmManager;
    std::function<std::unique_ptr<ILevelPriceFrame>(QWidget* parent)> levelPriceFrame;
    // The login dialog over the window.
    std::function<std::unique_ptr<ILoginDialog>(TfrmMain& window)> loginDialog;

    // The program's parts: the login dialog, the workers, the refresh threads, the quote
    // cache and the quote-grid object.
    static MainWindowParts standard();
};
