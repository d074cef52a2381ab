#pragma once

#include "TfrmBaseForm.h"

class IHoldDoneHost;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "反向开仓": the order a position operation (reverse open, market reverse, quick close)
// is about to place, for the user to confirm. It places nothing itself. The caption
// comes from the form's hint; contract values are kept in ten-thousandths, 0 unknown.
// The main window and the agent window both open it.
class TfrmHoldDone : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TfrmHoldDone(IHoldDoneHost& host, QWidget* parent = nullptr);

    void SetContractValues(long long upLimit, long long downLimit, long long step);
    long long UpLimit() const { return upLimit_; }
    long long DownLimit() const { return downLimit_; }
    int InitialLots() const { return initialLots_; }

    // The checks in their order; false after the box of the first that fails.
    bool CheckInput();
    void btnOKClick();
    void FormShow();
    // During a market reverse, lots above the initial lots go back to them.
    void edtEntrustAmountKeyUp();

    QLineEdit* edtEntrustCode = nullptr;
    QLineEdit* edtFutuAccount = nullptr;
    QLineEdit* edtEntrustBS = nullptr;
    QLineEdit* edtEntrustKP = nullptr;
    QLineEdit* edtEntrustPrice = nullptr;
    QLineEdit* edtEntrustAmount = nullptr;
    QCheckBox* chkHedge = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Refuse(const QString& text, QLineEdit* field);

    IHoldDoneHost& host_;
    long long upLimit_ = 0;
    long long downLimit_ = 0;
    long long step_ = 0;
    int initialLots_ = 0;
};
