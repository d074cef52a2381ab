#pragma once

#include "IPanelContracts.h"
#include "IPanelEntryKeys.h"
#include "IPanelSurroundings.h"

// The window's half of the order panel's host: typing, looking contracts up and what
// lies around the panel. The order road serves the other half.
class IOrderPanelWindow : public IPanelEntryKeys,
                          public IPanelContracts,
                          public IPanelSurroundings {};
