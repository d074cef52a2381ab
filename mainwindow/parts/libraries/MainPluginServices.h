/*
 * Gathers six plug-in host interfaces in one object, so that the host's loading, paging, linking,
 * entry, session and notice calls all act on the same window state. The object keeps references
 * only and has no state of its own: whatever is passed to the constructor must outlive it. Answers
 * are read from those parts at the time of the call, so they follow the window as it changes.
 */
#pragma once

#include "IPluginEntryHost.h"
#include "IPluginLinksHost.h"
#include "IPluginLoadHost.h"
#include "IPluginNoticeHost.h"
#include "IPluginPagesHost.h"
#include "IPluginSessionHost.h"

class AccountSession;
class EntrustPlugins;
class IMessageLines;
class IPanelOrderChecks;
class IShortcutListHost;
class MainQuotePages;
class ILoginWindow;
class IWindowCommands;
class TradeLinkSupervisor;
struct MainWidgets;

// The main window's side of the plug-in host: its records, lists, pages, lines and
// links, as the host services reach them. The session, the shortcut lists, the
// supervisor's links and the order road's contract checks it reaches directly.
class MainPluginServices final : public IPluginLoadHost,
                                 public IPluginPagesHost,
                                 public IPluginLinksHost,
                                 public IPluginEntryHost,
                                 public IPluginSessionHost,
                                 public IPluginNoticeHost {
public:
    // The window's own commands and its end go to `commands` and `login`.
    MainPluginServices(IWindowCommands& commands, ILoginWindow& login, const MainWidgets& widgets,
                       IMessageLines& lines, AccountSession& session, TradeLinkSupervisor& links,
                       IPanelOrderChecks& checks, IShortcutListHost& shortcuts,
                       MainQuotePages& quotes, EntrustPlugins& plugins)
        : commands_(commands), login_(login), widgets_(widgets), lines_(lines), session_(session),
          links_(links), checks_(checks), shortcuts_(shortcuts), quotes_(quotes),
          plugins_(plugins) {}

    // IPluginLoadHost
    void ClearOrderPanelPrices() override;
    QString OrderChannel() const override;
    // Fills only the code list, the contract list and the operator record; the block's other
    // fields are left to the caller.
    void PrepareInitParam(TDLLInitParam& initParam) override;
    // Lends the shortcut host's own list, not a copy, and the caller must not free it; the same
    // holds for the quick mode list.
    const QStringList* ShortcutContractList() const override;
    const QStringList* QuickModeList() const override;
    void ModulesUnloaded() override;

    // IPluginPagesHost
    void ReloadParkedOrders() override;
    void ShowParkedOrderPage() override;
    void ShowEntrustPage() override;
    void ShowCombinationQuotes() override;
    void RefreshTradePage() override;

    // IPluginLinksHost
    bool TradeLinkUp() const override;
    bool PushLinkUp() const override;
    void SubscribeQuoteList(const QStringList& codes) override;
    void Resubscribe() override;
    void AddPushAccount(const QString& entry) override;
    void SubscribePushAccounts() override;
    void ForwardRequest(const void* packet, int length, int functionNo, int flag, int marker,
                        const Answered& answered, const std::string& purpose) override;

    // IPluginEntryHost
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override;
    // Reads what the grid on show holds at that moment and asks the server for nothing.
    void FillPriceLinkQuote(PriceLinkQuote& quote) override;
    void ShowContract(const QString& code) override;
    // Needs the level box to have been made, as does the click below.
    bool LevelPriceBoxTicked() const override;
    void ClickLevelPriceBox() override;

    // IPluginSessionHost
    void UnionAccessDone(const QByteArray& authId) override;
    void EndProgram() override;
    void BillConfirmed() override;

    // IPluginNoticeHost
    void PlayEventSound(char status) override;
    void PluginMessage(int flag, const QString& text) override;
    void ShowReturnMessage(int kind, const QString& text) override;

private:
    IWindowCommands& commands_;
    ILoginWindow& login_;
    // Held by reference, so a page pointer set or cleared later is seen at the next call.
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    AccountSession& session_;
    // The trade and push link objects are fetched from here at each use and not kept, since either
    // may be null.
    TradeLinkSupervisor& links_;
    IPanelOrderChecks& checks_;
    IShortcutListHost& shortcuts_;
    // Bound at construction, so the quote pages object has to exist before this one, even while
    // its Pages() is still null.
    MainQuotePages& quotes_;
    // Asked only whether the general entrust plug-in is loaded.
    EntrustPlugins& plugins_;
};
