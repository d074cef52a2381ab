#pragma once

#include <QString>

// A manager of one outside plug-in library. Created at start without binding its
// library; unbound at program end.
class IOutsidePluginManager {
public:
    virtual ~IOutsidePluginManager() = default;
    // "TBatchOrder", "TRealPL", "TAutoCode", "ConditionServer", "ConditionClient",
    // "TradeCardManager".
    virtual QString Name() const = 0;
    virtual void Unbind() = 0;
};
