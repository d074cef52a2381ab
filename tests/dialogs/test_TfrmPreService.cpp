/*
 * Drives a TfrmPreService dialog by keys, clicks and posted messages, with one recording host
 * behind both interfaces its constructor takes. The host notes booking and bank requests as short
 * strings in `sent` and keeps the last registration, withdrawal or cancellation in `last`, so a
 * test can check both the order of requests and the fields filled in. The fixture swaps in a
 * scripted message box service and a manual clock, which makes refusal texts comparable and 5
 * January 2024 the current day. Tests usually load banks or a grid row first, then operate the
 * dialog, then compare `sent`, `last` and the boxes shown.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "CodecSettings.h"
#include "FixedText.h"
#include "IBookingRequests.h"
#include "IBookingWindowHost.h"
#include "LanguageFolder.h"
#include "ManualClock.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "ShownBoxes.h"
#include "StringGrid.h"
#include "TPasswordEdit.h"
#include "TfrmInputPreService.h"
#include "TfrmPreService.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"

namespace {

// The check is EXPECT_NE because ASSERT_NE works only in functions that return void. A wrong name
// is reported with its text, and the null pointer still goes back to the caller.
template <typename Widget> Widget* Child(QWidget& parent, const char* name) {
    auto* child = parent.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Click(QWidget& dialog, const char* button) {
    QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
}

// Page Down on a closed list picks the next entry (Down moves to the next field).
void Choose(QWidget& dialog, const char* box, int index) {
    auto* combo = Child<QComboBox>(dialog, box);
    combo->setFocus();
    // The press limit ends the loop when the list is too short or ignores the key. Going from -1
    // to index 1 needs two presses and three are allowed. A box already at the index gets no key
    // at all, and one beyond it is never moved back, so the check below fails.
    for (int presses = 0; combo->currentIndex() < index && presses <= index + 1; ++presses)
        QTest::keyClick(combo, Qt::Key_PageDown);
    EXPECT_EQ(combo->currentIndex(), index) << box;
}

// The width has to be passed in because an array field decays to a pointer here. BookingHost reads
// the array members directly and can leave it out.
std::string Text(const char* field, std::size_t width) {
    return FixedText::read(field, width);
}

// One object serves as window host and as request receiver, so a test sees everything the dialog
// asks for in a single ordered list. It answers nothing by itself: bank rows and result messages
// are delivered by the tests.
class BookingHost : public IBookingWindowHost, public IBookingRequests {
public:
    bool IsLinkUp(int) const override { return linkUp; }
    bool StayOnTop() const override { return false; }
    void QueryBookings(const BookingInput& input) override {
        // The period is part of the entry, so a query for 1 to 7 January reads "1525
        // 20240101-20240107" and a wrong date shows up in the same comparison as a missing
        // request.
        sent << QStringLiteral("1525 %1-%2")
                    .arg(QString::fromStdString(FixedText::read(input.beginDate)),
                         QString::fromStdString(FixedText::read(input.endDate)));
    }
    void RegisterBooking(const BookingInput& input) override {
        // The structure is copied whole, so its fields can still be read after the dialog's call
        // has returned.
        last = input;
        sent << QStringLiteral("1051");
    }
    void WithdrawBooking(const BookingInput& input) override {
        last = input;
        sent << QStringLiteral("1052");
    }
    void CancelBooking(const BookingInput& input) override {
        last = input;
        sent << QStringLiteral("1053");
    }
    void LoadTransferBanks() override { sent << QStringLiteral("banks 0"); }
    void LoadBookingBanks() override { sent << QStringLiteral("banks 1"); }
    int CheckFundPasswordReply(FundPasswordInput& input) override {
        // Every password tried is noted before it is judged, including refused ones. 0 means
        // accepted and -1 refused, and only "222222" is accepted.
        checked << QString::fromStdString(FixedText::read(input.fundPassword));
        return FixedText::read(input.fundPassword) == "222222" ? 0 : -1;
    }
    void addGridColumns(StringGrid& grid, int layout) override {
        // ASSERT_EQ returns from this function on a mismatch, so a request for another layout
        // leaves the grid without these columns.
        ASSERT_EQ(layout, 1525);
        int tag = 0;
        for (const char* name :
             {"SerialNo", "OccurDate", "PreType", "OccurMoney", "PreDate", "DoneDate", "EndDate",
              "Status", "Remark", "treat_status", "DrawType", "BankNo"}) {
            GridColumn column;
            column.name = QString::fromLatin1(name);
            // Tags count up from 0 in the order of the names, which puts treat_status in column 9.
            // The tests rewrite that cell, and AddRow fills its cells in this same order.
            column.tag = tag++;
            grid.addColumn(column);
        }
    }

    // Read each time the dialog asks, so a test can drop the link while the window is already
    // open.
    bool linkUp = true;
    QStringList sent;
    QStringList checked;
    BookingInput last{};
};

class PreServiceTest : public ::testing::Test {
protected:
    PreServiceTest() {
        // The members are built before this body runs, so the dialog already exists when the clock
        // is set. Its default date is therefore given explicitly, to the same day.
        clock_->setNow(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
        dialog_.setDefaultDate(QStringLiteral("20240105"));
        dialog_.show();
    }
    // One booking row: serial, date, amount as shown, status code, type, bank.
    void AddRow(const QString& serial, const QString& money, const QString& status) {
        StringGrid* grid = dialog_.grid();
        // Row 0 is the header. An empty first data row is reused for the first booking; after that
        // the new row's index equals the old row count, which is also the sign that a row must be
        // added.
        const int row = grid->cell(0, 1).isEmpty() ? 1 : grid->rowCount();
        if (row == grid->rowCount())
            grid->addRow();
        // Column 7 holds the status as displayed and column 9 the code passed in `status`. The
        // last two cells, "3" and "0102", come back as drawType and bankNo in the withdrawal test.
        // The two dates differ on purpose: 4 January is the occurrence date, 5 January the booking
        // date column.
        const QStringList cells = {serial,     "20240104", "银期转账", money,  "20240105", "",
                                   "20240204", "已审核",   "",         status, "3",        "0102"};
        for (int c = 0; c < cells.size(); ++c)
            grid->setCell(c, row, cells[c]);
        // The new row is made current so that the withdrawal and cancellation buttons have a
        // booking to act on.
        grid->setCurrentCell(0, row);
    }

    // Declaration order matters: the replaced services and the host are built before the dialog
    // and destroyed after it, so the dialog never outlives what it uses.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes_;
    ScopedService<ClockService, ManualClock> clock_;
    BookingHost host_;
    TfrmPreService dialog_{host_, host_};
};

} // namespace

TEST_F(PreServiceTest, QueryPeriodIsAtMostSevenDays) {
    auto* start = Child<QDateEdit>(dialog_, "dtpDateTimeQueryBaspeakFundStart");
    auto* end = Child<QDateEdit>(dialog_, "dtpDateTimeQueryBaspeakFundEnd");
    EXPECT_EQ(start->date(), QDate(2024, 1, 5));
    // Both ends count: 1 to 7 January is seven days and passes, 1 to 9 January is refused. A start
    // after the end gets a text of its own.
    const struct {
        QDate start;
        QDate end;
        const char* refusal;
    } cases[] = {
        {QDate(2024, 1, 1), QDate(2024, 1, 7), nullptr},
        {QDate(2024, 1, 1), QDate(2024, 1, 9), "查询跨度不能大于7天"},
        {QDate(2024, 1, 5), QDate(2024, 1, 4), "查询起始日期不能大于结束日期"},
    };
    for (const auto& c : cases) {
        start->setDate(c.start);
        end->setDate(c.end);
        host_.sent.clear();
        // Boxes from earlier cases stay in the list, so an accepted query is proved by an
        // unchanged count, not by an empty list.
        const std::size_t before = boxes_->shown().size();
        Click(dialog_, "btnQuery");
        if (c.refusal) {
            EXPECT_TRUE(host_.sent.isEmpty());
            EXPECT_EQ(shownTexts(*boxes_).last(), QString::fromUtf8(c.refusal));
        } else {
            EXPECT_EQ(boxes_->shown().size(), before);
            EXPECT_EQ(host_.sent, QStringList({"1525 20240101-20240107"}));
        }
    }
    // A valid one-day period is set again, because the last case left the start after the end and
    // the period would otherwise be a second reason for refusal.
    host_.linkUp = false;
    start->setDate(QDate(2024, 1, 5));
    end->setDate(QDate(2024, 1, 5));
    Click(dialog_, "btnQuery");
    EXPECT_EQ(shownTexts(*boxes_).last(), QStringLiteral("交易服务器断开连接，请稍候重试！"));
}

// Two rows with the same bank number make one bank entry that holds both accounts.
TEST_F(PreServiceTest, OneBankEntryWithItsAccounts) {
    Choose(dialog_, "cbbFundPretype", 0); // 手工转账: the futures bank accounts, none yet
    EXPECT_EQ(host_.sent, QStringList({"banks 1"}));
    dialog_.AddBankRecord(TfrmPreService::BookingList, "0104", "建设银行", "6227001");
    dialog_.AddBankRecord(TfrmPreService::BookingList, "0104", "建设银行", "6227002");
    auto* banks = Child<QComboBox>(dialog_, "cbbFundPreBankList");
    ASSERT_EQ(banks->count(), 1);
    EXPECT_EQ(banks->itemText(0), QStringLiteral("0104 建设银行"));
    auto* accounts = Child<QComboBox>(dialog_, "cbbBankAccount");
    ASSERT_EQ(accounts->count(), 2);
    EXPECT_EQ(accounts->itemText(1), QStringLiteral("6227002"));

    // A record is number, account and name, each closed by a bar. The name of 48 characters must
    // come through uncut.
    const QString name48(48, QLatin1Char('N'));
    dialog_.FillBankList(TfrmPreService::TransferList, {"0102|6222|" + name48 + "|"});
    EXPECT_EQ(dialog_.banks(TfrmPreService::TransferList).front().name(), name48);
}

// The answer's rows arrive one by one after the type is chosen: the bank the box shows first
// lists its accounts without being chosen again, and Alt+Down opens them.
TEST_F(PreServiceTest, TheBankShownFirstListsItsAccountsAsTheRowsArrive) {
    // Keys go to QApplication::focusWidget() further down, which needs an active window.
    dialog_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    Choose(dialog_, "cbbFundPretype", 0);
    // The second account of 0102 arrives after a row of another bank, so it must join the earlier
    // entry and leave the bank shown unchanged.
    const struct {
        const char* number;
        const char* name;
        const char* account;
    } rows[] = {
        {"0102", "工商银行", "6222020200112233"},
        {"0104", "建设银行", "6227001"},
        {"0102", "工商银行", "6222020200445566"},
    };
    for (const auto& row : rows)
        dialog_.AddBankRecord(TfrmPreService::BookingList, QString::fromUtf8(row.number),
                              QString::fromUtf8(row.name), QString::fromUtf8(row.account));
    auto* banks = Child<QComboBox>(dialog_, "cbbFundPreBankList");
    EXPECT_EQ(banks->currentText(), QStringLiteral("0102 工商银行"));
    auto* accounts = Child<QComboBox>(dialog_, "cbbBankAccount");
    EXPECT_EQ(accounts->currentText(), QStringLiteral("6222020200112233"));
    accounts->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), accounts);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    // The open list is a window of its own and has to be exposed before its rows are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(accounts->view()->window()));
    QStringList listed;
    for (int row = 0; row < accounts->view()->model()->rowCount(); ++row)
        listed << accounts->view()->model()->index(row, 0).data().toString();
    EXPECT_EQ(listed, QStringList({"6222020200112233", "6222020200445566"}));
    accounts->hidePopup();
}

// The transfer page's own refresh hands its banks to the window whatever type is chosen, and
// an answer may come after the type changed: a list the chosen type does not use stays out of
// the boxes, and the type that uses it shows it at once, its first bank with its account.
TEST_F(PreServiceTest, BanksOfAListTheTypeDoesNotUseWaitForTheTypeThatUsesIt) {
    // Both ways of delivering banks, row by row and as a whole list, are tried with no type chosen
    // and with type 0, which uses the other list.
    const struct {
        int type; // chosen before the banks come; -1 none
        bool asAnswerRows;
    } cases[] = {{-1, false}, {-1, true}, {0, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " rows " << c.asAnswerRows);
        // A new dialog is made for each case because one that has already received banks would
        // hold them for the next case. The host is shared, so `sent` is cleared below.
        TfrmPreService dialog(host_, host_);
        dialog.show();
        if (c.type >= 0)
            Choose(dialog, "cbbFundPretype", c.type);
        if (c.asAnswerRows) {
            dialog.AddBankRecord(TfrmPreService::TransferList, "0102", "工商银行", "6222001");
            dialog.AddBankRecord(TfrmPreService::TransferList, "0103", "农业银行", "6228001");
        } else {
            dialog.FillBankList(TfrmPreService::TransferList,
                                {"0102|6222001|工商银行|", "0103|6228001|农业银行|"});
        }
        auto* banks = Child<QComboBox>(dialog, "cbbFundPreBankList");
        auto* accounts = Child<QComboBox>(dialog, "cbbBankAccount");
        EXPECT_EQ(banks->count(), 0);
        EXPECT_EQ(accounts->count(), 0);

        host_.sent.clear();
        Choose(dialog, "cbbFundPretype", 1); // 银期转账: the transfer banks, held already
        // On the way from -1 to 1, Page Down passes type 0, which may ask for "banks 1". So only
        // "banks 0" is ruled out, not every request.
        EXPECT_FALSE(host_.sent.contains(QStringLiteral("banks 0")));
        EXPECT_EQ(banks->count(), 2);
        EXPECT_EQ(banks->currentText(), QStringLiteral("0102 工商银行"));
        EXPECT_EQ(accounts->currentText(), QStringLiteral("6222001"));
        // The futures bank accounts asked for by the type before come late.
        dialog.AddBankRecord(TfrmPreService::BookingList, "0104", "建设银行", "6227001");
        // A late row of the list that type 1 does not use must change neither the bank count nor
        // the account shown.
        EXPECT_EQ(banks->count(), 2);
        EXPECT_EQ(accounts->currentText(), QStringLiteral("6222001"));
    }
}

// Each step supplies just what the last refusal asked for, so the next check in line becomes the
// first to fail: type, bank, amount, booking date. Only then is the booking sent.
TEST_F(PreServiceTest, RegistrationChecksInOrder) {
    Click(dialog_, "btnBtnBaspeakFundOk");
    EXPECT_EQ(shownTexts(*boxes_).last(), QStringLiteral("请选择预约类型！"));
    Choose(dialog_, "cbbFundPretype", 1); // 银期转账: no transfer banks yet, so asked for
    EXPECT_EQ(host_.sent.last(), QStringLiteral("banks 0"));
    host_.sent.clear();
    Click(dialog_, "btnBtnBaspeakFundOk");
    EXPECT_EQ(shownTexts(*boxes_).last(), QStringLiteral("尚未选择预约银行！"));
    // The type is already chosen, so the bank and its account appear in the boxes at once, without
    // another choice.
    dialog_.FillBankList(TfrmPreService::TransferList, {"0102|6222001|工商银行|"});
    auto* amount = Child<QLineEdit>(dialog_, "edtBaspeakFundBalance");
    // "12.345" and "0.00001" fail on their form, while "0" is well formed and reaches the check on
    // its value.
    const struct {
        const char* amount;
        const char* refusal;
    } amounts[] = {
        {"", "请输入预约金额！"},
        {"12.345", "请检查预约金额输入是否符合要求！"},
        {"0.00001", "请检查预约金额输入是否符合要求！"},
        {"0", "预约金额必须大于0！"},
    };
    for (const auto& a : amounts) {
        // setText goes round the filtering of typed keys, so malformed text can reach the OK
        // button's own checks.
        amount->setText(QString::fromLatin1(a.amount));
        Click(dialog_, "btnBtnBaspeakFundOk");
        EXPECT_EQ(shownTexts(*boxes_).last(), QString::fromUtf8(a.refusal)) << a.amount;
    }
    amount->clear();
    // Typed keys are filtered one by one: the minus sign and the letter are dropped, and
    // "-1a2000.5" becomes "12000.5".
    QTest::keyClicks(amount, QStringLiteral("-1a2000.5"));
    EXPECT_EQ(amount->text(), QStringLiteral("12000.5"));
    auto* bookingDate = Child<QDateEdit>(dialog_, "dtpDtpBaspeakFundPreDate");
    // One day before the clock's today, so the date is the only thing left to refuse.
    bookingDate->setDate(QDate(2024, 1, 4));
    Click(dialog_, "btnBtnBaspeakFundOk");
    EXPECT_EQ(shownTexts(*boxes_).last(),
              QStringLiteral("预约日期无效(只能是今天或今天以后的日期),请重新输入！"));
    bookingDate->setDate(QDate(2024, 1, 8));
    // Changing the booking date moves the valid date to 30 days later: 8 January gives 7 February.
    // The next line sets it back to the booking date itself, which is accepted.
    EXPECT_EQ(Child<QDateEdit>(dialog_, "dtpDtpBaspeakFundEndDate")->date(), QDate(2024, 2, 7));
    Child<QDateEdit>(dialog_, "dtpDtpBaspeakFundEndDate")->setDate(QDate(2024, 1, 8));
    // Typed through an input method: one key event carrying the characters.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("季度"));
    QApplication::sendEvent(Child<QLineEdit>(dialog_, "edtEdtBaspeakFundRemark"), &typed);
    // `sent` was cleared after the bank request, so this shows that none of the refused clicks
    // reached the host.
    EXPECT_TRUE(host_.sent.isEmpty());
    Click(dialog_, "btnBtnBaspeakFundOk");
    ASSERT_EQ(host_.sent, QStringList({"1051"}));
    EXPECT_EQ(Text(host_.last.drawType, 2), "3");
    EXPECT_EQ(Text(host_.last.bankNo, 11), "0102");
    EXPECT_EQ(Text(host_.last.amount, 16), "12000.5");
    EXPECT_EQ(Text(host_.last.bookingDate, 9), "20240108");
    EXPECT_EQ(Text(host_.last.validDate, 9), "20240108");
    EXPECT_EQ(Text(host_.last.remark, 255), "季度");
    // The amount is emptied once the booking has been handed over.
    EXPECT_TRUE(amount->text().isEmpty());
}

TEST_F(PreServiceTest, WithdrawalSendsTheAmountAsANegativeTextAfterThePassword) {
    AddRow(QStringLiteral("3002"), QStringLiteral("5,000.00"), QStringLiteral("0"));
    Click(dialog_, "btnDoPreService");
    EXPECT_EQ(shownTexts(*boxes_).last(), QStringLiteral("此条记录不能进行预约取款操作！"));
    // Status code "0" was refused above; "1" is the one that allows a withdrawal.
    dialog_.grid()->setCell(9, 1, QStringLiteral("1"));
    // The click that opens the input window does not return until that window closes. The steps
    // are queued beforehand and run from the window's own event loop.
    QTimer::singleShot(0, [&] {
        TfrmInputPreService* input = dialog_.inputWindow();
        ASSERT_NE(input, nullptr);
        // The amount in the grid, "5,000.00", arrives here without its separator.
        EXPECT_EQ(Child<QLineEdit>(*input, "edtPreMoney")->text(), QStringLiteral("5000.00"));
        QTest::keyClicks(Child<QLineEdit>(*input, "edtFundPassword"), QStringLiteral("999999"));
        // One cent more than was booked. The amount is checked before the password: OK is pressed
        // three times in all, yet the host sees only two passwords.
        QTest::keyClicks(Child<QLineEdit>(*input, "edtDrawMoney"), QStringLiteral("5000.01"));
        Click(*input, "btnOK");
        Child<QLineEdit>(*input, "edtDrawMoney")->setText(QStringLiteral("500"));
        Click(*input, "btnOK"); // wrong password: stays with its text
        EXPECT_TRUE(input->isVisible());
        EXPECT_EQ(Child<QLineEdit>(*input, "edtDrawMoney")->text(), QStringLiteral("500"));
        // setValue replaces the content, where typed keys would be added to a refused password
        // still in the box.
        Child<TPasswordEdit>(*input, "edtFundPassword")->setValue(QStringLiteral("222222"));
        Click(*input, "btnOK");
    });
    Click(dialog_, "btnDoPreService");
    EXPECT_EQ(host_.checked, QStringList({"999999", "222222"}));
    EXPECT_TRUE(shownTexts(*boxes_).contains(QStringLiteral("取款金额不能大于预约金额！")));
    EXPECT_TRUE(shownTexts(*boxes_).contains(QStringLiteral("资金密码错误！")));
    ASSERT_EQ(host_.sent, QStringList({"1052"}));
    // The sign is what marks the money as drawn: 500 typed in the input window is sent as "-500".
    EXPECT_EQ(Text(host_.last.amount, 16), "-500");
    EXPECT_EQ(Text(host_.last.fundPassword, 16), "222222");
    EXPECT_EQ(static_cast<int>(host_.last.serialNo), 3002); // a packed field, read by value
    // This is the occurrence date from column 1, not the 5 January of the booking date column.
    EXPECT_EQ(Text(host_.last.bookingDate, 9), "20240104");
    EXPECT_EQ(Text(host_.last.drawType, 2), "3");
    EXPECT_EQ(Text(host_.last.bankNo, 11), "0102");
}

TEST_F(PreServiceTest, CancellingTheInputWindowSendsNothing) {
    AddRow(QStringLiteral("3001"), QStringLiteral("20,000.00"), QStringLiteral("1"));
    // Queued before the click for the same reason as in the withdrawal test: the click returns
    // only after the window has closed.
    QTimer::singleShot(0, [&] { Click(*dialog_.inputWindow(), "btnCancel"); });
    Click(dialog_, "btnDoPreService");
    EXPECT_TRUE(host_.sent.isEmpty());
    EXPECT_TRUE(host_.checked.isEmpty());
}

// The grid shows the booked amount with thousands separators; the cancellation
// sends it as a number.
TEST_F(PreServiceTest, CancellationAsksAndSendsTheAmountWithoutSeparators) {
    AddRow(QStringLiteral("3001"), QStringLiteral("12,345.50"), QStringLiteral("2"));
    Click(dialog_, "btnDropPreService");
    EXPECT_EQ(shownTexts(*boxes_).last(), QStringLiteral("此条记录不能进行预约作废操作！"));
    // Code "2" was refused; "0", which bars a withdrawal, is the one that allows a cancellation.
    dialog_.grid()->setCell(9, 1, QStringLiteral("0"));
    // Answers are queued before the click that asks. After No the row is unchanged, so the same
    // click can ask again.
    boxes_->queueAnswer(MessageResult::No);
    Click(dialog_, "btnDropPreService");
    EXPECT_TRUE(host_.sent.isEmpty());
    boxes_->queueAnswer(MessageResult::Yes);
    Click(dialog_, "btnDropPreService");
    ASSERT_EQ(host_.sent, QStringList({"1053"}));
    // The amount keeps its sign here, unlike in a withdrawal: "12,345.50" becomes "12345.50".
    EXPECT_EQ(Text(host_.last.amount, 16), "12345.50");
    EXPECT_EQ(static_cast<int>(host_.last.serialNo), 3001); // a packed field, read by value
    EXPECT_EQ(Text(host_.last.bookingDate, 9), "20240104");
}

TEST_F(PreServiceTest, ResultMessagesQueryAgainOnAcceptance) {
    QObject other;
    // A message whose tag is not the current one is ignored: it brings neither a box nor a query.
    // Of the two that count, 5 reports success and queries again, while 2 only shows an error.
    WindowMessages::post(&dialog_, MsgBookingResult, CodecSettings::messageTag() + 1, 1);
    WindowMessages::post(&dialog_, MsgBookingResult, CodecSettings::messageTag(), 5);
    WindowMessages::post(&dialog_, MsgBookingResult, CodecSettings::messageTag(), 2);
    // Posted messages wait in the queue until events are processed, and the boxes then follow the
    // order of posting.
    QApplication::processEvents();
    EXPECT_EQ(host_.sent, QStringList({"1525 20240105-20240105"}));
    EXPECT_EQ(shownTexts(*boxes_), QStringList({"预约作废成功！", "预约登记失败！"}));
    EXPECT_EQ(boxes_->shown()[1].icon, MessageIcon::Error);
}

TEST_F(PreServiceTest, ClearingKeepsTheValidDate) {
    Choose(dialog_, "cbbFundPretype", 1);
    Child<QDateEdit>(dialog_, "dtpDtpBaspeakFundEndDate")->setDate(QDate(2024, 3, 1));
    // This moves the valid date to 19 February, 30 days on, so 1 March has to be set once more
    // afterwards.
    Child<QDateEdit>(dialog_, "dtpDtpBaspeakFundPreDate")->setDate(QDate(2024, 1, 20));
    Child<QDateEdit>(dialog_, "dtpDtpBaspeakFundEndDate")->setDate(QDate(2024, 3, 1));
    Click(dialog_, "btnBtnBaspeakFundCancel");
    EXPECT_EQ(Child<QComboBox>(dialog_, "cbbFundPretype")->currentIndex(), -1);
    EXPECT_EQ(Child<QDateEdit>(dialog_, "dtpDtpBaspeakFundPreDate")->date(), QDate(2024, 1, 5));
    // The booking date went back to today without pulling the valid date along; otherwise 4
    // February would stand here.
    EXPECT_EQ(Child<QDateEdit>(dialog_, "dtpDtpBaspeakFundEndDate")->date(), QDate(2024, 3, 1));
}

// The amount field takes only digits, yet the dialog's keys still work from it, with or
// without a booking type chosen; Esc is the clearing button's key, and the window stays.
TEST_F(PreServiceTest, TabShiftTabAndEscWorkFromTheAmountField) {
    dialog_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    auto* amount = Child<QLineEdit>(dialog_, "edtBaspeakFundBalance");
    auto* type = Child<QComboBox>(dialog_, "cbbFundPretype");
    // `focused` names the widget that must hold the focus after the key. Return moves on just as
    // Tab does, while Esc leaves the focus in place and empties the field.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focused;
        const char* amountAfter;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, "dtpDtpBaspeakFundPreDate", "100.5"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "cbbBankAccount", "100.5"},
        {Qt::Key_Return, Qt::NoModifier, "dtpDtpBaspeakFundPreDate", "100.5"},
        {Qt::Key_Escape, Qt::NoModifier, "edtBaspeakFundBalance", ""},
    };
    for (const auto& c : cases) {
        Choose(dialog_, "cbbFundPretype", 1);
        // The cases before Esc leave "100.5" in the field, and new keys would be added to it.
        amount->clear();
        amount->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), amount);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1a00.5"));
        EXPECT_EQ(amount->text(), QStringLiteral("100.5"));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_TRUE(dialog_.isVisible()) << c.focused;
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.amountAfter)) << c.focused;
        EXPECT_EQ(type->currentIndex(), c.key == Qt::Key_Escape ? -1 : 1) << c.focused;
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.focused;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focused));
    }
}

// Esc clears the form in either language, and an Esc that closes an open list closes only
// the list: what was typed stays.
class PreServiceInLanguages : public LanguageFolder {};

TEST_F(PreServiceInLanguages, EscClearsTheFormUnlessItClosesAList) {
    for (int language : {2052, 1033}) {
        SCOPED_TRACE(language);
        // An assertion that fails inside prepare only leaves prepare itself; this wrapper makes it
        // end the test as well.
        ASSERT_NO_FATAL_FAILURE(prepare(language, true));
        BookingHost host;
        // Created after prepare, so that the dialog is built with this round's language in place.
        TfrmPreService dialog(host, host);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* amount = Child<QLineEdit>(dialog, "edtBaspeakFundBalance");
        auto* type = Child<QComboBox>(dialog, "cbbFundPretype");

        Choose(dialog, "cbbFundPretype", 1);
        amount->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
        type->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(type->view()->isVisible());
        // The key goes to the open list's view, which must use it up. If it reached the dialog,
        // the type and the amount would be cleared.
        QTest::keyClick(type->view(), Qt::Key_Escape);
        EXPECT_FALSE(type->view()->isVisible());
        EXPECT_EQ(type->currentIndex(), 1);
        EXPECT_EQ(amount->text(), QStringLiteral("100"));

        amount->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(type->currentIndex(), -1);
        EXPECT_EQ(amount->text(), QString());
        dialog.close();
        // Ends this round before prepare runs for the next language. The framework calls TearDown
        // once more after the test body.
        TearDown();
    }
}
