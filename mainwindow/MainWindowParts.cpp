#include "MainWindowParts.h"

#include "LogOnlyWorkerManager.h"
#include "TRCPriceGrid.h"
#include "THqCache.h"
#include "TfrmLoginStandIn.h"

MainWindowParts MainWindowParts::standard() {
    MainWindowParts parts;
    parts.workerManager = [] { return std::make_unique<LogOnlyWorkerManager>(); };
    parts.quoteCache = [] { return std::make_unique<THqCache>(); };
    parts.priceGrid = [] { return std::make_unique<TRCPriceGrid>(); };
    parts.loginDialog = [](QWidget* parent) -> std::unique_ptr<ILoginDialog> {
        return std::make_unique<TfrmLoginStandIn>(parent);
    };
    return parts;
}
