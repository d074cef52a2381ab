#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "TfrmModiPrice.h"

class AgentModel;
class QLineEdit;
class QLabel;
class QPushButton;
class TBizUnpacker;

// "撤单改价 | 普通委托": one entrust of a batch moves to a new price, with new lots if typed.
class TfrmNormalModiPrice : public QDialog {
    Q_OBJECT
public:
    struct Entrust {
        int batchNo = -1;
        int entrustNo = -1;
        std::string account, tradingCode, code, bs, kp, hedge;
        double price = 0;
        int lots = -1;
        int filled = -1;
        std::string status; // one character
    };

    TfrmNormalModiPrice(QWidget* parent, const AgentModel& model, const Entrust& entrust);

    bool withdrawOnlyPrice = false;
    bool marketToLimit = false;
    std::function<bool()> linkDown; // shows the link message itself when down

    void ShowLimits(const ReplaceLimits& limits);
    void UpdateFromDetails(TBizUnpacker& reader);
    void btnOKClick();

    const Entrust& Order() const { return entrust_; }
    const ReplaceLimits& Limits() const { return limits_; }
    QString TypedPrice() const;
    // The new lots as text, "-1" for the lots the cancel releases.
    std::string NewLots() const { return newLots_; }

    QLineEdit* edtClient = nullptr;
    QLineEdit* edtRealAmount = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtNewAmount = nullptr;
    QLabel* lblUpPrice = nullptr;
    QLabel* lblDownPrice = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Entrust entrust_;
    ReplaceLimits limits_;
    std::string newLots_ = "-1";
};
