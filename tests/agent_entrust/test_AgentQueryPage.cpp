/*
 * Drives the query page of an agent window with clicks, keys and played host answers, and checks
 * the request packets it hands to the host. The fixture loads a demo group and opens the query
 * tab; host calls gather in the inherited calls list, which tests clear before the step they
 * measure. Of picks the calls of one function code, and AgentQueryFieldOf reads a field out of a
 * packet. Tests about pace put in a manual clock before they act, so time moves only when they
 * advance it.
 */
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "AgentCommnGrid.h"
#include "AgentEntrustMonitor.h"
#include "AgentPendingOrders.h"
#include "AgentQueryPage.h"
#include "AgentQueryRefresh.h"
#include "AgentWindowFixture.h"
#include "ControlTag.h"
#include "EventPump.h"
#include "IniFile.h"
#include "ManualClock.h"
#include "ScopedService.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

// A field of a request packet the window handed to the host.
std::string AgentQueryFieldOf(const std::string& bytes, const char* name) {
    const auto reader = CreateBizUnpacker(bytes.data(), bytes.size());
    reader->Open(bytes.data(), bytes.size());
    return reader->GetField(std::string_view(name))->AsString();
}

// An entrust answer of rows (paging position, entrust number).
std::string Entrusts(const std::vector<std::pair<std::string, std::string>>& rows) {
    // Values pair by place with the field names below, 14 of each. Only the first two vary:
    // {"P11", "11"} becomes order 11 of account 80001 at paging position P11.
    std::vector<std::vector<std::string>> records;
    for (const auto& [position, number] : rows)
        records.push_back({position, number, "cu2501", "1", "1", "75000", "1", "0", "5", "0",
                           "已报", "0", "80001", "093000"});
    return AnswerPacket({"position_str", "entrust_no", "contract_code", "entrust_bs",
                         "futures_direction", "futu_entrust_price", "entrust_amount",
                         "business_amount", "amount_per_hand", "business_balance", "status_name",
                         "hedge_type", "fund_account", "entrust_time"},
                        records);
}

// Grid rows count the header as 0 while the model starts at the first data row, so grid row 1 is
// model row 0. The click goes to the viewport because visualRect gives viewport coordinates.
void ClickRow(StringGrid* grid, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                      grid->visualRect(grid->model()->index(row - 1, 0)).center());
}

// The client list starts with the all-clients row, followed by 80001, 80002 and the unverified
// 80003 in rows 2 to 4. The two extra rows of SetUp add group 1 with 80002 as its member.
class AgentQueryPageTest : public AgentWindowTest {
protected:
    // The switch to tsQuery comes last, since it makes the page choose its first row and send a
    // request. That request stays in calls, so a test that counts has to clear them or go through
    // Choose.
    void SetUp() override {
        AgentWindowTest::SetUp();
        LoadDemoAgent({{"3", "8", "", "", "", "1", "铜组", "1", "", ""},
                       {"4", "8", "80002", "", "", "1", "", "", "1", "1"}});
        page = window->QueryPage();
        window->pgczx->setCurrentWidget(window->tsQuery);
    }
    // Chooses the list row of the account on the active query page.
    // The cursor is put on the row first: a row change chooses as well as the click.
    void Choose(const QString& account) {
        StringGrid* list = page->AdvGridClientForQry;
        for (int r = 1; r < list->rowCount(); ++r)
            if (list->cell(0, r) == account) {
                list->setCurrentCell(0, r);
                // Drops what the row change has just sent, so that afterwards calls holds the
                // result of the click alone.
                calls.clear();
                ClickRow(list, r);
                return;
            }
        // FAIL leaves only this helper; the calling test runs on with the client it had before.
        FAIL() << account.toStdString();
    }
    // Function codes in the order sent. Calls with a code of zero or below are left out, so an
    // empty result does not mean that calls is empty.
    std::vector<int> Sent() const {
        std::vector<int> codes;
        for (const Call& call : calls)
            if (call.code > 0)
                codes.push_back(call.code);
        return codes;
    }

