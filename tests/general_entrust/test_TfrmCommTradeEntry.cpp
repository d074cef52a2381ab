/*
 * Works the entry form's input side: step buttons, key filters, filling from quotes, positions and
 * trading codes, and Esc. Tests that need focus or real mouse and key events show the form first;
 * the others call its methods on the form as the fixture leaves it. Where a selection is set in
 * code, the matching Change method is called by hand so that the form reacts. Effects outside the
 * form are read from the fixture's host, which records requests, and from its list of message
 * boxes.
 */
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "CommTradeFixture.h"
#include "EventPump.h"
#include "PriceLinkQuote.h"
#include "UpDownButtons.h"

namespace {

// A price is first brought onto the grid and then moved by one step. With step 5, 3017 becomes
// 3015 and then 3020; with step 0.2, 3000.25 becomes 3000.2 and then 3000.
TEST_F(CommTradeTest, PriceStepsSnapToTheStepGridFirst) {
    ShowForm();
    struct Case {
        int type;
        qint64 mark;      // price step x 1000
        double arbitStep; // spread and swap
        const char* price;
        bool up;
        const char* expected;
    };
    // An empty price counts as 0, so one step of 0.2 gives "0.2". The type 1 row stops at 0, while
    // the type 5 row may go from 0 to -1.
    const Case cases[] = {
        {1, 5000, 0, "3015", true, "3020"}, {1, 5000, 0, "3017", true, "3020"},
        {1, 1000, 0, "0.8", false, "0"},    {5, 1000, 1, "0", false, "-1"},
        {1, 200, 0, "", true, "0.2"},       {1, 200, 0, "3000.25", false, "3000"},
    };
    for (const Case& c : cases) {
        // Order types count from 1 and list positions from 0, here and in the other tests.
        form->cbbOrderType->setCurrentIndex(c.type - 1);
        form->cbbOrderTypeChange();
        // Both steps are set after the type change, so whatever that handler does to them can't
        // affect the click.
        ControlTag::setTag(form->udEntrustPrice, c.mark);
        form->arbit.priceStep = c.arbitStep;
        form->edtEntrustPrice->setText(QLatin1String(c.price));
        QToolButton* button =
            c.up ? form->udEntrustPrice->upButton() : form->udEntrustPrice->downButton();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(form->edtEntrustPrice->text(), QLatin1String(c.expected))
            << c.price << (c.up ? " up" : " down");
    }
}

TEST_F(CommTradeTest, AnUnreadablePriceIsReportedAndReset) {
    ShowForm();
    form->edtEntrustPrice->setText(QStringLiteral("abc"));
    QTest::mouseClick(form->udEntrustPrice->upButton(), Qt::LeftButton);
    // Exactly one box: a bad price must not be reported twice for one click. The field then holds
    // "0", from which the next click can step.
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("委托价格输入非法！"));
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("错误信息"));
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("0"));
}

TEST_F(CommTradeTest, LotsStepByOneAndNeverBelowOne) {
    ShowForm();
    // An empty field counts as 0, so the first click up gives 1. The click down leaves it there,
    // and two more up give 3.
    form->edtEntrustAmount->clear();
    QTest::mouseClick(form->udEntrustAmount->upButton(), Qt::LeftButton);
    EXPECT_EQ(form->edtEntrustAmount->text(), QStringLiteral("1"));
    QTest::mouseClick(form->udEntrustAmount->downButton(), Qt::LeftButton);
    EXPECT_EQ(form->edtEntrustAmount->text(), QStringLiteral("1"));
    QTest::mouseClick(form->udEntrustAmount->upButton(), Qt::LeftButton);
    QTest::mouseClick(form->udEntrustAmount->upButton(), Qt::LeftButton);
    EXPECT_EQ(form->edtEntrustAmount->text(), QStringLiteral("3"));
}

TEST_F(CommTradeTest, PriceKeysAcceptAMinusOnlyForCombinations) {
    ShowForm();
    form->edtEntrustPrice->setFocus();
    // With the starting type the minus, the second point and the letter are swallowed one by one,
    // while the keys around them still arrive.
    QTest::keyClicks(form->edtEntrustPrice, QStringLiteral("-12.5.x"));
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("12.5"));
    // Position 4 is type 5, a combination, whose price may be negative. The minus is taken at the
    // front only: the one typed after the 3 is dropped.
    form->cbbOrderType->setCurrentIndex(4);
    form->cbbOrderTypeChange();
    form->edtEntrustPrice->clear();
    form->edtEntrustPrice->setFocus();
    QTest::keyClicks(form->edtEntrustPrice, QStringLiteral("-3-"));
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("-3"));
    form->edtEntrustAmount->setFocus();
    // Lots are whole numbers: the point is dropped and the digits close up to 15.
    QTest::keyClicks(form->edtEntrustAmount, QStringLiteral("1.5"));
    EXPECT_EQ(form->edtEntrustAmount->text(), QStringLiteral("15"));
}

