#include "MainWindowParts.h"

#include "MainLevelPriceFrame.h"
#include "THqCache.h"
#include "TRCPriceGrid.h"
#include "TRCThreadManager.h"
#include "TfrmLoginStandIn.h"

MainWindowParts MainWindowParts::standard() {
    MainWindowParts parts;
    parts.workerManager = [] { return std::make_unique<TRCThreadManager>(); };
    parts.quoteCache = [] { return std::make_unique<THqCache>(); };
    parts.priceGrid = [] { return std::make_unique<TRCPriceGrid>(); };
    parts.levelPriceFrame = [](QWidget* parent) -> std::unique_ptr<ILevelPriceFrame> {
        return std::make_unique<MainLevelPriceFrame>(parent);
    };
    parts.loginDialog = [](QWidget* parent) -> std::unique_ptr<ILoginDialog> {
        return std::make_unique<TfrmLoginStandIn>(parent);
    };
    return parts;
}
