#pragma once

#include <string>

#include <QObject>

#include "AgentPageRoles.h"

class StringGrid;
class TBizUnpacker;

// The verification page's logic: one 1058 per tick of tmrCheck for the first pending
// client, the answer recorded in the model and the verification list, and, when no
// client is left, the window's trade pages shown. UI thread.
class AgentVerifyPage : public QObject {
public:
    explicit AgentVerifyPage(const AgentPageRoles& roles);

    // The verification list "代理客户列表": account, client name, verified word.
    StringGrid* AdvGridUserCheck = nullptr;

    void tmrCheckTimer();
    void btnCheckClick();
    void btnSkipCheckClick();
    void OnClientCheck(TBizUnpacker& reader, int returnCode);
    // Records the result of the first pending client; nothing when none is pending.
    void RecordCheckResult(bool passed, const std::string& branch);

    // The account the last 1058 was sent for; empty when none is on its way.
    const std::string& AskedAccount() const { return askedAccount_; }

    static constexpr const char* PasswordPlaceholder = "%*_*%lunkabore%*_*%";

private:
    void Finish();
    // The first pending client's position in the agent list; -1 when none.
    int FirstPending() const;

    AgentWindowControls& controls_;
    const IAgentHost& host_;
    AgentModel& model_;
    AgentAnswerReports& reports_;
    IAgentRequests& requests_;
    IAgentNotices& notices_;
    IAgentOptions& options_;
    IAgentPageMoves& moves_;
    std::string askedAccount_;
};
