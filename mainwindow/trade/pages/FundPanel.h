#pragma once

#include <QWidget>

#include "TradeGridPainting.h"

class StringGrid;
class TRCCommnGrid;

// The funds panel (`Panel3`): the fund grid in label and value pairs, coloured by the
// risk ratio and the profit or loss. It sits on the funds page or on the position page,
// as the fund/position arrangement asks.
class FundPanel : public QWidget {
    Q_OBJECT
public:
    // What the panel needs of the main window for its colours.
    class Host {
    public:
        virtual ~Host() = default;
        // The risk ratio reads the other way round (the login site's switch).
        virtual bool InvertedRiskRatio() const = 0;
        // MyTrade.ini [HoldProfitLose].
        virtual TradeGridPainting::ProfitLossColors ProfitLoss() const = 0;
    };

    static constexpr int kFundPanelHeight = 145;

    FundPanel(Host& host, TRCCommnGrid& commGrid, QWidget* parent = nullptr);

    StringGrid* Grid() const { return AdvGridQueryFund_; }

private:
    StringGrid* AdvGridQueryFund_ = nullptr;
};
