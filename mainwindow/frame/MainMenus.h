#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "IMainMenusHost.h"

class HiddenShortcutDispatcher;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The main menu `mmMain`, the menu tool bar `tlbMenu` built from it, the fast tool bar
// `tlbFast`, the action list `actlstMain` and the pop-up menus `pmMain` and `pmTBFast`.
// Items carry the system's names as objectNames; choosing one calls the host by name.
// Shortcuts work also while their item is hidden or sits in a closed drop-down menu.
class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(QWidget* window, IMainMenusHost& host);
    ~MainMenus() override;

    QMenuBar* mmMain() const { return mmMain_.get(); }
    QToolBar* tlbMenu() const { return tlbMenu_; }
    QToolBar* tlbFast() const { return tlbFast_; }
    QMenu* pmMain() const { return pmMain_; }
    QMenu* pmTBFast() const { return pmTBFast_; }
    const QList<QAction*>& actlstMain() const { return actlstMain_; }
    // Any item by its name (also the two other "总在最前" items, `NOnTop` and
    // `mniNOnTop`, which the quote and trade pop-up menus take in); null when unknown.
    QAction* item(const QString& name) const;
    // Another menu of the window whose items' shortcuts work while it is closed.
    void WatchShortcuts(QMenu* menu);

    // Moves the main menu's items into drop-down menus of the menu tool bar's buttons and
    // adds an action per moved item to `actlstMain`. Once, at window creation.
    void BuildToolBarMenus();

    // "menuhotkeycfg.xml" of the account folder; a missing file keeps the shortcuts.
    void LoadMenuHotKeys(const QString& accountFolder);
    void SaveMenuHotKeys(const QString& accountFolder);
    // No key acts while the screen is locked or the mini window runs.
    void ClearMenuShortCuts();

    // The click of a "总在最前" item: the new state is the opposite of the sender's mark;
    // null means `mniOnTop`.
    void mniOnTopClick(QAction* sender);

    // "简体中文" and "English": an item not ticked switches the language (and restarts
    // the program) when its language library is in the program's "locales" folder;
    // Chinese needs none.
    void LanguageItemClick(QAction* item);

    static QString HotKeyFile(const QString& accountFolder);

private:
    void BuildMainMenu();
    void BuildToolBars();
    void BuildPopupMenus();
    QAction* AddItem(QMenu* menu, const char* name, const char* caption, const char* shortcut);

    QWidget* window_;
    IMainMenusHost& host_;
    std::unique_ptr<QMenuBar> mmMain_; // never shown: the menu tool bar takes its items
    QToolBar* tlbMenu_ = nullptr;
    QToolBar* tlbFast_ = nullptr;
    QMenu* pmMain_ = nullptr;
    QMenu* pmTBFast_ = nullptr;
    QList<QAction*> actlstMain_;
    QList<QAction*> onTopItems_;
    QHash<QString, QAction*> items_;
    HiddenShortcutDispatcher* shortcuts_ = nullptr;
    // The keys in force when they were last cleared, until they are loaded again.
    std::vector<std::pair<QPointer<QAction>, QList<QKeySequence>>> keysBeforeClear_;
};
