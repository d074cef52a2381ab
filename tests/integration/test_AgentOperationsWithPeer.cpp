#include <algorithm>
#include <map>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

#include "AgentWindowTest.h"
#include "ElidedLabel.h"
#include "EventPump.h"
#include "GridsWhole.h"
#include "MainMenus.h"
#include "PartsWhole.h"
#include "PeerLoginFixture.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "WholeInSight.h"

namespace {

// The demo agent works its clients' orders and positions from the agent window that the
// program loaded: a group order, a cancel-and-replace of its batch driven by the members'
// status returns, a quick close and a lock of members' positions, each reaching the peer
// through the program's links.
class AgentOperationsWithPeer : public AgentWindowTest {
protected:
    // The copper group (by total; members' values 1, 2 and 3) ordered from a verified
    // agent window while the peer fails as `faults` say; the window waits 1.5 s for an
    // order's answer.
    void PlaceCopperGroupOrderUnder(TfrmMain& window, const TestPeer::Faults& faults) {
        PlaceGroupOrderUnder(window, faults, "2 ", QStringLiteral("75000"), QStringLiteral("12"));
    }
    void PlaceGroupOrderUnder(TfrmMain& window, const TestPeer::Faults& faults, const char* group,
                              const QString& price, const QString& lots) {
        window.SetOrderAnswerTimeout(1500);
        OpenVerifiedAgentWindow(window);
        if (HasFatalFailure())
            return;
        peer->SetFaults(faults);
        PlaceGroupOrder(group, QStringLiteral("cu2501"), price, lots);
    }

    // A verified window's copper group order of 12 lots at 75000, resting, its batch on the
    // first row and chosen.
    void RestingCopperBatch(TfrmMain& window) {
        OpenVerifiedAgentWindow(window);
        if (HasFatalFailure())
            return;
        PlaceGroupOrder("2 ", QStringLiteral("cu2501"), QStringLiteral("75000"),
                        QStringLiteral("12"));
        if (HasFatalFailure())
            return;
        auto* batches = Child<StringGrid>("AdvGridEntrust");
        ASSERT_TRUE(pumpEventsUntil([&] { return Cell(*batches, "BatchNo", 1) == u"501"; }));
        ClickRow(*batches, 1);
    }

    // The first row's batch replaced at the price, through its pop-up menu and dialog.
    void ReplaceFirstBatchAt(const QString& price) {
        DialogAnswerer replace(QStringLiteral("frmModiPrice"), [&](QWidget& dialog) {
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnModiPriceOk"));
            EXPECT_TRUE(pumpEventsUntil([&] { return ok->isEnabled(); }));
            Retype(dialog.findChild<QLineEdit*>(QStringLiteral("edtPrice")), price);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        ClickPopupItem(*Child<StringGrid>("AdvGridEntrust"), 1, "mniNCancelModi");
        if (HasFatalFailure())
            return;
        ASSERT_EQ(replace.Answered(), 1);
    }

    // The verified agent window, the login's messages seen, and the mini window opened from
    // it by its button.
    void OpenMiniOverVerifiedAgentWindow(TfrmMain& window) {
        OpenVerifiedAgentWindowPastMessages(window);
        if (HasFatalFailure())
            return;
        OpenMiniWindowByItsButton(window);
    }

    // The sugar group (by base, 80001 and 80002) ordered at 5900: 80001's order goes, 80002
    // has no Zhengzhou trading code and is refused, as the return line tells.
    void PlaceSugarOrderRefusedFor80002(const TfrmMain& window) {
        PlaceGroupOrder("1 ", QStringLiteral("SR2501"), QStringLiteral("5900"),
                        QStringLiteral("1"));
        if (HasFatalFailure())
            return;
        const QLabel* returns = window.Status()->pnlReturnMsg();
        ASSERT_TRUE(pumpEventsUntil([&] {
            return returns->text().contains(QStringLiteral("80002"));
        })) << returns->text().toStdString();
    }

    // The copper group ordered by the keyboard alone, each key sent where the cursor
    // stands: the contract and Enter, side and open/close as they are, a price other than
    // the one the contract answer presets, the lots, and the order button. The members are
    // booked at the typed price.
    void KeyboardGroupOrder() {
        auto* groups = Child<QComboBox>("cbbGroupList");
        ChooseByKeys(groups, QStringLiteral("2 "));
        ASSERT_TRUE(groups->currentText().startsWith(QStringLiteral("2 ")));
        QTest::keyClick(groups, Qt::Key_Return);
        auto* code = Child<QComboBox>("cbbEntrustCode");
        ASSERT_EQ(QApplication::focusWidget(), code)
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "none");
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cu2501"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto* price = Child<QLineEdit>("edtEntrustPrice");
        ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); })) << Diagnosis();
        const QString preset = price->text();
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, price);
        // The preset price does not look like where the next keys go.
        EXPECT_FALSE(ShowsSelection(*price)) << "the price looks like the field being typed "
                                                "into while the cursor is in "
                                             << at->objectName().toStdString();
        for (int i = 0; i < 3 && QApplication::focusWidget() != price; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), price);
        EXPECT_TRUE(ShowsSelection(*price));
        const QString typed =
            preset == QStringLiteral("74990") ? QStringLiteral("74980") : QStringLiteral("74990");
        QTest::keyClicks(QApplication::focusWidget(), typed);
        EXPECT_EQ(price->text(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), Child<QLineEdit>("edtEntrustAmount"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), Child<QPushButton>("btnEntrust"));
        DialogAnswerer preview(QStringLiteral("frmEntrustDetail"), [](QWidget& dialog) {
            auto* grid = dialog.findChild<StringGrid*>(QStringLiteral("AdvGridDetail"));
            pumpEventsUntil([&] { return grid->rowCount() == 4 && !grid->cell(3, 3).isEmpty(); });
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")),
                              Qt::LeftButton);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        const std::pair<const char*, long long> shares[] = {
            {"80001", 1}, {"80002", 2}, {"80003", 3}};
        ASSERT_TRUE(pumpEventsUntil([&] {
            return std::all_of(std::begin(shares), std::end(shares),
                               [&](const auto& share) { return !EntrustsOf(share.first).empty(); });
        })) << Diagnosis();
        for (const auto& [account, lots] : shares) {
            const auto book = EntrustsOf(account);
            ASSERT_EQ(book.size(), 1u) << account;
            EXPECT_EQ(book[0].code, "cu2501") << account;
            EXPECT_EQ(book[0].price, typed.toDouble()) << account;
            EXPECT_EQ(book[0].lots, lots) << account;
        }
    }
};

