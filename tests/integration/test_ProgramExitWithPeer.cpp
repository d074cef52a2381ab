#include <chrono>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "IniFile.h"
#include "MenuClicks.h"
#include "PeerLoginFixture.h"
#include "TfrmMain.h"
#include "TrayIcon.h"

// Every way out of the program ends the process as 委托下单 → 退出系统 does: the logout
// record reaches the broker, the grid styles are saved and the process is gone. The
// test runs the program in a process of its own (this test program again, told so by
// its environment), the way main runs it: the window started, then the application's
// loop until it ends. The user logs in there, closes the login bill and leaves by the
// way under test; this process plays the broker and waits for the other to end.
namespace {

using namespace std::chrono_literals;

enum class WayOut {
    MenuExit,       // 委托下单 → 退出系统, answered 是
    LockExit,       // Ctrl+L, then 退出 on the lock, answered 是
    LockThreeWrong, // Ctrl+L, then three wrong passwords
    TrayQuitHidden, // minimised to the tray, then the tray's 退出程序, answered 是
};

constexpr char kRunEnv[] = "VELONTRA_EXIT_TEST_FOLDER";
constexpr char kWayEnv[] = "VELONTRA_EXIT_TEST_WAY";

// The steps of the user in the program's own process, from its logged-in window.
void TakeWayOut(TfrmMain& window, ScriptedMessageBoxService& boxes, WayOut way) {
    ASSERT_TRUE(CloseLoginBill(boxes));
    // The styles are written again as the program ends.
    ASSERT_TRUE(
        QDir(window.Session().AccountFolder() + QStringLiteral("/style")).removeRecursively());
    switch (way) {
    case WayOut::MenuExit:
        boxes.queueAnswer(MessageResult::Yes); // "程序还在运行,您确认要退出吗?"
        ASSERT_TRUE(ChooseMenuItem(window, "mniNExit"));
        break;
    case WayOut::LockExit:
    case WayOut::LockThreeWrong: {
        DialogAnswerer lock(QStringLiteral("frmLock"), [way, &boxes](QWidget& dialog) {
            if (way == WayOut::LockExit) {
                boxes.queueAnswer(MessageResult::Yes); // "即将退出本系统，是否继续？"
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                                  Qt::LeftButton);
                return;
            }
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword"));
            for (int i = 0; i < 3 && dialog.isVisible(); ++i) {
                QTest::keyClicks(edit, QStringLiteral("000000"));
                QTest::keyClick(edit, Qt::Key_Return);
            }
        });
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(lock.Answered(), 1) << "Ctrl+L locks the screen";
        break;
    }
    case WayOut::TrayQuitHidden: {
        window.showMinimized();
        ASSERT_TRUE(pumpEventsUntil([&] { return !window.isVisible(); }))
            << "minimised to the tray";
        ASSERT_NE(window.Tray(), nullptr);
        window.Tray()->notifyOwner(TrayIcon::RightButtonDown);
        auto* menu = window.findChild<QMenu*>(QStringLiteral("pmTrayPopMenu"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(pumpEventsUntil([&] { return menu->isVisible(); }));
        boxes.queueAnswer(MessageResult::Yes); // "程序还在运行,您确认要退出吗?"
        ASSERT_TRUE(MenuClicks::ClickItem(*menu, menu->findChild<QAction*>("mniQuit")));
        break;
    }
    }
}

class ProgramExitWithPeer : public ::testing::TestWithParam<WayOut>, public PeerLogin {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(kRunEnv)) {
            ASSERT_TRUE(StartPeer());
        }
    }
    void TearDown() override {
        if (!qEnvironmentVariableIsSet(kRunEnv))
            StopPeer();
    }

