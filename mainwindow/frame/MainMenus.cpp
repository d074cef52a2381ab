/*
 * Builds the main window's menus from constant tables and carries each choice to the host as a
 * command name. The constructor fills a menu bar that only holds the menus, then makes a tool bar
 * with one button per top menu, the fast bar and the popups. BuildToolBarMenus must be called
 * afterwards: it moves the items into the buttons' drop-downs and makes a second action for each,
 * kept in actlstMain_. Loading and clearing hot keys work on both sets, sharing keysBeforeClear_
 * so that cleared keys can come back. Language and stay-on-top items have handlers of their own.
 */
#include "MainMenus.h"

#include <span>

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include "AppPaths.h"
#include "ControlTag.h"
#include "DesignedCaption.h"
#include "HiddenShortcutDispatcher.h"
#include "MenuKeyText.h"
#include "MnemonicText.h"
#include "ShortcutMenu.h"
#include "TToolKit.h"
#include "ToolBarMenuKeys.h"
#include "uTranslation.h"

namespace {

// The name becomes the action's objectName and with it the command the host receives, so renaming
// an item here changes the command too. Captions are read as UTF-8.
struct ItemDef {
    const char* name;
    const char* caption;
    const char* shortcut = nullptr;
    bool ticked = false; // a check item, ticked at design
    bool checkable = false;
};

struct MenuDef {
    const char* name;
    const char* caption;
    std::span<const ItemDef> items;
};

// The tool bar's buttons are out of the Tab order: their items' keys reach them.
constexpr ItemDef entrustItems[] = {
    {"NNormalEntrust", "普通委托"},   {"mniMiniEntrust", "迷你委托", "Ctrl+M"},
    {"mniNCombineTrade", "代理委托"}, {"mniNCommEntrust", "通用委托", "Ctrl+G"},
    {"mniNExit", "退出系统"},
};
constexpr ItemDef queryItems[] = {
    {"NShowCodeBailInfo", "合约保证金信息"},
    {"mniNEntrustLog", "委托日志"},
    {"NShowSysMsg", "系统消息"},
    {"mniNQueryHisData", "历史查询"},
};
constexpr ItemDef configItems[] = {
    {"NLockScreen", "锁屏", "Ctrl+L"},
    {"NChangePass", "修改密码"},
    {"NSelfPriceSelect", "自选普通行情"},
    {"mniNSelfArbiPriceSelect", "自选组合行情"},
    {"NSelfExchPriceSelect", "自选交易所行情"},
    {"NHexlune", "快捷合约"},
    {"NQuickModel", "快捷品种"},
    {"mniNMenuHotKey", "菜单快捷键设置"},
    {"mniSetProxy", "代理客户设置"},
    {"NEntrustConfig", "委托参数"},
    {"NPriceLink", "行情关联下单"},
};
constexpr ItemDef viewItems[] = {
    {"NShowPrice", "显示行情", nullptr, true, true},
    {"NShowInfoHint", "显示信息提示栏", nullptr, true, true},
    {"NShowStatus", "显示状态栏", nullptr, true, true},
    {"mniShowToolBar", "显示工具栏", nullptr, true, true},
};
constexpr ItemDef serviceItems[] = {
    {"mniNSetIdentityInfo", "设置预留验证信息"},
    {"mniNPreService", "预约服务"},
    {"mniNPersonLink", "个性化链接"},
    {"minNAlarm", "预警设置"},
    {"mniAlarmQuery", "预警查询"},
};
constexpr ItemDef helpItems[] = {
    {"NUpdate", "在线升级"},
    {"NHelp", "使用说明", "F1"},
    {"mniNAbout", "关于"},
};

constexpr MenuDef mainMenuDef[] = {
    {"mniEntrustMenu", "委托下单", entrustItems}, {"mniQueryMenu", "其他查询", queryItems},
    {"mniConfigMenu", "系统配置", configItems},   {"mniViewMenu", "显示", viewItems},
    {"mniServiceMenu", "特色服务", serviceItems}, {"mniHelpMenu", "帮助", helpItems},
};

// The language items: the hint carries the language id.
struct LanguageDef {
    const char* name;
    const char* caption;
    int languageId;
};
constexpr LanguageDef languageItems[] = {
    {"mniChinese", "简体中文", LanguageId::Chinese},
    {"mniEnglish", "English", LanguageId::English},
};

// The hidden page shortcuts of `pmMain` with their page tags; "刷新" stays visible.
struct PageKeyDef {
    // Unlike the main menu's items these carry a tag, stored on the action through ControlTag. A
    // null shortcut leaves the item without a key.
    const char* name;
    const char* caption;
    const char* shortcut;
    int tag;
    bool visible;
};
constexpr PageKeyDef pageKeys[] = {
    {"mnuEntrust", "委托挂单", "F3", 0, false},
    {"mnuQueryEntrust", "委托查询", "F4", 1, false},
    {"mnuFlash", "刷新", "F5", 0, true},
    {"mnuQueryReal", "成交查询", "F6", 2, false},
    {"mnuQueryFund", "资金查询", nullptr, 3, false},
    {"mnuQueryHold", "资金持仓", "F7", 4, false},
    {"mnuCurrents", "流水查询", "F8", 5, false},
    {"mnuBankZz", "期银转帐", "F9", 6, false},
    {"mniClearEntustInput", "清空委托数据", "Esc", 8, false},
};

// The fast tool bar's buttons and the items whose commands they run.
struct FastButtonDef {
    const char* name;
    const char* caption;
    const char* itemName;
};
// Each itemName has to be one that BuildMainMenu registers, because BuildToolBars reads the hint's
// text and key from the action found under it.
constexpr FastButtonDef fastButtons[] = {
    {"btnNormalEntrust", "普通委托", "NNormalEntrust"},
    {"btnMiniEntrust", "迷你委托", "mniMiniEntrust"},
    {"btnCombineEntrust", "代理委托", "mniNCombineTrade"},
    {"btnCommEntrust", "通用委托", "mniNCommEntrust"},
};

constexpr const char* onTopCaption = "总在最前";
// The first name is the item that goes into pmMain_ and the one mniOnTopClick falls back on; the
// others are reached through item().
constexpr const char* onTopNames[] = {"mniOnTop", "NOnTop", "mniNOnTop"};
// Under this property a tool bar button remembers its top menu's action from BuildToolBars until
// BuildToolBarMenus has used it.
constexpr const char* boundItemProperty = "menuItem";

} // namespace

