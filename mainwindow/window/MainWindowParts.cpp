#include "MainWindowParts.h"

#include "LoginDialogAdapter.h"
#include "MainLevelPriceFrame.h"
#include "THqCache.h"
#include "TRCEntrustRefresh.h"
#include "TRCPriceGrid.h"
#include "TRCThreadManager.h"
#include "TRCThreadRefresh.h"
#include "TfrmMain.h"

MainWindowParts MainWindowParts::standard() {
    MainWindowParts parts;
    parts.workerManager = [](TfrmMain& window) {
        return std::make_unique<TRCThreadManager>(
            &window, [&window] { return window.ServerLogSiteNow(); },
            [&window] { return window.ServerLogIdentityNow(); }, &window);
    };
    parts.positionRefresh = [](IRefreshHost& pages) {
        return std::make_unique<TRCThreadRefresh>(pages);
    };
    parts.entrustRefresh = [](IRefreshHost& pages) {
        return std::make_unique<TRCEntrustRefresh>(pages);
    };
    parts.quoteCache = [] { return std::make_unique<THqCache>(); };
    parts.priceGrid = [] { return std::make_unique<TRCPriceGrid>(); };
    parts.levelPriceFrame = [](QWidget* parent) -> std::unique_ptr<ILevelPriceFrame> {
        return std::make_unique<MainLevelPriceFrame>(parent);
    };
    parts.loginDialog = [](QWidget* parent, ILoginHost& host) -> std::unique_ptr<ILoginDialog> {
        return std::make_unique<LoginDialogAdapter>(host, parent);
    };
    return parts;
}
