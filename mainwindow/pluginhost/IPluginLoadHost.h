#pragma once

#include <QString>
#include <QStringList>

struct TDLLInitParam;

// What the plug-in host needs of the main window to load a module and after unloading.
class IPluginLoadHost {
public:
    virtual ~IPluginLoadHost() = default;

    virtual void ClearOrderPanelPrices() = 0;
    virtual QString OrderChannel() const = 0;
    // The trading-code and contract lists and the TROperator copy.
    virtual void PrepareInitParam(TDLLInitParam&) = 0;
    virtual const QStringList* ShortcutContractList() const = 0;
    virtual const QStringList* QuickModeList() const = 0;
    // After every unload: menu marks, the order panel's style, the push accounts.
    virtual void ModulesUnloaded() = 0;
};
