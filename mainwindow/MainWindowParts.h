#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "IAlarmManager.h"
#include "ILevelPriceFrame.h"
#include "ILoginDialog.h"
#include "IOutsidePluginManager.h"
#include "IPriceGrid.h"
#include "IQuoteCache.h"
#include "IRefreshThread.h"
#include "ISoundManager.h"
#include "IWorkerManager.h"

class QWidget;

// The parts the main window creates while it is being created, each behind its
// interface. A factory that is empty, or returns nothing, leaves that part out: the
// window then goes on without it. Tests hand in recording parts.
struct MainWindowParts {
    std::function<std::unique_ptr<IQuoteCache>()> quoteCache;
    std::function<std::unique_ptr<IWorkerManager>()> workerManager;
    std::function<std::unique_ptr<IRefreshThread>()> positionRefresh; // positions and funds
    std::function<std::unique_ptr<IRefreshThread>()> entrustRefresh;  // the order list
    std::function<std::unique_ptr<IPriceGrid>()> priceGrid;
    // By manager name: "TBatchOrder", "TRealPL", "TAutoCode", "ConditionServer",
    // "TradeCardManager".
    std::function<std::unique_ptr<IOutsidePluginManager>(const QString& name)> outsidePlugin;
    std::function<std::unique_ptr<ISoundManager>()> soundManager;
    std::function<std::unique_ptr<IAlarmManager>()> alarmManager;
    std::function<std::unique_ptr<ILevelPriceFrame>(QWidget* parent)> levelPriceFrame;
    std::function<std::unique_ptr<ILoginDialog>(QWidget* parent)> loginDialog;

    // The parts that exist in the program today: the workers with the three log writers
    // and the cancel-only login stand-in.
    static MainWindowParts standard();
};
