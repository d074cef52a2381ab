#include <cstdlib>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "ControlTag.h"
#include "EventPump.h"
#include "IntervalTimer.h"
#include "ManualClock.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "RecordingShellService.h"
#include "RecordingSoundService.h"
#include "ScopedService.h"
#include "ScriptedFileDialogService.h"
#include "ScriptedMessageBoxService.h"
#include "ShellService.h"
#include "SoundService.h"
#include "TrayIcon.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"

namespace {

TEST(ControlTag, TagAndHintRideOnTheControl) {
    QLabel label;
    // A control that was never given a tag or hint answers with 0 and an empty text, and so does
    // tag for a null control with 0.
    EXPECT_EQ(ControlTag::tag(&label), 0);
    EXPECT_TRUE(ControlTag::hint(&label).isEmpty());
    ControlTag::setTag(&label, 10);
    ControlTag::setHint(&label, QStringLiteral("F1"));
    EXPECT_EQ(ControlTag::tag(&label), 10);
    EXPECT_EQ(ControlTag::hint(&label), QStringLiteral("F1"));
    EXPECT_TRUE(label.toolTip().isEmpty()) << "the hint carries data, it is not shown";
    EXPECT_EQ(ControlTag::tag(nullptr), 0);
}

TEST(MessageBoxService, ScriptedServiceStandsInAndTheBuiltInOneComesBack) {
    MessageBoxService* builtIn = &MessageBoxService::current();
    {
        ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
        // One answer for two questions: the first confirm uses it up and the second gets the
        // default.
        boxes->queueAnswer(MessageResult::No);
        EXPECT_FALSE(MessageBoxService::confirm(
            nullptr, QStringLiteral("程序还在运行,您确认要退出吗?"), QStringLiteral("Velontra")));
        EXPECT_TRUE(
            MessageBoxService::confirm(nullptr, QStringLiteral("again"), QStringLiteral("t")) ==
            false); // default answer Ok is not Yes
        MessageBoxService::inform(nullptr, QStringLiteral("数据导出成功！"),
                                  MessageTitles::systemHint());
        const auto shown = boxes->shown();
        // Two questions and one notice, in the order they were shown, so index 2 is the notice.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(shown[0].icon, MessageIcon::Question);
        EXPECT_EQ(shown[2].title, QStringLiteral("系统提示"));
        EXPECT_EQ(shown[2].icon, MessageIcon::Information);
    }
    EXPECT_EQ(&MessageBoxService::current(), builtIn);
}

TEST(MessageTitles, TheSystemsTitles) {
    EXPECT_EQ(MessageTitles::operationHint(), QStringLiteral("操作提示"));
    EXPECT_EQ(MessageTitles::errorInfo(), QStringLiteral("错误信息"));
    EXPECT_EQ(MessageTitles::systemHint(), QStringLiteral("系统提示"));
    EXPECT_EQ(MessageTitles::attention(), QStringLiteral("注意"));
    EXPECT_EQ(MessageTitles::error(), QStringLiteral("错误"));
    EXPECT_EQ(MessageTitles::hint(), QStringLiteral("提示"));
    EXPECT_EQ(MessageTitles::operationInfo(), QStringLiteral("操作信息"));
}

TEST(ClockService, ManualClockMovesOnlyWhenToldAndWrapsTheTick) {
    ScopedService<ClockService, ManualClock> clock;
    // Set 0x100 short of the 32-bit limit, so advancing by 0x200 wraps the counter and leaves
    // 0x100.
    clock->setTickCount(0xFFFFFF00u);
    const QDateTime start = ClockService::current().now();
    clock->advance(0x200);
    EXPECT_EQ(ClockService::current().tickCount(), 0x100u);
    // Unsigned subtraction still gives the true distance across the wrap, 0x200. The date and time
    // do not wrap and move on by the same 512 ms.
    EXPECT_EQ(ClockService::current().tickCount() - 0xFFFFFF00u, 0x200u);
    EXPECT_EQ(start.msecsTo(ClockService::current().now()), 0x200);
}

TEST(ClockService, TheSystemClockGivesTheLocalTimeOfDay) {
    // Twice in a row: the second call reuses the zone offset the first looked up.
    for (int round = 0; round < 2; ++round) {
        const QDateTime local = QDateTime::currentDateTime();
        const QDateTime now = ClockService::current().now();
        EXPECT_EQ(now.offsetFromUtc(), local.offsetFromUtc());
        // The two clocks are read one after the other, so a small difference is allowed.
        EXPECT_LT(std::abs(local.msecsTo(now)), 1000);
        // Compares the time of day as shown. The check above compares instants and would also pass
        // for the right moment expressed in another zone.
        EXPECT_LT(std::abs(local.time().msecsTo(now.time())), 1000);
        EXPECT_EQ(now.date(), now.toLocalTime().date());
    }
}

TEST(FileDialogService, ScriptedAnswersThenCancel) {
    ScopedService<FileDialogService, ScriptedFileDialogService> dialogs;
    dialogs->queueAnswer(QStringLiteral("/tmp/a.csv"));
    EXPECT_EQ(FileDialogService::current().saveFileName(nullptr, {}, QStringLiteral("委托查询.csv"),
                                                        QStringLiteral("*.csv")),
              QStringLiteral("/tmp/a.csv"));
    // With the queue used up the dialog counts as cancelled and returns an empty name, yet the
    // request is still recorded, hence two entries below.
    EXPECT_TRUE(FileDialogService::current().saveFileName(nullptr, {}, {}, {}).isEmpty());
    ASSERT_EQ(dialogs->asked().size(), 2u);
    EXPECT_EQ(dialogs->asked()[0].proposed, QStringLiteral("委托查询.csv"));
}

TEST(SoundAndShellServices, RecordingStandIns) {
    ScopedService<SoundService, RecordingSoundService> sounds;
    ScopedService<ShellService, RecordingShellService> shell;
    SoundService::current().playFile(QStringLiteral("res/sound/order.wav"));
    SoundService::current().beep(1000, 200);
    // Files and beeps are recorded in separate lists, so the beep does not appear here.
    EXPECT_EQ(sounds->played(), std::vector<QString>{QStringLiteral("res/sound/order.wav")});
    ASSERT_EQ(sounds->beeps().size(), 1u);
    EXPECT_EQ(sounds->beeps()[0].frequency, 1000);
    // Makes open report failure; the request is recorded all the same.
    shell->setResult(false);
    EXPECT_FALSE(ShellService::current().open(
        QStringLiteral("/opt/Refnolt"), QStringLiteral("/opt/Velontra"), QStringLiteral("/opt")));
    ASSERT_EQ(shell->opened().size(), 1u);
    EXPECT_EQ(shell->opened()[0].parameter, QStringLiteral("/opt/Velontra"));
}

TEST(ShellService, BuiltInRefusesWhatIsNeitherFileNorAddress) {
    EXPECT_FALSE(ShellService::current().open(QString()));
    EXPECT_FALSE(ShellService::current().open(QStringLiteral("no such thing; rm -rf /")));
}

// The process table by name: this test program itself runs; a longer name that only
// begins like ours, a name nothing carries and no name do not.
TEST(ShellService, BuiltInFindsARunningProgramByName) {
    // The bare file name without its folder, since isRunning goes by name.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const ShellService& shell = ShellService::current();
    EXPECT_TRUE(shell.isRunning(self)) << self.toStdString();
    EXPECT_FALSE(shell.isRunning(self + QStringLiteral("_x")));
    EXPECT_FALSE(shell.isRunning(QStringLiteral("NoSuchProgram")));
    EXPECT_FALSE(shell.isRunning(QString()));
}

TEST(IntervalTimer, RunsOnlyEnabledWithIntervalAndHandler) {
    QObject owner;
    IntervalTimer timer(&owner, 0);
    EXPECT_FALSE(timer.isActive());
    int fired = 0;
    timer.setHandler([&] { ++fired; });
    EXPECT_FALSE(timer.isActive()) << "interval 0 never fires";
    // The timer is enabled from the start and already has its handler, so the interval was the
    // last condition missing and setting it starts the timer.
    timer.setInterval(5);
    EXPECT_TRUE(timer.isActive());
    // Two firings show that it repeats and is not a single shot.
    ASSERT_TRUE(pumpEventsUntil([&] { return fired >= 2; }));
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isActive());
    const int before = fired;
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, before);
    // Switching back on is enough, because interval and handler were kept.
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isActive());
}