TEST_F(AgentOperationsWithPeer, GroupOrderReplaceQuickCloseAndLockOfMembersThroughTheProgram) {
    TfrmMain window;
    // 80003's password in the agent's list is outdated: the agent types the right one,
    // and every client is verified and registered for its returns.
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    auto* pages = Child<QTabWidget>("pgczx");

    // The copper group (by total; members' values 1, 2 and 3): 12 lots of cu2501 at a
    // price below the market, so that the members' orders rest.
    ChooseByKeys(Child<QComboBox>("cbbGroupList"), QStringLiteral("2 "));
    ASSERT_EQ(Child<QComboBox>("cbbGroupList")->currentText(), QStringLiteral("2 铜组"));
    auto* code = Child<QComboBox>("cbbEntrustCode");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("cu2501"));
    QTest::keyClick(code, Qt::Key_Return);
    auto* price = Child<QLineEdit>("edtEntrustPrice");
    ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); })) << Diagnosis();
    Retype(price, QStringLiteral("75000"));
    Retype(Child<QLineEdit>("edtEntrustAmount"), QStringLiteral("12"));
    // The preview, when the settings ask for it, is confirmed once every member is checked.
    DialogAnswerer preview(QStringLiteral("frmEntrustDetail"), [](QWidget& dialog) {
        auto* grid = dialog.findChild<StringGrid*>(QStringLiteral("AdvGridDetail"));
        pumpEventsUntil([&] { return grid->rowCount() == 4 && !grid->cell(3, 3).isEmpty(); });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>("btnEntrust"), Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Logged(QStringLiteral("代理委托下单成功！委托批号：501"));
    })) << Diagnosis()
        << "\n"
        << OrderLog().toStdString() << "\nhint " << window.EntrustHintText().toStdString();
    ASSERT_TRUE(peer->WaitForRequests(1026, 1, 0ms));
    const std::pair<const char*, long long> shares[] = {{"80001", 2}, {"80002", 4}, {"80003", 6}};
    std::vector<int> placed;
    for (const auto& [account, lots] : shares) {
        const auto book = EntrustsOf(account);
        ASSERT_EQ(book.size(), 1u) << account;
        EXPECT_EQ(book[0].lots, lots) << account;
        placed.push_back(book[0].entrustNo);
    }
    // Each member's status return reached the agent window through the program.
    for (const int number : placed)
        EXPECT_TRUE(pumpEventsUntil([&] {
            return Logged(QStringLiteral("委托号：[%1] 下单成功").arg(number));
        })) << number
            << "\n"
            << OrderLog().toStdString();

    // The batch is replaced at 75010: each member's order is cancelled, and once its
    // cancel return arrives the released lots go out again at the new price.
    auto* batches = Child<StringGrid>("AdvGridEntrust");
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Cell(*batches, "BatchNo", 1) == QLatin1String("501");
    })) << Diagnosis();
    ClickRow(*batches, 1);
    auto* details = Child<StringGrid>("AdvGridEntrustDetail");
    ASSERT_TRUE(pumpEventsUntil([&] { return details->rowCount() == 4; })) << Diagnosis();
    int replaceDialogs = 0;
    DialogAnswerer replace(QStringLiteral("frmModiPrice"), [&](QWidget& dialog) {
        ++replaceDialogs;
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnModiPriceOk"));
        auto* rows = dialog.findChild<StringGrid*>(QStringLiteral("advGridDetials"));
        EXPECT_TRUE(pumpEventsUntil([&] { return ok->isEnabled(); }));
        EXPECT_EQ(rows->rowCount(), 4);
        Retype(dialog.findChild<QLineEdit*>(QStringLiteral("edtPrice")), QStringLiteral("75010"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const QPoint at = CellAt(*batches, 1);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, batches->viewport()->mapToGlobal(at));
    QApplication::sendEvent(batches->viewport(), &menuEvent);
    auto* menu = Child<QMenu>("pmLinkEntrust");
    ASSERT_TRUE(pumpEventsUntil([&] { return menu->isVisible(); }));
    auto* replaceItem = Child<QAction>("mniNCancelModi");
    ASSERT_TRUE(replaceItem->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(replaceItem).center());
    ASSERT_EQ(replaceDialogs, 1);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Logged(QStringLiteral("[代理委托|撤单改价]下单成功！委托批号：501"), 3);
    })) << OrderLog().toStdString();
    std::size_t replacements = 0;
    for (const auto& request : peer->Received())
        replacements += request.functionNo == 1062 ? 1 : 0;
    EXPECT_EQ(replacements, 3u) << "each cancelled order is replaced once";
    for (std::size_t i = 0; i < std::size(shares); ++i) {
        const auto& [account, lots] = shares[i];
        const auto book = EntrustsOf(account);
        ASSERT_EQ(book.size(), 2u) << account;
        EXPECT_EQ(book[0].entrustNo, placed[i]);
        EXPECT_EQ(book[0].withdrawn, lots) << account;
        EXPECT_EQ(book[1].lots, lots) << account;
        EXPECT_DOUBLE_EQ(book[1].price, 75010) << account;
        EXPECT_EQ(book[1].status, '2') << account;
        // The order log is written on a thread of its own.
        EXPECT_TRUE(pumpEventsUntil([&] {
            return Logged(QStringLiteral("委托号：[%1] 撤单成功").arg(placed[i]));
        })) << account
            << "\n"
            << OrderLog().toStdString();
    }
    EXPECT_EQ(OrderLog().count(QStringLiteral("等待原委托")), 0);

    // A member's position on the query page: 80002's two copper lots opened today are
    // closed at once, after the confirmation.
    ClickTab(pages, Child<QWidget>("tsQuery"));
    auto* sheets = Child<QTabWidget>("pgcQuery");
    QTest::mouseClick(sheets->tabBar(), Qt::LeftButton, {}, sheets->tabBar()->tabRect(2).center());
    auto* clients = Child<StringGrid>("AdvGridClientForQry");
    auto* holds = Child<StringGrid>("AdvGridQueryHold");
    const auto chooseClient = [&](const char* account, const char* contract) {
        int row = 1;
        while (row < clients->rowCount() && clients->cell(0, row) != QLatin1String(account))
            ++row;
        ASSERT_LT(row, clients->rowCount()) << account;
        ClickRow(*clients, row);
        ASSERT_TRUE(pumpEventsUntil([&] {
            return Cell(*holds, "ContractCode", 1) == QLatin1String(contract);
        })) << account
            << " " << holds->csvLines().join(QLatin1Char('|')).toStdString();
        ClickRow(*holds, 1);
    };
    chooseClient("80002", "cu2501");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Cell(*holds, "TotalEnable", 1), QStringLiteral("2"));
    int confirmations = 0;
    DialogAnswerer confirm(QStringLiteral("frmHoldDone"), [&](QWidget& dialog) {
        ++confirmations;
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>("btnQuickDrop"), Qt::LeftButton);
    EXPECT_EQ(confirmations, 1);
    ASSERT_TRUE(pumpEventsUntil([&] { return EntrustsOf("80002").size() == 3; }))
        << OrderLog().toStdString();
    const auto closed = EntrustsOf("80002").back();
    EXPECT_EQ(closed.bs, "2");
    EXPECT_EQ(closed.kp, "4");
    EXPECT_EQ(closed.lots, 2);

    // 80001's two long soybean-meal lots are locked by opening two short ones.
    chooseClient("80001", "m2501");
    if (HasFatalFailure())
        return;
    int lockDialogs = 0;
    DialogAnswerer lock(QStringLiteral("frmLockHold"), [&](QWidget& dialog) {
        ++lockDialogs;
        auto* grid = dialog.findChild<StringGrid*>(QStringLiteral("AdvGrid_LockHold"));
        ASSERT_TRUE(
            pumpEventsUntil([&] { return grid->cell(1, 1).trimmed() == QLatin1String("2"); }));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellAt(*grid, 1, 1));
        auto* lockPrice = dialog.findChild<QLineEdit*>(QStringLiteral("edtEntrustPrice"));
        ASSERT_TRUE(pumpEventsUntil([&] { return !lockPrice->text().isEmpty(); }));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edtEntrustAmount"))->text(),
                  QStringLiteral("2"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>("btnLockHold"), Qt::LeftButton);
    EXPECT_EQ(lockDialogs, 1);
    ASSERT_TRUE(pumpEventsUntil([&] { return EntrustsOf("80001").size() == 3; }))
        << OrderLog().toStdString();
    const auto locking = EntrustsOf("80001").back();
    EXPECT_EQ(locking.code, "m2501");
    EXPECT_EQ(locking.bs, "2");
    EXPECT_EQ(locking.kp, "1");
    EXPECT_EQ(locking.lots, 2);
    EXPECT_TRUE(pumpEventsUntil([&] { return Logged(QStringLiteral("即将进行锁仓操作")); }))
        << OrderLog().toStdString();

    window.MenuCommand(QStringLiteral("NNormalEntrust"));
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust")), nullptr);
}

TEST_F(AgentOperationsWithPeer, TheReplaceDialogsContractCheckLeavesTheOrderEntryAsItWas) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    PlaceGroupOrder("2 ", QStringLiteral("cu2501"), QStringLiteral("75000"), QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Logged(QStringLiteral("代理委托下单成功！委托批号：501"));
    })) << Diagnosis();
    // After the order the entry keeps its contract and empties its price and lots; once
    // the contract box is left it checks its contract again and takes the last price.
    auto* price = Child<QLineEdit>("edtEntrustPrice");
    auto* lots = Child<QLineEdit>("edtEntrustAmount");
    auto* code = Child<QComboBox>("cbbEntrustCode");
    ASSERT_EQ(code->currentText(), QStringLiteral("cu2501"));
    auto* batches = Child<StringGrid>("AdvGridEntrust");
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Cell(*batches, "BatchNo", 1) == QLatin1String("501");
    })) << Diagnosis();
    code->setFocus();
    const int checksOfEntry = Received(1002);
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); })) << Diagnosis();
    // Leaving the box and the price link ask one question: a second answer would refill
    // the price the agent empties now.
    EXPECT_EQ(Received(1002), checksOfEntry + 1);
    // The agent empties the price box and goes back to the batch.
    price->setFocus();
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(price, Qt::Key_Backspace);
    ASSERT_TRUE(price->text().isEmpty());
    const int checksBefore = Received(1002);
    ClickRow(*batches, 1);

    // The batch's replace dialog checks the same contract; the agent looks and cancels.
    bool limitsShown = false;
    DialogAnswerer replace(QStringLiteral("frmModiPrice"), [&](QWidget& dialog) {
        auto* upLimit = dialog.findChild<QLabel*>(QStringLiteral("lblUpPrice"));
        limitsShown = pumpEventsUntil([&] { return !upLimit->text().isEmpty(); });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnModiPriceCancel")),
                          Qt::LeftButton);
    });
    ClickPopupItem(*batches, 1, "mniNCancelModi");
    if (HasFatalFailure())
        return;
    ASSERT_EQ(replace.Answered(), 1);
    ASSERT_TRUE(limitsShown) << "the dialog's own check was answered";
    ASSERT_EQ(Received(1002), checksBefore + 1) << "the dialog's check alone";
    EXPECT_TRUE(price->text().isEmpty()) << price->text().toStdString();

    // The agent types lots alone and presses the order button: no price, so nothing goes.
    Retype(lots, QStringLiteral("6"));
    QTest::mouseClick(Child<QPushButton>("btnEntrust"), Qt::LeftButton);
    const QString noPrice = QStringLiteral("请输入委托价格！");
    const auto* returnLine = window.findChild<QLabel*>(QStringLiteral("pnlReturnMsg"));
    const auto refusedOrSent = [&] {
        const auto shown = boxes->shown();
        return Received(1026) > 1 || returnLine->text() == noPrice ||
               std::any_of(shown.begin(), shown.end(),
                           [&](const auto& box) { return box.text == noPrice; });
    };
    ASSERT_TRUE(pumpEventsUntil(refusedOrSent)) << Diagnosis();
    EXPECT_EQ(Received(1026), 1);
    for (const char* account : {"80001", "80002", "80003"})
        EXPECT_EQ(EntrustsOf(account).size(), 1u) << account;
}

