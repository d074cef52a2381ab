#pragma once

#include <string>
#include <vector>

// What the margin, bill and own-list dialogs use of the main window.
class IAccountQueryHost {
public:
    virtual ~IAccountQueryHost() = default;

    // 0 trade link, 1 push link.
    virtual bool IsLinkUp(int link) const = 0;
    // "总在最前" is ticked.
    virtual bool StayOnTop() const = 0;
    // The lines of BailInfo.csv the margin answers gave, one per contract.
    virtual std::vector<std::string> MarginList() const = 0;
    // An empty position clears the margin list and asks from the first page.
    virtual void QueryMarginSettings(const std::string& position) = 0;
    // Exchange 1 to 4; -1 refreshes the own-list dialog's combination codes.
    virtual void QueryArbitContracts(int exchange) = 0;
    virtual void ConfirmBill() = 0;
};
