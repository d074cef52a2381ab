/*
 * Joins six role interfaces in one object that a test can pass as whichever role its dialog takes.
 * The pure calls of all six have a body, so the class can be created as it stands or derived from.
 * It has the same bases as IHostServices but does not derive from it, so it cannot be passed where
 * an IHostServices is asked for.
 */
#pragma once

#include "IAccountQueryHost.h"
#include "IHistoryQueryHost.h"
#include "IHostWindow.h"
#include "IOrderDialogHost.h"
#include "IProxyGroupHost.h"
#include "IShortcutListHost.h"

// The dialogs' roles of the main window with empty answers everywhere, so a test's fake
// overrides only what its dialog calls. The roles repeat the few calls several of them
// need (whether a link is up, "总在最前"): one override here answers for all.
class HostServicesBase : public IHostWindow,
                         public IHistoryQueryHost,
                         public IAccountQueryHost,
                         public IProxyGroupHost,
                         public IShortcutListHost,
                         public IOrderDialogHost {
public:
    // Overrides the history, account and proxy roles at once, so a change of signature has to be
    // made in all three.
    bool IsLinkUp(int link) const override;
    void ShowReturnMessage(int kind, const QString& text) override;
    // Shared by the window role and the account role.
    bool StayOnTop() const override;
    bool MiniToTray() const override;
    void SetMainWindowTopmost(bool topmost) override;
    void WriteTradeIniInt(const QString& section, const QString& key, int value) override;
    bool commFiledFlag(int number) const override;
    bool CheckQueryRate() override;
    void QueryHistoryEntrusts(int startDate, int endDate, const QString& position) override;
    void QueryHistoryTrades(int startDate, int endDate, const QString& position) override;
    void QueryHistoryTransfers(int startDate, int endDate) override;
    int ExportGrid(StringGrid* grid) override;
    // The default adds no columns; a fake whose dialog looks up cells by column has to add them.
    void addGridColumns(StringGrid& grid, int layout) override;
    QColor GetStatusColor(const QString& statusText) const override;
    std::vector<std::string> MarginList() const override;
    void QueryMarginSettings(const std::string& position) override;
    void QueryArbitContracts(int exchange) override;
    void ConfirmBill() override;
    QString LoginFundAccount() const override;
    bool AgentModeOn() const override;
    int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) override;
    bool CheckProxyClient(const QString& account, const QString& password,
                          const QString& cipherPassword, const QString& groupNo) override;
    void SetProxyGroup(const QString& groupNo, const QString& groupName, int action) override;
    void AddProxyGroupAccount(const QString& groupNo, const QString& account,
                              const QString& remark) override;
    void DeleteProxyGroupAccount(const QString& groupNo, const QString& account) override;
    // Both list calls hand out a reference into this object, so it must outlive the dialog that
    // edits them.
    QStringList& ShortcutContractList() override;
    QStringList& QuickModeList() override;
    void SaveShortcutContracts() override;
    void SaveQuickModes() override;
    QString NormalizeContractCode(const QString& code) const override;
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override;
    bool OpenDropTodayAndHis() const override;

private:
    // Both lists start empty, although the role speaks of 36 entries each. A fake whose dialog
    // reads entries by index must fill them first, as a QStringList does not grow on access.
    QStringList shortcutContracts_;
    QStringList quickModes_;
};
