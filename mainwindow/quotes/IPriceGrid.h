#pragma once

// The quote-grid object (code lists, flash stamps) as the main window owns it.
class IPriceGrid {
public:
    virtual ~IPriceGrid() = default;
};
