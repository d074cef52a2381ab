#include "TReConnectHQServerProessThread.h"

#include "IReconnectHost.h"
#include "PushIssueType.h"
#include "ServerSwitchMarks.h"
#include "TFuturesZ4Comm.h"

TReConnectHQServerProessThread::TReConnectHQServerProessThread(
    IReconnectHost* host, std::shared_ptr<ServerSwitchMarks> marks)
    : LinkReconnector(IReconnectHost::PushLink, "HQ", host,
                      marks ? std::move(marks) : std::make_shared<ServerSwitchMarks>()) {}

bool TReConnectHQServerProessThread::Connect(TFuturesZ4Comm& object) {
    return object.ConnectPush() == 0 && object.PushLinkReady();
}

void TReConnectHQServerProessThread::Restore(TFuturesZ4Comm& object) {
    OnUiThread([this] { host_->SetLinkIcon(IReconnectHost::PushLink, true); });
    ClearSwitched();
    const QString text = QStringLiteral("与主推服务器重新建立连接成功！");
    OnUiThread([&] {
        host_->ShowReturnMessage(1, text);
        host_->WriteLog(0, text);
    });
    object.UnsubscribeContract("*", PushIssueType::Quotes);
    object.UnsubscribeContract("*", PushIssueType::ArbitQuotes);
    std::vector<std::string> accounts;
    OnUiThread([&] {
        host_->ResubscribeQuotes();
        accounts = host_->PushAccounts();
    });
    // The own account's system messages and condition pushes come back only through
    // the account subscription; the other accounts' returns through the list.
    host_->SubscribeAccountPushes();
    if (accounts.size() >= 2)
        object.SubscribeAccountsTradeReturns(accounts);
    ResetAttempts();
    OnUiThread([this] { host_->RefreshConnectPopup(); });
}
