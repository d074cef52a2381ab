/*
 * Drives the main window by mouse and keys against a test peer that keeps its own bank books, and
 * checks both what the user sees and what the peer recorded. Each test logs in first, then works
 * widgets found by object name and pumps events until an answer shows in a grid, a box or a
 * window. Answerers for modal dialogs are set up before the menu item that opens them, and their
 * lambdas run while the dialog is open. Message texts gather in the fixture's boxes, so a test can
 * look for them after the dialog has gone.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "BankTransferPage.h"
#include "EventPump.h"
#include "FixedText.h"
#include "KeyStrokes.h"
#include "MainAccountServices.h"
#include "MainBankServices.h"
#include "MainMenus.h"
#include "MainWindowTimers.h"
#include "PeerLoginFixture.h"
#include "ScriptedFileDialogService.h"
#include "SettlementBillPage.h"
#include "ShownBoxes.h"
#include "StringGrid.h"
#include "TToolKit.h"
#include "TfrmPreService.h"
#include "TfrmQueryBill.h"
#include "TradeQueryPages.h"

namespace {

// Looks the widget up by object name and type together, so a name on a widget of another type
// counts as missing. A miss is recorded with the name and gives null; EXPECT is used because
// gtest's ASSERT cannot stand in a function that returns a value.
template <typename Widget> Widget* Child(QWidget& parent, const char* name) {
    auto* child = parent.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Click(QWidget& parent, const char* name) {
    QTest::mouseClick(Child<QPushButton>(parent, name), Qt::LeftButton);
}

// Empties the field first, so that the text replaces what was there, then sends it key by key so
// that the field's own key handling runs as for a user.
void Type(QWidget& parent, const char* name, const QString& text) {
    auto* edit = Child<QLineEdit>(parent, name);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// A click on a data row of a grid.
void ClickRow(StringGrid& grid, int row) {
    // Grid rows count the header and model rows do not: grid row 1 is model row 0. The rectangle
    // is in viewport coordinates, which is why the click goes to the viewport and not to the grid.
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, 0)); // row 0 is the header
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

// Whatever happens in a dialog's answer, the dialog ends with it.
struct ExitOnLeave {
    QWidget& dialog;
    ~ExitOnLeave() { Click(dialog, "btnExit"); }
};

class AccountWithPeer : public PeerLoginTest {
protected:
    // Reads the peer's own books, not the window, and only for account 80001. An unknown bank
    // gives -1, which still fails the transfer test: -1 before and -1 after do not differ by 1000.
    double BankBalance(const char* bankNo) const {
        for (const PeerBank::Bank& bank : peer->bank().banks)
            if (bank.fundAccount == "80001" && bank.bankNo == bankNo)
                return bank.balance;
        return -1;
    }
    // The fund page's fetchable money as shown.
    QString FundPageFetch(TfrmMain& window, const QString& before) {
        TradeQueryPages* pages = window.TradePages();
        // Leaving for another page first makes the next call a real page change even when the fund
        // page is already the current one.
        pages->setCurrentIndex(TradeQueryPages::PageQueryCurrent);
        pages->setCurrentIndex(TradeQueryPages::PageQueryFund);
        StringGrid* funds = pages->TradeGrid(QStringLiteral("AdvGridQueryFund"));
        // cell takes the column first, so this is column 1 of row 4. The wait passes over an empty
        // cell and over the old figure given in before; an empty before accepts the first figure
        // that comes. A timeout is not reported here: the cell is returned as it stands and the
        // caller's comparison decides.
        pumpEventsUntil(
            [&] { return funds->cell(1, 4) != before && !funds->cell(1, 4).isEmpty(); });
        return funds->cell(1, 4);
    }

    // Stands in for the file dialog during one test, since gtest builds a new fixture for each. A
    // path must be queued before the click that asks for a file.
    ScopedService<FileDialogService, ScriptedFileDialogService> files;
};

} // namespace

TEST_F(AccountWithPeer, TransfersInAndOutMoveTheFundsAndTheBankBalance) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    EXPECT_EQ(certificate.Answered(), 1);
    const QString fetchBefore = FundPageFetch(window, QString());
    const double bankBefore = BankBalance("0102");

    window.TradePages()->setCurrentIndex(TradeQueryPages::PageBankReq);
    BankTransferPage& page = *window.bank()->page();
    auto* banks = Child<QComboBox>(page, "cbbBankID");
    ASSERT_TRUE(pumpEventsUntil([&] { return banks->count() == 2; })) << Diagnosis();
    EXPECT_EQ(banks->itemText(0), QStringLiteral("0102 工商银行"));
    EXPECT_EQ(Child<QComboBox>(page, "cbbBankBusiFlag")->currentText(),
              QStringLiteral("01 银转期"));

    // Bank to futures: the bank's password.
    Type(page, "edtBankPass", QStringLiteral("888888"));
    Type(page, "edtZzBalance", QStringLiteral("1000"));
    Type(page, "edtZzConfirmBalance", QStringLiteral("1000"));
    Click(page, "btnBankReq");
    StringGrid* requests = window.TradePages()->TradeGrid(QStringLiteral("AdvGridBankReq"));
    // Row 0 is the header, so a result above 0 means a data row was found. The peer's balance is
    // read only after this row shows, when the transfer has been answered.
    ASSERT_TRUE(pumpEventsUntil([&] { return RowHolding(*requests, "TransName", "银行转存") > 0; }))
        << Diagnosis();
    EXPECT_DOUBLE_EQ(BankBalance("0102"), bankBefore - 1000);

    // Futures to bank: the fund password.
    auto* kind = Child<QComboBox>(page, "cbbBankBusiFlag");
    // The kind is changed by a key because QComboBox emits its activated signals for user input,
    // not for setCurrentIndex. One step down leads from 银行转存 to 银行转取.
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down);
    Type(page, "edtFundPass", QStringLiteral("222222"));
    Type(page, "edtZzBalance", QStringLiteral("250.5"));
    Type(page, "edtZzConfirmBalance", QStringLiteral("250.5"));
    Click(page, "btnBankReq");
    ASSERT_TRUE(pumpEventsUntil([&] { return RowHolding(*requests, "TransName", "银行转取") > 0; }))
        << Diagnosis();
    EXPECT_DOUBLE_EQ(BankBalance("0102"), bankBefore - 1000 + 250.5);

    // The earlier figure is passed in so that the wait does not take it for the new one. The
    // futures side gains 1000 and loses 250.5, a net 749.5, the mirror of the bank's change.
    const QString fetchAfter = FundPageFetch(window, fetchBefore);
    const double before = TToolKit::ParseAmount(fetchBefore.toStdString());
    EXPECT_NEAR(TToolKit::ParseAmount(fetchAfter.toStdString()), before + 749.5, 0.001)
        << fetchBefore.toStdString() << " " << fetchAfter.toStdString();
    // The silent certificate check ran before each transfer with the kept key password.
    EXPECT_TRUE(peer->WaitForRequests(1011, 2, std::chrono::milliseconds(0)));
}

TEST_F(AccountWithPeer, ABookingIsMadeAndCancelled) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    QString serial;
    // Has to exist before the menu item is chosen: the dialog has been answered by the time
    // ChooseMenuItem returns, and serial is read right after that.
    DialogAnswerer booking(QStringLiteral("frmPreService"), [&](QWidget& dialog) {
        // Declared first so that the early returns below also press the exit button. After such a
        // return serial can still be empty, which the test reports once the dialog is closed.
        const ExitOnLeave leave{dialog};
        auto* type = Child<QComboBox>(dialog, "cbbFundPretype");
        type->setFocus();
        QTest::keyClick(type, Qt::Key_PageDown); // 手工转账: the futures bank accounts
        auto* banks = Child<QComboBox>(dialog, "cbbFundPreBankList");
        if (!pumpEventsUntil([&] { return banks->count() == 2; }))
            return;
        // The bank shown first lists its account without being chosen again.
        auto* accounts = Child<QComboBox>(dialog, "cbbBankAccount");
        EXPECT_EQ(banks->currentText().left(4), QStringLiteral("0102"));
        EXPECT_EQ(accounts->currentText(), QStringLiteral("6222020200112233"));
        banks->setFocus();
        QTest::keyClick(banks, Qt::Key_PageDown); // the second bank, 建设银行
        // Read straight after the key with no pumping, so choosing a bank must list its accounts
        // at once.
        EXPECT_EQ(accounts->count(), 2);
        Type(dialog, "edtBaspeakFundBalance", QStringLiteral("800"));
        Type(dialog, "edtEdtBaspeakFundRemark", QStringLiteral("demo"));
        Click(dialog, "btnBtnBaspeakFundOk");
        auto& grid = *Child<StringGrid>(dialog, "AdvGridPreService");
        if (!pumpEventsUntil([&] { return RowHolding(grid, "Remark", "demo") > 0; }))
            return;
        // The serial number is taken before the cancel, as it is the key that later finds this
        // booking in the peer's books.
        const int row = RowHolding(grid, "Remark", "demo");
        serial = grid.cell(grid.columnByName(QStringLiteral("SerialNo")), row).trimmed();
        ClickRow(grid, row);
        // The answer is queued before the click because the confirmation is asked while the click
        // is being handled.
        boxes->queueAnswer(MessageResult::Yes);
        Click(dialog, "btnDropPreService");
        pumpEventsUntil(
            [&] { return shownTexts(*boxes).contains(QStringLiteral("预约作废成功！")); });
    });
    ASSERT_TRUE(ChooseMenuItem(window, "mniNPreService"));
    EXPECT_EQ(booking.Answered(), 1);
    EXPECT_TRUE(shownTexts(*boxes).contains(QStringLiteral("预约登记成功！"))) << Diagnosis();
    EXPECT_TRUE(shownTexts(*boxes).contains(QStringLiteral("预约作废成功！"))) << Diagnosis();
    ASSERT_FALSE(serial.isEmpty());
    const PeerBank::Booking* made = nullptr;
    for (const PeerBank::Booking& b : peer->bank().bookings)
        if (QString::number(b.serialNo) == serial)
            made = &b;
    ASSERT_NE(made, nullptr);
    // The peer's record shows the cancel reached it, that the typed 800 went out as an amount with
    // two decimals, and that the bank is the second one chosen by key, not the 0102 shown first.
    EXPECT_EQ(made->treatStatus, "3");
    EXPECT_EQ(made->maxBalance, "800.00");
    EXPECT_EQ(made->bankNo, "0104");
    EXPECT_EQ(window.bank()->bookingWindow(), nullptr);
}

// The transfer page refreshes itself and hands its banks to the booking window over it. The
// window opened after the login with no type chosen keeps its bank box empty through that, and
// each type chosen by the keys lists its banks, the first chosen with its account.
TEST_F(AccountWithPeer, TheBookingWindowListsTheBanksOfTheTypeChosenByTheKeys) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageBankReq);
    auto* transferBanks = Child<QComboBox>(*window.bank()->page(), "cbbBankID");
    ASSERT_TRUE(pumpEventsUntil([&] { return transferBanks->count() == 2; })) << Diagnosis();
    window.Timers().tmrRefresh().setInterval(10); // the page's refresh comes within moments
    // Counts the transfer page's bank queries that the peer has received. A count that grows while
    // the booking window is open proves that the page refreshed underneath it.
    const auto transferQueries = [&] {
        int count = 0;
        for (const TestPeer::Request& request : peer->Received())
            count += request.functionNo == 1012 ? 1 : 0;
        return count;
    };
    // The rows stand in the order of the type box: each PageDown moves one type on, starting from
    // no choice at all.
    const struct {
        const char* type;
        QStringList banks;
    } types[] = {
        {"手工转账", {"0102 工商银行", "0104 建设银行"}},
        {"银期转账", {"0102 工商银行", "0103 农业银行"}},
        {"电子入金", {"0102 工商银行", "0104 建设银行"}},
    };
    DialogAnswerer booking(QStringLiteral("frmPreService"), [&](QWidget& dialog) {
        const ExitOnLeave leave{dialog};
        auto* type = Child<QComboBox>(dialog, "cbbFundPretype");
        auto* banks = Child<QComboBox>(dialog, "cbbFundPreBankList");
        auto* accounts = Child<QComboBox>(dialog, "cbbBankAccount");
        const int asked = transferQueries();
        EXPECT_TRUE(pumpEventsUntil([&] { return transferQueries() > asked; }));
        EXPECT_EQ(type->currentIndex(), -1);
        EXPECT_EQ(banks->count(), 0) << banks->currentText().toStdString();
        EXPECT_EQ(accounts->count(), 0);
        type->setFocus();
        for (const auto& t : types) {
            SCOPED_TRACE(t.type);
            KeyStrokes::pressKey(dialog, Qt::Key_PageDown);
            EXPECT_EQ(type->currentText(), QString::fromUtf8(t.type));
            EXPECT_TRUE(pumpEventsUntil([&] { return banks->count() == t.banks.size(); }));
            QStringList listed;
            for (int row = 0; row < banks->count(); ++row)
                listed << banks->itemText(row);
            EXPECT_EQ(listed, t.banks);
            EXPECT_EQ(banks->currentIndex(), 0);
            EXPECT_EQ(accounts->currentText(), QStringLiteral("6222020200112233"));
        }
    });
    ASSERT_TRUE(ChooseMenuItem(window, "mniNPreService"));
    EXPECT_EQ(booking.Answered(), 1);
}

TEST_F(AccountWithPeer, TheUnconfirmedBillIsShownSavedPrintedAndConfirmed) {
    ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_TEST_PRINTER), inProgram("Printer.so")));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    // The bill window comes up by itself after the login, so the pointer may still be null during
    // the first checks.
    ASSERT_TRUE(pumpEventsUntil([&] {
        TfrmQueryBill* bill = window.account()->recentBillWindow();
        return bill && bill->isVisible();
    })) << Diagnosis();
    TfrmQueryBill& bill = *window.account()->recentBillWindow();
    // Three parts joined in order.
    EXPECT_TRUE(bill.billText().startsWith(QStringLiteral("                    交易结算单(盯市)")));
    EXPECT_TRUE(bill.billText().endsWith(QStringLiteral("开")) ||
                bill.billText().contains(QStringLiteral("m2501")));
    // split gives one piece more than there are line breaks, so 18 pieces mean 17 breaks; a break
    // lost or added where the parts join would change the count.
    EXPECT_EQ(bill.billText().split(QLatin1Char('\n')).size(), 18);
    // One request for each of the three parts. The zero wait means that they must have arrived
    // already.
    EXPECT_TRUE(peer->WaitForRequests(1521, 3, std::chrono::milliseconds(0)));

    const QString saved = inProgram(QStringLiteral("saved.txt"));
    files->queueAnswer(saved);
    Click(bill, "btnSaveAs");
    EXPECT_EQ(readGbk(saved), readGbk(window.account()->billPage()->billFile()));

    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryBill);
    Click(*window.account()->billPage(), "btnPrint");
    // The test printer's output file ends with the path it was given, which must be bill.prn in
    // the account's own folder.
    QFile printed(inProgram(QStringLiteral("printed.txt")));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << Diagnosis();
    EXPECT_TRUE(printed.readAll().trimmed().endsWith(
        QDir(window.Session().AccountFolder()).filePath(QStringLiteral("bill.prn")).toLocal8Bit()));

    // The flag is checked on both sides of the click, so the 0 afterwards can only come from the
    // confirmation. Nothing is pumped in between: the click itself must close the window, send the
    // request and clear the flag.
    EXPECT_EQ(window.Session().OperatorText(OperatorField::TabConfirmFlag), "1");
    Click(bill, "btnConfirm");
    EXPECT_FALSE(bill.isVisible());
    EXPECT_TRUE(peer->WaitForRequests(1008, 1, std::chrono::milliseconds(0)));
    EXPECT_EQ(window.Session().OperatorText(OperatorField::TabConfirmFlag), "0");
}

TEST_F(AccountWithPeer, AChangedTradePasswordIsTheOneTheNextLoginNeeds) {
    {
        // The inner block ends this window and its session before the next login begins.
        TfrmMain window;
        ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
        DialogAnswerer change(QStringLiteral("frmChangePass"), [](QWidget& dialog) {
            Type(dialog, "edtOldPass", QStringLiteral("111111"));
            Type(dialog, "edtNewPass", QStringLiteral("a1b2c3"));
            Type(dialog, "edtConfirmPass", QStringLiteral("a1b2c3"));
            Click(dialog, "btnOK");
        });
        ASSERT_TRUE(ChooseMenuItem(window, "NChangePass"));
        ASSERT_EQ(change.Answered(), 1);
        EXPECT_TRUE(shownTexts(*boxes).contains(QStringLiteral("密码修改成功！请牢记新密码！")))
            << Diagnosis();
        EXPECT_EQ(FixedText::read(window.Session().UserInfo().password), "a1b2c3");
    }
    // The success box from the password change is already in the list, so the refusal is
    // recognised by the list growing, not by its being non-empty.
    const std::size_t shown = boxes->shown().size();
    TfrmMain refused;
    // The predicate replaces the usual end of the wait: LogIn succeeds here when a new box
    // appears, and the refusal itself is checked below.
    ASSERT_TRUE(LogIn(refused, QStringLiteral("80001"), QStringLiteral("111111"),
                      [&](const TfrmLogin&) { return boxes->shown().size() > shown; }))
        << Diagnosis();
    EXPECT_FALSE(refused.Session().IsLoggedIn());
    EXPECT_TRUE(boxes->shown().back().text.startsWith(QStringLiteral("交易密码错误")));
    TfrmMain accepted;
    EXPECT_TRUE(LogIn(accepted, QStringLiteral("80001"), QStringLiteral("a1b2c3"))) << Diagnosis();
    EXPECT_TRUE(accepted.Session().IsLoggedIn());
}

TEST_F(AccountWithPeer, TheScreenLocksAndOpensWithTheTradingPassword) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    // Starts false, so the test also fails if the lock dialog never opens.
    bool hiddenWhileLocked = false;
    DialogAnswerer unlock(QStringLiteral("frmLock"), [&](QWidget& lock) {
        hiddenWhileLocked = !window.isVisible() && window.IsScreenLocked();
        QTest::keyClicks(Child<QLineEdit>(lock, "edtPassword"), QStringLiteral("000000"));
        Click(lock, "btnOK");
        // The wrong password is cleared before the right one is typed, so that the two cannot run
        // together as 000000111111.
        Child<TPasswordEdit>(lock, "edtPassword")->setValue(QString());
        QTest::keyClicks(Child<QLineEdit>(lock, "edtPassword"), QStringLiteral("111111"));
        Click(lock, "btnOK");
    });
    ASSERT_TRUE(ChooseMenuItem(window, "NLockScreen"));
    EXPECT_EQ(unlock.Answered(), 1);
    EXPECT_TRUE(hiddenWhileLocked);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsScreenLocked());
    EXPECT_TRUE(window.ExitConfirmation());
    // Exactly one error box: the first password was refused and the second was not.
    EXPECT_EQ(shownTexts(*boxes).count(QStringLiteral("密码错误！")), 1);
}
