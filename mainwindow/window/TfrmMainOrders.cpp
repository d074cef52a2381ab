#include <cmath>

#include <QCheckBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include "AccountSession.h"
#include "DefaultAmounts.h"
#include "EntrustFieldOrder.h"
#include "EntrustSender.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "GbkText.h"
#include "IniFile.h"
#include "MainOrderRoad.h"
#include "MainQuotePages.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OrderPanelValidator.h"
#include "OutsideLibraryHost.h"
#include "ParkedOrders.h"
#include "PositionDialogs.h"
#include "PositionMenu.h"
#include "QuotePages.h"
#include "ServerFunctions.h"
#include "ShortcutLists.h"
#include "StatusColors.h"
#include "TRCCommnGrid.h"
#include "TfrmMain.h"
#include "TradeGridOrders.h"
#include "TradeIniFile.h"
#include "TradeQueryGuard.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

namespace {

// The first contract-list line holding ",code," (upper case); empty when none.
QString contractLine(const QStringList& lines, const QString& code) {
    const QString wanted = QLatin1Char(',') + code.trimmed().toUpper() + QLatin1Char(',');
    for (const QString& line : lines)
        if (line.toUpper().contains(wanted))
            return line;
    return {};
}

} // namespace

bool TfrmMain::UpDownTab() const {
    return !session_->Settings() || session_->Settings()->UPDOWNTAB;
}

bool TfrmMain::LeftRightTab() const {
    return session_->Settings() && session_->Settings()->LEFTRIGHTTAB;
}

QString TfrmMain::ShortcutContract(int index) const {
    return session_->Settings() ? shortcuts_->ShortcutContract(*session_->Settings(), index)
                                : QString();
}

QString TfrmMain::FormatPriceByStep(const QString& code, double price, double step) const {
    return widgets_.tradePages->CommGrid().FormatPriceByStep(code, price, step);
}

void TfrmMain::SaveFlashEntrustPrice(int tag) {
    session_->TradeIni().WriteTradeIniInt(QStringLiteral("Param"),
                                          QStringLiteral("FlashEntrustPrice"), tag);
    if (session_->Settings())
        session_->Settings()->FlashEntrustPrice = tag;
}

QString TfrmMain::NormalizeContractCode(const QString& code) const {
    if (code.size() <= 4)
        return code;
    const QString line = contractLine(widgets_.tradePages->ContractList(), code);
    return line.isEmpty() ? code : line.section(QLatin1Char(','), 1, 1);
}

QString TfrmMain::FindContractEntry(const QString& code) const {
    return contractLine(widgets_.tradePages->ContractList(), code);
}

void TfrmMain::SubscribeQuotes(const QString& code) {
    quotes_->SubscribeQuotes(code, QuotePages::AskSingle);
}

void TfrmMain::SelectQuoteRow(const QString& code) {
    quotes_->SelectQuoteRow(code);
}

const StringGrid* TfrmMain::QuickFillGrid() const {
    return quotes_->QuickFillGrid();
}

int TfrmMain::TradePageIndex() const {
    return widgets_.tradePages->currentIndex();
}

bool TfrmMain::OrderPageShowing() const {
    return widgets_.tradePages->currentIndex() == TradeQueryPages::PageEntrust;
}

void TfrmMain::ShowOrderPage() {
    widgets_.tradePages->setCurrentIndex(TradeQueryPages::PageEntrust);
}

// The entrust plug-ins do not exist yet: nothing takes their host commands.
int TfrmMain::DefaultFocusFieldOf(const QString& fieldOrder) {
    return EntrustFieldOrder::DefaultFocusField(fieldOrder);
}

