/*
 * Connects the order classes to the main window: the sender, the order answers and the follow-ups
 * call back through host interfaces, and the calls are passed on to the window, its session, its
 * links and its pages. The sender exists from construction, the answers and follow-ups only from
 * AttachPanel on, so their uses here test for null or hand null out. Beyond forwarding, the code
 * refills the order panel from a follow-up record, builds request records from a contract code and
 * brings order numbers from the kit's thread to the UI thread.
 */
#include "MainOrderRoad.h"

#include <QComboBox>
#include <QLineEdit>

#include "AccountSession.h"
#include "ClockService.h"
#include "EntrustSender.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "MainOrderAnswers.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "PositionDialogs.h"
#include "ServerFunctions.h"
#include "StatusLine.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TfrmModiPrice.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "UiThread.h"

// The sender receives this object as its host while construction is still running.
MainOrderRoad::MainOrderRoad(TfrmMain& window)
    : window_(window), sender_(std::make_unique<EntrustSender>(*this)) {}

// Defaulted here, where the owned classes are complete types; the header only declares them, and a
// unique_ptr cannot delete an incomplete type.
MainOrderRoad::~MainOrderRoad() = default;

// The answers take this object twice, once as their window and once as their dialogs. Another call
// would destroy the earlier pair, and with it the targets already handed out by
// ContractAnswerTarget and its siblings.
void MainOrderRoad::AttachPanel(OrderPanel& panel) {
    answers_ = std::make_unique<MainOrderAnswers>(*this, *this, panel);
    followUps_ = std::make_unique<FollowUpOrders>(*this);
}

// Sender() returns null from here on, while the answers and the follow-ups stay.
void MainOrderRoad::DropSender() {
    sender_.reset();
}

// The arrays are taken by reference with their sizes, so a record whose fields have other lengths
// does not compile.
void MainOrderRoad::FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                                  char (&opStation)[40]) const {
    window_.Session().FillOrderHead(fundAccount, password, opStation);
}

bool MainOrderRoad::ConfirmEntrustSet() const {
    return window_.Session().Operator().record().ConfirmEntrust != 0;
}

bool MainOrderRoad::ReverseModeActive() const {
    return window_.PositionOperations().ReverseModeActive();
}

ITradeLink* MainOrderRoad::TradeLinkNow() {
    return window_.Links().TradeComm();
}

// Orders placed before AttachPanel are not passed to the follow-ups. The handle is the key under
// which EntrustAnswered later reports the entrust number.
void MainOrderRoad::OrderPlaced(const OrderInput& record, int handle) {
    if (followUps_)
        followUps_->OrderPlaced(record, handle);
}

void MainOrderRoad::WriteEntrustLog(const std::string& entry) {
    window_.WriteLog(1, QString::fromStdString(entry));
}

OrderInput MainOrderRoad::InitOrderInput() const {
    return window_.InitOrderInput();
}

void MainOrderRoad::WriteLog(int kind, const QString& text) {
    window_.WriteLog(kind, text);
}

void MainOrderRoad::ShowEntrustHint(int kind, const QString& text) {
    window_.ShowEntrustHint(kind, text);
}

void MainOrderRoad::ShowStandingHint(const QString& text) {
    window_.Status()->ShowStandingHint(text);
}

void MainOrderRoad::QueryEntrustsNow() {
    window_.TradePages()->QueryEntrusts(QStringLiteral("99999999"));
}

bool MainOrderRoad::WithdrawOnlyPrice() const {
    return window_.WithdrawOnlyPrice();
}

