/*
 * Binds all three role references to one host, which must outlive them.
 */
#include "OrderPanelRoles.h"

#include "IOrderPanelHost.h"

OrderPanelRoles::OrderPanelRoles(IOrderPanelHost& host)
    : checks(host), options(host), window(host) {}
