/*
 * Drives the TfrmHoldDone dialog through real key and mouse events and checks what it accepts,
 * refuses and shows. A small host stands in for the opener and supplies the link state, the
 * reverse state and the price format, while a scripted message box service records each message
 * instead of waiting for a click. The fixture fills in a valid order of five lots, so each test
 * changes only what it is about.
 */
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ControlTag.h"
#include "FocusLook.h"
#include "FocusMarkStyle.h"
#include "IHoldDoneHost.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TfrmHoldDone.h"

namespace {

// A host whose two flags a test can switch while the dialog is open; by default the link is up and
// no market reverse is being prepared.
class ReverseHost : public IHoldDoneHost {
public:
    bool TradeLinkDown() const override { return !linkUp; }
    bool MarketReversePreparing() const override { return marketReverse; }
    // Marks what it was given, so a message shows the opener's format of the limit.
    QString FormatPriceByStep(const QString& code, double price, double step) const override {
        // A limit of 3300 with a step of 1 comes out as "m2501|3300.00|1.00", so the expected
        // messages also prove which code, price and step were passed.
        return code + QLatin1Char('|') + QString::number(price, 'f', 2) + QLatin1Char('|') +
               QString::number(step, 'f', 2);
    }
    bool linkUp = true;
    bool marketReverse = false;
};

class HoldDoneDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.edtEntrustCode->setText(QStringLiteral("m2501"));
        dialog.edtEntrustBS->setText(QStringLiteral("卖出"));
        dialog.edtEntrustPrice->setText(QStringLiteral("3100"));
        dialog.edtEntrustAmount->setText(QStringLiteral("5"));
        // Text and hint both start at 5, the position the tests measure against: 6 or 8 lots are
        // too many.
        ControlTag::setHint(dialog.edtEntrustAmount, QStringLiteral("5"));
    }
    void ShowActive() {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Sends real key events, since setText would not emit textEdited. The field is cleared first,
    // or the keys would add to the old text.
    void Type(QLineEdit* field, const QString& text) {
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // Members are built in this order: the message service and the host must exist before the
    // dialog, which is constructed with the host.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    ReverseHost host;
    TfrmHoldDone dialog{host};
};

} // namespace

// The form opens with the keys on "确定", its default button, which looks the same with the
// keys and without them but for the mark of the focused button.
TEST_F(HoldDoneDialog, OkOpensWithTheKeysAndShowsThemApartFromItsDefaultLook) {
    FocusMarkStyle::Install();
    ShowActive();
    ASSERT_EQ(QApplication::focusWidget(), dialog.btnOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(QApplication::focusWidget(), dialog.btnOK);
    // A push button with the focus can take over the default look in a dialog. The focus must rest
    // on another kind of control, or the picture below would not show OK as the default button.
    ASSERT_FALSE(qobject_cast<QPushButton*>(QApplication::focusWidget()));
    ASSERT_TRUE(dialog.btnOK->isDefault());
    const QImage asDefault = FocusLook::look(*dialog.btnOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.btnOK);
    EXPECT_TRUE(FocusLook::apart(FocusLook::look(*dialog.btnOK), asDefault, FocusLook::kStarkStep))
        << "the focused 确定 looks as the default one";
}

TEST_F(HoldDoneDialog, DuringAMarketReverseTheLotsCannotGrowBeyondThePosition) {
    host.marketReverse = true;
    ShowActive();
    Type(dialog.edtEntrustAmount, QStringLiteral("8"));
    // Typing 8 falls back to the 5 lots held, while 3 is below the limit and stays.
    EXPECT_EQ(dialog.edtEntrustAmount->text(), QStringLiteral("5"));
    Type(dialog.edtEntrustAmount, QStringLiteral("3"));
    EXPECT_EQ(dialog.edtEntrustAmount->text(), QStringLiteral("3"));
}

TEST_F(HoldDoneDialog, DuringAReverseOpenTooManyLotsAreRefusedAtOk) {
    ShowActive();
    Type(dialog.edtEntrustAmount, QStringLiteral("8"));
    // Without a market reverse the field accepts 8; the refusal comes only with OK, which keeps
    // the dialog open and returns the focus to the amount.
    EXPECT_EQ(dialog.edtEntrustAmount->text(), QStringLiteral("8"));
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("委托数量大于可用持仓总数！"));
    EXPECT_EQ(dialog.focusWidget(), dialog.edtEntrustAmount);
}

TEST_F(HoldDoneDialog, TheChecksInTheirOrder) {
    // Prices are passed multiplied by 10000: the limits are 3300 and 2900 and the step is 1, as
    // the messages in the table show. A price of "0" passes although it lies below the lower
    // limit, whereas "0.00001" is refused as malformed.
    dialog.SetContractValues(33000000, 29000000, 10000);
    const struct {
        const char* price;
        const char* lots;
        const char* message;
    } cases[] = {
        {"", "5", "请输入委托价格！"},
        {"31.0.0", "5", "请输入正确的委托价格！"},
        {"0.00001", "5", "请输入正确的委托价格！"},
        {"3300.5", "5", "委托价格大于涨停价：m2501|3300.00|1.00"},
        {"2899", "5", "委托价格小于跌停价：m2501|2900.00|1.00"},
        {"3100", "0", "请输入委托数量！"},
        {"3100", "-2", "请输入委托数量！"},
        {"3100", "", "请输入委托数量！"},
        {"3100", "6", "委托数量大于可用持仓总数！"},
        {"0", "5", ""},
        {"3100", "5", ""},
    };
    std::size_t shown = 0;
    for (const auto& c : cases) {
        dialog.edtEntrustPrice->setText(QString::fromUtf8(c.price));
        dialog.edtEntrustAmount->setText(QString::fromUtf8(c.lots));
        EXPECT_EQ(dialog.CheckInput(), *c.message == 0) << c.price << " " << c.lots;
        if (*c.message == 0)
            continue;
        // Each refusal must add exactly one message, so the count rises only for rows that expect
        // one. Accepted rows skip this, and an unwanted message from them would upset the next
        // count.
        ASSERT_EQ(boxes->shown().size(), ++shown);
        EXPECT_EQ(boxes->shown().back().text, QString::fromUtf8(c.message)) << c.price;
    }
}

TEST_F(HoldDoneDialog, ALinkDownKeepsTheDialogOpenAndTheCaptionComesFromTheHint) {
    // The hint is set before the dialog is shown, and the title is checked after that.
    ControlTag::setHint(&dialog, QStringLiteral("市价反手"));
    host.linkUp = false;
    ShowActive();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("市价反手"));
    EXPECT_TRUE(dialog.edtEntrustPrice->styleSheet().contains(QStringLiteral("0, 128, 0")));
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("交易服务器断开连接，请稍候重试！"));
    // The same dialog is used again once the link is back: the refusal has kept the entries, so a
    // second click on OK succeeds.
    host.linkUp = true;
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), TfrmHoldDone::ResultOk);
}
