/*
 * Drives the shortcut dialog with mouse and key events and checks what it leaves in the grid, the
 * menu commands and the separate action list. The fixture gives each test a new tool bar, action
 * list and active dialog. A test picks a row with ChooseRow, fills the edit with Typed or TypedOnX
 * and presses btnModify, which applies the edit to that row or refuses with a message box. The
 * boxes go to a scripted service, and Shown reads their texts back.
 */
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TfrmSetMenuHotKey.h"

namespace {

// A menu tool bar of two drop-down menus, the first with a separator and a hidden
// command, and an action list mirroring the commands by caption.
class MenuHotKeyEditor : public ::testing::Test {
protected:
    void SetUp() override {
        toolBar = std::make_unique<QToolBar>();
        QMenu* first = AddMenu("系统配置");
        lock = first->addAction(QStringLiteral("锁屏"));
        lock->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
        first->addSeparator();
        QAction* hidden = first->addAction(QStringLiteral("隐藏项"));
        hidden->setVisible(false);
        password = first->addAction(QStringLiteral("修改密码"));
        QMenu* second = AddMenu("帮助");
        about = second->addAction(QStringLiteral("关于"));
        about->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        // The mirror leaves out the hidden command, so actions[1] is the counterpart of password.
        // The copies are children of the tool bar, which deletes them.
        for (QAction* item : {lock, password, about}) {
            auto* action = new QAction(item->text(), toolBar.get());
            action->setShortcut(item->shortcut());
            actions.append(action);
        }
        editor = std::make_unique<TfrmSetMenuHotKey>(toolBar.get(), actions);
        editor->show();
        // TypedOnX sends its events to the focus widget, and Qt has one only while a window of the
        // application is active.
        QApplication::setActiveWindow(editor.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    // The button belongs to the tool bar and the menu to the button, because setMenu takes no
    // ownership; deleting the tool bar frees them all.
    QMenu* AddMenu(const char* caption) {
        auto* button = new QToolButton(toolBar.get());
        button->setText(QString::fromUtf8(caption));
        auto* menu = new QMenu(button);
        button->setMenu(menu);
        toolBar->addWidget(button);
        return menu;
    }
    // Grid rows count the header as row 0; the view's rows do not.
    void ChooseRow(int row) {
        StringGrid* grid = editor->AdvGridShortCut;
        // An item view gets its mouse events through the viewport, so the click goes there, at the
        // centre of the row's first cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row - 1, 0)).center());
    }
    QString Typed(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(editor->edtShortCut, Qt::Key(key), modifiers);
        return editor->edtShortCut->text();
    }
    // A press and release as the X server delivers them to the focused edit: the key and
    // text of what the layout puts on the key, the key's own code and the keysym.
    QString TypedOnX(int key, const char* text, quint32 keyCode, quint32 keysym,
                     Qt::KeyboardModifiers modifiers) {
        // Native X modifier mask: Ctrl+Shift gives 0x5, and Alt on top of that 0xd.
        const quint32 state = (modifiers & Qt::ShiftModifier ? 0x1 : 0) |
                              (modifiers & Qt::ControlModifier ? 0x4 : 0) |
                              (modifiers & Qt::AltModifier ? 0x8 : 0);
        QWidget* focused = QApplication::focusWidget();
        // EXPECT, because gtest's ASSERT macros do not compile in a function that returns a value.
        EXPECT_EQ(focused, editor->edtShortCut);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, keyCode, keysym, state,
                            QString::fromLatin1(text));
            QApplication::sendEvent(focused, &event);
        }
        return editor->edtShortCut->text();
    }
    QString Shown(std::size_t at) const {
        const auto shown = boxes->shown();
        return at < shown.size() ? shown[at].text : QString();
    }

    // Members are destroyed from the last to the first: the dialog goes before the tool bar and
    // actions it was given, and the scripted boxes outlast them.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    std::unique_ptr<QToolBar> toolBar;
    QList<QAction*> actions;
    QAction* lock = nullptr;
    QAction* password = nullptr;
    QAction* about = nullptr;
    std::unique_ptr<TfrmSetMenuHotKey> editor;
};

// Cells are addressed as column, then row. The 3 rows are the header and the first menu's two
// visible commands. Column 2 holds the index among all items of the menu: the separator is 1, the
// hidden item 2, and so 修改密码 is 3.
TEST_F(MenuHotKeyEditor, OnlyVisibleCommandsAreListedWithTheirMenuPositions) {
    EXPECT_EQ(editor->lstMenuList->count(), 2);
    StringGrid* grid = editor->AdvGridShortCut;
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cell(0, 1), QStringLiteral("锁屏"));
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("Ctrl+L"));
    EXPECT_EQ(grid->cell(0, 2), QStringLiteral("修改密码"));
    EXPECT_EQ(grid->cell(2, 2), QStringLiteral("3"))
        << "counting the separator and the hidden item";
}

