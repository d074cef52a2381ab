/*
 * Drives a password edit with synthetic events and compares its real value with the row of
 * asterisks it shows. A table of key cases covers typing, caret moves, deletion, limits and
 * refused shortcuts, each on a new edit. Further tests cover the key classification and the decoys
 * that follow a taken character. The last group tries the other ways text can enter a line edit,
 * such as paste, drop and input method, and expects value and mask to stay as they were.
 */
#include <ostream>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "TPasswordEdit.h"

namespace {

// Code and text are kept apart because a key event carries both, and they can disagree: a control
// key may have text that must not be inserted.
struct Keystroke {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Qt numbers letter keys by their capitals, so 'a' becomes Qt::Key_A; for the other printable
// ASCII characters used here the key code equals the character code.
Keystroke typed(char c) {
    const int key = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : c;
    return {key, Qt::NoModifier, QString(QLatin1Char(c))};
}
Keystroke key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, QString text = {}) {
    return {k, m, text};
}
// A control combination carries a control character as its text, for instance 0x16 for Ctrl+V, V
// being the 22nd letter. The edit must therefore not treat all non-empty text as typing.
Keystroke ctrl(int k, char control) {
    return {k, Qt::ControlModifier, QString(QChar(control))};
}

// Sends one key press and tells whether the edit kept it.
bool press(TPasswordEdit& edit, const Keystroke& stroke) {
    // A key event starts out accepted, so a false result means that the edit ignored it. sendEvent
    // delivers at once, without the event queue.
    QKeyEvent event(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    QApplication::sendEvent(&edit, &event);
    return event.isAccepted();
}

struct KeyCase {
    const char* name;
    QString value;
    // Applies only without a selection, since selecting moves the caret to the end of the selected
    // range.
    int caret;
    int selectionStart; // -1: none
    // Counted from selectionStart: 1 and 2 on "abcd" select "bc", so typing X gives "aXd" with the
    // caret at 2.
    int selectionLength;
    // Allows digits only and at most six of them, whatever maxLength says: 7 after "123456" is
    // refused, but 9 over the selected 1 gives "923456".
    bool fundMode;
    // 32767 leaves room for every case that is not about length. With 3, "abc" refuses a further
    // d, yet d over the selected a gives "dbc", as the selection frees its place.
    int maxLength;
    // Sent in order to the same edit, so earlier keys can prepare the last one: two Shift+Left
    // from the end of "abc" select "bc", and q then gives "aq".
    std::vector<Keystroke> keys;
    QString expectedValue;
    int expectedCaret;
    // Accepted means consumed, not inserted. A blank or a letter in fund mode changes nothing but
    // is still kept from the parent, while Up, Down, F5 and Ctrl+S are left for others to handle.
    bool lastKeyAccepted;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Failures then print the case name instead of the raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class PasswordEditKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PasswordEditKeys, ValueCaretAndMask) {
    const KeyCase& c = GetParam();
    TPasswordEdit edit;
    // The order matters: the value must be there before a caret or selection can point into it,
    // and fund mode comes last so that it bears on the keys alone.
    edit.setMaxLength(c.maxLength);
    edit.setValue(c.value);
    edit.setCursorPosition(c.caret);
    if (c.selectionStart >= 0)
        edit.setSelection(c.selectionStart, c.selectionLength);
    edit.setFundPasswordMode(c.fundMode);
    bool accepted = false;
    // Each stroke overwrites the result, so only the last one is compared.
    for (const auto& stroke : c.keys)
        accepted = press(edit, stroke);
    EXPECT_EQ(edit.Value(), c.expectedValue);
    EXPECT_EQ(edit.cursorPosition(), c.expectedCaret);
    // The widget's own text holds one asterisk for each character of the value; the characters
    // themselves are available only through Value().
    EXPECT_EQ(edit.text(), QString(c.expectedValue.size(), QLatin1Char('*')));
    EXPECT_EQ(accepted, c.lastKeyAccepted);
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

// The characters % & ' ( have the codes 0x25 to 0x28, which Windows also uses as virtual key codes
// for the arrows. The rows with them make sure that a typed character is not taken for a caret
// move, nor let through in fund mode. Case names become part of the test names and must stay
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Table, PasswordEditKeys,
    ::testing::Values(
        KeyCase{"TypedCharactersJoinTheValue",
                "",
                0,
                -1,
                0,
                false,
                32767,
                {typed('a'), typed('b')},
                "ab",
                2,
                true},
        KeyCase{"TypingInTheMiddle", "ab", 1, -1, 0, false, 32767, {typed('X')}, "aXb", 2, true},
        KeyCase{"FirstAndLastPrintable",
                "",
                0,
                -1,
                0,
                false,
                32767,
                {typed('!'), typed('}')},
                "!}",
                2,
                true},
        KeyCase{"PercentIsACharacterNotACaretMove",
                "a",
                1,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Percent, shift, "%"), key(Qt::Key_ParenLeft, shift, "(")},
                "a%(",
                3,
                true},
        KeyCase{"BlankIsIgnored",
                "ab",
                2,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Space, none, " ")},
                "ab",
                2,
                true},
        KeyCase{"TildeIsIgnored",
                "ab",
                2,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_AsciiTilde, shift, "~")},
                "ab",
                2,
                true},
        KeyCase{"NonAsciiIsIgnored",
                "ab",
                2,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_unknown, none, QStringLiteral("密"))},
                "ab",
                2,
                true},
        KeyCase{"LeftMovesTheCaret",
                "abc",
                3,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Left)},
                "abc",
                2,
                true},
        KeyCase{"RightMovesTheCaret",
                "abc",
                1,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Right)},
                "abc",
                2,
                true},
        KeyCase{"HomeAndEnd", "abc", 2, -1, 0, false, 32767, {key(Qt::Key_Home)}, "abc", 0, true},
        KeyCase{"UpAndDownInsertNothing",
                "abc",
                1,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Up), key(Qt::Key_Down)},
                "abc",
                1,
                false},
        KeyCase{"ArrowThenType",
                "abc",
                3,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Left), key(Qt::Key_Left), typed('Z')},
                "aZbc",
                2,
                true},
        KeyCase{"TypingOverASelectionInsertsAtItsStart",
                "abcd",
                4,
                1,
                2,
                false,
                32767,
                {typed('X')},
                "aXd",
                2,
                true},
        KeyCase{"ShiftLeftSelectsThenTypingReplaces",
                "abc",
                3,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Left, shift), key(Qt::Key_Left, shift), typed('q')},
                "aq",
                2,
                true},
        KeyCase{
            "BackspaceOnEmpty", "", 0, -1, 0, false, 32767, {key(Qt::Key_Backspace)}, "", 0, true},
        KeyCase{"BackspaceAfterTheFirstOfThree",
                "abc",
                1,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Backspace)},
                "bc",
                0,
                true},
        KeyCase{"BackspaceAtTheEnd",
                "abc",
                3,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Backspace)},
                "ab",
                2,
                true},
        KeyCase{"BackspaceAtTheStart",
                "abc",
                0,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Backspace)},
                "abc",
                0,
                true},
        KeyCase{"BackspaceRemovesTheWholeSelection",
                "abcd",
                4,
                0,
                4,
                false,
                32767,
                {key(Qt::Key_Backspace)},
                "",
                0,
                true},
        KeyCase{"BackspaceRemovesAMiddleSelection",
                "abcd",
                4,
                1,
                2,
                false,
                32767,
                {key(Qt::Key_Backspace)},
                "ad",
                1,
                true},
        KeyCase{"DeleteRemovesAfterTheCaret",
                "abc",
                1,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Delete)},
                "ac",
                1,
                true},
        KeyCase{
            "DeleteAtTheEnd", "abc", 3, -1, 0, false, 32767, {key(Qt::Key_Delete)}, "abc", 3, true},
        KeyCase{"CtrlVPastesNothing",
                "ab",
                2,
                -1,
                0,
                false,
                32767,
                {ctrl(Qt::Key_V, 0x16)},
                "ab",
                2,
                true},
        KeyCase{"ShiftInsertPastesNothing",
                "ab",
                2,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Insert, shift)},
                "ab",
                2,
                true},
        KeyCase{"CtrlXCutsNothing",
                "abcd",
                4,
                0,
                4,
                false,
                32767,
                {ctrl(Qt::Key_X, 0x18)},
                "abcd",
                4,
                true},
        KeyCase{"CtrlZUndoesNothing",
                "ab",
                2,
                -1,
                0,
                false,
                32767,
                {typed('c'), ctrl(Qt::Key_Z, 0x1a)},
                "abc",
                3,
                true},
        KeyCase{"CtrlBackspaceDeletesNothing",
                "abc",
                2,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_Backspace, Qt::ControlModifier)},
                "abc",
                2,
                true},
        KeyCase{"ShortcutsOfTheWindowPassOn",
                "ab",
                2,
                -1,
                0,
                false,
                32767,
                {key(Qt::Key_F5), ctrl(Qt::Key_S, 0x13)},
                "ab",
                2,
                false},
        KeyCase{"LengthLimit", "abc", 3, -1, 0, false, 3, {typed('d')}, "abc", 3, true},
        KeyCase{"LengthLimitAllowsReplacingASelection",
                "abc",
                3,
                0,
                1,
                false,
                3,
                {typed('d')},
                "dbc",
                1,
                true},
        KeyCase{"FundModeTakesDigits", "12", 2, -1, 0, true, 32767, {typed('3')}, "123", 3, true},
        KeyCase{"FundModeRefusesALetter", "12", 2, -1, 0, true, 32767, {typed('a')}, "12", 2, true},
        KeyCase{"FundModeRefusesArrowCharacters",
                "12",
                2,
                -1,
                0,
                true,
                32767,
                {key(Qt::Key_Percent, shift, "%"), key(Qt::Key_Ampersand, shift, "&"),
                 key(Qt::Key_Apostrophe, none, "'"), key(Qt::Key_ParenLeft, shift, "(")},
                "12",
                2,
                true},
        KeyCase{"FundModeArrowsStillMove",
                "12",
                2,
                -1,
                0,
                true,
                32767,
                {key(Qt::Key_Left)},
                "12",
                1,
                true},
        KeyCase{"FundModeRefusesASeventhDigit",
                "123456",
                6,
                -1,
                0,
                true,
                32767,
                {typed('7')},
                "123456",
                6,
                true},
        KeyCase{"FundModeReplacesWithinSixDigits",
                "123456",
                6,
                0,
                1,
                true,
                32767,
                {typed('9')},
                "923456",
                1,
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the classification directly, without a widget, so it depends on nothing but the event.
TEST(PasswordEdit, ClassifiesKeysAsTheTableSays) {
    struct Row {
        Keystroke stroke;
        TPasswordEdit::KeyAction action;
    };
    // Ctrl+A counts as navigation because it changes only the selection. Shift+Delete is blocked
    // since it is a cut shortcut. Tab passes on although it carries text, so focus can still move,
    // whereas an unknown key with a control character is blocked.
    const Row rows[] = {
        {typed('a'), TPasswordEdit::KeyAction::Insert},
        {key(Qt::Key_Return), TPasswordEdit::KeyAction::Submit},
        {key(Qt::Key_Escape), TPasswordEdit::KeyAction::Submit},
        {key(Qt::Key_Left), TPasswordEdit::KeyAction::Navigate},
        {key(Qt::Key_End, shift), TPasswordEdit::KeyAction::Navigate},
        {ctrl(Qt::Key_A, 0x01), TPasswordEdit::KeyAction::Navigate},
        {ctrl(Qt::Key_V, 0x16), TPasswordEdit::KeyAction::Blocked},
        {key(Qt::Key_Delete, shift), TPasswordEdit::KeyAction::Blocked},
        {key(Qt::Key_Backspace, Qt::ControlModifier), TPasswordEdit::KeyAction::Blocked},
        {key(Qt::Key_Tab, none, "\t"), TPasswordEdit::KeyAction::PassOn},
        {key(Qt::Key_unknown, none, "\x01"), TPasswordEdit::KeyAction::Blocked},
        {key(Qt::Key_Down), TPasswordEdit::KeyAction::PassOn},
        {key(Qt::Key_F3), TPasswordEdit::KeyAction::PassOn},
    };
    for (const Row& row : rows) {
        QKeyEvent event(QEvent::KeyPress, row.stroke.key, row.stroke.modifiers, row.stroke.text);
        // The rows have no names, so the key code tells which one failed.
        EXPECT_EQ(TPasswordEdit::classify(event), row.action) << row.stroke.key;
    }
}

// After a taken character the edit queues decoys for itself, and pendingDecoys counts those not
// yet delivered. They must leave both value and mask alone.
TEST(PasswordEdit, DecoysGoToTheWidgetAndNeverSwallowARealKey) {
    TPasswordEdit edit;
    press(edit, typed('a'));
    const int first = edit.pendingDecoys();
    // The number varies from key to key, so the test holds it to a range of 4 to 12.
    EXPECT_GE(first, 4);
    EXPECT_LE(first, 12);
    // A real key while the decoys are still on their way is taken.
    press(edit, typed('b'));
    EXPECT_EQ(edit.Value(), "ab");
    // The second key adds at least four more to those still waiting, which shows that it was
    // handled before the first batch arrived.
    EXPECT_GE(edit.pendingDecoys(), first + 4);
    // Delivers the events posted to this edit alone; the test runs no event loop that would do it.
    QCoreApplication::sendPostedEvents(&edit);
    EXPECT_EQ(edit.pendingDecoys(), 0);
    EXPECT_EQ(edit.Value(), "ab");
    EXPECT_EQ(edit.text(), "**");
}

// Covers a letter refused by fund mode, an ignored blank and a plain caret move. Nothing is
// flushed before the check, so a queued decoy would still be counted.
TEST(PasswordEdit, RefusedKeysSendNoDecoys) {
    TPasswordEdit edit;
    edit.setFundPasswordMode(true);
    press(edit, typed('x'));
    press(edit, key(Qt::Key_Space, Qt::NoModifier, " "));
    press(edit, key(Qt::Key_Left));
    EXPECT_EQ(edit.pendingDecoys(), 0);
    EXPECT_TRUE(edit.Value().isEmpty());
}

// Deletes the character before the caret, as Backspace does, and not the one after it: with the
// caret at 2 in "abc" the b goes and the caret becomes 1.
TEST(PasswordEdit, DeleteAtCaretReturnsTheNewCaret) {
    TPasswordEdit edit;
    edit.setValue("abc");
    edit.setCursorPosition(2);
    EXPECT_EQ(edit.DeleteAtCaret(), 1);
    EXPECT_EQ(edit.Value(), "ac");
}

class PasswordEditPaste : public ::testing::Test {
protected:
    // Fills the ordinary clipboard and the mouse selection, because a middle click pastes from the
    // latter. Without text to paste, the tests would pass for the wrong reason.
    void SetUp() override {
        edit.setValue("pw");
        QApplication::clipboard()->setText("stolen");
        QApplication::clipboard()->setText("stolen", QClipboard::Selection);
    }
    // Value and mask are stored apart, so a paste could change one and not the other; both are
    // checked.
    void expectUntouched() {
        EXPECT_EQ(edit.Value(), "pw");
        EXPECT_EQ(edit.text(), "**");
    }
    TPasswordEdit edit;
};

TEST_F(PasswordEditPaste, PasteSlotLeavesValueAndMask) {
    edit.paste();
    expectUntouched();
}

// In a plain line edit both calls change the shown text directly, without a key event. Here the
// two asterisks for "pw" must remain after each of them.
TEST_F(PasswordEditPaste, TextSetFromOutsideIsNeitherShownNorTaken) {
    edit.setText("stolen");
    expectUntouched();
    edit.insert("more");
    expectUntouched();
}

// Both halves of the click are sent, since a Qt line edit pastes the mouse selection on the
// release and not on the press.
TEST_F(PasswordEditPaste, MiddleClickPastesNothing) {
    const QPointF at(5, 5);
    QMouseEvent down(QEvent::MouseButtonPress, at, edit.mapToGlobal(at), Qt::MiddleButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, edit.mapToGlobal(at), Qt::MiddleButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &down);
    QApplication::sendEvent(&edit, &up);
    expectUntouched();
}

TEST_F(PasswordEditPaste, DropIsRefused) {
    EXPECT_FALSE(edit.acceptDrops());
    QMimeData data;
    data.setText("stolen");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The drop is sent even though the drag was refused, so the value is checked against a drop
    // that follows regardless.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    expectUntouched();
}

// The attribute keeps input methods from being offered to the edit; the event sent by hand checks
// that a commit string is dropped as well.
TEST_F(PasswordEditPaste, InputMethodCommitsNothing) {
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodEvent event;
    event.setCommitString("stolen");
    QApplication::sendEvent(&edit, &event);
    expectUntouched();
}

// The standard menu of a line edit contains Paste. It would open as a popup widget, so the absence
// of an active popup shows that no menu came up.
TEST_F(PasswordEditPaste, NoContextMenu) {
    EXPECT_EQ(edit.contextMenuPolicy(), Qt::PreventContextMenu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    expectUntouched();
}

} // namespace
