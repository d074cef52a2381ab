/*
 * Adapts the main window to the plug-in host's service interface. The object holds nothing but a
 * reference to the window, so whatever a service reads or changes lives there and not here. Each
 * do-nothing default of the interface is overridden, so no request from the host is silently
 * dropped for want of an override.
 */
#pragma once

#include "IPluginHostServices.h"

class TfrmMain;

// The main window's side of the plug-in host: its records, lists, pages, lines and
// links, as the host services reach them.
class MainPluginServices final : public IPluginHostServices {
public:
    // Only the reference is stored, so the window must outlive this object.
    explicit MainPluginServices(TfrmMain& window) : window_(window) {}

    void ClearOrderPanelPrices() override;
    QString OrderChannel() const override;
    bool LevelPriceTicked() const override;
    void PrepareInitParam(TDLLInitParam& initParam) override;
    const QStringList* ShortcutContractList() const override;
    const QStringList* QuickModeList() const override;
    void ModulesUnloaded() override;

    void ReloadParkedOrders() override;
    void ShowParkedOrderPage() override;
    bool TradeLinkUp() const override;
    bool PushLinkUp() const override;
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override;
    void FillPriceLinkQuote(PriceLinkQuote& quote) override;
    void UnionAccessDone(const QByteArray& authId) override;
    void EndProgram() override;
    void ShowEntrustPage() override;
    void ShowCombinationQuotes() override;
    void SubscribeQuoteList(const QStringList& codes) override;
    void BillConfirmed() override;
    bool LevelPriceBoxTicked() const override;
    void ClickLevelPriceBox() override;
    void ShowContract(const QString& code) override;
    void PlayEventSound(char status) override;
    void Resubscribe() override;
    void AddPushAccount(const QString& entry) override;
    void SubscribePushAccounts() override;
    void PluginMessage(int flag, const QString& text) override;
    void RefreshTradePage() override;
    void ShowReturnMessage(int kind, const QString& text) override;
    // With flag 0 the answer is handed over while the caller waits, so `answered` may run before
    // this returns.
    void ForwardRequest(const void* packet, int length, int functionNo, int flag, int marker,
                        const Answered& answered) override;

private:
    TfrmMain& window_;
};
