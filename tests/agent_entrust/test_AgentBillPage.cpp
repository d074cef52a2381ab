/*
 * Tests the bill page of the agent window: asking for a bill, saving it, and confirming it for one
 * client or for all verified ones. Each test clicks the real buttons, inspects the request that
 * reached the host's callback, and feeds an answer back through the dispatcher. Function 1521
 * carries the bill query and 1008 the confirmation. Time and file dialogs are replaced by scripted
 * services, so the query limit and the proposed file names can be checked exactly.
 */
#include <string>
#include <vector>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "AgentBillPage.h"
#include "AgentQueryPage.h"
#include "AgentWindowFixture.h"
#include "ManualClock.h"
#include "ScopedService.h"
#include "ScriptedFileDialogService.h"
#include "StringGrid.h"

namespace {

// Reads the field from the row the reader stands on after opening, which is enough for requests
// that describe a single client.
std::string FieldOf(const std::string& bytes, const char* name) {
    const auto reader = CreateBizUnpacker(bytes.data(), bytes.size());
    reader->Open(bytes.data(), bytes.size());
    return reader->GetField(std::string_view(name))->AsString();
}

// A file that cannot be read gives empty bytes, so the comparison in the test fails instead of the
// read.
QByteArray Raw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The server sends a bill as one row per text line, all in a single field.
std::string BillAnswer(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines)
        rows.push_back({line});
    return AnswerPacket({"check_tab_data"}, rows);
}

class AgentBillPageTest : public AgentWindowTest {
protected:
    void SetUp() override {
        AgentWindowTest::SetUp();
        // The fixed date and the hand-moved clock make the dates in requests and file names
        // predictable.
        clock->setNow(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
        clock->setTickCount(1000000);
        LoadDemoAgent({});
        window->pgczx->setCurrentWidget(window->tsQuery);
        window->pgcQuery->setCurrentIndex(AgentQueryPage::BillPage);
        bill = window->BillPage();
        bill->dtpBillDayDate->setDate(QDate(2024, 1, 5));
    }
    void Choose(const QString& account) {
        // Row 0 is the header, so the search starts at 1. A missing account fails the test, but
        // FAIL returns only from this helper; the calling test runs on.
        StringGrid* list = window->QueryPage()->AdvGridClientForQry;
        for (int r = 1; r < list->rowCount(); ++r)
            if (list->cell(0, r) == account) {
                list->setCurrentCell(0, r);
                return;
            }
        FAIL() << account.toStdString();
    }
    // The bill of the client shown, as the server sends it.
    void ShowBillOf(const QString& account) {
        Choose(account);
        // Moves past the one-second limit between queries, in case the test has already sent one.
        clock->advance(1500);
        QTest::mouseClick(bill->btnQueriBillReport, Qt::LeftButton);
        ASSERT_FALSE(Of(1521).empty());
        Answer(1521, 0, BillAnswer({"交易结算单", "客户号 " + account.toStdString()}));
        // Leaves the test with an empty record, so it counts only the calls it causes itself.
        calls.clear();
    }

    // Constructed with the fixture, before SetUp builds the window, so the page works with the
    // replaced services from the start.
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<FileDialogService, ScriptedFileDialogService> files;
    AgentBillPage* bill = nullptr;
};

TEST_F(AgentBillPageTest, TheBillIsAskedForShownAndKeptAsTheHostsBillFile) {
    Choose(QStringLiteral("80001"));
    QTest::mouseClick(bill->btnQueriBillReport, Qt::LeftButton);
    const auto asked = Of(1521);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].flag, 1);
    EXPECT_EQ(FieldOf(asked[0].bytes, "fund_account"), "80001");
    EXPECT_EQ(FieldOf(asked[0].bytes, "password"), "111111");
    EXPECT_EQ(FieldOf(asked[0].bytes, "begin_date"), "20240105");
    EXPECT_EQ(FieldOf(asked[0].bytes, "end_date"), "20240105");

    Answer(1521, 0, BillAnswer({"交易结算单", "客户号 80001"}));
    // The memo joins the lines with a bare line feed. The file holds the same text in GBK, with a
    // carriage return and line feed after every line, the last included.
    EXPECT_EQ(bill->mmoBillReport->toPlainText(), QStringLiteral("交易结算单\n客户号 80001"));
    EXPECT_EQ(Raw(bill->BillFile()),
              GbkText::fromQString(QStringLiteral("交易结算单\r\n客户号 80001\r\n")));
    EXPECT_EQ(MessageLine(1), std::vector<std::string>{"『查帐单』返回成功！"});

    // A refused bill leaves the memo (emptied by the query) and reports the error.
    clock->advance(1500);
    QTest::mouseClick(bill->btnQueriBillReport, Qt::LeftButton);
    Answer(1521, -1, Refused("没有找到结算单"));
    EXPECT_TRUE(bill->mmoBillReport->toPlainText().isEmpty());
    ASSERT_EQ(MessageLine(0).size(), 1u);
    // The fault line goes on with the server's text, so only its beginning is compared; rfind from
    // position 0 returns 0 only for a prefix.
    EXPECT_EQ(MessageLine(0)[0].rfind("『查询帐单』失败：", 0), 0u);
}

