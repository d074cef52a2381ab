#pragma once

#include <QWidget>

#include "OrderPanelValidator.h"

class IOrderPanelHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The main window's built-in order panel: contract, trading code, side,
// open/close, price, lots, hedge, the information fields and the buttons. Its
// logic runs in methods a test calls without showing it.
class OrderPanel : public QWidget {
    Q_OBJECT
public:
    OrderPanel(IOrderPanelHost& host, QWidget* parent = nullptr);

    // The panel's texts and states as the order button reads them.
    OrderPanelInput ReadPanel() const;
    // The order button: validate, link check, send, reset. True when an order went out.
    bool btnEntrustClick();
    void btnMarketOrderClick();
    void btnCancelClick();
    // The eight information fields; all empty clears them.
    void ShowContractInfo(const QString& upLimit, const QString& downLimit, const QString& bid,
                          const QString& ask, const QString& money, const QString& holds);
    void ClearContractInfo();

    QComboBox* cbbEntrustCode = nullptr;
    QComboBox* cbbFutuAccount = nullptr;
    QComboBox* cbbEntrustBS = nullptr;
    QComboBox* cbbEntrustKP = nullptr;
    QLineEdit* edtEntrustPrice = nullptr;
    QLabel* lblEntrustPrice = nullptr;
    QLineEdit* edtEntrustAmount = nullptr;
    QCheckBox* chkHedge = nullptr;
    QLabel* lblHedge = nullptr;
    QPushButton* btnEntrust = nullptr;
    QPushButton* btnMarketOrder = nullptr;
    QPushButton* btnCancel = nullptr;
    QLineEdit* lbledtBuyPrice = nullptr;
    QLineEdit* lbledtSellPrice = nullptr;
    QLineEdit* lbledtEnableMoney = nullptr;
    QLineEdit* lbledtHoldInfo = nullptr;
    QLineEdit* lbledtEnableAmount = nullptr;
    QLineEdit* lbledtMaxEnableAmount = nullptr;
    QLineEdit* lbledtUpLimit = nullptr;
    QLineEdit* lbledtDownLimit = nullptr;

private:
    void Focus(OrderPanelField field);

    IOrderPanelHost& host_;
};
