#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "BankTransferPage.h"
#include "FundPasswordInput.h"
#include "IBookingAnswerHost.h"
#include "IBookingRequests.h"
#include "IBookingWindowHost.h"
#include "ITransferAnswerHost.h"
#include "ITransferPageOwner.h"
#include "TfrmPreService.h"

class AccountSession;
class IMessageLines;
class MainAccountServices;
class QWidget;
class TradeLinkSupervisor;
struct MainWidgets;

// The main window's bank-futures transfers and booking service: the transfer page's
// host and owner, the answers' part of the main window, the booking window's host, and
// the two bank lists kept for the login.
class MainBankServices : public ITransferAnswerHost,
                         public IBookingAnswerHost,
                         public BankTransferPage::Host,
                         public ITransferPageOwner,
                         public IBookingWindowHost,
                         public IBookingRequests {
public:
    // The session's transfers go on the supervisor's trade link; a silent certificate
    // check takes the key password `account` keeps.
    MainBankServices(QWidget& main, const MainWidgets& widgets, IMessageLines& lines,
                     AccountSession& session, TradeLinkSupervisor& links,
                     MainAccountServices& account);
    ~MainBankServices() override;

    // The page's controls go into the trade page "F9银期转账", above its grid.
    void attachPage(QWidget* tradePage);
    BankTransferPage* page() const { return page_; }

    // "预约服务": the booking window, modal, with the trading date.
    void mniNPreServiceClick();
    TfrmPreService* bookingWindow() const { return booking_; }
    // ITransferAnswerHost
    void clearTransferBanks() override;
    void AddTransferBank(const QString& line) override;
    void fillTransferRequests(TBizUnpacker& reader) override;
    void ShowEntrustHint(int kind, const QString& text) override;
    void RequeryFund() override;
    void QueryFund() override { RequeryFund(); }

    // IBookingAnswerHost
    void AddBookingBank(const QString& line) override { bookingBanks_ << line; }
    bool bookingWindowExists() const override { return booking_ != nullptr; }
    bool bookingWindowShowing() const override;
    void addBookingBankRecord(int list, const QString& bankNo, const QString& bankName,
                              const QString& account) override;
    void fillBookingGrid(TBizUnpacker& reader) override;
    void postBookingResult(int code) override;

    // ITransferPageOwner (QueryBankTransfers serves ITransferAnswerHost too)
    bool BankTransferRight() const override;
    void RefreshBankPage() override;
    void FocusBankPage() override;
    void QueryBankTransfers() override;
    // The page's withdrawable money, fetch balance less the guaranteed funds, while the
    // page's tab is offered.
    void FundAnswerArrived(TBizUnpacker& reader) override;

    // IBookingWindowHost (IsLinkUp serves BankTransferPage::Host too)
    bool StayOnTop() const override;
    void addGridColumns(StringGrid& grid, int layout) override;
    void LoadTransferBanks() override;
    void LoadBookingBanks() override;

    // IBookingRequests
    void QueryBookings(const BookingInput& input) override;
    void RegisterBooking(const BookingInput& input) override;
    void WithdrawBooking(const BookingInput& input) override;
    void CancelBooking(const BookingInput& input) override;
    // The head of the record (account, station), then the synchronous check 1056.
    int CheckFundPasswordReply(FundPasswordInput& input) override;

    // BankTransferPage::Host
    bool IsLinkUp(int link) const override;
    bool certificateRequired() const override;
    bool VerifyCertificate() override;
    void fillBankHead(TBankReqParam& request) const override;
    void RequestTransfer(const TBankReqParam& request) override;
    void QueryBankBalance(const TBankReqParam& request) override;
    void SendFundPasswordCheck(const QString& password) override;

    const QStringList& transferBanks() const { return transferBanks_; }
    const QStringList& bookingBanks() const { return bookingBanks_; }

private:
    // The head of a booking record and its branch text, then the sender.
    BookingInput completeBooking(const BookingInput& input) const;
    // Account and station of the logged-in operator.
    void fillFundPasswordHead(FundPasswordInput& input) const;

    QWidget& main_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    AccountSession& session_;
    TradeLinkSupervisor& links_;
    MainAccountServices& account_;
    BankTransferPage* page_ = nullptr;
    QPointer<TfrmPreService> booking_;
    QStringList transferBanks_;
    QStringList bookingBanks_;
};
