#pragma once

// The pages of the main window a plug-in asks to show or refresh through SendCall. Each
// does nothing unless overridden, so a test fake leaves out what it does not watch.
class IPluginPagesHost {
public:
    virtual ~IPluginPagesHost() = default;

    virtual void ReloadParkedOrders() {}
    virtual void ShowParkedOrderPage() {}
    virtual void ShowEntrustPage() {}
    virtual void ShowCombinationQuotes() {}
    virtual void RefreshTradePage() {}
};
