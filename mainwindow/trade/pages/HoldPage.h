#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ITradePageGrids;
class QCheckBox;
class StringGrid;
class TRCCommnGrid;

// The trade page "F7资金/持仓查询": the positions with their tool buttons, apart by
// speculation and hedge and with subtotals when ticked, and the funds panel above or
// below them when the funds have no page of their own.
class HoldPage : public QWidget {
    Q_OBJECT
public:
    // What the page needs of the main window.
    class Host {
    public:
        virtual ~Host() = default;
        // Both position grids, this page's and the order page's: the boxes set both.
        virtual QList<StringGrid*> PositionGrids() const = 0;
        // The refresh of the page shown, after the user changes "区分投机套保".
        virtual void RefreshCurrentPage() = 0;
        // "区分投机套保" changed: the real-time profit-and-loss library is told.
        virtual void HedgeSplitChanged() = 0;
        // MyTrade.ini [Param]; nothing is saved without the account's file.
        virtual void WriteParam(const QString& key, int value) = 0;
    };

    static constexpr int kHedgeColumnWidth = 55;

    HoldPage(Host& host, TRCCommnGrid& commGrid, ITradePageGrids& grids, QWidget* parent = nullptr);

    // "区分投机套保": positions by speculation and hedge.
    bool HoldsByHedgeTicked() const;
    // "统计持仓信息": subtotal rows in the position grids.
    bool SubtotalsShown() const;
    void SetSubtotalsShown(bool shown);
    // The boxes saved in MyTrade.ini.
    void ApplySettings(bool byHedge, bool subtotals);
    // The funds panel above (`above`) or below the positions.
    void TakeFundPanel(QWidget* panel, bool above);

private:
    void chkShowTotalHoldsClick();
    // `fromUser`: a click, not the settings being applied.
    void chkQryHoldByActionClick(bool fromUser);

    Host& host_;
    TRCCommnGrid& commGrid_;
    QWidget* Panel1_ = nullptr;
    QCheckBox* chkQryHoldByAction_ = nullptr;
    QCheckBox* chkShowTotalHolds_ = nullptr;
};
