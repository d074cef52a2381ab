#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "IEntrustSendHost.h"
#include "IFollowUpHost.h"
#include "IOrderAnswerDialogs.h"
#include "IOrderAnswerTargets.h"
#include "IOrderAnswerWindow.h"
#include "IOrderDialogHost.h"
#include "IOrderNumbers.h"
#include "IPanelOrderChecks.h"
#include "IPanelOrderOptions.h"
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
// and is the host they see; it answers the order panels' checks and options of an order,
// and the parked-order editor's.
// It sends on the supervisor's trade link with the session's request head; the panel and
// the pages it reaches through the widgets, the mini order window through its part.
class MainOrderRoad : public IEntrustSendHost,
                      public IFollowUpHost,
                      public IOrderAnswerWindow,
                      public IOrderAnswerDialogs,
                      public IPanelOrderChecks,
                      public IPanelOrderOptions,
                      public IOrderDialogHost,
                      public IOrderAnswerTargets,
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
    void AttachPositionDialogs(PositionDialogs& dialogs) { positionDialogs_ = &dialogs; }
    // Once the mini windows exist: the order answers fill the mini order window too.
    void AttachMiniWindows(MiniWindows& minis) { minis_ = &minis; }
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

    // IOrderAnswerWindow (QueryContractInfo serves IPanelOrderChecks too)
    void ShowEntrustHint(int kind, const QString& text) override;
    QString FindContractEntry(const QString& code) const override;
    void QueryContractInfo(const QString& code) override;
    void PlayEventSound(char status) override;
    bool FillEntrustSet() const override;
    TradeQueryPages* TradePages() const override;

    // IOrderAnswerDialogs
    TfrmMiniEntrust* ShowingMiniEntrust() const override;
    bool ModifyPriceShowing() const override;
    void ModifyPriceLimits(long long upLimit, long long downLimit, long long step) override;
    bool HoldDialogWaiting() const override;
    void HoldDialogContract(TBizUnpacker& reader) override;
    bool LockDialogWaiting() const override;
    void LockDialogContract(TBizUnpacker& reader) override;

    // IPanelOrderChecks (CheckContractText serves IOrderDialogHost too)
    bool IsTradeLinkUp() const override;
    bool BillUnconfirmed() const override;
    bool OpenWithoutBillRight() const override;
    std::vector<TradingCodeEntry> TradingCodes() const override;
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override;
    void QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                           const QString& price, const QString& hedge) override;
    void QueryTradeAccountInfo() override;

    // IPanelOrderOptions (OpenDropTodayAndHis serves IOrderDialogHost too)
    bool ShfeMarketToLimitPrice() const override;
    bool DonotClearLastEntrustData() const override;
    bool AutoJumpToQuery() const override;
    bool UsePriceLink() const override;
    bool FollowAsLastPrice() const override;
    bool OpenDropTodayAndHis() const override;
    bool ShFirstCloseToday() const override;
    int NormalDefaultKp() const override;
    bool AutoToStable() const override;

    // IOrderAnswerTargets: the order answers go to the answers part.
    IContractAnswerTarget* ContractAnswerTarget() override;
    IOrderEntryTarget* OrderEntryTarget() override;
    IOrderHintTarget* OrderHintTarget() override;
    IOrderRefreshQueries* OrderRefreshQueries() override;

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
    // An order record's head with the contract code, for the checks.
    OrderInput CodeRecord(const QString& code) const;

    QWidget& window_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    AccountSession& session_;
    TradeLinkSupervisor& links_;
    const IPanelContracts& contracts_;
    PositionDialogs* positionDialogs_ = nullptr;
    MiniWindows* minis_ = nullptr;
    std::unique_ptr<EntrustSender> sender_;
    std::unique_ptr<MainOrderAnswers> answers_;
    std::unique_ptr<FollowUpOrders> followUps_;
    std::unique_ptr<OrderCancels> cancels_;
};
