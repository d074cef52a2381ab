#include "TReConnectTradeServerProessThread.h"

#include "ILinkRestoreHost.h"
#include "IReconnectLinks.h"
#include "IReconnectReport.h"
#include "ServerSwitchMarks.h"
#include "TFuturesZ4Comm.h"
#include "uTranslation.h"

namespace {

constexpr int kTradeLinkUsable = 1;

} // namespace

TReConnectTradeServerProessThread::TReConnectTradeServerProessThread(
    IReconnectLinks* links, IReconnectReport* report, ILinkRestoreHost* restore,
    std::shared_ptr<ServerSwitchMarks> marks)
    : LinkReconnector(IReconnectLinks::TradeLink, "Trade", links, report, restore,
                      marks ? std::move(marks) : std::make_shared<ServerSwitchMarks>()) {}

bool TReConnectTradeServerProessThread::Connect(TFuturesZ4Comm& object) {
    return object.ConnectTrade() == 0 && object.TradeLinkReady();
}

void TReConnectTradeServerProessThread::Restore(TFuturesZ4Comm& object) {
    // A link the server dropped again before this report came stays marked down: marked
    // up, no tick would ask for it again and every request would go nowhere. Its drop's
    // tick asks for the next attempt.
    bool usable = false;
    OnUiThread([&] {
        usable = object.TradeLinkReady();
        if (!usable)
            return;
        restore_->SetTradeLinkState(kTradeLinkUsable);
        report_->SetLinkIcon(IReconnectLinks::TradeLink, true);
    });
    if (!usable)
        return;
    ClearSwitched();
    const QString text = QStringLiteral("与交易服务器重新建立连接成功！");
    OnUiThread([&] {
        report_->ShowReturnMessage(1, TransText(text, '0'));
        report_->WriteLog(0, text);
    });
    ResetAttempts();
    OnUiThread([this] {
        restore_->RefreshConnectPopup();
        restore_->btnRefreshClick();
    });
}