TEST_F(AgentOperationsWithPeer, TheProgramsRefreshAfterALinkDropReloadsTheAgentsBatchPage) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    PlaceGroupOrder("2 ", QStringLiteral("cu2501"), QStringLiteral("75000"), QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    auto* batches = Child<StringGrid>("AdvGridEntrust");
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Cell(*batches, "BatchNo", 1) == QLatin1String("501");
    })) << Diagnosis();
    EXPECT_EQ(Cell(*batches, "BusinessAmount", 1), QStringLiteral("0"));

    // The market comes down to the batch's price: every member's order fills and the
    // returns reach the window, whose batch page shows what it loaded last.
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 74900));
    const std::pair<const char*, char> filled[] = {{"80001", '8'}, {"80002", '8'}, {"80003", '8'}};
    for (const auto& member : filled)
        ASSERT_TRUE(pumpEventsUntil([&] {
            return EntrustsOf(member.first).at(0).status == member.second;
        })) << member.first;
    ASSERT_TRUE(pumpEventsUntil([&] { return OrderLog().count(QStringLiteral("成交编号")) >= 3; }))
        << OrderLog().toStdString();
    EXPECT_EQ(Cell(*batches, "BusinessAmount", 1), QStringLiteral("0"));

    // The trade link drops and the program links up again: its refresh is the agent
    // window's, which reloads the batch page from the server.
    const int listsBefore = Received(1511);
    peer->DropLinks(false);
    ASSERT_TRUE(pumpEventsUntil([&] { return Received(1511) > listsBefore; })) << Diagnosis();
    EXPECT_TRUE(pumpEventsUntil([&] {
        return Cell(*batches, "BusinessAmount", 1) == QLatin1String("6");
    })) << batches->csvLines().join(QLatin1Char('|')).toStdString();
}

