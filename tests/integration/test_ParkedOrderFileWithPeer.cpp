/*
 * Starts the main window on a damaged PreEntrust.xml and follows the user through it: log in, open
 * the parked-order page, then try to park a new order. The test body runs once for each entry of
 * kDamages. Setting and file are written before the window is built, so start-up already meets
 * them, and the file's bytes and the log are compared again at the end.
 */
#include <ostream>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "IniFile.h"
#include "OrderPanel.h"
#include "PeerLoginFixture.h"
#include "StatusLine.h"
#include "TradeQueryPages.h"

// A parked-order file that cannot be read is kept as it is, and the parked-order page says
// so above its empty list, naming the file; the log has it once. Parking a new order then
// fails, and the page comes to the front to say why.
namespace {

struct Damage {
    const char* name;
    // Turned into a QByteArray as a C string, so the text must not contain a zero byte.
    const char* bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// One text breaks off inside an attribute, the other is complete XML under the wrong root. Both
// carry an entry for m2501, so a reader that took over part of the file would show a row the test
// looks for.
const Damage kDamages[] = {
    {"CutOffMidEntry", "<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                       "<PreEntrust version=\"1.0\" count=\"2\">\n"
                       "    <enum id=\"1\" code=\"m2501\" bs=\"1\" kp=\"1\" price=\"3170\" am"},
    {"AnotherRoot", "<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                    "<Orders count=\"1\">\n"
                    "    <enum id=\"1\" code=\"m2501\" bs=\"1\" kp=\"1\" status=\"0\"/>\n"
                    "</Orders>\n"},
};

class ParkedOrderFileWithPeer : public PeerLoginTest, public ::testing::WithParamInterface<Damage> {
protected:
    QString ParkedFile() const { return inProgram(QStringLiteral("80001/PreEntrust.xml")); }
    // A file that is gone or cannot be opened gives an empty array, which differs from either
    // damaged text.
    QByteArray FileBytes() const {
        QFile file(ParkedFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Clicks the middle of the tab as a user would, so the page's tab must be visible for the
    // click to land on it.
    static void ClickTab(TradeQueryPages* pages, QWidget* page) {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(pages->indexOf(page)).center());
    }
    // How many times the application log names the file.
    int LoggedTimes() const {
        // Adds up the matches over the files in Log; without such a folder the result is 0.
        int times = 0;
        QDir logs(inProgram(QStringLiteral("Log")));
        for (const QString& name : logs.entryList(QDir::Files))
            times += readGbk(logs.filePath(name)).count(QStringLiteral("预埋单文件已损坏"));
        return times;
    }
};

TEST_P(ParkedOrderFileWithPeer, ThePageSaysTheFileCannotBeReadAndKeepsIt) {
    // The parked orders on (系统配置 → 委托参数 → 常规 → 启用预埋委托), and today's file
    // damaged.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("80001")));
    IniFile(inProgram(QStringLiteral("80001/MyTrade.ini")))
        .writeBool(QStringLiteral("Param"), QStringLiteral("UsePreEntrust"), true);
    const QByteArray damaged(GetParam().bytes);
    {
        // The inner scope closes the file, so the bytes are on disk before the window reads them.
        QFile file(ParkedFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(damaged), damaged.size());
    }

    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));
    TradeQueryPages* pages = window.TradePages();
    QWidget* page = pages->findChild<QWidget*>(QStringLiteral("tsPreEntrust"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pages->tabBar()->isTabVisible(pages->indexOf(page)));
    ClickTab(pages, page);
    ASSERT_EQ(pages->currentWidget(), page);

    auto* notice = page->findChild<QLabel*>(QStringLiteral("lblPreEntrustUnreadable"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(QStringLiteral("预埋单文件已损坏，无法读取")))
        << notice->text().toStdString();
    EXPECT_TRUE(notice->text().endsWith(QDir::toNativeSeparators(ParkedFile())))
        << notice->text().toStdString();
    // RowHolding gives -1 when no row holds the text: nothing of the damaged entry was taken over.
    EXPECT_EQ(RowHolding(*pages->TradeGrid(QStringLiteral("AdvGridPreEntrust")), "ContractCode",
                         QStringLiteral("m2501")),
              -1);
    EXPECT_EQ(LoggedTimes(), 1) << Diagnosis();

    // A new order parked from the panel cannot join the file: the page says why.
    ClickTab(pages, pages->widget(TradeQueryPages::PageEntrust));
    OrderPanel& panel = *window.EntrustPanel();
    EnterContractCode(panel, QStringLiteral("m2501"));
    TypeOrderFields(panel, Qt::Key_1, Qt::Key_1, QStringLiteral("3170"), QStringLiteral("1"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnPreEntrust")),
                      Qt::LeftButton);
    EXPECT_EQ(pages->currentWidget(), page);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(window.Status()->pnlReturnMsg()->text(), QStringLiteral("预埋单保存失败！"));
    EXPECT_TRUE(TradeRequestsOf({1004}).empty()) << "parked, never sent";

    // The failed save left the damaged file byte for byte as it was, and it did not add a second
    // line to the log.
    EXPECT_EQ(FileBytes(), damaged);
    EXPECT_EQ(LoggedTimes(), 1) << Diagnosis();
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Damages, ParkedOrderFileWithPeer, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
