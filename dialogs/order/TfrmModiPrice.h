#pragma once

#include <QString>

#include "PriceText.h"
#include "TfrmBaseForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "撤单改价": shows one order of the entrust grid and takes its new price and lots. It
// sends nothing; the main window cancels the order and places it again once the
// cancel is confirmed. Contract values are kept in ten-thousandths; 0 means unknown
// and switches off the check that uses it.
class TfrmModiPrice : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TfrmModiPrice(QWidget* parent = nullptr);

    // The contract check's answer while the dialog shows.
    void SetContractValues(long long upLimit, long long downLimit, long long step);
    long long UpLimit() const { return upLimit_; }
    long long DownLimit() const { return downLimit_; }
    long long PriceStep() const { return step_; }
    // The limits as decimal texts for the waiting follow-up.
    QString UpLimitText() const { return PriceText::Format(upLimit_, 4); }
    QString DownLimitText() const { return PriceText::Format(downLimit_, 4); }

    // The checks in their order; false after the message box of the first that fails,
    // with the focus in its field.
    bool CheckInput();
    void btnOKClick();
    void FormShow();

    QLineEdit* edtEntrustNo = nullptr;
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

private:
    bool Refuse(const QString& text, QLineEdit* field);

    long long upLimit_ = 0;
    long long downLimit_ = 0;
    long long step_ = 0;
};
