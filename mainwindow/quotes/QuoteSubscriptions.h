#pragma once

#include <string>
#include <vector>

// Which quote codes the push link carries: the codes of the rows on screen and the
// codes other components asked for (kept until the program ends). Codes are
// compared as whole entries, so "a1105" never stands in for "a11" or "a1105x".
class QuoteSubscriptions {
public:
    enum Kind { Single = 0, Arbit = 1 };

    // The requests one change asks for, each list in the order of the codes.
    struct Requests {
        std::vector<std::string> unsubscribe;
        std::vector<std::string> subscribe;
        std::vector<std::string> snapshot;
    };

    // The codes of the visible rows now; codes after the first empty one are not
    // taken, as the list ends there.
    Requests SetVisible(Kind kind, const std::vector<std::string>& codes);
    // One code or a list asked for by another component.
    Requests Ask(Kind kind, const std::string& code);
    Requests AskList(Kind kind, const std::vector<std::string>& codes);

    const std::vector<std::string>& Visible(Kind kind) const { return visible_[kind]; }
    const std::vector<std::string>& Asked(Kind kind) const { return asked_[kind]; }
    bool IsAsked(Kind kind, const std::string& code) const;
    // After a push-link reconnect every code is subscribed anew.
    void ForgetVisible();

private:
    static bool Contains(const std::vector<std::string>& codes, const std::string& code);

    std::vector<std::string> visible_[2];
    std::vector<std::string> asked_[2];
};