TEST(TrayIcon, ClicksReachTheOwnerAsItsCallbackMessage) {
    QWidget owner;
    std::vector<std::pair<qintptr, qintptr>> received;
    WindowMessages::setReceiver(&owner, [&](WindowMessageEvent& message) {
        // Other messages may reach the same receiver, so just the tray's own are collected.
        if (message.message() == 0x40F)
            received.emplace_back(message.wParam(), message.lParam());
        return true;
    });
    TrayIcon tray;
    tray.add(WindowMessages::handleOf(&owner), 1, 0x40F, QIcon(), QString(100, QLatin1Char('x')));
    // The tip of 100 characters is cut to 63.
    EXPECT_EQ(tray.tip().size(), 63);
    tray.notifyOwner(TrayIcon::LeftButtonDown);
    tray.notifyOwner(TrayIcon::RightButtonDown);
    ASSERT_TRUE(pumpEventsUntil([&] { return received.size() == 2; }));
    // Each pair holds the icon's number 1, given to add, and the button event: LeftButtonDown
    // arrives as 0x201, RightButtonDown as 0x204, in the order sent.
    EXPECT_EQ(received[0], (std::pair<qintptr, qintptr>{1, 0x201}));
    EXPECT_EQ(received[1], (std::pair<qintptr, qintptr>{1, 0x204}));
    tray.remove();
    tray.notifyOwner(TrayIcon::LeftButtonDown);
    // Gives a message that was wrongly sent the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 2u) << "a removed icon reports nothing";
}

} // namespace