TEST_F(AgentBillPageTest, QueriesWithinASecondAreRefusedAlsoAcrossMidnight) {
    Choose(QStringLiteral("80001"));
    clock->setNow(QDateTime(QDate(2024, 1, 5), QTime(23, 59, 59, 800)));
    QTest::mouseClick(bill->btnQueriBillReport, Qt::LeftButton);
    EXPECT_EQ(Of(1521).size(), 1u);
    clock->advance(500);
    // The clock now stands at 00:00:00.300 of the next day, 500 ms after the first query, so this
    // one is refused and no second request goes out.
    QTest::mouseClick(bill->btnQueriBillReport, Qt::LeftButton);
    EXPECT_EQ(Of(1521).size(), 1u);
    EXPECT_EQ(LastBox(), "您的查询频率太快了，请减慢按键速度！");
    // After midnight the time of day is smaller than the last one; a second has passed.
    clock->advance(1000);
    // It is now 00:00:01.300, 1500 ms after the accepted query. Comparing times of day alone would
    // give a negative difference here.
    QTest::mouseClick(bill->btnQueriBillReport, Qt::LeftButton);
    EXPECT_EQ(Of(1521).size(), 2u);
}

TEST_F(AgentBillPageTest, NoBillIsAskedForWithoutAClientOrForAllClients) {
    window->QueryPage()->AdvGridClientForQryClickCell(1); // the all-clients row
    // The count is compared after the click, because a query for all clients must be dropped
    // without a message box as well as without a request.
    const std::size_t boxes = this->boxes->shown().size();
    QTest::mouseClick(bill->btnQueriBillReport, Qt::LeftButton);
    EXPECT_TRUE(Of(1521).empty());
    EXPECT_EQ(this->boxes->shown().size(), boxes);

    window->SetTradeLinkDown(true);
    clock->advance(1500);
    QTest::mouseClick(bill->btnQueriBillReport, Qt::LeftButton);
    // The all-clients row is still selected, and that alone was dropped silently above. The box
    // appears because the link is checked before the client.
    EXPECT_EQ(LastBox(), "交易服务器断开连接，请稍候重试！");
    EXPECT_TRUE(Of(1521).empty());
}

TEST_F(AgentBillPageTest, TheShownBillIsSavedUnderTheNameOfItsDay) {
    ShowBillOf(QStringLiteral("80001"));
    const QString target = folder.filePath(QStringLiteral("saved.txt"));
    // Queued before the click, since the dialog is asked for while the click is being handled.
    files->queueAnswer(target);
    QTest::mouseClick(bill->btnSaveAs, Qt::LeftButton);
    ASSERT_EQ(files->asked().size(), 1u);
    EXPECT_EQ(files->asked()[0].proposed, QStringLiteral("20240105日帐单.txt"));
    EXPECT_EQ(files->asked()[0].filter, QStringLiteral("*.txt"));
    EXPECT_EQ(Raw(target), GbkText::fromQString(QStringLiteral("交易结算单\r\n客户号 80001\r\n")));

    // Index 1 is the month bill: the proposed name loses the day, 20240105 becoming 202401, and
    // the date edit shows only year and month.
    bill->cbbBillType->setCurrentIndex(1);
    EXPECT_EQ(bill->DefaultFileName(), QStringLiteral("202401月帐单.txt"));
    EXPECT_EQ(bill->dtpBillDayDate->displayFormat(), QStringLiteral("yyyy-MM"));
}