    AgentQueryPage* page = nullptr;
};

TEST_F(AgentQueryPageTest, TheAllClientsRowQueriesOrdersOfEveryListedClientAndNoFunds) {
    StringGrid* list = page->AdvGridClientForQry;
    // The header, the all-clients row and three clients. Cells are addressed by column, then row,
    // so cell(2, 4) is the check mark of 80003.
    ASSERT_EQ(list->rowCount(), 5);
    EXPECT_EQ(list->cell(0, 1), QStringLiteral("全部客户"));
    EXPECT_EQ(list->cell(2, 4), QStringLiteral("No"));
    EXPECT_EQ(page->QueryClient(), QStringLiteral("全部客户"));
    // The page change chose the first row: the group query of all listed accounts.
    const auto group = Of(1540);
    // Nothing has cleared calls since SetUp, so a single 1540 also shows that opening the page
    // chose the row just once.
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0].flag, 0);
    EXPECT_EQ(AgentQueryFieldOf(group[0].bytes, "account_group"), "80001,80002,80003");
    EXPECT_EQ(AgentQueryFieldOf(group[0].bytes, "position_str"), "99999999");

    // The all-clients row is still chosen. Neither sub-page may send a request with a positive
    // code for it.
    for (int sheet : {AgentQueryPage::FundPage, AgentQueryPage::FlowPage}) {
        calls.clear();
        window->pgcQuery->setCurrentIndex(sheet);
        EXPECT_TRUE(Sent().empty()) << sheet;
    }
}

// The same page with the English language library loaded before the window is built.
class AgentQueryPageInEnglish : public InEnglish<AgentQueryPageTest> {};

// The all-clients row reads in English like the group box above it, and a click on it still
// queries the orders of every listed client.
TEST_F(AgentQueryPageInEnglish, TheAllClientsRowReadsInEnglishAndQueriesEveryClient) {
    StringGrid* list = page->AdvGridClientForQry;
    ASSERT_EQ(list->rowCount(), 5);
    EXPECT_EQ(list->cell(0, 1), QStringLiteral("All clients"));
    EXPECT_EQ(list->cell(1, 1), QStringLiteral("All clients of the group"));
    // English puts a blank after the colon.
    EXPECT_EQ(page->grpCombineGroupForQry->title(), QStringLiteral("Agent client: All clients"));

    // Goes to another client and back, so that the second choice is a real change. Choose finds
    // the row by its English label, while QueryClient is held against the AllClients constant.
    Choose(QStringLiteral("80001"));
    EXPECT_EQ(page->QueryClient(), QStringLiteral("80001"));
    Choose(QStringLiteral("All clients"));
    EXPECT_EQ(page->QueryClient(), AgentQueryPage::AllClients);
    const auto group = Of(1540);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(AgentQueryFieldOf(group[0].bytes, "account_group"), "80001,80002,80003");
}

