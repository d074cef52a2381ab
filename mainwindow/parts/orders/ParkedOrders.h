#pragma once

#include "IParkedOrderRoad.h"

class AccountSession;
class MainOrderRoad;
class EntrustPlugins;
class IMessageLines;
class IWindowCommands;
class QWidget;
class TradeLinkSupervisor;
struct MainWidgets;

// The parked orders' road through the window's order panel, the order road and the
// entrust plug-in, and the panel's "预埋" button that parks its order; a contract is
// checked on the supervisor's trade link.
class ParkedOrders final : public IParkedOrderRoad {
public:
    ParkedOrders(QWidget& window, IWindowCommands& commands, const MainWidgets& widgets,
                 IMessageLines& lines, const AccountSession& session, TradeLinkSupervisor& links,
                 MainOrderRoad& orders, EntrustPlugins& plugins)
        : window_(window), commands_(commands), widgets_(widgets), lines_(lines), session_(session),
          links_(links), orders_(orders), plugins_(plugins) {}

    // Once the order panel is laid out: "预埋" in its row of buttons, hidden until the
    // account's options show it.
    void BuildParkButton();
    // "预埋": the order panel's order, validated, into the parked orders.
    bool btnPreEntrustClick();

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
    IMessageLines& lines_;
    const AccountSession& session_;
    TradeLinkSupervisor& links_;
    MainOrderRoad& orders_;
    EntrustPlugins& plugins_;
};
