#pragma once

#include "RefreshThreadBase.h"

// Positions and funds, at most once per 1000 ms.
class TRCThreadRefresh : public RefreshThreadBase {
public:
    explicit TRCThreadRefresh(IRefreshHost& host);
    ~TRCThreadRefresh() override;

protected:
    void Refresh() override;
};