// The words of the page's lists, as the user reads them in English: the all-clients row of
// the client list and its group box item, and the order list's side, open/close, status and
// hedge words of every kind of order, each whole in its cell or box.
TEST_F(AgentQueryPageInEnglish, TheClientsAndTheOrdersWordsShowWhole) {
    Choose(QStringLiteral("80001"));
    std::vector<std::vector<std::string>> records;
    // Four directions by two sides give eight orders, 11 to 18. Values in braces are evaluated
    // left to right, so both numbers of a record are equal and the increment takes effect for the
    // next one.
    int number = 11;
    for (const char* direction : {"1", "2", "4", "6"})
        for (const char* side : {"1", "2"})
            records.push_back({std::to_string(number), std::to_string(number++), "cu2501", side,
                               direction, "75000", "1", "0", "5", "0", "已报", "1", "80001",
                               "093000"});
    Answer(1504, 0,
           AnswerPacket({"position_str", "entrust_no", "contract_code", "entrust_bs",
                         "futures_direction", "futu_entrust_price", "entrust_amount",
                         "business_amount", "amount_per_hand", "business_balance", "status_name",
                         "hedge_type", "fund_account", "entrust_time"},
                        records));
    QCoreApplication::processEvents();
    std::vector<std::string> cut;
    // Measures with the column's own font where it has one, else with the grid's. A word that does
    // not fit is noted instead of failing at once, so one run can report several of them with
    // their widths.
    const auto check = [&](const StringGrid& grid, const char* column, int row) {
        const int c = grid.columnByName(QString::fromLatin1(column));
        ASSERT_GE(c, 0) << column;
        const QString text = grid.cell(c, row);
        const QFont font = grid.column(c).font ? *grid.column(c).font : grid.font();
        if (grid.cellWidthToShow(text, font) > grid.columnWidthOf(c))
            cut.push_back(grid.objectName().toStdString() + "." + column + " \"" +
                          text.toStdString() + "\" in " + std::to_string(grid.columnWidthOf(c)));
    };
    StringGrid* clients = page->AdvGridClientForQry;
    ASSERT_EQ(clients->cell(0, 1), QStringLiteral("All clients"));
    check(*clients, "FundAccount", 1);
    check(*clients, "Name", 1);
    // The list's columns fit beside each other in its box.
    int columns = 0;
    // Hidden columns take no room and are left out of the sum. A sum above the viewport's width
    // would push a column out of sight.
    for (int c = 0; c < clients->columnCount(); ++c)
        if (!clients->isColumnHidden(c))
            columns += clients->columnWidthOf(c);
    EXPECT_LE(columns, clients->viewport()->width());
    StringGrid* orders = window->AdvGridQryEntrust;
    // The header and the eight orders. Without this check an answer that was not taken would leave
    // the loop below with nothing to measure, and the test would pass.
    ASSERT_EQ(orders->rowCount(), 9);
    for (int row = 1; row < orders->rowCount(); ++row)
        for (const char* column : {"EntrustBS", "EntrustKP", "Status", "Hedge"})
            check(*orders, column, row);
    // Compared with an empty vector so that a failure prints the gathered texts.
    EXPECT_EQ(cut, std::vector<std::string>{});
}

// The refusal must leave no client chosen at all: with QueryClient empty, the query button has no
// account to ask for either.
TEST_F(AgentQueryPageTest, AnUnverifiedClientIsRefusedAndNothingIsQueried) {
    Choose(QStringLiteral("80003"));
    EXPECT_EQ(LastBox(), "帐号【80003】尚未验证通过！");
    EXPECT_TRUE(page->QueryClient().isEmpty());
    EXPECT_TRUE(Sent().empty());
    // With no client the query button sends nothing either.
    QTest::mouseClick(page->btnQuery, Qt::LeftButton);
    EXPECT_TRUE(Sent().empty());
}

// Each case names a sub-page, its function codes in sending order, and the paging field with its
// first value. The field is null for FundPage, which sends two requests, and for BillPage, which
// sends none.
TEST_F(AgentQueryPageTest, EachPageQueriesItsFirstPageForTheChosenClient) {
    struct Case {
        int sheet;
        std::vector<int> functions;
        const char* positionField;
        const char* position;
    };
    const Case cases[] = {
        {AgentQueryPage::EntrustPage, {1504}, "position_str", "99999999"},
        {AgentQueryPage::DealPage, {1506}, "futu_position_str", "99999999"},
        {AgentQueryPage::FundPage, {1508, 1503}, nullptr, nullptr},
        {AgentQueryPage::BillPage, {}, nullptr, nullptr},
        {AgentQueryPage::FlowPage, {404}, "position_str", "0"},
    };
    for (const Case& c : cases) {
        // The sub-page is switched first, because a switch with a client chosen can send requests
        // too; Choose then clears them before its click.
        window->pgcQuery->setCurrentIndex(c.sheet);
        Choose(QStringLiteral("80001"));
        EXPECT_EQ(Sent(), c.functions) << c.sheet;
        EXPECT_EQ(page->grpCombineGroupForQry->title().toStdString(), "代理客户:80001");
        for (const Call& call : calls) {
            if (call.code <= 0)
                continue;
            EXPECT_EQ(AgentQueryFieldOf(call.bytes, "fund_account"), "80001");
            EXPECT_EQ(AgentQueryFieldOf(call.bytes, "password"), "111111");
            // A request for one client carries flag 1, where the group query for all clients
            // carries 0.
            EXPECT_EQ(call.flag, 1);
        }
        // A null name must not reach AgentQueryFieldOf, which makes a string_view of it.
        if (c.positionField) {
            EXPECT_EQ(AgentQueryFieldOf(calls.back().bytes, c.positionField), c.position)
                << c.sheet;
        }
    }
}

