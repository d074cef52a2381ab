#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "BankTransferPage.h"
#include "IBankAnswerHost.h"
#include "IBookingHost.h"
#include "TfrmPreService.h"

class TfrmMain;

// The main window's bank-futures transfers and booking service: the transfer page's
// host, the booking window's host, the answers' part of the main window, and the two
// bank lists kept for the login.
class MainBankServices : public IBankAnswerHost,
                         public IBookingHost,
                         public BankTransferPage::Host {
public:
    explicit MainBankServices(TfrmMain& main);
    ~MainBankServices() override;

    // The page's controls go into the trade page "F9银期转账", above its grid.
    void AttachPage(QWidget* tradePage);
    BankTransferPage* Page() const { return page_; }

    // "预约服务": the booking window, modal, with the trading date.
    void mniNPreServiceClick();
    TfrmPreService* BookingWindow() const { return booking_; }
    // The refresh of the transfer page (trade page 7).
    void RefreshBankPage();
    // A fund answer: the page's withdrawable money, fetch balance less the guaranteed
    // funds, while the page's tab is offered.
    void FundAnswerArrived(TBizUnpacker& reader);

    // IBankAnswerHost
    void ClearTransferBanks() override;
    void AddTransferBank(const QString& line) override;
    void AddBookingBank(const QString& line) override { bookingBanks_ << line; }
    bool BookingWindowExists() const override { return booking_ != nullptr; }
    bool BookingWindowShowing() const override;
    void AddBookingBankRecord(int list, const QString& bankNo, const QString& bankName,
                              const QString& account) override;
    void FillBookingGrid(TBizUnpacker& reader) override;
    void PostBookingResult(int code) override;
    void FillTransferRequests(TBizUnpacker& reader) override;
    void ShowEntrustHint(int kind, const QString& text) override;
    void RequeryFund() override;
    void QueryFund() override { RequeryFund(); }
    void QueryBankTransfers() override;
    void QueryProxyGroup() override;

    // IBookingHost (IsLinkUp serves the transfer page too)
    bool IsLinkUp(int link) const override;
    void QueryBookings(const BookingInput& input) override;
    void RegisterBooking(const BookingInput& input) override;
    void WithdrawBooking(const BookingInput& input) override;
    void CancelBooking(const BookingInput& input) override;
    void LoadTransferBanks() override;
    void LoadBookingBanks() override;
    void FillFundPasswordHead(FundPasswordInput& input) const override;
    int CheckFundPassword(const FundPasswordInput& input) override;
    void SetUpBookingGrid(StringGrid& grid) override;
    bool StayOnTop() const override;

    // BankTransferPage::Host
    bool CertificateRequired() const override;
    bool VerifyCertificate() override;
    void FillBankHead(TBankReqParam& request) const override;
    void RequestTransfer(const TBankReqParam& request) override;
    void QueryBankBalance(const TBankReqParam& request) override;
    void SendFundPasswordCheck(const QString& password) override;

    const QStringList& TransferBanks() const { return transferBanks_; }
    const QStringList& BookingBanks() const { return bookingBanks_; }

private:
    // The head of a booking record and its branch text, then the sender.
    BookingInput CompleteBooking(const BookingInput& input) const;

    TfrmMain& main_;
    BankTransferPage* page_ = nullptr;
    QPointer<TfrmPreService> booking_;
    QStringList transferBanks_;
    QStringList bookingBanks_;
};
