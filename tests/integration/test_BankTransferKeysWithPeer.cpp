// The bank transfer page "F9银期转账" worked from the keyboard alone in the logged-in main
// window: F9 opens it with the cursor in it, Tab walks the fields in the
// order the page shows them, and Enter on the last field sends what was typed, the peer's
// bank books it. What the page writes back, the amount in words and the requests' times,
// reads in the interface language.
#include <initializer_list>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "FocusLook.h"
#include "PeerLoginFixture.h"
#include "ShownBoxes.h"
#include "StringGrid.h"
#include "TradeQueryPages.h"

namespace {

using namespace std::chrono_literals;

template <typename Base> class BankTransferSteps : public Base {
protected:
    double BankBalance(const char* bankNo) const {
        for (const PeerBank::Bank& bank : this->peer->bank().banks)
            if (bank.fundAccount == "80001" && bank.bankNo == bankNo)
                return bank.balance;
        return -1;
    }
    static std::string FocusName() {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName().toStdString() : std::string("no focus");
    }
    // A key as X delivers it: to the widget that has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }
    static void Type(const QString& text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, text);
    }
    // Tab (or Shift+Tab) once for each field, which it must land in.
    static void TabThrough(std::initializer_list<const char*> fields,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const char* field : fields) {
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab, modifiers));
            ASSERT_EQ(FocusName(), field);
        }
    }
    template <typename Widget = QLineEdit>
    static Widget* Child(TfrmMain& window, const char* name) {
        return window.findChild<Widget*>(QLatin1String(name));
    }
    static QString Text(TfrmMain& window, const char* field) {
        return Child(window, field)->text();
    }

    // Logged in and shown, and F9 pressed: the page is ready for a transfer, the cursor in
    // its first field. Where the site asks for it, the fund password is checked first,
    // with Enter.
    void OpenWithF9(TfrmMain& window, bool checkFundPassword) {
        if (checkFundPassword)
            this->site.setField(6, "0001");
        ASSERT_TRUE(this->LogInAndStartUp(window)) << this->Diagnosis();
        ASSERT_TRUE(this->ShowForTyping(window));
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_F9));
        if (checkFundPassword) {
            ASSERT_EQ(FocusName(), "edtCheckFundPass");
            ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("222222")));
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
        }
        auto* banks = Child<QComboBox>(window, "cbbBankID");
        ASSERT_TRUE(pumpEventsUntil([&] { return banks->isVisible() && banks->count() == 2; }))
            << this->Diagnosis();
        ASSERT_EQ(FocusName(), "cbbBankID");
    }
};

class BankTransferKeysWithPeer : public BankTransferSteps<PeerLoginTest> {};
class BankTransferLanguagesWithPeer : public BankTransferSteps<PeerLanguageTest> {};

