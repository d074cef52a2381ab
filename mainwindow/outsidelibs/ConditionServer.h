#pragma once

#include "ConditionLibrary.h"

class ILibraryPages;

// The server condition-order library c_quavelServer.so: its condition form in the page
// "条件单 " and its stop-loss form in "止损盈单". Used only when the client library is
// not, for a client with the server condition-order right and the Chinese interface.
class ConditionServer final : public ConditionLibrary {
public:
    static constexpr const char* FileName = "c_quavelServer.so";

    ConditionServer(IOutsideRecords& records, IOutsideMessages& messages,
                    IOutsideWindowControls& controls, IOutsideLink& link, ILibraryPages& pages);

    // The binding; false when the library is not used.
    bool Start(bool clientConditionBound);
    // A condition-order push (1036 bytes) for the library.
    void ForwardConditionPush(const void* record, int length) {
        SendNotify(record, length, ConditionKind::ConditionPush);
    }

protected:
    void StayOnTop(std::intptr_t value) override;
    void ShowConditionPage() override;
    void Request(const HostRequestRecord& record, void* output, int flag) override;

private:
    ILibraryPages& pages_;
    std::intptr_t conditionForm_ = 0;
};
