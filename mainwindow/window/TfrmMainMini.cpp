/*
 * Swaps the main window for the mini order window and back. mniMiniEntrustClick gathers the
 * options, copies the entry and the code list, places the new window and returns without waiting
 * for it. The way back runs later, in the handler of the dialog's finished signal. The short
 * methods at the end answer from miniEntrust_, which also blocks a second opening.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>

#include "EntrustFieldOrder.h"
#include "IniFile.h"
#include "MainMenus.h"
#include "OrderPanel.h"
#include "TfrmMain.h"
#include "TfrmMiniEntrust.h"
#include "TradeIniFile.h"
#include "TradeSettings.h"
#include "WindowLayout.h"

// The mini order window stands in for the main window: the entry goes over to it, the
// main window hides and has no menu keys until the mini window closes and hands the
// entry back.
void TfrmMain::mniMiniEntrustClick() {
    if (!isVisible() || miniEntrust_ != nullptr)
        return;
    const TradeIniFile tradeIni(programFolder_, accountFolder_);
    tradeIni.CreateTradeIni();
    TfrmMiniEntrust::Options options;
    // Without a path the options keep their own default field order.
    if (!tradeIni.path().isEmpty())
        options.fieldOrder = EntrustFieldOrder::Digits(
            IniFile(tradeIni.path())
                .readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order")));
    options.marketOrder = tradeSettings_ && tradeSettings_->MarketOrder;
    options.hideBestPrices = tradeSettings_ && tradeSettings_->HideBuySalePrice;
    options.miniToTray = MiniToTray();
    options.onTop = StayOnTop();
    options.setOnTop = [this](bool onTop) {
        if (QAction* item = menus_ ? menus_->item(QStringLiteral("NOnTop")) : nullptr) {
            // Clicked only when the mark differs from the wanted state, so asking for the state
            // already held does nothing.
            if (item->isChecked() != onTop)
                menus_->mniOnTopClick(item);
        }
    };
    // Asked afresh at each call, since the button can change while the mini window is open.
    options.mainMarketBusy = [this] { return !orderPanel_->btnMarketOrder->isEnabled(); };

    auto* mini = new TfrmMiniEntrust(*this, options, this);
    miniEntrust_ = mini;
    orderPanel_->CopyEntryTo(mini->Panel());
    if (orderPanel_->cbbEntrustCode->count() > 0) {
        QComboBox* codes = mini->Panel().cbbEntrustCode;
        // Clearing an editable QComboBox also clears its text, and the first item added to the
        // empty list becomes current. The typed text is therefore kept and set back after the last
        // item.
        const QString typed = codes->currentText();
        codes->clear();
        for (int i = 0; i < orderPanel_->cbbEntrustCode->count(); ++i)
            codes->addItem(orderPanel_->cbbEntrustCode->itemText(i));
        codes->setEditText(typed);
    }
    const WindowLayout layout = WindowLayout::load(tradeIni);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Sized first, because the placement is worked out from the window's own size.
    mini->adjustSize();
    mini->SetPlace(layout.miniPlacement(screen ? screen->size() : QSize(), mini->size()));
    if (menus_)
        menus_->ClearMenuShortCuts();
    connect(mini, &QDialog::finished, this, [this, mini] {
        // The entry must come back while the mini window still exists. deleteLater below lets the
        // dialog finish sending this signal before it is destroyed.
        mini->Panel().CopyEntryTo(*orderPanel_);
        const TradeIniFile ini(programFolder_, accountFolder_);
        ini.WriteTradeIniInt(QStringLiteral("Position"), QStringLiteral("MiniX"), mini->y());
        ini.WriteTradeIniInt(QStringLiteral("Position"), QStringLiteral("MiniY"), mini->x());
        if (menus_)
            menus_->LoadMenuHotKeys(accountFolder_);
        ArrangeEntrustPanel();
        show();
        mini->deleteLater();
    });
    hide();
    // Modal without a loop of its own: answers and quotes keep flowing to it.
    mini->setWindowModality(Qt::ApplicationModal);
    mini->open();
}

bool TfrmMain::MiniMarketOrderBusy() const {
    return miniEntrust_ != nullptr && miniEntrust_->MarketOrderBusy();
}

QWidget* TfrmMain::MiniEntrustWindow() const {
    return miniEntrust_;
}

TfrmMiniEntrust* TfrmMain::ShowingMiniEntrust() const {
    // Null for a window that exists but is hidden, where MiniEntrust still gives it.
    return miniEntrust_ != nullptr && miniEntrust_->isVisible() ? miniEntrust_.data() : nullptr;
}

TfrmMiniEntrust* TfrmMain::MiniEntrust() const {
    return miniEntrust_.data();
}
