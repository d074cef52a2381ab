#pragma once

#include <string>

class QString;

// What the pages tell the user beyond the host's message line (AgentAnswerReports): the
// identity page's log, the host's order log, a floating message box and the host's order
// sounds. The window implements it.
class IAgentNotices {
public:
    virtual void AddLogLine(const QString& text) = 0;
    // A line of the host's order log (-2006): flag 1 an information.
    virtual void HostLog(const std::string& text, int flag) = 0;
    // A self-sizing box that stays open beside the window; kind 0 shows the error mark.
    virtual void ShowFloatingMessage(const QString& text, const QString& caption, int kind) = 0;
    virtual void PlayStatusSound(char status) = 0;

protected:
    ~IAgentNotices() = default;
};
