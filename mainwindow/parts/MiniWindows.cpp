/*
 * Puts one of two dialogs in the place of the main window and undoes the swap when it closes. The
 * click opens the agent dialog when the agent plug-in is loaded, otherwise an order dialog filled
 * from the ini file, the settings and the main order panel. Both then take the same course: the
 * lock keys are lent, the menu keys cleared, the main window hidden and the dialog opened without
 * blocking, so everything that restores the window sits in the handler of `finished`. The guarded
 * pointers go null when a dialog is deleted, which is what the checks against a second one and the
 * queries rely on.
 */
#include "MiniWindows.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "AccountSession.h"
#include "EntrustFieldOrder.h"
#include "EntrustPlugins.h"
#include "EntrustSender.h"
#include "IHostWindow.h"
#include "IOrderPanelWindow.h"
#include "IniFile.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainWidgets.h"
#include "OrderPanel.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"
#include "StatusLine.h"
#include "TfrmCombineMini.h"
#include "TfrmMiniEntrust.h"
#include "TradeIniFile.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "WindowLayout.h"

namespace {

// The lock's keys, the user's own too, lock the screen from a mini window as from the main
// window, whose menu keys rest while the mini window stands in for it.
void LendLockKeys(QWidget& mini, MainMenus& menus) {
    // The shortcuts are copied at this moment, so callers lend them before ClearMenuShortCuts
    // runs.
    QAction* lockItem = menus.item(QStringLiteral("NLockScreen"));
    if (lockItem == nullptr)
        return;
    auto* lockKeys = new QAction(&mini);
    lockKeys->setShortcuts(lockItem->shortcuts());
    lockKeys->setShortcutContext(Qt::WindowShortcut);
    mini.addAction(lockKeys);
    // The keys trigger the menu item itself, so locking from a mini window takes the same path as
    // from the menu.
    QObject::connect(lockKeys, &QAction::triggered, lockItem, &QAction::trigger);
}

} // namespace