// The filter lists the status characters to ask for. CheckBoxHideWitdrw takes out the 6 and
// CheckBoxHideBusin the 8, independently: with both set, 0123456789CD shrinks to 01234579CD.
TEST_F(AgentQueryPageTest, TheHideBoxesNarrowTheStatusFilter) {
    struct Case {
        bool hideCancelled;
        bool hideFilled;
        const char* filter;
    };
    for (const Case& c : {Case{false, false, "0123456789CD"}, Case{true, false, "012345789CD"},
                          Case{false, true, "012345679CD"}, Case{true, true, "01234579CD"}}) {
        Choose(QStringLiteral("80001"));
        // The boxes keep their state between cases, so each is clicked only if it differs. From
        // the second case to the third both are clicked: 6 comes back and 8 goes.
        if (page->CheckBoxHideWitdrw->isChecked() != c.hideCancelled)
            QTest::mouseClick(page->CheckBoxHideWitdrw, Qt::LeftButton);
        if (page->CheckBoxHideBusin->isChecked() != c.hideFilled)
            QTest::mouseClick(page->CheckBoxHideBusin, Qt::LeftButton);
        calls.clear();
        QTest::mouseClick(page->btnQuery, Qt::LeftButton);
        ASSERT_EQ(Of(1504).size(), 1u);
        EXPECT_EQ(AgentQueryFieldOf(Of(1504)[0].bytes, "en_entrust_status"), c.filter);
    }
}

TEST_F(AgentQueryPageTest, AClickOrAnArrowKeyInTheClientListQueriesOnce) {
    StringGrid* list = page->AdvGridClientForQry;
    // Starts on the all-clients row, so that the click on row 2 also changes the row. Both events
    // can choose a client, yet one request must result.
    list->setCurrentCell(0, 1);
    calls.clear();
    ClickRow(list, 2);
    ASSERT_EQ(Of(1504).size(), 1u);
    EXPECT_EQ(AgentQueryFieldOf(Of(1504)[0].bytes, "fund_account"), "80001");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    // calls was not cleared after the click, so two in all means that the key added one.
    ASSERT_EQ(Of(1504).size(), 2u);
    EXPECT_EQ(AgentQueryFieldOf(Of(1504)[1].bytes, "fund_account"), "80002");
}

