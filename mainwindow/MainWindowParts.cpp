#include "MainWindowParts.h"

#include "TRCThreadManager.h"
#include "TfrmLoginStandIn.h"

MainWindowParts MainWindowParts::standard() {
    MainWindowParts parts;
    parts.workerManager = [] { return std::make_unique<TRCThreadManager>(); };
    parts.loginDialog = [](QWidget* parent) -> std::unique_ptr<ILoginDialog> {
        return std::make_unique<TfrmLoginStandIn>(parent);
    };
    return parts;
}
