#include "MainWindowParts.h"

#include "TRCPriceGrid.h"
#include "TRCThreadManager.h"
#include "THqCache.h"
#include "TfrmLoginStandIn.h"

MainWindowParts MainWindowParts::standard() {
    MainWindowParts parts;
    parts.workerManager = [] { return std::make_unique<TRCThreadManager>(); };
    parts.quoteCache = [] { return std::make_unique<THqCache>(); };
    parts.priceGrid = [] { return std::make_unique<TRCPriceGrid>(); };
    parts.loginDialog = [](QWidget* parent) -> std::unique_ptr<ILoginDialog> {
        return std::make_unique<TfrmLoginStandIn>(parent);
    };
    return parts;
}
