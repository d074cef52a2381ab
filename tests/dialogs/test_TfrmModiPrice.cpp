/*
 * Tests the dialog that changes an order's price and lots. Text gets in by two ways: typed keys
 * pass the field filters, while setText goes round them, so CheckInput can also be given texts
 * that keys cannot produce. Price limits and step come from SetContractValues as whole numbers;
 * until it is called they refuse nothing. OK closes the dialog only when the check passes,
 * otherwise a box appears and the focus goes to the field at fault.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ControlTag.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TfrmModiPrice.h"

namespace {

class ModiPriceDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an order that passes, so a test only has to change the field it is about.
        dialog.edtEntrustPrice->setText(QStringLiteral("3751"));
        dialog.edtEntrustAmount->setText(QStringLiteral("6"));
    }
    // Types into a field as a user does: the field emptied, then key by key.
    void Type(QLineEdit* field, const QString& text) {
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // Returns a copy, so a box shown later is seen only by calling this again.
    std::vector<ScriptedMessageBoxService::Shown> Boxes() const { return boxes->shown(); }

    // Comes before the dialog so that the scripted boxes are in place for as long as the dialog
    // lives.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    TfrmModiPrice dialog;
};

} // namespace

TEST_F(ModiPriceDialog, TheKeyFiltersTakeOnlyWhatANumberNeeds) {
    dialog.show();
    // The letters and the minus are dropped and both points stay: "37a5-1.4.x" becomes "3751.4.".
    Type(dialog.edtEntrustPrice, QStringLiteral("37a5-1.4.x"));
    // A second point gets through the filter; the check refuses it.
    EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("3751.4."));
    // The lots field takes no point either, so "1.2x3" leaves 123.
    Type(dialog.edtEntrustAmount, QStringLiteral("1.2x3"));
    EXPECT_EQ(dialog.edtEntrustAmount->text(), QStringLiteral("123"));
    QTest::keyClick(dialog.edtEntrustAmount, Qt::Key_Backspace);
    EXPECT_EQ(dialog.edtEntrustAmount->text(), QStringLiteral("12"));
    // Enter moves from the lots to the OK button without pressing it, so the dialog is still open.
    QTest::keyClick(dialog.edtEntrustAmount, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.btnOK);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ModiPriceDialog, FieldsHoldNoMoreThanTheOrderRecordTakes) {
    dialog.show();
    // 20 typed digits are cut to the first 15, and 11 lots digits to 9. Nine digits, at most
    // 999999999, still fit a 32-bit signed integer.
    Type(dialog.edtEntrustPrice, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("123456789012345"));
    Type(dialog.edtEntrustAmount, QStringLiteral("12345678901"));
    EXPECT_EQ(dialog.edtEntrustAmount->text(), QStringLiteral("123456789"));
}

TEST_F(ModiPriceDialog, TheChecksRefuseInTheirOrderWithTheFocusOnTheField) {
    // The values are ten-thousandths of a price: 38000000 / 10000 = 3800 and 2000 / 10000 = 0.2.
    dialog.SetContractValues(38000000, 34000000, 2000); // 3800, 3400, step 0.2
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Rows follow the order of the checks. 3399.8 and 3800.2 are whole steps, so only the limits
    // can refuse them; 3751.5 / 0.2 = 18757.5 is not whole, 3751.4 / 0.2 = 18757 is. 3800.00001
    // and 3751.40001 are off by less than one ten-thousandth and must not be rounded into passing.
    // The upper limit itself passes, and so does 0, although it lies below the lower limit.
    const struct {
        const char* price;
        const char* lots;
        const char* message; // empty: passes
        bool priceFocus;
    } cases[] = {
        {"", "6", "请输入委托价格！", true},
        {"3751.4.", "6", "请正确输入委托价格！", true},
        {"-3751", "6", "请正确输入委托价格！", true},
        {"3399.8", "6", "委托价格小于跌停价：3400", true},
        {"3800.2", "6", "委托价格大于涨停价：3800", true},
        {"3800.00001", "6", "委托价格大于涨停价：3800", true},
        {"3751.5", "6", "该合约最小价差为：0.2", true},
        {"3751.40001", "6", "该合约最小价差为：0.2", true},
        {"3751.4", "", "请输入委托数量！", false},
        {"3751.4", "0", "请正确输入委托数量！", false},
        {"3751.4", "6", "", false},
        {"3800", "1", "", false},
        {"0", "1", "", false},
    };
    std::size_t expected = 0;
    for (const auto& c : cases) {
        dialog.edtEntrustPrice->setText(QString::fromUtf8(c.price));
        dialog.edtEntrustAmount->setText(QString::fromUtf8(c.lots));
        const bool passed = dialog.CheckInput();
        EXPECT_EQ(passed, *c.message == 0) << c.price << " " << c.lots;
        if (*c.message == 0)
            continue;
        // The count rises by one per refusal, so a case that shows two boxes, or none, stops the
        // test here.
        ASSERT_EQ(Boxes().size(), ++expected) << c.price;
        EXPECT_EQ(Boxes().back().text, QString::fromUtf8(c.message)) << c.price;
        EXPECT_EQ(Boxes().back().title, QStringLiteral("操作提示"));
        EXPECT_EQ(Boxes().back().icon, MessageIcon::Warning);
        EXPECT_EQ(dialog.focusWidget(),
                  c.priceFocus ? dialog.edtEntrustPrice : dialog.edtEntrustAmount)
            << c.price;
    }
}

TEST_F(ModiPriceDialog, WithoutTheContractsAnswerAnyPricePassesTheLimitsAndStep) {
    // SetContractValues is not called here, so neither a far too high price nor one with five
    // decimals is refused, and the upper limit reads "0".
    for (const char* price : {"1", "99999.12345", "3751.5"}) {
        dialog.edtEntrustPrice->setText(QString::fromUtf8(price));
        EXPECT_TRUE(dialog.CheckInput()) << price;
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(dialog.UpLimitText(), QStringLiteral("0"));
}

TEST_F(ModiPriceDialog, OkClosesOnlyAfterTheChecksPassAndShowsTheHedgeFromItsHint) {
    dialog.SetContractValues(38000000, 34000000, 2000);
    // The hint is set before show, and showing turns it into the tick; the box stays disabled
    // because the hedge is not open to change here.
    ControlTag::setHint(dialog.chkHedge, QStringLiteral("套保"));
    dialog.show();
    EXPECT_TRUE(dialog.chkHedge->isChecked());
    EXPECT_FALSE(dialog.chkHedge->isEnabled());
    // 3751.5 is no whole number of 0.2 steps, so OK leaves the dialog open. 3751.6 is 18758 steps
    // and closes it.
    Type(dialog.edtEntrustPrice, QStringLiteral("3751.5"));
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.edtEntrustPrice);
    Type(dialog.edtEntrustPrice, QStringLiteral("3751.6"));
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), TfrmModiPrice::ResultOk);
    EXPECT_EQ(dialog.DownLimitText(), QStringLiteral("3400"));
}

TEST_F(ModiPriceDialog, CancelClosesWithCancel) {
    dialog.show();
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), TfrmModiPrice::ResultCancel);
    EXPECT_TRUE(Boxes().empty());
}

// The new price is what the dialog is for: it opens there, and what is typed at once
// replaces the old price. Tab passes the order's read-only fields by.
TEST_F(ModiPriceDialog, OpensOnThePriceAndTypingReplacesIt) {
    dialog.edtEntrustNo->setText(QStringLiteral("1024"));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.edtEntrustPrice);
    // Nothing is cleared first: if the old price were not selected on opening, the keys would be
    // added to "3751" instead of replacing it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3752.4"));
    EXPECT_EQ(dialog.edtEntrustPrice->text(), QStringLiteral("3752.4"));
    QStringList order;
    // Four presses come full circle back to the price, so a read-only field in the Tab order would
    // show up in the list.
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"edtEntrustAmount", "btnOK", "btnCancel", "edtEntrustPrice"}));
}
