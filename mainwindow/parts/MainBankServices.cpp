/*
 * Connects the bank transfer page and the booking window to the session data and the trade link.
 * Requests go out through links_.TradeComm(), which may be null, and then nothing is sent. Answers
 * come back through the host methods, which fill two cached bank lists, the page, the transfer
 * grid or the booking window. An empty list makes its loader ask the server, while a filled one is
 * reused. page_ stays null until attachPage has run, and booking_ is set only while
 * mniNPreServiceClick runs its dialog.
 */
#include "MainBankServices.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QDir>
#include <QVBoxLayout>

#include "AccountSession.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "CodecSettings.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "IMessageLines.h"
#include "MainAccountServices.h"
#include "MainWidgets.h"
#include "OperatorRecord.h"
#include "SecretWipe.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TRCCommnGrid.h"
#include "TRCDoneForCA.h"
#include "TToolKit.h"
#include "TfrmPreService.h"
#include "TradeGridColumnMaps.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"

namespace {

// Counts bytes of the branch text: "123456789" would go into a booking record as "1234567", and a
// shorter text goes in whole.
constexpr int kBranchWidth = 7;

// Filling, querying and refreshing all look the grid up under this one name, so they reach the
// same grid.
QString BankGridName() {
    return QStringLiteral("AdvGridBankReq");
}

} // namespace

MainBankServices::MainBankServices(QWidget& main, const MainWidgets& widgets, IMessageLines& lines,
                                   AccountSession& session, TradeLinkSupervisor& links,
                                   MainAccountServices& account)
    : main_(main), widgets_(widgets), lines_(lines), session_(session), links_(links),
      account_(account) {}

MainBankServices::~MainBankServices() = default;

// Call it once: a second call would create another page and page_ would lose the first. Index 0
// puts the page above whatever the layout already holds. If the trade page has no QVBoxLayout, the
// cast gives null and no layout places the page.
void MainBankServices::attachPage(QWidget* tradePage) {
    page_ = new BankTransferPage(*this, tradePage);
    if (auto* layout = qobject_cast<QVBoxLayout*>(tradePage->layout()))
        layout->insertWidget(0, page_);
}

bool MainBankServices::IsLinkUp(int link) const {
    return links_.IsLinkUp(link);
}

bool MainBankServices::StayOnTop() const {
    return account_.StayOnTop();
}

// A layout number without a design leaves the grid as it is.
void MainBankServices::addGridColumns(StringGrid& grid, int layout) {
    if (const TradeGridLayout* design = TradeGridLayoutFor(layout))
        AddTradeGridColumns(grid, *design);
}

// Transfer page ----------------------------------------------------------------

void MainBankServices::clearTransferBanks() {
    // Cache and page are emptied together so that they keep listing the same banks. The empty
    // cache also makes the next LoadTransferBanks query the server.
    transferBanks_.clear();
    if (page_)
        page_->clearTransferBanks();
}

// The line is cached even when there is no page, because the booking window is filled from this
// list later.
void MainBankServices::AddTransferBank(const QString& line) {
    transferBanks_ << line;
    if (page_)
        page_->AddTransferBank(line);
}

void MainBankServices::fillTransferRequests(TBizUnpacker& reader) {
    if (TradeQueryPages* pages = widgets_.tradePages)
        pages->CommGrid().FillFromAnswer(pages->TradeGrid(BankGridName()), reader,
                                         ServerFunction::QueryTransferRequests);
}

void MainBankServices::ShowEntrustHint(int kind, const QString& text) {
    lines_.ShowEntrustHint(kind, text);
}

void MainBankServices::RequeryFund() {
    links_.Receiving().QueryFund();
}

void MainBankServices::QueryBankTransfers() {
    TFuturesZ4Comm* comm = links_.TradeComm();
    TradeQueryPages* pages = widgets_.tradePages;
    if (!comm || !pages)
        return;
    const StringGrid* grid = pages->TradeGrid(BankGridName());
    // The grid's hint travels with the query. RefreshBankPage empties it first, so a refresh sends
    // an empty text, as does a query without a grid.
    comm->QueryTransferRequests(session_.UserInfo(),
                                grid ? ControlTag::hint(grid).toStdString() : std::string());
}

