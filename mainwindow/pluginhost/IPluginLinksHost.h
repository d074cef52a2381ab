#pragma once

#include <functional>
#include <string>

#include <QString>
#include <QStringList>

// The links as a plug-in uses them through SendCall: their states, the quotes and
// accounts pushed, and its requests. A service with a body does nothing unless
// overridden, so a test fake leaves out what it does not watch.
class IPluginLinksHost {
public:
    virtual ~IPluginLinksHost() = default;

    virtual bool TradeLinkUp() const = 0;
    virtual bool PushLinkUp() const = 0;
    virtual void SubscribeQuoteList(const QStringList&) = 0;
    virtual void Resubscribe() {}
    virtual void AddPushAccount(const QString&) = 0;
    virtual void SubscribePushAccounts() = 0;
    // A plug-in's request; flag 0 waits and hands a received answer to `answered`. An
    // order's purpose as the trade link takes it (ITradeLink).
    using Answered = std::function<void(const void* body, int length, int returnCode)>;
    virtual void ForwardRequest(const void*, int, int, int, int, const Answered&,
                                const std::string& purpose) = 0;
};
