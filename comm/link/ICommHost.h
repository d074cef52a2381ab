#pragma once

#include "IAnswerHost.h"
#include "ILinkEvents.h"
#include "ILinkSettings.h"

// What the links and the answer handlers need of the main window, one role per base;
// the links read the request head from it before packing. The main window implements
// it; tests implement it with a recording fake. Texts of the packet layer are UTF-8;
// texts for the window are QString.
class ICommHost : public IAnswerHost, public ILinkSettings, public ILinkEvents {};
