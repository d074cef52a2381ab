/*
 * Drives the tabbed trade pages through their buttons, shortcuts, keys and grids, with fakes in
 * place of the trade link, the window, the order road and the transfer page. A user action goes
 * into TradeQueryPages, which calls out through the Services pointers, and the fakes record those
 * calls for the test to compare. The fixture owns the fakes and shares linkUp and sent with the
 * query link by reference, so tests clear sent just before the step they measure. The parked-order
 * tests add a real PreEntrust.xml in a temporary folder, and the history test feeds built answers
 * into another window's grid.
 */
#include <cstring>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "ArbitOrderInput.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "HostServicesBase.h"
#include "LocalClock.h"
#include "ManualClock.h"
#include "OrderInput.h"
#include "QueryInput.h"
#include "ScopedService.h"
#include "ScriptedFileDialogService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TfrmQueryHisdata.h"
#include "TradeGridColumnMaps.h"
#include "TradeIniFile.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"

namespace {

// The libraries and the reverse right as a test sets them.
struct FakePositionMenu : IPositionMenuHost {
    bool ClientConditionLoaded() const override { return clientCondition; }
    bool ServerConditionBound() const override { return serverCondition; }
    bool ReverseButtonsEnabled() const override { return reverse; }
    bool TradeCardBound() const override { return tradeCard; }
    void AddToTradeCard(const QString&) override {}

    // Plain fields behind the const getters: the popup test changes them between two GridEnter
    // calls and expects the next one to see the new answers.
    bool clientCondition = false;
    bool serverCondition = false;
    bool reverse = false;
    bool tradeCard = false;
};

// The parked orders' road as a test watches it: the orders sent (a combination's fails),
// the modify dialog's answer, what went into the panel and to the plug-in.
struct FakeParkedOrders : IParkedOrderRoad {
    bool BillUnconfirmed() const override { return billUnconfirmed; }
    bool SendParkedOrder(const OrderInput& order, const ArbitOrderInput& arbit,
                         bool split) override {
        // A combination leaves the single order's contract_code empty, so its first byte decides
        // which struct to name. A single order is recorded as a0901, a combination as its two legs
        // joined, a0901&a0905, and a split order gets " split" behind the code.
        const std::string code = order.contract_code[0]
                                     ? FixedText::readTrimmed(order.contract_code)
                                     : FixedText::readTrimmed(arbit.contract_code) + "&" +
                                           FixedText::readTrimmed(arbit.second_code);
        sent.push_back(code + (split ? " split" : ""));
        // The order is recorded before it is refused, so a test can tell a failed send from one
        // that was not tried.
        return code != "a0901&a0905";
    }
    bool RunPreModifyDialog() override {
        ++dialogs;
        return dialogOk;
    }
    void LoadParkedIntoPanel(const ParkedOrderRow& row) override {
        // Seven cells in one string, so a single comparison checks the whole row and its order, as
        // in a0901|买入|开仓|3500|2|0123456789|投机.
        panel << QStringList{row.code, row.side,        row.openClose, row.price,
                             row.lots, row.futuAccount, row.hedge}
                     .join(QLatin1Char('|'));
    }
    bool OpenGeneralEntrust() override { return moduleLoaded; }
    void PluginCommand(int command, const QString& text) override {
        commands << QString::number(command) + QLatin1Char(' ') + text;
    }

    bool billUnconfirmed = false;
    std::vector<std::string> sent;
    int dialogs = 0;
    // False stands for a cancelled dialog, so a test has to set it before a modification may reach
    // the file.
    bool dialogOk = false;
    QStringList panel;
    // The answer of OpenGeneralEntrust; while it is false a combination must not produce plug-in
    // commands.
    bool moduleLoaded = false;
    QStringList commands;
};

// The bank-transfer page's owner: the client's right as a test sets it, and the
// page's refreshes and transfer queries counted.
struct FakeTransferPage : ITransferPageOwner {
    bool BankTransferRight() const override { return right; }
    void RefreshBankPage() override { ++refreshes; }
    void FocusBankPage() override {}
    void QueryBankTransfers() override { ++queries; }
    void FundAnswerArrived(TBizUnpacker&) override {}

    // Read at each call, so one test can press the same shortcut without the right and then with
    // it.
    bool right = false;
    int refreshes = 0;
    int queries = 0;
};

// The grids' order work as a test watches it: cancels, menu commands, position
// double-clicks and entry clears counted or recorded.
struct FakeGridOrders : ITradeGridOrders {
    void WithdrawSelected() override { ++withdrawals; }
    void EntrustDoubleClick(StringGrid*, int) override {}
    void HoldDoubleClick(StringGrid* grid, int column, int row) override {
        // Grid name, column name and row in one string, such as "AdvGridQueryHold HisOpen 1"; the
        // column is given by name so that a changed column order does not break the expectation.
        holdClicks << QStringLiteral("%1 %2 %3")
                          .arg(grid->objectName(), grid->column(column).name)
                          .arg(row);
    }
    void TradeMenuCommand(const QString& item) override { commands << item; }
    void ClearOrderEntry() override { ++entryClears; }
    void EntrustAnswerArrived(TBizUnpacker&) override {}

    int withdrawals = 0;
    int entryClears = 0;
    QStringList commands;
    QStringList holdClicks;
};

// The window's lines: the error line kept.
struct FakeMessageLines : IMessageLines {
    void WriteLog(int, const QString&) override {}
    void ShowEntrustHint(int, const QString&) override {}
    void ShowStandingHint(const QString&) override {}
    void ShowReturnMessage(int kind, const QString& text) override {
        // Kind 0 is the error line; texts of other kinds are dropped and would not show in
        // errorLines.
        if (kind == 0)
            errorLines << text;
    }
    void ShowLinkMessage(int, const QString&) override {}
    void AppendSystemMessage(const QString&) override {}
    void PlayEventSound(char) override {}

    QStringList errorLines;
};

// The window around the pages: the agent window's refreshes kept.
struct FakePagesWindow : ITradePagesWindow {
    void LayoutOrderPanelForPage(int) override {}
    void OpenGridStyleDialog(StringGrid*) override {}
    void CheckFundAlarms(TBizUnpacker&) override {}
    bool AgentModeOn() const override { return agentMode; }
    // In agent mode the refresh commands end here instead of sending queries, which is why the
    // count is called pluginRefreshes.
    void ClearPluginEntry() override { ++pluginRefreshes; }
    void ExpandShortcutKey(QLineEdit*) override {}

