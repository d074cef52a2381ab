#pragma once

#include <atomic>

// Set by the server switcher when it moved a link to a new server, cleared when that
// link's reconnector succeeds or the next switch starts. The main window reads them
// to queue "NewTrade"/"NewHQ" and to ignore the drop of a link being replaced.
struct ServerSwitchMarks {
    std::atomic<bool> tradeSwitched{false};
    std::atomic<bool> pushSwitched{false};

    std::atomic<bool>& Of(int link) { return link == 0 ? tradeSwitched : pushSwitched; }
};
