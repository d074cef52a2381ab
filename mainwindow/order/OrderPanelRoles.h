#pragma once

class IOrderPanelHost;
class IOrderPanelWindow;
class IPanelOrderChecks;
class IPanelOrderOptions;

// The order panel's host, role by role: the checks and options of an order and the
// window around the panel. One host that serves all of them converts to it.
struct OrderPanelRoles {
    OrderPanelRoles(IOrderPanelHost& host);
    OrderPanelRoles(IPanelOrderChecks& checks, IPanelOrderOptions& options,
                    IOrderPanelWindow& window)
        : checks(checks), options(options), window(window) {}

    IPanelOrderChecks& checks;
    IPanelOrderOptions& options;
    IOrderPanelWindow& window;
};
