#include "LinkReconnector.h"

#include "IReconnectHost.h"
#include "ServerSwitchMarks.h"

LinkReconnector::LinkReconnector(int link, std::string plainRequest, IReconnectHost* host,
                                 std::shared_ptr<ServerSwitchMarks> marks)
    : host_(host), link_(link), plainRequest_(std::move(plainRequest)),
      newServerRequest_("New" + plainRequest_), marks_(std::move(marks)) {}

TFuturesZ4Comm* LinkReconnector::LinkObject() const {
    return link_ == IReconnectHost::TradeLink ? host_->TradeLinkObject() : host_->PushLinkObject();
}

void LinkReconnector::ProcessRequest(const std::string& request) {
    if (!host_ || (request != plainRequest_ && request != newServerRequest_))
        return;
    std::atomic<bool>& switched = marks_->Of(link_);
    if (host_->IsLinkUp(link_) && !switched)
        return;
    // The link waits for the server the switch gave it; an older plain request is stale.
    if (switched && request == plainRequest_)
        return;
    ++attempts;
    TFuturesZ4Comm* object = LinkObject();
    if (!object || !Connect(*object))
        return;
    Restore(*object);
}

void LinkReconnector::ClearSwitched() {
    marks_->Of(link_) = false;
}
