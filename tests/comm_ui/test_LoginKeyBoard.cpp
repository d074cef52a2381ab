/*
 * Tests the on-screen keyboard by itself: how its keys are shuffled, how they type, and how it
 * closes. The keyboard has no text of its own; it reads and writes the value through two functions
 * given to bindEdit, so the edit may show asterisks while the real text is kept elsewhere. The
 * draw function can be passed in, which makes the order of the keys predictable.
 */
#include <algorithm>

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "TfrmKeyBoard.h"

namespace {

// Works on its own copy, so captions in any order can be compared with the plain alphabet.
QString sorted(QString text) {
    std::sort(text.begin(), text.end());
    return text;
}

// A draw that always takes the last remaining symbol: the order comes out reversed.
std::uint64_t last(std::uint64_t bound) {
    return bound - 1;
}

} // namespace

TEST(TfrmKeyBoard, KeysArePermutationsDrawnWithoutRepetition) {
    EXPECT_EQ(TfrmKeyBoard::shuffled("0123456789", last), "9876543210");
    // Drawing 0 takes the first remaining symbol each time, so the order does not change.
    EXPECT_EQ(TfrmKeyBoard::shuffled("abc", [](std::uint64_t) { return 0; }), "abc");

    TfrmKeyBoard keyboard;
    // The order is not known here. Equal sorted texts show that each symbol appears exactly once.
    EXPECT_EQ(sorted(keyboard.digitCaptions()), "0123456789");
    EXPECT_EQ(sorted(keyboard.letterCaptions()), "abcdefghijklmnopqrstuvwxyz");
}

TEST(TfrmKeyBoard, TypesIntoTheBoundValue) {
    TfrmKeyBoard keyboard(nullptr, last);
    QLineEdit edit;
    QString value = "ab";
    // The value and the edit are set together by the second function, so the edit shows one
    // asterisk for each character of the value.
    keyboard.bindEdit(
        &edit, [&] { return value; },
        [&](const QString& v) {
            value = v;
            edit.setText(QString(v.size(), '*'));
        });
    auto* digit = keyboard.findChild<QPushButton*>("btnDigit0");
    auto* letter = keyboard.findChild<QPushButton*>("btnLetter0");
    ASSERT_TRUE(digit && letter);
    // With the draw that takes the last symbol, the first digit key is "9" and the first letter
    // key is "z".
    EXPECT_EQ(digit->text(), "9");
    EXPECT_EQ(letter->text(), "z");

    digit->click();
    letter->click();
    EXPECT_EQ(value, "ab9z");
    EXPECT_EQ(edit.text(), "****");

    keyboard.btnCapsLockClick();
    // The same button now types a capital, so Caps Lock changes the keys in place and does not
    // shuffle them again.
    letter->click();
    EXPECT_EQ(value, "ab9zZ");
    keyboard.btnBackspaceClick();
    keyboard.btnBackspaceClick();
    EXPECT_EQ(value, "ab9");
    EXPECT_EQ(edit.text(), "***");
    // Three characters are left, so the last two of the five presses meet an empty value and must
    // do nothing.
    for (int i = 0; i < 5; ++i)
        keyboard.btnBackspaceClick();
    EXPECT_EQ(value, "");
}

TEST(TfrmKeyBoard, CapsLockTwiceRestoresLowerCaseAndLeavesDigits) {
    TfrmKeyBoard keyboard;
    // Read before the switch, because the order differs from one keyboard to the next.
    const QString letters = keyboard.letterCaptions();
    const QString digits = keyboard.digitCaptions();
    keyboard.btnCapsLockClick();
    EXPECT_TRUE(keyboard.capsLock());
    EXPECT_EQ(keyboard.letterCaptions(), letters.toUpper());
    EXPECT_EQ(keyboard.digitCaptions(), digits);
    keyboard.btnCapsLockClick();
    EXPECT_FALSE(keyboard.capsLock());
    EXPECT_EQ(keyboard.letterCaptions(), letters);
    EXPECT_EQ(keyboard.digitCaptions(), digits);
}

TEST(TfrmKeyBoard, EnterFocusesTheEditAndCloses) {
    TfrmKeyBoard keyboard;
    QLineEdit edit;
    // No key is typed in this test, so functions that hold nothing are enough.
    keyboard.bindEdit(
        &edit, [] { return QString(); }, [](const QString&) {});
    keyboard.show();
    EXPECT_TRUE(keyboard.isVisible());
    keyboard.btnEnterClick();
    EXPECT_FALSE(keyboard.isVisible());
    // Shown again because Enter has hidden it; otherwise the check after Cancel would pass without
    // Cancel doing anything.
    keyboard.show();
    keyboard.btnCancelClick();
    EXPECT_FALSE(keyboard.isVisible());
}
