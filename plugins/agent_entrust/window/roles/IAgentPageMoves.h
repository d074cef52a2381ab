#pragma once

#include <string>

// The window's steps across its pages that a page sets off: the refreshes, the query
// page's state, and what follows the verification and a change of the groups. The
// window implements it.
class IAgentPageMoves {
public:
    // The active page reloads.
    virtual void RefreshActivePage() = 0;
    // Asks the refresh thread for a refresh of the query page.
    virtual void RequestQueryRefresh() = 0;
    virtual int QuerySubPage() const = 0;
    // Agent entrust batches from the position on (function 1511).
    virtual void QueryAgentEntrusts(const std::string& position) = 0;
    // A new query client was chosen.
    virtual void ClearBillMemo() = 0;
    // Every client verified or skipped.
    virtual void VerificationFinished() = 0;
    // A group was added, changed or deleted on the server.
    virtual void GroupsChanged() = 0;

protected:
    ~IAgentPageMoves() = default;
};