void TfrmMain::LoadPriceLinkSettings() {
    const TradeIniFile tradeIni = session_->TradeIni();
    tradeIni.CreateTradeIni();
    if (tradeIni.path().isEmpty())
        return;
    const QString fieldOrder =
        IniFile(tradeIni.path())
            .readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"));
    defaultFocusField_ = DefaultFocusFieldOf(fieldOrder);
    SetEntrustPanelStyle();
    widgets_.orderPanel->ArrangeFields(EntrustFieldOrder::Digits(fieldOrder));
    widgets_.orderPanel->ArrangeInfoFields(session_->Settings() &&
                                           session_->Settings()->HideBuySalePrice);
    ArrangeEntrustButtons();
    session_->Operator().record().UsePriceLink =
        IniFile(tradeIni.path())
                .readBool(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"), true)
            ? 1
            : 0;
    QFile amounts(session_->AccountFolder() + QStringLiteral("DefaultAmount.csv"));
    if (!amounts.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList lines;
    QTextStream in(&amounts);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    defaultAmountLines_ = lines;
}

void TfrmMain::ArrangeEntrustPanel() {
    LoadPriceLinkSettings();
}

bool TfrmMain::FillEntrustSet() const {
    return orders_->FillEntrustSet();
}

bool TfrmMain::MiniMarketOrderBusy() const {
    return minis_->MiniMarketOrderBusy();
}

IOrderRoad& TfrmMain::OrderRoad() const {
    return *orders_->Sender();
}

FollowUpOrders& TfrmMain::FollowUps() const {
    return *orders_->FollowUps();
}

void TfrmMain::AddTradePageServices(TradeQueryPagesServices& services) {
    // The dialogs and libraries behind the remaining services do not exist yet:
    // those services stay empty and do nothing.
    services.gridOrders = gridOrders_.get();
    services.lockHold = positionDialogs_.get();
    services.positionMenu = positionMenu_.get();
    services.libraries = outside_.get();
    services.parkedOrders = parkedOrders_.get();
    tradeIni_ = std::make_unique<TradeIniFile>(QString());
    services.tradeIni = tradeIni_.get();
}

void TfrmMain::ExpandShortcutKey(QLineEdit* edit) {
    const QString text = edit->text();
    if (text.size() != 1)
        return;
    const QChar key = text.at(0).toUpper();
    const int index = key.isDigit() ? key.unicode() - '0'
                      : (key >= QLatin1Char('A') && key <= QLatin1Char('Z'))
                          ? key.unicode() - 'A' + 10
                          : -1;
    const QString entry = ShortcutContract(index);
    if (!entry.isEmpty())
        edit->setText(entry);
}

void TfrmMain::BuildParkButton() {
    btnPreEntrust_ = new QPushButton(TransText(QStringLiteral("预埋"), '0'), this);
    btnPreEntrust_->setObjectName(QStringLiteral("btnPreEntrust"));
    btnPreEntrust_->setVisible(false);
    widgets_.orderPanel->SetParkButton(btnPreEntrust_);
    connect(btnPreEntrust_, &QPushButton::clicked, this, [this] { btnPreEntrustClick(); });
}

bool TfrmMain::btnPreEntrustClick() {
    const OrderPanelVerdict verdict =
        OrderPanelValidator::Validate(widgets_.orderPanel->ReadPanel());
    if (!verdict.ok) {
        ShowReturnMessage(0, TransText(verdict.fault, '0'));
        return false;
    }
    if (widgets_.tradePages->PreEntrust().ParkOrder(verdict.record))
        return true;
    ShowReturnMessage(0, TransText(QStringLiteral("预埋单保存失败！"), '0'));
    return false;
}

bool TfrmMain::StayOnTop() const {
    return session_->StayOnTop();
}

int TfrmMain::FindDefaultAmount(const QString& code) const {
    return DefaultAmounts::FindDefaultAmount(defaultAmountLines_, code);
}

void TfrmMain::CreateTradeIni() {
    session_->TradeIni().CreateTradeIni();
}

void TfrmMain::WriteTradeIniInt(const QString& section, const QString& key, int value) {
    session_->TradeIni().WriteTradeIniInt(section, key, value);
}
