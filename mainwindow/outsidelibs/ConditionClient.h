#pragma once

#include <string>

#include "ConditionLibrary.h"

class ILibraryPages;
class IProfitHost;

// The client condition-order library c_quavel.so: its form in the page
// "条件/止损(盈)单". Bound after login when the client holds the condition-order right
// and the library reports the version it is made for.
class ConditionClient final : public ConditionLibrary {
public:
    static constexpr const char* FileName = "c_quavel.so";

    ConditionClient(IOutsideRecords& records, IOutsideMessages& messages,
                    IOutsideWindowControls& controls, IOutsideLink& link, ILibraryPages& pages,
                    IProfitHost& profit);

    // The binding of the client library; false when it is not used.
    bool LoadConditionPlugin();
    // Market data, returns and whole answer messages (kind 4) for the library.
    void ForwardToConditionClient(const void* data, int length, int kind) {
        SendNotify(data, length, kind);
    }
    // Set when the real-time profit-and-loss library is bound, for the fund query after
    // an order.
    void SetRealPLBound(bool bound) { realPLBound_ = bound; }

protected:
    void StayOnTop(std::intptr_t value) override;
    void ShowConditionPage() override;
    void Request(const HostRequestRecord& record, void* output, int flag) override;

private:
    void SetStopButtonsVisible(bool visible);

    ILibraryPages& pages_;
    IProfitHost& profit_;
    std::intptr_t form_ = 0;
    bool realPLBound_ = false;
    // The answer message of the latest synchronous request: the library reads it until
    // its next request.
    std::string lastAnswer_;
};
