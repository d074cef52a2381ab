/*
 * Runs a whole main window over a temporary program folder, with a manual clock, scripted message
 * boxes and a log kept in a vector, and works its menus, tray icon and splitter much as a user
 * would. Commands are triggered directly or chosen from the menu bar; OpenedBy adds a timer that
 * notes and closes the modal windows a command opens, since the choice doesn't return before they
 * are gone. The second fixture adds an account folder and loads its settings before showing the
 * window. Outcomes are read from the widgets, from the log and from the files left in the
 * account's folder.
 */
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "AnswerBuilder.h"
#include "AppPaths.h"
#include "ClockService.h"
#include "IniFile.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainWindowTimers.h"
#include "ManualClock.h"
#include "MenuClicks.h"
#include "MessageBoxService.h"
#include "MessageLines.h"
#include "OrderPanel.h"
#include "OrderPanelSurroundings.h"
#include "RecordingShellService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "ShellService.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "THtmlHelp.h"
#include "TfrmAlarmQuery.h"
#include "TfrmEntrustConfig.h"
#include "TfrmMain.h"
#include "TfrmSetMenuHotKey.h"
#include "TradeIniFile.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TrayIcon.h"

namespace {

::testing::AssertionResult ChooseOn(TfrmMain& window, QAction* item) {
    return MenuClicks::ChooseShown(window, *window.Menus()->tlbMenu(), item);
}

// Takes the place of the worker manager and keeps each log line as "kind text", so WriteLog(1,
// "委托成功") is stored as "1 委托成功". It writes into a vector it doesn't own, which must outlive the
// window holding the recorder.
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
        // Qt by default ends the application when its last window closes, and these tests hide and
        // destroy the main window while they still need the application.
        QApplication::setQuitOnLastWindowClosed(false);
        // The clock stands still unless a test advances it. The exchange time case counts its
        // offsets from this very moment, 42 ms included.
        clock->setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 30, 15, 42)));
        MainWindowParts parts;
        // The window asks for its worker manager through this function, so the recorder is in
        // place from construction on.
        parts.workerManager = [this](TfrmMain&) { return std::make_unique<LogRecorder>(log); };
        parts.alarmManager = MainWindowParts::standard().alarmManager;
        parts.soundManager = MainWindowParts::standard().soundManager;
        window = std::make_unique<TfrmMain>(std::move(parts));
        ASSERT_TRUE(window->IsInitialized());
    }

    // An unknown name is reported here but null is still returned, so a caller that goes on to use
    // the item needs its own ASSERT to stop in time.
    QAction* Item(const char* name) const {
        QAction* item = window->Menus()->item(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    // The item chosen as the user does, from its drop-down on the menu bar.
    ::testing::AssertionResult Choose(const char* name) const {
        return ChooseOn(*window, Item(name));
    }

    // The account's folder, made and handed to the window as after a login.
    QString UseAccount() {
        // The trailing slash is part of the folder's form: file names are appended to it directly,
        // as in `account + "MyTrade.ini"`.
        const QString account = QDir(folder.path()).filePath(QStringLiteral("80001/"));
        EXPECT_TRUE(QDir().mkpath(account));
        window->Session().SetAccountFolder(account);
        return account;
    }

    // Matches the whole line, kind included; a part of the text isn't enough.
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    // Members are destroyed from the bottom up. The window comes last so that it goes first, while
    // the log, the services and the folder it may still use on its way out exist.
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
        // Triggered directly because a hidden item can't be picked from a drop-down; its action
        // works all the same.
        item->trigger();
        EXPECT_EQ(pages->currentIndex(), c.page) << c.item;
    }
}