// Every line a group order writes to the order log says something after its time stamp:
// the members' returns whose status has no text of its own (filled) write no line.
TEST_F(AgentOperationsWithPeer, AGroupOrderWritesNoEmptyLineToTheOrderLog) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    PlaceGroupOrder("2 ", QStringLiteral("cu2501"), QStringLiteral("75000"), QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Logged(QStringLiteral("代理委托下单成功！委托批号：501"));
    })) << OrderLog().toStdString();
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 74900));
    for (const char* account : {"80001", "80002", "80003"})
        ASSERT_TRUE(pumpEventsUntil([&] {
            const auto book = EntrustsOf(account);
            return !book.empty() && book[0].status == '8';
        })) << account;
    // The fills' lines come after the members' filled statuses.
    ASSERT_TRUE(pumpEventsUntil([&] { return OrderLog().count(QStringLiteral("成交编号")) >= 3; }))
        << OrderLog().toStdString();
    const QRegularExpression stamp(QStringLiteral("\\d\\d:\\d\\d:\\d\\d \\d{3} ->"));
    int stamped = 0;
    for (const QString& line : OrderLog().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = stamp.match(line);
        if (!match.hasMatch())
            continue;
        ++stamped;
        EXPECT_FALSE(line.mid(match.capturedEnd()).trimmed().isEmpty()) << line.toStdString();
    }
    // The order, its answer, three placed members and three fills at least.
    EXPECT_GE(stamped, 8) << OrderLog().toStdString();
}

