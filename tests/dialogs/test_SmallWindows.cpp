/*
 * Tests for the small windows around the query dialogs: the link list, the about box, the login
 * progress window, and the guard that limits how often queries may run. Each test feeds a window
 * through a file, the fake host or posted messages, acts on it with simulated mouse input where
 * needed, and reads the result from its widgets or from the recording shell and message boxes.
 * Nothing is really opened, because the shell service only records its targets.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "GbkText.h"
#include "ManualClock.h"
#include "MessageBoxService.h"
#include "QueryDialogTest.h"
#include "QueryRateGuard.h"
#include "QueryWindows.h"
#include "RecordingShellService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "ShellService.h"
#include "StringGrid.h"
#include "TfrmAbout.h"
#include "TfrmCommonLink.h"
#include "TfrmWaitting2.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"

namespace {

class SmallWindows : public QueryDialogTest {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    // Takes raw bytes, so the caller chooses the encoding. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value. The file is closed when the local QFile goes out of
    // scope, before the caller reads it.
    QString WriteFile(const char* name, const QByteArray& bytes) const {
        const QString path = QDir(scratch.path()).filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void DoubleClickRow(StringGrid* grid, int row) {
        // Grid rows count the header as row 0 while the model starts at the first data row, hence
        // row - 1. The window must be shown first so that the cell has a real rectangle to click.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    ScopedService<ShellService, RecordingShellService> shell;
    QTemporaryDir scratch;
};

TEST(QueryRateGuardTest, CountsOnTheTickAndSurvivesItsWrap) {
    ScopedService<ClockService, ManualClock> clock;
    struct Case {
        std::uint32_t first;
        std::uint32_t second;
        bool passes;
    };
    // The first call on a new guard passes; the second passes once 1000 ticks have gone by, the
    // limit included. From 0xFFFFFF00 it is 256 ticks to the wrap, and 0x2E8 adds 744, which makes
    // exactly 1000. With 0x10 the sum is only 272, so the guard refuses.
    const Case cases[] = {
        {0, 999, false},
        {0, 1000, true},
        {0xFFFFFF00u, 0x000002E8u, true}, // 1000 ms across the wrap
        {0xFFFFFF00u, 0x00000010u, false},
    };
    for (const Case& c : cases) {
        // A new guard for each case, so no earlier pass counts against the first call.
        QueryRateGuard guard(1000);
        clock->setTickCount(c.first);
        EXPECT_TRUE(guard.pass());
        clock->setTickCount(c.second);
        EXPECT_EQ(guard.pass(), c.passes) << c.first << " then " << c.second;
    }
}

TEST_F(SmallWindows, LinkRowsOpenWebAddressesThroughTheShellOnly) {
    const QString file = WriteFile(
        "CommonLink.csv",
        GbkText::fromQString(QStringLiteral("行情网站,https://quotes.example.com/a?b=1\r\n"
                                            "空地址,\r\n"
                                            "本地程序,/usr/bin/xterm\r\n"
                                            "脚本,file:///tmp/run.sh\r\n")));
    // Set before the window is built, so the answer is ready whenever the window asks for it.
    host.stayOnTop = true;
    TfrmCommonLink window(host);
    window.LoadLinks(file);
    window.show();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "总在最前 is ticked";
    StringGrid* grid = window.grid();
    // Four links and the header row.
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->cell(0, 1), QStringLiteral("行情网站"));
    for (int row = 1; row <= 4; ++row)
        DoubleClickRow(grid, row);
    // Of the four double clicks one opens, two bring up a refusal box, and the row with the empty
    // address does neither.
    ASSERT_EQ(shell->opened().size(), 1u);
    EXPECT_EQ(shell->opened()[0].target, QStringLiteral("https://quotes.example.com/a?b=1"));
    EXPECT_TRUE(shell->opened()[0].parameter.isEmpty());
    ASSERT_EQ(boxes->shown().size(), 2u) << "the program and the script are refused";
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("操作提示"));
    // Cells are addressed as column, then row: this is the second data row, which carries the
    // shaded background.
    EXPECT_EQ(grid->cellStyle(0, 2).background, QColor(245, 245, 245));
}

TEST_F(SmallWindows, OnlyHttpAndHttpsCountAsWebAddresses) {
    EXPECT_TRUE(TfrmCommonLink::isWebAddress(QStringLiteral("http://a.example")));
    EXPECT_TRUE(TfrmCommonLink::isWebAddress(QStringLiteral(" HTTPS://a.example/x ")));
    // A scheme with no host behind it is refused as well, and so is an address without a scheme.
    for (const char* address : {"a.example", "ftp://a.example", "javascript:alert(1)",
                                "file:///etc/passwd", "http://", "C:\\Windows\\calc.exe"})
        EXPECT_FALSE(TfrmCommonLink::isWebAddress(QString::fromLatin1(address))) << address;
}

TEST_F(SmallWindows, WithoutTheLinkFileTheEntryOpensNothing) {
    QueryWindows windows(host, host, host, nullptr);
    bool opened = false;
    // Queued before the call because a modal window would block inside it; the timer would then
    // note the window and close it. If none opens, the timer runs in processEvents below and finds
    // nothing.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    windows.openPersonalLinks(QDir(scratch.path()).filePath(QStringLiteral("CommonLink.csv")));
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(SmallWindows, AboutBoxShowsTheProgramVersionAndOpensTheHomePage) {
    TfrmAbout about(host);
    // The path names a file that does not exist, so the label has to show its fallback version.
    about.setProgramFile(QDir(scratch.path()).filePath(QStringLiteral("missing")));
    about.show();
    EXPECT_EQ(about.versionLabel()->text(), QStringLiteral("1.0.0.0"));
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("lblHomePage")), Qt::LeftButton);
    ASSERT_EQ(shell->opened().size(), 1u);
    EXPECT_EQ(shell->opened()[0].target, QString::fromLatin1(TfrmAbout::kHomePage));
}

TEST_F(SmallWindows, ProgressWindowFollowsTheFiveStageMessages) {
    TfrmWaitting2 progress;
    EXPECT_EQ(progress.bar()->value(), 1);
    EXPECT_EQ(progress.percent()->text(), QStringLiteral("1%"));
    clock->setNow(QDateTime(QDate(2024, 1, 5), QTime(9, 30, 1, 25)));
    // Stages 0 to 4 are valid. 7 and -1 are mixed in to show that they add no log line: seven
    // messages leave five lines.
    for (int stage : {0, 1, 7, 2, -1, 3, 4})
        WindowMessages::post(&progress, MsgLoginStep, stage, stage);
    // Posted messages wait in the event queue, so the window has seen none of them until this
    // runs.
    QApplication::processEvents();
    EXPECT_EQ(progress.bar()->value(), 96);
    EXPECT_EQ(progress.percent()->text(), QStringLiteral("96%"));
    const QStringList lines = progress.log()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);
    // The clock was set after the window was built, so the stamp shows the time is read when a
    // message is handled. All lines share it because the clock stands still.
    EXPECT_EQ(lines[0], QStringLiteral("09:30:01 025 恢复上次窗口大小完成！"));
    EXPECT_EQ(lines[4], QStringLiteral("09:30:01 025 初始化表格完成！"));
}

} // namespace
