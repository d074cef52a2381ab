#pragma once

#include "IParkedOrderRoad.h"

class TfrmMain;

// The parked orders' road through the window's order panel, order road and entrust
// plug-in.
class ParkedOrders final : public IParkedOrderRoad {
public:
    explicit ParkedOrders(TfrmMain& window) : window_(window) {}

    bool BillUnconfirmed() const override;
    bool SendParkedOrder(const OrderInput& order, const ArbitOrderInput& arbit,
                         bool closeTodayAndClose) override;
    bool RunPreModifyDialog() override;
    void LoadParkedIntoPanel(const ParkedOrderRow& row) override;
    bool OpenGeneralEntrust() override;
    void PluginCommand(int command, const QString& text) override;

private:
    TfrmMain& window_;
};