TEST_F(AgentOperationsWithPeer, AGroupMemberWithoutTheExchangesTradingCodeIsRefusedAndNamed) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    // The program's own size at its start.
    window.resize(1024, 700);
    // The sugar group (by base, 80001 and 80002): 80002 has no Zhengzhou trading code.
    PlaceGroupOrder("1 ", QStringLiteral("SR2501"), QStringLiteral("5900"), QStringLiteral("1"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Logged(QStringLiteral("代理委托下单成功！委托批号：501"));
    })) << Diagnosis()
        << "\n"
        << OrderLog().toStdString();
    const auto booked = EntrustsOf("80001");
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked.back().code, "SR2501");
    EXPECT_EQ(booked.back().futuresAccount, "ZZ80001");
    EXPECT_EQ(booked.back().lots, 1);
    EXPECT_TRUE(EntrustsOf("80002").empty());
    EXPECT_TRUE(pumpEventsUntil([&] {
        return Logged(QStringLiteral("代理委托下单失败：80002：客户在该交易所没有交易编码"));
    })) << OrderLog().toStdString();

    // The refresh that follows the answer fills the batch's details, and its success
    // notices come after the refusal: the message line still names the refused member
    // beside the batch, in red.
    auto* details = Child<StringGrid>("AdvGridEntrustDetail");
    const QString placed = QString::number(booked.back().entrustNo);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return details->csvLines().join(QLatin1Char('|')).contains(placed);
    })) << details->csvLines().join(QLatin1Char('|')).toStdString();
    auto* line = window.findChild<QLabel*>(QStringLiteral("pnlReturnMsg"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().contains(QStringLiteral("委托批号：501")) &&
                line->text().contains(
                    QStringLiteral("代理委托下单失败：80002：客户在该交易所没有交易编码")))
        << line->text().toStdString();
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Kept to its one line rather than under the site and clock, read whole in its tip.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LE(line->height(), StatusLine::BarHeight);
    EXPECT_EQ(line->toolTip(), line->text());
    EXPECT_LE(line->geometry().right(), window.Status()->pnlChangeSite()->geometry().left());
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size())
                    .contains(QRect(line->mapTo(&window, QPoint(0, 0)), line->size())));

    // The agent's next step takes the line: the contract typed again is checked.
    auto* code = Child<QComboBox>("cbbEntrustCode");
    code->setFocus();
    code->lineEdit()->selectAll();
    QTest::keyClicks(code, QStringLiteral("SR2501"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(pumpEventsUntil([&] {
        return line->text() == QStringLiteral("检查合约代码成功！");
    })) << line->text().toStdString();
}

// The mini window that takes the agent's order panel opens on the screen at the size its
// content asks for, its two message lines at least one text line high, and keeps that size
// when an order's long return comes.
TEST_F(AgentOperationsWithPeer, TheMiniAgentWindowFitsItsContentOnTheScreenAndKeepsItsSize) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    OpenMiniWindowByItsButton(window);
    if (HasFatalFailure())
        return;
    const QRect screen = mini->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(mini->frameGeometry()))
        << mini->frameGeometry().y() << "+" << mini->frameGeometry().height() << " in "
        << screen.height();
    EXPECT_GE(mini->height(), mini->minimumSizeHint().height());
    QLabel* lines[] = {window.Status()->pnlEntrustHint(), window.Status()->pnlReturnMsg()};
    for (QLabel* line : lines) {
        EXPECT_EQ(line->window(), mini.data());
        EXPECT_GE(line->height(), line->fontMetrics().height()) << line->objectName().toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), mini->size())
                        .contains(QRect(line->mapTo(mini, QPoint(0, 0)), line->size())))
            << line->objectName().toStdString();
    }
    const QSize opened = mini->size();

    // The sugar group: 80001's order goes, 80002 is refused; the return names both.
    PlaceGroupOrder("1 ", QStringLiteral("SR2501"), QStringLiteral("5900"), QStringLiteral("1"));
    if (HasFatalFailure())
        return;
    QLabel* returns = window.Status()->pnlReturnMsg();
    ASSERT_TRUE(pumpEventsUntil([&] {
        return returns->text().contains(QStringLiteral("委托批号：501")) &&
               returns->text().contains(QStringLiteral("80002"));
    })) << returns->text().toStdString();
    ASSERT_EQ(EntrustsOf("80001").size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(mini->size(), opened);
    EXPECT_TRUE(screen.contains(mini->frameGeometry()));
    EXPECT_EQ(returns->toolTip(), returns->text());
    for (QLabel* line : lines)
        EXPECT_GE(line->height(), line->fontMetrics().height()) << line->objectName().toStdString();
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

// The mini window's two message lines show their texts whole, a member's fill return as
// much as the batch's answer, and the window keeps its size.
TEST_F(AgentOperationsWithPeer, TheMiniAgentWindowsMessageLinesShowTheirTextsWhole) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    OpenMiniWindowByItsButton(window);
    if (HasFatalFailure())
        return;
    const QSize opened = mini->size();
    QLabel* hint = window.Status()->pnlEntrustHint();
    QLabel* returns = window.Status()->pnlReturnMsg();
    const auto whole = [&](QLabel* line) {
        if (line->wordWrap())
            return line->heightForWidth(line->width()) <= line->height();
        return line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width();
    };
    PlaceSugarOrderRefusedFor80002(window);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(peer->SetMarketPrice("SR2501", 5890));
    ASSERT_TRUE(pumpEventsUntil([&] { return hint->text().contains(QStringLiteral("成交编号")); }))
        << hint->text().toStdString();
    QCoreApplication::processEvents();
    for (QLabel* line : {hint, returns}) {
        EXPECT_TRUE(whole(line)) << line->objectName().toStdString() << " "
                                 << line->text().toStdString() << " in " << line->width() << "x"
                                 << line->height();
        EXPECT_TRUE(QRect(QPoint(0, 0), mini->size())
                        .contains(QRect(line->mapTo(mini, QPoint(0, 0)), line->size())));
    }
    EXPECT_EQ(mini->size(), opened);
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

// The batch row shows the batch as it now is: after a cancel-and-replace the price of its
// standing orders, after a member's order is cancelled the lots still standing.
TEST_F(AgentOperationsWithPeer, TheBatchRowShowsTheBatchAsItNowIs) {
    TfrmMain window;
    RestingCopperBatch(window);
    if (HasFatalFailure())
        return;
    auto* batches = Child<StringGrid>("AdvGridEntrust");
    const auto row = [&] {
        return QStringList{Cell(*batches, "BatchNo", 1), Cell(*batches, "EntrustPrice", 1),
                           Cell(*batches, "EntrustAmount", 1)}
            .join(QLatin1Char(' '));
    };
    ASSERT_TRUE(pumpEventsUntil([&] { return row() == QStringLiteral("501 75000 12"); }))
        << row().toStdString();

    ReplaceFirstBatchAt(QStringLiteral("75010"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Logged(QStringLiteral("[代理委托|撤单改价]下单成功！委托批号：501"), 3);
    })) << OrderLog().toStdString();
    EXPECT_TRUE(pumpEventsUntil([&] { return row() == QStringLiteral("501 75010 12"); }))
        << row().toStdString();

    // 80001's new order (2 lots) cancelled from the batch's details by a double click.
    ASSERT_EQ(EntrustsOf("80001").size(), 2u);
    const QString member = QString::number(EntrustsOf("80001").back().entrustNo);
    auto* details = Child<StringGrid>("AdvGridEntrustDetail");
    int at = -1;
    ASSERT_TRUE(pumpEventsUntil([&] {
        at = RowHolding(*details, "EntrustNo", member);
        return at > 0;
    })) << details->csvLines().join(QLatin1Char('|')).toStdString();
    QTest::mouseDClick(details->viewport(), Qt::LeftButton, {}, CellAt(*details, at));
    ASSERT_TRUE(pumpEventsUntil([&] { return EntrustsOf("80001").back().withdrawn == 2; }));
    EXPECT_TRUE(pumpEventsUntil([&] { return row() == QStringLiteral("501 75010 10"); }))
        << row().toStdString();
}

