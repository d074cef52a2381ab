#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

#include "AgentPageRoles.h"
#include "IHoldDoneHost.h"
#include "ILockHoldHost.h"
#include "OrderInput.h"

class AgentEntrustMonitor;
class AgentQueryPage;
class QDialog;
class TBizUnpacker;
class TfrmHoldDone;
class TfrmLockHold;
struct ContractQuoteRecord;

// The agent window's operations on a client's position row: quick close, reverse open,
// market reverse and the lock dialog, and the orders they send. UI thread.
class AgentPositionOps : public QObject, public ILockHoldHost, public IHoldDoneHost {
public:
    explicit AgentPositionOps(const AgentPageRoles& roles, AgentEntrustMonitor& monitor,
                              const AgentQueryPage& queryPage);

    void mniLockHoldClick();
    void mniQuickDropClick();
    void mniDropOpenClick();
    void mniQuickDropOpenClick();
    // The lock dialog shows: the query page leaves the holdings request to it.
    bool LockDialogShown() const;
    // A successful 1503 answer while the lock dialog shows; false when it is not showing.
    bool OnHoldings(TBizUnpacker& reader);
    // A successful 1002 answer while the lock dialog exists.
    bool OnContract(TBizUnpacker& reader);
    bool LockDialogExists() const;

    // Runs a dialog modally; tests put in a runner that works the dialog's controls.
    std::function<int(QDialog&)> ExecDialog;

    // ILockHoldHost
    void QueryHoldings(const QString& code, bool byHedge, const QString& tradingCode) override;
    void CheckContract(const QString& code) override;
    bool TradeLinkDown() const override;
    QString FormatPriceByStep(const QString& code, double price, double step) const override;
    std::uint32_t TickCount() const override;
    // IHoldDoneHost (TradeLinkDown and FormatPriceByStep above)
    bool MarketReversePreparing() const override { return marketReverse_; }

private:
    bool ReverseAllowed(const char* caption);
    void RunReverseOperation();
    // The contract's quote through the host's synchronous check; false when unknown.
    bool FetchQuote(const QString& code, ContractQuoteRecord& quote) const;
    int RunDialog(QDialog& dialog);
    void Warn(const char* text, const char* caption);

    QWidget& window_;
    AgentWindowControls& controls_;
    const IAgentHost& host_;
    AgentModel& model_;
    const AgentHostRecords& records_;
    IAgentRequests& requests_;
    IAgentOrders& orders_;
    IAgentNotices& notices_;
    IAgentTexts& texts_;
    AgentEntrustMonitor& monitor_;
    const AgentQueryPage& queryPage_;
    bool reverseOpen_ = false;
    bool marketReverse_ = false;
    QPointer<TfrmLockHold> lockHold_;
    QString lockAccount_;
};
