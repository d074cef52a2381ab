/*
 * Answers what the order panel and order sender ask of the main window: settings, contract
 * lookups, requests and the sending itself. Settings come from two places, the operator record and
 * the trade settings, and the latter may not be loaded, so each reader of them has a fallback.
 * Requests go through the trade link object and do nothing, or return false, while it does not
 * exist. The methods using the query pages or the order sender need BuildLayout to have run.
 */
#include <QFile>
#include <QTextStream>
#include <cstring>

#include "EntrustSender.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IniFile.h"
#include "TFuturesZ4Comm.h"
#include "TfrmMain.h"
#include "TradeIniFile.h"
#include "TradeQueryPages.h"

namespace {

// The first contract-list line holding ",code," (upper case); empty when none.
QString contractLine(const QStringList& lines, const QString& code) {
    // The commas make a whole field match: " cu2405 " becomes ",CU2405,", which a line with
    // "cu2405" between commas holds, while "cu24" does not find it. A code in the first or last
    // field is not found unless a comma encloses it on both sides.
    const QString wanted = QLatin1Char(',') + code.trimmed().toUpper() + QLatin1Char(',');
    for (const QString& line : lines)
        if (line.toUpper().contains(wanted))
            return line;
    return {};
}

// The head of an order record with its contract code.
OrderInput codeRecord(const TfrmMain& window, const QString& code) {
    // The braces zero the record, so fields the caller leaves alone are empty.
    OrderInput record{};
    window.FillOrderHead(record.fund_account, record.password, record.op_station);
    FixedText::write(record.contract_code, code.trimmed().toStdString());
    return record;
}

} // namespace

bool TfrmMain::BillUnconfirmed() const {
    return OperatorText(OperatorField::TabConfirmFlag) == "1";
}

bool TfrmMain::OpenWithoutBillRight() const {
    return operator_.record().OpenWithoutBillRight != 0;
}

bool TfrmMain::ShfeMarketToLimitPrice() const {
    return operator_.record().ShfeMOrderToHLPrice != 0;
}

bool TfrmMain::DonotClearLastEntrustData() const {
    return operator_.record().DonotClearLastEntrustData != 0;
}

bool TfrmMain::AutoJumpToQuery() const {
    return tradeSettings_ && tradeSettings_->AutoJumpToQuery;
}

bool TfrmMain::UsePriceLink() const {
    return operator_.record().UsePriceLink != 0;
}

bool TfrmMain::FollowAsLastPrice() const {
    return tradeSettings_ && tradeSettings_->FollowAsLastPrice;
}

bool TfrmMain::OpenDropTodayAndHis() const {
    return operator_.record().OpenDropTodayAndHis != 0;
}

bool TfrmMain::ShFirstCloseToday() const {
    return operator_.record().SHFirstCloseToday != 0;
}

// 0 stands in while the trade settings are not loaded.
int TfrmMain::NormalDefaultKp() const {
    return tradeSettings_ ? tradeSettings_->NormalDefaultKp : 0;
}

bool TfrmMain::AutoToStable() const {
    return tradeSettings_ && tradeSettings_->AutoToStable;
}

// Unlike the other switches, this one is on while the settings are not loaded; LeftRightTab is off
// then.
bool TfrmMain::UpDownTab() const {
    return !tradeSettings_ || tradeSettings_->UPDOWNTAB;
}

bool TfrmMain::LeftRightTab() const {
    return tradeSettings_ && tradeSettings_->LEFTRIGHTTAB;
}

// UseHexlune wins if both switches are on. An index out of range, settings not loaded or both
// switches off give an empty string.
QString TfrmMain::ShortcutContract(int index) const {
    if (!tradeSettings_ || index < 0 || index >= static_cast<int>(tradeSettings_->hexlune.size()))
        return {};
    const auto at = static_cast<std::size_t>(index);
    if (tradeSettings_->UseHexlune)
        return tradeSettings_->hexlune[at];
    if (tradeSettings_->UseQuickMode)
        return tradeSettings_->quickMode[at];
    return {};
}

QString TfrmMain::FormatPriceByStep(const QString& code, double price, double step) const {
    return tradePages_->CommGrid().FormatPriceByStep(code, price, step);
}

// Does nothing, and reports nothing, while the link is down.
void TfrmMain::QueryContractInfo(const QString& code) {
    if (IsLinkUp(0) && tradeComm_)
        tradeComm_->CheckContract(codeRecord(*this, code));
}

// Needs only the trade link object and does not test the link state, unlike QueryContractInfo.
bool TfrmMain::CheckContractText(const QString& code, ContractQuoteRecord& record) {
    return tradeComm_ && tradeComm_->CheckContractText(code.trimmed().toStdString(), record);
}

