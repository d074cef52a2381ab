#include "TReConnectHQServerProessThread.h"

#include "ILinkRestoreHost.h"
#include "IReconnectLinks.h"
#include "IReconnectReport.h"
#include "PushIssueType.h"
#include "ServerSwitchMarks.h"
#include "TFuturesZ4Comm.h"
#include "uTranslation.h"

TReConnectHQServerProessThread::TReConnectHQServerProessThread(
    IReconnectLinks* links, IReconnectReport* report, ILinkRestoreHost* restore,
    std::shared_ptr<ServerSwitchMarks> marks)
    : LinkReconnector(IReconnectLinks::PushLink, "HQ", links, report, restore,
                      marks ? std::move(marks) : std::make_shared<ServerSwitchMarks>()) {}

bool TReConnectHQServerProessThread::Connect(TFuturesZ4Comm& object) {
    return object.ConnectPush() == 0 && object.PushLinkReady();
}

void TReConnectHQServerProessThread::Restore(TFuturesZ4Comm& object) {
    // As on the trade link: a link dropped again before this report stays marked down.
    bool usable = false;
    OnUiThread([&] {
        usable = object.PushLinkReady();
        if (usable)
            report_->SetLinkIcon(IReconnectLinks::PushLink, true);
    });
    if (!usable)
        return;
    ClearSwitched();
    const QString text = QStringLiteral("与主推服务器重新建立连接成功！");
    OnUiThread([&] {
        report_->ShowReturnMessage(1, TransText(text, '0'));
        report_->WriteLog(0, text);
    });
    object.UnsubscribeContract("*", PushIssueType::Quotes);
    object.UnsubscribeContract("*", PushIssueType::ArbitQuotes);
    std::vector<std::string> accounts;
    OnUiThread([&] {
        restore_->ResubscribeQuotes();
        accounts = restore_->PushAccounts();
    });
    // The own account's system messages and condition pushes come back only through
    // the account subscription; the other accounts' returns through the list.
    restore_->SubscribeAccountPushes();
    if (accounts.size() >= 2)
        object.SubscribeAccountsTradeReturns(accounts);
    ResetAttempts();
    OnUiThread([this] { restore_->RefreshConnectPopup(); });
}
