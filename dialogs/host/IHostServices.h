#pragma once

#include "IAccountQueryHost.h"
#include "IHistoryQueryHost.h"
#include "IHostWindow.h"
#include "IOrderDialogHost.h"
#include "IProxyGroupHost.h"
#include "IShortcutListHost.h"

// What the order panels and service dialogs use of the main window, one role per base:
// each dialog takes the role it uses, the main window implements them, and a test's
// fake derives from HostServicesBase. The booking windows' role (IBookingHost) is the
// bank services' own. The roles repeat the few calls several of
// them need (whether a link is up, "总在最前"), so each stands alone.
class IHostServices : public IHostWindow,
                      public IHistoryQueryHost,
                      public IAccountQueryHost,
                      public IProxyGroupHost,
                      public IShortcutListHost,
                      public IOrderDialogHost {
public:
    ~IHostServices() override;
};