TEST_F(AgentQueryPageTest, TypedDigitsFilterTheClientsAndOtherKeysAreDropped) {
    QLineEdit* typed = page->cbbQueryGroupType->lineEdit();
    // The first accepted key replaces the selected text. The x is dropped, which leaves 8000.
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("x8000"));
    EXPECT_EQ(typed->text(), QStringLiteral("8000"));
    // 8000 fits all three clients and keeps the five rows; 80002 leaves that client alone in row
    // 2; 800029 fits none.
    EXPECT_EQ(page->AdvGridClientForQry->rowCount(), 5);
    QTest::keyClicks(typed, QStringLiteral("2"));
    ASSERT_EQ(page->AdvGridClientForQry->rowCount(), 3);
    EXPECT_EQ(page->AdvGridClientForQry->cell(0, 2), QStringLiteral("80002"));
    calls.clear();
    QTest::keyClicks(typed, QStringLiteral("9"));
    // Without a match one blank row stays below the header. It must not count as a client, so
    // nothing is chosen and nothing sent.
    EXPECT_EQ(page->AdvGridClientForQry->rowCount(), 2);
    EXPECT_TRUE(page->AdvGridClientForQry->cell(0, 1).isEmpty());
    EXPECT_TRUE(page->QueryClient().isEmpty());
    EXPECT_TRUE(Sent().empty());
    // A group item lists its members.
    page->cbbQueryGroupType->setCurrentIndex(
        page->cbbQueryGroupType->findText(QStringLiteral("1 铜组")));
    // Choosing a group also ends the filter by digits: under 800029 the member 80002 could not
    // show.
    ASSERT_EQ(page->AdvGridClientForQry->rowCount(), 3);
    EXPECT_EQ(page->AdvGridClientForQry->cell(0, 2), QStringLiteral("80002"));
    EXPECT_EQ(page->AdvGridClientForQry->cell(2, 2), QStringLiteral("Yes"));
}

TEST_F(AgentQueryPageTest, DownOnTheLastRowAsksForTheNextPageAndWarnsWhenTooFast) {
    // Put in before the first key press, since the pace check compares times: a real clock would
    // make the 100 and 300 ms gaps below depend on the speed of the run.
    ScopedService<ClockService, ManualClock> clock;
    clock->setTickCount(100000);
    StringGrid* grid = window->AdvGridQryEntrust;
    Choose(QStringLiteral("80001"));
    // A just-cleared grid has no paging position: Down sends nothing.
    grid->setFocus();
    calls.clear();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_TRUE(Of(1504).empty());

    Answer(1504, 0, Entrusts({{"P11", "11"}, {"P12", "12"}}));
    ASSERT_EQ(grid->rowCount(), 3);
    // Row 2 is the last order. Down cannot move on from there and asks for more rows instead.
    grid->setCurrentCell(0, 2);
    calls.clear();
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(Of(1504).size(), 1u);
    // The grid's hint holds the paging position. It is read after the sending, so the request must
    // carry it and also leave it in place.
    EXPECT_EQ(AgentQueryFieldOf(Of(1504)[0].bytes, "position_str"),
              ControlTag::hint(grid).toStdString());
    // This local hides the fixture's member of the same name, hence this->boxes in the rest of the
    // test.
    const std::size_t boxes = this->boxes->shown().size();
    clock->advance(100);
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(Of(1504).size(), 2u); // sent all the same
    ASSERT_EQ(this->boxes->shown().size(), boxes + 1);
    EXPECT_EQ(LastBox(), "您的查询频率太快了，请减慢按键速度！");
    // The guard kept the first press: 200 ms after the second is 300 after the first.
    clock->advance(200);
    QTest::keyClick(grid, Qt::Key_Down);
    // The limit thus lies above 100 ms and at 300 or below: the press after 100 warned, this one
    // does not.
    EXPECT_EQ(this->boxes->shown().size(), boxes + 1);
    // The navigation key selected the row it moves to.
    EXPECT_EQ(page->SelectedQueryEntrusts, QStringList{QStringLiteral("12")});
}

// A plain click makes its row the whole selection, a control click toggles its row and keeps the
// others: 11, then 11 and 13, then 13, and at last 12 alone.
TEST_F(AgentQueryPageTest, ControlClicksBuildTheOrderSelection) {
    Choose(QStringLiteral("80001"));
    Answer(1504, 0, Entrusts({{"P11", "11"}, {"P12", "12"}, {"P13", "13"}}));
    StringGrid* grid = window->AdvGridQryEntrust;
    ClickRow(grid, 1);
    ClickRow(grid, 3, Qt::ControlModifier);
    EXPECT_EQ(page->SelectedQueryEntrusts, (QStringList{"11", "13"}));
    ClickRow(grid, 1, Qt::ControlModifier);
    EXPECT_EQ(page->SelectedQueryEntrusts, QStringList{"13"});
    ClickRow(grid, 2);
    EXPECT_EQ(page->SelectedQueryEntrusts, QStringList{"12"});
}

