/*
 * Carries orders towards the trade link and brings what comes back to the order grids, the order
 * panel, the hint line, the sounds and the follow-up orders. The sender, the cancels and the
 * follow-ups hold a reference to this object and reach session, settings and link through it. The
 * answers and the follow-ups are made in AttachPanel, so returns and query answers may come in
 * only after that call. An order is recorded under its handle, gets its entrust number through a
 * post to the UI thread, and its follow-up is then driven by query answers and by the returns
 * applied here.
 */
#include "MainOrderRoad.h"

#include <cstring>

#include <QComboBox>
#include <QLineEdit>

#include "AccountSession.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "EntrustSender.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "IMessageLines.h"
#include "IPanelContracts.h"
#include "MainOrderAnswers.h"
#include "MainWidgets.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "OrderCancels.h"
#include "OrderPanel.h"
#include "OrderReturnTexts.h"
#include "PositionDialogs.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TfrmModiPrice.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "UiThread.h"

// The sender and the cancels receive *this while it is still being built, so their constructors
// may keep the reference but must not call back yet. The answer dialogs take the finished cancels,
// which the member order in the class guarantees. Answers and follow-ups stay null until
// AttachPanel.
MainOrderRoad::MainOrderRoad(QWidget& window, const MainWidgets& widgets, IMessageLines& lines,
                             AccountSession& session, TradeLinkSupervisor& links,
                             const IPanelContracts& contracts)
    : window_(window), widgets_(widgets), lines_(lines), session_(session), links_(links),
      contracts_(contracts), options_(session), checks_(session, links, options_),
      sender_(std::make_unique<EntrustSender>(*this)),
      cancels_(std::make_unique<OrderCancels>(window, widgets, lines, session, links, *this)),
      answerDialogs_(*cancels_) {}

// Defined here because the unique_ptr members need the complete types to delete them, and the
// header only declares those types.
MainOrderRoad::~MainOrderRoad() = default;

// The answers are built first, since the checks and the answer targets are then pointed at that
// object. From here on the follow-ups exist as well, which ApplyEntrustBack, ApplyTradeBack and
// EntrustAnswerToFollowUps use without a null test.
void MainOrderRoad::AttachPanel(OrderPanel& panel) {
    answers_ = std::make_unique<MainOrderAnswers>(*this, answerDialogs_, panel);
    checks_.AttachAnswers(*answers_);
    answerTargets_.Attach(*answers_);
    followUps_ = std::make_unique<FollowUpOrders>(*this);
}

// Copies the whole answer into plain rows, so the follow-ups work on all orders at once and need
// no access to the reader. With no follow-up waiting, the reader is not touched.
void MainOrderRoad::EntrustAnswerToFollowUps(TBizUnpacker& reader) {
    if (followUps_->Empty())
        return;
    // A field the answer lacks reads as an empty string, so a missing number becomes 0 instead of
    // stopping the loop.
    const auto field = [&reader](const char* name) {
        TBizField* value = reader.GetField(name);
        return value ? QString::fromStdString(value->AsString()).trimmed() : QString();
    };
    std::vector<FollowUpOrders::EntrustRow> rows;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        FollowUpOrders::EntrustRow row;
        row.entrustNo = field("entrust_no").toInt();
        row.contractCode = field("contract_code");
        row.futuresAccount = field("futures_account");
        row.entrustBs = field("entrust_bs");
        row.futuresDirection = field("futures_direction");
        row.price = field("futu_entrust_price").toDouble();
        row.entrustAmount = field("entrust_amount").toDouble();
        row.businessAmount = field("business_amount").toDouble();
        row.hedgeType = field("hedge_type");
        row.exchType = field("futu_exch_type");
        row.status = field("entrust_status");
        rows.push_back(row);
    }
    // The loop left the reader past its last record; it is put back on the first before the rows
    // are handed over.
    reader.First();
    followUps_->EntrustAnswer(rows);
}

void MainOrderRoad::DropSender() {
    sender_.reset();
}

namespace {

// Takes the record's field as an array, not a pointer, so its size N is still known when the text
// is read and trimmed.
template <std::size_t N> QString ReturnField(const char (&field)[N]) {
    return QString::fromStdString(FixedText::readTrimmed(field));
}

} // namespace

// Null means that the page shown has no such grid, which the callers take as no row to update. The
// deals grid is kept apart because its page lists deals, not orders.
StringGrid* MainOrderRoad::VisibleEntrustGrid(bool withDeals) const {
    TradeQueryPages& pages = *widgets_.tradePages;
    switch (pages.currentIndex()) {
    case TradeQueryPages::PageEntrust:
        return pages.TradeGrid(QStringLiteral("AdvGridEntrust"));
    case TradeQueryPages::PageQueryEntrust:
        return pages.TradeGrid(QStringLiteral("AdvGridQueryEntrust"));
    case TradeQueryPages::PageQueryBusiness:
        return withDeals ? pages.TradeGrid(QStringLiteral("AdvGridQueryBusin")) : nullptr;
    default:
        return nullptr;
    }
}