bool MainBankServices::BankTransferRight() const {
    return session_.Operator().record().BankTransferRight != 0;
}

// While the page shows its fund password check, nothing is loaded and the focus goes back to the
// check. Otherwise banks, funds and transfer requests are asked for in turn.
void MainBankServices::RefreshBankPage() {
    if (page_ && page_->fundPassCheckShown()) {
        page_->focusFundPassCheck();
        return;
    }
    LoadTransferBanks();
    links_.Receiving().QueryFund();
    // The hint must be emptied before QueryBankTransfers, which reads it for the request.
    if (TradeQueryPages* pages = widgets_.tradePages)
        if (StringGrid* grid = pages->TradeGrid(BankGridName()))
            ControlTag::setHint(grid, QString());
    QueryBankTransfers();
}

void MainBankServices::FocusBankPage() {
    if (page_)
        page_->FocusFirstField();
}

void MainBankServices::FundAnswerArrived(TBizUnpacker& reader) {
    TradeQueryPages* pages = widgets_.tradePages;
    if (!page_ || !pages || !pages->isTabVisible(TradeQueryPages::PageBankReq))
        return;
    // Surrounding blanks are dropped. Text that does not parse, empty text included, counts as 0.
    const auto number = [](const std::string& text) {
        bool ok = false;
        const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
        return ok ? value : 0.0;
    };
    const double fetch = number(AnswerText::Field(reader, "fetch_balance"));
    const double guaranteed = number(session_.OperatorText(OperatorField::BkLowerLimitOut));
    // With a fetch balance of 12500.50 and a limit of 10000 the page shows 2500.50. With 800 and
    // 1000 the difference is -200, which the std::max below turns into 0.
    const double withdrawable = fetch - guaranteed;
    // With the thousands separators and two decimals of the funds page.
    page_->setCanDrawMoney(
        QString::fromStdString(TToolKit::FormatAmount(std::max(withdrawable, 0.0))));
}

bool MainBankServices::certificateRequired() const {
    return session_.OperatorFlagSet(OperatorFlag::CertificateRequired);
}

// The checker is built anew for each call, so it works with the account, client name, key password
// and folder that hold at that moment.
bool MainBankServices::VerifyCertificate() {
    return TRCDoneForCA(
               QString::fromStdString(FixedText::readTrimmed(session_.UserInfo().fundAccount)),
               QString::fromStdString(session_.OperatorText(OperatorField::ClientName)),
               account_.CertificateKeyPassword(), session_.AccountFolder())
        .VerifyCertificate();
}

// Sets only account, password and station; the other fields of the request stay as the caller left
// them.
void MainBankServices::fillBankHead(TBankReqParam& request) const {
    session_.FillOrderHead(request.fundAccount, request.password, request.opStation);
    // The station keeps its last byte for the terminator.
    request.opStation[sizeof request.opStation - 1] = '\0';
}

void MainBankServices::RequestTransfer(const TBankReqParam& request) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->RequestTransfer(request);
}

void MainBankServices::QueryBankBalance(const TBankReqParam& request) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->QueryBankBalance(request);
}

void MainBankServices::SendFundPasswordCheck(const QString& password) {
    FundPasswordInput input{};
    fillFundPasswordHead(input);
    // At most 15 characters and the terminator.
    SecretWipe::writeGbkField(input.fundPassword, sizeof input.fundPassword - 1, password);
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->CheckFundPassword(input);
    // The local record holds the fund password in plain form, so it is cleared whether or not
    // there was a link to send it on.
    TToolKit::ClearBuffer(&input, sizeof input);
}

// FillOrderHead also delivers the session's password, which has no place in this record. It goes
// into a scratch buffer that is cleared at once, and input.fundPassword stays untouched, which
// CheckFundPasswordReply relies on.
void MainBankServices::fillFundPasswordHead(FundPasswordInput& input) const {
    char password[16];
    session_.FillOrderHead(input.fundAccount, password, input.opStation);
    TToolKit::ClearBuffer(password, sizeof password);
    // The station keeps its last byte for the terminator.
    input.opStation[sizeof input.opStation - 1] = '\0';
}

// Booking window ---------------------------------------------------------------

