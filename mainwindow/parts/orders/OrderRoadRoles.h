#pragma once

#include "IOrderAnswerDialogs.h"
#include "IOrderAnswerTargets.h"
#include "IOrderDialogHost.h"
#include "IPanelOrderChecks.h"
#include "IPanelOrderOptions.h"
#include "OrderInput.h"

class AccountSession;
class MainOrderAnswers;
class MiniWindows;
class OrderCancels;
class PositionDialogs;
class TradeLinkSupervisor;

// The roles of the order road that each answer from one owner's state; the road holds
// them and hands them out.

// The account's options of an order, as the session's record and settings hold them.
class OrderOptions final : public IPanelOrderOptions {
public:
    explicit OrderOptions(const AccountSession& session) : session_(session) {}

    bool ShfeMarketToLimitPrice() const override;
    bool DonotClearLastEntrustData() const override;
    bool AutoJumpToQuery() const override;
    bool UsePriceLink() const override;
    bool FollowAsLastPrice() const override;
    bool OpenDropTodayAndHis() const override;
    bool ShFirstCloseToday() const override;
    int NormalDefaultKp() const override;
    bool AutoToStable() const override;

private:
    const AccountSession& session_;
};

// The checks before an order of the order panels and the parked-order editor: the
// session's bill and trading codes, and the contract and price checks on the
// supervisor's trade link; an asynchronous contract check is told to the order answers.
class OrderChecks final : public IPanelOrderChecks, public IOrderDialogHost {
public:
    OrderChecks(AccountSession& session, TradeLinkSupervisor& links, const OrderOptions& options)
        : session_(session), links_(links), options_(options) {}
    // Once the order panel exists, with the answers.
    void AttachAnswers(MainOrderAnswers& answers) { answers_ = &answers; }

    // IPanelOrderChecks (CheckContractText serves IOrderDialogHost too)
    bool IsTradeLinkUp() const override;
    bool BillUnconfirmed() const override;
    bool OpenWithoutBillRight() const override;
    std::vector<TradingCodeEntry> TradingCodes() const override;
    void QueryContractInfo(const QString& code) override;
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override;
    void QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                           const QString& price, const QString& hedge) override;
    void QueryTradeAccountInfo() override;

    // IOrderDialogHost
    bool OpenDropTodayAndHis() const override { return options_.OpenDropTodayAndHis(); }

private:
    // An order record's head with the contract code, for the checks.
    OrderInput CodeRecord(const QString& code) const;

    AccountSession& session_;
    TradeLinkSupervisor& links_;
    const OrderOptions& options_;
    MainOrderAnswers* answers_ = nullptr;
};

// The order windows the order answers fill besides the order panel: the mini order
// window of its part, the modify-price dialog of the cancels and the position dialogs.
class OrderAnswerDialogs final : public IOrderAnswerDialogs {
public:
    explicit OrderAnswerDialogs(OrderCancels& cancels) : cancels_(cancels) {}
    void AttachPositionDialogs(PositionDialogs& dialogs) { positionDialogs_ = &dialogs; }
    void AttachMiniWindows(MiniWindows& minis) { minis_ = &minis; }
    PositionDialogs& Positions() const { return *positionDialogs_; }

    TfrmMiniEntrust* ShowingMiniEntrust() const override;
    bool ModifyPriceShowing() const override;
    void ModifyPriceLimits(long long upLimit, long long downLimit, long long step) override;
    bool HoldDialogWaiting() const override;
    void HoldDialogContract(TBizUnpacker& reader) override;
    bool LockDialogWaiting() const override;
    void LockDialogContract(TBizUnpacker& reader) override;

private:
    OrderCancels& cancels_;
    PositionDialogs* positionDialogs_ = nullptr;
    MiniWindows* minis_ = nullptr;
};

// The order answers' receivers, every role the answers part's once it exists.
class OrderAnswerTargets final : public IOrderAnswerTargets {
public:
    void Attach(MainOrderAnswers& answers) { answers_ = &answers; }

    IContractAnswerTarget* ContractAnswerTarget() override;
    IOrderEntryTarget* OrderEntryTarget() override;
    IOrderHintTarget* OrderHintTarget() override;
    IOrderRefreshQueries* OrderRefreshQueries() override;

private:
    MainOrderAnswers* answers_ = nullptr;
};