TEST_F(MainWindowMenus, ViewItemsSizeTheBarsAndWriteTheAccountsSettings) {
    const QString account = QDir(folder.path()).filePath(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account));
    window->Session().SetAccountFolder(account);
    QWidget* statusBar = window->Status()->pnlBottom();
    QWidget* infoBar = window->Status()->pnlEntrustBackInfo();
    ASSERT_EQ(statusBar->minimumHeight(), StatusLine::BarHeight);

    // Each trigger flips a bar. The status bar is flipped twice and ends shown, the info bar once
    // and ends hidden, so the file has to hold one setting of each kind.
    Item("NShowStatus")->trigger();
    EXPECT_EQ(statusBar->maximumHeight(), 0);
    Item("NShowInfoHint")->trigger();
    EXPECT_EQ(infoBar->maximumHeight(), 0);
    Item("NShowStatus")->trigger();
    EXPECT_EQ(statusBar->minimumHeight(), StatusLine::BarHeight);
    EXPECT_GT(statusBar->maximumHeight(), StatusLine::BarHeight) << "room for a wrapped line";

    IniFile saved(TradeIniFile(AppPaths::programFolder(), account).path());
    // Each default is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_TRUE(saved.readBool(QStringLiteral("Param"), QStringLiteral("ShowStatus"), false));
    EXPECT_FALSE(saved.readBool(QStringLiteral("Param"), QStringLiteral("ShowInfoHint"), true));
}