    bool agentMode = false;
    int pluginRefreshes = 0;
};

// One query as the pages handed it over: the function number and the input fields the tests look
// at, with the fixed-width text already trimmed.
struct Sent {
    int function;
    std::string position;
    std::string statusFilter;
    std::string contract;
    int actionIn;
};

// The trade link as the pages' queries see it: up as a test sets it, each query kept.
class FakeQueryLink : public ITradeQueryLink {
public:
    // Holds references to the fixture's linkUp and sent, so a test that flips the flag or clears
    // the list changes what the link answers and records at once. Both must outlive the link.
    FakeQueryLink(const bool& up, std::vector<Sent>& sent) : up_(up), sent_(sent) {}
    bool TradeLinkUp() const override { return up_; }
    void InitQueryInput(QueryInput& input) const override {
        // Starts from an empty input, so that a filter or position left by an earlier query cannot
        // pass into the next one.
        input = QueryInput{};
        FixedText::write(input.fundAccount, "80001");
    }
    // Does not look at the link state: a query handed over while the link is down is still
    // recorded. The pages themselves must hold it back, and the tests rely on seeing when they do
    // not.
    void SendQuery(int function, const QueryInput& input) override {
        sent_.push_back({function, FixedText::readTrimmed(input.positionStr),
                         FixedText::readTrimmed(input.statusFilter),
                         FixedText::readTrimmed(input.contractCode), input.actionIn});
    }

private:
    const bool& up_;
    std::vector<Sent>& sent_;
};

// Base of the page tests. It builds one TradeQueryPages on fakes it owns, with a clock and message
// boxes that the test controls; tests needing another service build their own pages from
// MakeServices.
class TradeQueryPagesTest : public ::testing::Test {
protected:
    // MakeServices takes addresses of other members, which works because pages is declared last
    // and so is constructed after them.
    TradeQueryPagesTest() : pages(MakeServices()) {
        // A fixed start for the tick count, moved on by advance alone, makes the refresh guard's
        // limits exact.
        clock->setTickCount(50000);
        // Drops whatever the pages asked while they were being built.
        sent.clear();
    }

    // Returns a fresh set of pointers to the fixture's fakes. Tests change one entry, such as
    // window, tradeIni, positionMenu or history, before they pass it to their own pages; the last
    // three are not set here.
    TradeQueryPages::Services MakeServices() {
        TradeQueryPages::Services services;
        services.queryLink = &queryLink;
        services.gridOrders = &gridOrders;
        services.window = &pagesWindow;
        services.lines = &lines;
        services.transferPage = &transferPage;
        services.parkedOrders = &parked;
        return services;
    }

    // Finds an action by object name and gives nullptr for a name that is not there, so assert on
    // the result before relying on it.
    QAction* Shortcut(const char* name) const {
        for (QAction* action : pages.ShortcutActions()) {
            if (action->objectName() == QLatin1String(name)) {
                return action;
            }
        }
        return nullptr;
    }

    // The function numbers alone, in the order sent, for tests that do not care about the other
    // fields.
    std::vector<int> Functions() const {
        std::vector<int> functions;
        for (const Sent& s : sent) {
            functions.push_back(s.function);
        }
        return functions;
    }

    // Declaration order matters: the clock, the boxes and the fakes come before pages, so they
    // exist when it is built and are still there when it is destroyed.
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    bool linkUp = true;
    FakeTransferPage transferPage;
    FakeGridOrders gridOrders;
    FakePagesWindow pagesWindow;
    FakeMessageLines lines;
    FakeParkedOrders parked;
    std::vector<Sent> sent;
    FakeQueryLink queryLink{linkUp, sent};
    TradeQueryPages pages;
};

TEST_F(TradeQueryPagesTest, EachPageAsksItsQueriesWithTheStartPositions) {
    struct Case {
        int page;
        std::vector<int> functions;
        std::string position;
    };
    // Page index, the function numbers expected and the start position of the first query. Page 2,
    // for example, asks 1506 from "99999999", page 6 asks 404 from "0", and page 5 sends no query.
    const Case cases[] = {{0, {1504}, "99999999"}, {1, {1504}, "99999999"}, {2, {1506}, "99999999"},
                          {3, {1508}, ""},         {4, {1503}, ""},         {5, {}, ""},
                          {6, {404}, "0"}};
    for (const Case& c : cases) {
        pages.setCurrentIndex(c.page);
        // The page change can refresh by itself, so its queries are thrown away before the call
        // under test.
        sent.clear();
        pages.RefreshCurrentPage();
        EXPECT_EQ(Functions(), c.functions) << c.page;
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].position, c.position) << c.page;
        }
    }
    // With the link down the refresh on page 6, which asked 404 a moment ago, must send nothing.
    linkUp = false;
    sent.clear();
    pages.RefreshCurrentPage();
    EXPECT_TRUE(sent.empty());
}

TEST_F(TradeQueryPagesTest, StatusFiltersAndCodeFilterOfTheEntrustPages) {
    pages.setCurrentIndex(1);
    pages.findChild<QCheckBox*>("CheckBoxHideWitdrw")->setChecked(true);
    pages.findChild<QCheckBox*>("CheckBoxHideBusin")->setChecked(true);
    pages.findChild<QLineEdit*>("edtQueryEntrustCode")->setText(" c2405 ");
    // Clears after the boxes and the code are set, so that the one query counted comes from the
    // direct call below.
    sent.clear();
    pages.QueryEntrusts(QStringLiteral("99999999"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].statusFilter, "01234579CD");
    // The code was typed with a blank on each side and must go out trimmed.
    EXPECT_EQ(sent[0].contract, "c2405");

    // The other entrust page has its own box and its own filter string. The code typed on page 1
    // is still in its edit, yet the contract stays empty here.
    pages.setCurrentIndex(0);
    pages.findChild<QCheckBox*>("chkShowCanWithdraw")->setChecked(true);
    sent.clear();
    pages.QueryEntrusts(QStringLiteral("99999999"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].statusFilter, "027CD");
    EXPECT_EQ(sent[0].contract, "");
}

