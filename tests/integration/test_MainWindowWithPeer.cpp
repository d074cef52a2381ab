/*
 * Runs the real main window against a scripted peer and checks both ends: the requests the peer
 * recorded and what the widgets, log files and reports show. A test prepares the account folder
 * and the peer's book, builds a TfrmMain, logs in, acts through widgets or handlers, then pumps
 * events until the expected state appears, because answers and pushes reach the window through its
 * event loop. Requests are told apart by their index in the peer's record: a size taken before an
 * action marks where its own requests start. Grids are read by column name, with row 0 as the
 * header and data from row 1. Modal windows block the code that opens them, so their steps are
 * queued before the menu item is chosen.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "ControlTag.h"
#include "EventPump.h"
#include "FundAlarms.h"
#include "GbkText.h"
#include "ILevelPriceFrame.h"
#include "IniFile.h"
#include "LoginDialogAdapter.h"
#include "LoginSite.h"
#include "LoginSiteList.h"
#include "MainAccountServices.h"
#include "MainMenus.h"
#include "MainWindowTimers.h"
#include "MessageBoxService.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "ParkedOrders.h"
#include "PeerData.h"
#include "PeerLoginFixture.h"
#include "PushIssueType.h"
#include "QueryWindows.h"
#include "QuotePages.h"
#include "RecordingSoundService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "SoundService.h"
#include "StatusLine.h"
#include "StoredSecret.h"
#include "StringGrid.h"
#include "TFrameLevelPrice.h"
#include "TPasswordEdit.h"
#include "TestPeer.h"
#include "TfrmAlarmQuery.h"
#include "TfrmLogView.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "TfrmQueryBail.h"
#include "TfrmQueryHisdata.h"
#include "TfrmSelfPriceSelect.h"
#include "TfrmSetProxy.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"

namespace {

using namespace std::chrono_literals;

// The contract codes of a quote subscription's body, row by row.
QStringList SubscribedCodes(const std::string& body) {
    QStringList codes;
    const auto reader = CreateBizUnpacker(body.data(), body.size());
    // A body that cannot be unpacked gives an empty list instead of an exception. The polling
    // conditions built on this then see no match and go on waiting.
    try {
        reader->Open(body.data(), body.size());
    } catch (const EBizPacketError&) {
        return codes;
    }
    // Without a dataset there is no field to look up, so this comes before the field names are
    // tried.
    if (reader->GetDatasetCount() <= 0)
        return codes;
    // A combination's subscription names it by its id.
    const char* field = reader->FieldExists("contract_code")     ? "contract_code"
                        : reader->FieldExists("arbicontract_id") ? "arbicontract_id"
                                                                 : nullptr;
    // A body with neither field gives the same empty list as an unreadable one.
    if (!field)
        return codes;
    // The codes keep the order of the body's rows. Several tests compare them with a whole list,
    // so a changed order counts as a difference there.
    for (reader->First(); !reader->Eof(); reader->Next())
        codes << QString::fromStdString(reader->GetField(field)->AsString());
    return codes;
}

// The column is found by its name, so a moved column does not disturb the tests. The text comes
// back untrimmed; callers comparing codes trim it themselves.
QString CellOf(const StringGrid& grid, const char* column, int row) {
    return grid.cell(grid.columnByName(QString::fromLatin1(column)), row);
}

// Looks from row 1, past the header, and stops at the first match. A miss gives -1, so callers can
// poll with "> 0" while the rows are still on their way.
int RowOf(const StringGrid& grid, const QString& code) {
    for (int row = 1; row < grid.rowCount(); ++row)
        if (CellOf(grid, "Code", row).trimmed() == code)
            return row;
    return -1;
}

// The cells of a grid's rows, by column name, for the row whose `key` column holds `value`;
// empty when no row does.
std::map<QString, QString> gridRow(const StringGrid* grid, const QString& key,
                                   const QString& value) {
    std::map<QString, QString> cells;
    // A null grid takes the same -1 that the loop's condition turns away, so the result is empty
    // and a caller may poll before the grid exists.
    const int keyColumn = grid ? grid->columnByName(key) : -1;
    for (int row = 1; keyColumn >= 0 && row < grid->rowCount(); ++row) {
        // The cell is trimmed before the comparison, so `value` has to come without surrounding
        // blanks.
        if (grid->cell(keyColumn, row).trimmed() != value)
            continue;
        for (int column = 0; column < grid->columnCount(); ++column)
            cells[grid->column(column).name] = grid->cell(column, row).trimmed();
        // Only the first matching row counts; a later row with the same key is not looked at.
        break;
    }
    return cells;
}

// A column that is missing reads as an empty text, just like a blank cell. A wrong column name
// therefore fails the comparison instead of throwing.
QString cellOf(const std::map<QString, QString>& row, const char* column) {
    const auto found = row.find(QString::fromLatin1(column));
    return found == row.end() ? QString() : found->second;
}

// Writes a grid out for failure messages: one line with the column names, then each row from the
// header down, every cell closed by "|". A null grid gives a single line break.
std::string gridText(const StringGrid* grid) {
    std::string text;
    for (int column = 0; grid && column < grid->columnCount(); ++column)
        text += grid->column(column).name.toStdString() + "|";
    text += "\n";
    for (int row = 0; grid && row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            text += grid->cell(column, row).toStdString() + "|";
        text += "\n";
    }
    return text;
}

// Adds to the login fixture what the window tests share: entering a closing order, reading quote
// subscriptions out of the peer's record, and a start-up that also waits for the quote pages. The
// peer, the message boxes, the login site and Diagnosis() are taken from the base.
class MainWindowWithPeer : public PeerLoginTest {
protected:
    // A sell closing m2501 in the panel, after the code's contract check has filled
    // exchange, trading code and limits. A close: the account's bill is unconfirmed,
    // which refuses opening orders.
    static bool EnterClose(OrderPanel& panel, const QString& price, const QString& lots) {
        // Setting the text stands for the typing, and the two handlers are then called in the
        // order a user would reach them: the change of the code first, leaving the field second.
        panel.cbbEntrustCode->setEditText(QStringLiteral("m2501"));
        panel.cbbEntrustCodeChange();
        panel.cbbEntrustCodeExit();
        // Both the exchange hint and the trading code have to be there before the rest is filled
        // in: the order carries this trading code as its futures_account. On a time-out the method
        // returns false, which lets the caller's ASSERT print its diagnosis.
        if (!pumpEventsUntil([&] {
                return ControlTag::hint(panel.cbbEntrustCode) == QStringLiteral("F2") &&
                       panel.cbbFutuAccount->currentText().contains(QStringLiteral("DL80001"));
            }))
            return false;
        // Entry 1 is the sell side, and entry 1 of the next box is the close. On the wire each
        // becomes its index plus one: the order test finds "2" in entrust_bs and "2" in
        // futures_direction. The change handlers are called by hand after each choice.
        panel.SelectSide(1);
        panel.cbbEntrustBSChange();
        panel.cbbEntrustKP->setCurrentIndex(1);
        panel.cbbEntrustKPChange();
        panel.edtEntrustPrice->setText(price);
        panel.edtEntrustAmount->setText(lots);
        return true;
    }

    // The single-contract subscriptions (620001, type 16) of the push link from request
    // `from` of the peer's record on.
    std::vector<QStringList> QuoteSubscriptions(std::size_t from) const {
        std::vector<QStringList> found;
        // One copy of the record serves the whole loop, so its size and its entries agree even
        // while the peer goes on recording. With `from` at or past the end the result is empty.
        const std::vector<TestPeer::Request> received = peer->Received();
        for (std::size_t i = from; i < received.size(); ++i)
            if (received[i].pushLink && received[i].functionNo == 620001 &&
                received[i].pushType == PushIssueType::Quotes)
                found.push_back(SubscribedCodes(received[i].body));
        return found;
    }

    // The start-up through, with the exchange pages filled from the margins.
    bool StartUp(TfrmMain& window) {
        // A failed login ends this at once, without the second wait. Quotes() is tested for null
        // before its grid is touched, and SR2501 serves as the marker: RowOf gives -1 until the
        // margins have filled page 1.
        return LogInAndStartUp(window) && pumpEventsUntil([&] {
                   return window.Quotes() &&
                          RowOf(window.Quotes()->Grid(1), QStringLiteral("SR2501")) > 0;
               });
    }
};

} // namespace

// Follows one session from login to program end. The inner block destroys the window, so that the
// logout record, the reported link events and the log line of the program's exit can be checked
// after it.
TEST_F(MainWindowWithPeer, LoginAndStartUpSendTheirRequestsInOrder) {
    const QString today = ClockService::current().now().toString(QStringLiteral("yyyyMMdd"));
    {
        TfrmMain window;
        ASSERT_TRUE(window.IsInitialized());
        // The blanks around the account are deliberate: the login request and the folder name
        // below must both show plain "80001".
        ASSERT_TRUE(LogIn(window, QStringLiteral(" 80001 "), QStringLiteral("111111")))
            << Diagnosis();
        EXPECT_TRUE(window.Session().IsLoggedIn());
        EXPECT_TRUE(window.Links().IsLinkUp(0));
        EXPECT_EQ(window.Links().TradeLinkState(), TradeLinkSupervisor::LinkUsable);

        window.FormShow(); // logged in: straight to the first start-up step
        // The 0ms turns WaitForRequests into a plain look at the count. The waiting is left to the
        // event pump, because the start-up steps only go on while the window's events run.
        ASSERT_TRUE(pumpEventsUntil([&] {
            return window.StartupSteps().isEmpty() && peer->WaitForRequests(1016, 1, 0ms) &&
                   peer->WaitForRequests(620001, 5, 0ms);
        })) << window.StartupSteps().join(',').toStdString();

        // The trade link: the login, then each start-up request once in the step order.
        // Later margin pages and the trade pages' refresh queries come in between.
        const std::vector<int> startup = {200, 1510, 1528, 1532, 1500, 1060, 1535, 1016};
        std::vector<int> seen;
        for (const TestPeer::Request& request : Requests(false)) {
            const bool isStartup =
                std::find(startup.begin(), startup.end(), request.functionNo) != startup.end();
            const bool repeated =
                std::find(seen.begin(), seen.end(), request.functionNo) != seen.end();
            // A repeated 1510 is dropped, since the margins come in several pages; any other
            // repeat is kept and breaks the comparison. A record of 200, 1510, 1528, 1510, 1532
            // becomes 200, 1510, 1528, 1532, while a second 1060 would stand in the list twice.
            if (isStartup && !(repeated && request.functionNo == 1510))
                seen.push_back(request.functionNo);
        }
        EXPECT_EQ(seen, startup);
        const auto trade = Requests(false);
        // An empty record has to end the test here, because front() below needs an element.
        ASSERT_FALSE(trade.empty());
        EXPECT_EQ(trade.front().fields.at("account_content"), "80001");
        // The station: the site's station text, ';' and the adapter address.
        EXPECT_EQ(trade.front().fields.at("op_station").rfind("PEER01;", 0), 0u);

        // The push link: the account's five subscriptions, nothing else before them.
        const auto push = Requests(true);
        // The exact count also proves that no subscription went out twice and that nothing but
        // subscriptions used the push link.
        ASSERT_EQ(push.size(), 5u);
        for (const TestPeer::Request& request : push) {
            EXPECT_EQ(request.functionNo, 620001);
            // rfind with position 0 can match only at the very start, so this asks whether the
            // name begins with the prefix. The part after it is left open.
            EXPECT_EQ(request.loginName.rfind("80001_H_", 0), 0u) << request.loginName;
        }
        EXPECT_TRUE(window.Links().IsLinkUp(1));

        // The account folder is the trimmed account inside the program folder.
        EXPECT_EQ(window.Session().AccountFolder(),
                  inProgram(QStringLiteral("80001")) + QLatin1Char('/'));
        EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("80001/Log"))).isDir());
        EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("80001/style"))).isDir());
        EXPECT_TRUE(window.ExitConfirmation());
        EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("『交易帐号：80001")))
            << window.windowTitle().toStdString();
        EXPECT_FALSE(window.isHidden());
    }
    // The program end sends the logout record while the trade link still exists.
    EXPECT_TRUE(peer->WaitForRequests(1060, 2, 10s));
    // The link events went to the login site the login used.
    ASSERT_TRUE(site.waitForReports(2, kPatienceMs));
    std::vector<std::string> events;
    // A report with fewer than five fields is passed over, as fields[4] would read past its end.
    for (const LoginSite::Request& report : site.reports())
        if (report.fields.size() > 4)
            events.push_back(report.fields[4]);
    EXPECT_NE(std::find(events.begin(), events.end(), "连接交易服务器成功"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "连接主推服务器成功"), events.end());

    const QString appLog = readGbk(inProgram(QStringLiteral("Log/App%1.log").arg(today)));
    const QStringList wanted = {
        QStringLiteral("->程序启动"), QStringLiteral("->连接交易服务器成功"),
        QStringLiteral("->连接主推服务器成功"), QStringLiteral("->程序退出")};
    // Each text is looked for from the place of the one before, so the four must appear in this
    // order. A text that is not found leaves the position alone, and the remaining ones are still
    // checked.
    qsizetype at = 0;
    for (const QString& line : wanted) {
        const qsizetype found = appLog.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << " in order in\n" << appLog.toStdString();
        if (found >= 0)
            at = found;
    }
    EXPECT_FALSE(appLog.contains(QStringLiteral("未知启动错误"))) << appLog.toStdString();
    EXPECT_FALSE(appLog.contains(QStringLiteral("111111"))) << "no password in the log";
}

// The order panel at the default field order, by real keys: Tab from the typed code stops at
// the trading code, which the code fills, and Shift+Tab comes back the same way; Enter from
// the code passes the trading code on to buy/sell.
TEST_F(MainWindowWithPeer, TabFromTheTypedCodeStopsAtTheTradingCodeAndEnterPassesIt) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    // Clicks, Tab and focus need a shown, active window, so this comes before the first key.
    ASSERT_TRUE(ShowForTyping(window));
    OrderPanel& panel = *window.EntrustPanel();
    // An editable combo box is the focus proxy of its line edit: the click lands in the edit, yet
    // the focus widget is the combo box. That is why the checks compare with the box.
    QTest::mouseClick(panel.cbbEntrustCode->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), panel.cbbEntrustCode);
    QTest::keyClicks(panel.cbbEntrustCode->lineEdit(), QStringLiteral("m2501"));
    // Keys go to whatever has the focus at that moment, not to a named field, so a wrong stop
    // cannot be covered up by the next key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), panel.cbbFutuAccount);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return panel.cbbFutuAccount->currentText().contains(QStringLiteral("DL80001"));
    })) << Diagnosis();
    // The answer may have moved the focus on to the price: back to the trading code.
    panel.cbbFutuAccount->setFocus();
    // Each step starts where the one before ended, so the order of the rows matters. From the
    // trading code, Tab goes to buy/sell and two Shift+Tab lead back over the trading code to the
    // contract; Enter then jumps from the contract straight to buy/sell.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* lands;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, panel.cbbEntrustBS},
        {Qt::Key_Tab, Qt::ShiftModifier, panel.cbbFutuAccount},
        {Qt::Key_Tab, Qt::ShiftModifier, panel.cbbEntrustCode},
        {Qt::Key_Return, Qt::NoModifier, panel.cbbEntrustBS},
    };
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        // An ASSERT rather than an EXPECT: after a wrong stop the later steps would start from the
        // wrong field and say nothing.
        ASSERT_EQ(QApplication::focusWidget(), step.lands)
            << QApplication::focusWidget()->objectName().toStdString();
    }
    // Passing through kept the trading code.
    EXPECT_TRUE(panel.cbbFutuAccount->currentText().contains(QStringLiteral("DL80001")));
}

// Covers the other end of a login: the peer refuses, one box tells why, and the window is left as
// if nothing had started, with no session, no trade link and every start-up step still waiting.
TEST_F(MainWindowWithPeer, ARefusedLoginFreesTheTradeLinkAndStartsNothing) {
    TfrmMain window;
    // The condition handed to LogIn holds once a message box has been shown, since a refusal can
    // be recognised by its box and not by a logged-in session.
    ASSERT_TRUE(LogIn(window, QStringLiteral("80001"), QStringLiteral("000000"),
                      [&](const TfrmLogin&) { return !boxes->shown().empty(); }))
        << Diagnosis();
    EXPECT_FALSE(window.Session().IsLoggedIn());
    EXPECT_EQ(window.Links().TradeComm(), nullptr) << "the next login creates a new link";
    EXPECT_EQ(window.Links().TradeLinkState(), TradeLinkSupervisor::LinkDown);
    // The peer's refusal text, through the main window's last error text.
    EXPECT_TRUE(boxes->shown()[0].text.startsWith(QStringLiteral("交易密码错误")))
        << boxes->shown()[0].text.toStdString();
    EXPECT_TRUE(peer->WaitForRequests(200, 1, 0ms));
    // The successful start-up ends with this list empty; here all eleven steps are still in it.
    EXPECT_EQ(window.StartupSteps().size(), 11);
    EXPECT_TRUE(Requests(true).empty()) << "no push link before the start-up";
}

// One window goes through the life of a quote page: subscribe, receive a price, pass it on to the
// order panel, lose the push link, and cancel at the end. `mark` is moved forward before each
// stage, so that requests of an earlier stage cannot satisfy a later check.
TEST_F(MainWindowWithPeer, QuotePagesSubscribeShowQuotesAndLinkToTheOrderPanel) {
    TfrmMain window;
    // The height decides how many rows are on screen, and only those are subscribed. A fixed size
    // keeps the rows of this test steady.
    window.resize(1000, 700);
    ASSERT_TRUE(StartUp(window)) << Diagnosis();
    QuotePages& pages = *window.Quotes();
    const QString sugar = QStringLiteral("SR2501");

    // Showing the Zhengzhou page subscribes exactly its rows on screen.
    std::size_t mark = peer->Received().size();
    // Changing the page is what sends the subscription, so the mark was taken just before it.
    window.PricePages()->setCurrentIndex(1);
    StringGrid& zz = pages.Grid(1);
    QStringList visible;
    // Counts on from the first row on screen: with topRow 1 and 8 visible rows these are rows 1 to
    // 8. The codes are gathered in screen order because the subscription is compared as a whole
    // list.
    for (int row = zz.topRow(); row < zz.topRow() + zz.visibleRowCount(); ++row)
        visible << CellOf(zz, "Code", row).trimmed();
    // SR2501 has to be among the rows on screen, or its price push further down would have no
    // subscription to travel on.
    ASSERT_TRUE(visible.contains(sugar)) << visible.join(',').toStdString();
    ASSERT_TRUE(pumpEventsUntil([&] { return !QuoteSubscriptions(mark).empty(); })) << Diagnosis();
    const std::vector<QStringList> subscribed = QuoteSubscriptions(mark);
    // One request carries all the rows; a request per row would fail here.
    ASSERT_EQ(subscribed.size(), 1u);
    EXPECT_EQ(subscribed[0], visible);

    // A quote the peer's market pushes reaches the contract's row.
    const int row = RowOf(zz, sugar);
    ASSERT_GT(row, 0);
    ASSERT_TRUE(peer->SetMarketPrice("SR2501", 5912));
    EXPECT_TRUE(pumpEventsUntil([&] { return CellOf(zz, "CurrentPrice", row) == u"5912"; }))
        << CellOf(zz, "CurrentPrice", row).toStdString();

    // A click shows the row's contract in the five-level frame; with the price link a
    // double click on the ask fills the order panel: buy at the ask, contract checked.
    pages.OnClickCell(1, zz.columnByName(QStringLiteral("CodeName")), row);
    ASSERT_NE(window.LevelPriceFrame(), nullptr);
    EXPECT_EQ(window.LevelPriceFrame()->CurrentCode(), sugar);
    window.Session().Operator().record().UsePriceLink = 1;
    const QString ask = CellOf(zz, "SellPrice1", row);
    // "-" stands in a price cell that has no quote. Without this check the panel's price could be
    // compared with a placeholder.
    ASSERT_NE(ask, u"-");
    const std::size_t checksBefore = peer->Received().size();
    pages.OnDoubleClickCell(1, zz.columnByName(QStringLiteral("SellPrice1")), row);
    OrderPanel& panel = *window.EntrustPanel();
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), sugar);
    EXPECT_EQ(panel.edtEntrustPrice->text(), ask);
    // Index 0 in both boxes is buy and open, the counterpart of entry 1 that EnterClose uses for
    // sell and close.
    EXPECT_EQ(panel.cbbEntrustBS->currentIndex(), 0);
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 0);
    // The panel's fields are filled at once, but its contract check goes out as a request, so that
    // part is waited for. Requests without a contract_code are passed over before at() is called,
    // which would throw on them.
    EXPECT_TRUE(pumpEventsUntil([&] {
        const auto received = peer->Received();
        return std::any_of(received.begin() + std::ptrdiff_t(checksBefore), received.end(),
                           [](const TestPeer::Request& request) {
                               return request.functionNo == 1002 &&
                                      request.fields.count("contract_code") &&
                                      request.fields.at("contract_code") == "SR2501";
                           });
    })) << Diagnosis();

    // The push link drops: once it is back, the rows on screen are subscribed again (the
    // order panel's contract, which it asked for itself, may come in a request of its own).
    mark = peer->Received().size();
    peer->DropLinks(true);
    // The codes of all later subscriptions are thrown together, so it makes no difference how many
    // requests they are spread over or in which order they come.
    EXPECT_TRUE(pumpEventsUntil([&] {
        QStringList again;
        for (const QStringList& codes : QuoteSubscriptions(mark))
            again << codes;
        return std::all_of(visible.begin(), visible.end(),
                           [&](const QString& code) { return again.contains(code); });
    })) << Diagnosis();

    // At the program's end every quote push is cancelled before the push link closes.
    ASSERT_TRUE(window.Links().IsLinkUp(1));
    mark = peer->Received().size();
    // The handler is called directly, with the window object still alive, so its link and the
    // peer's record can be watched while the cancellations go out.
    window.FormClose();
    // A cancellation counts only when its body holds the single code "*". The list is compared
    // whole: the single contracts first, the combinations second, and neither of them twice.
    EXPECT_TRUE(pumpEventsUntil([&] {
        std::vector<int> cancelled;
        const std::vector<TestPeer::Request> received = peer->Received();
        for (std::size_t i = mark; i < received.size(); ++i)
            if (received[i].pushLink && received[i].functionNo == 620002 &&
                SubscribedCodes(received[i].body) == QStringList{QStringLiteral("*")})
                cancelled.push_back(received[i].pushType);
        return cancelled == std::vector<int>{PushIssueType::Quotes, PushIssueType::ArbitQuotes};
    })) << Diagnosis();
}

// Shows that a list file already lying in the account folder is loaded by the login alone, without
// the page being opened by hand.
TEST_F(MainWindowWithPeer, TheOwnListLoadsAtLoginAndItsRowsAreSubscribed) {
    // The login makes the account's folders itself, but the file has to be there earlier, so the
    // folder is made here first.
    ASSERT_TRUE(QDir().mkpath(inProgram(QStringLiteral("80001"))));
    // An entry is code, name and exchange, parted by "|". The file's order becomes the rows'
    // order: SR2501 in row 1, m2501 in row 2.
    ASSERT_TRUE(QuotePages::WriteListFile(
        inProgram(QStringLiteral("80001/SelectPriceCode.ini")),
        {QStringLiteral("SR2501|白糖2501|F1"), QStringLiteral("m2501|豆粕2501|F2")}));
    TfrmMain window;
    window.resize(1000, 700);
    ASSERT_TRUE(StartUp(window)) << Diagnosis();
    const StringGrid& own = window.Quotes()->Grid(QuotePages::OwnPage);
    // The quote panel keeps what the screen leaves of its saved height: the window no
    // longer grows past the screen's foot to hold it.
    EXPECT_GT(window.PricePages()->height(), 0);
    EXPECT_LE(window.frameGeometry().bottom(), window.screen()->availableGeometry().bottom());
    // The header and the two listed contracts.
    ASSERT_EQ(own.rowCount(), 3);
    EXPECT_EQ(CellOf(own, "Code", 1), u"SR2501");
    EXPECT_EQ(CellOf(own, "CodeName", 2), u"豆粕2501");
    const QStringList both = {QStringLiteral("SR2501"), QStringLiteral("m2501")};
    // The record is searched from its very beginning, because this subscription may leave during
    // the start-up. One request must hold exactly these two codes in the file's order.
    EXPECT_TRUE(pumpEventsUntil([&] {
        const std::vector<QStringList> subscribed = QuoteSubscriptions(0);
        return std::find(subscribed.begin(), subscribed.end(), both) != subscribed.end();
    })) << Diagnosis();
    // Their quotes reach the rows.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3105));
    // Row 2 is m2501, after the order of the list file.
    EXPECT_TRUE(pumpEventsUntil([&] { return CellOf(own, "CurrentPrice", 2) == u"3105"; }))
        << CellOf(own, "CurrentPrice", 2).toStdString() << Diagnosis();
}

// A combination's quote as its legs' implied prices improve it: the five-level frame
// shows the contract as its row on the combination page does, whichever wrote last.
TEST_F(MainWindowWithPeer, TheLevelFrameShowsACombinationAsItsQuoteRowDoes) {
    const QString combination = QStringLiteral("SP m2501&m2505");
    ASSERT_TRUE(QDir().mkpath(inProgram(QStringLiteral("80001"))));
    ASSERT_TRUE(
        QuotePages::WriteListFile(inProgram(QStringLiteral("80001/SelectArbiPriceCode.ini")),
                                  {combination + QStringLiteral("|SP m2501&m2505|F2")}));
    // The setting is written before the window exists, so the five-level frame is switched on by
    // the start-up itself.
    IniFile(inProgram(QStringLiteral("80001/MyTrade.ini")))
        .writeBool(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"), true);
    TfrmMain window;
    ASSERT_TRUE(StartUp(window)) << Diagnosis();
    window.show();
    // The clicks below are aimed at the positions of tabs and cells, so the window has to be laid
    // out and on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTabWidget* prices = window.PricePages();
    StringGrid& grid = window.Quotes()->Grid(QuotePages::ArbitPage);
    // The tab is found through the page widget that holds the grid, not by a fixed number. The
    // grid therefore has to stay a direct child of its page.
    QTest::mouseClick(prices->tabBar(), Qt::LeftButton, {},
                      prices->tabBar()->tabRect(prices->indexOf(grid.parentWidget())).center());
    ASSERT_EQ(window.Quotes()->ActivePage(), QuotePages::ArbitPage);
    ASSERT_EQ(RowOf(grid, combination), 1);
    // The code column is hidden on this page: the user clicks the first leg.
    const QModelIndex leg = grid.model()->index(0, grid.columnByName(QStringLiteral("FirstCode")));
    // The model has no header row: its row 0 is grid row 1. visualRect answers in the viewport's
    // coordinates, so the click has to go to the viewport and not to the grid.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(leg).center());
    ASSERT_EQ(window.LevelPriceFrame()->CurrentCode(), combination);

    // The legs and the combination subscribed, a move of a leg brings all three.
    auto* frame = window.findChild<TFrameLevelPrice*>();
    ASSERT_NE(frame, nullptr);
    // This and the next helper give bid price, bid lots, ask price and ask lots in the same order,
    // so the two can be compared directly. Reading them as numbers keeps a different number of
    // decimals from counting as a difference.
    const auto shown = [&] {
        const auto at = [&](int column, int row) { return frame->Cell(column, row).toDouble(); };
        return std::vector<double>{at(TFrameLevelPrice::PriceColumn, TFrameLevelPrice::BidRow1),
                                   at(TFrameLevelPrice::VolumeColumn, TFrameLevelPrice::BidRow1),
                                   at(TFrameLevelPrice::PriceColumn, TFrameLevelPrice::AskRow1),
                                   at(TFrameLevelPrice::VolumeColumn, TFrameLevelPrice::AskRow1)};
    };
    const auto inRow = [&] {
        return std::vector<double>{
            CellOf(grid, "BuyPrice", 1).toDouble(), CellOf(grid, "BuyAmount", 1).toDouble(),
            CellOf(grid, "SellPrice", 1).toDouble(), CellOf(grid, "SellAmount", 1).toDouble()};
    };
    const auto subscribed = [&](int type, const QString& code) {
        for (const TestPeer::Request& request : Requests(true))
            if (request.functionNo == 620001 && request.pushType == type &&
                SubscribedCodes(request.body).contains(code))
                return true;
        return false;
    };
    // The peer pushes to its subscribers, so a price set before all three subscriptions have
    // arrived would not bring all three quotes.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return subscribed(PushIssueType::ArbitQuotes, combination) &&
               subscribed(PushIssueType::Quotes, QStringLiteral("m2501")) &&
               subscribed(PushIssueType::Quotes, QStringLiteral("m2505"));
    })) << Diagnosis();
    const auto text = [](const std::vector<double>& cells) {
        std::string all;
        for (const double cell : cells)
            all += std::to_string(cell) + " ";
        return all;
    };
    // Two moves: the second shows that the frame follows a later change and does not just keep its
    // first values.
    for (const double price : {3104.0, 3111.0}) {
        ASSERT_TRUE(peer->SetMarketPrice("m2501", price));
        // Asked for after the price was set, so this is the combination's quote that belongs to
        // the new price.
        const auto tick = peer->Orders().ArbitQuote(combination.toStdString());
        ASSERT_TRUE(tick);
        // The legs' quotes come first, then the combination's own. Its own bid and the
        // legs' implied one stand at one price here: their lots add up.
        ASSERT_TRUE(pumpEventsUntil([&] {
            // Doubled lots show that both quotes are in: with 5 lots in the combination's own bid
            // the cell reads 10, and 5 would mean that the implied bid has not been added yet.
            return inRow()[0] == tick->bid.price && inRow()[1] == 2.0 * tick->bid.volume;
        })) << price
            << ": " << text(inRow());
        // Compared without a further wait: as soon as the row is right, the frame has to agree
        // with it.
        EXPECT_EQ(shown(), inRow()) << price << ": " << text(shown()) << "| " << text(inRow());
    }
}

// Saved settings, account rights and the refresh button in one window. What the menu should show
// is worked out from the operator's record, so the check follows the rights the peer gives this
// account.
TEST_F(MainWindowWithPeer, TheSavedLookAndTheRightsTakeEffectAtStartUp) {
    ASSERT_TRUE(QDir().mkpath(inProgram(QStringLiteral("80001"))));
    {
        // The block ends this object's life before the window is built and reads the same file.
        IniFile myTrade(inProgram(QStringLiteral("80001/MyTrade.ini")));
        myTrade.writeInteger(QStringLiteral("Param"), QStringLiteral("MainMenuW"), 400);
        myTrade.writeBool(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"), true);
        myTrade.writeInteger(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlend"), 1);
        myTrade.writeInteger(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlendValue"), 205);
    }
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    // 255 + 50 - 205 leaves 100, an opacity of about 0.392. The tolerance of 1/512 is roughly half
    // a step of 1/255, so rounding to 8 bits passes and the neighbouring value does not.
    EXPECT_NEAR(window.windowOpacity(), 100 / 255.0, 1.0 / 512) << "blend 255 + 50 - 205";
    EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("trbAlphaBlend"))->isEnabled());
    EXPECT_TRUE(window.LevelPriceBox()->isChecked());
    const QWidget* levelPanel = window.findChild<QWidget*>(QStringLiteral("pnlLevelPrice"));
    EXPECT_TRUE(levelPanel->isVisible());
    EXPECT_EQ(levelPanel->width(), 175);
    EXPECT_EQ(window.Menus()->tlbMenu()->width(), 400);
    // The agent entrust button never shows; the entries follow the account's rights.
    const TROperator& record = window.Session().Operator().record();
    EXPECT_FALSE(window.Menus()
                     ->tlbFast()
                     ->findChild<QAction*>(QStringLiteral("btnCombineEntrust"))
                     ->isVisible());
    // The expectation is a comparison and not a fixed true, so it holds for an account with the
    // right and for one without it.
    EXPECT_EQ(window.Menus()->item(QStringLiteral("mniNCommEntrust"))->isVisible(),
              record.GeneralEntrustRight != 0);
    EXPECT_EQ(window.Menus()->item(QStringLiteral("mniSetProxy"))->isVisible(),
              record.AgentRight != 0 && record.AgentClientSetupEnabled != 0);

    // "F5刷新" asks the entrust page again at once, whatever the last refresh.
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
    // Counts the entrust page's queries on the trade link. The && is evaluated before the ?:, so
    // one is added only when both conditions hold.
    const auto entrustQueries = [&] {
        std::size_t count = 0;
        for (const TestPeer::Request& request : peer->Received())
            count += !request.pushLink && request.functionNo == 1504 ? 1 : 0;
        return count;
    };
    // The first query comes from opening the page. It has to be on record before the count is
    // taken, or it could pass for the button's.
    ASSERT_TRUE(pumpEventsUntil([&] { return entrustQueries() > 0; })) << Diagnosis();
    window.Timers().tmrRefresh().stop(); // only the button asks from here on
    // Taken only after the timer was stopped: a timer's query between the count and the click
    // would otherwise satisfy the check below.
    const std::size_t before = entrustQueries();
    auto* refresh = window.findChild<QAbstractButton*>(QStringLiteral("btnRefresh"));
    ASSERT_NE(refresh, nullptr);
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_TRUE(pumpEventsUntil([&] { return entrustQueries() > before; })) << Diagnosis();
}

// Takes one closing order through its whole life: the fields sent, its row in the list, the fill,
// and then the position and fund pages that must agree with it.
TEST_F(MainWindowWithPeer, AnOrderFromThePanelIsFilledAndShownOnTheTradePages) {
    // Ten lots held at 3000. Closing two of them has to leave 8 on the position page, and the 3000
    // is the base of the profit checked at the end.
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    // The market stands below the selling price of 3120, so the order rests in the book until the
    // price is raised.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();

    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(EnterClose(panel, QStringLiteral("3120"), QStringLiteral("2"))) << Diagnosis();
    ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();

    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s));
    // The loop keeps the last order found. If there were none, the at() calls below would throw on
    // the empty fields.
    TestPeer::Request order;
    for (const TestPeer::Request& request : Requests(false))
        if (request.functionNo == 1004)
            order = request;
    EXPECT_EQ(order.fields.at("fund_account"), "80001");
    EXPECT_EQ(order.fields.at("futures_account"), "DL80001");
    EXPECT_EQ(order.fields.at("contract_code"), "m2501");
    EXPECT_EQ(order.fields.at("entrust_bs"), "2");
    EXPECT_EQ(order.fields.at("futures_direction"), "2");
    // The price travels with three decimals, whatever was typed; the lots stay a plain whole
    // number.
    EXPECT_EQ(order.fields.at("futu_entrust_price"), "3120.000");
    EXPECT_EQ(order.fields.at("entrust_amount"), "2");
    EXPECT_EQ(order.fields.at("hedge_type"), "0");

    // The answer's refresh lists the order; the market crossing it fills it, and the
    // status and fill returns reach its row.
    ASSERT_EQ(peer->Orders().Entrusts("80001").back().price, 3120);
    // The peer's own number for the newest order is the key to its row. It is read from the peer's
    // book, because the grid may not have the row yet.
    const QString entrustNo = QString::number(peer->Orders().Entrusts("80001").back().entrustNo);
    const StringGrid* entrusts = window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
    // The row has to be listed before the market moves. Only then do the status and the filled
    // lots below come from the returns and not from the first listing.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return !gridRow(entrusts, QStringLiteral("EntrustNo"), entrustNo).empty();
    })) << gridText(entrusts)
        << Diagnosis() << window.findChild<QLabel*>("pnlReturnMsg")->text().toStdString()
        << " page " << window.TradePages()->currentIndex();
    // 3130 is above the selling price of 3120, so the order is filled with both of its lots.
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 3130));
    ASSERT_TRUE(pumpEventsUntil([&] {
        const auto row = gridRow(entrusts, QStringLiteral("EntrustNo"), entrustNo);
        return !row.empty() && cellOf(row, "RealAmount") == QStringLiteral("2") &&
               cellOf(row, "Status") == QStringLiteral("已成");
    })) << gridText(entrusts)
        << Diagnosis();
    EXPECT_TRUE(window.EntrustHintText().contains(entrustNo))
        << window.EntrustHintText().toStdString();

    // The refreshed position page shows the closed lots gone, the fund page the account.
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryHold);
    // Asks again explicitly, so the page shows the position after the fill whatever it loaded when
    // it was opened.
    window.Links().Restore().btnRefreshClick();
    const StringGrid* holds = window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryHold"));
    ASSERT_TRUE(pumpEventsUntil([&] {
        const auto row = gridRow(holds, QStringLiteral("ContractCode"), QStringLiteral("m2501"));
        // 10 lots held less the 2 closed.
        return !row.empty() && cellOf(row, "TotalHold") == QStringLiteral("8");
    })) << gridText(holds);
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryFund);
    window.Links().Restore().btnRefreshClick();
    const StringGrid* fund = window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryFund"));
    // The fill closed 2 lots bought at 3000 for 3120, 10 units a lot.
    ASSERT_TRUE(pumpEventsUntil([&] {
        // This page puts captions and values next to each other from row 0 on, so row 0 holds data
        // here. The value is 2 lots x (3120 - 3000) x 10 = 2,400, shown for both ways of
        // reckoning.
        return fund->rowCount() > 1 && fund->cell(3, 0) == QStringLiteral("2,400.00/2,400.00");
    })) << gridText(fund);
    EXPECT_EQ(fund->cell(2, 0), QStringLiteral("平仓盈亏(盯/浮)"));
}

// A refused order is reported to the login site the login used, with the server's
// error number and text on one line.
TEST_F(MainWindowWithPeer, ARefusedOrderIsReportedToTheLoginSite) {
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(EnterClose(panel, QStringLiteral("3120"), QStringLiteral("2"))) << Diagnosis();
    // Set after the login and the contract check. Only function 1004 is refused, so everything
    // else is answered as usual.
    peer->SetReaction(1004, {TestPeer::BusinessRefusal, "-55", "可用资金不足\r\n请追加"});
    ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();
    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s));

    // The line break inside the server's text has to be gone: "可用资金不足\r\n请追加" is expected as one
    // unbroken run after the function and error numbers.
    const std::string wanted = "委托失败[功能号:1004][错误号:-55]可用资金不足请追加";
    // The text may stand anywhere in a report and in any of the reports, since the link events go
    // to the same site.
    const auto reported = [&] {
        for (const LoginSite::Request& report : site.reports())
            if (report.text.find(wanted) != std::string::npos)
                return true;
        return false;
    };
    // Events are pumped while waiting, because the refusal has to reach the window before it can
    // be reported.
    ASSERT_TRUE(pumpEventsUntil(reported)) << Diagnosis();
}

// Orders typed and sent with the keys alone, one the broker refuses (more lots than the
// money holds) and one it takes: after each the lots are cleared and the keys are back in
// the contract, the first field, ready for the next order.
TEST_F(MainWindowWithPeer, AfterARefusedOrderAsAfterATakenOneTheKeysStartAtTheContract) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));
    OrderPanel& panel = *window.EntrustPanel();
    // Keys go to the current focus widget, so every press depends on the one before having moved
    // the focus to the right field.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    QTest::mouseClick(panel.cbbEntrustCode->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("m2501"));
    // `lots` decides the outcome, and `answered` is the text by which the hint line shows it.
    const struct {
        const char* what;
        const char* lots;
        const char* answered;
    } orders[] = {
        {"refused", "3001", "可用资金不足"},
        {"taken", "1", "委托号"},
    };
    // The code is typed only once, before the loop. The second order starts from the code still
    // standing in the field, as a user's next order would.
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        ASSERT_EQ(QApplication::focusWidget(), panel.cbbEntrustCode);
        // Enter in the contract skips the trading code and goes to buy/sell.
        press(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), panel.cbbEntrustBS);
        // The price limits come with the contract's answer. Going on before that would let the
        // answer change fields and focus in the middle of the typing.
        ASSERT_TRUE(pumpEventsUntil([&] { return !panel.lbledtUpLimit->text().isEmpty(); }))
            << Diagnosis();
        // Two presses accept buy/sell and open/close as they stand and lead to the price.
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), panel.edtEntrustPrice);
        // Selects whatever price the panel has put in, so that the typed 3000 replaces it and is
        // not added to it.
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3000"));
        press(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), panel.edtEntrustAmount);
        // Typed without selecting first: the field has to be empty, which the end of the first
        // round checks for the second.
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(order.lots));
        press(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), panel.btnEntrust);
        press(Qt::Key_Return);
        ASSERT_TRUE(pumpEventsUntil([&] {
            return window.EntrustHintText().contains(QString::fromUtf8(order.answered));
        })) << window.EntrustHintText().toStdString()
            << Diagnosis();
        // The same two checks follow both outcomes: a refusal must leave the panel as ready as an
        // accepted order does.
        EXPECT_TRUE(panel.edtEntrustAmount->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), panel.cbbEntrustCode)
            << QApplication::focusWidget()->objectName().toStdString();
    }
}

// An order sent from the panel gets no answer: the peer drops the link on it, or
// keeps silent. The user is told its state is unknown; it is not sent again.
class OrderOfUnknownFate : public MainWindowWithPeer {
protected:
    // Sends one order into the given faults and checks three things: the user is told with
    // `reason`, told only once, and the order is neither sent again nor booked. An ASSERT in here
    // leaves only this helper, which is the last thing its callers run.
    void SendWithoutAnswer(const TestPeer::Faults& faults, const char* reason) {
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        // The number of orders in the book beforehand; the final comparison shows that none was
        // added.
        const std::size_t booked = peer->Orders().Entrusts("80001").size();
        TfrmMain window;
        // A short limit of 1.5 seconds keeps the case without an answer quick. It also has to be
        // shorter than the wait near the end.
        window.SetOrderAnswerTimeout(1500);
        ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
        OrderPanel& panel = *window.EntrustPanel();
        ASSERT_TRUE(EnterClose(panel, QStringLiteral("3120"), QStringLiteral("1"))) << Diagnosis();
        // Only now, after the login and the contract check have been answered; faults set earlier
        // would already be in force during the start-up.
        peer->SetFaults(faults);
        ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();

        // The reason is part of the message, so a lost link and a missing answer cannot be
        // mistaken for each other.
        const QString said = QStringLiteral("委托状态未知(%1)").arg(QString::fromUtf8(reason));
        ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().startsWith(said); }))
            << window.EntrustHintText().toStdString() << Diagnosis();
        EXPECT_TRUE(window.EntrustHintText().contains(QStringLiteral("m2501")));
        EXPECT_TRUE(window.EntrustHintText().contains(QStringLiteral("请查询委托列表核实")));
        // The application log's writer works on its own thread.
        EXPECT_TRUE(pumpEventsUntil([&] {
            return Diagnosis().find(said.toStdString()) != std::string::npos;
        })) << "the application log says it too";

        // Whatever comes after, the order went once: the link is back, time passes.
        peer->SetFaults({});
        ASSERT_TRUE(pumpEventsUntil([&] { return window.Links().IsLinkUp(0); })) << Diagnosis();
        // Longer than the answer's time limit of 1500 ms, so a second message or a repeated order
        // would have come up by now.
        QTest::qWait(2000);
        EXPECT_EQ(QString::fromStdString(Diagnosis()).count(QStringLiteral("委托状态未知")), 1)
            << "told once: " << Diagnosis();
        // Counts the requests on the trade link for the whole run, the ones after the reconnect
        // included.
        const std::size_t sent = TradeRequestsOf({1004}).size();
        EXPECT_EQ(sent, 1u) << Diagnosis();
        EXPECT_EQ(peer->Orders().Entrusts("80001").size(), booked) << "the peer booked nothing";
    }
};

// Here the broken link itself gives the reason, not the time limit.
TEST_F(OrderOfUnknownFate, ThePeerDropsTheLinkOnTheOrder) {
    SendWithoutAnswer({.dropOnOrder = true}, "交易服务器连接中断");
}

// The link stays up in this case, so it is the time limit of 1500 ms that ends the wait and gives
// the other reason.
TEST_F(OrderOfUnknownFate, ThePeerNeverAnswers) {
    SendWithoutAnswer({.swallowOrder = true}, "交易服务器未应答");
}

// The order's answer is lost while its status push names it: the push tells the user
// it was placed, and nothing says later that its state is unknown.
TEST_F(OrderOfUnknownFate, TheStatusPushOfAnOrderWhoseAnswerIsLostEndsItsWatch) {
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    const std::size_t booked = peer->Orders().Entrusts("80001").size();
    TfrmMain window;
    window.SetOrderAnswerTimeout(1500);
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(EnterClose(panel, QStringLiteral("3120"), QStringLiteral("1"))) << Diagnosis();
    // The peer books the order and pushes its status, but holds back the answer. That differs from
    // a swallowed order, which is not booked at all.
    peer->SetFaults({.swallowAnswer = true});
    ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();

    // Waiting for the booking first makes sure that back() below is this order and not an earlier
    // one.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return peer->Orders().Entrusts("80001").size() == booked + 1;
    })) << Diagnosis();
    const QString placed = QStringLiteral("委托号：[%1] 下单成功")
                               .arg(peer->Orders().Entrusts("80001").back().entrustNo);
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().contains(placed); }))
        << window.EntrustHintText().toStdString() << Diagnosis();
    // Past the answer's time-out.
    const QString unknown = QStringLiteral("委托状态未知");
    // This wait is expected to run out. It pumps for 2500 ms, longer than the 1500 ms limit, so
    // the limit falls inside the time being watched.
    EXPECT_FALSE(pumpEventsUntil([&] { return window.EntrustHintText().contains(unknown); }, 2500))
        << window.EntrustHintText().toStdString();
    // The hint line shows only the latest text, so the log is searched too for a message that was
    // replaced in the meantime.
    EXPECT_EQ(QString::fromStdString(Diagnosis()).count(unknown), 0) << Diagnosis();
    const std::size_t sent = TradeRequestsOf({1004}).size();
    EXPECT_EQ(sent, 1u) << Diagnosis();
}

// The peer freezes on the order for longer than the answer may take: the user is told
// its state is unknown, then that it went out when the late answer comes; it went once.
TEST_F(OrderOfUnknownFate, ThePeerFreezesOnTheOrder) {
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    const std::size_t booked = peer->Orders().Entrusts("80001").size();
    TfrmMain window;
    // The limit has to be well below the freeze: after 800 ms the user is told, and the answer
    // comes only after the 2000 ms are over.
    window.SetOrderAnswerTimeout(800);
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(EnterClose(panel, QStringLiteral("3120"), QStringLiteral("1"))) << Diagnosis();
    peer->SetFaults({.freezeOnOrder = 2000ms});
    ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();

    const QString unknown = QStringLiteral("委托状态未知(交易服务器未应答)");
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().startsWith(unknown); }))
        << window.EntrustHintText().toStdString() << Diagnosis();
    // Checked right after the message, while the peer is still frozen. A booking at this point
    // would mean that the freeze did not hold.
    EXPECT_EQ(peer->Orders().Entrusts("80001").size(), booked) << "frozen: nothing booked yet";
    ASSERT_TRUE(pumpEventsUntil([&] {
        return peer->Orders().Entrusts("80001").size() == booked + 1;
    })) << Diagnosis();
    const QString number = QString::number(peer->Orders().Entrusts("80001").back().entrustNo);
    // The answer and the status push both name the order, and either may write the hint line last,
    // so both texts are accepted.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return window.EntrustHintText().contains(QStringLiteral("委托指令已发出！委托号：") +
                                                 number) ||
               window.EntrustHintText().contains(QStringLiteral("委托号：[%1]").arg(number));
    })) << window.EntrustHintText().toStdString()
        << Diagnosis();
    EXPECT_TRUE(window.Links().IsLinkUp(0)) << "a freeze is no drop";
    EXPECT_EQ(QString::fromStdString(Diagnosis()).count(QStringLiteral("委托状态未知")), 1)
        << "told once: " << Diagnosis();
    // The late answer must not have led to another send: one request in spite of the message in
    // between.
    const std::size_t sent = TradeRequestsOf({1004}).size();
    EXPECT_EQ(sent, 1u) << Diagnosis();
}

// The peer closes while an order waits for its answer: the user is told once that the
// link dropped and the order's state is unknown, however often the reconnect fails;
// nothing is sent again.
TEST_F(OrderOfUnknownFate, ThePeerClosesWhileAnOrderWaits) {
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    TfrmMain window;
    // A full minute takes the time limit out of play, so only the closed link can end the wait.
    window.SetOrderAnswerTimeout(60000);
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(EnterClose(panel, QStringLiteral("3120"), QStringLiteral("1"))) << Diagnosis();
    peer->SetFaults({.swallowOrder = true});
    ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();
    // The order has to have arrived before the peer is told to close; otherwise the link could go
    // while nothing is waiting.
    ASSERT_TRUE(peer->WaitForRequests(1004, 1, 10s));
    // The faults are handed over as a whole, so the swallowing is named again next to the closing.
    peer->SetFaults({.swallowOrder = true, .closeAfter = 200ms});

    const QString unknown = QStringLiteral("委托状态未知(交易服务器连接中断)");
    ASSERT_TRUE(pumpEventsUntil([&] { return window.EntrustHintText().startsWith(unknown); }))
        << window.EntrustHintText().toStdString() << Diagnosis();
    EXPECT_TRUE(window.EntrustHintText().contains(QStringLiteral("m2501")));
    // Both links have to be seen as down, because the log is searched below for one message about
    // each.
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return !window.Links().IsLinkUp(0) && !window.Links().IsLinkUp(1); }));
    // Reconnects find nobody for a while.
    QTest::qWait(3000);
    const QString log = QString::fromStdString(Diagnosis());
    // The failing reconnects in the meantime may add no further message, neither about the order
    // nor about a link.
    EXPECT_EQ(log.count(QStringLiteral("委托状态未知")), 1) << "told once: " << Diagnosis();
    EXPECT_EQ(log.count(QStringLiteral("与交易服务器通信中断，正在尝试重连")), 1) << Diagnosis();
    EXPECT_EQ(log.count(QStringLiteral("与主推服务器通信中断，正在尝试重连")), 1) << Diagnosis();
    const std::size_t sent = TradeRequestsOf({1004}).size();
    EXPECT_EQ(sent, 1u) << Diagnosis();
}

// A parked order stays in the program: its page shows it, the peer gets nothing, and a double
// click brings it back as it was entered.
TEST_F(MainWindowWithPeer, AParkedOrderWaitsOnItsPageAndComesBackIntoThePanel) {
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_TRUE(EnterClose(panel, QStringLiteral("3150"), QStringLiteral("3"))) << Diagnosis();
    ASSERT_TRUE(window.Parked().btnPreEntrustClick());
    EXPECT_EQ(window.TradePages()->currentIndex(), TradeQueryPages::PagePreEntrust);
    const StringGrid* parked = window.TradePages()->TradeGrid(QStringLiteral("AdvGridPreEntrust"));
    const auto row = gridRow(parked, QStringLiteral("ContractCode"), QStringLiteral("m2501"));
    ASSERT_FALSE(row.empty()) << gridText(parked);
    EXPECT_EQ(cellOf(row, "EntrustPrice").toDouble(), 3150);
    EXPECT_EQ(cellOf(row, "EntrustAmount"), QStringLiteral("3"));
    // With 0ms this looks at the record without waiting.
    EXPECT_FALSE(peer->WaitForRequests(1004, 1, 0ms)) << "parked, not sent";

    // Double-clicked, it goes back into a cleared panel with its contract checked again.
    panel.btnCancelClick();
    // Turns the side to buy, so that the sell found below can only come from the recalled order.
    panel.SelectSide(0);
    const auto priceChecks = [&] { return TradeRequestsOf({1003}).size(); };
    // Entering the order may already have caused such checks, so one more than before is asked for
    // and not simply one.
    const std::size_t checksBefore = priceChecks();
    // Row 1 is the first row under the header, where the only parked order stands.
    window.TradePages()->PreEntrust().AdvGridPreEntrustDblClickCell(1);
    EXPECT_EQ(panel.cbbEntrustCode->currentText(), QStringLiteral("m2501"));
    // The box keeps its order code in the hint: "2" is the sell that went out as entrust_bs in the
    // order test.
    EXPECT_EQ(ControlTag::hint(panel.cbbEntrustBS), QStringLiteral("2"));
    EXPECT_EQ(panel.cbbEntrustKP->currentIndex(), 1);
    EXPECT_EQ(panel.edtEntrustPrice->text(), cellOf(row, "EntrustPrice"));
    EXPECT_EQ(panel.edtEntrustAmount->text(), QStringLiteral("3"));
    EXPECT_TRUE(panel.cbbFutuAccount->currentText().contains(QStringLiteral("DL80001")));
    EXPECT_TRUE(peer->WaitForRequests(1003, checksBefore + 1, 10s))
        << "the lots check of the recalled order";
}

// The trade link and the push link each have a sound of their own. Two different files tell which
// of the two slots was used.
TEST_F(MainWindowWithPeer, ADroppedTradeLinkSoundsTheTradeLinkSlotOfTheAccount) {
    const QString account = inProgram(QStringLiteral("80001")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(account));
    const QString tradeWave = account + QStringLiteral("trade-drop.wav");
    const QString pushWave = account + QStringLiteral("push-drop.wav");
    // Opening a file for writing creates it empty. The test compares only the paths that were
    // played, so the content has no part in it.
    for (const QString& wave : {tradeWave, pushWave})
        QFile(wave).open(QIODevice::WriteOnly);
    IniFile soundIni(account + QStringLiteral("Sound.ini"));
    soundIni.writeString(QStringLiteral("TradeDisConnect"), QStringLiteral("Path"), tradeWave);
    soundIni.writeString(QStringLiteral("HQDisConnect"), QStringLiteral("Path"), pushWave);
    // Takes the place of the sound service before the window is built and keeps the played paths
    // in a list instead.
    ScopedService<SoundService, RecordingSoundService> sounds;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    EXPECT_TRUE(sounds->played().empty()) << "no drop sound before or at the login";
    // Drops only the trade link; the push link's sound must not come first.
    peer->DropLinks(false);
    ASSERT_TRUE(pumpEventsUntil([&] { return !sounds->played().empty(); })) << Diagnosis();
    EXPECT_EQ(sounds->played().front(), tradeWave);
    // The trade link comes back on the reconnect timer.
    EXPECT_TRUE(pumpEventsUntil([&] { return window.Links().IsLinkUp(0); })) << Diagnosis();
}

TEST_F(MainWindowWithPeer, ADroppedPushLinkIsReconnectedAndSubscribedAgain) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(window.Links().IsLinkUp(1));
    peer->DropLinks(true);
    ASSERT_TRUE(pumpEventsUntil([&] {
        // Five subscriptions from the start-up and the same five after the reconnect make ten.
        return window.Links().IsLinkUp(1) && peer->WaitForRequests(620001, 10, 0ms);
    })) << Diagnosis();
    std::vector<TestPeer::Request> subscriptions;
    for (const TestPeer::Request& request : Requests(true))
        if (request.functionNo == 620001)
            subscriptions.push_back(request);
    ASSERT_EQ(subscriptions.size(), 10u);
    // Entry 5 is compared with entry 0, entry 6 with entry 1, and so on. Equal bodies show the
    // same request in the same order, and different links show that it went over the new
    // connection.
    for (std::size_t i = 5; i < subscriptions.size(); ++i) {
        EXPECT_EQ(subscriptions[i].body, subscriptions[i - 5].body) << "the same ones again";
        EXPECT_NE(subscriptions[i].link, subscriptions[i - 5].link) << "on the new link";
    }
    // The next tick finds both links up and lets the reconnect timer rest.
    EXPECT_TRUE(pumpEventsUntil([&] { return !window.Timers().tmrReconn().isActive(); }));
}

namespace {

// Quotes and trade answers keep arriving on the kit's thread while the window goes:
// nothing may reach the workers once the shutdown has taken them away.
TEST_F(MainWindowWithPeer, TheWindowGoesWhileQuotesAndAnswersStillArrive) {
    // Three rounds, because each shutdown meets the arriving data at a different moment.
    for (int round = 0; round < 3; ++round) {
        // Held by pointer, so the window can be destroyed at a chosen place in the round while the
        // quotes still run.
        auto window = std::make_unique<TfrmMain>();
        window->resize(1000, 700);
        ASSERT_TRUE(StartUp(*window)) << Diagnosis();
        window->PricePages()->setCurrentIndex(1);
        peer->SetQuoteRate(500);
        // Waits until a price has really arrived. Otherwise the window might go before the stream
        // has started.
        ASSERT_TRUE(pumpEventsUntil([&] {
            return CellOf(window->Quotes()->Grid(1), "CurrentPrice", 1) != u"-";
        })) << Diagnosis();
        // The trade link is still up during the clean-up: its logout answer arrives then.
        window->FormDestroy();
        // The object goes after FormDestroy has done the clean-up, with the quotes still coming in
        // at full rate.
        window.reset();
        // Stopped between the rounds, so the next start-up begins without a running stream.
        peer->SetQuoteRate(0);
    }
    // Each round ended with its logout record.
    std::size_t logouts = 0;
    for (const TestPeer::Request& request : peer->Received())
        logouts += request.functionNo == 1060 && !request.pushLink;
    EXPECT_GE(logouts, 6u); // a login and a logout record each round
}

// Runs `act` on the next modal window once it shows, then lets it go.
void WhenModal(const std::function<void(QWidget*)>& act) {
    // Polled, not waited for: the menu that opens the window runs its own loop first.
    auto* poll = new QTimer;
    // Looks for the window every 10 ms. The function returns at once, and the timer fires in
    // whatever loop is running by then, the modal window's own one included.
    poll->setInterval(10);
    // Kept on the heap like the timer, because both are still needed after this function has
    // returned.
    auto* since = new QElapsedTimer;
    since->start();
    // The three are captured by value for the same reason. What `act` itself refers to has to live
    // until the modal window has closed; the callers manage that by opening it from the same
    // scope.
    QObject::connect(poll, &QTimer::timeout, [poll, since, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // Once the limit has passed it goes on without a window, so the timer does not run for
        // ever.
        if (!modal && since->elapsed() < kPumpLimitMs)
            return;
        // Stopped before `act` runs, because `act` pumps events and a timer still running would
        // start it a second time. deleteLater is used since the timer is in the middle of its own
        // signal.
        poll->stop();
        poll->deleteLater();
        delete since;
        // Nothing showed in time. `act` is left out, and the caller's variables keep their
        // starting values for its checks to find.
        if (!modal)
            return;
        act(modal);
        // `act` may have closed the window itself. If not, it is closed here, because the call
        // that opened it waits for its end.
        if (modal->isVisible())
            modal->close();
    });
    poll->start();
}

// Collects one column from row 1 down, trimmed. An unknown column gives an empty list; the grid
// itself must not be null.
QStringList Column(const StringGrid* grid, const char* name) {
    QStringList cells;
    const int column = grid->columnByName(QString::fromLatin1(name));
    for (int row = 1; column >= 0 && row < grid->rowCount(); ++row)
        cells << grid->cell(column, row).trimmed();
    return cells;
}

// The money-flow page ("F8流水查询") shows the day's money flow of the account: the rows of
// the day's records, then a transfer made today, oldest first as the page asks for them.
TEST_F(MainWindowWithPeer, TheMoneyFlowPageShowsTheDaysFlow) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    // Booked after the start-up and before the page is opened, so the transfer can only reach the
    // page by its own query.
    ASSERT_TRUE(peer->Orders().MoveMoney("80001", 2500, "银行转存"));
    // The program's own size at its start.
    window.resize(1024, 700);
    window.show();
    // The page's tab clicked (F8 just after the start-up's refresh meets the program's
    // 100 ms guard, which shows its box and asks nothing).
    QTabBar* tabs = window.TradePages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(TradeQueryPages::PageQueryCurrent).center());
    EXPECT_EQ(window.TradePages()->currentIndex(), TradeQueryPages::PageQueryCurrent);
    const StringGrid* flow = window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryCurrent"));
    ASSERT_NE(flow, nullptr);
    // The header and three records.
    ASSERT_TRUE(pumpEventsUntil([&] { return flow->rowCount() == 4; }))
        << gridText(flow) << Diagnosis();
    // The balance follows from the amounts: 100,000.00 less the fee of 7.00 is 99,993.00. The
    // transfer's balance is left empty and so is not compared.
    const QStringList expected[] = {
        {"1", "4001", "银行转期货", "100,000.00", "100,000.00"},
        {"2", "4003", "手续费", "-7.00", "99,993.00"},
        {"3", "4001", "银行转存", "2,500.00", ""},
    };
    for (int row = 1; row <= 3; ++row) {
        const QStringList& want = expected[row - 1];
        EXPECT_EQ(CellOf(*flow, "SerialNo", row).trimmed(), want[0]) << row;
        EXPECT_EQ(CellOf(*flow, "EventType", row).trimmed(), want[1]) << row;
        EXPECT_EQ(CellOf(*flow, "EventName", row).trimmed(), want[2]) << row;
        EXPECT_EQ(CellOf(*flow, "OccurBala", row).trimmed(), want[3]) << row;
        if (!want[4].isEmpty()) {
            EXPECT_EQ(CellOf(*flow, "PostBala", row).trimmed(), want[4]) << row;
        }
    }
    // The fee's remark names contract, side and price: shown whole in its column.
    const QString remark = CellOf(*flow, "Summary", 2).trimmed();
    EXPECT_TRUE(remark.contains(QStringLiteral("3050"))) << remark.toStdString();
    // The remark's width in pixels, with 8 more as room, has to fit into the column; otherwise the
    // cell would cut it off.
    EXPECT_LE(flow->fontMetrics().horizontalAdvance(remark) + 8,
              flow->columnWidth(flow->columnByName(QStringLiteral("Summary"))))
        << remark.toStdString();
    // The page asked from the start of the day's flow.
    bool askedFromStart = false;
    // One query with position "0" is enough. The && makes sure that the field is read only from
    // requests of function 404.
    for (const TestPeer::Request& request : Requests(false))
        askedFromStart = askedFromStart ||
                         (request.functionNo == 404 && request.fields.at("position_str") == "0");
    EXPECT_TRUE(askedFromStart);
}

// The history window is modal, so its steps are queued first and its results carried out in local
// lists. The comparisons are made after it has closed.
TEST_F(MainWindowWithPeer, HistoryQueryShowsTheDealsOfThreeDays) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    const std::size_t mark = peer->Received().size();
    QStringList dealNos, dates, prices;
    // Queued before the menu item is chosen, because that call comes back only when the window has
    // closed. A failing ASSERT in here leaves just the lambda, and the window is still closed
    // afterwards.
    WhenModal([&](QWidget* modal) {
        auto* history = qobject_cast<TfrmQueryHisdata*>(modal);
        ASSERT_NE(history, nullptr);
        // The pickers start on the day before the trading date 2024-01-05.
        EXPECT_EQ(history->endPicker(TfrmQueryHisdata::TabBusin)->date(), QDate(2024, 1, 4));
        QTabBar* tabs = history->pages()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          tabs->tabRect(TfrmQueryHisdata::TabBusin).center());
        // Only the start date is set. With the end at 4 January, the range covers the 2nd, 3rd and
        // 4th, one deal for each day.
        history->startPicker(TfrmQueryHisdata::TabBusin)->setDate(QDate(2024, 1, 2));
        QTest::mouseClick(history->findChild<QPushButton*>(QStringLiteral("btnQueryBusin")),
                          Qt::LeftButton);
        const StringGrid* deals = history->gridOf(TfrmQueryHisdata::TabBusin);
        // The result is not looked at here: if the rows stay away, the lists copied below differ
        // from the expected ones.
        pumpEventsUntil([&] { return Column(deals, "RealNo").size() == 3; });
        dealNos = Column(deals, "RealNo");
        dates = Column(deals, "RealDate");
        prices = Column(deals, "RealPrice");
    });
    ASSERT_TRUE(ChooseMenuItem(window, "mniNQueryHisData")) << Diagnosis();
    // Newest first, as the request asks (query_direction 1).
    EXPECT_EQ(dealNos, (QStringList{"D4821", "D4811", "D4801"})) << Diagnosis();
    EXPECT_EQ(dates, (QStringList{"20240104", "20240103", "20240102"}));
    EXPECT_EQ(prices, (QStringList{"801.5", "3035", "3010"}));
    const std::vector<TestPeer::Request> received = peer->Received();
    // Searched from the mark, so this is the query that the window sent.
    const auto query =
        std::find_if(received.begin() + std::ptrdiff_t(mark), received.end(),
                     [](const TestPeer::Request& r) { return r.functionNo == 1507; });
    // Comes before the fields are read, as `query` would otherwise point past the end.
    ASSERT_NE(query, received.end());
    EXPECT_EQ(query->fields.at("begin_date"), "20240102");
    EXPECT_EQ(query->fields.at("end_date"), "20240104");
    EXPECT_EQ(query->fields.at("position_str"), "99999999");
}

// The time cells as the user reads them, by the row's key, in the grid's row order.
QStringList ShownTimes(const StringGrid* grid, const char* key, const char* time) {
    QStringList shown;
    const int keyColumn = grid->columnByName(QString::fromLatin1(key));
    const int timeColumn = grid->columnByName(QString::fromLatin1(time));
    // The time is taken from the model's display text, not from the stored cell, because the test
    // is about what the user reads. The model has no header row, hence row - 1. A pair looks like
    // "821=094000".
    for (int row = 1; keyColumn >= 0 && timeColumn >= 0 && row < grid->rowCount(); ++row)
        shown << grid->cell(keyColumn, row).trimmed() + QLatin1Char('=') +
                     grid->model()->index(row - 1, timeColumn).data(Qt::DisplayRole).toString();
    return shown;
}

// The times of the history window and of the F4 and F6 pages read as the answers' column
// maps give them: order times as the server sends them (six digits), deal times padded to
// six digits (the day's deal of "91503" too), transfer times trimmed.
TEST_F(MainWindowWithPeer, TimesShowAsTheirColumnMapsGiveThem) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    // One entry for each tab of the history window: what to click, which two columns to read, and
    // the pairs expected from them.
    const struct {
        TfrmQueryHisdata::Tab tab;
        const char* button;
        const char* key;
        const char* time;
        QStringList shown;
    } tabs[] = {
        {TfrmQueryHisdata::TabEntrust,
         "btnQueryEntrust",
         "EntrustNo",
         "EntrustTime",
         {"821=094000", "811=093200", "802=101500", "801=092100"}},
        {TfrmQueryHisdata::TabBusin,
         "btnQueryBusin",
         "RealNo",
         "RealTime",
         {"D4821=094001", "D4811=093201", "D4801=092101"}},
        {TfrmQueryHisdata::TabBank,
         "btnQueryBank",
         "SerialNo",
         "TransTime",
         {"31=100500", "32=143000"}},
    };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.button);
        const TfrmQueryHisdata::Tab page = tab.tab;
        const char* const button = tab.button;
        const std::size_t wanted = static_cast<std::size_t>(tab.shown.size());
        QStringList shown;
        // The window is opened anew for every tab, so no tab profits from a query made for another
        // one.
        WhenModal([&](QWidget* modal) {
            auto* history = qobject_cast<TfrmQueryHisdata*>(modal);
            ASSERT_NE(history, nullptr);
            QTabBar* bar = history->pages()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
            history->startPicker(page)->setDate(QDate(2024, 1, 2));
            QTest::mouseClick(history->findChild<QPushButton*>(QLatin1String(button)),
                              Qt::LeftButton);
            const StringGrid* grid = history->gridOf(page);
            // The expected number of rows and the header. The times are read only when the list is
            // complete.
            pumpEventsUntil([&] { return std::size_t(grid->rowCount()) == wanted + 1; });
            shown = ShownTimes(grid, tab.key, tab.time);
        });
        ASSERT_TRUE(ChooseMenuItem(window, "mniNQueryHisData")) << Diagnosis();
        // Both lists are sorted, since the order of the rows is no concern of this test.
        std::sort(shown.begin(), shown.end());
        QStringList expected = tab.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << Diagnosis();
    }

    // The day's orders (F4) and deals (F6), each page opened by its tab.
    window.show();
    const struct {
        int page;
        const char* grid;
        const char* key;
        const char* time;
        QStringList shown;
    } pages[] = {
        {TradeQueryPages::PageQueryEntrust,
         "AdvGridQueryEntrust",
         "EntrustNo",
         "EntrustTime",
         {"1001=091502", "1002=093011", "1003=094500"}},
        {TradeQueryPages::PageQueryBusiness,
         "AdvGridQueryBusin",
         "RealNo",
         "RealTime",
         {"D5001=091503", "D5002=091504"}},
    };
    QTabBar* bar = window.TradePages()->tabBar();
    for (const auto& page : pages) {
        SCOPED_TRACE(page.grid);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page.page).center());
        ASSERT_EQ(window.TradePages()->currentIndex(), page.page);
        const StringGrid* grid = window.TradePages()->TradeGrid(QLatin1String(page.grid));
        ASSERT_NE(grid, nullptr);
        QStringList expected = page.shown;
        std::sort(expected.begin(), expected.end());
        QStringList shown;
        // `shown` is refreshed on every pass and lives outside the condition, so a failure prints
        // the last state seen.
        EXPECT_TRUE(pumpEventsUntil([&] {
            shown = ShownTimes(grid, page.key, page.time);
            std::sort(shown.begin(), shown.end());
            return shown == expected;
        })) << shown.join(QLatin1Char(' ')).toStdString();
    }
}

// The margin window filters the list it already has, and a refresh fetches that list again from
// the server.
TEST_F(MainWindowWithPeer, MarginRatesOfAContractAndTheirRefresh) {
    TfrmMain window;
    ASSERT_TRUE(StartUp(window)) << Diagnosis();
    ASSERT_TRUE(ChooseMenuItem(window, "NShowCodeBailInfo")) << Diagnosis();
    TfrmQueryBail* bail = window.queryWindows()->marginRatesWindow();
    ASSERT_NE(bail, nullptr);
    ASSERT_TRUE(bail->isVisible());
    // Typing a code and pressing Enter narrows the grid to that contract, so the header and one
    // row are left.
    QTest::keyClicks(bail->valueEdit(), QStringLiteral("cu2501"));
    QTest::keyClick(bail->valueEdit(), Qt::Key_Return);
    const StringGrid* grid = bail->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    QStringList row;
    for (int column = 0; column < grid->columnCount(); ++column)
        row << grid->cell(column, 1);
    EXPECT_EQ(row, (QStringList{"上海", "cu2501", "铜2501", "5", "10", "1", "500", "8%"}));

    // A refresh asks for the margins again and refills the grid, unfiltered, once complete.
    const std::size_t before = peer->Received().size();
    QTest::mouseClick(bail->refreshButton(), Qt::LeftButton);
    // Both are needed: the request shows that the list was really asked for again, and the 9 rows,
    // a header and 8 contracts, show that the filter is gone and all pages are in.
    EXPECT_TRUE(pumpEventsUntil([&] {
        const std::vector<TestPeer::Request> received = peer->Received();
        return std::any_of(received.begin() + std::ptrdiff_t(before), received.end(),
                           [](const TestPeer::Request& r) { return r.functionNo == 1510; }) &&
               bail->grid()->rowCount() == 9;
    })) << Diagnosis();
    // Still 8 and not 16: the contracts fetched again replace the old ones.
    EXPECT_EQ(window.account()->MarginList().size(), 8u) << "the refresh starts a new list";
}

TEST_F(MainWindowWithPeer, AnOwnListBuiltInTheDialogShowsMovingQuotes) {
    TfrmMain window;
    window.resize(1000, 700);
    ASSERT_TRUE(StartUp(window)) << Diagnosis();
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmSelfPriceSelect*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The number is the place in the exchange box, and the text is the list entry for that
        // exchange.
        for (const auto& [exchange, entry] :
             {std::pair{1, "m2501|豆粕2501"}, std::pair{2, "cu2501|铜2501"}}) {
            QComboBox* box = dialog->exchangeBox();
            box->setFocus();
            // The box is moved by the key, one entry at a time, so its own change handling runs as
            // it does for a user. The entries asked for must come in rising order.
            while (box->currentIndex() < exchange)
                QTest::keyClick(box, Qt::Key_Down);
            const QList<QListWidgetItem*> found =
                dialog->available()->findItems(QString::fromUtf8(entry), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << entry;
            const QPoint at = dialog->available()->visualItemRect(found[0]).center();
            // A single click comes before the double click, as it does with a real mouse, so the
            // entry is already chosen when the double click arrives.
            QTest::mouseClick(dialog->available()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(dialog->available()->viewport(), Qt::LeftButton, {}, at);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseMenuItem(window, "NSelfPriceSelect")) << Diagnosis();
    // The file adds the exchange to each entry: box place 1 gives F2 and place 2 gives F3. Every
    // line ends with CR LF, the last one too.
    EXPECT_EQ(readGbk(inProgram(QStringLiteral("80001/SelectPriceCode.ini"))),
              QStringLiteral("m2501|豆粕2501|F2\r\ncu2501|铜2501|F3\r\n"));
    const StringGrid& own = window.Quotes()->Grid(QuotePages::OwnPage);
    ASSERT_EQ(own.rowCount(), 3);
    EXPECT_EQ(CellOf(own, "Code", 2), u"cu2501");
    // The peer pushes to its subscribers: the rows' subscription must have arrived.
    const QStringList both = {QStringLiteral("m2501"), QStringLiteral("cu2501")};
    ASSERT_TRUE(pumpEventsUntil([&] {
        const std::vector<QStringList> subscribed = QuoteSubscriptions(0);
        return std::find(subscribed.begin(), subscribed.end(), both) != subscribed.end();
    })) << Diagnosis();
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 75500));
    EXPECT_TRUE(pumpEventsUntil([&] { return CellOf(own, "CurrentPrice", 2) == u"75500"; }))
        << Diagnosis();
    // A second price shows that the quotes go on moving and did not stop at the first one.
    ASSERT_TRUE(peer->SetMarketPrice("cu2501", 75620));
    EXPECT_TRUE(pumpEventsUntil([&] { return CellOf(own, "CurrentPrice", 2) == u"75620"; }))
        << Diagnosis();
}

// Sends two orders and reads them back through the viewer from the account's own log of the day.
TEST_F(MainWindowWithPeer, TheOrderLogViewerReadsBackTheDaysOrders) {
    peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    OrderPanel& panel = *window.EntrustPanel();
    // Two prices make two different orders, each of which has to leave a line of its own.
    for (const char* price : {"3150", "3160"}) {
        ASSERT_TRUE(EnterClose(panel, QString::fromLatin1(price), QStringLiteral("1")))
            << Diagnosis();
        ASSERT_TRUE(panel.btnEntrustClick()) << Diagnosis();
    }
    ASSERT_TRUE(peer->WaitForRequests(1004, 2, 10s));
    ASSERT_TRUE(ChooseMenuItem(window, "mniNEntrustLog")) << Diagnosis();
    TfrmLogView* viewer = window.queryWindows()->orderLogWindow();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());
    // The text searched for stops after the contract, so it fits both lines whatever their price.
    const auto orderLines = [&] {
        return viewer->memo()->toPlainText().count(QStringLiteral("委托单:合约:m2501|"));
    };
    // The log writer works on its own thread: refresh until both lines are there.
    EXPECT_TRUE(pumpEventsUntil([&] {
        // The button is clicked only while lines are missing. More than two lines would not pass
        // either, because the last comparison asks for exactly two.
        if (orderLines() < 2)
            QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("btnRefresh")),
                              Qt::LeftButton);
        return orderLines() == 2;
    })) << viewer->memo()->toPlainText().toStdString()
        << viewer->logPath().toStdString() << " "
        << QDir(inProgram(QStringLiteral("80001/Log"))).entryList().join(',').toStdString();
    EXPECT_EQ(viewer->totalLabel()->text(), QStringLiteral("共1页"));
    EXPECT_FALSE(viewer->memo()->toPlainText().contains(TfrmLogView::unreadableLine()));
}

// The server is asked for an exchange's combinations when that exchange is first chosen. Coming
// back to it has to use what is already there.
TEST_F(MainWindowWithPeer, OwnCombinationsOfAnExchangeComeFromTheServerOnce) {
    TfrmMain window;
    ASSERT_TRUE(StartUp(window)) << Diagnosis();
    QStringList offered;
    bool emptyFirst = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmSelfPriceSelect*>(modal);
        ASSERT_NE(dialog, nullptr);
        QComboBox* box = dialog->exchangeBox();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down); // Dalian: no combination file yet
        // Read straight after the key and before events are pumped, so the answer cannot have
        // filled the list yet.
        emptyFirst = dialog->available()->count() == 0;
        pumpEventsUntil([&] { return dialog->available()->count() == 2; });
        for (int i = 0; i < dialog->available()->count(); ++i)
            offered << dialog->available()->item(i)->text();
        // Leaves the exchange and comes back to it. The list of requests below must not grow by
        // this.
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Down);
    });
    ASSERT_TRUE(ChooseMenuItem(window, "mniNSelfArbiPriceSelect")) << Diagnosis();
    EXPECT_TRUE(emptyFirst);
    EXPECT_EQ(offered, (QStringList{"SP m2501&m2505", "SPC m2501&y2501"})) << Diagnosis();
    // Zhengzhou, shown first, and Dalian were each asked for once.
    std::vector<std::string> asked;
    for (const TestPeer::Request& request : Requests(false))
        if (request.functionNo == 1533)
            asked.push_back(request.fields.at("futu_exch_type"));
    EXPECT_EQ(asked, (std::vector<std::string>{"F1", "F2"}));
    EXPECT_FALSE(QFileInfo::exists(inProgram(QStringLiteral("80001/SelectArbiPriceCode.ini"))))
        << "closed without OK";
}

} // namespace

// An agent's account sees its group of clients, deletes the last one, and gets the shortened list
// from the peer once more.
TEST_F(MainWindowWithPeer, TheDemoAgentsClientListComesFromThePeerAndFollowsADeletion) {
    TfrmMain window;
    ASSERT_TRUE(window.IsInitialized());
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    QStringList listed;
    QStringList afterDelete;
    std::string group;
    std::string mainAccount;
    // Queued in advance, because the delete button asks for confirmation and goes on only with an
    // answer.
    boxes->queueAnswer(MessageResult::Yes); // "确定要删除该资产账号吗？"
    WhenModal([&](QWidget* modal) {
        auto* list = qobject_cast<TfrmSetProxy*>(modal);
        ASSERT_NE(list, nullptr);
        group = list->GroupNo();
        mainAccount = list->MainAccount();
        StringGrid& grid = *list->AdvGridProxyClient;
        for (int row = 1; row < grid.rowCount(); ++row)
            listed << grid.cell(0, row) + QLatin1Char(' ') + grid.cell(1, row);
        // Column 0 of the last row. The current row is the one the delete button works on, so this
        // chooses the third client.
        grid.setCurrentCell(0, grid.rowCount() - 1);
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btnDelete")),
                          Qt::LeftButton);
        // The answer to the deletion refills the list.
        pumpEventsUntil([&] { return grid.rowCount() == 3; });
        for (int row = 1; row < grid.rowCount(); ++row)
            afterDelete << grid.cell(0, row);
        // Closes the window without accepting, so the menu call outside can return.
        list->reject();
    });
    ASSERT_TRUE(ChooseMenuItem(window, "mniSetProxy")) << Diagnosis();
    EXPECT_EQ(group, "8");
    EXPECT_EQ(mainAccount, "80008");
    EXPECT_EQ(listed, (QStringList{QStringLiteral("80001 张三"), QStringLiteral("80002 李四"),
                                   QStringLiteral("80003 赵六")}));
    EXPECT_EQ(afterDelete, (QStringList{QStringLiteral("80001"), QStringLiteral("80002")}));
    EXPECT_EQ(window.Status()->pnlReturnMsg()->text(), QStringLiteral("删除关联小组账号成功！"));
    // The group was asked for again after the deletion.
    std::vector<int> agentRequests;
    // The list, the deletion, and the list again. The final order shows that the shortened list
    // was fetched and not just cut down on screen.
    for (const TestPeer::Request& request : peer->Received())
        if (request.functionNo == 1017 || request.functionNo == 1065)
            agentRequests.push_back(request.functionNo);
    EXPECT_EQ(agentRequests, (std::vector<int>{1017, 1065, 1017}));
}

TEST_F(MainWindowWithPeer, AFundAlarmFiresOnTheFundAnswerAndItsRecordIsInTheDaysFile) {
    // An enabled sound alarm that any account with rights holds, set before the login.
    const QString account = inProgram(QStringLiteral("80001")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(account));
    IniFile alarms(account + QStringLiteral("alarm.ini"));
    // With a count of 1 only "item0" is read.
    alarms.writeInteger(QStringLiteral("common"), QStringLiteral("count"), 1);
    alarms.writeBool(QStringLiteral("common"), QStringLiteral("enable"), true);
    // Two of the parts come back in the record checked below: 1000000000000 is the limit and
    // "rights" the name. The limit is far above any amount in this account, and the condition is
    // "less than", so the alarm holds on the first answer.
    alarms.writeString(QStringLiteral("alarm"), QStringLiteral("item0"),
                       QStringLiteral("3|0|1000000000000|rights"));
    const QString alarmWave = account + QStringLiteral("alarm.wav");
    QFile(alarmWave).open(QIODevice::WriteOnly);
    IniFile(account + QStringLiteral("Sound.ini"))
        .writeString(QStringLiteral("AlarmSound"), QStringLiteral("Path"), alarmWave);
    // Installed before the window exists, so every sound of the session is recorded.
    ScopedService<SoundService, RecordingSoundService> sounds;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    // The alarm is judged when the fund answer comes in, so the fund page is opened and asked for
    // explicitly.
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryFund);
    window.Links().Restore().btnRefreshClick();
    const QString records = account + QStringLiteral("alarmMsg/") +
                            ClockService::current().now().toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral(".csv");
    // The file itself is the signal: it appears once an alarm has been recorded.
    ASSERT_TRUE(pumpEventsUntil([&] { return QFileInfo::exists(records); })) << Diagnosis();
    QFile file(records);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is stored in GBK with CR LF line ends, so it is converted before it is split. The
    // first line holds the column titles, the second the alarm.
    const QStringList lines =
        GbkText::toQString(file.readAll().toStdString()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("预警名称,预警类型,预警条件,预警值,发生值,发生时间"));
    // Only the start is compared: the last two columns are the value reached and the time, which
    // depend on the run.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("rights,持仓盯市盈亏,<,1000000000000,")))
        << lines[1].toStdString();
    // With the sound hint the record window stays hidden and the alarm slot sounds.
    EXPECT_FALSE(window.Alarms().RecordWindow()->isVisible());
    // The whole list is compared, so the alarm sounded exactly once and no other sound was played.
    EXPECT_EQ(sounds->played(), std::vector<QString>{alarmWave});
}