TEST_F(CommTradeTest, ATypedShortcutKeyBecomesItsContract) {
    ShowForm();
    // One slot for each key, ten digits and then 26 letters: "1" picks slot 1, and "b" picks slot
    // 11 because "a" follows the digits at 10.
    QStringList shortcuts(36);
    shortcuts[1] = QStringLiteral("cu0905");
    shortcuts[11] = QStringLiteral("m2501");
    const QStringList quick(36);
    form->SetShortcutLists(&shortcuts, &quick);
    form->options.UseHexlune = true;
    form->cbbEntrustCode->setFocus();
    QTest::keyClicks(form->cbbEntrustCode, QStringLiteral("1"));
    EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("cu0905"));
    // Emptied first, so that the next key is again the only character in the box.
    form->cbbEntrustCode->setEditText(QString());
    QTest::keyClicks(form->cbbEntrustCode, QStringLiteral("b"));
    EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("m2501"));
}

TEST_F(CommTradeTest, LeavingTheCodeChecksItThroughTheHost) {
    ShowForm();
    form->cbbEntrustCode->setFocus();
    QTest::keyClicks(form->cbbEntrustCode, QStringLiteral("CU2501"));
    // Tab moves the focus away, and it is the loss of focus that starts the check.
    QTest::keyClick(form->cbbEntrustCode, Qt::Key_Tab);
    const auto checks = host.CallsOf(1002);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].flag, 0) << "synchronous";
    // The contract list's spelling goes to the server.
    EXPECT_NE(checks[0].bytes.indexOf("\x01"
                                      "cu2501\x01"),
              -1);
    EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("cu2501"));
}

TEST_F(CommTradeTest, PriceLinkBuysAtTheUpLimitWithoutAnAsk) {
    // For product m the entry gives 5 lots when buying and 7 when selling. The selling price
    // checked below shows an offset of 2.
    form->defaultAmounts = {QStringLiteral("m,5,7,2,2,1,")};
    host.answer = [](void* data, std::intptr_t length, std::int32_t code, std::intptr_t) {
        // This callback sees every request the form makes, so it answers the quote request only,
        // and only when the buffer can hold the 87 bytes.
        if (code != PluginService::QuoteOfContract || length < 87)
            return;
        auto* quote = static_cast<PriceLinkQuote*>(data);
        FixedText::write(quote->CurrentPrice, "3000");
        FixedText::write(quote->BuyPrice1, "2999");
        // An ask of "0" means there is no seller, which is what sends the buy price to the up
        // limit.
        FixedText::write(quote->SellPrice1, "0");
        FixedText::write(quote->DownLimitPrice, "2800");
        FixedText::write(quote->UpLimitPrice, "3200");
    };
    // The blanks around the code must be trimmed before use: the host is later told to show
    // "m2501".
    form->cbbEntrustCode->setEditText(QStringLiteral(" m2501 "));
    form->ApplyPriceLink();
    // The up limit is used as it stands, with no offset on top: 3200, not 3202.
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("3200"));
    EXPECT_EQ(form->edtEntrustAmount->text(), QStringLiteral("5"));
    ASSERT_EQ(host.CallsOf(PluginService::QuoteOfContract).size(), 1u);
    EXPECT_EQ(host.CallsOf(PluginService::QuoteOfContract)[0].length, 87);
    EXPECT_EQ(LastLine(PluginService::ShowContract), QStringLiteral("m2501"));
    // Selling: bid minus the offset, the lots of the sell column.
    form->cbbEntrustBS->setCurrentIndex(1);
    // Changing the side prices the entry again without a second ApplyPriceLink: 2999 - 2 = 2997.
    form->cbbEntrustBSChange();
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("2997"));
    EXPECT_EQ(form->edtEntrustAmount->text(), QStringLiteral("7"));
}

TEST_F(CommTradeTest, ACombinationQuoteSwitchesToTheSpreadType) {
    // The "&" marks a combination and splits it into the two code boxes. With side 2 the price 15
    // comes from the fourth field; the single contract below has side 1 and takes 3001 from the
    // third.
    form->FillFromQuote(QStringLiteral("a0905&a0909;2;-;15;100;-100;"));
    EXPECT_EQ(form->OrderType(), 5);
    EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("a0905"));
    EXPECT_EQ(form->cbbEntrustCode2->currentText(), QStringLiteral("a0909"));
    EXPECT_EQ(ControlTag::hint(form->cbbEntrustBS), QStringLiteral("2"));
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("15"));
    // A single contract afterwards goes back to the limit type.
    form->FillFromQuote(QStringLiteral("m2501;1;3001;3000;3200;2800;"));
    EXPECT_EQ(form->OrderType(), 1);
    // The second leg must go, or it would linger behind a single-contract order.
    EXPECT_TRUE(form->cbbEntrustCode2->currentText().isEmpty());
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("3001"));
    EXPECT_EQ(form->cbbFutuAccount->currentText(), QStringLiteral("DL80001"));
}