TEST_F(MainWindowMenus, ReturnMessagesAndHintsShowOnTheStatusLine) {
    QLabel* line = window->Status()->pnlReturnMsg();
    // The first argument decides the colour: 0 shows red as an error, 1 further down shows black.
    window->ShowReturnMessage(0, QStringLiteral("委托价格超出涨跌停价！"));
    EXPECT_EQ(line->text(), QStringLiteral("委托价格超出涨跌停价！"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The link's thread reports too: the text arrives once the UI thread runs (after the
    // refusal has stood its time).
    clock->advance(StatusLine::ErrorStandsMs);
    // After join() the call has returned, yet the line still shows the old text: the new one waits
    // in the UI thread's queue until processEvents() runs. Without advancing the clock first, the
    // refusal's standing time would also be in play.
    std::thread link([this] { window->ShowReturnMessage(1, QStringLiteral("密码修改成功")); });
    link.join();
    EXPECT_EQ(line->text(), QStringLiteral("委托价格超出涨跌停价！"));
    QApplication::processEvents();
    EXPECT_EQ(line->text(), QStringLiteral("密码修改成功"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(Qt::black));

    window->ShowEntrustHint(0, QStringLiteral("委托成功"));
    window->ShowEntrustHint(1, QStringLiteral("只写日志"));
    EXPECT_EQ(window->EntrustHintText(), QStringLiteral("委托成功"));
    // Both lines start with 1 although the hints were given 0 and 1: the leading number is the
    // kind passed to WriteLog. The hint's own number decides whether its text is shown as well,
    // and the second one isn't.
    EXPECT_TRUE(Logged("1 委托成功"));
    EXPECT_TRUE(Logged("1 只写日志"));
}

TEST_F(MainWindowMenus, TheTrayIconsClickRestoresTheMinimisedWindow) {
    // The checks after this depend on processEvents(), which lets the change of window state
    // arrive before it is read.
    window->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(window->isMinimized());
    window->Tray()->notifyOwner(TrayIcon::LeftButtonDown);
    QApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowMenus, MinimisingWithMiniToTrayLeavesOnlyTheTrayIcon) {
    const QString account = UseAccount();
    IniFile myTrade(TradeIniFile(AppPaths::programFolder(), account).path());
    window->show();
    QApplication::processEvents();
    for (const bool toTray : {false, true}) {
        SCOPED_TRACE(toTray ? "to the tray" : "to the taskbar");
        // The setting is written to the file and takes effect through LoadTradeSettings(), so both
        // steps are needed before minimising.
        myTrade.writeBool(QStringLiteral("Param"), QStringLiteral("MiniToTray"), toTray);
        window->LoadTradeSettings();
        window->showMinimized();
        QApplication::processEvents();
        EXPECT_TRUE(window->isMinimized());
        // The window counts as minimised in both passes; being hidden as well is what sets the
        // tray apart from the taskbar. The click on the icon has to bring it back from either
        // state.
        EXPECT_EQ(window->isHidden(), toTray);
        window->Tray()->notifyOwner(TrayIcon::LeftButtonDown);
        QApplication::processEvents();
        EXPECT_FALSE(window->isMinimized());
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(MainWindowMenus, MaximisingKeepsThePlaceTheWindowLeavesForTheNextLogin) {
    const QString account = UseAccount();
    window->show();
    window->setGeometry(120, 80, 900, 640);
    QApplication::processEvents();
    // The place as it stands, the window's own minimum size included.
    const QRect place = window->geometry();
    // Measured before maximising, as the saved height must be that of the normal layout.
    const int priceHeight = window->PricePages()->height();
    window->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(window->isMaximized());
    // If maximising left the geometry as it was, the checks below couldn't tell the remembered
    // place from the maximised one.
    ASSERT_NE(window->geometry(), place);
    window.reset(); // the exit saves the layout of a maximised window
    const IniFile saved(TradeIniFile(AppPaths::programFolder(), account).path());
    EXPECT_TRUE(saved.readBool(QStringLiteral("FormSize"), QStringLiteral("MaxWindow"), false));
    // MainX holds the top and MainY the left: a window standing at (120, 80) is saved with MainX
    // 80 and MainY 120. The default of -1 used when reading makes a missing key show up.
    const struct {
        const char* section;
        const char* key;
        int value;
    } saves[] = {{"Position", "MainX", place.top()},
                 {"Position", "MainY", place.left()},
                 {"FormSize", "Width", place.width()},
                 {"FormSize", "Height", place.height()},
                 {"FormSize", "PriceH", priceHeight}};
    for (const auto& entry : saves)
        EXPECT_EQ(saved.readInteger(QString::fromLatin1(entry.section),
                                    QString::fromLatin1(entry.key), -1),
                  entry.value)
            << entry.key;
}

TEST_F(MainWindowMenus, DraggingTheQuotePanelShutClearsShowPriceAndTheItemOpensItAgain) {
    UseAccount();
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    auto* split = window->findChild<QSplitter*>(QStringLiteral("splPrice"));
    ASSERT_NE(split, nullptr);
    // The panel must be open with its item ticked, or the drag would have nothing to shut.
    ASSERT_GT(split->sizes().value(0), 0);
    ASSERT_TRUE(Item("NShowPrice")->isChecked());

    // QSplitter numbers a handle by the widget after it, so handle 1 is the one between the first
    // two widgets; handle 0 is never shown.
    QSplitterHandle* handle = split->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The splitter's top edge in the handle's own coordinates. For a handle 300 pixels down, the y
    // value is -300, which drags the upper panel to nothing.
    const QPoint top = handle->mapFromGlobal(split->mapToGlobal(QPoint(grip.x(), 0)));
    // Built by hand so that the event says the left button is held; a splitter handle ignores
    // moves without it. The button argument is NoButton because a move is not itself a press.
    QMouseEvent drag(QEvent::MouseMove, top, handle->mapToGlobal(top), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &drag);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, top);
    QApplication::processEvents();
    // A size of 0 is how QSplitter reports a collapsed widget. The item's tick has to follow
    // although no menu command ran.
    EXPECT_EQ(split->sizes().value(0), 0);
    EXPECT_FALSE(Item("NShowPrice")->isChecked());

    ASSERT_TRUE(Choose("NShowPrice"));
    QApplication::processEvents();
    EXPECT_TRUE(Item("NShowPrice")->isChecked());
    EXPECT_GT(split->sizes().value(0), 0) << "the panel has its room back";
}

TEST_F(MainWindowMenus, TheExchangeTimeAnswerTurnsTheClockAndMessagesReachThePopup) {
    // Local 09:30:15.042; Zhengzhou runs 5 s ahead, Dalian 1 s behind.
    const auto reader = AnswerBuilder({"futu_exch_type", "curr_time", "futu_diff_time"})
                            .Row({"F1", "093020042", "0"})
                            .Row({"F2", "093014042", "0"})
                            .Reader();
    window->Links().HandOver().DispatchAnswer(1528, 0, QString(), *reader);
    // The leading "1" isn't part of the text: the log line expected below is "2 系统维护通知", where 2
    // is the log kind.
    window->Links().Receiving().AppendSystemMessage(QStringLiteral("1系统维护通知"));

    // This label hides the fixture's `clock` for the rest of the test.
    QLabel* clock = window->Status()->pnlExchTime();
    std::vector<QString> shown;
    // The ticks are called directly instead of waiting for the timer. The manual clock doesn't
    // move meanwhile, so the fifth tick shows 09:30:15 plus 5 s for Zhengzhou and the tenth
    // 09:30:15 less 1 s for Dalian.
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

// What a command opens: each modal window met is noted ("objectName caption") and handed to
// `act`, which closes it (rejected when `act` is empty).
QStringList OpenedBy(TfrmMain& window, QAction* item,
                     const std::function<void(QDialog&)>& act = {}) {
    QStringList seen;
    // A modal window runs its own event loop inside the choice below, so code after that call
    // can't reach it; a timer fires within that loop. The references it captures stay valid
    // because the timer ends with this function.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal == nullptr || !modal->isVisible())
            return;
        // Stopped while `act` works, since its clicks may let events run and the same window would
        // then be noted twice. It starts again afterwards in case the command opens another
        // window.
        poll.stop();
        seen << modal->objectName() + QLatin1Char(' ') + modal->windowTitle();
        if (act)
            act(*modal);
        // `act` may already have closed the window, for instance with its OK button; rejecting is
        // only for one still open, which would otherwise block the test.
        if (modal->isVisible())
            modal->reject();
        poll.start();
    });
    poll.start();
    // Returns once the modal windows are closed, so `seen` is complete by the next line.
    EXPECT_TRUE(ChooseOn(window, item));
    return seen;
}

class MainWindowSettingsMenus : public MainWindowMenus {
protected:
    void SetUp() override {
        MainWindowMenus::SetUp();
        account = QDir(folder.path()).filePath(QStringLiteral("80001/"));
        ASSERT_TRUE(QDir().mkpath(account));
        window->Session().SetAccountFolder(account);
        // The trade pages are given the folder separately from the session, and both have it
        // before the settings are loaded.
        window->TradePages()->SetAccountFolder(account);
        window->LoadTradeSettings();
        window->show();
        // As after the start-up: no login dialog is waiting to run on the first show.
        QCoreApplication::removePostedEvents(window.get(), QEvent::MetaCall);
    }
    QString account;
};

TEST_F(MainWindowSettingsMenus, EachServiceCommandOpensItsWindow) {
    // The caption is compared along with the object name because NHexlune and NQuickModel open the
    // same frmSetHexlune and differ only in the caption.
    const struct {
        const char* item;
        const char* opened;
    } cases[] = {
        {"NEntrustConfig", "frmEntrustConfig 委托参数"},
        {"NHexlune", "frmSetHexlune 快捷合约"},
        {"NQuickModel", "frmSetHexlune 快捷品种"},
        {"mniNMenuHotKey", "frmSetMenuHotKey 菜单快捷键设置"},
        {"minNAlarm", "frmAlarm 预警设置"},
        {"NPriceLink", "frmPriceLink 行情关联下单"},
        {"mniSetProxy", "frmSetProxy 设置代理客户信息"},
    };
    // With no `act` passed, each window is simply rejected. The shortcut editor writes its file
    // even then, which the last check of this test relies on.
    for (const auto& c : cases)
        EXPECT_EQ(OpenedBy(*window, Item(c.item)), QStringList{QString::fromUtf8(c.opened)})
            << c.item;

    // The alarm records show without waiting and stay.
    ASSERT_TRUE(Choose("mniAlarmQuery"));
    // Looked up among the window's children rather than through OpenedBy, which only notices modal
    // windows.
    auto* records = window->findChild<TfrmAlarmQuery*>();
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(records->isVisible());

    // The menu shortcut editor's closing writes the account's shortcut file.
    EXPECT_TRUE(QFileInfo::exists(account + QStringLiteral("menuhotkeycfg.xml")));
}

TEST_F(MainWindowSettingsMenus, HelpAndTheUpdaterGoToTheirPrograms) {
    QStringList helped;
    THtmlHelp::setViewer([&](const QString& file, const QString& topic) {
        helped << file << topic;
        return true;
    });
    ASSERT_TRUE(Choose("NHelp"));
    // The viewer writes to a local list by reference, so it has to be taken out before that list
    // goes.
    THtmlHelp::setViewer({});
    EXPECT_EQ(helped,
              (QStringList{AppPaths::inProgramFolder(QStringLiteral("help.chm")), QString()}));

    ScopedService<ShellService, RecordingShellService> shell;
    ASSERT_TRUE(Choose("NUpdate"));
    const auto opened = shell->opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].target, window->Session().ProgramFolder() + QStringLiteral("Refnolt.exe"));
    // The updater is handed the file name of the running program, without its folder; in this test
    // that is the test program's own name.
    EXPECT_EQ(opened[0].parameter, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(opened[0].workingFolder, window->Session().ProgramFolder());
}

TEST_F(MainWindowSettingsMenus, TheUpdaterIsNotStartedTwice) {
    // This test program is running: under the updater's name it counts as the updater.
    EXPECT_TRUE(TfrmMain::IsProcessRunning(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper()));
    // A full path is accepted too, so the folder part doesn't count, just as the upper-case name
    // above shows that letter case doesn't.
    EXPECT_TRUE(TfrmMain::IsProcessRunning(QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(TfrmMain::IsProcessRunning(QStringLiteral("no-such-program.exe")));
}

TEST_F(MainWindowSettingsMenus, EntrustSettingsAreReadAgainAfterOk) {
    EXPECT_FALSE(window->Orders().ConfirmEntrustSet());
    // The cast in the handler relies on this item opening the entrust parameters window; the
    // object name was checked in the case above.
    const QStringList opened = OpenedBy(*window, Item("NEntrustConfig"), [](QDialog& modal) {
        auto& dialog = static_cast<TfrmEntrustConfig&>(modal);
        auto* box = qobject_cast<QCheckBox*>(dialog.control(QStringLiteral("ConfirmEntrust")));
        // Clicks near the left edge, on the tick mark itself: the middle of a wide check box can
        // lie beyond its text, where a click may do nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(opened.size(), 1);
    // Checked in two places: the running window must use the new value at once, and the file must
    // keep it for later.
    EXPECT_TRUE(window->Orders().ConfirmEntrustSet());
    EXPECT_EQ(IniFile(account + QStringLiteral("MyTrade.ini"))
                  .readString(QStringLiteral("Param"), QStringLiteral("ConfirmEntrust")),
              QStringLiteral("1"));
}

TEST_F(MainWindowSettingsMenus, EntrustSettingsOkShowsTheChosenButtonsAndSwitchesTheSoundSource) {
    OrderPanel* panel = window->EntrustPanel();
    QWidget* parkButton = window->findChild<QWidget*>(QStringLiteral("btnPreEntrust"));
    ASSERT_NE(parkButton, nullptr);
    // Brings the buttons in line with the settings as loaded, so that the hidden state checked
    // next comes from the options.
    window->PanelSurroundings().ApplyEntrustOptions();
    // isVisibleTo() asks whether the button would show if the window did, whatever page or parent
    // happens to be hidden now.
    EXPECT_FALSE(parkButton->isVisibleTo(window.get()));
    EXPECT_FALSE(panel->btnCancel->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Lines().SoundManager()->PCSpeaker());
    const auto tick = [](QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    };
    OpenedBy(*window, Item("NEntrustConfig"), [&](QDialog& modal) {
        auto& dialog = static_cast<TfrmEntrustConfig&>(modal);
        for (const char* key : {"UsePreEntrust", "UseCancel"})
            tick(qobject_cast<QCheckBox*>(dialog.control(QString::fromLatin1(key))));
        // The speaker choice is clicked after turning to the tab with index 2, the third one.
        QTabBar* tabs = dialog.pgcConfig->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        QTest::mouseClick(dialog.rbPCSpeaker, Qt::LeftButton, {},
                          QPoint(6, dialog.rbPCSpeaker->height() / 2));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(parkButton->isVisibleTo(window.get()));
    EXPECT_TRUE(window->TradePages()->isTabVisible(TradeQueryPages::PagePreEntrust));
    EXPECT_TRUE(panel->btnCancel->isVisibleTo(window.get()));
    EXPECT_TRUE(window->Lines().SoundManager()->PCSpeaker());
    // The sound source is kept in Sound.ini, apart from the MyTrade.ini that holds the other
    // entrust parameters.
    EXPECT_EQ(IniFile(account + QStringLiteral("Sound.ini"))
                  .readString(QStringLiteral("Common"), QStringLiteral("PCSpeaker")),
              QStringLiteral("1"));
}

// The order panel's buttons by MarketOrder, UsePreEntrust and UseCancel, in the strip
// and in the side panel: which show, and where each stands.
TEST_F(MainWindowSettingsMenus, TheOrderButtonsFollowTheirOptionsInBothStyles) {
    OrderPanel* panel = window->EntrustPanel();
    QWidget* order = panel->btnEntrust;
    QWidget* market = panel->btnMarketOrder;
    QWidget* clear = panel->btnCancel;
    QWidget* park = window->findChild<QWidget*>(QStringLiteral("btnPreEntrust"));
    ASSERT_NE(park, nullptr);
    window->TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
    // Positions are taken in the main window's coordinates, so they can be compared whatever
    // widget a button sits in.
    const auto left = [&](QWidget* w) { return w->mapTo(window.get(), QPoint(0, 0)).x(); };
    const auto top = [&](QWidget* w) { return w->mapTo(window.get(), QPoint(0, 0)).y(); };
    // Each bit is one option, so 0 to 7 covers every combination: 5, for example, is market and
    // clear without parked. With two styles that makes 16 layouts, all on the same window, so each
    // pass also tests the change from the one before.
    for (int options = 0; options < 8; ++options) {
        const bool withMarket = options & 1;
        const bool withPark = options & 2;
        const bool withClear = options & 4;
        for (const int style : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "market " << withMarket << " park " << withPark
                                            << " clear " << withClear << " style " << style);
            IniFile ini(account + QStringLiteral("MyTrade.ini"));
            ini.writeInteger(QStringLiteral("Param"), QStringLiteral("MarketOrder"), withMarket);
            ini.writeInteger(QStringLiteral("Param"), QStringLiteral("UsePreEntrust"), withPark);
            ini.writeInteger(QStringLiteral("Param"), QStringLiteral("UseCancel"), withClear);
            ini.writeInteger(QStringLiteral("EntrustOrder"), QStringLiteral("Style"), style);
            // What the entrust parameters' OK runs.
            window->LoadTradeSettings();
            window->ApplyEntrustConfig();
            QApplication::processEvents();
            // Style 0 is the horizontal strip and 1 the side panel. The positions below make sense
            // only if the panel has really switched, hence the ASSERT.
            ASSERT_EQ(panel->Horizontal(), style == 0);
            EXPECT_TRUE(order->isVisible());
            EXPECT_EQ(market->isVisible(), withMarket);
            EXPECT_EQ(park->isVisible(), withPark);
            EXPECT_EQ(clear->isVisible(), withClear);
            EXPECT_TRUE(park->parentWidget() == panel);
            std::vector<QWidget*> others;
            // The order of this list is the order expected on the screen, left to right in the
            // strip and top to bottom in the side panel.
            for (QWidget* button : {park, market, clear})
                if (button->isVisible())
                    others.push_back(button);
            if (style == 0) {
                // One row: the order button, then parked, market and clear.
                int previous = left(order);
                for (QWidget* button : others) {
                    EXPECT_GT(left(button), previous) << button->objectName().toStdString();
                    EXPECT_EQ(top(button), top(order)) << button->objectName().toStdString();
                    previous = left(button);
                }
                continue;
            }
            // The order button at the right, the others stacked at its left; with three
            // of them the clear button goes under the order button.
            const bool clearUnder = others.size() == 3;
            // Clear is last in the list, so popping it leaves parked and market as the stack to
            // check.
            if (clearUnder)
                others.pop_back();
            // One less than the order button's top, so that a first button level with it still
            // passes the strict comparison.
            int previous = top(order) - 1;
            for (QWidget* button : others) {
                EXPECT_LT(left(button), left(order)) << button->objectName().toStdString();
                EXPECT_GT(top(button), previous) << button->objectName().toStdString();
                previous = top(button);
            }
            if (!others.empty()) {
                EXPECT_EQ(top(others.front()), top(order));
            }
            // After the pop the list holds two buttons here as well, so the height check below
            // also asks for !clearUnder: an order button with clear beneath it keeps a single
            // button's height.
            if (clearUnder) {
                EXPECT_EQ(left(clear), left(order));
                EXPECT_GT(top(clear), top(order));
            }
            // Beside two stacked buttons the order button spans both.
            if (others.size() == 2 && !clearUnder)
                EXPECT_GE(order->height(), others[0]->height() + others[1]->height());
            else
                EXPECT_LT(order->height(), 2 * market->sizeHint().height());
        }
    }
}

TEST_F(MainWindowSettingsMenus, AShortcutSetInTheEditorWorksAtOnceAndAfterARestart) {
    OpenedBy(*window, Item("mniNMenuHotKey"), [](QDialog& modal) {
        auto& editor = static_cast<TfrmSetMenuHotKey&>(modal);
        // "系统配置" is the third main menu; "委托参数" its tenth command.
        editor.lstMenuList->setCurrentRow(2);
        StringGrid* grid = editor.AdvGridShortCut;
        // Cell rows are counted from 1 here, with row 0 left to the heading.
        int row = 1;
        while (row < grid->rowCount() && grid->cell(0, row) != QStringLiteral("委托参数"))
            ++row;
        // A failed ASSERT leaves only this handler. OpenedBy then rejects the editor and the test
        // runs on to the shortcut checks.
        ASSERT_LT(row, grid->rowCount());
        // The model doesn't count the heading, hence the minus one: the tenth command is cell row
        // 10 and model row 9.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row - 1, 0)).center());
        QTest::keyClick(editor.edtShortCut, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
        // Modify has to come before Exit, as it takes the typed keys over for the selected
        // command.
        QTest::mouseClick(editor.btnModify, Qt::LeftButton);
        QTest::mouseClick(editor.btnExit, Qt::LeftButton);
    });
    const QKeySequence set(QStringLiteral("Ctrl+Alt+E"));
    EXPECT_EQ(Item("NEntrustConfig")->shortcut(), set);
    // Shortcuts act only in the active window, and the editor's closing doesn't ensure that it is
    // this one.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QStringList seen;
    // OpenedBy chooses from the menu bar and so can't serve here, where the command must come from
    // the keys. The timer again closes the modal window; without it the key click below would not
    // return.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen << modal->objectName();
            modal->reject();
        }
    });
    poll.start();
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    poll.stop();
    EXPECT_EQ(seen, QStringList{QStringLiteral("frmEntrustConfig")});

    // The next login loads the file the editor's closing wrote.
    window.reset();
    // A second window built after the first is gone, so its shortcut can only come from the file.
    // The hot keys are loaded by an explicit call, as no login runs here.
    MainWindowParts parts;
    parts.workerManager = [this](TfrmMain&) { return std::make_unique<LogRecorder>(log); };
    TfrmMain next(std::move(parts));
    next.Menus()->LoadMenuHotKeys(account);
    EXPECT_EQ(next.Menus()->item(QStringLiteral("NEntrustConfig"))->shortcut(), set);
}

} // namespace