void MainBankServices::mniNPreServiceClick() {
    // exec() below runs its own event loop, so this method could be entered again while a window
    // is open. The check keeps it to one window.
    if (booking_)
        return;
    TfrmPreService window(*this, *this, &main_);
    // The window lives on the stack. Answers that arrive during exec() find it through booking_,
    // and after the reset below they find none.
    booking_ = &window;
    window.setDefaultDate(session_.Operator().text(offsetof(TROperator, init_date)));
    window.exec();
    booking_ = nullptr;
}

bool MainBankServices::bookingWindowShowing() const {
    return booking_ && booking_->isVisible();
}

void MainBankServices::addBookingBankRecord(int list, const QString& bankNo,
                                            const QString& bankName, const QString& account) {
    if (bookingWindowShowing())
        booking_->AddBankRecord(list, bankNo, bankName, account);
}

void MainBankServices::fillBookingGrid(TBizUnpacker& reader) {
    if (bookingWindowShowing())
        if (TradeQueryPages* pages = widgets_.tradePages)
            pages->CommGrid().FillFromAnswer(booking_->grid(), reader,
                                             ServerFunction::QueryBookings);
}

// Needs the window only to exist, not to be visible, unlike the methods above that fill it.
void MainBankServices::postBookingResult(int code) {
    if (booking_)
        WindowMessages::post(booking_.data(), MsgBookingResult, CodecSettings::messageTag(), code);
}

// Works on a copy, so the caller's input stays as it was and only the copy carries account,
// password, station and branch.
BookingInput MainBankServices::completeBooking(const BookingInput& input) const {
    BookingInput record = input;
    char opStation[40];
    session_.FillOrderHead(record.fundAccount, record.password, opStation);
    // The station is built in a 40-byte buffer and cut to the size of the record's own field,
    // which therefore must not exceed 40 bytes.
    std::memcpy(record.opStation, opStation, sizeof record.opStation);
    FixedText::write(record.branchNo, sizeof record.branchNo,
                     session_.OperatorText(OperatorField::BranchNo).substr(0, kBranchWidth));
    return record;
}

void MainBankServices::QueryBookings(const BookingInput& input) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->QueryBookings(completeBooking(input));
}

void MainBankServices::RegisterBooking(const BookingInput& input) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->RegisterBooking(completeBooking(input));
}

void MainBankServices::WithdrawBooking(const BookingInput& input) {
    if (TFuturesZ4Comm* comm = links_.TradeComm()) {
        // A named copy is used so that its bytes, the password among them, can be cleared after
        // the call.
        BookingInput record = completeBooking(input);
        comm->WithdrawBooking(record);
        TToolKit::ClearBuffer(&record, sizeof record);
    }
}

void MainBankServices::CancelBooking(const BookingInput& input) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->CancelBooking(completeBooking(input));
}

// The first call only sends the query, and the lines arrive later through AddTransferBank. A
// filled cache goes to the booking window alone, since the transfer page received each line as it
// came.
void MainBankServices::LoadTransferBanks() {
    if (transferBanks_.isEmpty()) {
        if (TFuturesZ4Comm* comm = links_.TradeComm())
            comm->GetTransferAccounts(session_.UserInfo());
    } else if (bookingWindowShowing()) {
        booking_->FillBankList(TfrmPreService::TransferList, transferBanks_);
    }
}

// Works like LoadTransferBanks, but this class only ever appends to bookingBanks_, so once lines
// have arrived the server is not asked again.
void MainBankServices::LoadBookingBanks() {
    if (bookingBanks_.isEmpty()) {
        if (TFuturesZ4Comm* comm = links_.TradeComm())
            comm->QueryBankAccounts(session_.UserInfo());
    } else if (bookingWindowShowing()) {
        booking_->FillBankList(TfrmPreService::BookingList, bookingBanks_);
    }
}

// The caller sets the fund password beforehand; account and station are written into its record
// here. Without a link the result is -1. The reader ends with this call, so the caller gets only
// the returned code.
int MainBankServices::CheckFundPasswordReply(FundPasswordInput& input) {
    TFuturesZ4Comm* comm = links_.TradeComm();
    if (!comm)
        return -1;
    fillFundPasswordHead(input);
    const std::unique_ptr<TBizUnpacker> reader = CreateBizUnpacker(TBizFormat::Format1);
    return comm->CheckFundPasswordReply(input, *reader);
}
