#pragma once

#include "ITradePageLibraries.h"

class TfrmMain;

// The window's outside libraries answering the trade pages.
class TradePageLibraries final : public ITradePageLibraries {
public:
    explicit TradePageLibraries(TfrmMain& window) : window_(window) {}

    bool ProfitLibraryBound() const override;
    void NotifyProfitLibrary(int notice) override;
    void RefreshLibraryPage(int page) override;

private:
    TfrmMain& window_;
};