void TfrmMain::QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                                 const QString& price, const QString& hedge) {
    if (!IsLinkUp(0) || !tradeComm_)
        return;
    // Starts from the head and contract code, then adds side, open/close, price and hedge as text
    // in the record's fixed fields.
    OrderInput record = codeRecord(*this, code);
    FixedText::write(record.entrust_bs, bs.toStdString());
    FixedText::write(record.futures_direction, kp.toStdString());
    FixedText::write(record.futu_entrust_price, price.toStdString());
    FixedText::write(record.hedge_type, hedge.toStdString());
    tradeComm_->CheckEntrustPrice(record);
    // Reached only after a request was made; the early return above skips it.
    AfterRequestHook(1003);
}

void TfrmMain::QueryTradeAccountInfo() {
    if (tradeComm_)
        tradeComm_->QueryTradeAccountInfo(userInfo_);
}

// The file is written even while no settings are loaded. If they are, the copy in memory is
// updated too, so readers see the new value without reloading.
void TfrmMain::SaveFlashEntrustPrice(int tag) {
    TradeIniFile(programFolder_, accountFolder_)
        .WriteTradeIniInt(QStringLiteral("Param"), QStringLiteral("FlashEntrustPrice"), tag);
    if (tradeSettings_)
        tradeSettings_->FlashEntrustPrice = tag;
}

// Codes of up to four characters come back unchanged without a search. For longer ones the second
// field of the matching line is returned, so with a line "A,cu2405,B" the input "CU2405" gives
// "cu2405", the list's own spelling. An unknown code is returned as given.
QString TfrmMain::NormalizeContractCode(const QString& code) const {
    if (code.size() <= 4)
        return code;
    const QString line = contractLine(tradePages_->ContractList(), code);
    return line.isEmpty() ? code : line.section(QLatin1Char(','), 1, 1);
}

QString TfrmMain::FindContractEntry(const QString& code) const {
    return contractLine(tradePages_->ContractList(), code);
}

int TfrmMain::TradePageIndex() const {
    return tradePages_->currentIndex();
}

bool TfrmMain::OrderPageShowing() const {
    return tradePages_->currentIndex() == TradeQueryPages::PageEntrust;
}

void TfrmMain::ShowOrderPage() {
    tradePages_->setCurrentIndex(TradeQueryPages::PageEntrust);
}

// The entrust plug-ins do not exist yet: nothing takes their host commands.
void TfrmMain::SendQuoteTextToPlugin(const QString&) {}
void TfrmMain::ClearPluginEntry() {}

void TfrmMain::LoadPriceLinkSettings() {
    // CreateTradeIni comes before the path test. With an empty path both the price link switch and
    // the default amounts keep their present values.
    const TradeIniFile tradeIni(programFolder_, accountFolder_);
    tradeIni.CreateTradeIni();
    if (tradeIni.path().isEmpty())
        return;
    operator_.record().UsePriceLink =
        IniFile(tradeIni.path())
                .readBool(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"), true)
            ? 1
            : 0;
    // The name is appended directly, so accountFolder_ has to end with a separator.
    QFile amounts(accountFolder_ + QStringLiteral("DefaultAmount.csv"));
    // A file that cannot be opened leaves the earlier amount lines in place.
    if (!amounts.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList lines;
    QTextStream in(&amounts);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    // The new list replaces the old one only once reading is done, so a second load does not
    // append duplicates.
    defaultAmountLines_ = lines;
}

bool TfrmMain::SendEntrust(const OrderInput& record, int noConfirm) {
    return entrustSender_->SendEntrust(record, noConfirm);
}

// The array references fix the sizes at compile time: a buffer of another length does not compile.
// Raw bytes are copied at the destination's size, so each userInfo_ field has to be at least as
// long as its target.
void TfrmMain::FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                             char (&opStation)[40]) const {
    std::memcpy(fundAccount, userInfo_.fundAccount, sizeof fundAccount);
    std::memcpy(password, userInfo_.password, sizeof password);
    std::memcpy(opStation, userInfo_.opStation, sizeof opStation);
}

bool TfrmMain::ConfirmEntrustSet() const {
    return operator_.record().ConfirmEntrust != 0;
}

// False also when there is no trade link object, so the caller cannot tell that from a refused
// order.
bool TfrmMain::PlaceEntrust(const OrderInput& record) {
    return tradeComm_ && tradeComm_->PlaceEntrust(record);
}

bool TfrmMain::PlaceArbitEntrust(const ArbitOrderInput& record) {
    return tradeComm_ && tradeComm_->PlaceArbitEntrust(record);
}

// Uses log kind 1, the same as ShowEntrustHint, so entries and hints go to one log.
void TfrmMain::WriteEntrustLog(const std::string& entry) {
    WriteLog(1, QString::fromStdString(entry));
}