// Once the fund password is checked, Tab walks the page's fields as they stand, row by
// row; the amount and its confirmation
// each take their own text, which Ctrl+A selects to be typed over; Enter on the
// confirmation asks, and once the user agrees, the transfer goes out.
TEST_F(BankTransferKeysWithPeer, ATransferIsTypedWalkingTheFieldsWithTabAndSentWithEnter) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(OpenWithF9(window, true));
    const double bankBefore = BankBalance("0102");

    const struct {
        const char* field;
        const char* typed;
    } walk[] = {
        {"cbbBankBusiFlag", ""},         {"edtFundPass", ""}, {"btnKBFund", ""},
        {"edtBankPass", "888888"},       {"btnKBBank", ""},   {"edtZzBalance", "1000"},
        {"edtZzConfirmBalance", "1000"}, {"btnBankReq", ""},
    };
    for (const auto& step : walk) {
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
        ASSERT_EQ(FocusName(), step.field);
        ASSERT_NO_FATAL_FAILURE(Type(QLatin1String(step.typed)));
    }
    EXPECT_EQ(Text(window, "edtZzBalance"), u"1000");
    EXPECT_EQ(Text(window, "edtZzConfirmBalance"), u"1000");
    // Back along the row, and each amount typed over once Ctrl+A selected it.
    ASSERT_NO_FATAL_FAILURE(TabThrough({"edtZzConfirmBalance", "edtZzBalance"}, Qt::ShiftModifier));
    for (const char* field : {"edtZzBalance", "edtZzConfirmBalance"}) {
        ASSERT_EQ(FocusName(), field);
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_End));
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_A, Qt::ControlModifier));
        ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("1500")));
        EXPECT_EQ(Text(window, field), u"1500");
        if (field == std::string("edtZzBalance")) {
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
        }
    }

    // Declined: nothing goes out and the fields stay as typed.
    const std::size_t shownBefore = boxes->shown().size();
    boxes->queueAnswer(MessageResult::No);
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    ASSERT_EQ(boxes->shown().size(), shownBefore + 1)
        << shownTexts(*boxes).join(u'|').toStdString();
    const ScriptedMessageBoxService::Shown asked = boxes->shown().back();
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_TRUE(asked.text.contains(QStringLiteral("01 银转期"))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("0102 工商银行"))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("1500"))) << asked.text.toStdString();
    EXPECT_EQ(Text(window, "edtZzConfirmBalance"), u"1500");
    EXPECT_FALSE(peer->WaitForRequests(1011, 1, 0ms));

    boxes->queueAnswer(MessageResult::Yes);
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    ASSERT_TRUE(pumpEventsUntil([&] { return BankBalance("0102") == bankBefore - 1500; }))
        << Diagnosis() << " bank balance " << BankBalance("0102");
    EXPECT_EQ(TradeRequestsOf({1011}).size(), 1u);
}

// After "确定" Tab leaves the page for the next control that shows the cursor, never a stop
// where nothing is seen; once a transfer goes out, the emptied page takes the next one from
// its first field.
TEST_P(BankTransferLanguagesWithPeer, TabStopsOnlyWhereSeenAndASentTransferStartsAgainAtTheTop) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(OpenWithF9(window, false));
    ASSERT_NO_FATAL_FAILURE(
        TabThrough({"cbbBankBusiFlag", "edtFundPass", "btnKBFund", "edtBankPass"}));
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("888888")));
    ASSERT_NO_FATAL_FAILURE(
        TabThrough({"btnKBBank", "edtZzBalance", "edtZzConfirmBalance", "btnBankReq"}));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    EXPECT_EQ(FocusName(), "btnRefresh");
    // On to the quotes above, empty yet: the grid shows it has the keys.
    auto* quotes = Child<StringGrid>(window, "AdvGridPrice_Select");
    ASSERT_NE(quotes, nullptr);
    const QImage quotesBefore = FocusLook::look(*quotes);
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_EQ(FocusName(), "AdvGridPrice_Select");
    EXPECT_TRUE(FocusLook::apart(FocusLook::look(*quotes), quotesBefore))
        << "the quotes took the keys unseen";
    ASSERT_NO_FATAL_FAILURE(TabThrough({"btnRefresh", "btnBankReq"}, Qt::ShiftModifier));

    // Typed and sent with Enter in the confirmation, agreed to.
    const double bankBefore = BankBalance("0102");
    ASSERT_NO_FATAL_FAILURE(TabThrough({"edtZzConfirmBalance", "edtZzBalance"}, Qt::ShiftModifier));
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("300")));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("300")));
    boxes->queueAnswer(MessageResult::Yes);
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    ASSERT_TRUE(pumpEventsUntil([&] { return BankBalance("0102") == bankBefore - 300; }))
        << Diagnosis() << " bank balance " << BankBalance("0102");
    EXPECT_EQ(FocusName(), "cbbBankID");
    EXPECT_TRUE(Text(window, "edtZzConfirmBalance").isEmpty());

    // The next transfer is typed from there, the other way.
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_EQ(FocusName(), "cbbBankBusiFlag");
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Down));
    EXPECT_EQ(Child<QComboBox>(window, "cbbBankBusiFlag")->currentIndex(), 1);
}

