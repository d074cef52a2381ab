#pragma once

#include <QString>

class AccountSession;
class IMessageLines;
class MainOrderRoad;
class QWidget;
class StringGrid;
class TfrmModiPrice;
class TradeLinkSupervisor;
struct MainWidgets;

// The cancels of the order road: a double-clicked order, the selection, "全撤" by its kind,
// and "撤单改价" with its modify-price dialog; a cancel's refill or reprice follows once
// the cancel is confirmed.
class OrderCancels {
public:
    // `window` is the parent of the questions and the modify-price dialog.
    OrderCancels(QWidget& window, const MainWidgets& widgets, IMessageLines& lines,
                 const AccountSession& session, TradeLinkSupervisor& links, MainOrderRoad& road)
        : window_(window), widgets_(widgets), lines_(lines), session_(session), links_(links),
          road_(road) {}
    OrderCancels(const OrderCancels&) = delete;
    OrderCancels& operator=(const OrderCancels&) = delete;

    void SendWithdraw(const QString& entrustNo);
    void AdvGridEntrustDblClickCell(StringGrid* grid, int row);
    // Cancels the selection of the active entrust page.
    void WithdrawSelected();
    void mniNWithDrawAllClick();
    void NModiEntrustPriceClick();
    // The modify-price dialog while it shows; nullptr otherwise.
    TfrmModiPrice* ModifyPriceDialog() const { return modiPrice_; }

private:
    // The modify-price dialog's step: field 4 of the contract's line of the contract
    // list; 0 when it is not listed.
    double GetPriceStep(const QString& code) const;
    void AddRefillFollowUp(StringGrid* grid, const QString& entrustNo);

    QWidget& window_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    const AccountSession& session_;
    TradeLinkSupervisor& links_;
    MainOrderRoad& road_;
    TfrmModiPrice* modiPrice_ = nullptr;
};
