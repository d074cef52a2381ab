/*
 * Pins down the results of the TToolKit helpers: text fields and padding, amounts in figures and
 * words, dates, passwords, file versions, key navigation, combo widths and menu shortcuts. The
 * pure functions are mostly driven by tables of input and expected output, so a new edge case is
 * one more row. The widget helpers need live Qt objects, which two fixtures build afresh for each
 * test: a form with a fixed tab order and a toolbar with a drop-down menu. The shortcut tests also
 * exchange a GBK file with the toolkit in a temporary folder.
 */
#include <cstring>
#include <stdexcept>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "FileVersionInfo.h"
#include "GbkText.h"
#include "TToolKit.h"

// Stamps this test program itself; the FileVersion test reads the same four numbers back from the
// running binary, so the two strings must change together.
VELONTRA_FILE_VERSION("9.8.7.6");

// Fields count from 0 and empty ones keep their place: in "a,b,,d" field 2 is empty and field 3 is
// "d". An index past the last field gives an empty text, not an error, so a caller cannot tell it
// from an empty field.
TEST(TToolKit, GetSubField) {
    struct Case {
        const char* text;
        int n;
        char delimiter;
        const char* expected;
    };
    const Case cases[] = {
        {"a,b,,d", 0, ',', "a"},
        {"a,b,,d", 1, ',', "b"},
        {"a,b,,d", 2, ',', ""},
        {"a,b,,d", 3, ',', "d"},
        {"a,b,,d", 4, ',', ""},
        {"abc", 0, ',', "abc"},
        {"abc", 1, ',', ""},
        {"", 0, ',', ""},
        {"a,", 1, ',', ""},
        {",x", 0, ',', ""},
        {",x", 1, ',', "x"},
        {"上海|大连|郑州", 1, '|', "大连"},
        // "珅" is 0xAB 0x7C in GBK: in UTF-8 it holds no '|'.
        {"珅|乕[x", 1, '|', "乕[x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TToolKit::GetSubField(c.text, c.n, c.delimiter), c.expected)
            << c.text << " " << c.n;
        // The QString overload must agree with the byte one on every row. The delimiter is a
        // single char widened through Latin-1, so the table can only hold one-byte delimiters.
        EXPECT_EQ(
            TToolKit::GetSubField(QString::fromUtf8(c.text), c.n, QChar::fromLatin1(c.delimiter)),
            QString::fromUtf8(c.expected))
            << c.text << " " << c.n;
    }
}

// The width counts characters, not bytes, and longer text is cut to its first characters: "12345"
// at 3 gives "123". An empty pad stands for a space. A longer pad is put in front whole until the
// width is reached, so the result may exceed it: "7" with "ab" at 4 grows to "ab7", still short,
// then to "abab7".
TEST(TToolKit, PadLeft) {
    EXPECT_EQ(TToolKit::PadLeft("7", "0", 3), "007");
    EXPECT_EQ(TToolKit::PadLeft("12345", "0", 3), "123");
    EXPECT_EQ(TToolKit::PadLeft("7", "", 3), "  7");
    EXPECT_EQ(TToolKit::PadLeft("7", "ab", 4), "abab7");
    EXPECT_EQ(TToolKit::PadLeft("买入卖出", "0", 3), "买入卖");
    EXPECT_EQ(TToolKit::PadLeft("", "0", 0), "");
}

// Halves round away from zero, as 0.125 and -0.125 show. 2.675 and 1.005 have no exact binary form
// and are stored just below the half, yet must still round up, so plain rounding of the stored
// double would fail here. 999.995 carries into a new digit and so needs its separator after
// rounding. The minus sign depends on the amount before rounding: -0.001 keeps it, -0.000001 does
// not.
TEST(TToolKit, FormatAmount) {
    const std::pair<double, const char*> cases[] = {
        {-1234567.891, "-1,234,567.89"},
        {0.004, "0.00"},
        {-0.000001, "0.00"},
        {-0.001, "-0.00"},
        {0, "0.00"},
        {1000, "1,000.00"},
        {999.995, "1,000.00"},
        {2.675, "2.68"},
        {1.005, "1.01"},
        {100000000.5, "100,000,000.50"},
        {123, "123.00"},
        {0.125, "0.13"},
        {-0.125, "-0.13"},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(TToolKit::FormatAmount(x), expected) << x;
}

// 整 closes an amount that has no 分. 零 marks a skipped place, as in 1.05, and also stands before
// the 角 when the yuan end in zero, as in 10.5. Amounts under one 分 give 零 without being rounded
// up, although 2.675 does round to 68 分. Past the range that can be worded the result is grouped
// figures: 20000000000 is still in words, 200000000000 is not.
TEST(TToolKit, AmountToChineseCapitals) {
    const std::pair<double, const char*> cases[] = {
        {10, "壹拾元整"},
        {0.5, "伍角整"},
        {1.05, "壹元零伍分"},
        {1010, "壹仟零壹拾元整"},
        {5000000, "伍佰万元整"},
        {100500000, "壹亿零伍拾万元整"},
        {100010000, "壹亿零壹万元整"},
        {100000000, "壹亿元整"},
        {-12.3, "负壹拾贰元叁角整"},
        {0.009, "零"},
        {-0.009, "零"},
        {0.01, "壹分"},
        {2.675, "贰元陆角捌分"},
        {10.5, "壹拾元零伍角整"},
        {20000000000.0, "贰佰亿元整"},
        {200000000000.0, "200,000,000,000.00"},
        {-200000000000.0, "200,000,000,000.00"},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(TToolKit::AmountToChineseCapitals(x), expected) << x;
}

// "and" joins hundreds to what follows them within a group, and also comes before a last group
// below one hundred: 1010 is "One thousand and ten", while 1100 has no "and". The yuan part is
// left out when it is zero and cents remain, but 0.009 still reads "Zero yuan". The fallback to
// figures for huge amounts is the same as in the Chinese wording.
TEST(TToolKit, AmountToEnglishWords) {
    const std::pair<double, const char*> cases[] = {
        {10, "Ten yuan"},
        {0.5, "Fifty cents"},
        {0.01, "One cent"},
        {1.05, "One yuan five cents"},
        {21, "Twenty-one yuan"},
        {115, "One hundred and fifteen yuan"},
        {1010, "One thousand and ten yuan"},
        {1100, "One thousand one hundred yuan"},
        {1234.5, "One thousand two hundred and thirty-four yuan fifty cents"},
        {1000001, "One million and one yuan"},
        {5000000, "Five million yuan"},
        {100010000, "One hundred million ten thousand yuan"},
        {999999999.99, "Nine hundred and ninety-nine million nine hundred and ninety-nine "
                       "thousand nine hundred and ninety-nine yuan ninety-nine cents"},
        {20000000000.0, "Twenty billion yuan"},
        {2.675, "Two yuan sixty-eight cents"},
        {-12.3, "Minus twelve yuan thirty cents"},
        {0.009, "Zero yuan"},
        {200000000000.0, "200,000,000,000.00"},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(TToolKit::AmountToEnglishWords(x), expected) << x;
}

// Blanks at the ends are dropped and up to six digits are filled with zeros on the left: "3000"
// becomes 003000 and so 00:30:00. Text that is empty, already has colons or has seven digits comes
// back unchanged.
TEST(TToolKit, FormatTimeDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"093000", "09:30:00"},   {"93000", "09:30:00"},
        {" 145959 ", "14:59:59"}, {"3000", "00:30:00"},
        {"0", "00:00:00"},        {"09:30:00", "09:30:00"},
        {"1234567", "1234567"},   {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TToolKit::FormatTimeDigits(text), expected) << text;
}

TEST(TToolKit, ThousandsSeparatorsAndParsing) {
    EXPECT_EQ(TToolKit::InsertThousandsSeparators("1234567"), "1,234,567");
    EXPECT_EQ(TToolKit::InsertThousandsSeparators("123"), "123");
    EXPECT_EQ(TToolKit::InsertThousandsSeparators("1234"), "1,234");
    EXPECT_EQ(TToolKit::InsertThousandsSeparators(""), "");
    EXPECT_EQ(TToolKit::RemoveThousandsSeparators("-1,234,567"), "-1234567");
    // Removal just drops the commas wherever they stand; it does not check the grouping.
    EXPECT_EQ(TToolKit::RemoveThousandsSeparators(",123"), "123");
    EXPECT_DOUBLE_EQ(TToolKit::ParseAmount("-1,234,567.89"), -1234567.89);
    // The grouped text, "98,765.40", must parse back to the amount it was made from.
    EXPECT_DOUBLE_EQ(TToolKit::ParseAmount(TToolKit::FormatAmount(98765.4)), 98765.4);
    EXPECT_DOUBLE_EQ(TToolKit::ParseAmount("12"), 12);
    // Text that is not a number throws instead of giving 0, so callers must be ready to catch.
    // "1.2.3" shows that the whole text has to be a number: reading as far as 1.2 is not enough.
    EXPECT_THROW(TToolKit::ParseAmount("abc"), std::invalid_argument);
    EXPECT_THROW(TToolKit::ParseAmount(""), std::invalid_argument);
    EXPECT_THROW(TToolKit::ParseAmount("1.2.3"), std::invalid_argument);
}

TEST(TToolKit, CountReplaceAndDates) {
    // The text sought comes first here, while ReplaceAll takes the searched text first. Matches
    // may overlap: "aa" is found in "aaa" at positions 0 and 1.
    EXPECT_EQ(TToolKit::CountOccurrences("aa", "aaa"), 2);
    EXPECT_EQ(TToolKit::CountOccurrences("|", "a|b|c"), 2);
    EXPECT_EQ(TToolKit::CountOccurrences("", "abc"), 0);
    EXPECT_EQ(TToolKit::CountOccurrences("abcd", "abc"), 0);
    EXPECT_EQ(TToolKit::ReplaceAll("a,b,,c", ",", ";"), "a;b;;c");
    // Unlike the count, replacing does not overlap: the first two letters become "b", the third
    // stays, and the result is not searched again.
    EXPECT_EQ(TToolKit::ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(TToolKit::ReplaceAll("买入买", "买", "卖"), "卖入卖");
    // An empty search text matches nothing and leaves the input alone, in line with the count of 0
    // above.
    EXPECT_EQ(TToolKit::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(TToolKit::FormatDateInt(20080115), "2008-01-15");
    // Short numbers are filled to eight digits, so 80115 is read as 00080115. In the next two
    // lines digits after the eighth are dropped and a minus sign stays in front.
    EXPECT_EQ(TToolKit::FormatDateInt(80115), "0008-01-15");
    EXPECT_EQ(TToolKit::FormatDateInt(2008011599), "2008-01-15");
    EXPECT_EQ(TToolKit::FormatDateInt(-20080115), "-2008-01-15");
    // February is tried in a leap year and a common one. December matters for any calculation that
    // goes through the first day of the next month, since that lies in the next year.
    EXPECT_EQ(DaysOfMonth(QDate(2008, 2, 10)), 29);
    EXPECT_EQ(DaysOfMonth(QDate(2009, 2, 10)), 28);
    EXPECT_EQ(DaysOfMonth(QDate(2009, 12, 31)), 31);
}

// The level is the number of character kinds used: small letters, capitals, digits and others.
// "abc密码12" has three, the Chinese characters counting together as one kind. Short text stays at
// level 1 whatever it mixes: "Ab1!" has all four kinds but only four characters. Empty text is
// level 1 too, so there is no level 0.
TEST(TToolKit, PasswordLevel) {
    const std::pair<const char*, int> cases[] = {
        {"abc123", 2}, {"Abc123", 3}, {"abcdef", 1},       {"Ab1!", 1},
        {"", 1},       {"ABCdef", 2}, {"密码密码密码", 1}, {"abc密码12", 3},
    };
    for (const auto& [text, level] : cases)
        EXPECT_EQ(TToolKit::GetPasswordLevel(text), level) << text;
}

TEST(TToolKit, FileVersion) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("plain.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a binary");
    // Closing flushes the text to disk, so that GetFileVersion, which opens the file by name,
    // finds it complete.
    file.close();
    const QString self = QCoreApplication::applicationFilePath();
    EXPECT_EQ(TToolKit::GetFileVersion(self), "9.8.7.6");
    EXPECT_EQ(TToolKit::GetFileVersion(text), "1.0.0.0");
    EXPECT_EQ(TToolKit::GetFileVersion(dir.filePath(QStringLiteral("missing"))), "1.0.0.0");
    EXPECT_EQ(
        TToolKit::GetFileVersion(QStringLiteral(VELONTRA_PROGRAM_DIR "/libvelontra_platform.so")),
        "1.0.0.0");
    // This version differs from the fallback, so it proves that the stamp is read from a library
    // on disk and not just from the running program.
    EXPECT_EQ(
        TToolKit::GetFileVersion(QStringLiteral(VELONTRA_PROGRAM_DIR "/locales/Lunres1033.so")),
        "1.0.0.1");

    // A binary cut short: its section table lies beyond the end.
    QFile original(self);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QString cut = dir.filePath(QStringLiteral("cut"));
    QFile shortFile(cut);
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // The first 4096 bytes keep the header, so the file still looks like a binary. The reader has
    // to compare the offsets in it with the real file size before following them, and then answer
    // with the fallback.
    shortFile.write(original.read(4096));
    shortFile.close();
    EXPECT_EQ(TToolKit::GetFileVersion(cut), "1.0.0.0");
}

TEST(TToolKit, ClearBuffer) {
    char bytes[8];
    std::memset(bytes, 'x', sizeof bytes);
    // Only six of the eight bytes are cleared; the last two must keep their 'x', which shows that
    // nothing is written past the given length. The check passes the length to std::string because
    // the text now starts with zero bytes.
    TToolKit::ClearBuffer(bytes, 6);
    EXPECT_EQ(std::string(bytes, 8), std::string(6, '\0') + "xx");
}

namespace {

// A form with a combo box and three edits, shown so that focus moves for real.
class NavForm : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form);
        combo = new QComboBox(&form);
        combo->addItems({QStringLiteral("1 买入"), QStringLiteral("2 卖出")});
        first = new QLineEdit(&form);
        second = new QLineEdit(&form);
        third = new QLineEdit(&form);
        layout->addWidget(first);
        layout->addWidget(combo);
        layout->addWidget(second);
        layout->addWidget(third);
        // The combo box is created first, so Qt's default order would start with it. The tests
        // rely on first, combo, second, third, the same order as in the layout.
        QWidget::setTabOrder(first, combo);
        QWidget::setTabOrder(combo, second);
        QWidget::setTabOrder(second, third);
        form.show();
        form.activateWindow();
        QCoreApplication::processEvents();
    }
    // Asks the form for its own focus child, which is known even when the window system has not
    // made the form the active window.
    QWidget* focused() const { return form.focusWidget(); }

    QWidget form;
    QComboBox* combo = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QLineEdit* third = nullptr;
};

} // namespace

TEST_F(NavForm, EnterAndDownMoveOnUpMovesBack) {
    second->setFocus();
    int key = Qt::Key_Down;
    // The key is passed as a variable because the helper may set it to 0, which tells the caller
    // that the key is used up. Here it stays Key_Down although the focus has moved.
    TToolKit::VertNavKey(second, key, Qt::NoModifier);
    EXPECT_EQ(focused(), third);
    EXPECT_EQ(key, Qt::Key_Down);

    key = Qt::Key_Up;
    TToolKit::VertNavKey(third, key, Qt::NoModifier);
    EXPECT_EQ(focused(), second);

    key = Qt::Key_Return;
    TToolKit::HorzNavKey(second, key, Qt::NoModifier);
    EXPECT_EQ(focused(), third);
    EXPECT_EQ(key, Qt::Key_Return);
}

TEST_F(NavForm, ShiftOrAltDoNothingAndUpOnTheFirstControlIsSwallowed) {
    second->setFocus();
    int key = Qt::Key_Down;
    // With Shift or Alt held the focus must stay put, so those combinations remain free for other
    // uses.
    TToolKit::VertNavKey(second, key, Qt::ShiftModifier);
    EXPECT_EQ(focused(), second);
    TToolKit::VertNavKey(second, key, Qt::AltModifier);
    EXPECT_EQ(focused(), second);

    first->setFocus();
    key = Qt::Key_Up;
    // Nothing comes before the first control. The key is swallowed and the focus stays, instead of
    // wrapping round to the last edit.
    TToolKit::VertNavKey(first, key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(focused(), first);
}

TEST_F(NavForm, AClosedComboSwallowsItsArrowAfterMoving) {
    combo->setCurrentIndex(0);
    combo->setFocus();
    int key = Qt::Key_Down;
    TToolKit::VertNavKey(combo, key, Qt::NoModifier);
    EXPECT_EQ(focused(), second);
    // A combo box changes its item on an arrow key. Setting the key to 0 after the move keeps that
    // from happening, so leaving the field cannot alter the choice from item 0.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(combo->currentIndex(), 0);

    // The first move left the combo and zeroed the key, so both are set again before the way back
    // is tried.
    combo->setFocus();
    key = Qt::Key_Left;
    TToolKit::HorzNavKey(combo, key, Qt::NoModifier);
    EXPECT_EQ(focused(), first);
    EXPECT_EQ(key, 0);
}

TEST(TToolKitCombo, DropWidthFollowsTheLongestItem) {
    QComboBox combo;
    combo.resize(60, 20);
    const QString longText = QStringLiteral("上海期货交易所 一个很长很长的合约名称");
    combo.addItems({QStringLiteral("a"), longText});
    TToolKit::FitComboDropWidth(&combo);
    const int itemWidth = QFontMetrics(combo.font()).horizontalAdvance(longText);
    // The list is as wide as its longest text in the combo's own font, plus 8 pixels. The combo is
    // only 60 wide, so the text decides.
    EXPECT_EQ(combo.view()->minimumWidth(), itemWidth + 8);

    QComboBox many;
    many.resize(60, 20);
    many.setMaxVisibleItems(2);
    many.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), longText});
    TToolKit::FitComboDropWidth(&many);
    // Four items with two visible rows make the list scroll, which adds 17 pixels to the usual 8,
    // giving 25.
    EXPECT_EQ(many.view()->minimumWidth(), itemWidth + 25);

    QComboBox narrow;
    narrow.resize(300, 20);
    narrow.addItems({QStringLiteral("a")});
    TToolKit::FitComboDropWidth(&narrow);
    // With short items the list is never narrower than the combo box itself, here 300.
    EXPECT_EQ(narrow.view()->minimumWidth(), 300);
}