// Each field is set first and its handler then called by hand. The lots are written after the
// code's handler, so they replace whatever that handler left in the field.
void MainOrderRoad::RefillOrderPanel(const FollowUpOrder& record, const QString& contractCode,
                                     long long openLots) {
    OrderPanel& panel = *window_.EntrustPanel();
    // The cancelled order's own lots stay; its price is asked anew.
    panel.WithPriceLinkHeld([&] {
        panel.cbbEntrustCode->setEditText(contractCode.trimmed());
        panel.cbbEntrustCodeChange();
        panel.edtEntrustAmount->setText(QString::number(openLots));
        // Side "1" selects entry 0; any other text, such as "2" or an empty field, selects entry
        // 1.
        panel.cbbEntrustBS->setCurrentIndex(FixedText::readTrimmed(record.entrustBs) == "1" ? 0
                                                                                            : 1);
        panel.cbbEntrustBSChange();
        // Entries are matched by their code and the blank behind it, so "1" finds an entry
        // starting with "1 " but not one starting with "10". The loop runs to the end, so the last
        // match wins.
        const QString kp = QString::fromStdString(FixedText::readTrimmed(record.futuresDirection));
        int index = -1;
        for (int i = 0; i < panel.cbbEntrustKP->count(); ++i)
            if (panel.cbbEntrustKP->itemText(i).startsWith(kp + QLatin1Char(' ')))
                index = i;
        // The list may lack the entry for code 4. It is then appended and chosen: in a list of
        // three entries it gets index 3.
        if (index < 0 && kp == QLatin1String("4")) {
            panel.cbbEntrustKP->addItem(OrderPanel::CloseTodayItem());
            index = panel.cbbEntrustKP->count() - 1;
        }
        // A code without an entry leaves the current choice as it is.
        if (index >= 0)
            panel.cbbEntrustKP->setCurrentIndex(index);
        panel.edtEntrustPrice->clear();
    });
    // Runs after the hold on the price link has ended, once all fields are filled.
    panel.cbbEntrustCodeExit();
}

std::uint32_t MainOrderRoad::TickCount() const {
    return window_.TickCount();
}

QString MainOrderRoad::FindContractEntry(const QString& code) const {
    return window_.FindContractEntry(code);
}

// The tests run left to right: no request goes out without a trade link that is up, and the
// answers hear of the code only when the request was accepted. Before AttachPanel the request is
// still sent, but nobody is told of it.
void MainOrderRoad::QueryContractInfo(const QString& code) {
    TFuturesZ4Comm* trade = window_.Links().TradeComm();
    if (trade && window_.Links().IsLinkUp(0) && trade->CheckContract(CodeRecord(code)) && answers_)
        answers_->ContractAsked(code);
}

void MainOrderRoad::PlayEventSound(char status) {
    window_.PlayEventSound(status);
}

bool MainOrderRoad::FillEntrustSet() const {
    return window_.FillEntrustSet();
}

TradeQueryPages* MainOrderRoad::TradePages() const {
    return window_.TradePages();
}

TfrmMiniEntrust* MainOrderRoad::ShowingMiniEntrust() const {
    return window_.ShowingMiniEntrust();
}

bool MainOrderRoad::ModifyPriceShowing() const {
    return window_.ModifyPriceDialog() != nullptr;
}

// Without the dialog the limits are dropped.
void MainOrderRoad::ModifyPriceLimits(long long upLimit, long long downLimit, long long step) {
    if (TfrmModiPrice* dialog = window_.ModifyPriceDialog())
        dialog->SetContractValues(upLimit, downLimit, step);
}

bool MainOrderRoad::HoldDialogWaiting() const {
    return window_.PositionOperations().HoldDialogWaiting();
}

void MainOrderRoad::HoldDialogContract(TBizUnpacker& reader) {
    window_.PositionOperations().HoldDialogContract(reader);
}

bool MainOrderRoad::LockDialogWaiting() const {
    return window_.PositionOperations().LockDialogWaiting();
}

void MainOrderRoad::LockDialogContract(TBizUnpacker& reader) {
    window_.PositionOperations().LockDialogContract(reader);
}

// The braces zero the whole record, so fields a caller does not fill stay empty. A code typed as "
// rb2410 " goes in as "rb2410".
OrderInput MainOrderRoad::CodeRecord(const QString& code) const {
    OrderInput record{};
    FillOrderHead(record.fund_account, record.password, record.op_station);
    FixedText::write(record.contract_code, code.trimmed().toStdString());
    return record;
}

bool MainOrderRoad::IsTradeLinkUp() const {
    return window_.Links().IsLinkUp(0);
}

bool MainOrderRoad::BillUnconfirmed() const {
    return window_.Session().BillUnconfirmed();
}

