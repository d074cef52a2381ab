/*
 * Checks how parked combine orders are kept in an XML file, from adding and listing to changes and
 * the daily clean-up. Each test has its own temporary folder and manual clock, and the calls of a
 * test share state through the file at path. Add returns an id as text, by which SetStatus, Update
 * and Read find the entry again. A failed step shows as an empty id or a false result.
 */
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "CombineOrder.h"
#include "CombinePreEntrustFile.h"
#include "FixedText.h"
#include "GbkText.h"
#include "ManualClock.h"
#include "ScopedService.h"

namespace {

// Group 0 stands for an order of a single account and gets type 2, other groups type 1. The amount
// has blanks around it, which must be gone in the file.
CombineOrder Order(int groupNo, const char* account, const char* code, const char* price) {
    CombineOrder order{};
    FixedText::write(order.account, account);
    order.groupNo = groupNo;
    order.orderType = groupNo == 0 ? 2 : 1;
    FixedText::write(order.contractCode, code);
    FixedText::write(order.entrustBs, "1");
    FixedText::write(order.futuresDirection, "2");
    FixedText::write(order.price, price);
    FixedText::write(order.amount, " 3 ");
    FixedText::write(order.hedgeType, "0");
    return order;
}

// Empty for a file that cannot be opened as well as for an empty one.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ParkedOrderFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Files written here bear real dates on disk, so the manual clock starts at the real time;
        // otherwise a fresh file could pass for another day's.
        clock->setNow(QDateTime::currentDateTime());
    }
    // Has to stay above path, which is built from it: members are initialised in the order of
    // their declaration.
    QTemporaryDir folder;
    ScopedService<ClockService, ManualClock> clock;
    // The folder "Combine" does not exist yet.
    QString path = CombinePreEntrustFile::PathIn(folder.path());
};

TEST_F(ParkedOrderFile, ParkingCreatesTheFolderAndTheFileWithExactBytes) {
    EXPECT_EQ(CombinePreEntrustFile::Add(path, Order(5, "80008", "cu2501", "68000"),
                                         QStringLiteral("09:30:01")),
              QStringLiteral("1"));
    EXPECT_EQ(CombinePreEntrustFile::Add(path, Order(0, " 80001 ", "SR501", "5012.5"),
                                         QStringLiteral("09:31:00")),
              QStringLiteral("2"));
    // A group order is saved with a dash for its account, so 80008 is not kept; an order of group
    // 0 has the dash as its group and its account trimmed. count follows the number of entries.
    EXPECT_EQ(Bytes(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                         "<CombinePreEntrust version=\"1.0\" count=\"2\">\n"
                         "  <enum id=\"1\" groupno=\"5\" clientaccount=\"-\" entrusttype=\"1\" "
                         "code=\"cu2501\" bs=\"1\" kp=\"2\" price=\"68000\" amount=\"3\" "
                         "hedge=\"0\" time=\"09:30:01\" status=\"0\" />\n"
                         "  <enum id=\"2\" groupno=\"-\" clientaccount=\"80001\" entrusttype=\"2\" "
                         "code=\"SR501\" bs=\"1\" kp=\"2\" price=\"5012.5\" amount=\"3\" "
                         "hedge=\"0\" time=\"09:31:00\" status=\"0\" />\n"
                         "</CombinePreEntrust>\n"));
}

