/*
 * Checks which rows, lists and default values the form shows for an order type, an exchange and a
 * chosen condition. Most tests call TRCResetEntrustStyle directly on the form; the last one shows
 * it and works the lists by keyboard, so the form's own handlers do the switching. Visibility is
 * read with isHidden, which gives a widget's own state even while its window is not on screen.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "CommTradeFixture.h"
#include "TRCResetEntrustStyle.h"

namespace {

// The buttons stand outside the scrolled fields: tops compare in the window.
int TopIn(const QWidget& form, const QWidget* control) {
    return control->mapTo(&form, QPoint(0, 0)).y();
}

// One order type with the state expected after switching to it. The three flags after the type say
// which optional rows are shown.
struct LayoutRow {
    int type;
    bool secondCode;
    bool trigger;
    bool condition;
    const char* price; // nullptr: enabled and empty
    bool hedgeEnabled;
    bool parkEnabled;
    const char* codeLabel;
};

class OrderTypeLayout : public CommTradeTest, public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(OrderTypeLayout, ShowsTheRowsOfTheType) {
    const LayoutRow& row = GetParam();
    // The old price and the ticked box are leftovers on purpose: without them, a switch that
    // resets nothing would pass.
    form->edtEntrustPrice->setText(QStringLiteral("99"));
    form->chkHedge->setChecked(true);
    TRCResetEntrustStyle::ApplyOrderType(*form, row.type);
    EXPECT_EQ(!form->cbbEntrustCode2->isHidden(), row.secondCode);
    EXPECT_EQ(!form->edtSpringPrice->isHidden(), row.trigger);
    EXPECT_EQ(!form->cbbEntrustCondition->isHidden(), row.condition);
    EXPECT_EQ(form->cbbEntrustCondition->count(), 0) << "filled by the next contract check";
    EXPECT_TRUE(form->cbbBusinType->isHidden());
    EXPECT_TRUE(form->dtpValidDate->isHidden());
    // A fixed price is written into the field and locked, as with the "0" of type 2; the other
    // types start empty and open.
    if (row.price) {
        EXPECT_EQ(form->edtEntrustPrice->text(), QLatin1String(row.price));
        EXPECT_FALSE(form->edtEntrustPrice->isEnabled());
    } else {
        EXPECT_TRUE(form->edtEntrustPrice->text().isEmpty());
        EXPECT_TRUE(form->edtEntrustPrice->isEnabled());
    }
    EXPECT_FALSE(form->chkHedge->isChecked());
    EXPECT_EQ(form->chkHedge->isEnabled(), row.hedgeEnabled);
    EXPECT_EQ(form->btnPreEntrust->isEnabled(), row.parkEnabled);
    EXPECT_EQ(form->lblEntrustCode->text(), QString::fromUtf8(row.codeLabel));
    // Rows stand 26 pixels apart from the code label on.
    EXPECT_EQ(form->lblFutuAccount->y() - form->lblEntrustCode->y(),
              (row.secondCode ? 2 : 1) * TRCResetEntrustStyle::kRowStep);
    // The condition row adds one row step between the lots and the button: 30 + 26 = 56.
    EXPECT_EQ(TopIn(*form, form->btnEntrust),
              TopIn(*form, form->edtEntrustAmount) + (row.condition ? 56 : 30));
}

// The trigger row belongs to types 3 and 4. Types 5 and 6 trade the condition row and the hedge
// box for a second code and the parking button.
INSTANTIATE_TEST_SUITE_P(
    Types, OrderTypeLayout,
    ::testing::Values(LayoutRow{1, false, false, true, nullptr, true, false, "合约代码"},
                      LayoutRow{2, false, false, true, "0", true, false, "合约代码"},
                      LayoutRow{3, false, true, true, nullptr, true, false, "合约代码"},
                      LayoutRow{4, false, true, true, nullptr, true, false, "合约代码"},
                      LayoutRow{5, true, false, false, nullptr, false, true, "合约1"},
                      LayoutRow{6, true, false, false, nullptr, false, true, "合约1"}));

TEST_F(CommTradeTest, SwitchingBetweenSpreadAndSwapOnDalianKeepsTheEntry) {
    Enter(5, QStringLiteral("m2501"), "F2");
    form->cbbEntrustCode2->setEditText(QStringLiteral("i2501"));
    form->edtEntrustPrice->setText(QStringLiteral("12"));
    // Types 5 and 6 both take two contracts, so on F2 the codes, price and trading code stay valid
    // and are kept. Going on to type 1 empties them.
    TRCResetEntrustStyle::ApplyOrderType(*form, 6);
    EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    EXPECT_EQ(form->cbbEntrustCode2->currentText(), QStringLiteral("i2501"));
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("12"));
    EXPECT_EQ(form->cbbFutuAccount->currentText(), QStringLiteral("DL80001"));
    TRCResetEntrustStyle::ApplyOrderType(*form, 1);
    EXPECT_TRUE(form->cbbEntrustCode->currentText().isEmpty());
    EXPECT_TRUE(form->cbbFutuAccount->currentText().isEmpty());
}

TEST_F(CommTradeTest, ConditionListsFollowTheExchange) {
    struct Case {
        const char* exchange;
        int type;
        QStringList items;
        int selected;
    };
    // The last value is a list position, not the number in the item's text: for F1, position 1 is
    // "3 GFD". F4 is tried with type 2 and starts on its first item, IOC.
    const QList<Case> cases = {
        {"", 1, {QStringLiteral("0 无")}, 0},
        {"F1",
         1,
         {QStringLiteral("2 IOC 即时部分成交"), QStringLiteral("3 GFD 当日有效"),
          QStringLiteral("4 GTC 撤单前有效"), QStringLiteral("5 GTD 指定日期前有效")},
         1},
        {"F2",
         1,
         {QStringLiteral("0 无"), QStringLiteral("1 FOK 即时全部成交"),
          QStringLiteral("2 FAK 即时部分成交")},
         0},
        {"F3",
         1,
         {QStringLiteral("1 IOC 即时部分成交"), QStringLiteral("3 GFD 当日有效"),
          QStringLiteral("4 GTC 撤单前有效"), QStringLiteral("5 GTD 指定日期前有效")},
         1},
        {"F4",
         2,
         {QStringLiteral("1 IOC 即时部分成交"), QStringLiteral("3 GFD 当日有效"),
          QStringLiteral("4 GTC 撤单前有效"), QStringLiteral("5 GTD 指定日期前有效")},
         0},
    };
    for (const Case& c : cases) {
        // FillConditions is given only the form and the exchange, so the type has to be set in the
        // form beforehand.
        form->cbbOrderType->setCurrentIndex(c.type - 1);
        TRCResetEntrustStyle::FillConditions(*form, QLatin1String(c.exchange));
        QStringList items;
        for (int i = 0; i < form->cbbEntrustCondition->count(); ++i)
            items << form->cbbEntrustCondition->itemText(i);
        EXPECT_EQ(items, c.items) << c.exchange;
        EXPECT_EQ(form->cbbEntrustCondition->currentIndex(), c.selected) << c.exchange;
    }
    TRCResetEntrustStyle::FillConditions(*form, QStringLiteral("F9"));
    // The four items are those of F4, the last case of the loop.
    EXPECT_EQ(form->cbbEntrustCondition->count(), 4) << "an unknown exchange changes nothing";
}

// A list item chosen the way a user does: the list dropped down, then keys in it.
void Choose(QComboBox* box, int index) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    // Home goes to the first row whatever was selected before, so that many Down keys end exactly
    // on the wanted row.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
}

TEST_F(CommTradeTest, ShanghaiImmediateOrdersOfferTheVolumeTypeAndTheMinimum) {
    ShowForm();
    // The F3 list has no "0" or "2" item, so positions and codes differ: position 0 is code 1,
    // position 1 is code 3 and position 3 is code 5.
    Enter(1, QStringLiteral("cu2501"), "F3");
    ASSERT_FALSE(form->cbbEntrustCondition->isHidden());
    Choose(form->cbbEntrustCondition, 0); // IOC
    EXPECT_FALSE(form->cbbBusinType->isHidden());
    EXPECT_TRUE(form->edtMinVolume->isHidden());
    Choose(form->cbbBusinType, 3); // 4 FAK 最小数量
    EXPECT_FALSE(form->edtMinVolume->isHidden());
    // With the minimum shown, its row is the last one above the button, which moves down to keep
    // the 30 pixels.
    EXPECT_EQ(TopIn(*form, form->btnEntrust), TopIn(*form, form->edtMinVolume) + 30);
    Choose(form->cbbBusinType, 2); // 3 FAK 任何数量
    EXPECT_TRUE(form->edtMinVolume->isHidden());
    // The date field and the volume type exclude each other: GTD brings the date and hides the
    // volume type, and GFD then hides the date too.
    Choose(form->cbbEntrustCondition, 3); // GTD
    EXPECT_FALSE(form->dtpValidDate->isHidden());
    EXPECT_TRUE(form->cbbBusinType->isHidden());
    EXPECT_EQ(form->dtpValidDate->date(), QDate(2024, 1, 5)) << "the trading date";
    Choose(form->cbbEntrustCondition, 1); // GFD
    EXPECT_TRUE(form->dtpValidDate->isHidden());
}

} // namespace
