/*
 * Carries out queued reconnect requests for one link. ProcessRequest drops a request that no
 * longer applies, then runs the derived class's Connect and, on success, its Restore. The switched
 * mark it consults is shared with the server switcher through marks_.
 */
#include "LinkReconnector.h"

#include "IReconnectLinks.h"
#include "ServerSwitchMarks.h"

LinkReconnector::LinkReconnector(int link, std::string plainRequest, IReconnectLinks* links,
                                 IReconnectReport* report, ILinkRestoreHost* restore,
                                 std::shared_ptr<ServerSwitchMarks> marks)
    : report_(report), restore_(restore), links_(links), link_(link),
      plainRequest_(std::move(plainRequest)), newServerRequest_("New" + plainRequest_),
      marks_(std::move(marks)) {}

TFuturesZ4Comm* LinkReconnector::LinkObject() const {
    return link_ == IReconnectLinks::TradeLink ? links_->TradeLinkObject()
                                               : links_->PushLinkObject();
}

void LinkReconnector::ProcessRequest(const std::string& request) {
    if (!links_ || !report_ || !restore_ ||
        (request != plainRequest_ && request != newServerRequest_))
        return;
    std::atomic<bool>& switched = marks_->Of(link_);
    // An up link is left alone unless a switch marked it.
    if (links_->IsLinkUp(link_) && !switched)
        return;
    // The link waits for the server the switch gave it; an older plain request is stale.
    if (switched && request == plainRequest_)
        return;
    // Counted before the null check, so an attempt that finds no link object counts too.
    ++attempts;
    TFuturesZ4Comm* object = LinkObject();
    if (!object || !Connect(*object))
        return;
    Restore(*object);
}

void LinkReconnector::ClearSwitched() {
    marks_->Of(link_) = false;
}
