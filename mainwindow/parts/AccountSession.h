#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "IBillAccount.h"
#include "ILinkSettings.h"
#include "ISessionRecord.h"
#include "OperatorRecord.h"
#include "PluginUserInfo.h"
#include "TradeIniFile.h"
#include "TradingCodeEntry.h"

class TradeSettings;
struct QueryInput;

// The logged-in session: the operator record with the check value and the window flags
// under one lock, the login record, how orders are entered, the unified-authentication
// id, the program and account folders, the account's trade settings and its trading
// codes. The links read it on the
// kit's thread, the answers write it, the window and its parts read it on the UI thread.
class AccountSession final : public ISessionRecord, public ILinkSettings, public IBillAccount {
public:
    AccountSession();
    ~AccountSession() override;
    AccountSession(const AccountSession&) = delete;
    AccountSession& operator=(const AccountSession&) = delete;

    // The record itself, for the UI thread's settings; the kit's thread reads through
    // OperatorText and OperatorFlagSet.
    OperatorRecord& Operator() { return operator_; }
    const OperatorRecord& Operator() const { return operator_; }
    // The operator's "总在最前": the window and its dialogs stay on top.
    bool StayOnTop() const;

    // ISessionRecord
    std::string OperatorText(OperatorField field) const override;
    void SetOperatorText(OperatorField field, const std::string& value) override;
    bool OperatorFlagSet(OperatorFlag flag) const override;
    void SetOperatorFlag(OperatorFlag flag, bool value) override;
    std::string CheckValue() const override;
    void SetCheckValue(const std::string& value) override;
    PluginUserInfo& UserInfo() override { return userInfo_; }
    const PluginUserInfo& UserInfo() const { return userInfo_; }

    // ILinkSettings
    std::string OrderChannelCode() const override { return entrustWay_.toStdString(); }
    // [LoginType] Type of Client.ini, "1" without the file.
    std::string LoginType() const override;
    std::string UnionAuthId() const override { return unionAuthId_; }
    std::uint16_t TradePort() const override;
    std::uint16_t PushPort() const override;

    // IBillAccount
    QString AccountFolder() const override { return accountFolder_; }
    bool BillUnconfirmed() const override;
    bool OpenWithoutBillRight() const override;

    // The program folder with its closing '/'; Client.ini lies in it.
    void SetProgramFolder(const QString& folder) { programFolder_ = folder; }
    QString ProgramFolder() const { return programFolder_; }
    QString ClientIniPath() const { return programFolder_ + QStringLiteral("Client.ini"); }
    // The account's MyTrade.ini; no file while the account folder is empty.
    TradeIniFile TradeIni() const { return TradeIniFile(programFolder_, accountFolder_); }
    // MyTrade.ini's settings as last read; null before the first reading.
    TradeSettings* Settings() const { return settings_.get(); }
    void SetSettings(const TradeSettings& settings);
    QString EntrustWay() const { return entrustWay_; }
    void SetEntrustWay(const QString& way) { entrustWay_ = way; }
    void SetUnionAuthId(const std::string& id) { unionAuthId_ = id; }
    void SetAccountFolder(const QString& folder) { accountFolder_ = folder; }
    bool IsLoggedIn() const { return loggedIn_; }
    void SetLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }
    // Left by the identity dialog for the identity answer.
    std::string PendingIdentityText() const { return pendingIdentity_; }
    void SetPendingIdentityText(const std::string& text) { pendingIdentity_ = text; }
    // The plug-ins and the outside libraries are handed the list by address: they read it
    // for as long as they are bound.
    const std::vector<TradingCodeEntry>& TradingCodeList() const { return tradingCodes_; }
    void AppendTradingCode(const TradingCodeEntry& entry) { tradingCodes_.push_back(entry); }
    // The contract list the completed margin lines make; handed by address like the codes.
    const QStringList& ContractList() const { return contractList_; }
    void SetContractList(const QStringList& lines) { contractList_ = lines; }
    // The head every request carries: the login's fund account, password and station.
    void FillOrderHead(char (&fundAccount)[16], char (&password)[16], char (&opStation)[40]) const;
    // A query record, blank but for that head.
    QueryInput NewQuery() const;

private:
    mutable std::mutex operatorLock_; // guards the operator texts the kit's thread reads
    OperatorRecord operator_;
    std::string checkValue_;
    // The flags that have no place in the record.
    std::map<OperatorFlag, bool> windowFlags_;
    PluginUserInfo userInfo_{};
    QString programFolder_;
    std::unique_ptr<TradeSettings> settings_;
    QString entrustWay_;
    std::string unionAuthId_;
    QString accountFolder_;
    bool loggedIn_ = false;
    std::string pendingIdentity_;
    std::vector<TradingCodeEntry> tradingCodes_;
    QStringList contractList_;
};
