#pragma once

#include "IHostServices.h"

// The host services with empty answers everywhere, so a test's fake overrides only
// what its dialog calls.
class HostServicesBase : public IHostServices {
public:
    QString ProgramFolder() const override;
    QString AccountFolder() const override;
    bool IsLinkUp(int link) const override;
    void ShowReturnMessage(int kind, const QString& text) override;
    bool StayOnTop() const override;
    ISoundManager* SoundManager() const override;
    IAlarmManager* AlarmManager() const override;
    bool SendEntrust(const OrderInput& record, int noConfirm) override;
    bool SendCloseTodayAndClose(const OrderInput& record) override;
    void QueryContractInfo(const QString& code) override;
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override;
    void QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                           const QString& price, const QString& hedge) override;
    bool ConfirmEntrustSet() const override;
    bool OpenDropTodayAndHis() const override;
    QString NormalizeContractCode(const QString& code) const override;
    QString FindContractEntry(const QString& code) const override;
    std::vector<std::string> MarginList() const override;
    std::vector<TradingCodeEntry> TradingCodes() const override;
    int FindDefaultAmount(const QString& code) const override;
    QStringList DefaultAmountLines() const override;
    QStringList& ShortcutContractList() override;
    QStringList& QuickModeList() override;
    void SelectQuoteRow(const QString& code) override;
    void SubscribeQuotes(const QString& code) override;
    void LoadTradeSettings() override;
    void LoadPriceLinkSettings() override;
    void WriteTradeIniInt(const QString& section, const QString& key, int value) override;
    QColor GetStatusColor(const QString& statusText) const override;
    bool CheckQueryRate() override;
    void QueryMarginSettings(const std::string& position) override;
    QString LoginFundAccount() const override;
    bool AgentModeOn() const override;
    int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) override;
    bool CheckProxyClient(const QString& account, const QString& password,
                          const QString& cipherPassword, const QString& groupNo) override;
    void SetProxyGroup(const QString& groupNo, const QString& groupName, int action) override;
    void AddProxyGroupAccount(const QString& groupNo, const QString& account,
                              const QString& remark) override;
    void DeleteProxyGroupAccount(const QString& groupNo, const QString& account) override;
    bool MiniToTray() const override;
    void SetMainWindowTopmost(bool topmost) override;

private:
    QStringList shortcutContracts_;
    QStringList quickModes_;
};
