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
#include "OrderPanelSurroundings.h"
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

void TfrmMain::LoadPriceLinkSettings() {
    const TradeIniFile tradeIni = session_->TradeIni();
    tradeIni.CreateTradeIni();
    if (tradeIni.path().isEmpty())
        return;
    const QString fieldOrder =
        IniFile(tradeIni.path())
            .readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"));
    panelSide_->SetFieldOrder(fieldOrder);
    SetEntrustPanelStyle();
    widgets_.orderPanel->ArrangeFields(EntrustFieldOrder::Digits(fieldOrder));
    widgets_.orderPanel->ArrangeInfoFields(session_->Settings() &&
                                           session_->Settings()->HideBuySalePrice);
    ArrangeEntrustButtons();
    panelSide_->LoadPriceLinkDefaults();
}

void TfrmMain::ArrangeEntrustPanel() {
    LoadPriceLinkSettings();
}

bool TfrmMain::FillEntrustSet() const {
    return orders_->FillEntrustSet();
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
    const QString entry = panelSide_->ShortcutContract(index);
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

void TfrmMain::CreateTradeIni() {
    session_->TradeIni().CreateTradeIni();
}

void TfrmMain::WriteTradeIniInt(const QString& section, const QString& key, int value) {
    session_->TradeIni().WriteTradeIniInt(section, key, value);
}
