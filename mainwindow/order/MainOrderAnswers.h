/*
 * Joins four narrow interfaces in one object, so that the code handling order answers can reach
 * the panel, dialogs, hint line and refresh queries without knowing the main window. Most calls
 * are forwarded straight on. The object itself keeps only the noted contract checks, the last
 * requested exchange and the withdraw-all tag. It has no lock and works on Qt widgets, so it
 * belongs on the GUI thread.
 */
#pragma once

#include <string>

#include "ContractChecksAsked.h"
#include "IContractAnswerTarget.h"
#include "IOrderEntryTarget.h"
#include "IOrderHintTarget.h"
#include "IOrderRefreshQueries.h"

class IOrderAnswerDialogs;
class IOrderAnswerWindow;
class OrderPanel;

// What the order answers change in the main window, its order panel and the
// order dialogs that wait for them (mini order window, modify price, reverse open, lock).
class MainOrderAnswers : public IContractAnswerTarget,
                         public IOrderEntryTarget,
                         public IOrderHintTarget,
                         public IOrderRefreshQueries {
public:
    // Only references are stored: the window, the dialogs and the panel must all outlive this
    // object.
    MainOrderAnswers(IOrderAnswerWindow& window, IOrderAnswerDialogs& dialogs, OrderPanel& panel)
        : window_(window), dialogs_(dialogs), panel_(panel) {}

    // An asynchronous contract check has gone out for the code.
    void ContractAsked(const QString& code);

    // IContractAnswerTarget
    ContractAnswerReceiver ContractReceiver() const override;
    // Changes the noted checks as well as testing them, so call it once per answer; a second call
    // for the same refusal may match another check.
    bool LateRefusal(bool success, const std::string& contractCode, bool synchronous) override;
    bool OrderDialogWaits() const override;
    void StoreRequestedExchange(const std::string& exchange) override {
        requestedExchange_ = exchange;
    }
    // Refers to the member itself, so a later StoreRequestedExchange changes what the caller sees;
    // copy it to keep the value.
    const std::string& RequestedExchange() const { return requestedExchange_; }
    void MiniContractChecked(bool success, TBizUnpacker& reader) override;
    void ModifyPriceLimits(long long upLimit, long long downLimit, long long step) override;
    void HoldDialogContract(TBizUnpacker& reader) override;
    void LockDialogContract(TBizUnpacker& reader, int priceStepTag) override;
    void ClearPanelAfterFailedCheck() override;
    void PanelContract(TBizUnpacker& reader, int priceStepTag) override;

    // IOrderEntryTarget
    bool MiniEntrustShowing() const override;
    void MiniShowHint(int kind, const QString& text) override;
    void MiniOrderSent(bool success, const QString& text) override;
    QString EntryCode() const override;
    QString EntryKpHint() const override;
    void SetEnableAmounts(long long usable, long long maximum) override;
    std::string FindContractEntry(const QString& code) const override;

    // IOrderHintTarget
    void ShowEntrustHint(int kind, const QString& text) override;
    void SetCodeBoxTag(int tag) override;
    int WithdrawAllTag() const override { return withdrawAllTag_; }
    // The tag is just held for the callers: nothing in this class reads it to decide anything or
    // sets it back to 0.
    void SetWithdrawAllTag(int tag) override { withdrawAllTag_ = tag; }
    void PlayEventSound(char slot) override;

    // IOrderRefreshQueries
    bool ProfitLossPluginLoaded() const override;
    int ActiveTradePage() const override;
    bool ShowHoldsTicked() const override;
    bool FillEntrustSet() const override;
    void QueryEntrusts(const std::string& position) override;
    void QueryHolds() override;
    void QueryFund() override;
    void QueryContractInfo(const QString& code) override;

private:
    // The panel whose fields the answers fill: the mini window's while it shows.
    OrderPanel& EntryPanel() const;

    IOrderAnswerWindow& window_;
    IOrderAnswerDialogs& dialogs_;
    OrderPanel& panel_;
    // Filled by ContractAsked and settled by LateRefusal, for successes and refusals alike;
    // synchronous checks leave it untouched.
    ContractChecksAsked<> contractChecks_;
    std::string requestedExchange_;
    int withdrawAllTag_ = 0;
};