MainMenus::MainMenus(QWidget* window, IMainMenusHost& host)
    : QObject(window), window_(window), host_(host), mmMain_(std::make_unique<QMenuBar>()) {
    setObjectName(QStringLiteral("MainMenus"));
    mmMain_->setObjectName(QStringLiteral("mmMain"));
    shortcuts_ = new HiddenShortcutDispatcher(window);
    // The order matters: the tool bars read the top menus and the registered items, and the popups
    // attach a context menu to tlbFast_.
    BuildMainMenu();
    BuildToolBars();
    BuildPopupMenus();
}

// Defaulted here, where QMenuBar is a complete type, as deleting the bar held by mmMain_ requires.
MainMenus::~MainMenus() = default;

// Creates an item that belongs to this object, not to the menu. That lets BuildToolBarMenus move
// it to another menu without it being deleted.
QAction* MainMenus::AddItem(QMenu* menu, const char* name, const char* caption,
                            const char* shortcut) {
    auto* item = new QAction(QString::fromUtf8(caption), this);
    item->setObjectName(QString::fromUtf8(name));
    // The drop-down menus are no menu bar's: Qt shows their keys only when asked.
    item->setShortcutVisibleInContextMenu(true);
    if (shortcut != nullptr)
        item->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
    menu->addAction(item);
    // The name is the key for item(), so names have to be unique across all the tables.
    items_.insert(item->objectName(), item);
    connect(item, &QAction::triggered, this,
            [this, item] { host_.MenuCommand(item->objectName()); });
    return item;
}