namespace {

// A toolbar with one drop-down menu of three items and a separator, and one button without a menu.
// Two more actions stand outside the menu: one shares its text with the item "撤单", the other
// matches none, so the tests can tell matching by text from touching everything.
class MenuHotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        auto* button = new QToolButton(&bar);
        // setMenu does not take ownership of a menu, so the button is made its parent and deletes
        // it.
        menu = new QMenu(button);
        order = menu->addAction(QStringLiteral("下单"));
        menu->addSeparator();
        cancel = menu->addAction(QStringLiteral("撤单"));
        query = menu->addAction(QStringLiteral("查询"));
        button->setMenu(menu);
        bar.addWidget(button);
        plain = bar.addAction(QStringLiteral("无菜单"));
        matching = new QAction(QStringLiteral("撤单"), &bar);
        other = new QAction(QStringLiteral("别的"), &bar);
        // Only the name is made here. The file does not exist until a test writes it, which the
        // test without a file depends on.
        fileName = dir.filePath(QStringLiteral("menuhotkeycfg.xml"));
    }
    // Gives empty bytes when the file cannot be opened, so a save that wrote nothing shows up as a
    // plain mismatch.
    QByteArray fileBytes() const {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString fileName;
    QToolBar bar;
    QMenu* menu = nullptr;
    QAction* order = nullptr;
    QAction* cancel = nullptr;
    QAction* query = nullptr;
    QAction* plain = nullptr;
    QAction* matching = nullptr;
    QAction* other = nullptr;
};

} // namespace

