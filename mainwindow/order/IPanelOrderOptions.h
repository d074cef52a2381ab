#pragma once

// The account's options of how the order panel fills and keeps an order.
class IPanelOrderOptions {
public:
    virtual ~IPanelOrderOptions() = default;

    virtual bool ShfeMarketToLimitPrice() const = 0; // ShfeMOrderToHLPrice
    virtual bool DonotClearLastEntrustData() const = 0;
    virtual bool AutoJumpToQuery() const = 0;
    virtual bool UsePriceLink() const = 0; // [PriceLink]
    virtual bool FollowAsLastPrice() const = 0;
    virtual bool OpenDropTodayAndHis() const = 0;
    virtual bool ShFirstCloseToday() const = 0; // SHFirstCloseToday
    virtual int NormalDefaultKp() const = 0;
    // Typing or stepping a follow price makes it a fixed price.
    virtual bool AutoToStable() const = 0;
};