void MainMenus::BuildMainMenu() {
    for (const MenuDef& menuDef : mainMenuDef) {
        auto* menu = new ShortcutMenu(QString::fromUtf8(menuDef.caption), mmMain_.get());
        menu->setObjectName(QString::fromUtf8(menuDef.name));
        // The action needs the name as well as the menu: the names of the buttons and drop-downs
        // are cut from it.
        menu->menuAction()->setObjectName(QString::fromUtf8(menuDef.name));
        mmMain_->addMenu(menu);
        for (const ItemDef& def : menuDef.items) {
            QAction* item = AddItem(menu, def.name, def.caption, def.shortcut);
            item->setCheckable(def.checkable);
            // Ticking from code emits toggled but not triggered, so the host gets no command while
            // the menu is being built.
            item->setChecked(def.ticked);
        }
        // Only the view menu goes on to receive the language submenu.
        if (menu->objectName() != u"mniViewMenu")
            continue;
        // Owned by the window, so that the window's translation reaches its title.
        auto* languages = new QMenu(QStringLiteral("语言"), window_);
        languages->menuAction()->setObjectName(QStringLiteral("mniLanguages"));
        items_.insert(languages->menuAction()->objectName(), languages->menuAction());
        menu->addMenu(languages);
        for (const LanguageDef& def : languageItems) {
            // Made without AddItem, because a click must go to LanguageItemClick and not to the
            // host as a command.
            auto* item = new QAction(QString::fromUtf8(def.caption), this);
            item->setObjectName(QString::fromUtf8(def.name));
            languages->addAction(item);
            items_.insert(item->objectName(), item);
            connect(item, &QAction::triggered, this, [this, item] {
                // Qt turns the mark before it reports the click; the mark follows the
                // language in force, not the click.
                item->setChecked(!item->isChecked());
                LanguageItemClick(item);
            });
            ControlTag::setHint(item, QString::number(def.languageId));
        }
        // Runs after the loop, once the items and their language ids are in place.
        CheckLanguageMenu(languages);
    }
}

void MainMenus::BuildToolBars() {
    tlbMenu_ = new QToolBar(window_);
    tlbMenu_->setObjectName(QStringLiteral("tlbMenu"));
    const auto topItems = mmMain_->actions();
    for (QAction* topItem : topItems) {
        auto* button = new QToolButton(tlbMenu_);
        // Swaps the three-letter prefix: mniEntrustMenu gives tbtnEntrustMenu. BuildToolBarMenus
        // cuts the same way to get pmEntrustMenu.
        button->setObjectName(QStringLiteral("tbtn") + topItem->objectName().mid(3));
        button->setText(topItem->text());
        button->setPopupMode(QToolButton::InstantPopup);
        // Stored as QObject*, and read back as the same type before the cast to QAction.
        button->setProperty(boundItemProperty, QVariant::fromValue<QObject*>(topItem));
        tlbMenu_->addWidget(button);
    }
    // The bar stands in for the window's menu bar, and answers the keys as one does.
    new ToolBarMenuKeys(window_, tlbMenu_);

    tlbFast_ = new QToolBar(window_);
    tlbFast_->setObjectName(QStringLiteral("tlbFast"));
    for (const FastButtonDef& def : fastButtons) {
        QAction* button = tlbFast_->addAction(QString::fromUtf8(def.caption));
        button->setObjectName(QString::fromUtf8(def.name));
        const QString command = QString::fromUtf8(def.itemName);
        connect(button, &QAction::triggered, this, [this, command] { host_.MenuCommand(command); });
        // The hint names the command as its item does, and the item's key as it stands
        // after the user's shortcuts are loaded, cleared or edited.
        QAction* item = items_.value(command);
        const auto showKey = [button, item] {
            const QString key = MenuKeyText::of(item->shortcut());
            const QString name = MnemonicText::plain(item->text());
            button->setToolTip(key.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, key));
        };
        connect(item, &QAction::changed, button, showKey);
        // A change to the button itself, such as a new text, also rewrites the hint. This does not
        // loop: setting the same tool tip again emits no further change.
        connect(button, &QAction::changed, this, showKey);
        showKey();
    }
}