bool MainOrderRoad::PositionsShowing() const {
    const TradeQueryPages& pages = *widgets_.tradePages;
    const int page = pages.currentIndex();
    return page == TradeQueryPages::PageQueryFund || page == TradeQueryPages::PageQueryHold ||
           (page == TradeQueryPages::PageEntrust && pages.ShowHoldsTicked());
}

// The follow-ups are served whichever page is shown, the grids only if an order page is. The row
// is updated in place first and the query that refreshes the page is triggered last, so the user
// sees the new status without waiting for the answer.
void MainOrderRoad::ApplyEntrustBack(const TEntrustBackData& record, const QString& time) {
    TradeQueryPages& pages = *widgets_.tradePages;
    lines_.ShowEntrustHint(0, EntrustBackText(record, time));
    followUps_->SendRepriceOrder(record.entrustNo, ReturnField(record.contractCode),
                                 record.entrustAmount, record.businessAmount, record.status);
    bool entrustRefresh = false;
    if (StringGrid* grid = VisibleEntrustGrid(false)) {
        entrustRefresh = true;
        // The filled lots come with the status they explain: a partly filled status
        // must not stand beside the lots of before the fill until the deal return comes.
        pages.CommGrid().UpdateEntrustRow(
            grid, record.entrustNo, QString(QLatin1Char(record.status)),
            QString::number(record.businessAmount), ReturnField(record.confirmSerial));
    }
    // A confirmed cancel frees what the order held, as a fill takes it: the order panel
    // asks for its contract's money and lots again.
    if (record.status == '5' || record.status == '6')
        widgets_.orderPanel->RefreshAfterReturn(ReturnField(record.contractCode));
    if (PositionsShowing())
        pages.TriggerPositionRefresh();
    lines_.PlayEventSound(record.status);
    if (entrustRefresh)
        pages.TriggerEntrustRefresh();
}

// A fill updates the order's row by the total filled so far, while the closing order is filled
// with the lots of this one deal. The deals page is always queried again, an order page only when
// the order's row was not found in it.
void MainOrderRoad::ApplyTradeBack(const TTradeBackData& record, const QString& time) {
    TradeQueryPages& pages = *widgets_.tradePages;
    const QString contract = ReturnField(record.contract);
    lines_.ShowEntrustHint(
        0, TradeBackText(record, time,
                         pages.CommGrid().FormatPriceByStep(contract, record.price, 0.0)));
    followUps_->SendReverseOrder(record.entrustNo, record.status);
    bool entrustRefresh = pages.currentIndex() == TradeQueryPages::PageQueryBusiness;
    const int page = pages.currentIndex();
    if (page == TradeQueryPages::PageEntrust || page == TradeQueryPages::PageQueryEntrust) {
        // The page was checked just above, so the grid asked for is the one of the page shown. A
        // row that was found already carries the new status and lots and needs no query.
        const bool found = pages.CommGrid().UpdateEntrustRow(
            VisibleEntrustGrid(false), record.entrustNo, QString(QLatin1Char(record.status)),
            QString::number(record.totalBusinessAmount), QString());
        entrustRefresh = !found;
    }
    // Only an opening deal, recognised by "开仓" in its text, prepares the closing order in the
    // panel. All other fills, and a session without settings, just have the panel refresh the
    // contract.
    const TradeSettings* settings = session_.Settings();
    if (settings && settings->AutoFillClosing &&
        ReturnField(record.openCloseText).contains(QStringLiteral("开仓")))
        widgets_.orderPanel->FillClosingFromTrade(
            contract, ReturnField(record.hedgeText), ReturnField(record.directionText),
            ReturnField(record.tradingCode), ReturnField(record.exchangeName), record.lots);
    else
        widgets_.orderPanel->RefreshAfterReturn(contract);
    if (PositionsShowing())
        pages.TriggerPositionRefresh();
    lines_.PlayEventSound(record.status);
    if (entrustRefresh)
        pages.TriggerEntrustRefresh();
}

void MainOrderRoad::FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                                  char (&opStation)[40]) const {
    session_.FillOrderHead(fundAccount, password, opStation);
}

bool MainOrderRoad::ConfirmEntrustSet() const {
    return session_.Operator().record().ConfirmEntrust != 0;
}

bool MainOrderRoad::ReverseModeActive() const {
    return answerDialogs_.Positions().ReverseModeActive();
}