// One burst on a manual clock: a refresh at tick 5000, ten more wishes up to tick 5100, then one
// request at tick 5301 that serves them all. The last DoRefresh finds no wish left.
TEST_F(AgentQueryPageTest, RefreshWishesWithinTheIntervalGiveOneMoreRefresh) {
    ScopedService<ClockService, ManualClock> clock;
    clock->setTickCount(5000);
    Choose(QStringLiteral("80001"));
    AgentQueryRefresh& refresh = page->RefreshThread();
    refresh.Stop(); // the steps are driven by hand here
    calls.clear();
    refresh.TriggerRefresh();
    refresh.DoRefresh();
    EXPECT_EQ(Of(1504).size(), 1u);
    // Each round both wishes and tries, so it is DoRefresh that holds back. The wish has to
    // outlive these tries.
    for (int i = 0; i < 10; ++i) {
        clock->advance(10);
        refresh.TriggerRefresh();
        refresh.DoRefresh();
    }
    EXPECT_EQ(Of(1504).size(), 1u);
    // 301 ms after the first refresh. There is no new trigger here; the request comes from a wish
    // kept in the loop.
    clock->advance(201);
    refresh.DoRefresh();
    EXPECT_EQ(Of(1504).size(), 2u);
    refresh.DoRefresh();
    EXPECT_EQ(Of(1504).size(), 2u);
    // The refresh keeps the rows and empties the paging position.
    EXPECT_TRUE(ControlTag::hint(window->AdvGridQryEntrust).isEmpty());
}

TEST_F(AgentQueryPageTest, TheRefreshThreadRunsTheRefreshOnTheUiThread) {
    Choose(QStringLiteral("80001"));
    calls.clear();
    window->RequestQueryRefresh();
    // The refresh reaches this thread through its event loop, so events are pumped during the
    // wait. A blocking wait would hold up the very thing it waits for.
    ASSERT_TRUE(pumpEventsUntil([&] { return !Of(1504).empty(); }));
}

// The cases change one condition at a time: on DealPage the answer to 1004 brings a 1504 if a
// record waits and none if not; on EntrustPage this path sends none even with a record.
TEST_F(AgentQueryPageTest, AnOrderAnswerReloadsTheClientsOrdersForWaitingFollowUps) {
    const struct {
        int sheet;
        bool waiting;
        bool asked;
    } cases[] = {{AgentQueryPage::DealPage, true, true},
                 {AgentQueryPage::DealPage, false, false},
                 // The entrust sub-page's own refresh reloads the list.
                 {AgentQueryPage::EntrustPage, true, false}};
    Choose(QStringLiteral("80001"));
    // With the thread stopped, a 1504 seen below comes from the answer and not from a timed
    // refresh.
    page->RefreshThread().Stop();
    for (const auto& c : cases) {
        window->pgcQuery->setCurrentIndex(c.sheet);
        AgentPendingOrders& pending = window->Monitor()->Pending();
        pending.CheckPendingOrders(AgentPendingOrders::kWaitMs + 1); // a waited-out refill leaves
        // The second case needs an empty list, and the record added for the first might still be
        // waiting.
        ASSERT_TRUE(pending.Empty());
        if (c.waiting)
            pending.Add(AgentPendingOrders::MakeRecord(5, 0, 77));
        // A sample paging position. The reload must start again at 99999999 instead of going on
        // from 1234, and must leave the hint empty.
        ControlTag::setHint(window->AdvGridQryEntrust, QStringLiteral("1234"));
        // Cleared right before the answer, since the change of sub-page can send queries of its
        // own.
        calls.clear();
        Answer(1004, 0, AnswerPacket({"entrust_no"}, {{"88"}}));
        const auto asked = Of(1504);
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u) << c.sheet;
        if (!c.asked)
            continue;
        EXPECT_EQ(asked[0].flag, 1);
        EXPECT_EQ(AgentQueryFieldOf(asked[0].bytes, "fund_account"), "80001");
        EXPECT_EQ(AgentQueryFieldOf(asked[0].bytes, "password"), "111111");
        EXPECT_EQ(AgentQueryFieldOf(asked[0].bytes, "position_str"), "99999999");
        EXPECT_EQ(AgentQueryFieldOf(asked[0].bytes, "en_entrust_status"), "0123456789CD");
        EXPECT_TRUE(ControlTag::hint(window->AdvGridQryEntrust).isEmpty());
    }
}

