#pragma once

#include "IProxyGroupHost.h"

class AccountSession;
class IMessageLines;
class ITradePagesWindow;
class QWidget;
class TfrmSetProxy;
class TradeLinkSupervisor;

// "代理客户设置": the agent client list, opened modally while the trade link is up, and
// its groups and accounts changed on the trade link.
class ProxyClientList final : public IProxyGroupHost {
public:
    // The list opens over `window`, whose message line and agent mode it uses.
    ProxyClientList(QWidget& window, IMessageLines& messages, const ITradePagesWindow& mode,
                    const AccountSession& session, const TradeLinkSupervisor& links)
        : window_(window), messages_(messages), mode_(mode), session_(session), links_(links) {}

    void OpenProxyClientList();
    // The list, while it is open, runs its group query again.
    void ReloadProxyGroup();

    // IProxyGroupHost
    bool IsLinkUp(int link) const override;
    void ShowReturnMessage(int kind, const QString& text) override;
    QString LoginFundAccount() const override;
    bool AgentModeOn() const override;
    int QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) override;
    bool CheckProxyClient(const QString& account, const QString& password,
                          const QString& cipherPassword, const QString& groupNo) override;
    void SetProxyGroup(const QString& groupNo, const QString& groupName, int action) override;
    void AddProxyGroupAccount(const QString& groupNo, const QString& account,
                              const QString& remark) override;
    void DeleteProxyGroupAccount(const QString& groupNo, const QString& account) override;

private:
    QWidget& window_;
    IMessageLines& messages_;
    const ITradePagesWindow& mode_;
    const AccountSession& session_;
    const TradeLinkSupervisor& links_;
    TfrmSetProxy* proxyList_ = nullptr; // the open list
};