TEST_F(TradeQueryPagesTest, TheF5GuardCountsFromTheLastRefresh) {
    pages.setCurrentIndex(2); // the page change refreshes and starts the count
    sent.clear();
    // With the last refresh at tick 50000, F5 is refused at 50099, passes at 50100 and is refused
    // again at 50150. The refusal at 50099 must not restart the count, or the press one tick later
    // would fail as well.
    clock->advance(99);
    pages.mnuFlashClick(true);
    EXPECT_TRUE(sent.empty());
    clock->advance(1);
    pages.mnuFlashClick(true);
    EXPECT_EQ(sent.size(), 1u);
    clock->advance(50);
    pages.mnuFlashClick(true);
    EXPECT_EQ(sent.size(), 1u);
    // One box for each of the two refused presses; the one that passed shows none.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("操作信息"));
    // At the same tick as the last refusal, false goes past the guard and refreshes.
    pages.mnuFlashClick(false);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(TradeQueryPagesTest, TheRefreshTimerRefreshesTheActivePageEveryFifteenthTick) {
    pages.setCurrentIndex(TradeQueryPages::PageQueryBusiness);
    sent.clear();
    // Fourteen ticks may only count; the fifteenth sends the query and takes the counter back to
    // 0.
    for (int tick = 1; tick < 15; ++tick) {
        pages.tmrRefreshTimer();
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(pages.RefreshTimerCount(), 14);
    pages.tmrRefreshTimer();
    EXPECT_EQ(Functions(), std::vector<int>{1506});
    EXPECT_EQ(pages.RefreshTimerCount(), 0);

    // A refresh in between starts the count again.
    for (int tick = 0; tick < 10; ++tick) {
        // Ten ticks, then a page change that refreshes and clears the counter. Without that reset,
        // the fifth of the ticks that follow would already ask.
        pages.tmrRefreshTimer();
    }
    pages.setCurrentIndex(TradeQueryPages::PageQueryCurrent);
    EXPECT_EQ(pages.RefreshTimerCount(), 0);
    sent.clear();
    for (int tick = 0; tick < 14; ++tick) {
        pages.tmrRefreshTimer();
    }
    EXPECT_TRUE(sent.empty());
    pages.tmrRefreshTimer();
    EXPECT_EQ(Functions(), std::vector<int>{404});

    // With the link down the count still wraps, so the timer tries again 15 s later.
    linkUp = false;
    sent.clear();
    for (int tick = 0; tick < 15; ++tick) {
        pages.tmrRefreshTimer();
    }
    EXPECT_EQ(pages.RefreshTimerCount(), 0);
    EXPECT_TRUE(sent.empty());
    // Neither the timer's refreshes nor its failed tries with the link down may put up a message
    // box.
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(TradeQueryPagesTest, RefreshCommandsAndTheAgentWindow) {
    linkUp = false;
    pages.btnRefreshClick();
    EXPECT_TRUE(sent.empty());
    linkUp = true;
    pages.btnRefreshClick();
    // Pressed at the same tick as the one before; the F5 guard would have refused it.
    pages.btnRefreshClick(); // not guarded
    EXPECT_EQ(Functions(), (std::vector<int>{1504, 1504}));

    FakePagesWindow agentWindow;
    agentWindow.agentMode = true;
    // The lambda swaps the window in a copy of the services before the second pages object is
    // built. agentWindow is declared first, so it outlives the object that points to it.
    TradeQueryPages withAgent([&] {
        TradeQueryPages::Services services = MakeServices();
        services.window = &agentWindow;
        return services;
    }());
    sent.clear();
    withAgent.btnRefreshClick();
    withAgent.mniNRefreshClick();
    // Both the button and the menu item go to the agent window, and no query leaves even though
    // the link is up.
    EXPECT_EQ(agentWindow.pluginRefreshes, 2);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TradeQueryPagesTest, ThePageShortcutsShowTheirPageAndRefreshItGuarded) {
    // Checks one lookup first, so a changed object name fails here and not as a null access in the
    // next line.
    ASSERT_NE(Shortcut("mnuFlash"), nullptr);
    EXPECT_EQ(Shortcut("mnuFlash")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(Shortcut("mnuQueryReal")->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(ControlTag::tag(Shortcut("mnuQueryReal")), 2);

    Shortcut("mnuQueryEntrust")->trigger();
    EXPECT_EQ(pages.currentIndex(), TradeQueryPages::PageQueryEntrust);
    EXPECT_EQ(Functions(), std::vector<int>{1504}); // one refresh, not one for the page change

    // 60 ticks after the last refresh the page still changes, but its query is refused with the
    // box: the guard holds back the refresh, not the switch of pages.
    clock->advance(60);
    sent.clear();
    Shortcut("mnuQueryReal")->trigger();
    EXPECT_EQ(pages.currentIndex(), TradeQueryPages::PageQueryBusiness);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("操作信息"));

    // Now 160 ticks after the last refresh that went through, so the shortcut both shows its page
    // and asks.
    clock->advance(100);
    Shortcut("mnuCurrents")->trigger();
    EXPECT_EQ(pages.currentIndex(), TradeQueryPages::PageQueryCurrent);
    EXPECT_EQ(Functions(), std::vector<int>{404});

    // F9 without the bank-transfer right refreshes the page it leaves as it is.
    clock->advance(100);
    sent.clear();
    Shortcut("mnuBankZz")->trigger();
    EXPECT_EQ(pages.currentIndex(), TradeQueryPages::PageQueryCurrent);
    EXPECT_EQ(Functions(), std::vector<int>{404});
    EXPECT_EQ(transferPage.refreshes, 0);
    transferPage.right = true;
    // Each further shortcut gets its own 100 ticks, so that the guard plays no part in what is
    // checked.
    clock->advance(100);
    Shortcut("mnuBankZz")->trigger();
    EXPECT_EQ(pages.currentIndex(), TradeQueryPages::PageBankReq);
    EXPECT_EQ(transferPage.refreshes, 1) << "the page shown is refreshed by its owner";

    clock->advance(100);
    sent.clear();
    // Shares the shortcut list with the page keys but only clears the order entry: the page stays
    // and nothing is asked.
    Shortcut("mniClearEntustInput")->trigger();
    EXPECT_EQ(gridOrders.entryClears, 1);
    EXPECT_EQ(pages.currentIndex(), TradeQueryPages::PageBankReq);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TradeQueryPagesTest, GridKeysReachTheHandlersAsTheirKeyCodes) {
    pages.setCurrentIndex(TradeQueryPages::PageEntrust);
    StringGrid* grid = pages.TradeGrid(QStringLiteral("AdvGridEntrust"));
    ASSERT_NE(grid, nullptr);
    // The row count includes the heading row 0, so 3 leaves rows 1 and 2 for orders.
    grid->setRowCount(3);
    grid->setCell(grid->columnByName("EntrustNo"), 1, "101");
    grid->setCell(grid->columnByName("EntrustNo"), 2, "102");
    // Puts the cursor on the last row, where Down has no next row to go to and has to ask for more
    // orders.
    grid->setCurrentCell(0, 2);
    // The hint keeps the position string of the last answer; the follow-on query must start from
    // it and not from "99999999".
    ControlTag::setHint(grid, QStringLiteral("P77"));
    clock->advance(250);
    sent.clear();

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers the key straight to the grid, so the page needs neither to be shown nor
    // to have the focus.
    QApplication::sendEvent(grid, &down);
    ASSERT_EQ(Functions(), std::vector<int>{1504});
    EXPECT_EQ(sent[0].position, "P77");
    // The key leaves a tag other than 0 on the grid. The history test below sets the tag to 0 to
    // have the next answer replace the rows instead of adding to them.
    EXPECT_EQ(ControlTag::tag(grid), 10);
    // Asking for more leaves the cursor's order selected, so the Delete that follows still has
    // order 102 to cancel.
    EXPECT_EQ(pages.SelectedEntrusts(), QStringList{"102"});

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(grid, &del);
    EXPECT_EQ(gridOrders.withdrawals, 1);
}

// Adds a real account folder to the page tests, so parked orders go through PreEntrust.xml. The
// tests compare the grid with what is left in the file, since both have to agree after a send or a
// delete.
class ParkedOrderPageTest : public TradeQueryPagesTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use folder
        // and grid without checking them again.
        ASSERT_TRUE(folder.isValid());
        pages.SetAccountFolder(folder.path());
        grid = pages.TradeGrid(QStringLiteral("AdvGridPreEntrust"));
        ASSERT_NE(grid, nullptr);
        // The file counts as today's: a file of an earlier day would be dropped.
        LocalClock::setSource([file = File()] { return QFileInfo(file).lastModified().date(); });
    }
    // The source set in SetUp is static and would outlive the fixture, leaving later tests with
    // the date of a file that is gone.
    void TearDown() override { LocalClock::setSource({}); }

    QString File() const { return folder.path() + QStringLiteral("/PreEntrust.xml"); }
    // QFile::copy does not overwrite, so this works once in a test and before anything else has
    // made the file. A failed ASSERT here leaves the helper, not the calling test.
    void CopyFixture(const char* name) {
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(VELONTRA_TEST_DATA "/preentrust/") + QLatin1String(name), File()));
    }

    // Looks the column up by name; rows count from 1, as row 0 is the heading.
    QString Cell(const char* column, int row) const {
        return grid->cell(grid->columnByName(QLatin1String(column)), row);
    }
    // Reads the file instead of the grid and returns one line for each entry still waiting, as the
    // list ",0," selects them. A line starts with the entry's number and a semicolon, which the
    // patterns in the tests rely on.
    QStringList Waiting() const {
        QStringList lines;
        TBusinessToolKit::LoadPreEntrusts(File(), lines, ",0,");
        return lines;
    }
    void Tick(int row) { grid->setChecked(grid->columnByName("Selected"), row, true); }

    QTemporaryDir folder;
    StringGrid* grid = nullptr;
};