// On the order query page the order the agent clicked is the one cancelled: by the Delete
// key after a left click, and by the popup menu's 撤单 after a right click on its row;
// the other members' orders rest on.
TEST_F(AgentOperationsWithPeer, TheQueryPageCancelsTheOrderClickedOn) {
    TfrmMain window;
    RestingCopperBatch(window);
    if (HasFatalFailure())
        return;
    const char* const accounts[] = {"80001", "80002", "80003"};
    std::map<std::string, QString> numbers;
    for (const char* account : accounts) {
        ASSERT_EQ(EntrustsOf(account).size(), 1u) << account;
        numbers[account] = QString::number(EntrustsOf(account).front().entrustNo);
    }
    ClickTab(Child<QTabWidget>("pgczx"), Child<QWidget>("tsQuery"));
    if (HasFatalFailure())
        return;
    auto* sheets = Child<QTabWidget>("pgcQuery");
    QTest::mouseClick(sheets->tabBar(), Qt::LeftButton, {}, sheets->tabBar()->tabRect(0).center());
    auto* orders = Child<StringGrid>("AdvGridQryEntrust");
    const auto rowOf = [&](const char* account) {
        return RowHolding(*orders, "EntrustNo", numbers[account]);
    };
    ASSERT_TRUE(pumpEventsUntil([&] {
        return std::all_of(std::begin(accounts), std::end(accounts),
                           [&](const char* account) { return rowOf(account) > 0; });
    })) << orders->csvLines().join(QLatin1Char('|')).toStdString();
    const auto withdrawn = [&](const char* account) {
        return EntrustsOf(account).front().withdrawn;
    };

    // A member's order that is neither on the first row nor where the cursor stands.
    const char* clicked = nullptr;
    for (const char* account : accounts)
        if (rowOf(account) > 1 && rowOf(account) != orders->currentRow() && clicked == nullptr)
            clicked = account;
    ASSERT_NE(clicked, nullptr) << orders->csvLines().join(QLatin1Char('|')).toStdString();
    QApplication::setActiveWindow(orders->window());
    ClickRow(*orders, rowOf(clicked));
    ASSERT_EQ(QApplication::focusWidget(), orders)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("none"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_TRUE(pumpEventsUntil([&] { return withdrawn(clicked) > 0; })) << clicked;
    for (const char* account : accounts) {
        if (account != clicked) {
            EXPECT_EQ(withdrawn(account), 0) << account << " cancelled by the Delete key";
        }
    }

    // A right click on another resting order's row, then 撤单 in the popup menu.
    const char* chosen = nullptr;
    for (const char* account : accounts)
        if (account != clicked && chosen == nullptr)
            chosen = account;
    int row = -1;
    ASSERT_TRUE(pumpEventsUntil([&] {
        row = rowOf(chosen);
        return row > 0;
    }));
    QTest::mouseClick(orders->viewport(), Qt::RightButton, {}, CellAt(*orders, row));
    ClickPopupItem(*orders, row, "mniNWithDraw");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] { return withdrawn(chosen) > 0; })) << chosen;
    for (const char* account : accounts) {
        if (account != clicked && account != chosen) {
            EXPECT_EQ(withdrawn(account), 0) << account << " cancelled by the menu";
        }
    }
    EXPECT_EQ(Received(1005), 2);
}

// A cancel-and-replace the agent window gives up, its cancels never answered, stays on
// the hint line while the agent does nothing: the fills that come meanwhile are told
// beside it, not over it.
TEST_F(AgentOperationsWithPeer, AReplacementGivenUpStaysOnTheHintLineUntilTheAgentActs) {
    TfrmMain window;
    RestingCopperBatch(window);
    if (HasFatalFailure())
        return;
    TestPeer::Reaction silent;
    silent.silent = true;
    peer->SetReaction(1005, silent);
    ReplaceFirstBatchAt(QStringLiteral("75010"));
    if (HasFatalFailure())
        return;
    const QString givenUp = QStringLiteral("撤单状态超时，发送新委托取消");
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().contains(givenUp); }))
        << window.EntrustHintText().toStdString() << "\n"
        << OrderLog().toStdString();
    peer->ClearReactions();
    EXPECT_EQ(Received(1062), 0) << "nothing replaces an order whose cancel is not known";

    // The market trades through the resting orders: their fills are told on the line.
    const auto booked = EntrustsOf("80003");
    ASSERT_EQ(booked.size(), 1u);
    const QString filled = QStringLiteral("委托号：[%1]").arg(booked[0].entrustNo);
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 74900));
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().contains(filled); }))
        << window.EntrustHintText().toStdString();
    EXPECT_TRUE(window.EntrustHintText().contains(givenUp))
        << window.EntrustHintText().toStdString();
}

// The agent's group order is watched as the panel's orders are: one the server never
// answers is said to be of unknown state, once, naming the group and the lots its members
// were to take, and the lots as asked, by base or by total; it went once and booked
// nothing.
class AGroupOrderWithoutAnswer : public AgentOperationsWithPeer,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(AGroupOrderWithoutAnswer, IsSaidToBeOfUnknownStateWithItsGroupAndLots) {
    const struct {
        const char* group;
        const char* lots;
        const char* said;
    } cases[] = {
        // 白糖组 by base: 80001 one lot, 80002 two.
        {"1 ", "1", "代理委托[小组:1 白糖组 共3手] 合约:cu2501 买入开仓 价格:75500 基数:1"},
        // 铜组 by total: 2, 4 and 6 lots of 12.
        {"2 ", "12", "代理委托[小组:2 铜组 共12手] 合约:cu2501 买入开仓 价格:75500 总数:12"},
    };
    const auto& c = cases[GetParam()];
    TfrmMain window;
    PlaceGroupOrderUnder(window, {.swallowOrder = true}, c.group, QStringLiteral("75500"),
                         QString::fromLatin1(c.lots));
    if (HasFatalFailure())
        return;
    const QString unknown = QStringLiteral("委托状态未知");
    const QString said = QStringLiteral("委托状态未知(交易服务器未应答)：%1，请查询委托列表核实，"
                                        "系统不会重发！")
                             .arg(QString::fromUtf8(c.said));
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText() == said; }))
        << window.EntrustHintText().toStdString() << Diagnosis();
    peer->SetFaults({});
    // The application log's writer works on its own thread.
    EXPECT_TRUE(pumpEventsUntil(
        [&] { return QString::fromStdString(Diagnosis()).count(unknown) == 1; }, 2000))
        << "told once: " << Diagnosis();
    EXPECT_EQ(Received(1026), 1);
    for (const char* account : {"80001", "80002", "80003"})
        EXPECT_TRUE(EntrustsOf(account).empty()) << account;
}

INSTANTIATE_TEST_SUITE_P(ByBaseAndByTotal, AGroupOrderWithoutAnswer, ::testing::Values(0, 1));