// The withdrawable money F9 shows reads as the funds page writes the same sum, with its
// thousands separators and two decimals.
TEST_F(BankTransferKeysWithPeer, TheWithdrawableMoneyReadsAsTheFundsPageWritesIt) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(OpenWithF9(window, false));
    auto* withdrawable = Child(window, "edtCanDrawMoney");
    ASSERT_TRUE(pumpEventsUntil([&] { return !withdrawable->text().isEmpty(); })) << Diagnosis();

    TradeQueryPages* pages = window.TradePages();
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect(TradeQueryPages::PageQueryFund).center());
    ASSERT_EQ(pages->currentIndex(), TradeQueryPages::PageQueryFund);
    const StringGrid* funds = pages->TradeGrid(QStringLiteral("AdvGridQueryFund"));
    ASSERT_NE(funds, nullptr);
    // Row 4 holds "可取资金" and its sum.
    ASSERT_TRUE(pumpEventsUntil([&] { return !funds->cell(1, 4).isEmpty(); })) << Diagnosis();
    EXPECT_EQ(withdrawable->text(), funds->cell(1, 4));
    EXPECT_TRUE(withdrawable->text().contains(u',')) << withdrawable->text().toStdString();
}

// With the bank balance chosen the amounts are greyed: the bank password is the last field,
// and Enter there asks the bank at once, as nothing is moved.
TEST_F(BankTransferKeysWithPeer, EnterOnTheBankPasswordAsksTheBalanceWhenTheAmountsAreGrey) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(OpenWithF9(window, false));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_EQ(FocusName(), "cbbBankBusiFlag");
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Down));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Down));
    ASSERT_EQ(Child<QComboBox>(window, "cbbBankBusiFlag")->currentIndex(), 2);
    for (const char* field : {"edtFundPass", "btnKBFund", "edtBankPass"}) {
        ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
        ASSERT_EQ(FocusName(), field);
    }
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("888888")));
    const std::size_t shownBefore = boxes->shown().size();
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    ASSERT_TRUE(peer->WaitForRequests(1013, 1, 10s)) << Diagnosis();
    EXPECT_EQ(TradeRequestsOf({1013}).back().fields.at("bank_password"), "888888");
    EXPECT_EQ(boxes->shown().size(), shownBefore) << shownTexts(*boxes).join(u'|').toStdString();
}

// Enter and Space on "确定" are its click: the transfer goes out as it does for the mouse.
// Enter on the confirmation, where it may only close the typing, asks first, but only
// about a transfer that every check of the click let through: a refusal comes alone and
// leaves the cursor where the amount is to be put right.
TEST_F(BankTransferKeysWithPeer, EveryRoadToOkChecksAsTheClickAndOnlyEnterInTheLastFieldAsks) {
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(OpenWithF9(window, false));
    auto* ok = Child<QPushButton>(window, "btnBankReq");
    enum class Road { EnterInTheConfirmation, EnterOnOk, SpaceOnOk, ClickOnOk };
    const struct {
        const char* name;
        Road road;
        bool asks;
    } roads[] = {
        {"Enter in the confirmation", Road::EnterInTheConfirmation, true},
        {"Enter on OK", Road::EnterOnOk, false},
        {"Space on OK", Road::SpaceOnOk, false},
        {"click on OK", Road::ClickOnOk, false},
    };
    const auto typeAndSend = [&](const char* amount, const char* confirmation, Road road) {
        QTest::mouseClick(Child(window, "edtZzBalance"), Qt::LeftButton);
        for (const char* typed : {amount, confirmation}) {
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_A, Qt::ControlModifier));
            ASSERT_NO_FATAL_FAILURE(Type(QLatin1String(typed)));
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
        }
        ASSERT_EQ(FocusName(), "btnBankReq");
        switch (road) {
        case Road::EnterInTheConfirmation:
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab, Qt::ShiftModifier));
            ASSERT_EQ(FocusName(), "edtZzConfirmBalance");
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
            break;
        case Road::EnterOnOk:
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
            break;
        case Road::SpaceOnOk:
            ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Space));
            break;
        case Road::ClickOnOk:
            QTest::mouseClick(ok, Qt::LeftButton);
            break;
        }
    };

    std::size_t sent = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // The amounts differ: refused as the click refuses, and nothing asked before; the
        // password stays for the transfer put right.
        QTest::mouseClick(Child(window, "edtBankPass"), Qt::LeftButton);
        ASSERT_EQ(FocusName(), "edtBankPass");
        ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("888888")));
        std::size_t shownBefore = boxes->shown().size();
        ASSERT_NO_FATAL_FAILURE(typeAndSend("100", "200", road.road));
        ASSERT_EQ(boxes->shown().size(), shownBefore + 1)
            << shownTexts(*boxes).join(u'|').toStdString();
        EXPECT_EQ(boxes->shown().back().text.toStdString(), "两次金额输入不一致！");
        EXPECT_EQ(FocusName(), "edtZzConfirmBalance");
        EXPECT_EQ(Text(window, "edtZzBalance"), u"100");
        EXPECT_FALSE(peer->WaitForRequests(1011, sent + 1, 0ms));

        // They agree: the transfer goes out, asked about only where Enter may have closed
        // the typing.
        const double bankBefore = BankBalance("0102");
        shownBefore = boxes->shown().size();
        if (road.asks)
            boxes->queueAnswer(MessageResult::Yes);
        ASSERT_NO_FATAL_FAILURE(typeAndSend("100", "100", road.road));
        ASSERT_TRUE(pumpEventsUntil([&] { return BankBalance("0102") == bankBefore - 100; }))
            << Diagnosis() << " bank balance " << BankBalance("0102");
        ++sent;
        const bool asked = boxes->shown().size() > shownBefore &&
                           boxes->shown()[shownBefore].buttons == MessageButtons::YesNo;
        EXPECT_EQ(asked, road.asks) << shownTexts(*boxes).join(u'|').toStdString();
        EXPECT_TRUE(Text(window, "edtZzBalance").isEmpty());
    }
    EXPECT_EQ(TradeRequestsOf({1011}).size(), sent);
}

