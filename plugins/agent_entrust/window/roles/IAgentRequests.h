#pragma once

#include <functional>
#include <string>

#include "AgentRequestSource.h"
#include "ContractCheckOwners.h"

class TBizPacker;

// What a page asks of the window to reach the server: the request's source records, the
// packing and sending of a request, the contract check whose answer comes back to the
// page that asked, and the state of the trade link. The window implements it.
class IAgentRequests {
public:
    virtual AgentRequestSource RequestSource() const = 0;
    // Flag 1 asynchronous, 0 synchronous; `account` is the client a query asks about.
    virtual void
    SendRequest(int functionNo, int flag,
                const std::function<void(TBizPacker&, const AgentRequestSource&)>& pack,
                const std::string& account = {}) = 0;
    virtual void CheckContract(ContractCheckOwners::Owner owner, const std::string& code,
                               const std::string& account, const std::string& password) = 0;
    // Any thread.
    virtual bool TradeLinkDown() const = 0;
    // A host service with a text in the GBK code page.
    virtual void SendHostText(int code, const std::string& text) const = 0;

protected:
    ~IAgentRequests() = default;
};
