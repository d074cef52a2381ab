#include "TReConnectTradeServerProessThread.h"

#include "IReconnectHost.h"
#include "ServerSwitchMarks.h"
#include "TFuturesZ4Comm.h"

namespace {

constexpr int kTradeLinkUsable = 1;

} // namespace

TReConnectTradeServerProessThread::TReConnectTradeServerProessThread(
    IReconnectHost* host, std::shared_ptr<ServerSwitchMarks> marks)
    : LinkReconnector(IReconnectHost::TradeLink, "Trade", host,
                      marks ? std::move(marks) : std::make_shared<ServerSwitchMarks>()) {}

bool TReConnectTradeServerProessThread::Connect(TFuturesZ4Comm& object) {
    return object.ConnectTrade() == 0 && object.TradeLinkReady();
}

void TReConnectTradeServerProessThread::Restore(TFuturesZ4Comm&) {
    OnUiThread([this] {
        host_->SetTradeLinkState(kTradeLinkUsable);
        host_->SetLinkIcon(IReconnectHost::TradeLink, true);
    });
    ClearSwitched();
    const QString text = QStringLiteral("与交易服务器重新建立连接成功！");
    OnUiThread([&] {
        host_->ShowReturnMessage(1, text);
        host_->WriteLog(0, text);
    });
    ResetAttempts();
    OnUiThread([this] {
        host_->RefreshConnectPopup();
        host_->btnRefreshClick();
    });
}