TEST_F(ParkedOrderFile, ListingIsNewestFirstByStatusAndIdsStayUnique) {
    CombinePreEntrustFile::Add(path, Order(5, "80008", "cu2501", "68000"), "09:30:01");
    CombinePreEntrustFile::Add(path, Order(0, "80001", "SR501", "5012"), "09:31:00");
    ASSERT_TRUE(CombinePreEntrustFile::SetStatus(path, "1", -1));
    EXPECT_FALSE(CombinePreEntrustFile::SetStatus(path, "9", -1));
    // Entry 1 keeps its id although its status is now -1, so the next id is 3.
    EXPECT_EQ(CombinePreEntrustFile::Add(path, Order(5, "", "cu2502", "1"), "10:00:00"),
              QStringLiteral("3"));
    // The filter is a list of statuses wrapped in commas, and an empty one lets all pass. In a
    // line the type stands before the account, the reverse of the file: 5;1;- is group 5, type 1,
    // no account.
    EXPECT_EQ(CombinePreEntrustFile::List(path, QStringLiteral(",0,")),
              (QStringList{"3;5;1;-;cu2502;1;2;1;3;0;10:00:00;0;",
                           "2;-;2;80001;SR501;1;2;5012;3;0;09:31:00;0;"}));
    EXPECT_EQ(CombinePreEntrustFile::List(path, QString()).size(), 3);
    EXPECT_EQ(CombinePreEntrustFile::List(path, QStringLiteral(",-1,")).size(), 1);

    CombineOrder read;
    // Filled with junk so that a field Read leaves untouched would show.
    std::memset(&read, 'x', sizeof read);
    ASSERT_TRUE(CombinePreEntrustFile::Read(path, "2", read));
    // The dash saved as the group reads back as 0.
    EXPECT_EQ(int{read.groupNo}, 0);
    EXPECT_EQ(FixedText::read(read.account), "80001");
    EXPECT_EQ(FixedText::read(read.price), "5012");
    EXPECT_EQ(FixedText::read(read.accountGroup), ""); // the whole record was cleared
    EXPECT_FALSE(CombinePreEntrustFile::Read(path, "4", read));
}

TEST_F(ParkedOrderFile, YesterdaysFileIsGoneAtTheNextListing) {
    CombinePreEntrustFile::Add(path, Order(5, "", "cu2501", "1"), "09:30:01");
    // The clock moves while the file on disk keeps its date, so it now counts as yesterday's. With
    // the file gone, ids start at 1 again.
    clock->setNow(QDateTime::currentDateTime().addDays(1));
    EXPECT_TRUE(CombinePreEntrustFile::List(path, QStringLiteral(",0,")).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(CombinePreEntrustFile::Add(path, Order(5, "", "cu2501", "1"), "09:30:01"),
              QStringLiteral("1"));
}

TEST_F(ParkedOrderFile, AFailedSaveIsReportedAndLeavesTheFileAsItWas) {
    // A file with another root is not ours: nothing is appended.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // Readable XML, but with the root PreEntrust instead of CombinePreEntrust, so Add has to look
    // at the name of the root.
    other.write("<?xml version=\"1.0\" encoding=\"gbk\"?>\n<PreEntrust count=\"0\"/>\n");
    other.close();
    const QByteArray before = Bytes(path);
    QString error;
    EXPECT_TRUE(CombinePreEntrustFile::Add(path, Order(5, "", "cu2501", "1"), "09:30:01", &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Bytes(path), before);

    // A folder that cannot be made (a file stands in its place).
    QTemporaryDir blocked;
    QFile stone(QDir(blocked.path()).filePath(QStringLiteral("Combine")));
    ASSERT_TRUE(stone.open(QIODevice::WriteOnly));
    stone.close();
    // Emptied so that the first failure's message cannot satisfy the check of the second.
    error.clear();
    EXPECT_TRUE(CombinePreEntrustFile::Add(CombinePreEntrustFile::PathIn(blocked.path()),
                                           Order(5, "", "cu2501", "1"), "09:30:01", &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ParkedOrderFile, AnUpdateChangesOnlyTheNamedAttributes) {
    CombinePreEntrustFile::Add(path, Order(5, "", "cu2501", "68000"), "09:30:01");
    // bs goes from 1 to 2, price from 68000 to 67990 and the group from 5 to 7, while the rest,
    // such as kp and time, stays as parked.
    ASSERT_TRUE(CombinePreEntrustFile::Update(path, "1",
                                              {{"bs", "2"}, {"price", "67990"}, {"groupno", "7"}}));
    EXPECT_EQ(CombinePreEntrustFile::List(path, QString()),
              QStringList{"1;7;1;-;cu2501;2;2;67990;3;0;09:30:01;0;"});
}

} // namespace
