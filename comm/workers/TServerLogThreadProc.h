#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "ServerLogSite.h"
#include "TBaseProessThread.h"

// Sends event reports (request 1861) to the login site, one connection per report,
// on its own thread. No answer is read and nothing is retried.
class TServerLogThreadProc final : public TBaseProessThread {
public:
    using SiteSource = std::function<std::optional<ServerLogSite>()>;
    using IdentitySource = std::function<ServerLogIdentity()>;

    TServerLogThreadProc(SiteSource siteSource, IdentitySource identitySource);
    ~TServerLogThreadProc() override;

    // Takes the current login site once; a later change of site does not move it.
    void SetCurrentSite();
    bool HasSite() const;
    std::optional<ServerLogSite> Site() const;

    // Any thread.
    bool AddServerLog(const std::string& utf8Text);
    // Kit's thread: failed order answers become reports.
    void CheckAnswer(const void* body, int length, int functionNo, int returnCode);

    // The report text of a failed answer, or nothing when the answer is not reported.
    static std::optional<std::string> FailedOrderText(const void* body, int length, int functionNo,
                                                      int returnCode);
    // The whole message as it goes out.
    static std::optional<std::string> BuildReport(const ServerLogIdentity& identity,
                                                  const std::string& utf8Text);

protected:
    void ProcessHead(const TQueueNode& node) override;

private:
    SiteSource siteSource_;
    IdentitySource identitySource_;
    mutable std::mutex siteLock_; // guards site_
    std::optional<ServerLogSite> site_;
};