// Asked for at each use and not kept: the supervisor owns the link, which is null until created
// and is freed at program end.
ITradeLink* MainOrderRoad::TradeLinkNow() {
    return links_.TradeComm();
}

// The handle is the key under which EntrustAnswered later delivers the entrust number. Before
// AttachPanel there are no follow-ups to tell.
void MainOrderRoad::OrderPlaced(const OrderInput& record, int handle) {
    if (followUps_)
        followUps_->OrderPlaced(record, handle);
}

void MainOrderRoad::WriteEntrustLog(const std::string& entry) {
    lines_.WriteLog(1, QString::fromStdString(entry));
}

// Zeroing first leaves the fields a caller does not set at 0 instead of stack contents; the
// request head is written afterwards, or it would be wiped. This needs OrderInput to stay a plain
// struct without members such as QString.
OrderInput MainOrderRoad::InitOrderInput() const {
    OrderInput record;
    std::memset(&record, 0, sizeof record);
    session_.FillOrderHead(record.fund_account, record.password, record.op_station);
    return record;
}

void MainOrderRoad::WriteLog(int kind, const QString& text) {
    lines_.WriteLog(kind, text);
}

void MainOrderRoad::ShowEntrustHint(int kind, const QString& text) {
    lines_.ShowEntrustHint(kind, text);
}

void MainOrderRoad::ShowStandingHint(const QString& text) {
    lines_.ShowStandingHint(text);
}

void MainOrderRoad::QueryEntrustsNow() {
    widgets_.tradePages->QueryEntrusts(QStringLiteral("99999999"));
}

// Without settings the answer is false, so the lots in the reprice dialog stay editable.
bool MainOrderRoad::WithdrawOnlyPrice() const {
    const TradeSettings* settings = session_.Settings();
    return settings && settings->WithdrawOnlyPrice;
}

void MainOrderRoad::RefillOrderPanel(const FollowUpOrder& record, const QString& contractCode,
                                     long long openLots) {
    OrderPanel& panel = *widgets_.orderPanel;
    // The cancelled order's own lots stay; its price is asked anew.
    panel.WithPriceLinkHeld([&] {
        panel.cbbEntrustCode->setEditText(contractCode.trimmed());
        panel.cbbEntrustCodeChange();
        panel.edtEntrustAmount->setText(QString::number(openLots));
        // Side "1" is the first entry of the list; any other code selects the second.
        panel.cbbEntrustBS->setCurrentIndex(FixedText::readTrimmed(record.entrustBs) == "1" ? 0
                                                                                            : 1);
        panel.cbbEntrustBSChange();
        // The open/close list is searched only after the contract and side handlers have run, so
        // the index fits the list as they leave it.
        const QString kp = QString::fromStdString(FixedText::readTrimmed(record.futuresDirection));
        int index = -1;
        // Entries begin with their code and a space. Including the space keeps code "1" from
        // matching an entry that starts with "10 ".
        for (int i = 0; i < panel.cbbEntrustKP->count(); ++i)
            if (panel.cbbEntrustKP->itemText(i).startsWith(kp + QLatin1Char(' ')))
                index = i;
        // Code "4" may be absent from the current list, so its entry is appended and, being last,
        // has index count - 1. Any other code not found leaves the selection as it is.
        if (index < 0 && kp == QLatin1String("4")) {
            panel.cbbEntrustKP->addItem(OrderPanel::CloseTodayItem());
            index = panel.cbbEntrustKP->count() - 1;
        }
        if (index >= 0)
            panel.cbbEntrustKP->setCurrentIndex(index);
        panel.edtEntrustPrice->clear();
    });
    // Called after the held block has ended, with the price field already empty.
    panel.cbbEntrustCodeExit();
}

std::uint32_t MainOrderRoad::TickCount() const {
    return ClockService::current().tickCount();
}

QString MainOrderRoad::FindContractEntry(const QString& code) const {
    return contracts_.FindContractEntry(code);
}

void MainOrderRoad::QueryContractInfo(const QString& code) {
    checks_.QueryContractInfo(code);
}

void MainOrderRoad::PlayEventSound(char status) {
    lines_.PlayEventSound(status);
}

bool MainOrderRoad::FillEntrustSet() const {
    const TradeSettings* settings = session_.Settings();
    return settings && settings->FillEntrust;
}

TradeQueryPages* MainOrderRoad::TradePages() const {
    return widgets_.tradePages;
}

void MainOrderRoad::EntrustAnswered(int handle, int entrustNo) {
    // Posted to the window, which outlives this part: nothing runs once it is gone.
    UiThread::post(&window_, [this, handle, entrustNo] {
        // Tested inside the post, so followUps_ is read on the UI thread and not on the kit's.
        if (followUps_)
            followUps_->EntrustNumbered(handle, entrustNo);
    });
}
