#pragma once

#include "IParkedOrderRoad.h"

class AccountSession;
class MainOrderRoad;
class EntrustPlugins;
class IWindowCommands;
class QWidget;
class TradeLinkSupervisor;
struct MainWidgets;

// The parked orders' road through the window's order panel, the order road and the
// entrust plug-in; a contract is checked on the supervisor's trade link.
class ParkedOrders final : public IParkedOrderRoad {
public:
    ParkedOrders(QWidget& window, IWindowCommands& commands, const MainWidgets& widgets,
                 const AccountSession& session, TradeLinkSupervisor& links, MainOrderRoad& orders,
                 EntrustPlugins& plugins)
        : window_(window), commands_(commands), widgets_(widgets), session_(session), links_(links),
          orders_(orders), plugins_(plugins) {}

    bool BillUnconfirmed() const override;
    bool SendParkedOrder(const OrderInput& order, const ArbitOrderInput& arbit,
                         bool closeTodayAndClose) override;
    bool RunPreModifyDialog() override;
    void LoadParkedIntoPanel(const ParkedOrderRow& row) override;
    bool OpenGeneralEntrust() override;
    void PluginCommand(int command, const QString& text) override;

private:
    QWidget& window_;
    IWindowCommands& commands_;
    const MainWidgets& widgets_;
    const AccountSession& session_;
    TradeLinkSupervisor& links_;
    MainOrderRoad& orders_;
    EntrustPlugins& plugins_;
};
