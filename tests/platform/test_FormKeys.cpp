/*
 * Drives real key events through small Qt windows to pin down which buttons Enter and Space press,
 * in what order Tab moves, and when the keyboard focus mark is shown. The fixture shows a plain
 * window with two line edits around four kinds of button and records each click in a list, so a
 * missing press and a double one both show. Key handling depends on the focus, so each window has
 * to be active before keys are sent. The dialog cases build their own windows, because Qt treats
 * Enter differently there.
 */
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "FormKeys.h"

namespace {

// A window that is no dialog, as the main window: Qt alone presses none of its buttons
// by Enter.
class FormKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        // The widgets are created without a parent. Adding them to the layout hands them to the
        // central widget, and so to the window, which deletes them. The order here is also the
        // order of creation in the Tab chain's place until setTabOrder changes it.
        for (QWidget* w : std::initializer_list<QWidget*>{first, push, tool, check, radio, last})
            layout->addWidget(w);
        // A tool button takes the focus by Tab only unless told otherwise; this lets a click give
        // it the focus too.
        tool->setFocusPolicy(Qt::StrongFocus);
        window.setCentralWidget(central);
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{push, tool, check, radio})
            QObject::connect(b, &QAbstractButton::clicked, [this, b] { pressed.push_back(b); });
        window.show();
        window.activateWindow();
        // Without an active window there is no application focus widget, and the focus checks in
        // the tests would fail for that reason alone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QMainWindow window;
    QLineEdit* first = new QLineEdit;
    QPushButton* push = new QPushButton(QStringLiteral("下单"));
    QToolButton* tool = new QToolButton;
    QCheckBox* check = new QCheckBox(QStringLiteral("套保"));
    QRadioButton* radio = new QRadioButton(QStringLiteral("买入"));
    QLineEdit* last = new QLineEdit;
    std::vector<QAbstractButton*> pressed;
};

} // namespace

TEST_F(FormKeysTest, AFocusedButtonIsPressedByEnterReturnAndSpaceOnce) {
    const struct {
        QAbstractButton* button;
        Qt::Key key;
        // The Enter key of the number pad arrives as Key_Enter with the keypad modifier, the main
        // one as Key_Return without it, so both forms are covered.
        Qt::KeyboardModifiers modifiers;
        bool presses;
    } cases[] = {
        {push, Qt::Key_Return, Qt::NoModifier, true},
        {push, Qt::Key_Enter, Qt::KeypadModifier, true},
        {push, Qt::Key_Space, Qt::NoModifier, true},
        {tool, Qt::Key_Return, Qt::NoModifier, true},
        {tool, Qt::Key_Space, Qt::NoModifier, true},
        // Enter toggles no check box or radio button; Space keeps doing so.
        {check, Qt::Key_Return, Qt::NoModifier, false},
        {radio, Qt::Key_Enter, Qt::KeypadModifier, false},
        {check, Qt::Key_Space, Qt::NoModifier, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button->metaObject()->className()) + " key " +
                     std::to_string(c.key));
        // The rows share one window and one list, so clicks of the row before have to go.
        pressed.clear();
        c.button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.button);
        QTest::keyClick(c.button, c.key, c.modifiers);
        // The whole list is compared, so a button pressed twice by one key fails just like one not
        // pressed.
        EXPECT_EQ(pressed, c.presses ? std::vector<QAbstractButton*>{c.button}
                                     : std::vector<QAbstractButton*>{});
    }
}

TEST_F(FormKeysTest, EnterOutsideAFocusedEnabledButtonPressesNothing) {
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    // A key sent to a button that does not hold the focus.
    QTest::keyClick(push, Qt::Key_Return);
    push->setFocus();
    // Qt moves the focus away from a button that is disabled, which is why it is set again once
    // the button is enabled.
    push->setEnabled(false);
    QTest::keyClick(push, Qt::Key_Return);
    // A held key presses once: its repeats press nothing.
    push->setEnabled(true);
    push->setFocus();
    QTest::keyPress(push, Qt::Key_Return);
    // The last argument marks the event as an auto-repeat, as a held key sends it. QTest::keyPress
    // cannot do that, so the event is built by hand and sent directly.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(push, &repeat);
    QApplication::sendEvent(push, &repeat);
    // The list was not cleared on the way, so this single entry also proves that the steps before
    // the held key pressed nothing.
    EXPECT_EQ(pressed, std::vector<QAbstractButton*>{push});
}

TEST(FormKeys, ADialogsDefaultButtonIsPressedOnceAndTheFocusedOneWins) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* ok = new QPushButton(QStringLiteral("确定"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    layout->addWidget(ok);
    layout->addWidget(cancel);
    ok->setDefault(true);
    int oks = 0, cancels = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The focus is on the button that is not the default. Had Enter pressed the default as well,
    // oks would already be 1 here and end at 2 below.
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancels, 1);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
}

TEST_F(FormKeysTest, TabAndTheFocusChainFollowTheGivenOrder) {
    // A widget named twice keeps its first place.
    FormKeys::setTabOrder({last, push, nullptr, first, push, check});
    last->setFocus();
    std::vector<QWidget*> visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, (std::vector<QWidget*>{push, first, check}));
}

// The button the program's own move gave the keys (Enter on to the next field, as the order
// panels do) shows its frame once the keyboard is at work, and so does a window the keys
// opened; after a click a new window keeps the mouse's looks.
TEST_F(FormKeysTest, TheKeysShowWhereTheKeyboardSentThem) {
    QObject::connect(first, &QLineEdit::returnPressed,
                     [this] { push->setFocus(Qt::OtherFocusReason); });
    // Cleared so that the picture below shows the button focused but without the keyboard mark. It
    // is cleared again before the Return key, so that only that key can bring the mark back.
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    push->setFocus(Qt::OtherFocusReason);
    const QImage unmarked = push->grab().toImage();
    first->setFocus(Qt::MouseFocusReason);
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    QTest::keyClick(first, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), push);
    EXPECT_NE(push->grab().toImage(), unmarked) << "the button with the keys shows no frame";

    // Performs the given input first and only then shows a dialog, so the result tells whether the
    // new window took its looks from the last key or click.
    const auto opened = [](auto&& open) {
        QDialog dialog;
        auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
        ok->setAutoDefault(false);
        open();
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // This focus reason is not one for which Qt itself marks keyboard use, as it does for Tab,
        // so a mark found here comes from the earlier input.
        ok->setFocus(Qt::ActiveWindowFocusReason);
        return dialog.testAttribute(Qt::WA_KeyboardFocusChange);
    };
    EXPECT_TRUE(opened([this] { QTest::keyClick(push, Qt::Key_Space); }));
    EXPECT_FALSE(opened([this] { QTest::mouseClick(last, Qt::LeftButton); }));
}