TEST_F(ParkedOrderPageTest, TheGridListsTheWaitingEntriesNewestFirst) {
    // No file yet: the grid keeps its heading and one blank row, and that row has no check box
    // that could be ticked.
    pages.PreEntrust().PreEntrustList();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(Cell("ContractCode", 1).isEmpty());
    EXPECT_FALSE(grid->hasCheckBox(grid->columnByName("Selected"), 1));

    CopyFixture("plugin_written.xml");
    pages.PreEntrust().PreEntrustList();
    // The heading and six entries. The newest stands on top, so row 1 holds number 7 and row 6
    // holds number 1.
    ASSERT_EQ(grid->rowCount(), 7);
    // Expected cells for three of the six rows: an entry without a readable side, shown as 未知, the
    // combination, and a plain single order. The leading blanks in " 卖出" and " 平仓" are part of the
    // cell text.
    const struct {
        int row;
        const char* no;
        const char* code;
        const char* bs;
        const char* kp;
        const char* price;
        const char* hedge;
        const char* account;
    } rows[] = {
        {1, "7", "a0901", "未知", "开仓", "1", "投机", ""},
        {5, "2", "a0901&a0905", " 卖出", " 平仓", "-12.5", "套保", "9876543210"},
        {6, "1", "a0901", "买入", "开仓", "3500", "投机", "0123456789"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Cell("PreEntrustNo", r.row), QString::fromUtf8(r.no));
        EXPECT_EQ(Cell("ContractCode", r.row), QString::fromUtf8(r.code));
        EXPECT_EQ(Cell("EntrustBS", r.row), QString::fromUtf8(r.bs));
        EXPECT_EQ(Cell("EntrustKP", r.row), QString::fromUtf8(r.kp));
        EXPECT_EQ(Cell("EntrustPrice", r.row), QString::fromUtf8(r.price));
        EXPECT_EQ(Cell("Hedge", r.row), QString::fromUtf8(r.hedge));
        EXPECT_EQ(Cell("FutuAccount", r.row), QString::fromUtf8(r.account));
        EXPECT_EQ(Cell("SendStatus", r.row), QStringLiteral("未发送"));
        EXPECT_TRUE(grid->hasCheckBox(grid->columnByName("Selected"), r.row));
        EXPECT_FALSE(grid->isChecked(grid->columnByName("Selected"), r.row));
    }

    pages.findChild<QCheckBox*>("chkSelectAll")->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand.
    pages.PreEntrust().chkSelectAllClick();
    for (int row = 1; row < grid->rowCount(); ++row) {
        EXPECT_TRUE(grid->isChecked(grid->columnByName("Selected"), row)) << row;
    }
}

TEST_F(ParkedOrderPageTest, DeleteAsksAndSetsTheSelectedEntriesAside) {
    CopyFixture("plugin_written.xml");
    pages.PreEntrust().PreEntrustList();
    // Rows 1 and 6 are the entries numbered 7 and 1, the top and the bottom of the list.
    Tick(1);
    Tick(6);
    boxes->queueAnswer(MessageResult::No);
    pages.PreEntrust().btnDeletePreEntrustClick();
    // After No all six entries are still there, and the ticks remain, as the second click needs no
    // new ones.
    EXPECT_EQ(Waiting().size(), 6);

    boxes->queueAnswer(MessageResult::Yes);
    pages.PreEntrust().btnDeletePreEntrustClick();
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("即将删除所选的预埋记录，确实要继续吗？"));
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("删除确认"));
    const QStringList waiting = Waiting();
    ASSERT_EQ(waiting.size(), 4);
    EXPECT_TRUE(waiting.filter(QRegularExpression("^(1|7);")).isEmpty());
    // The heading and the four entries left; the grid is listed again after the delete.
    EXPECT_EQ(grid->rowCount(), 5);
    // The select-all box must end up unticked, since none of the rows left was chosen.
    EXPECT_FALSE(pages.findChild<QCheckBox*>("chkSelectAll")->isChecked());
}

TEST_F(ParkedOrderPageTest, SendSendsTheSelectedEntriesAndKeepsTheFailedOnes) {
    CopyFixture("plugin_written.xml");
    pages.PreEntrust().PreEntrustList();
    Tick(1); // id 7 has no side: unreadable, skipped
    Tick(5); // id 2, the combination, fails to send
    Tick(6); // id 1

    // Two refusals come first, and neither may send or drop anything: a link that is down shows a
    // box, an unconfirmed bill writes to the error line.
    linkUp = false;
    pages.PreEntrust().btnSendPreEntrustClick();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("交易服务器断开连接，请稍候重试！"));
    EXPECT_TRUE(parked.sent.empty());

    linkUp = true;
    parked.billUnconfirmed = true;
    pages.PreEntrust().btnSendPreEntrustClick();
    EXPECT_EQ(lines.errorLines, QStringList{QStringLiteral("帐单尚未确认！")});
    EXPECT_TRUE(parked.sent.empty());
    // A refused send must leave the button usable for the next try.
    EXPECT_TRUE(pages.findChild<QPushButton*>("btnSendPreEntrust")->isEnabled());

    parked.billUnconfirmed = false;
    pages.PreEntrust().btnSendPreEntrustClick();
    // Sent from the bottom row up, so the older entry goes first: number 1 from row 6, then the
    // combination from row 5. Number 7 is ticked but does not reach the order road.
    EXPECT_EQ(parked.sent, (std::vector<std::string>{"a0901", "a0901&a0905"}));
    const QStringList waiting = Waiting();
    // Of six entries only number 1 has gone. The failed combination and the unreadable number 7
    // stay in the file, so they can be sent or deleted later.
    EXPECT_EQ(waiting.size(), 5);
    EXPECT_TRUE(waiting.filter(QRegularExpression("^1;")).isEmpty());
    EXPECT_EQ(grid->rowCount(), 6);
    EXPECT_TRUE(pages.findChild<QPushButton*>("btnSendPreEntrust")->isEnabled());
}