// One request of the page takes one answer. The 999 comes before any request, 100000 answers the
// request, and 1000000 comes when that request is used up, so only the middle one may show.
TEST_F(AgentQueryPageTest, TheGridsTakeOnlyTheAnswersThePageAskedFor) {
    // The label "当前权益" and its value.
    const auto equity = [&] {
        // Finds the row by its label, so its place does not matter. If the label is missing, the
        // text returned fails the equality checks below.
        for (int row = 0; row < 7; ++row)
            if (TRCCommnGrid::FundCell(*window->AdvGridQueryFund, 0, row) ==
                QStringLiteral("当前权益"))
                return TRCCommnGrid::FundCell(*window->AdvGridQueryFund, 1, row);
        return QStringLiteral("no such row");
    };
    const auto funds = [](const char* rights) {
        return AnswerPacket({"rights_balance"}, {{rights}});
    };
    // All clients are still chosen, so the switch sends no fund request and the next answer
    // belongs to nobody here.
    window->pgcQuery->setCurrentIndex(AgentQueryPage::FundPage);
    Answer(1508, 0, funds("999")); // the host's own query, before the page asked
    EXPECT_NE(equity(), QStringLiteral("999.00"));
    // A row change chooses the client once.
    StringGrid* list = page->AdvGridClientForQry;
    // Moves the cursor without a click. Choose would choose twice, and two requests could then be
    // open for the answers below.
    calls.clear();
    for (int r = 1; r < list->rowCount(); ++r)
        if (list->cell(0, r) == QStringLiteral("80001"))
            list->setCurrentCell(0, r);
    ASSERT_EQ(Of(1508).size(), 1u);
    Answer(1508, 0, funds("100000"));
    EXPECT_EQ(equity(), QStringLiteral("100,000.00"));
    calls.clear();
    // The host's periodic query of the agent's own account leaves the client's funds.
    Answer(1508, 0, funds("1000000"));
    EXPECT_EQ(equity(), QStringLiteral("100,000.00"));
    EXPECT_TRUE(MessageLine(1).empty());

    // The same for the order list: the host's list of the agent's own orders stays out.
    window->pgcQuery->setCurrentIndex(AgentQueryPage::EntrustPage);
    // Sent by the switch itself, as the client stays chosen. Order 1001 uses the request up, so
    // 2101 must not replace it.
    ASSERT_EQ(Of(1504).size(), 1u);
    const auto orders = [](const char* number) {
        return AnswerPacket({"entrust_no", "contract_code", "entrust_amount"},
                            {{number, "cu2501", "1"}});
    };
    Answer(1504, 0, orders("1001"));
    Answer(1504, 0, orders("2101"));
    const int column = window->AdvGridQryEntrust->columnByName(QStringLiteral("EntrustNo"));
    ASSERT_GE(column, 0);
    EXPECT_EQ(window->AdvGridQryEntrust->cell(column, 1), QStringLiteral("1001"));
}

} // namespace
