#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "IEntrustSendHost.h"
#include "IFollowUpHost.h"
#include "IOrderAnswerWindow.h"
#include "IOrderNumbers.h"
#include "OrderRoadRoles.h"
#include "PushRecords.h"

class AccountSession;
class EntrustSender;
class FollowUpOrders;
class IMessageLines;
class IPanelContracts;
class MainOrderAnswers;
class MiniWindows;
class OrderCancels;
class OrderPanel;
class PositionDialogs;
class QWidget;
class StringGrid;
class TBizUnpacker;
class TradeLinkSupervisor;
struct MainWidgets;

// The main window's order road below its panels: the sender every order entry uses, the
// follow-up orders (refill, reprice, reverse) and the answers to orders. It owns the three
// and is the host the sender and the follow-ups see and the window the answers fill; the
// checks and options of an order that the order panels and the parked-order editor ask,
// the dialogs the answers fill and the answers' receivers are role objects it holds.
// It sends on the supervisor's trade link with the session's request head; the panel and
// the pages it reaches through the widgets, the mini order window through its part.
class MainOrderRoad : public IEntrustSendHost,
                      public IFollowUpHost,
                      public IOrderAnswerWindow,
                      public IOrderNumbers {
public:
    // Contract entries are looked up in `contracts`; `window` carries the posts of the
    // kit's thread and is the parent of the cancels' questions.
    MainOrderRoad(QWidget& window, const MainWidgets& widgets, IMessageLines& lines,
                  AccountSession& session, TradeLinkSupervisor& links,
                  const IPanelContracts& contracts);
    ~MainOrderRoad() override;
    MainOrderRoad(const MainOrderRoad&) = delete;
    MainOrderRoad& operator=(const MainOrderRoad&) = delete;

    // Once the order panel exists: the order answers fill it.
    void AttachPanel(OrderPanel& panel);
    // Once the position dialogs exist: contract answers go to the one waiting for one.
    void AttachPositionDialogs(PositionDialogs& dialogs) {
        answerDialogs_.AttachPositionDialogs(dialogs);
    }
    // Once the mini windows exist: the order answers fill the mini order window too.
    void AttachMiniWindows(MiniWindows& minis) { answerDialogs_.AttachMiniWindows(minis); }
    // The order panels' options and checks; the parked-order editor's host is the checks.
    OrderOptions& Options() { return options_; }
    OrderChecks& Checks() { return checks_; }
    // Where the order answers go, each role to the answers part.
    IOrderAnswerTargets& AnswerTargets() { return answerTargets_; }
    EntrustSender* Sender() const { return sender_.get(); }
    FollowUpOrders* FollowUps() const { return followUps_.get(); }
    MainOrderAnswers* Answers() const { return answers_.get(); }
    // The cancels and the cancel and reprice of the order pages.
    OrderCancels& Cancels() const { return *cancels_; }
    // A successful entrust-query answer: numbering and processing of the follow-ups.
    void EntrustAnswerToFollowUps(TBizUnpacker& reader);
    // At program end, with the trade link.
    void DropSender();

    // The order-status and fill returns the return worker hands over: the hint line, the
    // follow-ups they release, the rows of the order pages shown, the order panel, the
    // refreshes and the sounds.
    void ApplyEntrustBack(const TEntrustBackData& record, const QString& time);
    void ApplyTradeBack(const TTradeBackData& record, const QString& time);

    // IEntrustSendHost (TradeLinkNow and AfterRequestHook serve IFollowUpHost too)
    void FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                       char (&opStation)[40]) const override;
    bool ConfirmEntrustSet() const override;
    bool ReverseModeActive() const override;
    ITradeLink* TradeLinkNow() override;
    void OrderPlaced(const OrderInput& record, int handle) override;
    void AfterRequestHook(int) override {}
    void WriteEntrustLog(const std::string& entry) override;

    // IFollowUpHost
    OrderInput InitOrderInput() const override;
    void WriteLog(int kind, const QString& text) override;
    void ShowStandingHint(const QString& text) override;
    void QueryEntrustsNow() override;
    bool WithdrawOnlyPrice() const override;
    void RefillOrderPanel(const FollowUpOrder& record, const QString& contractCode,
                          long long openLots) override;
    std::uint32_t TickCount() const override;

    // IOrderAnswerWindow
    void ShowEntrustHint(int kind, const QString& text) override;
    QString FindContractEntry(const QString& code) const override;
    void QueryContractInfo(const QString& code) override;
    void PlayEventSound(char status) override;
    bool FillEntrustSet() const override;
    TradeQueryPages* TradePages() const override;

    // IOrderNumbers: called on the kit's thread; the follow-ups learn the number on the
    // UI thread.
    void EntrustAnswered(int handle, int entrustNo) override;

private:
    // The order page's, or the order query's, grid while it shows; with `withDeals` the
    // deal query's too.
    StringGrid* VisibleEntrustGrid(bool withDeals) const;
    // The positions are on the page shown: the fund and position pages, and the order
    // page with its positions ticked.
    bool PositionsShowing() const;

    QWidget& window_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    AccountSession& session_;
    TradeLinkSupervisor& links_;
    const IPanelContracts& contracts_;
    OrderOptions options_;
    OrderChecks checks_;
    OrderAnswerTargets answerTargets_;
    std::unique_ptr<EntrustSender> sender_;
    std::unique_ptr<MainOrderAnswers> answers_;
    std::unique_ptr<FollowUpOrders> followUps_;
    std::unique_ptr<OrderCancels> cancels_;
    // Reaches the cancels: declared after them.
    OrderAnswerDialogs answerDialogs_;
};
