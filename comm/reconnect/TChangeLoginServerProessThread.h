#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QString>

#include "TRequestProessThread.h"

class ILinkServers;
class IReconnectLinks;
class IReconnectReport;
class IServerSwitchHost;
class LinkReconnector;
struct LoginSiteEntry;
struct ServerSwitchMarks;
struct TSiteAnswer;

// The server switcher: asks a login site for the current trade and push servers
// (request 1860) and moves a link that is down to its new server, for its reconnector
// to connect. One switch runs at a time.
class TChangeLoginServerProessThread final : public TRequestProessThread {
public:
    // The login site a switch asks, as the requester sets it.
    struct SwitchSite {
        std::string host;
        std::uint16_t port = 0;
        QString name;
        int index = 0; // 1-based, in Client.ini [LoginServer]

        static SwitchSite FromEntry(const LoginSiteEntry& entry, int index);
    };

    TChangeLoginServerProessThread(IReconnectLinks* links = nullptr,
                                   IReconnectReport* report = nullptr,
                                   ILinkServers* servers = nullptr,
                                   IServerSwitchHost* switchHost = nullptr,
                                   std::shared_ptr<ServerSwitchMarks> marks = nullptr,
                                   LinkReconnector* tradeReconnector = nullptr,
                                   LinkReconnector* pushReconnector = nullptr);
    ~TChangeLoginServerProessThread() override;

    // Any thread: sets the site and the running flag and queues "ChangeLoginServer";
    // false, and nothing queued, while a switch is running.
    bool RequestSwitch(const SwitchSite& site);
    bool IsBusy() const;
    bool TradeSwitched() const;
    bool PushSwitched() const;

    // The decompressed answer text of a site's 1860 answer, or nothing when the site
    // cannot be reached, does not answer in time or answers wrongly.
    static std::optional<std::string> AskSite(const SwitchSite& site, const std::string& request);

protected:
    void ProcessRequest(const std::string& request) override;

private:
    SwitchSite Site() const;
    bool ApplyAnswer(const std::string& decompressed, const SwitchSite& site);
    bool SwitchLink(int link, const QString& name, const QString& address, int port);
    void EndAttempt(bool done);

    // Without all its roles a switch asks no site and ends unreported.
    bool HasHost() const { return links_ && report_ && servers_ && switchHost_; }

    IReconnectLinks* links_;
    IReconnectReport* report_;
    ILinkServers* servers_;
    IServerSwitchHost* switchHost_;
    std::shared_ptr<ServerSwitchMarks> marks_;
    LinkReconnector* tradeReconnector_;
    LinkReconnector* pushReconnector_;

    mutable std::mutex requestLock_; // guards site_ and running_
    SwitchSite site_;
    bool running_ = false;
};