TEST_F(AgentBillPageTest, TheShownBillIsConfirmedForItsOwnClientOnly) {
    ShowBillOf(QStringLiteral("80001"));
    bill->cbbBillType->setCurrentIndex(1);
    // The memo still holds a bill of the selected client here, so it is the bill type alone that
    // stops the confirmation.
    QTest::mouseClick(bill->btnConfirmBill, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "月帐单无需确认！");
    bill->cbbBillType->setCurrentIndex(0);

    // Another client chosen on another page leaves this bill in the memo.
    window->pgcQuery->setCurrentIndex(AgentQueryPage::EntrustPage);
    Choose(QStringLiteral("80002"));
    window->pgcQuery->setCurrentIndex(AgentQueryPage::BillPage);
    calls.clear();
    QTest::mouseClick(bill->btnConfirmBill, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "帐单与当前客户不符，请重新查询！");
    // The mismatch must be caught before anything is sent; otherwise 80002 would confirm a bill
    // that belongs to 80001.
    EXPECT_TRUE(Of(1008).empty());

    window->pgcQuery->setCurrentIndex(AgentQueryPage::EntrustPage);
    Choose(QStringLiteral("80001"));
    window->pgcQuery->setCurrentIndex(AgentQueryPage::BillPage);
    // Returning to the bill's own client makes it confirmable again without a new query, as the
    // memo was never emptied.
    ASSERT_FALSE(bill->mmoBillReport->toPlainText().isEmpty());
    calls.clear();
    QTest::mouseClick(bill->btnConfirmBill, Qt::LeftButton);
    const auto confirm = Of(1008);
    ASSERT_EQ(confirm.size(), 1u);
    EXPECT_EQ(confirm[0].flag, 0);
    EXPECT_EQ(FieldOf(confirm[0].bytes, "fund_account"), "80001");
    EXPECT_EQ(FieldOf(confirm[0].bytes, "password"), "111111");
    EXPECT_EQ(FieldOf(confirm[0].bytes, "check_date"), "20240105");
    Answer(1008, 0, Accepted());
    // The result is added below the bill and does not replace it.
    EXPECT_EQ(bill->mmoBillReport->toPlainText(),
              QStringLiteral("交易结算单\n客户号 80001\n80001：确认成功！"));
    EXPECT_TRUE(bill->BillAccountList().empty());
    EXPECT_TRUE(Of(PluginService::BillConfirmed).empty()) << "not the logged-in account";
}

TEST_F(AgentBillPageTest, ABatchConfirmsEveryVerifiedClientInTurnPastAFailure) {
    // The demo agent leaves 80003 unverified. Marking it here gives the batch a third client, so
    // there is one left to go on to after the refusal.
    window->Model().FindClient("80003")->verified = 1;
    QTest::mouseClick(bill->btnBatchConfirm, Qt::LeftButton);
    EXPECT_TRUE(bill->BatchMarked());
    // One request at a time: the next goes out once the answer is handled.
    ASSERT_EQ(Of(1008).size(), 1u);
    EXPECT_EQ(FieldOf(Of(1008)[0].bytes, "fund_account"), "80001");
    EXPECT_EQ(FieldOf(Of(1008)[0].bytes, "password"), "111111");
    // The logged-in account is told to the host after its success line.
    FixedText::write(user.fundAccount, "80003");
    // The window holds a pointer to this user record, so the logged-in account changes in the
    // middle of the batch. This answer belongs to 80001 and must not trigger the host's notice.
    Answer(1008, 0, Accepted());
    ASSERT_EQ(Of(1008).size(), 2u);
    EXPECT_EQ(FieldOf(Of(1008)[1].bytes, "password"), "222222");
    Answer(1008, -1, Refused("交易密码错误"));
    // The refusal of 80002 does not end the batch: the request for the next client goes out just
    // as after a success.
    ASSERT_EQ(Of(1008).size(), 3u);
    EXPECT_EQ(FieldOf(Of(1008)[2].bytes, "fund_account"), "80003");
    EXPECT_TRUE(Of(PluginService::BillConfirmed).empty());
    Answer(1008, 0, Accepted());
    // No client is left after the third answer, so the number of requests stays at 3. The host is
    // told once, for 80003, which is now the logged-in account.
    EXPECT_EQ(Of(1008).size(), 3u);
    EXPECT_EQ(Of(PluginService::BillConfirmed).size(), 1u);

    const QStringList lines = bill->mmoBillReport->toPlainText().split(QLatin1Char('\n'));
    // One line per client in the order of the requests; the refused one also carries the server's
    // reason.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("80001：确认成功！"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("80002：确认失败！")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("交易密码错误")));
    EXPECT_EQ(lines[2], QStringLiteral("80003：确认成功！"));

    // Batch results are neither saved nor confirmed.
    QTest::mouseClick(bill->btnSaveAs, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "当前无帐单内容！");
    QTest::mouseClick(bill->btnConfirmBill, Qt::LeftButton);
    EXPECT_EQ(LastBox(), "当前无帐单可确认！");
    // The save was refused before a file dialog came up.
    EXPECT_TRUE(files->asked().empty());
}

} // namespace