void MainMenus::BuildPopupMenus() {
    pmMain_ = new ShortcutMenu(window_);
    pmMain_->setObjectName(QStringLiteral("pmMain"));
    for (const PageKeyDef& def : pageKeys) {
        QAction* item = AddItem(pmMain_, def.name, def.caption, def.shortcut);
        ControlTag::setTag(item, def.tag);
        // Qt fires no shortcut for a hidden action, so the menu is also given to shortcuts_ below.
        item->setVisible(def.visible);
    }
    // These skip AddItem as well: a click has to switch all of them together, which mniOnTopClick
    // does, and sends no command name.
    for (const char* name : onTopNames) {
        auto* item = new QAction(QString::fromUtf8(onTopCaption), this);
        item->setObjectName(QString::fromUtf8(name));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] {
            // Qt turns the mark before it reports the click; the handler wants it unturned.
            item->setChecked(!item->isChecked());
            mniOnTopClick(item);
        });
        onTopItems_.append(item);
        items_.insert(item->objectName(), item);
    }
    pmMain_->addAction(onTopItems_.front());

    pmTBFast_ = new QMenu(window_);
    pmTBFast_->setObjectName(QStringLiteral("pmTBFast"));
    QAction* lockItem = AddItem(pmTBFast_, "mniLockTB", "锁定工具栏", nullptr);
    lockItem->setCheckable(true);
    // Without this policy the tool bar would not emit customContextMenuRequested. The point
    // arrives in the bar's coordinates and is mapped to the screen for the popup.
    tlbFast_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tlbFast_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmTBFast_->popup(tlbFast_->mapToGlobal(at)); });

    shortcuts_->watchMenu(pmMain_);
    shortcuts_->watchMenu(pmTBFast_);
}

void MainMenus::WatchShortcuts(QMenu* menu) {
    shortcuts_->watchMenu(menu);
}

QAction* MainMenus::item(const QString& name) const {
    return items_.value(name, nullptr);
}

// Gives each menu button its drop-down by moving the items out of the hidden menu bar's menu. A
// repeated call finds the menu already set, drops the remembered action and builds nothing twice.
void MainMenus::BuildToolBarMenus() {
    const auto buttons = tlbMenu_->actions();
    for (QAction* buttonAction : buttons) {
        // Tool bar actions only wrap the buttons; an action whose widget is no QToolButton is
        // passed over.
        auto* button = qobject_cast<QToolButton*>(tlbMenu_->widgetForAction(buttonAction));
        if (button == nullptr)
            continue;
        auto* boundItem =
            qobject_cast<QAction*>(button->property(boundItemProperty).value<QObject*>());
        if (button->menu() != nullptr) {
            button->setProperty(boundItemProperty, QVariant());
            continue;
        }
        if (boundItem == nullptr || boundItem->menu() == nullptr)
            continue;
        QMenu* source = boundItem->menu();
        auto* dropDown = new ShortcutMenu(button);
        dropDown->setObjectName(QStringLiteral("pm") + boundItem->objectName().mid(3));
        dropDown->setLayoutDirection(source->layoutDirection());
        // A copy of the list, so taking items out of the source does not disturb the loop.
        const auto subItems = source->actions();
        for (QAction* subItem : subItems) {
            source->removeAction(subItem);
            dropDown->addAction(subItem);
            // The second action copies the item's text and key as they are now; later changes to
            // the item do not reach it by themselves. Its name is the item's with act in front, as
            // in actmniNExit.
            auto* action = new QAction(TransText(subItem->text().trimmed(), '0'), this);
            action->setObjectName(QStringLiteral("act") + subItem->objectName());
            SetDesignedCaption(action, DesignedCaption(subItem));
            action->setShortcut(subItem->shortcut());
            if (subItem->menu() == nullptr) {
                // Triggering the second action triggers the item, so both end in the same handler.
                // An item with a submenu, such as the languages, has nothing to run.
                connect(action, &QAction::triggered, subItem, &QAction::trigger);
            }
            actlstMain_.append(action);
        }
        button->setMenu(dropDown);
        // The open drop-down takes the pointer, and the window system tells the window
        // nothing when it closes: the button would stay drawn raised until the pointer next
        // moves over the window. It is drawn as the pointer stands once the menu is gone.
        connect(
            dropDown, &QMenu::aboutToHide, button,
            [button] {
                // aboutToHide comes before the menu is gone, so the queued connection puts this
                // test off until control is back in the event loop. With the pointer still over
                // the button nothing is changed.
                if (!button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                    button->setAttribute(Qt::WA_UnderMouse, false);
                    button->update();
                }
            },
            Qt::QueuedConnection);
        shortcuts_->watchMenu(dropDown);
    }
}

