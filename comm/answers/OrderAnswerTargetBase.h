/*
 * Supplies the order-answer services with bodies that do nothing or return a value-initialised
 * result: false, 0, an empty string or the receiver enum's zero value. A derived fake overrides
 * the calls it wants to observe and inherits the rest. The inherited results still steer a handler
 * that reads them, so they select definite branches.
 */
#pragma once

#include "IOrderAnswerTarget.h"

// The host's services with empty answers, so a test's fake overrides only what its unit calls.
class OrderAnswerTargetBase : public IOrderAnswerTarget {
public:
    ContractAnswerReceiver ContractReceiver() const override { return {}; }
    bool OrderDialogWaits() const override { return {}; }
    void StoreRequestedExchange(const std::string&) override {}
    void MiniContractChecked(bool, TBizUnpacker&) override {}
    void ModifyPriceLimits(long long, long long, long long) override {}
    void HoldDialogContract(TBizUnpacker&) override {}
    void LockDialogContract(TBizUnpacker&, int) override {}
    void ClearPanelAfterFailedCheck() override {}
    void PanelContract(TBizUnpacker&, int) override {}
    bool MiniEntrustShowing() const override { return {}; }
    void MiniShowHint(int, const QString&) override {}
    void MiniOrderSent(bool, const QString&) override {}
    QString EntryCode() const override { return {}; }
    QString EntryKpHint() const override { return {}; }
    void SetEnableAmounts(long long, long long) override {}
    // An empty entry line has no volume unit, which the price-check handler counts as 1, so the
    // usable amount passes through unrounded.
    std::string FindContractEntry(const QString&) const override { return {}; }
    void ShowEntrustHint(int, const QString&) override {}
    void SetCodeBoxTag(int) override {}
    bool ProfitLossPluginLoaded() const override { return {}; }
    // Page 0 is the pending orders page, not "no page"; an entrust answer then queries the holds
    // only if ShowHoldsTicked is overridden too.
    int ActiveTradePage() const override { return {}; }
    bool ShowHoldsTicked() const override { return {}; }
    int WithdrawAllTag() const override { return {}; }
    void SetWithdrawAllTag(int) override {}
    bool FillEntrustSet() const override { return {}; }
    void QueryEntrusts(const std::string&) override {}
    void QueryHolds() override {}
    void QueryFund() override {}
    void QueryContractInfo(const QString&) override {}
    void PlayEventSound(char) override {}
};
