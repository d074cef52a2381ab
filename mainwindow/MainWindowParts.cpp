/*
 * Supplies the factories from which the main window's parts are built, each returning a new object
 * owned by the caller. Calling standard() creates none of the parts; that happens when a factory
 * is called. Replacing a member of the returned record swaps that part's implementation.
 */
#include "MainWindowParts.h"

#include "LoginDialogAdapter.h"
#include "THqCache.h"
#include "TRCEntrustRefresh.h"
#include "TRCPriceGrid.h"
#include "TRCThreadManager.h"
#include "TRCThreadRefresh.h"

MainWindowParts MainWindowParts::standard() {
    MainWindowParts parts;
    parts.workerManager = [](IWorkerWindow& window) {
        return std::make_unique<TRCThreadManager>(&window);
    };
    parts.positionRefresh = [](IRefreshHost& pages) {
        return std::make_unique<TRCThreadRefresh>(pages);
    };
    parts.entrustRefresh = [](IRefreshHost& pages) {
        return std::make_unique<TRCEntrustRefresh>(pages);
    };
    parts.quoteCache = [] { return std::make_unique<THqCache>(); };
    parts.priceGrid = [] { return std::make_unique<TRCPriceGrid>(); };
    // The parent comes first here but second in the adapter's constructor.
    parts.loginDialog = [](QWidget* parent, ILoginHost& host) -> std::unique_ptr<ILoginDialog> {
        return std::make_unique<LoginDialogAdapter>(host, parent);
    };
    return parts;
}