// After a group order the hint line tells of its batch, not of one member's order alone:
// each member's status line names the batch first.
TEST_F(AgentOperationsWithPeer, TheHintLineAfterAGroupOrderNamesItsBatch) {
    TfrmMain window;
    PlaceCopperGroupOrderUnder(window, {});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] {
        return EntrustsOf("80001").size() == 1 && EntrustsOf("80002").size() == 1 &&
               EntrustsOf("80003").size() == 1;
    })) << Diagnosis();
    int batchNo = 0;
    for (const PeerAgentBook::Batch& batch : peer->AgentBatches())
        for (const auto& entrust : batch.entrusts)
            if (entrust.second == EntrustsOf("80003").front().entrustNo)
                batchNo = batch.batchNo;
    ASSERT_NE(batchNo, 0);
    const QString batch = QStringLiteral("委托批号：[%1] 委托号：[").arg(batchNo);
    EXPECT_TRUE(pumpEventsUntil([&] {
        return window.EntrustHintText().contains(batch) &&
               window.EntrustHintText().contains(QStringLiteral("下单成功"));
    })) << window.EntrustHintText().toStdString();
}

// A group order whose answer is lost while its members' status pushes come: the first of
// them ends its watch, and nothing says later that its state is unknown. It went once.
TEST_F(AgentOperationsWithPeer, AGroupOrderWhoseAnswerIsLostIsEndedByItsMembersPushes) {
    TfrmMain window;
    PlaceCopperGroupOrderUnder(window, {.swallowAnswer = true});
    if (HasFatalFailure())
        return;
    const QString unknown = QStringLiteral("委托状态未知");
    ASSERT_TRUE(pumpEventsUntil([&] {
        return EntrustsOf("80001").size() == 1 && EntrustsOf("80002").size() == 1 &&
               EntrustsOf("80003").size() == 1;
    })) << Diagnosis();
    // Past the answer's time-out.
    EXPECT_FALSE(pumpEventsUntil([&] { return window.EntrustHintText().contains(unknown); }, 2500))
        << window.EntrustHintText().toStdString();
    EXPECT_EQ(QString::fromStdString(Diagnosis()).count(unknown), 0) << Diagnosis();
    EXPECT_EQ(Received(1026), 1);
}

// The agent types a group order on the order page without touching the mouse; the
// members are booked at the price typed, not the one the contract answer preset.
TEST_F(AgentOperationsWithPeer, AKeyboardGroupOrderOnTheOrderPageGoesAtTheTypedPrice) {
    TfrmMain window;
    OpenVerifiedAgentWindowPastMessages(window);
    KeyboardGroupOrder();
}

// The same in the mini window that holds the agent's order panel.
TEST_F(AgentOperationsWithPeer, AKeyboardGroupOrderInTheMiniWindowGoesAtTheTypedPrice) {
    TfrmMain window;
    OpenMiniOverVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(QApplication::activeWindow(), mini.data());
    KeyboardGroupOrder();
    mini->close();
}

// The agent's windows in each interface language.
using AgentWindowInLanguages = InLanguages<AgentOperationsWithPeer>;