TEST_F(MenuHotKeys, SaveWritesTheGbkFileWithItemsThatHaveShortcuts) {
    order->setShortcut(QKeySequence(QStringLiteral("Ctrl+F2")));
    query->setShortcut(QKeySequence(QStringLiteral("Alt+Q")));
    // This action is in no menu, so its F9 must not reach the file. The item "撤单" and the
    // separator have no shortcut and are left out too.
    plain->setShortcut(QKeySequence(QStringLiteral("F9")));
    TToolKit::SaveMenuHotKeys(&bar, fileName);
    const QByteArray expected = GbkText::fromQString(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                       "<MenuShorCut version=\"1.0\" note=\"请不要尝试手工修改以下内容\">\n"
                       "  <enum menuname=\"下单\" hotkeys=\"Ctrl+F2\" />\n"
                       "  <enum menuname=\"查询\" hotkeys=\"Alt+Q\" />\n"
                       "</MenuShorCut>\n"));
    // Compares bytes, so the indentation, line ends and GBK encoding are all part of the format.
    EXPECT_EQ(fileBytes(), expected);
}

TEST_F(MenuHotKeys, LoadGivesItemsAndMatchingActionsTheirShortcuts) {
    cancel->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    query->setShortcut(QKeySequence(QStringLiteral("F3")));
    other->setShortcut(QKeySequence(QStringLiteral("F4")));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GbkText::fromQString(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"gbk\"?>\n<MenuShorCut version=\"1.0\">"
                       "<enum menuname=\"撤单\" hotkeys=\"Ctrl+D\"/><enum menuname=\"撤单\" "
                       "hotkeys=\"Ctrl+E\"/><enum menuname=\"下单\" hotkeys=\"Shift+Ctrl+F2\"/>"
                       "</MenuShorCut>")));
    file.close();
    TToolKit::LoadMenuHotKeys(&bar, {matching, other}, fileName);
    // The file names "撤单" twice and the first entry wins: Ctrl+D, not Ctrl+E. The action outside
    // the menu gets the same shortcut through its equal text.
    EXPECT_EQ(cancel->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(matching->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    // The class library writes Shift before Ctrl.
    EXPECT_EQ(order->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    // Items the file does not name lose their shortcut; other actions keep theirs.
    EXPECT_TRUE(query->shortcut().isEmpty());
    EXPECT_EQ(other->shortcut(), QKeySequence(QStringLiteral("F4")));
}

TEST_F(MenuHotKeys, AFileWithAnotherRootOrNoFileChangesNothing) {
    query->setShortcut(QKeySequence(QStringLiteral("F3")));
    // The file does not exist yet. A missing file must not be treated as one that names no items,
    // or the item would lose its F3.
    TToolKit::LoadMenuHotKeys(&bar, {}, fileName);
    EXPECT_EQ(query->shortcut(), QKeySequence(QStringLiteral("F3")));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"gbk\"?><Other><enum menuname=\"a\" "
               "hotkeys=\"F1\"/></Other>");
    file.close();
    // The root element has to be checked before any old shortcut is cleared, since a foreign file
    // must leave the menu as it was.
    TToolKit::LoadMenuHotKeys(&bar, {}, fileName);
    EXPECT_EQ(query->shortcut(), QKeySequence(QStringLiteral("F3")));
}

TEST_F(MenuHotKeys, ClearRemovesItemAndActionShortcuts) {
    query->setShortcut(QKeySequence(QStringLiteral("F3")));
    other->setShortcut(QKeySequence(QStringLiteral("F4")));
    plain->setShortcut(QKeySequence(QStringLiteral("F9")));
    TToolKit::ClearMenuShortCuts(&bar, {other});
    EXPECT_TRUE(query->shortcut().isEmpty());
    EXPECT_TRUE(other->shortcut().isEmpty());
    // A tool button without a drop-down menu is skipped.
    EXPECT_EQ(plain->shortcut(), QKeySequence(QStringLiteral("F9")));
}

TEST(TToolKitScramblerText, RoundTripsThroughTheToolKit) {
    // The text mixes Chinese characters, digits and a line end, and must come back exactly,
    // including the "\r\n".
    EXPECT_EQ(TToolKit::DecodeText(TToolKit::EncodeText("消息接收时间：09:30:00 123\r\n")),
              "消息接收时间：09:30:00 123\r\n");
}
