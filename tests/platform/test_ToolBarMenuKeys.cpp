#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "ToolBarMenuKeys.h"

namespace {

// A window like the main window: a tool bar of three buttons that drop down menus (the
// second with a submenu), and a text field that has the keys.
class ToolBarMenuKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(bar);
        layout->addWidget(edit);
        file = AddMenu("&File", {"&Open", "&Save"});
        edit_ = AddMenu("&Edit", {"&Copy"});
        more = edit_->addMenu(QStringLiteral("&More"));
        more->addAction(QStringLiteral("&Paste"));
        help = AddMenu("&Help", {"&About"});
        keys = new ToolBarMenuKeys(&window, bar);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
    }
    void TearDown() override {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    QMenu* AddMenu(const char* title, std::initializer_list<const char*> items) {
        auto* button = new QToolButton(bar);
        button->setText(QString::fromUtf8(title));
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        for (const char* item : items)
            menu->addAction(QString::fromUtf8(item));
        button->setMenu(menu);
        bar->addWidget(button);
        return menu;
    }
    QToolButton* ButtonOf(QMenu* menu) const { return qobject_cast<QToolButton*>(menu->parent()); }

    // The key as X delivers it: to the open menu, else to the control with the focus. A
    // closed menu leaves the window active under a window system; offscreen it must be
    // activated again.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (target == nullptr) {
            QApplication::setActiveWindow(&window);
            target = QApplication::focusWidget();
        }
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
    // The control the window gives the keys to while it is active.
    bool HasKeys(QWidget* control) const { return window.focusWidget() == control; }
    static QMenu* OpenMenu() {
        pumpEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }, 2000);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QString Active(QMenu* menu) {
        return menu && menu->activeAction() ? menu->activeAction()->text() : QString();
    }

    QWidget window;
    QToolBar* bar = new QToolBar(&window);
    QLineEdit* edit = new QLineEdit(&window);
    QMenu* file = nullptr;
    QMenu* edit_ = nullptr;
    QMenu* more = nullptr;
    QMenu* help = nullptr;
    ToolBarMenuKeys* keys = nullptr;
};

TEST_F(ToolBarMenuKeysTest, F10OpensTheFirstMenuAndTheArrowsWalkTheBar) {
    Press(Qt::Key_F10);
    ASSERT_EQ(OpenMenu(), file);
    EXPECT_EQ(Active(file), QStringLiteral("&Open"));
    EXPECT_TRUE(ButtonOf(file)->isDown());

    Press(Qt::Key_Right);
    ASSERT_EQ(OpenMenu(), edit_);
    EXPECT_FALSE(file->isVisible());
    EXPECT_FALSE(ButtonOf(file)->isDown());
    EXPECT_EQ(Active(edit_), QStringLiteral("&Copy"));

    // Right on an item with a submenu opens the submenu; Left closes it again, Right on
    // a plain item of the submenu goes on to the next menu of the bar.
    Press(Qt::Key_Down);
    ASSERT_EQ(Active(edit_), QStringLiteral("&More"));
    Press(Qt::Key_Right);
    ASSERT_EQ(OpenMenu(), more);
    Press(Qt::Key_Left);
    ASSERT_TRUE(pumpEventsUntil([&] { return !more->isVisible(); }, 2000));
    EXPECT_EQ(QApplication::activePopupWidget(), edit_);
    Press(Qt::Key_Right);
    ASSERT_EQ(OpenMenu(), more);
    Press(Qt::Key_Right);
    ASSERT_EQ(OpenMenu(), help);
    EXPECT_FALSE(more->isVisible());
    EXPECT_FALSE(edit_->isVisible());

    // Both ends wrap round.
    Press(Qt::Key_Right);
    ASSERT_EQ(OpenMenu(), file);
    Press(Qt::Key_Left);
    ASSERT_EQ(OpenMenu(), help);

    // Esc closes the menu back to its button, and again leaves the bar.
    Press(Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil([&] { return HasKeys(ButtonOf(help)); }, 2000));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(keys->markedButton(), ButtonOf(help));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(HasKeys(edit));
    EXPECT_EQ(keys->markedButton(), nullptr);
}

