/*
 * Binds the operations the outside libraries' managers ask for to the real main window, with the
 * trade card as a second target. Each operation of the interface is overridden here, so none falls
 * back to its empty default. One added to the interface later would still compile without an
 * override and silently do nothing, so it has to be declared here as well.
 */
#pragma once

#include <array>
#include <cstdint>

#include "IOutsideHost.h"

class ITradeCard;
class TfrmMain;

// The main window as the outside libraries' managers see it; the card's actions go to
// the trade card.
class MainOutsideHost final : public IOutsideHost {
public:
    // Keeps references only and owns neither object; the window and the card must both outlive
    // this host.
    MainOutsideHost(TfrmMain& window, ITradeCard& card) : window_(window), card_(card) {}

    TROperator* OperatorRecord() override;
    PluginUserInfo* UserInfo() override;
    // This and the next three give the address of a variable, not the list itself, so a library
    // that keeps the address can follow the variable when it changes.
    const void* ContractListVariable() override;
    const void* TradingCodeListVariable() override;
    const void* ShortcutListVariable() override;
    const void* QuickModeListVariable() override;
    QString EntrustWay() const override;
    TDLLInitParam* InitParam() override;
    // The address has to stay valid while a library reads the colours in place, so this object
    // must not go away before the libraries are unbound.
    const void* StatusColoursAddress() override;
    const void* HedgeBoxVariable() override;
    QWidget* LibraryPanel(const QString& name) override;
    void SetQuotePageVisible(const QString& page, bool visible) override;

    QWidget* TradePagePanel(const QString& page, const QString& panel) override;
    void SetTradePageVisible(const QString& page, bool visible) override;
    void ShowTradePage(const QString& page) override;
    QString CurrentTradePage() const override;
    void SetControlVisible(const QString& name, bool visible) override;
    void FoldOrderPanel() override;

    void WriteLog(int kind, const QString& text) override;
    void ShowReturnMessage(int kind, const QString& text) override;
    void ShowEntrustHint(int kind, const QString& text) override;
    void SelectQuoteRow(const QString& code) override;
    void SubscribeContract(const QString& code) override;

    bool StayOnTopMarked() const override;
    void SetStayOnTopMark(bool marked) override;
    void StayOnTopClick() override;

    // May be called off the UI thread, as may WriteLog and ShowReturnMessage, so their bodies must
    // not touch widgets directly.
    bool IsLinkUp(int link) const override;
    void SendPackedRequest(const TBizPacker& packer, int functionNo) override;
    std::optional<Answer> SendPackedRequestWait(const TBizPacker& packer, int functionNo) override;
    // An empty result covers both no answer and a refused one; callers cannot tell the two apart.
    std::optional<Answer> ForwardConditionRequest(const void* data, int length,
                                                  int functionNo) override;
    void QueryFund() override;

    void ShowContract(const QString& code) override;
    void PluginMessage(int flag, const QString& text) override;
    void RefreshTradePage() override;
    void SubscribeContracts(const QStringList& codes) override;
    std::optional<Answer> ForwardPluginRequest(const void* data, int length, int functionNo,
                                               int flag, int marker) override;
    void SetEntrustCode(const QString& code, bool change) override;
    void HideAutoCodePanel() override;
    void QuickFillFromQuoteRow() override;
    void ShowHoldProfits(const RealPLProfitList& profits) override;
    void ShowFundLine(const QString& line) override;
    void CardAction(int action, const QString& card) override;

private:
    TfrmMain& window_;
    ITradeCard& card_;
    // The entrust-status colours in the order the batch library reads them.
    std::array<std::int32_t, 17> statusColours_{};
};
