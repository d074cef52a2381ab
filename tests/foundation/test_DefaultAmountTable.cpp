/*
 * Tests a table of default amounts kept as comma-separated rows, from lookup and row building to
 * the file on disk. Find prefers the row of the contract itself and falls back to the row of its
 * variety, the letters before the digits; FindExact has no such fallback. Save and Load must agree
 * on GBK text and CRLF line ends for the rows to come back unchanged.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DefaultAmountTable.h"

namespace {

TEST(DefaultAmountTable, TheContractsRowWinsOverItsVarietysWhereverItStands) {
    // Both row orders are tried, so a search that stops at the first row that fits would fail.
    // cu0905 finds its own row with 1 in field 1; cu0909 has none and gets 3 from the cu row.
    // Field 0 is the code.
    for (const QStringList& rows : {QStringList{"cu0905,1,2,,,,", "cu,3,4,,,,"},
                                    QStringList{"cu,3,4,,,,", "cu0905,1,2,,,,"}}) {
        EXPECT_EQ(DefaultAmountTable::Field(rows[DefaultAmountTable::Find(rows, " cu0905 ")], 1),
                  QStringLiteral("1"));
        EXPECT_EQ(DefaultAmountTable::Field(rows[DefaultAmountTable::Find(rows, "cu0909")], 1),
                  QStringLiteral("3"));
        EXPECT_EQ(DefaultAmountTable::Find(rows, "CU0905"), -1) << "readers are case-sensitive";
        EXPECT_EQ(DefaultAmountTable::FindExact(rows, "cu0909"), -1);
    }
    EXPECT_EQ(DefaultAmountTable::Variety(QStringLiteral("SR905")), QStringLiteral("SR"));
    EXPECT_EQ(DefaultAmountTable::Variety(QStringLiteral("cu")), QStringLiteral("cu"));
}

TEST(DefaultAmountTable, NoTypedTextCanSplitARow) {
    // Commas and line breaks are dropped from the typed text, so "1,0" becomes 10. The row keeps
    // seven fields, the empty ones at the end included.
    const QString row = DefaultAmountTable::BuildRow(
        QStringLiteral("c,u0905"), QStringLiteral("1,0"), QStringLiteral("2"),
        QStringLiteral("0.5"), QStringLiteral("1\r\n"), QString());
    EXPECT_EQ(row, QStringLiteral("cu0905,10,2,0.5,1,,"));
    EXPECT_EQ(row.count(QLatin1Char(',')), 6);
}

TEST(DefaultAmountTable, TheFileIsGbkWithCrLfAndRewrittenWhole) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("DefaultAmount.csv"));
    QStringList rows;
    EXPECT_FALSE(DefaultAmountTable::Load(path, rows));
    ASSERT_TRUE(DefaultAmountTable::Save(
        path, {QStringLiteral("cu0905,1,2,,,,"), QStringLiteral("白,3,4,0.5,1,0.5,")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("cu0905,1,2,,,,\r\n\xB0\xD7,3,4,0.5,1,0.5,\r\n"));
    file.close();
    ASSERT_TRUE(DefaultAmountTable::Load(path, rows));
    EXPECT_EQ(rows,
              QStringList({QStringLiteral("cu0905,1,2,,,,"), QStringLiteral("白,3,4,0.5,1,0.5,")}));
    // Saving an empty table leaves a file of zero bytes, without a lone line end.
    ASSERT_TRUE(DefaultAmountTable::Save(path, {}));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("DefaultAmount.csv")}))
        << "no temporary file stays behind";
}

} // namespace