void MainMenus::LanguageItemClick(QAction* item) {
    // The mark shows the language in force, so choosing that language again ends here. The click
    // handler has to undo Qt's own toggle first, or a new language would look like the current
    // one.
    if (item == nullptr || item->isChecked())
        return;
    const QString languageId = ControlTag::hint(item);
    // Chinese needs no resource library. For another language a missing file makes the click do
    // nothing, before any switch begins.
    if (languageId.toInt() != LanguageId::Chinese &&
        !QFileInfo::exists(
            AppPaths::inProgramFolder(QStringLiteral("locales/Lunres%1.so").arg(languageId))))
        return;
    // The callback is handed over for SwitchLanguage to call; the exit confirmation is not cleared
    // at this point.
    SwitchLanguage(window_, item, [this] { host_.ClearExitConfirmation(); });
}

QString MainMenus::HotKeyFile(const QString& accountFolder) {
    return QDir(accountFolder).filePath(QStringLiteral("menuhotkeycfg.xml"));
}

// Brings back the keys that ClearMenuShortCuts took away: from the user's file if there is one,
// else from the saved list. The toolkit's load is called in both cases.
void MainMenus::LoadMenuHotKeys(const QString& accountFolder) {
    const QString file = HotKeyFile(accountFolder);
    // Without a file of the user's the keys cleared for the lock come back as they were.
    if (!QFileInfo::exists(file)) {
        for (const auto& [action, keys] : keysBeforeClear_)
            if (action)
                action->setShortcuts(keys);
    }
    // Emptied even when the file supplies the keys, so that the next clearing saves the keys then
    // in force and not these old ones.
    keysBeforeClear_.clear();
    TToolKit::LoadMenuHotKeys(tlbMenu_, actlstMain_, file);
}

void MainMenus::SaveMenuHotKeys(const QString& accountFolder) {
    TToolKit::SaveMenuHotKeys(tlbMenu_, HotKeyFile(accountFolder));
}

void MainMenus::ClearMenuShortCuts() {
    // Saved only while nothing is held, so that clearing twice in a row keeps the first set: an
    // item with Ctrl+L still gets Ctrl+L back.
    if (keysBeforeClear_.empty()) {
        // Finds the drop-downs because they are children of the bar's buttons, so
        // BuildToolBarMenus must have run. pmMain_ and pmTBFast_ belong to the window, and their
        // keys are not saved here.
        for (const QMenu* menu : tlbMenu_->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (!action->shortcuts().isEmpty())
                    keysBeforeClear_.emplace_back(action, action->shortcuts());
        // The second actions hold their own copies of the keys and need entries of their own.
        for (QAction* action : actlstMain_)
            if (action && !action->shortcuts().isEmpty())
                keysBeforeClear_.emplace_back(action, action->shortcuts());
    }
    TToolKit::ClearMenuShortCuts(tlbMenu_, actlstMain_);
}

// Expects the mark as it was before the click. From unticked, Qt ticks the item, the click handler
// unticks it, and onTop becomes true here for all the items and the host. A null sender stands for
// the first item.
void MainMenus::mniOnTopClick(QAction* sender) {
    if (sender == nullptr)
        sender = onTopItems_.front();
    const bool onTop = !sender->isChecked();
    for (QAction* item : onTopItems_)
        item->setChecked(onTop);
    host_.ApplyStayOnTop(onTop);
}
