#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QString>

#include "IAutoCodeHost.h"
#include "IOutsideLibraries.h"
#include "IOutsideReceiver.h"
#include "ITradePageLibraries.h"

class AccountSession;
class ConditionClient;
class ConditionLibrary;
class ConditionServer;
class IMessageLines;
class EntrustPlugins;
class IAlarmManager;
class IOutsidePluginManager;
class ITradeCard;
class MainOrderRoad;
class MainOutsideHost;
class MainQuotePages;
class MainTradeCard;
class PositionOperations;
class QWidget;
class ShortcutLists;
class TAutoCode;
class TBatchOrder;
class TBizUnpacker;
class TRealPL;
class TradeLinkSupervisor;
struct MainWidgets;
struct OutsideLibraryRoles;

// The outside plug-in libraries of the window: owns their managers and the trade card,
// binds them after login in the system's order, unbinds them at program end, and passes
// on to them what the window, its parts and the links' receiving side tell them. It
// answers the automatic-code library itself, whose panel it places.
class OutsideLibraryHost final : public IOutsideLibraries,
                                 public IOutsideReceiver,
                                 public ITradePageLibraries,
                                 public IAutoCodeHost {
public:
    using ManagerFactory = std::function<std::unique_ptr<IOutsidePluginManager>(
        const QString& name, const OutsideLibraryRoles& roles)>;

    // The libraries read the session and the shortcut lists, send on the supervisor's
    // trade link, and the card's orders go the order road.
    OutsideLibraryHost(QWidget& window, const MainWidgets& widgets, IMessageLines& lines,
                       AccountSession& session, TradeLinkSupervisor& links, MainOrderRoad& orders,
                       ShortcutLists& shortcuts, EntrustPlugins& plugins,
                       PositionOperations& positions);
    ~OutsideLibraryHost() override;
    OutsideLibraryHost(const OutsideLibraryHost&) = delete;
    OutsideLibraryHost& operator=(const OutsideLibraryHost&) = delete;

    // The managers, none bound yet, in the system's order; `afterFirst` runs between the
    // first and the second, where the system makes its sound manager. An empty factory
    // leaves every library out.
    void CreateManagers(const ManagerFactory& make, const std::function<void()>& afterFirst);
    // The quote pages, built after the libraries: their subscriptions and rows.
    void AttachQuotes(MainQuotePages& quotes);
    // The fund alarms, made after the managers; null once they are freed.
    void AttachAlarms(IAlarmManager* alarms);
    // After login; `versionHelp` shows the new version's features once they are bound.
    void BindAll(bool versionHelp);
    // At program end; the managers are kept until the links are gone, since the kit's
    // thread forwards to them.
    void UnbindAll();

    // Each manager is null when the window was made without it.
    ConditionClient* ConditionClientLibrary() const;
    ConditionServer* ConditionServerLibrary() const;
    TBatchOrder* BatchOrderLibrary() const;
    TRealPL* RealPLLibrary() const;
    TAutoCode* AutoCodeLibrary() const;
    // The trade card: its library, "添加到交易卡" and the card's actions.
    ITradeCard& TradeCard() const;

    // The automatic-code panel under the contract box: the hook's mouse messages (0x723,
    // 0x724) and the box's edits and keys while the library is bound.
    void AutoCodeMouseMessage(unsigned message);
    QWidget* AutoCodePanel() const;
    // Shows the panel right under the contract box, wherever the layout put the box.
    void ShowAutoCodePanel();

    // IOutsideLibraries
    void ForwardQuote(const THqData& record) override;
    void ReturnProcessed() override;
    void MarginsArrived() override;
    void SettingsChanged() override;
    void ShortcutsChanged(bool quickModes) override;
    void PasswordChanged() override;
    void LinkStateChanged(bool tradeLink, bool up) override;
    void StayOnTopChanged(bool onTop) override;
    bool QuoteText(const QString& text) override;
    void StopHoldClick() override;

    // IOutsideReceiver
    void ForwardToClientCondition(const void* data, int length, int kind) override;
    void ServerConditionAnswer(const void* body, int length, int functionNo,
                               int returnCode) override;
    void SendToOutside(OutsideLibrary library, const void* data, int length, int code,
                       int flag) override;
    void ApplyConditionPush(const TConditionPushData& record) override;
    void AddReceiveModes(ReceiveModes& modes) const override;

    // ITradePageLibraries
    bool ProfitLibraryBound() const override;
    void NotifyProfitLibrary(int notice) override;
    void RefreshLibraryPage(int page) override;
    bool ClientConditionBound() const override;
    bool ServerConditionBound() const override;
    void FundAnswerArrived(TBizUnpacker& reader) override;

    // IAutoCodeHost
    void SetEntrustCode(const QString& code, bool change) override;
    void HideAutoCodePanel() override;
    void QuickFillFromQuoteRow() override;

    // A quote text for the condition page (`conditionText`) or the batch page
    // (`batchText`) that shows; false when no bound library takes it.
    bool QuoteTextToPages(const QString& conditionText, const QString& batchText);

private:
    template <class Manager> Manager* Find(const char* name) const;
    // The client condition library when bound, else the server one when bound.
    ConditionLibrary* BoundConditionLibrary() const;
    // The object name of the trade page that shows.
    QString CurrentTradePage() const;
    void WatchContractBoxForAutoCode();

    QWidget& window_;
    EntrustPlugins& plugins_;
    const MainWidgets& widgets_;
    AccountSession& session_;
    ShortcutLists& shortcuts_;
    // The window's roles as the managers see them; gone after every manager.
    std::unique_ptr<MainOutsideHost> host_;
    std::unique_ptr<MainTradeCard> card_; // owns the trade-card library's manager
    std::map<QString, std::unique_ptr<IOutsidePluginManager>> managers_;
    // The managers by kind, found once they are made: the kit's thread asks for them
    // with every message.
    struct {
        ConditionClient* conditionClient = nullptr;
        ConditionServer* conditionServer = nullptr;
        TBatchOrder* batchOrder = nullptr;
        TRealPL* realPL = nullptr;
        TAutoCode* autoCode = nullptr;
    } found_;
};
