/*
 * Connects the main window with the order entry, the trade pages and the trade settings file.
 * LoadPriceLinkSettings reads the field order and lays out the order panel by it; it runs again
 * after the price link dialog is accepted. AddTradePageServices lends the trade pages the helpers
 * that the window owns. The other methods are short passes to orders_, panelSide_ and session_.
 */
#include <cmath>

#include <QCheckBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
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
    // If there is no path even after CreateTradeIni, the panel keeps its present layout.
    if (tradeIni.path().isEmpty())
        return;
    const QString fieldOrder =
        IniFile(tradeIni.path())
            .readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"));
    // panelSide_ takes the order as read, while the panel below takes the digits drawn from it;
    // one read serves both, so they agree.
    panelSide_->SetFieldOrder(fieldOrder);
    SetEntrustPanelStyle();
    widgets_.orderPanel->ArrangeFields(EntrustFieldOrder::Digits(fieldOrder));
    widgets_.orderPanel->ArrangeInfoFields(session_->Settings() &&
                                           session_->Settings()->HideBuySalePrice);
    panelSide_->ArrangeEntrustButtons();
    panelSide_->LoadPriceLinkDefaults();
}

bool TfrmMain::FillEntrustSet() const {
    return orders_->FillEntrustSet();
}

IOrderRoad& TfrmMain::OrderRoad() const {
    return *orders_->Sender();
}

FollowUpOrders& TfrmMain::FollowUps() const {
    // Callers need the follow-up orders to exist; the clock step in BuildFrame tests this pointer
    // first.
    return *orders_->FollowUps();
}

void TfrmMain::AddTradePageServices(TradeQueryPagesServices& services) {
    // The dialogs and libraries behind the remaining services do not exist yet:
    // those services stay empty and do nothing.
    services.gridOrders = gridOrders_.get();
    // get() lends plain pointers and the window keeps ownership, so these objects must outlive
    // their use by the pages.
    services.lockHold = positionDialogs_.get();
    services.positionMenu = positionMenu_.get();
    services.libraries = outside_.get();
    services.parkedOrders = parkedOrders_.get();
    tradeIni_ = std::make_unique<TradeIniFile>(QString());
    services.tradeIni = tradeIni_.get();
}

void TfrmMain::ExpandShortcutKey(QLineEdit* edit) {
    panelSide_->ExpandShortcutKey(edit);
}

bool TfrmMain::StayOnTop() const {
    return session_->StayOnTop();
}

void TfrmMain::WriteTradeIniInt(const QString& section, const QString& key, int value) {
    session_->TradeIni().WriteTradeIniInt(section, key, value);
}
