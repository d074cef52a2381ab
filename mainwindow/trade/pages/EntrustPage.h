#pragma once

#include <QString>
#include <QWidget>

class ITradePageGrids;
class QCheckBox;
class QSplitter;

// The trade page "F3委托挂单": the day's orders with their cancel buttons, and below
// them, when "显示持仓" is ticked, the positions with their tool buttons.
class EntrustPage : public QWidget {
    Q_OBJECT
public:
    // What the page needs of the main window.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool TradeLinkUp() const = 0;
        // The trade menu's order command by item name ("NWithDraw", "mniNWithDrawAll").
        virtual void TradeMenuCommand(const QString& item) = 0;
        // The positions for the panel below the orders.
        virtual void QueryHolds() = 0;
        // The refresh the "显示可撤" box asks for, handed to the plug-in when its window
        // is selected.
        virtual void RefreshCommand() = 0;
        // MyTrade.ini [Param]; nothing is saved without the account's file.
        virtual void WriteParam(const QString& key, int value) = 0;
        virtual void WriteParamBool(const QString& key, bool value) = 0;
    };

    // The position panel's height when none was saved.
    static constexpr int kHoldPanelHeight = 145;

    EntrustPage(Host& host, ITradePageGrids& grids, QWidget* parent = nullptr);

    // "显示持仓": the position panel shows.
    bool ShowHoldsTicked() const;
    // "显示可撤": only the orders that can still be cancelled.
    bool CancelableOnly() const;
    // The boxes and the panel height saved in MyTrade.ini; the ticked panel asks for
    // the positions at once.
    void ApplySettings(bool cancelableOnly, bool showHolds, int holdPanelHeight);

private:
    void chkShowCanWithdrawClick();
    // `fromUser`: a click (saved in MyTrade.ini), not the settings being applied.
    void chkShowHoldClick(bool fromUser);

    Host& host_;
    QCheckBox* chkShowHold_ = nullptr;
    QCheckBox* chkShowCanWithdraw_ = nullptr;
    QSplitter* splEntrust_ = nullptr;
    QWidget* pnlHold_ = nullptr;
};
