#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AnswerBuilder.h"
#include "AppPaths.h"
#include "ClockService.h"
#include "IniFile.h"
#include "MainMenus.h"
#include "ManualClock.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StatusLine.h"
#include "TfrmMain.h"
#include "TradeIniFile.h"
#include "TradeQueryPages.h"
#include "TrayIcon.h"
#include "MainWindowTimers.h"

namespace {

struct LogRecorder : IWorkerManager {
    explicit LogRecorder(std::vector<std::string>& l) : lines(l) {}
    void StartWorkers() override {}
    void StopWorkers() override {}
    void SetApplicationLogFile(const QString&) override {}
    void WriteLog(int kind, const QString& text) override {
        lines.push_back(std::to_string(kind) + " " + text.toStdString());
    }
    void SendServerLog(const QString&) override {}
    std::vector<std::string>& lines;
};

class MainWindowMenus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        QApplication::setQuitOnLastWindowClosed(false);
        clock->setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 30, 15, 42)));
        MainWindowParts parts;
        parts.workerManager = [this](TfrmMain&) { return std::make_unique<LogRecorder>(log); };
        window = std::make_unique<TfrmMain>(std::move(parts));
        ASSERT_TRUE(window->IsInitialized());
    }

    QAction* Item(const char* name) const {
        QAction* item = window->Menus()->item(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    QTemporaryDir folder;
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    std::vector<std::string> log;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWindowMenus, PageItemsOfThePopupMenuTurnTheTradePages) {
    TradeQueryPages* pages = window->TradePages();
    const struct {
        const char* item;
        int page;
    } cases[] = {
        {"mnuQueryReal", TradeQueryPages::PageQueryBusiness},
        {"mnuCurrents", TradeQueryPages::PageQueryCurrent},
        {"mnuQueryHold", TradeQueryPages::PageQueryHold},
        {"mnuEntrust", TradeQueryPages::PageEntrust},
    };
    for (const auto& c : cases) {
        QAction* item = Item(c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isVisible()) << c.item << ": a hidden shortcut item";
        item->trigger();
        EXPECT_EQ(pages->currentIndex(), c.page) << c.item;
    }
}

TEST_F(MainWindowMenus, ViewItemsSizeTheBarsAndWriteTheAccountsSettings) {
    const QString account = QDir(folder.path()).filePath(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account));
    window->SetAccountFolder(account);
    QWidget* statusBar = window->Status()->pnlBottom();
    QWidget* infoBar = window->Status()->pnlEntrustBackInfo();
    ASSERT_EQ(statusBar->height(), StatusLine::BarHeight);

    Item("NShowStatus")->trigger();
    EXPECT_EQ(statusBar->maximumHeight(), 0);
    Item("NShowInfoHint")->trigger();
    EXPECT_EQ(infoBar->maximumHeight(), 0);
    Item("NShowStatus")->trigger();
    EXPECT_EQ(statusBar->maximumHeight(), StatusLine::BarHeight);

    IniFile saved(TradeIniFile(AppPaths::programFolder(), account).path());
    EXPECT_TRUE(saved.readBool(QStringLiteral("Param"), QStringLiteral("ShowStatus"), false));
    EXPECT_FALSE(saved.readBool(QStringLiteral("Param"), QStringLiteral("ShowInfoHint"), true));
}

TEST_F(MainWindowMenus, ReturnMessagesAndHintsShowOnTheStatusLine) {
    QLabel* line = window->Status()->pnlReturnMsg();
    window->ShowReturnMessage(0, QStringLiteral("委托价格超出涨跌停价！"));
    EXPECT_EQ(line->text(), QStringLiteral("委托价格超出涨跌停价！"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The link's thread reports too: the text arrives once the UI thread runs.
    std::thread link([this] { window->ShowReturnMessage(1, QStringLiteral("密码修改成功")); });
    link.join();
    EXPECT_EQ(line->text(), QStringLiteral("委托价格超出涨跌停价！"));
    QApplication::processEvents();
    EXPECT_EQ(line->text(), QStringLiteral("密码修改成功"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(Qt::black));

    window->ShowEntrustHint(0, QStringLiteral("委托成功"));
    window->ShowEntrustHint(1, QStringLiteral("只写日志"));
    EXPECT_EQ(window->EntrustHintText(), QStringLiteral("委托成功"));
    EXPECT_TRUE(Logged("1 委托成功"));
    EXPECT_TRUE(Logged("1 只写日志"));
}

TEST_F(MainWindowMenus, TheTrayIconsClickRestoresTheMinimisedWindow) {
    window->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(window->isMinimized());
    window->Tray()->notifyOwner(TrayIcon::LeftButtonDown);
    QApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowMenus, TheExchangeTimeAnswerTurnsTheClockAndMessagesReachThePopup) {
    // Local 09:30:15.042; Zhengzhou runs 5 s ahead, Dalian 1 s behind.
    const auto reader = AnswerBuilder({"futu_exch_type", "curr_time", "futu_diff_time"})
                            .Row({"F1", "093020042", "0"})
                            .Row({"F2", "093014042", "0"})
                            .Reader();
    window->DispatchAnswer(1528, 0, QString(), *reader);
    window->AppendSystemMessage(QStringLiteral("1系统维护通知"));

    QLabel* clock = window->Status()->pnlExchTime();
    std::vector<QString> shown;
    for (int tick = 1; tick <= 10; ++tick) {
        window->Timers().systemTick();
        if (tick == 5 || tick == 10)
            shown.push_back(clock->text());
    }
    window->Timers().tmrSys().stop();
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("郑州时间：09:30:20"),
                                           QStringLiteral("大连时间：09:30:14")}));
    EXPECT_TRUE(Logged("2 系统维护通知"));
}

} // namespace
