#pragma once

#include <QString>

#include "TfrmBaseForm.h"

class IBookingRequests;
class QLineEdit;
class TPasswordEdit;

// "预约取款": the fund password and the amount drawn against a booking. Ends with 1
// when the password was confirmed by the server, 2 when cancelled.
class TfrmInputPreService : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int ResultConfirmed = 1;
    static constexpr int ResultCancelled = 2;

    explicit TfrmInputPreService(IBookingRequests& requests, QWidget* parent = nullptr);

    // The booked amount, without thousands separators.
    void setPreMoney(const QString& amount);
    QString fundPassword() const;
    QString drawMoney() const;

    void btnOKClick();
    void btnCancelClick() { done(ResultCancelled); }
    void reject() override { btnCancelClick(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refuse(QWidget* field, const char* text, bool error = false);

    IBookingRequests& requests_;
    TPasswordEdit* edtFundPassword_ = nullptr;
    QLineEdit* edtDrawMoney_ = nullptr;
    QLineEdit* edtPreMoney_ = nullptr;
};
