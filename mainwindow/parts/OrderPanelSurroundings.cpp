/*
 * Answers the order panel's questions about its surroundings, mostly by passing them to the part
 * that knows. What it keeps itself is the focus field and the default-amount lines; the other
 * answers are read afresh from the session, the trade pages, the plug-ins or the attached parts.
 * Until AttachParts has run, calls that need those parts do nothing or return an empty, null or
 * false answer. The trade pages and the order panel are used without a check, so the window must
 * have filled in its widgets before the methods that reach them are called.
 */
#include "OrderPanelSurroundings.h"

#include <QFile>
#include <QLineEdit>
#include <QTextStream>

#include "AccountSession.h"
#include "DefaultAmounts.h"
#include "EntrustFieldOrder.h"
#include "EntrustPlugins.h"
#include "IMessageLines.h"
#include "IniFile.h"
#include "MainQuotePages.h"
#include "MainWidgets.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "PluginHostCodes.h"
#include "QuotePages.h"
#include "ShortcutLists.h"
#include "ShownTabs.h"
#include "TRCCommnGrid.h"
#include "TradeIniFile.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"

namespace {

// The first contract-list line holding ",code," (upper case); empty when none.
QString contractLine(const QStringList& lines, const QString& code) {
    // The commas on both sides make it match a whole field: "cu2401" finds a line with ",CU2401,",
    // while "cu24" does not. A line's first field, with no comma before it, is never matched.
    const QString wanted = QLatin1Char(',') + code.trimmed().toUpper() + QLatin1Char(',');
    for (const QString& line : lines)
        if (line.toUpper().contains(wanted))
            return line;
    return {};
}

} // namespace

void OrderPanelSurroundings::AttachParts(const Parts& parts) {
    // Only the addresses of the parts are kept, so the Parts holder may be a temporary but the
    // parts themselves must outlive their use here.
    shortcuts_ = &parts.shortcuts;
    quotes_ = &parts.quotes;
    minis_ = &parts.minis;
}

void OrderPanelSurroundings::SetFieldOrder(const QString& fieldOrder) {
    defaultFocusField_ = DefaultFocusFieldOf(fieldOrder);
}