TEST_F(ParkedOrderPageTest, AParkedOrderShowsThePageAndACloseTodayAndCloseIsSentSplit) {
    // A fixed time, as the new row shows when the order was parked.
    clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 15, 30)));
    // Starts zeroed, and each memcpy leaves out the terminator, so the bytes behind the copied
    // text stay zero.
    OrderInput order{};
    std::memcpy(order.contract_code, "cu2501", 6);
    std::memcpy(order.entrust_bs, "2", 1);
    // Direction 6 is the pair shown as 平今+平仓, and it is what makes the send below ask for a split.
    std::memcpy(order.futures_direction, "6", 1);
    std::memcpy(order.futu_entrust_price, "70000", 5);
    std::memcpy(order.entrust_amount, "3", 1);
    std::memcpy(order.hedge_type, "0", 1);
    // Ticked before the order is parked: the new row must then come up ticked, which the send
    // relies on as nothing else ticks it.
    pages.findChild<QCheckBox*>("chkSelectAll")->setChecked(true);
    ASSERT_TRUE(pages.PreEntrust().ParkOrder(order));
    EXPECT_EQ(pages.currentIndex(), TradeQueryPages::PagePreEntrust);
    // Parking brings its page to the front, but that page lives on the file and asks the server
    // nothing.
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(Cell("EntrustTime", 1), QStringLiteral("10:15:30"));
    EXPECT_EQ(Cell("EntrustKP", 1), QStringLiteral("平今+平仓"));
    EXPECT_TRUE(grid->isChecked(grid->columnByName("Selected"), 1));

    pages.PreEntrust().btnSendPreEntrustClick();
    EXPECT_EQ(parked.sent, std::vector<std::string>{"cu2501 split"});
    // The only entry has been sent, so none waits and the grid is back to its blank row.
    EXPECT_TRUE(Waiting().isEmpty());
    EXPECT_TRUE(Cell("ContractCode", 1).isEmpty());
}

TEST_F(TradeQueryPagesTest, SelectedOrdersAreDrawnInTheActiveRowColour) {
    pages.setCurrentIndex(TradeQueryPages::PageEntrust);
    StringGrid* grid = pages.TradeGrid(QStringLiteral("AdvGridEntrust"));
    grid->setRowCount(4);
    for (int row = 1; row < 4; ++row) {
        grid->setCell(grid->columnByName("EntrustNo"), row, QString::number(row));
    }
    // Switches off the cursor row's own colouring, so that a coloured row can only be a selected
    // one.
    grid->setActiveRowShow(false);
    pages.Interaction().ClickCell(grid, 0, 1, true);
    // The last argument lets this click add to the selection: rows 1 and 3 stay chosen together,
    // with row 2 between them left out.
    pages.Interaction().ClickCell(grid, 0, 3, true);
    EXPECT_EQ(grid->cellStyle(0, 1).background, grid->activeRowColor());
    EXPECT_NE(grid->cellStyle(0, 2).background, grid->activeRowColor());
    EXPECT_EQ(grid->cellStyle(0, 3).background, grid->activeRowColor());
    EXPECT_EQ(pages.SelectedEntrusts(), (QStringList{"1", "3"}));

    // A refresh that moves the cursor keeps the selection; the user's row change does not.
    grid->beginUpdate();
    grid->setCurrentCell(0, 2);
    grid->endUpdate();
    EXPECT_EQ(pages.SelectedEntrusts(), (QStringList{"1", "3"}));
    grid->setCurrentCell(0, 1); // a selected row keeps the selection
    EXPECT_EQ(pages.SelectedEntrusts(), (QStringList{"1", "3"}));
    // Row 2 is not selected, so this move replaces the selection. The same move inside beginUpdate
    // and endUpdate above left it alone.
    grid->setCurrentCell(0, 2);
    EXPECT_EQ(pages.SelectedEntrusts(), QStringList{"2"});
}