TEST_F(MenuHotKeyEditor, KeyPressesFormOnlyCombinationsOfMainKeyboardDigitsAndLetters) {
    ChooseRow(2);
    // The cases share one edit that is not cleared in between. Ctrl+F5 follows a valid combination
    // and still expects an empty text, so a refused key also wipes what stood there. A lone Q is
    // shown here and refused only by btnModify.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    } cases[] = {
        {Qt::Key_5, Qt::ControlModifier, "Ctrl+5"},
        {Qt::Key_K, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, "Shift+Ctrl+Alt+K"},
        {Qt::Key_F5, Qt::ControlModifier, ""},
        {Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier, ""},
        {Qt::Key_Control, Qt::ControlModifier, ""},
        {Qt::Key_Q, Qt::NoModifier, "Q"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Typed(c.key, c.modifiers), QString::fromLatin1(c.shown)) << c.shown;
}

TEST_F(MenuHotKeyEditor, ADigitTypedWithShiftIsKnownByItsKeyNotByTheCharacterAboveIt) {
    ChooseRow(2);
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // With Shift held Qt reports the character: key code 14 arrives as Qt::Key_Percent and must
    // still give 5. Code 10 is the key of 1 and 19 the key of 0; 20 lies beyond the digits and is
    // refused, as is the keypad's 5 with its own code 84.
    const struct {
        int key;
        const char* text;
        quint32 keyCode;
        quint32 keysym;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    } cases[] = {
        {Qt::Key_Percent, "%", 14, 0x25, ctrlShift, "Shift+Ctrl+5"},
        {Qt::Key_Exclam, "!", 10, 0x21, ctrlShift, "Shift+Ctrl+1"},
        {Qt::Key_ParenRight, ")", 19, 0x29, ctrlShift | Qt::AltModifier, "Shift+Ctrl+Alt+0"},
        // A layout with the digits on Shift: Ctrl and the key of 5 gives "(".
        {Qt::Key_ParenLeft, "(", 14, 0x28, Qt::ControlModifier, "Ctrl+5"},
        {Qt::Key_Underscore, "_", 20, 0x5f, ctrlShift, ""},
        {Qt::Key_5, "5", 84, 0xffb5, Qt::ControlModifier | Qt::KeypadModifier, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedOnX(c.key, c.text, c.keyCode, c.keysym, c.modifiers),
                  QString::fromLatin1(c.shown))
            << c.text;
}

TEST_F(MenuHotKeyEditor, AnAcceptedShortcutActsAtOnceInTheMenuAndTheActionList) {
    ChooseRow(2);
    EXPECT_EQ(editor->edtMenuName->text(), QStringLiteral("修改密码"));
    // No command uses Ctrl+Alt+P, so no box appears. One press of btnModify has to change three
    // places: the menu command, its counterpart in the action list and the grid's shortcut column.
    Typed(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QTest::mouseClick(editor->btnModify, Qt::LeftButton);
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(password->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    EXPECT_EQ(editor->AdvGridShortCut->cell(1, 2), QStringLiteral("Ctrl+Alt+P"));
    // An empty edit removes the shortcut.
    ChooseRow(1);
    // lock got Ctrl+L in SetUp, so an empty sequence afterwards proves the removal.
    editor->edtShortCut->clear();
    QTest::mouseClick(editor->btnModify, Qt::LeftButton);
    EXPECT_TRUE(lock->shortcut().isEmpty());
}

TEST_F(MenuHotKeyEditor, RefusalsLeaveEveryShortcutAsItWas) {
    // No row is chosen yet, so this press has to come first. The service keeps adding to its
    // record, so the three refusals are read back as 0, 1 and 2.
    QTest::mouseClick(editor->btnModify, Qt::LeftButton);
    EXPECT_EQ(Shown(0), QStringLiteral("请首先选择菜单子项再进行编辑操作！"));
    ChooseRow(2);
    Typed(Qt::Key_Q, Qt::NoModifier);
    QTest::mouseClick(editor->btnModify, Qt::LeftButton);
    EXPECT_EQ(Shown(1), QStringLiteral("菜单快捷键只支持组合键，请重新设置！"));
    // Ctrl+B belongs to a command of the other menu.
    Typed(Qt::Key_B, Qt::ControlModifier);
    QTest::mouseClick(editor->btnModify, Qt::LeftButton);
    EXPECT_EQ(Shown(2), QStringLiteral("快捷键[Ctrl+B]已经被占用，请使用其他快捷键！"));
    EXPECT_TRUE(password->shortcut().isEmpty());
    EXPECT_EQ(about->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
}

} // namespace

namespace {

// At its opening size the grid shows a command's caption and its key whole.
TEST_F(MenuHotKeyEditor, TheCommandGridShowsItsTwoColumnsWhole) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    StringGrid* grid = editor->AdvGridShortCut;
    const int columns = grid->columnWidthOf(0) + grid->columnWidthOf(1);
    EXPECT_GE(grid->viewport()->width(), columns);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    // The note beside it wraps inside the window rather than pushing the grid aside.
    auto* note = editor->findChild<QLabel*>(QStringLiteral("lblNote"));
    ASSERT_NE(note, nullptr);
    // The label's right edge is converted to window coordinates, as its own x counts from its
    // parent.
    EXPECT_LE(note->mapTo(editor.get(), QPoint(note->width(), 0)).x(), editor->width());
}

} // namespace
