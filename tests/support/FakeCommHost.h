/*
 * Gives tests one object that plays the host for the links and the answer handlers. A test sets
 * public fields that the getters return, lets the code under test run, and then checks the fields
 * in which the setters and actions stored, counted or appended what they were given. Queued
 * answers, posted messages, link events and numbered orders are private, because the kit's thread
 * writes them, and are read through locked methods.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LinkSide.h"

// A main window that records what the links and handlers do to it, every role in one
// object: the links take LinkSide::Of(host), the answer handlers AnswerSide::Of(host).
class FakeCommHost : public ISessionRecord,
                     public IWindowMessages,
                     public ILoginAnswerHost,
                     public ILoginRefusal,
                     public IStartupAnswerHost,
                     public IMarginAnswerHost,
                     public IAnswerTargets,
                     public IOrderAnswerTargets,
                     public ILinkSettings,
                     public ILinkEvents,
                     public ILinkStates,
                     public IOrderNumbers {
public:
    struct Posted {
        std::int64_t window;
        unsigned message;
        std::intptr_t first;
        std::intptr_t second;
        // Compares all four members, so a test can match a whole message at once.
        bool operator==(const Posted&) const = default;
    };
    struct Queued {
        std::string body;
        int functionNo;
        int returnCode;
    };

    // Stored as the window of messages sent with PostToMainWindow, so they share one list with the
    // others and can still be told apart.
    static constexpr std::int64_t MainWindow = -1;

    // Presets five operator texts; the other fields read as empty until they are set.
    FakeCommHost();

    std::string OrderChannelCode() const override { return orderChannel; }
    std::string CheckValue() const override { return checkValue; }
    // Overwrites the preset value, so checkValue shows the latest one set.
    void SetCheckValue(const std::string& value) override { checkValue = value; }
    std::string LoginType() const override { return loginType; }
    std::string UnionAuthId() const override { return unionAuthId; }
    std::string OperatorText(OperatorField field) const override;
    void SetOperatorText(OperatorField field, const std::string& value) override;
    bool OperatorFlagSet(OperatorFlag flag) const override;
    void SetOperatorFlag(OperatorFlag flag, bool value) override;
    std::uint16_t TradePort() const override { return tradePort; }
    std::uint16_t PushPort() const override { return pushPort; }
    // Hands out the field itself, so whatever a caller writes through the reference is what the
    // test sees in userInfo.
    PluginUserInfo& UserInfo() override { return userInfo; }
    void PostWindowMessage(std::int64_t window, unsigned message, std::intptr_t first,
                           std::intptr_t second) override;
    void PostToMainWindow(unsigned message, std::intptr_t first, std::intptr_t second) override;
    std::intptr_t MessageTag() const override { return 0x5A17; }
    void ShowReturnMessage(int kind, const QString& text) override;
    void ReloadProxyGroup() override { ++proxyGroupReloads; }
    // Link 0 is the trade link; every other number is answered with the push link's state.
    bool IsLinkUp(int link) const override { return link == 0 ? tradeUp : pushUp; }
    void SetLoggedIn(bool value) override { loggedIn = value; }
    void SetLoginErrorText(const QString& text) override { loginError = text; }
    void AppendTradingCode(const TradingCodeEntry& entry) override {
        tradingCodes.push_back(entry);
    }
    void AppendMarginLine(const std::string& line) override { marginLines.push_back(line); }
    void QueryMarginSettings(const std::string& position) override;
    void SetExchangeClockOffset(int exchange, std::int64_t offsetMs) override {
        clockOffsets[exchange] = offsetMs;
    }
    int LocalMillisecondsOfDay() const override { return localMs; }
    void OpenCfmmcBill(bool automatic) override { cfmmcBillOpens.push_back(automatic); }
    void ShowSystemMessages() override { ++systemMessageShows; }
    void AutoQueryBill() override { ++autoBillQueries; }
    void SetBillCalendarDate(const QDate& date) override { billDate = date; }
    void ShowUnionAuthError(const QString& text, bool fatal) override;
    // Counts the call and leaves the packet unread.
    void HandleUnionAuthAnswer(TBizUnpacker&) override { ++unionAuthAnswers; }
    void OnPasswordChanged(bool success, const QString& text) override;
    void ShowFundPassCheck(bool show) override { fundPassShown.push_back(show); }
    void btnRefreshClick() override { ++refreshClicks; }
    std::string PendingIdentityText() const override { return pendingIdentity; }
    void EnqueueAnswer(const std::string& body, int functionNo, int returnCode) override;
    void LinkStateChanged(bool tradeLink, bool up) override;
    TFuturesZ4Comm* TradeLinkObject() override { return tradeLink; }
    TFuturesZ4Comm* PushLinkObject() override { return pushLink; }
    void EntrustAnswered(int handle, int entrustNo) override;
    // Called on the sending thread.
    void OrderNotSent(const std::string& order) override { notSent.push_back(order); }

    // Takes the answers queued so far (thread-safe: the kit's thread queues).
    std::vector<Queued> TakeAnswers();
    // Returns messages to all windows in the order they were posted, and empties the list.
    std::vector<Posted> TakePosted();
    // Counts the events of one link in one direction, 0 when there were none. Reading does not
    // reset the count, unlike the Take methods.
    int LinkEvents(bool tradeLink, bool up) const;
    // The orders the trade link's answers numbered, as (request handle, order number).
    std::vector<std::pair<int, int>> NumberedOrders() const;

    std::string orderChannel = "7";
    std::string checkValue = "8249560317";
    std::string loginType = "1";
    std::string unionAuthId;
    std::uint16_t tradePort = 0;
    std::uint16_t pushPort = 0;
    PluginUserInfo userInfo{};
    // Both links start as up. LinkStateChanged only counts events and leaves these two alone, so a
    // test that needs a link down must clear the flag itself.
    bool tradeUp = true;
    bool pushUp = true;
    bool loggedIn = false;
    QString loginError;
    // Filled under the lock in ShowReturnMessage, although it is public.
    std::vector<std::pair<int, QString>> returnMessages;
    int proxyGroupReloads = 0;
    std::vector<TradingCodeEntry> tradingCodes;
    std::vector<std::string> marginLines;
    std::vector<std::string> marginQueries;
    // Holds the last offset given for each exchange; an earlier one is overwritten.
    std::map<int, std::int64_t> clockOffsets;
    int localMs = 0;
    std::vector<bool> cfmmcBillOpens;
    int systemMessageShows = 0;
    int autoBillQueries = 0;
    QDate billDate;
    std::vector<std::pair<QString, bool>> unionAuthErrors;
    int unionAuthAnswers = 0;
    std::vector<std::pair<bool, QString>> passwordChanges;
    std::vector<bool> fundPassShown;
    int refreshClicks = 0;
    std::string pendingIdentity;
    // Null until a test sets them. The host does not own the links, so the test must keep them
    // alive while they can be asked for.
    TFuturesZ4Comm* tradeLink = nullptr;
    TFuturesZ4Comm* pushLink = nullptr;
    // Appended without a lock on the sending thread, so read it from that thread or after its work
    // has ended.
    std::vector<std::string> notSent;

private:
    std::map<OperatorField, std::string> texts_;
    std::map<OperatorFlag, bool> flags_;
    // Guards what the kit's thread writes: queued answers, posted messages, link events,
    // numbered orders.
    mutable std::mutex kitThreadLock_;
    std::vector<Queued> answers_;
    std::vector<Posted> posted_;
    // Keyed by (trade link, up), so a trade link going down counts under {true, false}.
    std::map<std::pair<bool, bool>, int> linkEvents_;
    std::vector<std::pair<int, int>> numbered_;
};
