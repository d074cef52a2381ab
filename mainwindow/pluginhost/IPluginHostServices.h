#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ContractQuoteRecord;
struct PriceLinkQuote;
struct TDLLInitParam;

// What the plug-in host needs of the main window: the inputs of a load and the host
// services that the plug-ins ask for through SendCall. Everything is called on the
// UI thread. The defaults do nothing, so a test fake overrides only what it watches.
class IPluginHostServices {
public:
    virtual ~IPluginHostServices() = default;

    // Loading.
    virtual void ClearOrderPanelPrices() {}
    virtual QString OrderChannel() const { return {}; }
    virtual bool LevelPriceTicked() const { return false; }
    // The trading-code and contract lists and the TROperator copy.
    virtual void PrepareInitParam(TDLLInitParam&) {}
    virtual const QStringList* ShortcutContractList() const { return nullptr; }
    virtual const QStringList* QuickModeList() const { return nullptr; }
    // After every unload: menu marks, the order panel's style, the push accounts.
    virtual void ModulesUnloaded() {}

    // Host services.
    virtual void ReloadParkedOrders() {}
    virtual void ShowParkedOrderPage() {}
    virtual bool TradeLinkUp() const { return false; }
    virtual bool PushLinkUp() const { return false; }
    // The synchronous contract check (function 1002) into the record.
    virtual bool CheckContractText(const QString&, ContractQuoteRecord&) { return false; }
    // The quote grid's texts of the record's code on the active quote page.
    virtual void FillPriceLinkQuote(PriceLinkQuote&) {}
    virtual void UnionAccessDone(const QByteArray&) {}
    virtual void EndProgram() {}
    virtual void ShowEntrustPage() {}
    virtual void ShowCombinationQuotes() {}
    virtual void SubscribeQuoteList(const QStringList&) {}
    virtual void BillConfirmed() {}
    virtual bool LevelPriceBoxTicked() const { return false; }
    // The box's click handler runs.
    virtual void ClickLevelPriceBox() {}
    virtual void ShowContract(const QString&) {}
    virtual void PlayEventSound(char) {}
    virtual void Resubscribe() {}
    virtual void AddPushAccount(const QString&) {}
    virtual void SubscribePushAccounts() {}
    // -2006: flag -1 error, 0 order log only, 1 notice.
    virtual void PluginMessage(int, const QString&) {}
    virtual void RefreshTradePage() {}
    // kind 1 success colour, 0 error colour.
    virtual void ShowReturnMessage(int, const QString&) {}
    // A plug-in's request; flag 0 waits and hands a received answer to `answered`.
    using Answered = std::function<void(const void* body, int length, int returnCode)>;
    virtual void ForwardRequest(const void*, int, int, int, int, const Answered&) {}
};