    // The program as main runs it, with the user's hands: the login dialog answered with
    // keys and a click (the certificate's by the fixture), then the way out once the
    // start-up is through. Returns when the application's loop has ended.
    void RunProgram(const QString& programFolder, WayOut way) {
        AppPaths::setProgramFolder(programFolder);
        StoredSecret::setKeyFile(QDir(programFolder).filePath(QStringLiteral("secret.key")));
        DialogAnswerer login(QStringLiteral("frmLogin"), [](QWidget& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edtFundAccount")),
                             QStringLiteral("80001"));
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edtClientKey")),
                             QStringLiteral("111111"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnLogin")),
                              Qt::LeftButton);
        });
        ReadLanguageAtStart();
        TfrmMain window;
        window.resize(1024, 700);
        QTimer started;
        QObject::connect(&started, &QTimer::timeout, [&] {
            if (!window.isVisible() || !window.StartupSteps().isEmpty())
                return;
            started.stop();
            TakeWayOut(window, *boxes, way);
            // A step that failed leaves the program running: it ends here, not at the
            // other process's deadline.
            if (HasFailure())
                QCoreApplication::exit(1);
        });
        started.start(20);
        window.Start();
        EXPECT_EQ(QApplication::exec(), 0);
    }

    // This test again in a process of its own, told to run the program there.
    void StartProgramProcess(QProcess& program) const {
        StartThisTestAgain(program, {{kRunEnv, folder.path()},
                                     {kWayEnv, QString::number(static_cast<int>(GetParam()))}});
    }

    // The style files of the account's grids, wherever the account folder is.
    int SavedStyleFiles() const {
        int files = 0;
        QDirIterator styles(folder.path(), {QStringLiteral("*.ini")}, QDir::Files,
                            QDirIterator::Subdirectories);
        while (styles.hasNext())
            files += styles.next().contains(QStringLiteral("/style/")) ? 1 : 0;
        return files;
    }
};

TEST_P(ProgramExitWithPeer, EndsTheProcessWithTheLogoutSentAndTheStylesSaved) {
    if (qEnvironmentVariableIsSet(kRunEnv)) {
        RunProgram(qEnvironmentVariable(kRunEnv),
                   static_cast<WayOut>(qEnvironmentVariableIntValue(kWayEnv)));
        return;
    }
    if (GetParam() == WayOut::TrayQuitHidden) {
        // 最小化为托盘图标 ticked in the account's settings.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("80001")));
        IniFile settings(inProgram(QStringLiteral("80001/MyTrade.ini")));
        settings.writeBool(QStringLiteral("Param"), QStringLiteral("MiniToTray"), true);
    }
    QProcess program;
    StartProgramProcess(program);
    ASSERT_TRUE(program.waitForStarted(kPumpLimitMs));
    // The peer answers on this thread's loop while the program runs.
    const bool ended = pumpEventsUntil([&] { return program.state() == QProcess::NotRunning; },
                                       2 * kStartUpLimitMs);
    if (!ended) {
        program.kill();
        program.waitForFinished(kPumpLimitMs);
    }
    const std::string output = program.readAll().toStdString();
    ASSERT_TRUE(ended) << "the program kept running\n" << output;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;
    int logouts = 0;
    for (const TestPeer::Request& request : TradeRequestsOf({1060}))
        logouts +=
            request.fields.count("remark") != 0 && request.fields.at("remark") == "5.0Std Logout";
    EXPECT_EQ(logouts, 1) << Diagnosis();
    EXPECT_GT(SavedStyleFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramExitWithPeer,
                         ::testing::Values(WayOut::MenuExit, WayOut::LockExit,
                                           WayOut::LockThreeWrong, WayOut::TrayQuitHidden),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                             switch (info.param) {
                             case WayOut::MenuExit:
                                 return std::string("MenuExit");
                             case WayOut::LockExit:
                                 return std::string("LockExit");
                             case WayOut::LockThreeWrong:
                                 return std::string("LockThreeWrongPasswords");
                             case WayOut::TrayQuitHidden:
                                 return std::string("TrayQuitWhileHidden");
                             }
                             return std::string();
                         });

} // namespace