void MiniWindows::mniMiniEntrustClick() {
    // A hidden main window has nothing to be stood in for. After closing, miniEntrust_ stays set
    // until the deferred delete has run, and until then a new click is ignored too.
    if (!window_.isVisible() || miniEntrust_ != nullptr)
        return;
    if (plugins_.IsPluginLoaded(QLatin1String(EntrustPlugins::kAgentEntrustFile))) {
        ShowAgentMiniWindow();
        return;
    }
    const TradeIniFile tradeIni = session_.TradeIni();
    tradeIni.CreateTradeIni();
    TfrmMiniEntrust::Options options;
    // Without an ini path the field order keeps the default that Options gives it.
    if (!tradeIni.path().isEmpty())
        options.fieldOrder = EntrustFieldOrder::Digits(
            IniFile(tradeIni.path())
                .readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order")));
    options.marketOrder = session_.Settings() && session_.Settings()->MarketOrder;
    options.hideBestPrices = session_.Settings() && session_.Settings()->HideBuySalePrice;
    options.miniToTray = host_.MiniToTray();
    options.onTop = host_.StayOnTop();
    options.setOnTop = [this](bool onTop) {
        if (QAction* item =
                widgets_.menus ? widgets_.menus->item(QStringLiteral("NOnTop")) : nullptr) {
            // Asking for the state the menu item already shows does nothing; otherwise the change
            // goes through the menu's own handler, and the main window's setting follows the mini
            // window's.
            if (item->isChecked() != onTop)
                widgets_.menus->mniOnTopClick(item);
        }
    };
    // A callback rather than a copied flag: the main button's state can change while the mini
    // window is open.
    options.mainMarketBusy = [this] { return !widgets_.orderPanel->btnMarketOrder->isEnabled(); };

    auto* mini =
        new TfrmMiniEntrust(OrderPanelRoles(orders_.Checks(), orders_.Options(), panelWindow_),
                            *orders_.Sender(), options, &window_);
    miniEntrust_ = mini;
    widgets_.orderPanel->CopyEntryTo(mini->Panel());
    // The mini window gets the main panel's code list, unless that list is empty. clear() drops
    // the edit text along with the items, so the code CopyEntryTo brought over is saved first and
    // put back last.
    if (widgets_.orderPanel->cbbEntrustCode->count() > 0) {
        QComboBox* codes = mini->Panel().cbbEntrustCode;
        const QString typed = codes->currentText();
        codes->clear();
        for (int i = 0; i < widgets_.orderPanel->cbbEntrustCode->count(); ++i)
            codes->addItem(widgets_.orderPanel->cbbEntrustCode->itemText(i));
        codes->setEditText(typed);
    }
    const WindowLayout layout = WindowLayout::load(tradeIni);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The placement is worked out from the dialog's size, so the size has to be settled first.
    mini->adjustSize();
    mini->SetPlace(layout.miniPlacement(screen ? screen->size() : QSize(), mini->size()));
    if (widgets_.menus) {
        LendLockKeys(*mini, *widgets_.menus);
        widgets_.menus->ClearMenuShortCuts();
    }
    QObject::connect(mini, &QDialog::finished, &window_, [this, mini] {
        // The entry is taken back first, while the dialog and its panel still exist. The dialog is
        // the sender of this signal, so it is removed with deleteLater and not deleted here.
        mini->Panel().CopyEntryTo(*widgets_.orderPanel);
        const TradeIniFile ini = session_.TradeIni();
        ini.WriteTradeIniInt(QStringLiteral("Position"), QStringLiteral("MiniX"), mini->y());
        ini.WriteTradeIniInt(QStringLiteral("Position"), QStringLiteral("MiniY"), mini->x());
        if (widgets_.menus)
            widgets_.menus->LoadMenuHotKeys(session_.AccountFolder());
        window_.show();
        // Shown first: only a shown panel takes the keys.
        if (entryBack_)
            entryBack_();
        mini->deleteLater();
    });
    window_.hide();
    // Modal without a loop of its own: answers and quotes keep flowing to it.
    mini->setWindowModality(Qt::ApplicationModal);
    mini->open();
}

namespace {

// A status line moved into another panel, and back to where it stood.
struct MovedLine {
    // Neither widget is owned; both must still exist when Back is called.
    QWidget* line;
    QWidget* home;
    int index;

    QLabel* label;
    bool wrapped;
    Qt::Alignment alignment;

    MovedLine(QLabel* moved, QWidget* into, int stretch)
        : line(moved), home(moved->parentWidget()), label(moved), wrapped(moved->wordWrap()),
          alignment(moved->alignment()) {
        // Read before the move, because addWidget takes the line out of its home layout. It is -1
        // when there is no such layout.
        index = home && home->layout() ? home->layout()->indexOf(line) : -1;
        auto* box = qobject_cast<QBoxLayout*>(into->layout());
        if (!box)
            box = new QVBoxLayout(into);
        box->addWidget(line, stretch);
    }
    // One line again in the status bar.
    void Back() const {
        // Wrapping and alignment may have been changed for the other panel, so both return to the
        // values saved at the move. An index of -1 appends the line at the end; a line whose home
        // has no box layout stays where it is.
        label->setWordWrap(wrapped);
        label->setAlignment(alignment);
        if (auto* box = home ? qobject_cast<QBoxLayout*>(home->layout()) : nullptr)
            box->insertWidget(index, line, 1);
    }
};

} // namespace

void MiniWindows::ShowAgentMiniWindow() {
    // Checked here as well as in the click, since this method can be called directly.
    if (agentMini_ != nullptr)
        return;
    const TradeIniFile tradeIni = session_.TradeIni();
    tradeIni.CreateTradeIni();
    auto* mini = new TfrmCombineMini(host_, &window_);
    agentMini_ = mini;
    if (widgets_.menus) {
        LendLockKeys(*mini, *widgets_.menus);
        widgets_.menus->ClearMenuShortCuts();
    }
    window_.hide();
    // The plug-in reads the window from the variable; it moves its order panel in.
    QWidget* window = mini;
    // The command carries the address of a QWidget pointer, not the pointer itself, hence the
    // local variable of exactly that type. It only has to live for the call.
    plugins_.Host()->SendCommand(&window, sizeof window, PluginCommand::MoveOrderPanel, 0);
    // The hint line fills the hint panel, the return-message line below it.
    const auto hint =
        std::make_shared<MovedLine>(widgets_.status->pnlEntrustHint(), mini->pnlHint, 1);
    // Moved after the hint line, so its index is counted without it: if the two stood at 0 and 1
    // in one layout, both record 0. The record is shared with the closing handler, which needs it
    // long after this method has returned.
    const auto returns =
        std::make_shared<MovedLine>(widgets_.status->pnlReturnMsg(), mini->pnlHint, 0);
    // Placed by the size it has with its content: placed before, it ran past the screen.
    mini->KeepContentSize();
    const WindowLayout layout = WindowLayout::load(tradeIni);
    mini->PlaceAt(layout.MiniX, layout.MiniY);
    mini->setWindowOpacity(window_.windowOpacity());
    QObject::connect(mini, &QDialog::finished, &window_, [this, mini, hint, returns] {
        QWidget* window = mini;
        // The same command with 1 in place of 0, sent while the dialog still exists.
        plugins_.Host()->SendCommand(&window, sizeof window, PluginCommand::MoveOrderPanel, 1);
        // Back in the reverse order of the moves. With both indexes 0, the return-message line
        // goes in at 0 and the hint line then pushes it to 1; the other way round they would end
        // up swapped. Both must leave before the dialog is deleted, as it would take its child
        // widgets with it.
        returns->Back();
        hint->Back();
        widgets_.tradePages->mniNRefreshClick();
        if (widgets_.menus)
            widgets_.menus->LoadMenuHotKeys(session_.AccountFolder());
        window_.show();
        mini->deleteLater();
    });
    mini->setWindowModality(Qt::ApplicationModal);
    mini->open();
}

QWidget* MiniWindows::MiniAgentWindow() const {
    return agentMini_;
}

bool MiniWindows::MiniMarketOrderBusy() const {
    return miniEntrust_ != nullptr && miniEntrust_->MarketOrderBusy();
}

QWidget* MiniWindows::MiniEntrustWindow() const {
    return miniEntrust_;
}

TfrmMiniEntrust* MiniWindows::ShowingMiniEntrust() const {
    // Null also while the dialog exists but is hidden, for instance between its closing and its
    // deletion.
    return miniEntrust_ != nullptr && miniEntrust_->isVisible() ? miniEntrust_.data() : nullptr;
}

TfrmMiniEntrust* MiniWindows::MiniEntrust() const {
    return miniEntrust_.data();
}
