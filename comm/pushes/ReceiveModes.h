#pragma once

// The main window's state that decides where a received message goes, read once per
// message on the kit's thread.
struct ReceiveModes {
    bool clientConditionBound = false; // client condition-order library
    bool serverConditionBound = false; // server condition-order library
    bool batchOrderBound = false;
    bool realPLBound = false; // real-time profit-and-loss library
    bool tradeCardBound = false;
    bool entrustPluginLoaded = false; // at least one entrust plug-in
    bool agentMode = false;           // "代理委托" ticked
    bool generalMode = false;         // "通用委托" ticked
    bool miniWindowExists = false;
    // The batch library asked for quotes (host request -2014).
    bool batchWantsQuotes = false;
    bool batchPageActive = false;
};
