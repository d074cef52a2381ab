#pragma once

#include <array>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "BookingBank.h"
#include "BookingInput.h"
#include "TfrmBaseForm.h"

class IBookingRequests;
class IBookingWindowHost;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class StringGrid;
class TfrmInputPreService;
class WindowMessageEvent;

// "预约服务": the bookings of a period, booking a money movement in advance, drawing
// against a booking and cancelling one. The window fills a BookingInput and hands it
// to the main window; outcomes come back as grid rows, bank records and message 0x721.
class TfrmPreService : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int TransferList = 0; // answer 452
    static constexpr int BookingList = 1;  // answer 1527

    TfrmPreService(IBookingWindowHost& host, IBookingRequests& requests, QWidget* parent = nullptr);
    ~TfrmPreService() override;

    // The trading date "YYYYMMDD" the opener hands over; today when it is no date.
    void setDefaultDate(const QString& tradingDate);
    QDate defaultDate() const { return defaultDate_; }

    void btnQueryClick();
    void cbbFundPretypeChange();
    void cbbFundPreBankListChange();
    void dtpDtpBaspeakFundPreDateChange();
    void btnBtnBaspeakFundOkClick();
    void btnBtnBaspeakFundCancelClick();
    void btnDoPreServiceClick();
    void btnDropPreServiceClick();

    void AddBankRecord(int list, const QString& bankNo, const QString& bankName,
                       const QString& account);
    // Lines "bank_no|bank_account|bank_name|" the main window keeps.
    void FillBankList(int list, const QStringList& lines);
    // The outcome of a registration, withdrawal or cancellation (codes 1 to 6).
    void bookingResult(int code);

    StringGrid* grid() const { return AdvGridPreService_; }
    const std::vector<BookingBank>& banks(int list) const { return banks_[list]; }
    // The withdrawal's input window while it is open (tests answer it).
    TfrmInputPreService* inputWindow() const { return input_; }

    // Cells of a data row by column name.
    QString cell(const char* column, int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool handleMessage(WindowMessageEvent& message);
    bool linkDown();
    bool refuse(QWidget* field, const char* text, bool error = false);
    void fillBankBox(int list);
    int listOfType() const;
    // The selected data row with a serial number, or 0.
    int selectedRow() const;

    IBookingWindowHost& host_;
    IBookingRequests& requests_;
    QDateEdit* dtpStart_ = nullptr;
    QDateEdit* dtpEnd_ = nullptr;
    StringGrid* AdvGridPreService_ = nullptr;
    QMenu* pmGrid_ = nullptr;
    QComboBox* cbbFundPretype_ = nullptr;
    QComboBox* cbbFundPreBankList_ = nullptr;
    QComboBox* cbbBankAccount_ = nullptr;
    QLineEdit* edtBaspeakFundBalance_ = nullptr;
    QDateEdit* dtpPreDate_ = nullptr;
    QDateEdit* dtpEndDate_ = nullptr;
    QLineEdit* edtRemark_ = nullptr;
    std::array<std::vector<BookingBank>, 2> banks_;
    QDate defaultDate_;
    TfrmInputPreService* input_ = nullptr;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};