void OrderPanelSurroundings::LoadPriceLinkDefaults() {
    const TradeIniFile tradeIni = session_.TradeIni();
    // A missing key counts as on and gives 1.
    session_.Operator().record().UsePriceLink =
        IniFile(tradeIni.path())
                .readBool(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"), true)
            ? 1
            : 0;
    // The file name is appended directly, so the account folder has to end with its separator.
    QFile amounts(session_.AccountFolder() + QStringLiteral("DefaultAmount.csv"));
    if (!amounts.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList lines;
    QTextStream in(&amounts);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    // Replaced as a whole once the file has been read, so a file that opens but holds only blank
    // lines empties the list.
    defaultAmountLines_ = lines;
}

int OrderPanelSurroundings::DefaultFocusFieldOf(const QString& fieldOrder) {
    return EntrustFieldOrder::DefaultFocusField(fieldOrder);
}

QStringList OrderPanelSurroundings::DefaultAmountFields(const QString& code) const {
    return DefaultAmounts::DefaultAmountFields(defaultAmountLines_, code);
}

// The keys and defaults

bool OrderPanelSurroundings::UpDownTab() const {
    // Before the settings are loaded the up and down keys count as on, while LeftRightTab below
    // counts as off.
    return !session_.Settings() || session_.Settings()->UPDOWNTAB;
}

bool OrderPanelSurroundings::LeftRightTab() const {
    return session_.Settings() && session_.Settings()->LEFTRIGHTTAB;
}

QString OrderPanelSurroundings::ShortcutContract(int index) const {
    return session_.Settings() && shortcuts_
               ? shortcuts_->ShortcutContract(*session_.Settings(), index)
               : QString();
}

void OrderPanelSurroundings::SaveFlashEntrustPrice(int tag) {
    // Written to the ini file and to the loaded settings, so the running program sees the new
    // value without reading the file again.
    session_.TradeIni().WriteTradeIniInt(QStringLiteral("Param"),
                                         QStringLiteral("FlashEntrustPrice"), tag);
    if (session_.Settings())
        session_.Settings()->FlashEntrustPrice = tag;
}

// The contracts

QString OrderPanelSurroundings::FormatPriceByStep(const QString& code, double price,
                                                  double step) const {
    return widgets_.tradePages->CommGrid().FormatPriceByStep(code, price, step);
}

void OrderPanelSurroundings::SubscribeQuotes(const QString& code) {
    if (quotes_)
        quotes_->SubscribeQuotes(code, QuotePages::AskSingle);
}

QString OrderPanelSurroundings::NormalizeContractCode(const QString& code) const {
    // Codes of up to four characters come back unchanged, without a search. A longer one takes the
    // list's own spelling: for "CU2401" and a line "1,cu2401,x" the answer is "cu2401", the field
    // after the first comma. A code not in the list comes back as typed.
    if (code.size() <= 4)
        return code;
    const QString line = contractLine(widgets_.tradePages->ContractList(), code);
    return line.isEmpty() ? code : line.section(QLatin1Char(','), 1, 1);
}

QString OrderPanelSurroundings::FindContractEntry(const QString& code) const {
    return contractLine(widgets_.tradePages->ContractList(), code);
}

void OrderPanelSurroundings::SelectQuoteRow(const QString& code) {
    if (quotes_)
        quotes_->SelectQuoteRow(code);
}

const StringGrid* OrderPanelSurroundings::QuickFillGrid() const {
    return quotes_ ? quotes_->QuickFillGrid() : nullptr;
}

// The surroundings

void OrderPanelSurroundings::ShowReturnMessage(int kind, const QString& text) {
    lines_.ShowReturnMessage(kind, text);
}

bool OrderPanelSurroundings::MiniMarketOrderBusy() const {
    return minis_ && minis_->MiniMarketOrderBusy();
}

int OrderPanelSurroundings::TradePageIndex() const {
    return widgets_.tradePages->currentIndex();
}

bool OrderPanelSurroundings::OrderPageShowing() const {
    return widgets_.tradePages->currentIndex() == TradeQueryPages::PageEntrust;
}

void OrderPanelSurroundings::ShowOrderPage() {
    widgets_.tradePages->setCurrentIndex(TradeQueryPages::PageEntrust);
}

bool OrderPanelSurroundings::GeneralEntrustLoaded() const {
    return plugins_.GeneralEntrustLoaded();
}

void OrderPanelSurroundings::SendQuoteTextToPlugin(const QString& text) {
    plugins_.SendQuoteText(text);
}

bool OrderPanelSurroundings::GeneralEntrustMode() const {
    return plugins_.GeneralMode();
}

void OrderPanelSurroundings::ClearPluginEntry() {
    plugins_.SendCommand(PluginCommand::ClearOrRefresh);
}

void OrderPanelSurroundings::ApplyEntrustOptions() {
    const TROperator& record = session_.Operator().record();
    // The page and the button of the parked orders follow the same option, so the buttons are
    // arranged in the same call.
    ShowTab(*widgets_.tradePages, TradeQueryPages::PagePreEntrust, record.UsePreEntrust != 0);
    ArrangeEntrustButtons();
}

void OrderPanelSurroundings::ArrangeEntrustButtons() {
    const TROperator& record = session_.Operator().record();
    // Without loaded settings the market-order button counts as switched off.
    widgets_.orderPanel->ArrangeButtons(session_.Settings() && session_.Settings()->MarketOrder,
                                        record.UsePreEntrust != 0, record.UseCancel != 0);
}

void OrderPanelSurroundings::ExpandShortcutKey(QLineEdit* edit) const {
    const QString text = edit->text();
    if (text.size() != 1)
        return;
    const QChar key = text.at(0).toUpper();
    // Digits give 0 to 9 and letters 10 to 35, in either case: "5" asks for entry 5, "c" for entry
    // 12.
    const int index = key.isDigit() ? key.unicode() - '0'
                      : (key >= QLatin1Char('A') && key <= QLatin1Char('Z'))
                          ? key.unicode() - 'A' + 10
                          : -1;
    const QString entry = ShortcutContract(index);
    // A key without an entry stays in the edit as typed.
    if (!entry.isEmpty())
        edit->setText(entry);
}