// In words the amount reads as the interface's language writes money, under its translated
// caption and from its start; the transfer then stands in the request grid with the time it
// was asked as a clock shows it.
TEST_P(BankTransferLanguagesWithPeer, TheAmountInWordsAndTheRequestTimeReadInTheInterfaceLanguage) {
    const bool english = GetParam() == LanguageId::English;
    TfrmMain window;
    ASSERT_NO_FATAL_FAILURE(OpenWithF9(window, false));
    ASSERT_NO_FATAL_FAILURE(
        TabThrough({"cbbBankBusiFlag", "edtFundPass", "btnKBFund", "edtBankPass"}));
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("888888")));
    ASSERT_NO_FATAL_FAILURE(TabThrough({"btnKBBank", "edtZzBalance"}));
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("1234.5")));
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Tab));
    ASSERT_EQ(FocusName(), "edtZzConfirmBalance");

    QLineEdit* words = Child(window, "edtZzBalancCN");
    EXPECT_EQ(Child<QLabel>(window, "lblZzBalancCN")->text().toStdString(),
              english ? "In words:" : "大写金额：");
    EXPECT_EQ(words->text().toStdString(),
              english ? "One thousand two hundred and thirty-four yuan fifty cents"
                      : "壹仟贰佰叁拾肆元伍角整");
    EXPECT_TRUE(words->isVisible());
    EXPECT_EQ(words->cursorPosition(), 0);
    EXPECT_LE(words->fontMetrics().horizontalAdvance(words->text()), words->contentsRect().width());

    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("1234.5")));
    boxes->queueAnswer(MessageResult::Yes);
    ASSERT_NO_FATAL_FAILURE(Press(Qt::Key_Return));
    const StringGrid* requests = window.TradePages()->TradeGrid(QStringLiteral("AdvGridBankReq"));
    ASSERT_NE(requests, nullptr);
    const int time = requests->columnByName(QStringLiteral("TransTime"));
    const int amount = requests->columnByName(QStringLiteral("OccurBala"));
    ASSERT_TRUE(pumpEventsUntil([&] { return requests->cell(amount, 1) == u"1,234.50"; }))
        << Diagnosis() << " first request " << requests->cell(amount, 1).toStdString();
    EXPECT_EQ(requests->cell(time, 1).toStdString(), "09:30:00");
}

INSTANTIATE_TEST_SUITE_P(Languages, BankTransferLanguagesWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