// Grey pixels (the sort arrow's colour) in the header section of a column.
int ArrowPixels(StringGrid* grid, int column) {
    // Draws the header into an image and counts pixels of exactly this grey inside one column's
    // section. It takes one image pixel for one widget pixel, and needs a heading that has none of
    // this grey when no arrow is shown; the test checks that before its first click.
    QHeaderView* header = grid->horizontalHeader();
    const QImage image = header->grab().toImage();
    const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                        header->height());
    int count = 0;
    // QRect's bottom and right name the last pixel inside, so both loops include them.
    for (int y = section.top(); y <= section.bottom(); ++y) {
        for (int x = section.left(); x <= section.right(); ++x) {
            if (image.pixelColor(x, y) == QColor(128, 128, 128)) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(TradeQueryPagesTest, AMouseClickOnAHeaderSortsAndShowsTheArrow) {
    // Shown at a fixed size, because the clicks and the header image need laid-out sections, with
    // the column in view.
    pages.resize(1200, 500);
    pages.show();
    pages.setCurrentIndex(TradeQueryPages::PageQueryBusiness);
    StringGrid* grid = pages.TradeGrid(QStringLiteral("AdvGridQueryBusin"));
    const int no = grid->columnByName("RealNo");
    grid->setRowCount(4);
    for (int row = 1; row < 4; ++row) {
        // Gives 2, 4, 1 for rows 1 to 3 (7, 14 and 21 modulo 5), an order that is neither
        // ascending nor descending, so either sort has to move rows.
        grid->setCell(no, row, QString::number(row * 7 % 5));
    }
    QHeaderView* header = grid->horizontalHeader();
    // Clicks the middle of the section in viewport coordinates, well away from its edges, where a
    // press would start resizing the column.
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    };
    EXPECT_EQ(ArrowPixels(grid, no), 0);
    clickHeader(no);
    EXPECT_EQ(grid->cell(no, 1), "1");
    EXPECT_EQ(grid->cell(no, 3), "4");
    EXPECT_GT(ArrowPixels(grid, no), 0) << "ascending shows the arrow";
    clickHeader(no);
    EXPECT_EQ(grid->cell(no, 1), "4");
    EXPECT_GT(ArrowPixels(grid, no), 0) << "descending shows the arrow";
    // The third click ends the cycle of ascending, descending and off.
    clickHeader(no);
    EXPECT_EQ(grid->cell(no, 1), "4") << "off leaves the rows as they are";
    EXPECT_EQ(ArrowPixels(grid, no), 0) << "off shows no arrow";
}

TEST_F(TradeQueryPagesTest, SavedCheckBoxesPanelsAndTheFundLayoutAreApplied) {
    QTemporaryDir account;
    // One temporary folder serves as program and account folder, since only the account's file is
    // looked at.
    TradeIniFile ini(account.path(), account.path());
    TradeQueryPages::Services services = MakeServices();
    services.tradeIni = &ini;
    TradeQueryPages withIni(services);
    // Clears after the construction, so that the 1503 below comes from applying the settings.
    sent.clear();

    TradeSettings settings;
    settings.EntrustShowHold = true;
    settings.HoldFHeight = 120;
    settings.DistinguishHedge = true;
    settings.FundHold = 2;
    withIni.ApplySettings(settings);
    EXPECT_EQ(Functions(), std::vector<int>{1503}); // the position panel asks at once
    EXPECT_FALSE(withIni.findChild<QWidget*>("pnlHold")->isHidden());
    StringGrid* holds = withIni.TradeGrid(QStringLiteral("AdvGridQueryHold"));
    EXPECT_EQ(holds->columnWidthOf(holds->columnByName("HedgeType")), 55);
    QWidget* panel3 = withIni.findChild<QWidget*>("Panel3");
    QWidget* panel1 = withIni.findChild<QWidget*>("Panel1");
    // FundHold 2 moves the fund panel to the top of the position page and hides the fund tab,
    // which would otherwise be empty. Layout 0 below has to undo all of it: parent, tab and
    // caption.
    EXPECT_EQ(panel3->parentWidget(), panel1);
    EXPECT_EQ(panel1->layout()->indexOf(panel3), 0);
    EXPECT_FALSE(withIni.isTabVisible(TradeQueryPages::PageQueryFund));
    EXPECT_EQ(withIni.tabText(TradeQueryPages::PageQueryHold), QStringLiteral("F7资金/持仓查询"));

    withIni.ApplyFundHoldLayout(0);
    EXPECT_EQ(panel3->parentWidget(), withIni.widget(TradeQueryPages::PageQueryFund));
    EXPECT_TRUE(withIni.isTabVisible(TradeQueryPages::PageQueryFund));
    EXPECT_EQ(withIni.tabText(TradeQueryPages::PageQueryHold), QStringLiteral("F7 持仓查询"));

    // A user's click saves the box; the hedge column follows it.
    withIni.setCurrentIndex(TradeQueryPages::PageQueryHold);
    sent.clear();
    auto* byAction = withIni.findChild<QCheckBox*>("chkQryHoldByAction");
    // click() emits clicked as a user would. The hedge column goes from 55 to 0 wide, and the
    // single query it causes carries actionIn 0.
    byAction->click();
    EXPECT_EQ(holds->columnWidthOf(holds->columnByName("HedgeType")), 0);
    ASSERT_EQ(Functions(), std::vector<int>{1503});
    EXPECT_EQ(sent[0].actionIn, 0);
    auto* showHold = withIni.findChild<QCheckBox*>("chkShowHold");
    // The settings had switched the panel on, so one click hides it and must write
    // EntrustShowHold=0.
    showHold->click();
    EXPECT_TRUE(withIni.findChild<QWidget*>("pnlHold")->isHidden());
    // Read from disk through a file of its own, so a value kept only in memory would not pass.
    QFile file(ini.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("EntrustShowHold=0")) << text.constData();
    EXPECT_TRUE(text.contains("HoldFHeight=")) << text.constData();
}

TEST_F(TradeQueryPagesTest, TheQueryButtonsAndModeButtonsAsk) {
    pages.setCurrentIndex(TradeQueryPages::PageQueryBusiness);
    sent.clear();
    pages.findChild<QPushButton*>("btnQueryBusi")->click();
    pages.findChild<QRadioButton*>("rbBusinPrice")->click();
    linkUp = false;
    // Of the three clicks with the link down this one stays silent, while the entrust button and
    // the hide box still hand over their 1504. The expected list is therefore two 1506 from before
    // and two 1504 from after.
    pages.findChild<QRadioButton*>("rbBusinCode")->click(); // only while the link is up
    pages.findChild<QPushButton*>("btnQuery")->click();
    pages.findChild<QCheckBox*>("CheckBoxHideBusin")->click();
    EXPECT_EQ(Functions(), (std::vector<int>{1506, 1506, 1504, 1504}));
}

TEST_F(TradeQueryPagesTest, PopupItemsFollowTheFocusedGrid) {
    TradeQueryPages::Services services = MakeServices();
    FakePositionMenu menu;
    menu.serverCondition = true;
    services.positionMenu = &menu;
    TradeQueryPages withServices(services);
    const auto visible = [&withServices](const char* name) {
        return withServices.TradeMenuItem(QLatin1String(name))->isVisible();
    };
    // Before a grid has the focus the refresh item is offered, and the order item is not.
    EXPECT_TRUE(visible("mniNRefresh"));
    EXPECT_FALSE(visible("NWithDraw"));

    StringGrid* holds = withServices.TradeGrid(QStringLiteral("AdvGridQueryHold"));
    // Shown by hand first, so that the check below proves GridEnter hides the item and did not
    // just find it hidden.
    withServices.TradeMenuItem("mniNStopHold")->setVisible(true);
    withServices.GridEnter(holds);
    EXPECT_TRUE(visible("mniNExportData"));
    EXPECT_TRUE(visible("mniNLockHold"));
    EXPECT_FALSE(visible("mniNStopHold")); // the server condition library is bound
    EXPECT_TRUE(visible("mniNQuickDrop"));
    EXPECT_FALSE(visible("mniNDropOpen"));
    EXPECT_FALSE(visible("NWithDraw"));
    // Leaving the grid takes its items away again. Each change of the fake's flags is followed by
    // a new GridEnter, which is where the items are chosen.
    withServices.GridExit(holds);
    EXPECT_FALSE(visible("mniNQuickDrop"));
    menu.reverse = true;
    withServices.GridEnter(holds);
    EXPECT_TRUE(visible("mniNDropOpen"));
    EXPECT_TRUE(visible("mniNQuickDropOpen"));
    EXPECT_FALSE(visible("mniAddToCard_H"));
    withServices.GridExit(holds);
    // The server library is still bound as well, so the stop item coming back shows that the
    // client library wins when both are there.
    menu.clientCondition = true; // asked before the server library
    menu.tradeCard = true;
    withServices.GridEnter(holds);
    EXPECT_TRUE(visible("mniNStopHold"));
    EXPECT_TRUE(visible("mniAddToCard_H"));
    withServices.GridExit(holds);

    // Same menu, other grid: the order grid brings up the cancel items, and its exit takes the
    // order and export items away.
    StringGrid* query = withServices.TradeGrid(QStringLiteral("AdvGridQueryEntrust"));
    withServices.GridEnter(query);
    EXPECT_TRUE(visible("NWithDraw"));
    EXPECT_TRUE(visible("mniNWithDrawAll"));
    EXPECT_TRUE(visible("mniNExportData"));
    withServices.GridExit(query);
    EXPECT_FALSE(visible("NModiEntrustPrice"));
    EXPECT_FALSE(visible("mniNExportData"));
}

TEST_F(TradeQueryPagesTest, ExportReportsTheOutcome) {
    ScopedService<FileDialogService, ScriptedFileDialogService> dialogs;
    QTemporaryDir folder;
    // No dialog answer is queued for this export, which has to end in the failure box.
    pages.mniNExportDataClick(pages.TradeGrid(QStringLiteral("AdvGridQueryCurrent")));
    dialogs->queueAnswer(folder.path() + QStringLiteral("/deals.csv"));
    pages.mniNExportDataClick(pages.TradeGrid(QStringLiteral("AdvGridQueryBusin")));
    // An empty path is a cancelled dialog. It reports neither success nor failure, so the three
    // exports leave two boxes.
    dialogs->queueAnswer(QString());
    pages.mniNExportDataClick(pages.TradeGrid(QStringLiteral("AdvGridQueryBusin")));
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("数据导出失败！"));
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("数据导出成功！"));
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/deals.csv")));
}

