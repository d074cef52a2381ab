#pragma once

#include "IOrderPanelWindow.h"
#include "IPanelOrderChecks.h"
#include "IPanelOrderOptions.h"

// What the order panel needs of its host, all roles in one: what a test's fake and the
// mini window's host serve whole. The main window's panel takes its roles from the order
// road and the window (OrderPanelRoles).
class IOrderPanelHost : public IPanelOrderChecks,
                        public IPanelOrderOptions,
                        public IOrderPanelWindow {};
