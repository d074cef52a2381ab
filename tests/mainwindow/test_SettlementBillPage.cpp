/*
 * Drives the settlement bill page through its buttons, with a recording host and scripted message
 * boxes, file dialogs and clock in place of the real ones. A bill arrives in parts: a click sends
 * a query, text is appended, and a reply code either asks for the next part or ends the bill and
 * writes it to a file. The last tests cover the login address of the bill site, its once-a-day
 * mark and the printing library loaded at run time.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "CfmmcLink.h"
#include "IBillAccount.h"
#include "IBillOutputs.h"
#include "IBillQueries.h"
#include "ManualClock.h"
#include "QueryInput.h"
#include "ScopedService.h"
#include "ScriptedFileDialogService.h"
#include "ScriptedMessageBoxService.h"
#include "SettlementBillPage.h"
#include "WindowLibrary.h"

namespace {

// The page's account, queries and outputs, in one recording fake.
class BillHost : public IBillAccount, public IBillQueries, public IBillOutputs {
public:
    // One flag answers for whichever link is asked about; the number passed in is ignored.
    bool IsLinkUp(int) const override { return linkUp; }
    QString AccountFolder() const override { return folder; }
    // Hands back a default query, so values that differ from the defaults in a recorded query were
    // set by the page.
    void InitQueryInput(QueryInput& input) const override { input = QueryInput{}; }
    int monthBillQueryType() const override { return 2; }
    void sendBillQuery(const QueryInput& input) override { queries.push_back(input); }
    void ConfirmBill() override { ++confirms; }
    void printBill(const QString& billFile) override { printed << billFile; }
    void OpenCfmmcBill(bool manual) override { cfmmc << manual; }
    void ShowRecentBill(const QString& billFile) override { recent << billFile; }
    bool BillUnconfirmed() const override { return unconfirmed; }
    bool OpenWithoutBillRight() const override { return withoutBillRight; }

    // The defaults let the page query and confirm, so a test changes only the flag it is about.
    bool linkUp = true;
    bool unconfirmed = true;
    bool withoutBillRight = false;
    QString folder;
    std::vector<QueryInput> queries;
    int confirms = 0;
    QStringList printed;
    QList<bool> cfmmc;
    QStringList recent;
};

class BillPageTest : public ::testing::Test {
protected:
    BillPageTest() {
        host_.folder = folder_.path();
        // Midnight is two seconds away, and the tick count stands 0x1000 = 4096 ms before its
        // 32-bit wrap. The first step of 4999 ms in the interval test therefore crosses both.
        clock_->setNow(QDateTime(QDate(2024, 1, 5), QTime(23, 59, 58)));
        clock_->setTickCount(0xFFFFF000u);
        page_.setBillDate(QDate(2024, 1, 5));
        page_.show();
    }
    // Buttons are found by object name, so the name given must match the one the page sets.
    void Click(const char* name) {
        QTest::mouseClick(page_.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    QString Memo() const {
        return page_.findChild<QPlainTextEdit*>(QStringLiteral("mmoBillReport"))->toPlainText();
    }
    // back() needs a non-empty list, so an empty string stands for no box shown yet.
    QString LastText() const {
        return boxes_->shown().empty() ? QString() : boxes_->shown().back().text;
    }

    QTemporaryDir folder_;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes_;
    ScopedService<ClockService, ManualClock> clock_;
    ScopedService<FileDialogService, ScriptedFileDialogService> files_;
    BillHost host_;
    // The page is declared last, so the host and the scripted services exist before it is built
    // and are destroyed after it. The one host fills all three interface parameters.
    SettlementBillPage page_{host_, host_, host_};
};

} // namespace

// The interval runs on the tick count, which neither midnight nor its wrap resets.
TEST_F(BillPageTest, QueriesCloserThanFiveSecondsAreRefused) {
    Click("btnQueriBillReport");
    clock_->advance(4999);
    Click("btnQueriBillReport");
    EXPECT_EQ(LastText(), QStringLiteral("您的查询频率太快了，请减慢按键速度！"));
    // This click comes 5000 ms after the refused one and 9999 ms after the accepted one, so it
    // passes whichever of them the interval counts from.
    clock_->advance(5000);
    Click("btnQueriBillReport");
    ASSERT_EQ(host_.queries.size(), 2u);
    EXPECT_EQ(host_.queries[0].frameNo, 0);
    EXPECT_EQ(host_.queries[0].billPeriod, 0);
    EXPECT_EQ(host_.queries[0].date, 20240105);
}

TEST_F(BillPageTest, BillOfThreePartsIsWrittenOnceAtTheEnd) {
    // A date other than the clock's day shows that the follow-up queries carry the chosen date.
    page_.setBillDate(QDate(2024, 1, 4));
    Click("btnQueriBillReport");
    page_.AppendBillText(QStringLiteral("交易结算单\r\n"));
    // Reply "0" makes the page query frame 1 and "1" makes it query frame 2, while "e" ends the
    // bill without another query. With the click's frame 0 that makes three.
    page_.QuerySettlementBill(QStringLiteral("0"));
    page_.AppendBillText(QStringLiteral("line 2\r\n"));
    page_.QuerySettlementBill(QStringLiteral("1"));
    // Until the end code arrives the text is only gathered in the page.
    EXPECT_FALSE(QFile::exists(page_.billFile()));
    page_.AppendBillText(QStringLiteral("last\r\n"));
    page_.QuerySettlementBill(QStringLiteral("e"));
    ASSERT_EQ(host_.queries.size(), 3u);
    EXPECT_EQ(host_.queries[0].frameNo, 0);
    EXPECT_EQ(host_.queries[1].frameNo, 1);
    EXPECT_EQ(host_.queries[2].frameNo, 2);
    EXPECT_EQ(host_.queries[2].date, 20240104);
    QFile file(page_.billFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The five Chinese characters take ten bytes, so the file is not UTF-8, which would need
    // fifteen. Line ends stay CR LF here, while the memo below shows plain newlines and drops the
    // last one.
    EXPECT_EQ(file.readAll(),
              QByteArray("\xBD\xBB\xD2\xD7\xBD\xE1\xCB\xE3\xB5\xA5\r\nline 2\r\nlast\r\n"));
    EXPECT_EQ(Memo(), QStringLiteral("交易结算单\nline 2\nlast"));
    // The gathered text must be emptied after writing, or the next bill would be appended to this
    // one.
    EXPECT_TRUE(page_.billText().isEmpty());
    EXPECT_TRUE(host_.recent.isEmpty()); // no automatic query was pending
}

TEST_F(BillPageTest, TheAutomaticBillIsShownOnceWhenUnconfirmed) {
    // A call made in this state sends nothing and must not use up the automatic query, which still
    // goes out once the flag is cleared.
    host_.withoutBillRight = true;
    page_.AutoQueryBill();
    EXPECT_TRUE(host_.queries.empty());
    host_.withoutBillRight = false;
    page_.AutoQueryBill();
    page_.AutoQueryBill();
    ASSERT_EQ(host_.queries.size(), 1u);
    page_.AppendBillText(QStringLiteral("bill\r\n"));
    page_.QuerySettlementBill(QStringLiteral("e"));
    EXPECT_EQ(host_.recent, QStringList({page_.billFile()}));
    // The first end code used up the pending automatic query, so a second one does not show the
    // bill again.
    page_.QuerySettlementBill(QStringLiteral("e"));
    EXPECT_EQ(host_.recent.size(), 1);
}

TEST_F(BillPageTest, ConfirmSaveAndPrint) {
    // With no bill loaded, confirming and saving each stop at their own message, and the file
    // dialog is not opened.
    Click("btnConfirmBill");
    EXPECT_EQ(LastText(), QStringLiteral("当前无帐单可确认！"));
    EXPECT_EQ(boxes_->shown().back().title, QStringLiteral("帐单确认"));
    Click("btnSaveAs");
    EXPECT_EQ(LastText(), QStringLiteral("当前无帐单内容！"));
    EXPECT_TRUE(files_->asked().empty());
    page_.AppendBillText(QStringLiteral("bill\r\n"));
    page_.QuerySettlementBill(QStringLiteral("e"));
    // A loaded bill is not enough: the link must be up too. The refused click does not reach the
    // host, as the count of one confirmation below shows.
    host_.linkUp = false;
    Click("btnConfirmBill");
    EXPECT_EQ(LastText(), QStringLiteral("交易服务器断开连接，请稍候重试！"));
    host_.linkUp = true;
    Click("btnConfirmBill");
    EXPECT_EQ(host_.confirms, 1);

    const QString saved = QDir(folder_.path()).filePath(QStringLiteral("saved.txt"));
    // The answer has to be queued before the click, because the dialog is asked while the click is
    // handled.
    files_->queueAnswer(saved);
    Click("btnSaveAs");
    // Index 0 is right because the earlier save without a bill asked for no file.
    EXPECT_EQ(files_->asked().at(0).proposed, QStringLiteral("20240105日帐单.txt"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("bill\r\n"));
    Click("btnPrint");
    EXPECT_EQ(host_.printed, QStringList({page_.billFile()}));
    // The button reports itself as a manual request, hence the true recorded here.
    Click("btnQueryCfmmcBill");
    EXPECT_EQ(host_.cfmmc, QList<bool>({true}));
}

TEST_F(BillPageTest, MonthlyBillProposesTheMonth) {
    auto* type = page_.findChild<QComboBox*>(QStringLiteral("cbbBillType"));
    type->setFocus();
    // The Down key moves to the next entry, which has to be the monthly one for the checks below
    // to hold.
    QTest::keyClick(type, Qt::Key_Down);
    page_.setBillDate(QDate(2024, 2, 15));
    EXPECT_EQ(page_.findChild<QDateEdit*>(QStringLiteral("dtpBillDayDate"))->displayFormat(),
              QStringLiteral("yyyy-MM"));
    EXPECT_EQ(page_.proposedFileName(), QStringLiteral("202402月帐单.txt"));
    Click("btnQueriBillReport");
    ASSERT_EQ(host_.queries.size(), 1u);
    // Daily queries carry 0 here. The 2 in totalType is what the host returns from
    // monthBillQueryType.
    EXPECT_EQ(host_.queries[0].billPeriod, 1);
    EXPECT_EQ(host_.queries[0].totalType, 2);
}

TEST(CfmmcLink, KeyLoginAddressEncodesEveryValue) {
    const QString base = QStringLiteral("https://site.example");
    // The user id is trimmed and the password percent-encoded. Left raw, its & would start another
    // parameter and its # would cut off the rest of the query.
    EXPECT_EQ(CfmmcLink::loginAddress(base, QStringLiteral("0101"), QStringLiteral(" 80001 "),
                                      QStringLiteral("10"), QStringLiteral("AB&x=1 #")),
              QStringLiteral("https://site.example/loginByKey.do?companyID=0101&userid=80001"
                             "&keyid=10&passwd=AB%26x%3D1%20%23"));
    // Without a key id the base address comes back as it is, so the password does not appear in
    // it.
    EXPECT_EQ(CfmmcLink::loginAddress(base, QStringLiteral("0101"), QStringLiteral("80001"),
                                      QString(), QStringLiteral("pw")),
              base);
}

TEST(CfmmcLink, TheSiteOpensByItselfOnceADay) {
    QTemporaryDir folder;
    const QString dayFile = QDir(folder.path()).filePath(QStringLiteral("ShowCfmmcBill.ini"));
    EXPECT_TRUE(CfmmcLink::markOpenedToday(dayFile, QDate(2024, 1, 5)));
    EXPECT_FALSE(CfmmcLink::markOpenedToday(dayFile, QDate(2024, 1, 5)));
    EXPECT_TRUE(CfmmcLink::markOpenedToday(dayFile, QDate(2024, 1, 6)));
    // The file stays empty, so the day is not kept in its content.
    EXPECT_EQ(QFileInfo(dayFile).size(), 0);
    // The folders in this path do not exist. A mark that cannot be stored gives false, so the site
    // does not open by itself.
    EXPECT_FALSE(CfmmcLink::markOpenedToday(QDir(folder.path()).filePath("no/such/file"),
                                            QDate(2024, 1, 6)));
}

TEST(WindowLibrary, PrintsThroughTheLibraryOrSaysWhyNot) {
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    QTemporaryDir folder;
    // The program folder is set through a static call and outlasts this test, so the old value is
    // kept and put back below.
    const QString previous = AppPaths::programFolder();
    AppPaths::setProgramFolder(folder.path() + QLatin1Char('/'));
    // Nothing named Printer.so is in the folder yet, so loading fails and the first message
    // appears.
    EXPECT_FALSE(WindowLibrary::OpenWindowLibrary(nullptr, QStringLiteral("Printer.so"),
                                                  QStringLiteral("/a/bill.prn"), 7, 42));
    // This library loads but lacks the function looked up for printing, which leads to the second
    // message.
    ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/CFMMCEncryptApi.so"),
                            QDir(folder.path()).filePath(QStringLiteral("Other.so"))));
    EXPECT_FALSE(WindowLibrary::OpenWindowLibrary(nullptr, QStringLiteral("Other.so"),
                                                  QStringLiteral("/a/bill.prn"), 7, 42));
    ASSERT_TRUE(QFile::link(QStringLiteral(VELONTRA_TEST_PRINTER),
                            QDir(folder.path()).filePath(QStringLiteral("Printer.so"))));
    EXPECT_TRUE(WindowLibrary::OpenWindowLibrary(nullptr, QStringLiteral("Printer.so"),
                                                 QStringLiteral("/帐单/bill.prn"), 7, 42));
    AppPaths::setProgramFolder(previous);
    // Only the two failures show a box; the successful print adds none.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("动态链接库调用失败！"));
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("GetProcAddress错误！"));
    QFile printed(QDir(folder.path()).filePath(QStringLiteral("printed.txt")));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // The numbers arrive unchanged, and the two Chinese characters of the path as two bytes each.
    EXPECT_EQ(printed.readAll(), QByteArray("7|42|/\xD5\xCA\xB5\xA5/bill.prn\n"));
}