TEST_F(TradeQueryPagesTest, CommFiledFlagsChooseTheFundGridsOptionalLabels) {
    StringGrid* fund = pages.TradeGrid(QStringLiteral("AdvGridQueryFund"));
    pages.SetCommFiledFlags({false, false, false, false});
    // Cells are addressed by column and row: the label in column 0, row 6 and the one in column 2,
    // row 5 are blank with all flags off and appear once the two middle ones are on.
    EXPECT_TRUE(fund->cell(0, 6).isEmpty());
    EXPECT_TRUE(fund->cell(2, 5).isEmpty());
    pages.SetCommFiledFlags({false, true, true, false});
    EXPECT_EQ(fund->cell(0, 6), QStringLiteral("交易所风险率"));
    EXPECT_EQ(fund->cell(2, 5), QStringLiteral("手续费"));
}

TEST_F(ParkedOrderPageTest, ModifyWritesTheRowBackIntoItsEntryAfterTheDialogsOk) {
    CopyFixture("plugin_written.xml");
    TradeQueryPages page(MakeServices());
    page.SetAccountFolder(folder.path());
    page.PreEntrust().PreEntrustList();
    StringGrid* preGrid = page.TradeGrid(QStringLiteral("AdvGridPreEntrust"));
    preGrid->setCurrentCell(0, 6); // id 1
    // Types into row 6 of the grid as the modify dialog would leave it; the file still holds the
    // old order.
    const auto set = [preGrid](const char* column, const char* text) {
        preGrid->setCell(preGrid->columnByName(QLatin1String(column)), 6, QString::fromUtf8(text));
    };
    set("EntrustBS", " 卖出");
    set("EntrustKP", " 平今仓");
    set("EntrustPrice", "3612.5");
    set("EntrustAmount", "4");
    // The bytes before the first try. A cancelled dialog must leave the file exactly like this,
    // although the grid already shows other values.
    const QByteArray before = [this] {
        QFile file(File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    page.PreEntrust().mniPreModyClick();
    EXPECT_EQ(parked.dialogs, 1);
    QFile unchanged(File());
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), before);

    parked.dialogOk = true;
    // The dialog now says OK, so the grid's texts go back as codes: " 卖出" is read back as 2 and "
    // 平今仓" as 4, while price and amount are stored as typed.
    page.PreEntrust().mniPreModyClick();
    OrderInput order{};
    ArbitOrderInput arbit{};
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(File(), "1", order, arbit));
    EXPECT_EQ(FixedText::readTrimmed(order.entrust_bs), "2");
    EXPECT_EQ(FixedText::readTrimmed(order.futures_direction), "4");
    EXPECT_EQ(FixedText::readTrimmed(order.futu_entrust_price), "3612.5");
    EXPECT_EQ(FixedText::readTrimmed(order.entrust_amount), "4");

    // The row is matched to its entry by this number. The file has no 42, so saving must fail
    // instead of adding an entry.
    preGrid->setCell(preGrid->columnByName("PreEntrustNo"), 6, QStringLiteral("42"));
    EXPECT_FALSE(page.PreEntrust().SaveModifiedParkedOrder());
}

TEST_F(ParkedOrderPageTest, DoubleClickHandsSingleOrdersToThePanelAndCombinationsToThePlugin) {
    CopyFixture("plugin_written.xml");
    TradeQueryPages page(MakeServices());
    page.SetAccountFolder(folder.path());
    page.PreEntrust().PreEntrustList();

    // A single order goes to the order panel with the cells as shown, and the parked page stays in
    // front.
    page.PreEntrust().AdvGridPreEntrustDblClickCell(6); // id 1
    EXPECT_EQ(parked.panel, QStringList{"a0901|买入|开仓|3500|2|0123456789|投机"});
    EXPECT_EQ(page.currentIndex(), TradeQueryPages::PagePreEntrust);

    page.PreEntrust().AdvGridPreEntrustDblClickCell(
        5); // id 2, a combination; no module: nothing more
    EXPECT_TRUE(parked.commands.isEmpty());
    // With the module open the same double-click sends two commands: the code with its prices,
    // then the whole order. Side and direction lose the leading blank they have in the grid.
    parked.moduleLoaded = true;
    page.PreEntrust().AdvGridPreEntrustDblClickCell(5);
    EXPECT_EQ(parked.commands,
              (QStringList{"-2004 a0901&a0905;1;-12.5;-12.5;-12.5;-12.5;",
                           "-2031 a0901&a0905;卖出;-12.5;10;平仓;9876543210;套保"}));
    // Still the one entry from the single order, so the combination has not gone into the panel
    // too.
    EXPECT_EQ(parked.panel.size(), 1);
    EXPECT_TRUE(sent.empty());
}

// The history window as the main window hosts it: its grids take the columns of the
// grid filler, and its page requests are recorded.
class HistoryHost : public HostServicesBase {
public:
    // Link 0 is the one this window may count on; any other number reads as down.
    bool IsLinkUp(int link) const override { return link == 0; }
    // Keeps the start position of each page request and drops the two numbers.
    void QueryHistoryTrades(int, int, const QString& position) override { pages << position; }
    void addGridColumns(StringGrid& grid, int layout) override {
        // The looked-up layout is dereferenced at once, so the window may only pass numbers that
        // TradeGridLayoutFor knows.
        AddTradeGridColumns(grid, *TradeGridLayoutFor(layout));
    }
    QStringList pages;
};

// Builds an answer with the deals first to first + count - 1, each with its own position string.
// DealPage(51, 50) runs from D51 to D100 and ends on P100, which a further page would start from.
AnswerBuilder DealPage(int first, int count) {
    AnswerBuilder answer{"futu_business_no", "init_date",   "business_time",     "entrust_no",
                         "contract_code",    "entrust_bs",  "futures_direction", "open_drop_price",
                         "business_amount",  "frozen_fare", "futures_account",   "position_str"};
    for (int i = first; i < first + count; ++i)
        answer.Row({"D" + std::to_string(i), "20240103", "093000", std::to_string(i), "m2501", "1",
                    "1", "3010", "1", "3.5", "DL80001", "P" + std::to_string(i)});
    return answer;
}

