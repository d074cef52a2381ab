#pragma once

#include <QList>

#include "TfrmBaseForm.h"

class QAction;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class StringGrid;

// "菜单快捷键设置": the shortcuts of the commands in the drop-down menus of the main
// window's menu tool bar. An accepted change acts at once, in the menu item and in the
// action-list actions of the same caption; the opener writes the file afterwards.
class TfrmSetMenuHotKey : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmSetMenuHotKey(QToolBar* toolBar, const QList<QAction*>& actions, QWidget* parent = nullptr);

    void FormShow();
    // The commands of the chosen main menu into the grid.
    void lstMenuListClick();
    void AdvGridShortCutClick(int row);
    void btnModifyClick();
    // The shortcut text a key press forms: modifiers "Shift+", "Ctrl+", "Alt+" and a
    // digit or letter of the main keyboard; empty for any other key.
    static QString ShortcutText(int key, Qt::KeyboardModifiers modifiers);
    // The digit or letter key a press stands for, 0 for any other key. A digit typed with
    // Shift arrives as the character above it ("%" for 5); its key is known by the key
    // code the keyboard sent.
    static int ShortcutKey(const QKeyEvent& press);

    QListWidget* lstMenuList;
    StringGrid* AdvGridShortCut;
    QLineEdit* edtMenuName;
    QLineEdit* edtShortCut;
    QPushButton* btnModify;
    QPushButton* btnExit;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* ChosenMenu() const;
    // The command of the grid's row into the two edits; false for a row without one.
    bool ShowCommand(int row);
    static bool NavigationKey(const QKeyEvent& press);
    bool ShortcutTaken(const QString& text) const;

    QToolBar* toolBar_;
    QList<QAction*> actions_;
    QList<QMenu*> menus_;
    QWidget* sidePanel_ = nullptr;
    bool shown_ = false;
};
