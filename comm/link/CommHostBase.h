/*
 * Answers each getter below with a value-initialised result and drops what the setters are given:
 * texts come back empty, numbers zero and flags false. A value set here is therefore not seen by a
 * later read, with one exception: UserInfo hands out a reference to a member, so what a test
 * writes there stays. The calls to which ILinkEvents itself gives a body, such as Receivers and
 * OrderSent, are left at that default.
 */
#pragma once

#include "ICommHost.h"

// The main window's services with empty answers, so a test's fake overrides only what its unit
// calls.
class CommHostBase : public ICommHost {
public:
    std::string OrderChannelCode() const override { return {}; }
    std::string CheckValue() const override { return {}; }
    void SetCheckValue(const std::string&) override {}
    std::string LoginType() const override { return {}; }
    std::string UnionAuthId() const override { return {}; }
    std::string OperatorText(OperatorField) const override { return {}; }
    void SetOperatorText(OperatorField, const std::string&) override {}
    bool OperatorFlagSet(OperatorFlag) const override { return {}; }
    void SetOperatorFlag(OperatorFlag, bool) override {}
    std::uint16_t TradePort() const override { return {}; }
    std::uint16_t PushPort() const override { return {}; }
    // Returns a reference, so it needs a real object behind it; a test may fill the record through
    // it before calling its unit.
    PluginUserInfo& UserInfo() override { return userInfo_; }
    void PostWindowMessage(std::int64_t, unsigned, std::intptr_t, std::intptr_t) override {}
    void PostToMainWindow(unsigned, std::intptr_t, std::intptr_t) override {}
    std::intptr_t MessageTag() const override { return {}; }
    void ShowReturnMessage(int, const QString&) override {}
    // False for both links, so code that asks first, as CheckContractText does, stops before it
    // sends.
    bool IsLinkUp(int) const override { return {}; }
    void SetLoggedIn(bool) override {}
    void SetLoginErrorText(const QString&) override {}
    void AppendTradingCode(const TradingCodeEntry&) override {}
    void AppendMarginLine(const std::string&) override {}
    void QueryMarginSettings(const std::string&) override {}
    void SetExchangeClockOffset(int, std::int64_t) override {}
    int LocalMillisecondsOfDay() const override { return {}; }
    void OpenCfmmcBill(bool) override {}
    void ShowSystemMessages() override {}
    void AutoQueryBill() override {}
    void SetBillCalendarDate(const QDate&) override {}
    void ShowUnionAuthError(const QString&, bool) override {}
    void HandleUnionAuthAnswer(TBizUnpacker&) override {}
    void OnPasswordChanged(bool, const QString&) override {}
    void ShowFundPassCheck(bool) override {}
    void btnRefreshClick() override {}
    std::string PendingIdentityText() const override { return {}; }
    void EnqueueAnswer(const std::string&, int, int) override {}
    void LinkStateChanged(bool, bool) override {}
    // Null is the state ILinkEvents allows before the links are created; TCallback then takes no
    // connection for the trade link.
    TFuturesZ4Comm* TradeLinkObject() override { return nullptr; }
    TFuturesZ4Comm* PushLinkObject() override { return nullptr; }

private:
    PluginUserInfo userInfo_{};
};
