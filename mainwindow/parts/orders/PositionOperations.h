#pragma once

#include <memory>

#include <QString>

#include "OrderInput.h"
#include "OrderPurpose.h"

class AccountSession;
class EntrustPlugins;
class IMessageLines;
class MainOrderRoad;
class MainQuotePages;
class PositionDialogs;
class QWidget;
class StringGrid;
class TBizUnpacker;
class TradeLinkSupervisor;
struct MainWidgets;

// The position operations on the current row of the page's position grid: the
// double-click, the fast and quick closes, the reverses and the locks, and the pending
// closes a close cancels and sends again at its price. They send through the order road
// and run their dialogs with the position dialogs.
class PositionOperations {
public:
    // `window` is the parent of the questions and the dialogs.
    PositionOperations(QWidget& window, const MainWidgets& widgets, IMessageLines& lines,
                       const AccountSession& session, TradeLinkSupervisor& links,
                       MainOrderRoad& orders, PositionDialogs& dialogs, EntrustPlugins& plugins)
        : window_(window), widgets_(widgets), lines_(lines), session_(session), links_(links),
          orders_(orders), dialogs_(dialogs), plugins_(plugins) {}
    PositionOperations(const PositionOperations&) = delete;
    PositionOperations& operator=(const PositionOperations&) = delete;

    // The quote pages, built after the positions: a double-clicked row selects its quote.
    void AttachQuotes(MainQuotePages& quotes) { quotes_ = &quotes; }

    struct PositionRow {
        QString code; // empty for a subtotal or empty row
        bool longSide = false;
        QString exchange;
        QString hedgeWord;
        QString tradingCode;
        long long todayOpen = 0;
        long long hisOpen = 0;
        long long totalEnable = 0;
        long long totalHold = 0;
    };
    PositionRow CurrentPositionRow() const;
    PositionRow PositionRowAt(const StringGrid* grid, int row) const;
    // A double-click on a position row: fill the panel, hand the row to the general
    // entrust plug-in, or close at once (DbFastClose).
    void AdvGridQueryHoldDblClickCell(StringGrid* grid, int column, int row);
    // Closes the row at the opposite best price; pending closes of the row are cancelled
    // and sent again at that price.
    void FastClosePosition(StringGrid* grid, int row);
    OrderInput PositionOrder(const PositionRow& position, const QString& side, const QString& kp,
                             const QString& price, const QString& lots, const QString& hedge) const;
    // "快捷平仓".
    void btnQuickDropClick();
    // "市价反手" (true) and "反向开仓" (false).
    void ReversePosition(bool marketReverse);
    // "锁仓".
    void mniNLockHoldClick();
    void FastLockPosition();
    void LockPositionByDialog();

    // The account's orders that may still hold lots of a position (statuses "027D"),
    // fetched synchronously; none when the list cannot be had.
    std::unique_ptr<TBizUnpacker> FetchPendingCloses();
    // Each pending close of the contract on the closing side is cancelled; its open lots
    // follow at `price` once the cancel is confirmed, so that no lot is left behind. They
    // go as `purpose` says (a fast close's, a trade card's).
    void RepricePendingCloses(TBizUnpacker& pending, const QString& code, const QString& side,
                              const QString& price, const QString& upLimit,
                              const QString& downLimit, OrderPurpose purpose);

private:
    QWidget& window_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    const AccountSession& session_;
    TradeLinkSupervisor& links_;
    MainOrderRoad& orders_;
    PositionDialogs& dialogs_;
    EntrustPlugins& plugins_;
    MainQuotePages* quotes_ = nullptr;
};
