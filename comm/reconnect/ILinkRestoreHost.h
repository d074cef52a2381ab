#pragma once

#include <string>
#include <vector>

// What a reconnector restores in the main window once its link is usable again: the
// trade link's state and the views that depend on it, the push link's subscriptions.
// SubscribeAccountPushes on the reconnector's thread; the rest on the UI thread while
// the reconnector waits.
class ILinkRestoreHost {
public:
    virtual ~ILinkRestoreHost() = default;

    virtual void SetTradeLinkState(int state) = 0;
    // The connect popup without a sender: every site item hidden.
    virtual void RefreshConnectPopup() = 0;
    // The current trade page and the entrust plug-in refresh.
    virtual void btnRefreshClick() = 0;
    // Order and fill returns, system messages (account, branch and everybody) and
    // condition pushes of the logged-in account, on the push link.
    virtual void SubscribeAccountPushes() = 0;
    // The push link lost every quote subscription: the records of subscribed codes are
    // cleared and the codes still wanted are subscribed again (the visible quote page,
    // and the codes other components asked to have pushed).
    virtual void ResubscribeQuotes() = 0;
    // Entries "account;branch" whose returns the push link carries (the own one first).
    virtual std::vector<std::string> PushAccounts() const = 0;
};