TEST_F(CommTradeTest, ShanghaiPositionsCloseTodayOrEarlierLots) {
    struct Case {
        const char* text;
        const char* lots;
        const char* openClose;
    };
    // In these rows the seventh field gives the lots with a plain close (5 and 3). Where it is 0,
    // the sixth gives them, with the close-today choice (3).
    const Case cases[] = {
        {"cu2501|买入|投机|F3|3|3|0|2", "3", "4 平今仓"},
        {"cu2501|买入|投机|F3|5|0|5|2", "5", "2 平仓"},
        {"m2501|卖出|投机|F2|4|1|3|1", "3", "2 平仓"},
    };
    for (const Case& c : cases) {
        form->FillFromPosition(QString::fromUtf8(c.text));
        EXPECT_EQ(form->edtEntrustAmount->text(), QLatin1String(c.lots)) << c.text;
        EXPECT_EQ(form->cbbEntrustKP->currentText(), QString::fromUtf8(c.openClose)) << c.text;
    }
    // A long position is closed by selling.
    EXPECT_EQ(ControlTag::hint(form->cbbEntrustBS), QStringLiteral("1"));
    form->FillFromPosition(QStringLiteral("cu2501|买入|投机|F3|3|3|0|2"));
    EXPECT_EQ(ControlTag::hint(form->cbbEntrustBS), QStringLiteral("2"));
}

TEST_F(CommTradeTest, TradingCodesOfTheFinancialExchangeCarryTheirKind) {
    form->FillTradingCodes(QStringLiteral("F4"));
    ASSERT_EQ(form->cbbFutuAccount->count(), 2);
    EXPECT_EQ(form->cbbFutuAccount->itemText(0), QStringLiteral("CF80001|投机"));
    EXPECT_EQ(form->cbbFutuAccount->itemText(1), QStringLiteral("CF80002|套保"));
    // A market without trading codes must also clear the two entries left by F4, so that no code
    // of another exchange can be chosen.
    form->FillTradingCodes(QStringLiteral("F9"));
    EXPECT_EQ(form->cbbFutuAccount->count(), 0);
    EXPECT_EQ(LastLine(PluginService::MessageLineError), QStringLiteral("没有该市场交易编码!"));
}

// Esc on an open list or calendar closes it and nothing else; Esc on the form empties the
// entry.
TEST_F(CommTradeTest, EscClosesAnOpenListOnlyAndOnTheFormEmptiesTheEntry) {
    ShowForm();
    Enter(1, QStringLiteral("m2501"), "F2");
    form->edtEntrustPrice->setText(QStringLiteral("3000"));
    form->edtEntrustAmount->setText(QStringLiteral("2"));
    // The elements of a braced list in a range-for must share one type, hence the casts of the
    // boxes that are declared as derived classes.
    for (QComboBox* box : {static_cast<QComboBox*>(form->cbbEntrustCondition),
                           static_cast<QComboBox*>(form->cbbOrderType), form->cbbEntrustBS,
                           form->cbbEntrustKP, static_cast<QComboBox*>(form->cbbFutuAccount)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(pumpEventsUntil([&] { return box->view()->isVisible(); }));
        // The key goes to the open list, as it would for a user. The entry is compared after each
        // box, so a key that leaks through to the form shows up under that box's name.
        QTest::keyClick(box->view(), Qt::Key_Escape);
        ASSERT_TRUE(pumpEventsUntil([&] { return !box->view()->isVisible(); }));
        EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("m2501"));
        EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("3000"));
        EXPECT_EQ(form->edtEntrustAmount->text(), QStringLiteral("2"));
        EXPECT_EQ(form->OrderType(), 1);
    }
    // The valid date's calendar, shown for a date-bound condition, drops down as well.
    Enter(1, QStringLiteral("cu2501"), "F3");
    form->edtEntrustPrice->setText(QStringLiteral("3000"));
    form->edtEntrustAmount->setText(QStringLiteral("2"));
    // Position 3 in the F3 list is the GTD condition, the one that brings up the date field.
    form->cbbEntrustCondition->setCurrentIndex(3);
    form->cbbEntrustConditionChange();
    ASSERT_TRUE(form->dtpValidDate->isVisible());
    // The click lands 6 pixels from the right edge, on the drop-down arrow; a click in the text
    // would only place the cursor.
    QTest::mouseClick(form->dtpValidDate, Qt::LeftButton, {},
                      QPoint(form->dtpValidDate->width() - 6, form->dtpValidDate->height() / 2));
    QWidget* calendar = form->dtpValidDate->calendarWidget();
    ASSERT_TRUE(pumpEventsUntil([&] { return calendar->isVisible(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil([&] { return !calendar->isVisible(); }));
    EXPECT_EQ(form->cbbEntrustCode->currentText(), QStringLiteral("cu2501"));
    EXPECT_EQ(form->edtEntrustPrice->text(), QStringLiteral("3000"));

    // The same key again, now with nothing open, so it reaches the form and empties the entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(form->cbbEntrustCode->currentText().isEmpty());
    EXPECT_TRUE(form->edtEntrustPrice->text().isEmpty());
    EXPECT_TRUE(form->edtEntrustAmount->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->cbbEntrustCode);
}

} // namespace