TEST_F(TradeQueryPagesTest, HistoryAnswersFillTheShownHistoryWindowPageAfterPage) {
    HistoryHost host;
    TfrmQueryHisdata history(host);
    TradeQueryPages::Services services = MakeServices();
    // The history window as the query windows answer for it.
    struct HistoryGrids : IHistoryGrids {
        explicit HistoryGrids(TfrmQueryHisdata& window) : window_(window) {}
        bool historyShowing() const override { return window_.isVisible(); }
        StringGrid* historyGrid(const QString& name) const override {
            // Gives no grid while the window is hidden, so a late answer cannot be written into
            // it.
            return window_.isVisible() ? window_.gridByName(name) : nullptr;
        }
        TfrmQueryHisdata& window_;
    } grids(history);
    services.history = &grids;
    TradeQueryPages withHistory(services);
    IQueryGridAnswerHost& answers = withHistory;
    // With the history window still hidden the answer to 1507 has no grid to go to; showing the
    // window is enough to name one.
    EXPECT_TRUE(QueryGridTargetOf(1507, answers.TradePageState()).gridName.empty());

    history.show();
    const QueryGridTarget target = QueryGridTargetOf(1507, answers.TradePageState());
    ASSERT_EQ(target.gridName, "AdvGridQueryHisBusin");
    StringGrid* deals = history.gridOf(TfrmQueryHisdata::TabBusin);
    answers.FillTradeGrid(target.gridName, *DealPage(1, 50).Reader(), target.layout);
    // The heading and 50 deals. The position string of the last one is kept as the grid's hint,
    // for the next request.
    ASSERT_EQ(deals->rowCount(), 51);
    EXPECT_EQ(ControlTag::hint(deals), QStringLiteral("P50"));

    // Page Down on the last row asks for the rows after P50 and adds them below.
    deals->setFocus();
    deals->setCurrentCell(0, 50);
    QTest::keyClick(deals, Qt::Key_PageDown);
    EXPECT_EQ(host.pages, QStringList{QStringLiteral("P50")});
    // The key press marked the grid for more rows, so these 50 go below the first: one heading and
    // 100 deals, with D51 in row 51.
    answers.FillTradeGrid(target.gridName, *DealPage(51, 50).Reader(), target.layout);
    ASSERT_EQ(deals->rowCount(), 101);
    EXPECT_EQ(deals->cell(deals->columnByName(QStringLiteral("RealNo")), 51),
              QStringLiteral("D51"));
    EXPECT_EQ(deals->cell(deals->columnByName(QStringLiteral("RealNo")), 100),
              QStringLiteral("D100"));

    // A first page replaces them all again.
    ControlTag::setTag(deals, 0);
    answers.FillTradeGrid(target.gridName, *DealPage(7, 2).Reader(), target.layout);
    EXPECT_EQ(deals->rowCount(), 3);
}

} // namespace

// Stands behind the unnamed namespace, whose names remain usable in the rest of the file.
TEST_F(TradeQueryPagesTest, ThePositionToolButtonsRunTheirCommandsBesideBothGrids) {
    pages.resize(900, 500);
    pages.show();
    // The same five buttons exist twice, beside the position page's grid and, with the suffix _F,
    // beside the position panel of the entrust page.
    for (const auto& [page, suffix] :
         {std::pair{TradeQueryPages::PageQueryHold, ""}, {TradeQueryPages::PageEntrust, "_F"}}) {
        pages.setCurrentIndex(page);
        // On the entrust page the position panel has to be opened first, or its buttons would not
        // be visible for the clicks.
        if (page == TradeQueryPages::PageEntrust)
            QTest::mouseClick(pages.findChild<QCheckBox*>(QStringLiteral("chkShowHold")),
                              Qt::LeftButton);
        gridOrders.commands.clear();
        for (const char* name :
             {"btnQuickDrop", "btnQuickDropOpen", "btnDropOpen", "btnLockHold", "btnStopHold"}) {
            auto* button = pages.findChild<QPushButton*>(QLatin1String(name) + suffix);
            ASSERT_NE(button, nullptr) << name << suffix;
            // The mouse click needs a shown button, so visibility is asserted first and a failure
            // names the button.
            ASSERT_TRUE(button->isVisible()) << name << suffix;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // One command for each button, in the order clicked, so two buttons wired the wrong way
        // round would fail.
        EXPECT_EQ(gridOrders.commands,
                  (QStringList{"mniNQuickDrop", "mniNQuickDropOpen", "mniNDropOpen", "mniNLockHold",
                               "mniNStopHold"}));
    }
    // The login site's switch: the reverse buttons go, lock and stop move up.
    auto* lock = pages.findChild<QPushButton*>(QStringLiteral("btnLockHold_F"));
    // Taken while both reverse buttons still stand above it, to compare with its place after they
    // are hidden.
    const int lockTop = lock->y();
    pages.ShowReverseButtons(false);
    for (const char* name :
         {"btnQuickDropOpen", "btnDropOpen", "btnQuickDropOpen_F", "btnDropOpen_F"})
        EXPECT_FALSE(pages.findChild<QPushButton*>(QLatin1String(name))->isVisible()) << name;
    // Hiding a widget only posts a request for a new layout; the button's position changes once
    // events are processed.
    QApplication::processEvents();
    EXPECT_LT(lock->y(), lockTop);
}

TEST_F(TradeQueryPagesTest, ADoubleClickOnAPositionRowReachesTheWindow) {
    pages.resize(900, 500);
    pages.show();
    pages.setCurrentIndex(TradeQueryPages::PageQueryHold);
    StringGrid* grid = pages.TradeGrid(QStringLiteral("AdvGridQueryHold"));
    // The heading and one position row.
    grid->setRowCount(2);
    const int column = grid->columnByName(QStringLiteral("HisOpen"));
    grid->setCell(grid->columnByName(QStringLiteral("ContractCode")), 1, QStringLiteral("m2501"));
    QApplication::processEvents();
    // The model counts data rows without the heading, so its row 0 is the grid's row 1, the number
    // expected in the record below.
    const QModelIndex cell = grid->model()->index(0, column);
    // visualRect is in viewport coordinates, so the double-click goes to the viewport and not to
    // the grid itself.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    EXPECT_EQ(gridOrders.holdClicks, QStringList{"AdvGridQueryHold HisOpen 1"});
}

TEST_F(TradeQueryPagesTest, TheEqualsKeyIsTheCancelAndRepriceItemsShortcut) {
    QAction* item = pages.TradeMenuItem(QStringLiteral("NModiEntrustPrice"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_Equal));
    // The item reports its own name as the command, which is how the window knows what was chosen.
    item->trigger();
    EXPECT_EQ(gridOrders.commands, QStringList{"NModiEntrustPrice"});
}