bool MainOrderRoad::OpenWithoutBillRight() const {
    return window_.Session().OpenWithoutBillRight();
}

std::vector<TradingCodeEntry> MainOrderRoad::TradingCodes() const {
    return window_.Session().TradingCodeList();
}

// False without a trade link object; the record then stays as the caller passed it.
bool MainOrderRoad::CheckContractText(const QString& code, ContractQuoteRecord& record) {
    TFuturesZ4Comm* trade = window_.Links().TradeComm();
    return trade && trade->CheckContractText(code.trimmed().toStdString(), record);
}

// The result does not come back through this call. With the link down nothing is sent and the
// caller is not told.
void MainOrderRoad::QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                                      const QString& price, const QString& hedge) {
    TFuturesZ4Comm* trade = window_.Links().TradeComm();
    if (!window_.Links().IsLinkUp(0) || trade == nullptr)
        return;
    OrderInput record = CodeRecord(code);
    FixedText::write(record.entrust_bs, bs.toStdString());
    FixedText::write(record.futures_direction, kp.toStdString());
    FixedText::write(record.futu_entrust_price, price.toStdString());
    FixedText::write(record.hedge_type, hedge.toStdString());
    trade->CheckEntrustPrice(record);
    AfterRequestHook(ServerFunction::CheckEntrustPrice);
}

void MainOrderRoad::QueryTradeAccountInfo() {
    if (TFuturesZ4Comm* trade = window_.Links().TradeComm())
        trade->QueryTradeAccountInfo(window_.Session().UserInfo());
}

bool MainOrderRoad::ShfeMarketToLimitPrice() const {
    return window_.Session().Operator().record().ShfeMOrderToHLPrice != 0;
}

bool MainOrderRoad::DonotClearLastEntrustData() const {
    return window_.Session().Operator().record().DonotClearLastEntrustData != 0;
}

// The settings may be null; the options read from them then count as off, and NormalDefaultKp
// gives 0.
bool MainOrderRoad::AutoJumpToQuery() const {
    const TradeSettings* settings = window_.Settings();
    return settings && settings->AutoJumpToQuery;
}

bool MainOrderRoad::UsePriceLink() const {
    return window_.Session().Operator().record().UsePriceLink != 0;
}

bool MainOrderRoad::FollowAsLastPrice() const {
    const TradeSettings* settings = window_.Settings();
    return settings && settings->FollowAsLastPrice;
}

bool MainOrderRoad::OpenDropTodayAndHis() const {
    return window_.Session().Operator().record().OpenDropTodayAndHis != 0;
}

bool MainOrderRoad::ShFirstCloseToday() const {
    return window_.Session().Operator().record().SHFirstCloseToday != 0;
}

int MainOrderRoad::NormalDefaultKp() const {
    const TradeSettings* settings = window_.Settings();
    return settings ? settings->NormalDefaultKp : 0;
}

bool MainOrderRoad::AutoToStable() const {
    const TradeSettings* settings = window_.Settings();
    return settings && settings->AutoToStable;
}

// This and the next three hand out the same answers object under different interfaces. It stays
// owned here, and the pointer is null until AttachPanel has run.
IContractAnswerTarget* MainOrderRoad::ContractAnswerTarget() {
    return answers_.get();
}

IOrderEntryTarget* MainOrderRoad::OrderEntryTarget() {
    return answers_.get();
}

IOrderHintTarget* MainOrderRoad::OrderHintTarget() {
    return answers_.get();
}

IOrderRefreshQueries* MainOrderRoad::OrderRefreshQueries() {
    return answers_.get();
}

// Runs on the kit's thread, so both numbers are copied into the post and the follow-ups are
// touched on the UI thread only.
void MainOrderRoad::EntrustAnswered(int handle, int entrustNo) {
    // Posted to the window, which outlives this part: nothing runs once it is gone.
    UiThread::post(&window_, [this, handle, entrustNo] {
        // Tested when the post runs, not when it is made, so the pointer is read on the UI thread.
        if (followUps_)
            followUps_->EntrustNumbered(handle, entrustNo);
    });
}
