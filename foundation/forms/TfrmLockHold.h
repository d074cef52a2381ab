#pragma once

#include "TfrmBaseForm.h"

class ILockHoldHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class StringGrid;
class TBizUnpacker;

// "锁仓": the holdings of one contract on both sides; a double click on a side proposes
// the order that evens them out. It sends nothing itself: the opener builds the orders
// after OK. Shared by the main program and the agent plug-in.
class TfrmLockHold : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    // The parts of a contract answer the dialog takes.
    struct ContractValues {
        QString bestAsk;
        QString bestBid;
        double priceStep = 0;
        double upLimit = 0;
        double downLimit = 0;
        QString exchange;
    };

    explicit TfrmLockHold(ILockHoldHost& host, QWidget* parent = nullptr);

    void FormShow();
    void btnRefreshClick();
    void chkFilterHedgeClick();
    // A successful 1503 answer.
    void FillHoldings(TBizUnpacker& reader);
    void AdvGrid_LockHoldDblClickCell(int row, int column);
    void SetSide(int side);
    // `exchangeSetsHedge`: the agent window enables or disables the hedge box by the
    // exchange; the main program only unticks it on "F4".
    void ApplyContract(const ContractValues& values, bool exchangeSetsHedge);
    void udEntrustPriceClick(bool up);
    bool ValidateInput();
    void btnOKClick();

    int TodayBuyOpen() const { return todayBuyOpen_; }
    int TodaySellOpen() const { return todaySellOpen_; }
    double PriceStep() const;

    StringGrid* AdvGrid_LockHold = nullptr;
    QCheckBox* chkFilterHedge = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLineEdit* edtEntrustCode = nullptr;
    QLineEdit* edtFutuAccount = nullptr;
    QLineEdit* edtEntrustBS = nullptr;
    QCheckBox* chkHedge = nullptr;
    QLineEdit* edtEntrustKP = nullptr;
    QLineEdit* edtEntrustPrice = nullptr;
    QWidget* udEntrustPrice = nullptr;
    QLineEdit* edtEntrustAmount = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearOrder();
    void MarkKeysCell(QPainter& painter, const QRect& rect, int column, int row);
    void Query();
    bool LinkDownBox();

    ILockHoldHost& host_;
    QList<QLabel*> labels_;
    std::uint32_t lastRefreshTick_ = 0;
    double upLimit_ = 0;
    double downLimit_ = 0;
    int todayBuyOpen_ = 0;
    int todaySellOpen_ = 0;
};