// The order panel docked into the mini window starts with an empty message line: the red
// refusal of an order placed in the agent window stays behind. An order placed from the mini
// window shows its line whole on the hint line, on as many lines as it takes.
TEST_P(AgentWindowInLanguages, DockingEmptiesTheMessageLineAndTheHintShowsAnOrderWhole) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    PlaceSugarOrderRefusedFor80002(window);
    if (HasFatalFailure())
        return;
    QLabel* returns = window.Status()->pnlReturnMsg();
    // The refresh that follows the answer fills the batch's details; its notice comes after
    // the refusal, which stands.
    ASSERT_EQ(EntrustsOf("80001").size(), 1u);
    const QString placed = QString::number(EntrustsOf("80001").back().entrustNo);
    auto* details = Child<StringGrid>("AdvGridEntrustDetail");
    ASSERT_TRUE(pumpEventsUntil([&] {
        return details->csvLines().join(QLatin1Char('|')).contains(placed);
    })) << details->csvLines().join(QLatin1Char('|')).toStdString();
    QCoreApplication::processEvents();
    ASSERT_TRUE(returns->text().contains(QStringLiteral("80002"))) << returns->text().toStdString();

    OpenMiniWindowByItsButton(window);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(returns->window(), mini.data());
    EXPECT_EQ(returns->text(), QString());

    // The copper group's order from the small window, its contract typed over the last one.
    ElidedLabel* hint = window.Status()->pnlEntrustHint();
    ASSERT_EQ(hint->window(), mini.data());
    hint->clear();
    PlaceGroupOrder("2 ", QStringLiteral("cu2501"), QStringLiteral("75000"), QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] { return EntrustsOf("80001").size() == 2; })) << Diagnosis();
    ASSERT_TRUE(pumpEventsUntil([&] { return !hint->text().isEmpty(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_EQ(hint->shownText(), hint->text());
    EXPECT_LE(hint->heightForWidth(hint->width()), hint->height())
        << hint->text().toStdString() << " in " << hint->width() << "x" << hint->height();
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

// The batch's cancel-and-replace dialog shows its members' rows whole, every column in
// sight: the prices with their three decimals, the names and the status words. Its captions,
// column titles and the order's words are those of the interface language, each whole.
TEST_P(AgentWindowInLanguages, TheReplaceDialogShowsItsTextsAndMembersRowsWhole) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    PlaceGroupOrder("2 ", QStringLiteral("cu2501"), QStringLiteral("75000"), QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    auto* batches = Child<StringGrid>("AdvGridEntrust");
    ASSERT_TRUE(pumpEventsUntil([&] {
        return Cell(*batches, "BatchNo", 1) == QLatin1String("501");
    })) << Diagnosis();
    ClickRow(*batches, 1);
    const bool english = GetParam() == LanguageId::English;
    int rows = 0;
    QString price;
    std::vector<std::string> cut;
    std::vector<std::string> cutOfWindow;
    int beyond = -1;
    QStringList titles;
    QStringList words;
    QString status;
    QColor statusColour;
    DialogAnswerer replace(QStringLiteral("frmModiPrice"), [&](QWidget& dialog) {
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnModiPriceOk"));
        auto* grid = dialog.findChild<StringGrid*>(QStringLiteral("advGridDetials"));
        if (pumpEventsUntil([&] { return ok->isEnabled(); })) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            rows = grid->rowCount();
            price = grid->cell(grid->columnByName(QStringLiteral("Price")), 1);
            cut = GridsWhole::cutCells(*grid);
            beyond = GridsWhole::columnsBeyondView(*grid);
            cutOfWindow = PartsWhole::cutParts(dialog);
            for (int column = 0; column < grid->columnCount(); ++column)
                titles << grid->headerText(column);
            for (const char* field : {"lbledtBS", "lbledtKP", "lbledtHedge"})
                words << dialog.findChild<QLineEdit*>(QLatin1String(field))->text();
            const int statusColumn = grid->columnByName(QStringLiteral("Status"));
            status = grid->cell(statusColumn, 1);
            statusColour = grid->cellStyle(statusColumn, 1).foreground;
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnModiPriceCancel")),
                          Qt::LeftButton);
    });
    ClickPopupItem(*batches, 1, "mniNCancelModi");
    if (HasFatalFailure())
        return;
    ASSERT_EQ(replace.Answered(), 1);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(price, QStringLiteral("75000.000"));
    EXPECT_EQ(cut, std::vector<std::string>{});
    EXPECT_EQ(beyond, 0);
    EXPECT_EQ(cutOfWindow, std::vector<std::string>{});
    const QStringList englishTitles = {QStringLiteral("Client"),  QStringLiteral("Account"),
                                       QStringLiteral("Price"),   QStringLiteral("Lots"),
                                       QStringLiteral("Filled"),  QStringLiteral("Status"),
                                       QStringLiteral("New lots")};
    const QStringList chineseTitles = {QStringLiteral("代理客户"), QStringLiteral("资产账号"),
                                       QStringLiteral("价格"),     QStringLiteral("委手"),
                                       QStringLiteral("成手"),     QStringLiteral("状态"),
                                       QStringLiteral("新委手")};
    EXPECT_EQ(titles, english ? englishTitles : chineseTitles);
    const QStringList englishWords = {QStringLiteral("Buy"), QStringLiteral("Open"),
                                      QStringLiteral("Speculation")};
    const QStringList chineseWords = {QStringLiteral("买入"), QStringLiteral("开仓"),
                                      QStringLiteral("投机")};
    EXPECT_EQ(words, english ? englishWords : chineseWords);
    // A standing order, in the green of an order still to be replaced.
    EXPECT_EQ(status, english ? QStringLiteral("Sent") : QStringLiteral("已报"));
    EXPECT_EQ(statusColour, QColor(0, 128, 0)) << statusColour.name().toStdString();
}

// The main window's message line keeps to its one line over the status bar at the laptop
// window's width, a group order's long refusal too, whole in its tip. A refusal the mini
// window showed is gone from it when the agent comes back to the main window.
TEST_P(AgentWindowInLanguages, TheMessageLineKeepsToItsLineAndTheMiniWindowsRefusalStaysBehind) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    // As large as the hand walk had it on the laptop's screen.
    window.resize(800, 670);
    PlaceSugarOrderRefusedFor80002(window);
    if (HasFatalFailure())
        return;
    ElidedLabel* returns = window.Status()->pnlReturnMsg();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    ASSERT_GT(returns->fontMetrics().horizontalAdvance(returns->text()), returns->width())
        << "the refusal fits one line";
    EXPECT_TRUE(WholeInSight(*returns));
    EXPECT_EQ(window.Status()->pnlBottom()->height(), StatusLine::BarHeight);
    EXPECT_TRUE(returns->shownText().endsWith(QChar(0x2026))) << returns->shownText().toStdString();
    EXPECT_EQ(returns->toolTip(), returns->text());

    OpenMiniWindowByItsButton(window);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(returns->window(), mini.data());
    PlaceSugarOrderRefusedFor80002(window);
    if (HasFatalFailure())
        return;
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(returns->window(), &window);
    // The refresh that follows may tell its success there; the refusal is gone.
    EXPECT_FALSE(returns->text().contains(QStringLiteral("80002")))
        << returns->text().toStdString();
}

// The mini window that takes the agent's order panel opens with the cursor in the entry's
// first field, in sight, where the agent's first keys go.
TEST_P(AgentWindowInLanguages, TheMiniWindowOpensWithTheCursorInTheFirstField) {
    TfrmMain window;
    OpenMiniOverVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] { return QApplication::activeWindow() == mini.data(); }));
    auto* code = Child<QComboBox>("cbbEntrustCode");
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, code) << (focus ? focus->objectName().toStdString() : "none");
    EXPECT_TRUE(WholeInSight(*code));
    // The keys typed go into the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cu2501"));
    EXPECT_EQ(code->currentText(), QStringLiteral("cu2501"));
    mini->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }));
}

// The batch grid shows its rows whole, a batch by base and one by total.
TEST_P(AgentWindowInLanguages, TheBatchGridShowsItsRowsWhole) {
    TfrmMain window;
    OpenVerifiedAgentWindow(window);
    if (HasFatalFailure())
        return;
    auto* batches = Child<StringGrid>("AdvGridEntrust");
    PlaceGroupOrder("1 ", QStringLiteral("SR2501"), QStringLiteral("5900"), QStringLiteral("1"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] { return !Cell(*batches, "BatchNo", 1).isEmpty(); }))
        << Diagnosis();
    PlaceGroupOrder("2 ", QStringLiteral("cu2501"), QStringLiteral("75000"), QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pumpEventsUntil([&] {
        return batches->rowCount() > 2 && !Cell(*batches, "BatchNo", 2).isEmpty();
    })) << Diagnosis();
    QCoreApplication::processEvents();
    EXPECT_NE(Cell(*batches, "EntrustType", 1), Cell(*batches, "EntrustType", 2));
    EXPECT_EQ(GridsWhole::cutCells(*batches), std::vector<std::string>{});
    EXPECT_EQ(GridsWhole::cutTitles(*batches), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Languages, AgentWindowInLanguages,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
