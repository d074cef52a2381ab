#pragma once

#include <cstdint>
#include <string>

struct TEntrustBackData;
struct TTradeBackData;

// The window work of the return thread, run on the UI thread while the thread waits.
// The thread decides from the window's page state which grid a return updates.
class IAgentReturnTarget {
public:
    enum class Page { Identity, Entrust, Query, PreEntrust, Groups };
    enum class Grid { None, EntrustDetail, QueryEntrust };
    // Sub-pages of the query page, in their order.
    static constexpr int QueryEntrustPage = 0;
    static constexpr int QueryDealPage = 1;
    static constexpr int QueryFundHoldPage = 2;

    virtual ~IAgentReturnTarget() = default;

    // The pending follow-ups that wait for this status or fill go on.
    virtual void OnPendingStatusPush(const TEntrustBackData& record) = 0;
    virtual void OnPendingFillPush(const TTradeBackData& record) = 0;
    // A message for the host (-2006): flag 1 an information.
    virtual void HostLog(const std::string& text, int flag) = 0;

    virtual Page ActivePage() const = 0;
    // "显示委托明细" ticked.
    virtual bool EntrustDetailShown() const = 0;
    // The active sub-page of the query page's page control, shown or not.
    virtual int QuerySubPage() const = 0;

    // The row of that entrust number and account gets the status; a non-empty
    // `filledLots` also becomes its filled amount.
    virtual void UpdateEntrustRow(Grid grid, std::int32_t entrustNo, const std::string& filledLots,
                                  char status, std::int32_t fundAccount) = 0;
    // Asks the refresh thread for a refresh of the query page.
    virtual void RequestQueryRefresh() = 0;
    // The host's sound of the status (-2010).
    virtual void PlayStatusSound(char status) = 0;
    // A price with the decimals of the contract's step (0: the contract list's decimals).
    virtual std::string FormatPriceByStep(const std::string& contractCode, double step,
                                          double value) const = 0;
};
