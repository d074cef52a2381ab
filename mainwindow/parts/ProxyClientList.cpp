/*
 * Opens the agent client list as a modal dialog and acts as its host: the dialog is handed this
 * object and calls back into it for the link state, the login's account and the group requests.
 * The requests fetch the trade connection from the supervisor anew each time, so no stale pointer
 * is kept across a reconnect. In the other direction, an arriving answer reaches the open dialog
 * through proxyList_, which is set only while the dialog runs.
 */
#include "ProxyClientList.h"

#include "AccountSession.h"
#include "BizPacket.h"
#include "FixedText.h"
#include "IMessageLines.h"
#include "ITradePagesWindow.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "TFuturesZ4Comm.h"
#include "TfrmSetProxy.h"
#include "TradeLinkSupervisor.h"
#include "uTranslation.h"

void ProxyClientList::OpenProxyClientList() {
    if (!IsLinkUp(0)) {
        MessageBoxService::inform(
            &window_, TransText(QStringLiteral("交易服务器断开连接，请稍候重试！"), '0'),
            MessageTitles::operationHint(), MessageIcon::Warning);
        return;
    }
    TfrmSetProxy list(*this, &window_);
    // Set before exec(), whose own event loop can deliver a ReloadProxyGroup() call while the
    // dialog is open. Cleared after it because the dialog is a local that is gone once this method
    // returns.
    proxyList_ = &list;
    list.exec();
    proxyList_ = nullptr;
}

void ProxyClientList::ReloadProxyGroup() {
    if (proxyList_)
        proxyList_->QueryGroup();
}

bool ProxyClientList::IsLinkUp(int link) const {
    return links_.IsLinkUp(link);
}

void ProxyClientList::ShowReturnMessage(int kind, const QString& text) {
    messages_.ShowReturnMessage(kind, text);
}

QString ProxyClientList::LoginFundAccount() const {
    return QString::fromStdString(FixedText::readTrimmed(session_.UserInfo().fundAccount));
}

bool ProxyClientList::AgentModeOn() const {
    return mode_.AgentModeOn();
}

// Without a connection the result is -1 and `reader` stays untouched.
int ProxyClientList::QueryProxyGroup(std::unique_ptr<TBizUnpacker>& reader) {
    TFuturesZ4Comm* comm = links_.TradeComm();
    return comm ? comm->QueryProxyGroup(reader) : -1;
}

// False means either a failed check or no connection; the caller cannot tell which.
bool ProxyClientList::CheckProxyClient(const QString& account, const QString& password,
                                       const QString& cipherPassword, const QString& groupNo) {
    TFuturesZ4Comm* comm = links_.TradeComm();
    return comm && comm->CheckProxyClient(account.toStdString(), password.toStdString(),
                                          cipherPassword.toStdString(), groupNo.toStdString());
}

// Without a connection the change is dropped and nothing is reported, as in the two account
// methods below.
void ProxyClientList::SetProxyGroup(const QString& groupNo, const QString& groupName, int action) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->SetProxyGroup(groupNo.toStdString(), groupName.toStdString(), action);
}

void ProxyClientList::AddProxyGroupAccount(const QString& groupNo, const QString& account,
                                           const QString& remark) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->AddProxyGroupAccount(groupNo.toStdString(), account.toStdString(),
                                   remark.toStdString());
}

void ProxyClientList::DeleteProxyGroupAccount(const QString& groupNo, const QString& account) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->DeleteProxyGroupAccount(groupNo.toStdString(), account.toStdString());
}
