#pragma once

class StringGrid;

// What the bank booking window uses of the main window around it: the link state,
// "总在最前", its grid's columns, and the cached bank lines handed back to it, or asked for.
class IBookingWindowHost {
public:
    virtual ~IBookingWindowHost() = default;

    // 0 trade link, 1 push link.
    virtual bool IsLinkUp(int link) const = 0;
    // "总在最前" is ticked.
    virtual bool StayOnTop() const = 0;
    // The designed columns of a grid that the main window's grid filler writes by the
    // layout number (1525), so that filler and window share one column list.
    virtual void addGridColumns(StringGrid& grid, int layout) = 0;
    virtual void LoadTransferBanks() = 0;
    virtual void LoadBookingBanks() = 0;
};