TEST_F(ToolBarMenuKeysTest, AltAloneMarksTheFirstButtonAndTheKeysOpenWhatItMarks) {
    QTest::keyClick(edit, Qt::Key_Alt);
    ASSERT_TRUE(HasKeys(ButtonOf(file)));
    Press(Qt::Key_Right);
    EXPECT_TRUE(HasKeys(ButtonOf(edit_)));
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    EXPECT_TRUE(HasKeys(ButtonOf(help)));
    // Typed text never reaches the field meanwhile.
    Press(Qt::Key_X);
    EXPECT_TRUE(edit->text().isEmpty());

    // Alt again leaves the bar.
    Press(Qt::Key_Alt);
    EXPECT_TRUE(HasKeys(edit));

    // Each key that opens the marked button's menu, and an item chosen by Enter gives the
    // keys back to the field.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        Press(Qt::Key_Alt);
        ASSERT_TRUE(HasKeys(ButtonOf(file)));
        Press(key);
        ASSERT_EQ(OpenMenu(), file);
        EXPECT_EQ(Active(file), QStringLiteral("&Open"));
        QSignalSpy chosen(file, &QMenu::triggered);
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.front().front().value<QAction*>()->text(), QStringLiteral("&Save"));
        EXPECT_TRUE(pumpEventsUntil([&] { return HasKeys(edit); }, 2000));
        EXPECT_EQ(keys->markedButton(), nullptr);
    }
}

TEST_F(ToolBarMenuKeysTest, AltWithAnotherKeyIsNoMenuKey) {
    QTest::keyPress(edit, Qt::Key_Alt);
    QTest::keyClick(edit, Qt::Key_Z, Qt::AltModifier);
    QTest::keyRelease(edit, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(HasKeys(edit));
    EXPECT_EQ(keys->markedButton(), nullptr);

    // Nor Alt released after a click.
    QTest::keyPress(edit, Qt::Key_Alt);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyRelease(edit, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(keys->markedButton(), nullptr);
}

TEST_F(ToolBarMenuKeysTest, TheUnderlinedLetterOpensItsMenu) {
    // With Alt from the field.
    Press(Qt::Key_H, Qt::AltModifier);
    ASSERT_EQ(OpenMenu(), help);
    EXPECT_EQ(Active(help), QStringLiteral("&About"));
    Press(Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil([&] { return HasKeys(ButtonOf(help)); }, 2000));
    // Alone while the bar is marked.
    Press(Qt::Key_E);
    ASSERT_EQ(OpenMenu(), edit_);
    // And an item's letter in the open menu chooses it.
    QSignalSpy chosen(edit_, &QMenu::triggered);
    Press(Qt::Key_C);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_TRUE(pumpEventsUntil([&] { return HasKeys(edit); }, 2000));
}

TEST_F(ToolBarMenuKeysTest, AMenuTheMouseOpenedWalksTheBarToo) {
    QToolButton* first = ButtonOf(file);
    bool looked = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != file)
            return;
        look.stop();
        looked = true;
        QTest::keyClick(file, Qt::Key_Right);
    });
    look.start(0);
    // The button's menu runs its own loop until the key closes it.
    QTest::mouseClick(first, Qt::LeftButton);
    look.stop();
    ASSERT_TRUE(looked);
    ASSERT_EQ(OpenMenu(), edit_);
    Press(Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil([&] { return HasKeys(ButtonOf(edit_)); }, 2000));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(HasKeys(edit));
}

TEST_F(ToolBarMenuKeysTest, AClickElsewhereEndsTheKeyboardMode) {
    QTest::keyClick(edit, Qt::Key_Alt);
    ASSERT_NE(keys->markedButton(), nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(HasKeys(edit));
    EXPECT_EQ(keys->markedButton(), nullptr);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

} // namespace
