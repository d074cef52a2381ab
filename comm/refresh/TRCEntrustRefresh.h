#pragma once

#include "RefreshThreadBase.h"

// The entrust or deal list, at most once per 100 ms.
class TRCEntrustRefresh : public RefreshThreadBase {
public:
    explicit TRCEntrustRefresh(IRefreshHost& host);
    ~TRCEntrustRefresh() override;

protected:
    void Refresh() override;
};
