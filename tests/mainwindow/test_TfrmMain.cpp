#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "AnswerBuilder.h"
#include "AnswerRouting.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "ClockService.h"
#include "CodecSettings.h"
#include "ControlTag.h"
#include "CoolBar.h"
#include "EventPump.h"
#include "FixedText.h"
#include "GbkText.h"
#include "GridHeaderRole.h"
#include "GridStyles.h"
#include "IHostWindow.h"
#include "ILoginAnswerHost.h"
#include "IShortcutListHost.h"
#include "IniFile.h"
#include "LoginSite.h"
#include "LoginSiteList.h"
#include "MainLoginHost.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainQuotePages.h"
#include "MainWindowTimers.h"
#include "ManualClock.h"
#include "MenuClicks.h"
#include "MessageBoxService.h"
#include "OperatorField.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OrderPanelSurroundings.h"
#include "ProgramLanguage.h"
#include "QuotePages.h"
#include "RecordingShellService.h"
#include "RecordingSoundService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "ShownTabs.h"
#include "SoundService.h"
#include "StandIn.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "THtmlHelp.h"
#include "TProcessRecvData.h"
#include "TQnFuMsgHint.h"
#include "TRCThreadManager.h"
#include "TSiteAnswer.h"
#include "TToolKit.h"
#include "TfrmCommConfig.h"
#include "TfrmMain.h"
#include "TfrmQnMsgHint.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "TrayIcon.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "uTransConst.h"
#include "uTranslation.h"

namespace {

using Journal = std::vector<std::string>;

// Records its birth and its end, because the clean-up test has to see that the cache goes after
// the workers are stopped. The journal is held by reference and belongs to the fixture, so it must
// outlive the window that owns this object.
struct RecordingQuoteCache : IQuoteCache {
    explicit RecordingQuoteCache(Journal& j) : journal(j) {
        journal.push_back("quote cache created");
    }
    ~RecordingQuoteCache() override { journal.push_back("quote cache freed"); }
    Journal& journal;
};

struct RecordingWorkers : IWorkerManager {
    explicit RecordingWorkers(Journal& j) : journal(j) { journal.push_back("workers created"); }
    void StartWorkers() override { journal.push_back("workers started"); }
    void StopWorkers() override { journal.push_back("workers stopped"); }
    // Keeps the file name without its folder, as the temporary program folder differs from run to
    // run and a full path could not be compared with a fixed line.
    void SetApplicationLogFile(const QString& fileName) override {
        journal.push_back("app log " + QFileInfo(fileName).fileName().toStdString());
    }
    void WriteLog(int kind, const QString& text) override {
        journal.push_back("log " + std::to_string(kind) + " " + text.toStdString());
    }
    void SendServerLog(const QString& text) override {
        journal.push_back("server log " + text.toStdString());
    }
    Journal& journal;
};

// One class serves the position and the entrust refresh; the name passed in tells their lines
// apart in the journal. Its end is not recorded, only the Stop call, because that is the step
// whose place in the clean-up matters.
struct RecordingRefresh : IRefreshThread {
    RecordingRefresh(Journal& j, std::string n) : journal(j), name(std::move(n)) {
        journal.push_back(name + " created");
    }
    void Stop() override { journal.push_back(name + " stopped"); }
    Journal& journal;
    std::string name;
};

struct RecordingPriceGrid : IPriceGrid {
    explicit RecordingPriceGrid(Journal& j) : journal(j) {
        journal.push_back("price grid created");
    }
    ~RecordingPriceGrid() override { journal.push_back("price grid freed"); }
    Journal& journal;
};

// Stands for each plug-in manager the window asks for by name. The window reaches it again through
// Name, and Unbind writes the line that fixes the order in which the plug-ins are let go.
struct RecordingOutside : IOutsidePluginManager {
    RecordingOutside(Journal& j, QString n) : journal(j), name(std::move(n)) {
        journal.push_back(name.toStdString() + " created");
    }
    QString Name() const override { return name; }
    void Unbind() override { journal.push_back(name.toStdString() + " unbound"); }
    Journal& journal;
    QString name;
};

// Answers the settings calls with neutral values and records creation and played slots alone, so
// that loading or saving sound settings adds no lines to the expected journals.
struct RecordingSounds : ISoundManager {
    explicit RecordingSounds(Journal& j) : journal(j) { journal.push_back("sounds created"); }
    void LoadSettings() override {}
    bool SaveSettings() override { return true; }
    void PlaySlot(int slot) override { journal.push_back("sound slot " + std::to_string(slot)); }
    void BeepSpeaker() override {}
    SlotSettings Settings(int) const override { return {}; }
    void SetSettings(int, const SlotSettings&) override {}
    bool PCSpeaker() const override { return false; }
    void SetPCSpeaker(bool) override {}
    Journal& journal;
};

struct RecordingAlarms : IAlarmManager {
    explicit RecordingAlarms(Journal& j) : journal(j) { journal.push_back("alarms created"); }
    void LoadAlarms() override {}
    void FreeAlarms() override { journal.push_back("alarms freed"); }
    void CheckFundAlarms(const FundValues&) override {}
    void CheckProfitAlarms(const QString&) override {}
    Journal& journal;
};

// Writes no line when it is created, since the tests make it themselves. The logout messages and
// the destruction are recorded, so a journal shows that both messages went out while the link
// still existed.
struct RecordingTradeLink : ITradeLinkSession {
    explicit RecordingTradeLink(Journal& j) : journal(j) {}
    ~RecordingTradeLink() override { journal.push_back("trade link freed"); }
    void SendClientInfo(const QString& remark) override {
        journal.push_back("1060 " + remark.toStdString());
    }
    void SendUnifiedLogout() override { journal.push_back("719001"); }
    Journal& journal;
};

// Replaces the dialog by a fixed answer: Run returns at once with the value chosen by the test.
// The files handed to it and the state of the owner window are recorded, which lets the tests
// check what the user would have seen behind the dialog.
struct ScriptedLogin : ILoginDialog {
    ScriptedLogin(Journal& j, bool ok, QWidget* owner) : journal(j), accept(ok), window(owner) {}
    void SetSiteNames(const QStringList&) override {}
    void SetClientIni(const QString& path) override {
        journal.push_back("login ini " + QFileInfo(path).fileName().toStdString());
    }
    void SetBackground(const QString& path) override {
        journal.push_back("login picture " + QFileInfo(path).fileName().toStdString());
    }
    bool Run() override {
        // Three cases are told apart: a window on the screen, one that is out of sight and also
        // has opacity 0, and one that is merely not visible. The visible case is asked first, so a
        // shown window counts as visible even if it is fully transparent.
        journal.push_back(window->isVisible()              ? "login over a visible window"
                          : window->windowOpacity() == 0.0 ? "login over a hidden window"
                                                           : "login");
        return accept;
    }
    Journal& journal;
    bool accept;
    QWidget* window;
};

bool contains(const Journal& journal, const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

// Entries of the journal that name one of `wanted`, in journal order.
Journal only(const Journal& journal, const std::vector<std::string>& wanted) {
    Journal picked;
    for (const auto& entry : journal)
        if (std::find(wanted.begin(), wanted.end(), entry) != wanted.end())
            picked.push_back(entry);
    return picked;
}

// Gives each test its own program folder, a fixed clock and an empty journal. The parts built by
// recordingParts capture this fixture, so a window must be gone before the fixture is; windows
// declared in the test body meet that by themselves.
class TfrmMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        // The time appears in the files the window writes: this date names the log
        // App20260105.log, and 9:30:15 with 42 ms becomes the line start "09:30:15 042".
        clock->setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 30, 15, 42)));
        // Many tests close or destroy the last window and go on pumping events. With Qt's default
        // that could ask the test application itself to quit.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // The window sets the application's font; the tests that run after these in the
    // same process measure grids in the default one.
    void TearDown() override { QApplication::setFont(applicationFont); }

    // Hands the window a factory for each part, so the objects are made at the moment the window
    // asks for them and the journal shows that order. Trade link sessions are not among them; a
    // test that needs one sets it afterwards.
    MainWindowParts recordingParts(bool loginAccepted = false) {
        MainWindowParts parts;
        parts.quoteCache = [this] { return std::make_unique<RecordingQuoteCache>(journal); };
        parts.workerManager = [this](TfrmMain&) {
            return std::make_unique<RecordingWorkers>(journal);
        };
        parts.positionRefresh = [this](IRefreshHost&) {
            return std::make_unique<RecordingRefresh>(journal, "position refresh");
        };
        parts.entrustRefresh = [this](IRefreshHost&) {
            return std::make_unique<RecordingRefresh>(journal, "entrust refresh");
        };
        parts.priceGrid = [this] { return std::make_unique<RecordingPriceGrid>(journal); };
        parts.outsidePlugin = [this](const QString& name, const OutsideLibraryRoles&) {
            return std::make_unique<RecordingOutside>(journal, name);
        };
        parts.soundManager = [this](TfrmMain&) {
            return std::make_unique<RecordingSounds>(journal);
        };
        parts.alarmManager = [this](TfrmMain&) {
            return std::make_unique<RecordingAlarms>(journal);
        };
        parts.loginDialog = [this, loginAccepted](TfrmMain& owner) {
            return std::make_unique<ScriptedLogin>(journal, loginAccepted, &owner);
        };
        return parts;
    }

    QString inProgram(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Logs in through the scripted dialog with the start-up steps left out; the test then
    // shows the window as the last step does.
    // The English library in the program folder, chosen and loaded; an EnglishUnloaded
    // of the test frees it at its end.
    void UseEnglish() {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore
        // check HasFatalFailure before they go on. The order counts as well: the library and the
        // chosen language have to be in the folder before the loading looks for them.
        ASSERT_TRUE(linkEnglishLibrary(folder.path()));
        writeClientLanguage(folder.path(), 1033);
        ASSERT_TRUE(LoadLanguageLibrary());
    }
    // Declared before the window in a test, it is destroyed after it, so the English texts stay
    // loaded until the window has finished its clean-up. It also runs when an ASSERT ends the test
    // early, which keeps the language from leaking into the next test.
    struct EnglishUnloaded {
        ~EnglishUnloaded() { FreeLanguageLibrary(); }
    };

    static void LogIn(TfrmMain& window) {
        // The empty handler takes the place of the real start-up steps. It must be set before
        // Start, because the login that Start leads to posts the first step.
        window.SetStartupStepHandler([] {});
        window.Start();
        // Two rounds are needed: the first runs the login that Start has put off, the second
        // delivers the start-up message which the login posted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.Session().IsLoggedIn());
    }

    // Read while the fixture is built, before a test can create a window that changes it, so
    // TearDown has the right font to put back.
    const QFont applicationFont = QApplication::font();
    QTemporaryDir folder;
    ScopedService<ClockService, ManualClock> clock;
    Journal journal;
};

TEST_F(TfrmMainTest, StartUpCreatesTheFilesAndTheApplicationLogLine) {
    {
        // The inner scope ends the window before the log is read. Its destruction writes the
        // closing line, and the file has to be complete for the comparison of the whole content.
        TfrmMain window; // the program's own parts: the real application-log writer
        ASSERT_TRUE(window.IsInitialized());
        // Created empty, then the site list's reading copies the site choice.
        QFile clientIni(inProgram(QStringLiteral("Client.ini")));
        ASSERT_TRUE(clientIni.open(QIODevice::ReadOnly));
        EXPECT_EQ(clientIni.readAll(), QByteArray("[LoginServer]\r\nAutoIndex=0\r\n"));
        EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("Log"))).isDir());
        EXPECT_TRUE(QFileInfo(inProgram(QStringLiteral("res"))).isDir());
        // There is no EntrustWay.ini in the fresh folder, so this is the default way. Reading it
        // must not leave a file behind.
        EXPECT_EQ(window.Session().EntrustWay(), QStringLiteral("7"));
        EXPECT_FALSE(QFileInfo::exists(inProgram(QStringLiteral("EntrustWay.ini")))) << "read only";
    }
    QFile log(inProgram(QStringLiteral("Log/App20260105.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The comparison covers the raw GBK bytes. The line break stands between the two entries and
    // not after the last one, so a writer that ends its lines with a break would fail here.
    EXPECT_EQ(log.readAll(), GbkText::fromQString(QStringLiteral(
                                 "09:30:15 042->程序启动\r\n09:30:15 042->程序退出")));
}

TEST_F(TfrmMainTest, ExistingFilesAreReadNotReplaced) {
    {
        IniFile clientIni(inProgram(QStringLiteral("Client.ini")));
        // 80 characters are more than the tray tip can take, so the caption also tests the cut to
        // 63. Repeating one character that is not ASCII makes it plain that characters are counted
        // and not bytes.
        clientIni.writeString(QStringLiteral("Param"), QStringLiteral("Caption"),
                              QString(80, QChar(0x671F)));
        IniFile entrustWay(inProgram(QStringLiteral("EntrustWay.ini")));
        // The way is stored encoded; a plain "5" in the file would not be the same input. The
        // window must come back with the decoded text.
        entrustWay.writeString(QStringLiteral("EntrustWay"), QStringLiteral("Type"),
                               QString::fromStdString(TToolKit::EncodeText("5")));
    }
    // Takes the bytes as they are after the test's own writes and before the window exists. A
    // failed open gives an empty array, and the comparison below then fails as it should.
    const QByteArray before = [&] {
        QFile file(inProgram(QStringLiteral("Client.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    TfrmMain window(recordingParts());
    QFile after(inProgram(QStringLiteral("Client.ini")));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Comparing the old bytes plus the added section proves two things at once: the existing
    // caption was not rewritten, and the section was put at the end after a blank line.
    EXPECT_EQ(after.readAll(), before + "\r\n[LoginServer]\r\nAutoIndex=0\r\n")
        << "only the site choice is added";
    EXPECT_EQ(window.Session().EntrustWay(), QStringLiteral("5"));
    ASSERT_NE(window.Tray(), nullptr);
    EXPECT_EQ(window.Tray()->tip(), QString(63, QChar(0x671F))) << "the tip holds 63 characters";
    EXPECT_EQ(window.Tray()->callbackMessage(), 0x40Fu);
    EXPECT_EQ(window.Tray()->id(), 1);
}

TEST_F(TfrmMainTest, CreationBuildsItsPartsInTheSystemsOrder) {
    TfrmMain window(recordingParts());
    // The log line for the start comes after the workers are started and the log file is set,
    // since it is written through them. The refresh threads and the other parts follow. A part
    // moved in the constructor shows up here as a line out of place.
    const Journal expected = {
        "quote cache created",     "workers created",         "workers started",
        "app log App20260105.log", "log 0 程序启动",          "position refresh created",
        "entrust refresh created", "price grid created",      "TBatchOrder created",
        "sounds created",          "TRealPL created",         "TAutoCode created",
        "ConditionServer created", "ConditionClient created", "TradeCardManager created",
        "alarms created",
    };
    EXPECT_EQ(journal, expected);
    // These are the steps still waiting after creation, in the order in which they will be taken
    // from the front. Creation itself runs none of them.
    EXPECT_EQ(window.StartupSteps(), (QStringList{"105", "104", "100", "103", "1510", "1528",
                                                  "1532", "1500", "1060", "1535", "1016"}));
    // Out of agent mode the window routes every answer to the answer worker, those of
    // the agent filter and the others alike.
    for (const int functionNo : {620201, 1004}) {
        // The decision is made with the receiving modes of this window, so the test covers the
        // modes set at creation and not just the routing rule. Both numbers must end at the answer
        // worker and pass by the entrust plug-in.
        const AnswerRouting::Route route =
            AnswerRouting::Decide({0, functionNo, 0, 0}, window.Links().Receiving().Modes());
        EXPECT_EQ(route.outcome, AnswerRouting::Outcome::Ordinary) << functionNo;
        EXPECT_TRUE(route.answerWorker) << functionNo;
        EXPECT_FALSE(route.entrustPlugin) << functionNo;
    }
    EXPECT_EQ(window.Session().Operator().record().CreatedMark, 1);
    EXPECT_EQ(window.Links().TradeLinkState(), TradeLinkSupervisor::LinkDown);
    EXPECT_FALSE(window.Session().IsLoggedIn());
    EXPECT_FALSE(window.ExitConfirmation());
    // The tags carry the state of the links for the icons: the trade link starts with 0 and the
    // push link with 1, and the connect popup later treats the first as up and the second as down.
    EXPECT_EQ(ControlTag::tag(window.TradeLinkIcon()), 0);
    EXPECT_EQ(ControlTag::tag(window.PushLinkIcon()), 1);
}

TEST_F(TfrmMainTest, CleanUpStopsTheWorkersBeforeFreeingWhatTheyReach) {
    {
        TfrmMain window(recordingParts());
        // The session and the unified login are both needed for the two logout lines; another test
        // shows that nothing is sent without a session. Clearing the journal afterwards leaves
        // just the lines of the clean-up.
        window.SetTradeLinkSession(std::make_unique<RecordingTradeLink>(journal));
        window.SetUnifiedLogin(true);
        journal.clear();
    }
    // The messages to the server go first, while link and workers still run. Then the refresh
    // threads stop, the closing log line is written, and the workers stop after it, because it
    // passes through them. Only then are the quote cache, the plug-ins, the alarms and the price
    // grid released. Moving a release ahead of the workers' stop would let a running thread reach
    // a freed object.
    const Journal expected = {
        "server log 客户退出",      "1060 5.0Std Logout",       "719001",
        "position refresh stopped", "entrust refresh stopped",  "log 0 程序退出",
        "workers stopped",          "quote cache freed",        "TRealPL unbound",
        "TBatchOrder unbound",      "ConditionClient unbound",  "ConditionServer unbound",
        "TAutoCode unbound",        "TradeCardManager unbound", "alarms freed",
        "price grid freed",         "trade link freed",
    };
    EXPECT_EQ(journal, expected);
}

TEST_F(TfrmMainTest, TheCleanUpRunsOnce) {
    TfrmMain window(recordingParts());
    journal.clear();
    // The clean-up can be reached by a direct call and again by the destructor. The second call
    // stands for that case: the journal must hold one line of each kind, and the filter keeps the
    // others out of the comparison.
    window.FormDestroy();
    window.FormDestroy();
    EXPECT_EQ(only(journal, {"server log 客户退出", "workers stopped"}),
              (Journal{"server log 客户退出", "workers stopped"}));
}

TEST_F(TfrmMainTest, WithoutATradeLinkNoLogoutIsSent) {
    {
        // Unified login alone is set here and no session. The scope ends the window, so its
        // clean-up has run by the time the journal is searched.
        TfrmMain window(recordingParts());
        window.SetUnifiedLogin(true);
    }
    EXPECT_FALSE(contains(journal, "1060 5.0Std Logout"));
    EXPECT_FALSE(contains(journal, "719001"));
}

TEST_F(TfrmMainTest, AMissingLogFolderThatCannotBeCreatedStopsTheCreation) {
    // A plain file named Log makes it impossible to create the folder of that name, on all
    // platforms and without changing access rights.
    QFile blocker(inProgram(QStringLiteral("Log")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
    blocker.close();
    TfrmMain window(recordingParts());
    // The constructor reports its failure through IsInitialized instead of throwing. Creation
    // breaks off before Client.ini and the workers are made, so whoever creates the window has to
    // ask before using it.
    EXPECT_FALSE(window.IsInitialized());
    EXPECT_FALSE(QFileInfo::exists(inProgram(QStringLiteral("Client.ini"))));
    EXPECT_FALSE(contains(journal, "workers created"));
}

TEST_F(TfrmMainTest, CancelledLoginClosesTheWindowWithoutAStartUpStep) {
    TfrmMain window(recordingParts(false));
    int steps = 0;
    window.SetStartupStepHandler([&] { ++steps; });
    window.show();
    // The login runs inside this call; the close that follows a cancelled login may still be
    // waiting in the queue, hence the round of events before the window is checked.
    window.FormShow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.Session().IsLoggedIn());
    EXPECT_FALSE(window.isVisible()) << "the window closed";
    EXPECT_TRUE(contains(journal, "login over a hidden window"));
    EXPECT_TRUE(contains(journal, "login ini Client.ini"));
    // The res folder holds no Login.jpg in this test, so the dialog must not be given a picture.
    // The counterpart with the file is in the test of the accepted login.
    EXPECT_FALSE(contains(journal, "login picture Login.jpg"));
    EXPECT_EQ(steps, 0);
}

TEST_F(TfrmMainTest, TheProgramsStartShowsNoWindowUntilTheStartUpShowsIt) {
    TfrmMain window(recordingParts(true));
    int steps = 0;
    window.SetStartupStepHandler([&] { ++steps; });
    // Start returns before the login has run. The following rounds separate the stages: the first
    // one shows the login dialog, the second one runs the posted step, and the window stays out of
    // sight through both.
    window.Start();
    EXPECT_FALSE(window.isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(contains(journal, "login over a hidden window"));
    EXPECT_TRUE(window.Session().IsLoggedIn());
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(window.isVisible()) << "the start-up steps show it";
    // Showing the window calls for the same handling that FormShow gives a first show. The count
    // of one login line makes sure that a login already done through Start is not repeated.
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1) << "showing the window later runs no second login";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string("login over a hidden window")),
              1);
}

TEST_F(TfrmMainTest, TheShownWindowCarriesTheHintsOfItsButtonsAndIcons) {
    TfrmMain window(recordingParts(false));
    window.FormShow();
    EXPECT_EQ(window.TradeLinkIcon()->toolTip(), QStringLiteral("交易网络通讯"));
    EXPECT_EQ(window.PushLinkIcon()->toolTip(), QStringLiteral("主推网络通讯"));
    EXPECT_EQ(ControlTag::hint(window.TradeLinkIcon()), QStringLiteral("交易网络通讯"));
    // The action is looked up in the fast tool bar and not in the menu, since both offer the same
    // command. The tool button's hint is the one that gets the key of the menu item in brackets.
    const QAction* general =
        window.Menus()->tlbFast()->findChild<QAction*>(QStringLiteral("btnCommEntrust"));
    ASSERT_NE(general, nullptr);
    // The button's hint names the key of its menu item.
    EXPECT_EQ(general->toolTip(), QStringLiteral("通用委托 (Ctrl+G)"));
}

TEST_F(TfrmMainTest, AcceptedLoginPostsTheFirstStartUpStep) {
    QFile picture(inProgram(QStringLiteral("res/Login.jpg")));
    TfrmMain window(recordingParts(true));
    // The picture can be written only after the window was built, because its creation makes the
    // res folder. It still comes early enough, as the file is looked for when the login starts.
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    int steps = 0;
    window.SetStartupStepHandler([&] { ++steps; });
    window.FormShow();
    EXPECT_TRUE(window.Session().IsLoggedIn());
    EXPECT_TRUE(contains(journal, "login picture Login.jpg"));
    EXPECT_EQ(steps, 0) << "posted, not run at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1);

    // A start-up message without the tag is not the program's own.
    WindowMessages::post(&window, MsgLoginStep, CodecSettings::messageTag() + 1, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1);
}

TEST_F(TfrmMainTest, ExitQuestionOnlyOnceStartUpIsDone) {
    // The caption has to be in the file before the window is created, since it is read at that
    // time. It returns below as the title of the question.
    IniFile(inProgram(QStringLiteral("Client.ini")))
        .writeString(QStringLiteral("Param"), QStringLiteral("Caption"),
                     QStringLiteral("期货交易"));
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    TfrmMain window(recordingParts());
    // Before the start-up is done the answer is yes without a box, so a window that fails early
    // can close by itself. The later answers are used up in the order they were queued: No keeps
    // the window, Yes lets it go.
    EXPECT_TRUE(window.FormCloseQuery());
    EXPECT_TRUE(boxes->shown().empty());

    window.SetExitConfirmation(true);
    boxes->queueAnswer(MessageResult::No);
    boxes->queueAnswer(MessageResult::Yes);
    EXPECT_FALSE(window.FormCloseQuery());
    EXPECT_TRUE(window.FormCloseQuery());
    const auto shown = boxes->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("程序还在运行,您确认要退出吗?"));
    EXPECT_EQ(shown[0].title, QStringLiteral("期货交易"));
    EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
}

TEST_F(TfrmMainTest, AFailedUnifiedAuthenticationShowsItsBoxThenEndsTheProgram) {
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    TfrmMain window(recordingParts());
    window.show();
    // From the link's thread, as the refusal arrives.
    ILoginAnswerHost* answers = window.Links().Answers().login;
    // The join blocks the UI thread until the call is back, so the call must not wait for the UI
    // thread to show the box; doing so would hang the test here. The box and the closing come
    // later, from the event loop.
    std::thread([&] { answers->ShowUnionAuthError(QStringLiteral("认证失败"), true); }).join();
    ASSERT_TRUE(pumpEventsUntil([&] { return !window.isVisible(); }, 5000));
    const auto shown = boxes->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("统一认证失败,系统将自动退出!\n错误提示:认证失败"));
    EXPECT_EQ(shown[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Error);
}

TEST_F(TfrmMainTest, UnifiedAccessLibraryTakesTheStartUpOverWithItsTypes) {
    // The packed row has to outlive the readers made from it, as each of them is given a pointer
    // into this text. A reader is used up by one pass, so the lambda opens a new one for each
    // window.
    const std::string body = StandIn::PackRow({{"app_system_id", "1"}, {"auth_product_type", "2"}});
    const auto answer = [&] {
        auto reader = CreateBizUnpacker(body.data(), body.size());
        reader->Open(body.data(), body.size());
        return reader;
    };
    {
        // Without the library the program cannot go on.
        TfrmMain window(recordingParts());
        window.show();
        // The folder holds no access library yet. The answer cannot be worked on, and the window
        // ends the program by closing itself; the wait allows five seconds for that.
        window.Links().Answers().login->HandleUnionAuthAnswer(*answer());
        EXPECT_TRUE(pumpEventsUntil([&] { return !window.isVisible(); }, 5000));
    }
    // The library must lie beside the program before the second window gets the answer. Everything
    // else is the same as in the first half, so the file alone makes the difference.
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VELONTRA_PROGRAM_DIR)).filePath("c_wendlor.so"),
                            inProgram(QStringLiteral("c_wendlor.so"))));
    TfrmMain window(recordingParts());
    window.show();
    window.Links().Answers().login->HandleUnionAuthAnswer(*answer());
    QWidget* form = nullptr;
    // The form appears from the event loop, so the condition looks it up again on each round and
    // keeps the pointer it finds for the steps below.
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return (form = window.findChild<QWidget*>(QStringLiteral("frmUnionAccess"))); },
        5000));
    auto* types = form->findChild<QListWidget*>(QStringLiteral("lstAuthTypes"));
    // The one entry comes from auth_product_type 2 in the answer, shown as a text with that
    // number.
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->item(0)->text(), QStringLiteral("认证类型 2"));
    // The library hands back its authentication id, which the logout at the end sends.
    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("edtAuthPassword")),
                     QStringLiteral("123"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnAuth")), Qt::LeftButton);
    EXPECT_EQ(window.Session().UnionAuthId(), "UA");
    EXPECT_TRUE(window.isVisible());
}

TEST_F(TfrmMainTest, AnAgreedLanguageSwitchIsNotAskedAgainAtTheClose) {
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("locales")));
    // An empty file is enough, because the switch is only agreed and not carried out: the restart
    // is replaced by a counter and the library is not loaded in this run.
    QFile library(inProgram(QStringLiteral("locales/Lunres1033.so")));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.close();
    int restarts = 0;
    // These services are global to the process. The call with an empty set after the window is
    // gone keeps the counter, a local variable here, from being called by a later test.
    SetLanguageSwitchServices({[&] { ++restarts; }});
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    boxes->queueAnswer(MessageResult::Yes);
    boxes->setDefaultAnswer(MessageResult::No); // a second question would refuse
    {
        TfrmMain window(recordingParts());
        window.SetExitConfirmation(true);
        window.Menus()->item("mniEnglish")->trigger();
        // Agreeing to the restart switches the exit question off. Without that the window would
        // ask again while closing, and the default answer No would refuse the restart the user has
        // just accepted.
        EXPECT_FALSE(window.ExitConfirmation());
    }
    SetLanguageSwitchServices({});
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(restarts, 1);
    // The choice is stored for the next start: 1033 is the language number of US English, the same
    // one that names the library file.
    EXPECT_EQ(IniFile(inProgram(QStringLiteral("Client.ini")))
                  .readInteger(QStringLiteral("Language"), QStringLiteral("LType"), 0),
              1033);
}

// With the English library every quote page's tab and every titled quote column read
// in English once the window is translated; a Chinese character left is a missing row.
TEST_F(TfrmMainTest, EnglishQuotePagesHaveEnglishTabsAndColumnTitles) {
    UseEnglish();
    ASSERT_FALSE(HasFatalFailure());
    EnglishUnloaded unload;
    // Characters from 0x3000 upwards include the Chinese ideographs, their punctuation and the
    // full-width forms. Latin letters, digits and the usual signs lie below, so one character over
    // the limit means an untranslated text.
    const auto chinese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    };
    {
        MainWindowParts parts = recordingParts();
        // The recording cache and price grid build no quote columns. The standard ones are put
        // back so that there are titles to check, while the rest stays recorded.
        parts.quoteCache = MainWindowParts::standard().quoteCache;
        parts.priceGrid = MainWindowParts::standard().priceGrid;
        TfrmMain window(std::move(parts));
        TransForm(&window, QStringLiteral("Velontra"));
        QTabWidget* pages = window.PricePages();
        ASSERT_EQ(pages->count(), QuotePages::PageCount);
        for (int page = 0; page < pages->count(); ++page) {
            EXPECT_FALSE(chinese(pages->tabText(page))) << pages->tabText(page).toStdString();
            const StringGrid& grid = window.Quotes()->Grid(page);
            int titled = 0;
            for (int column = 0; column < grid.columnCount(); ++column) {
                const QString title = grid.headerText(column);
                titled += title.isEmpty() ? 0 : 1;
                EXPECT_FALSE(chinese(title)) << page << ": " << title.toStdString();
            }
            // A title that got lost would pass the search for Chinese characters, since an empty
            // text has none. Counting the titled columns closes that gap: 14 on the combination
            // page and 20 on the others.
            EXPECT_EQ(titled, page == QuotePages::ArbitPage ? 14 : 20) << page;
        }
        EXPECT_EQ(pages->tabText(QuotePages::ArbitPage), QStringLiteral("Spreads"));
        EXPECT_EQ(window.Quotes()->Grid(0).headerText(8), QStringLiteral("Open interest"));
    }
}

// The order panel's labels and the trade pages' tabs, set at build and by the fund
// arrangement, read in English too.
TEST_F(TfrmMainTest, EnglishOrderPanelLabelsAndTradeTabs) {
    UseEnglish();
    // UseEnglish reports its failures with ASSERT, which ends just the helper. Without this line
    // the test would go on with Chinese texts and bury the cause under many failed labels.
    ASSERT_FALSE(HasFatalFailure());
    EnglishUnloaded unload;
    const auto chinese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    };
    TfrmMain window(recordingParts());
    TransForm(&window, QStringLiteral("Velontra"));
    for (const QLabel* label : window.EntrustPanel()->findChildren<QLabel*>())
        EXPECT_FALSE(chinese(label->text())) << label->text().toStdString();
    const auto* code = window.EntrustPanel()->findChild<QWidget*>(QStringLiteral("cbbEntrustCode"));
    ASSERT_NE(code, nullptr);
    bool contractLabel = false;
    // The label is found by its buddy, the field it belongs to, so a "Contract" written elsewhere
    // in the panel does not count.
    for (const QLabel* label : window.EntrustPanel()->findChildren<QLabel*>())
        contractLabel |= label->buddy() == code && label->text() == QStringLiteral("Contract");
    EXPECT_TRUE(contractLabel);
    TradeQueryPages* pages = window.TradePages();
    // The fund arrangement sets tab texts anew after the window was translated. Both arrangements
    // are applied, so a text that bypasses the translation in either of them is found.
    for (int fundHold : {0, 1}) {
        pages->ApplyFundHoldLayout(fundHold);
        for (int page = 0; page < pages->count(); ++page)
            EXPECT_FALSE(chinese(pages->tabText(page)))
                << fundHold << ": " << pages->tabText(page).toStdString();
    }
}

// The trade pages keep hidden tabs (the server condition and profit pages, the parked
// orders page while unused): the wheel over the tab bar and Ctrl+Tab from a page's field
// walk the shown ones only.
TEST_F(TfrmMainTest, TheTradeTabsWheelAndCtrlTabWalkOnlyTheTabsShown) {
    TfrmMain window(recordingParts(true));
    LogIn(window);
    // With parked orders off their page disappears from the tabs once the options are applied.
    // Setting the field alone changes nothing on the screen.
    window.Session().Operator().record().UsePreEntrust = 0;
    window.PanelSurroundings().ApplyEntrustOptions();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TradeQueryPages* pages = window.TradePages();
    QTabBar* bar = pages->tabBar();
    std::vector<int> shown;
    for (int page = 0; page < pages->count(); ++page)
        if (TabShown(*pages, page))
            shown.push_back(page);
    // The walk means something only if at least one tab is hidden. Should all pages be shown one
    // day, the test stops here instead of passing without having tried anything.
    ASSERT_LT(shown.size(), static_cast<std::size_t>(pages->count()));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    ASSERT_EQ(pages->currentIndex(), 0);
    // A mouse wheel's notches down, over the tab of the current page.
    std::vector<int> walked{0};
    for (int step = 1; step < pages->count(); ++step) {
        const QPointF at = bar->tabRect(pages->currentIndex()).center();
        // An angle of -120 is one notch towards the user. The event is aimed at the centre of the
        // current tab, which moves with the selection, so the position is worked out anew for each
        // notch.
        QWheelEvent notch(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &notch);
        // Only changes are noted. There are more notches than shown pages, so the last ones meet
        // the end of the bar; they leave the index alone and must not add entries.
        if (pages->currentIndex() != walked.back())
            walked.push_back(pages->currentIndex());
    }
    EXPECT_EQ(walked, shown);

    // Ctrl+Tab from a field of each shown page that a hidden one follows: the next shown
    // page comes (after the last, the first).
    int tried = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int page = shown[i];
        // Pages whose right neighbour is shown are passed over, as a plain step of one would be
        // right for them. The last page is kept even though nothing follows it, because the step
        // from there has to wrap round to the first.
        if (page + 1 < pages->count() && TabShown(*pages, page + 1))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        // A field a click gives the keyboard to: an edit, else a check box (clicked twice,
        // so its setting stays).
        QWidget* field = nullptr;
        for (QWidget* widget : pages->widget(page)->findChildren<QWidget*>())
            if (!field && widget->isVisible() && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::ClickFocus) &&
                (qobject_cast<QLineEdit*>(widget) || qobject_cast<QCheckBox*>(widget)))
                field = widget;
        if (!field)
            continue;
        // Four pixels from the left edge lies on the box of a check box and inside an edit alike.
        // The middle of a wide check box could miss the part that reacts to a click.
        const QPoint inside(4, field->height() / 2);
        QTest::mouseClick(field, Qt::LeftButton, {}, inside);
        if (qobject_cast<QCheckBox*>(field))
            QTest::mouseClick(field, Qt::LeftButton, {}, inside);
        ASSERT_EQ(QApplication::focusWidget(), field) << page;
        QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
        // The expected page is the next one in the list of shown pages, with the remainder taking
        // the last back to the first: of five shown pages, index 4 goes on to (4 + 1) % 5 = 0.
        EXPECT_EQ(pages->currentIndex(), shown[(i + 1) % shown.size()]) << page;
        ++tried;
    }
    EXPECT_GT(tried, 0) << "no shown page with a field is followed by a hidden one";
}

TEST_F(TfrmMainTest, ExceptionHandlerWritesOneLogLine) {
    TfrmMain window(recordingParts());
    // Creation fills the journal with its own lines. Clearing it allows a comparison of the whole
    // journal, so an extra or a missing line is noticed.
    journal.clear();
    window.ApplicationExceptionHandler(QStringLiteral("list index out of bounds"));
    EXPECT_EQ(journal, Journal{"log 0 未知系统错误:list index out of bounds"});
}

TEST_F(TfrmMainTest, CaptionCarriesTheClientNameOnlyWhenAsked) {
    IniFile(inProgram(QStringLiteral("Client.ini")))
        .writeString(QStringLiteral("Param"), QStringLiteral("Caption"),
                     QStringLiteral("期货交易"));
    TfrmMain window(recordingParts());
    window.SetAccountLabelText(QStringLiteral("交易帐号：88001234"));
    // The part both captions share: the client name, the version, and the account label behind the
    // opening bracket. The bracket is closed by the cases below, since the name goes inside it.
    const QString prefix = QStringLiteral("期货交易-- V") + window.Login().OwnVersion() +
                           QStringLiteral("--『交易帐号：88001234");
    // The two update calls get the same name in both halves; this switch alone decides whether it
    // appears. The texts change when they are updated again, not at the moment the switch is set.
    window.SetShowNameOnTask(false);
    window.UpdateCaption(QStringLiteral("张三"));
    window.UpdateAppTitle(QStringLiteral("张三"));
    EXPECT_EQ(window.windowTitle(), prefix + QStringLiteral("』"));
    EXPECT_EQ(window.AppTitle(), QStringLiteral("交易帐号：88001234"));
    window.SetShowNameOnTask(true);
    window.UpdateCaption(QStringLiteral("张三"));
    window.UpdateAppTitle(QStringLiteral("张三"));
    EXPECT_EQ(window.windowTitle(), prefix + QStringLiteral("-张三』"));
    EXPECT_EQ(window.AppTitle(), QStringLiteral("交易帐号：88001234-张三"));
}

} // namespace

TEST_F(TfrmMainTest, StartUpMessageWithAnotherTagConsumesNoStep) {
    TfrmMain window(recordingParts());
    // The tag differs by one from the program's own, so the message number alone must not be
    // enough to run a step. A step taken would shorten the list of 11.
    WindowMessages::post(&window, MsgLoginStep, CodecSettings::messageTag() + 1, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.StartupSteps().size(), 11);
}

TEST_F(TfrmMainTest, AnAccountFolderOutsideTheProgramFolderStopsTheStartUp) {
    struct Case {
        const char* account;
        const char* folderText;
    };
    // Each account leads away from a direct subfolder of the program folder: an empty one is the
    // folder itself, "../up" and ".." climb out of it, and "a/b" goes two levels down. Outer
    // blanks are dropped before the check, so " ../up " is logged as "../up".
    const Case cases[] = {{"", ""}, {" ../up ", "../up"}, {"a/b", "a/b"}, {"..", ".."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        journal.clear();
        TfrmMain window(recordingParts());
        FixedText::write(window.Session().UserInfo().fundAccount, c.account);
        // 105 and 104 have nothing to do and post the next step themselves.
        WindowMessages::post(&window, MsgLoginStep, CodecSettings::messageTag(), 0);
        // Steps post their successors, so one round is not enough. Five rounds are more than 105,
        // 104 and 100 need; if the chain did not stop after them, the first waiting step would no
        // longer be 103.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        EXPECT_EQ(window.StartupSteps().first(), QStringLiteral("103")) << "stopped after 100";
        EXPECT_TRUE(window.Session().AccountFolder().isEmpty());
        // The log names the refused path as it would have been used, with the separators of the
        // platform. It is built from the session's program folder and the trimmed account text.
        const std::string error =
            "log 0 未知启动错误:" + QDir::toNativeSeparators(window.Session().ProgramFolder() +
                                                             QString::fromUtf8(c.folderText))
                                        .toStdString();
        EXPECT_TRUE(contains(journal, error)) << error;
        // The refusal must come before the folder is made. Looking for the names inside the
        // program folder shows that no part of the path was created there.
        EXPECT_FALSE(QFileInfo::exists(inProgram(QStringLiteral("up"))));
        EXPECT_FALSE(QFileInfo::exists(inProgram(QStringLiteral("a"))));
    }
}

TEST_F(TfrmMainTest, ReconnectTimerRunsWhileALinkIsDownAndSwitchesToTheChosenSite) {
    LoginSite site;
    site.setAnswerDelayMs(500); // the switch is still running while the test looks
    // Listens on a port of its own choosing, so the entries below can be put together only after
    // the start. Both names lead to the same site, which lets one server answer for either choice.
    ASSERT_TRUE(site.start());
    site.setServers(4001, 4002);
    const QString entry = QStringLiteral(";127.0.0.1;") + QString::number(site.port());
    {
        IniFile clientIni(inProgram(QStringLiteral("Client.ini")));
        LoginSiteList::saveSites(clientIni,
                                 {QStringLiteral("一") + entry, QStringLiteral("二") + entry});
        // Without an AutoIndex in the file the site choice is copied from this index when the list
        // is read, and the reconnection then knows where to go.
        clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("index"), 2);
    }
    TfrmMain window; // the real workers: the switcher and both reconnectors
    ASSERT_NE(window.Links().ThreadManager(), nullptr);
    TChangeLoginServerProessThread* switcher = window.Links().ThreadManager()->Switcher();
    QTimer& timer = window.Timers().tmrReconn();

    // With this mark both links count as up, because the trade link starts that way. The timer's
    // handler then has nothing to do and does not arm it again, and a switch to a ticked site is
    // ignored.
    window.Links().SetLinkMark(1, true);
    window.Links().tmrReconnTimer();
    EXPECT_FALSE(timer.isActive()) << "both links up: not re-armed";
    window.Login().SwitchToSite(2, true);
    EXPECT_FALSE(switcher->IsBusy()) << "the ticked site while both links are up";

    window.Links().SetLinkMark(1, false);
    // The attempts are set by hand, so the handler finds a reconnector that has already failed
    // more than once and moves on to switching the site without the test having to wait for real
    // failures.
    window.Links().ThreadManager()->PushReconnector()->attempts = 2;
    window.Links().tmrReconnTimer();
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(switcher->IsBusy()) << "AutoIndex, copied from index, names the site";

    // A site chosen in the popup while the switch runs is refused with a message.
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    window.Login().SwitchToSite(1, false);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("服务器正在切换中，请稍后再试！"));
    EXPECT_EQ(IniFile(inProgram(QStringLiteral("Client.ini")))
                  .readInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), 0),
              1);
    // The switcher finishes its window work on the UI thread.
    EXPECT_TRUE(pumpEventsUntil([&] { return !switcher->IsBusy(); }));
    // One request means that the refused choice did not reach the site. The answer named 4001 and
    // 4002, and the push link now stands at the second of them.
    EXPECT_EQ(site.requests().size(), 1u);
    EXPECT_EQ(window.Links().Sites().CurrentServer(IReconnectLinks::PushLink).port, 4002)
        << "moved by the answer";
    EXPECT_EQ(IniFile(inProgram(QStringLiteral("Client.ini")))
                  .readInteger(LoginSiteList::section(), QStringLiteral("index"), 0),
              2);

    // The drop of the link the switch replaces is expected; another link's drop is not,
    // and only that one sounds the trade-link slot.
    ScopedService<SoundService, RecordingSoundService> sounds;
    const QString tradeSound = inProgram(QStringLiteral("res/sound/交易断开.wav"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tradeSound).path()));
    // The file only has to exist. The sound service is a recording one, which notes the path and
    // plays nothing.
    QFile(tradeSound).open(QIODevice::WriteOnly);
    ASSERT_TRUE(switcher->PushSwitched());
    ASSERT_FALSE(switcher->TradeSwitched()) << "the trade link was up";
    window.Links().SetTradeLinkState(TradeLinkSupervisor::LinkUsable);
    QLabel* line = window.findChild<QLabel*>(QStringLiteral("pnlReturnMsg"));
    ASSERT_NE(line, nullptr);
    // Earlier steps left messages in the line. It is emptied so that the following check sees what
    // the expected drop of the push link writes, which is nothing.
    line->clear();
    window.Links().LinkStateChanged(false, false);
    EXPECT_TRUE(line->text().isEmpty()) << line->text().toStdString();
    EXPECT_TRUE(sounds->played().empty());
    // The first argument names the link and the second its state. The trade link was not part of
    // the switch, so its loss is a real one: the line gets the message and the sound is played
    // once.
    window.Links().LinkStateChanged(true, false);
    EXPECT_EQ(line->text(), QStringLiteral("与交易服务器通信中断，正在尝试重连..."));
    EXPECT_EQ(sounds->played(), std::vector<QString>{tradeSound});
}

TEST_F(TfrmMainTest, ContractCodesTakeTheContractListsLetterCase) {
    TfrmMain window(recordingParts());
    // The lists differ in their letter case: "SR2501" is written in capitals and "sc2501" in small
    // letters. Typed codes are to follow the list, not one fixed rule, and "c2501x" is there to
    // catch a search by part of a code.
    window.TradePages()->SetContractList({QStringLiteral("F1,SR2501,白糖2501,10,1"),
                                          QStringLiteral("F3,sc2501,原油2501,1000,0.1"),
                                          QStringLiteral("F3,c2501x,测试,1,1")});
    struct Case {
        const char* typed;
        const char* normalized;
        const char* exchange;
    };
    const Case cases[] = {{"sr2501", "SR2501", "F1"},
                          {"SC2501", "sc2501", "F3"},
                          {"c2501", "c2501", ""}, // part of "c2501x" only
                          {"SR25", "SR25", ""},   // four characters stay as typed
                          {"xx9999", "xx9999", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(window.PanelSurroundings().NormalizeContractCode(typed),
                  QString::fromLatin1(c.normalized));
        // The entry found begins with the exchange. No match gives an empty entry, whose first
        // section is empty too, so the same expression covers both outcomes.
        EXPECT_EQ(
            window.PanelSurroundings().FindContractEntry(typed).section(QLatin1Char(','), 0, 0),
            QString::fromLatin1(c.exchange));
    }
}

TEST_F(TfrmMainTest, PriceLinkSettingsAndTheFocusFieldComeFromTheAccountFolder) {
    TfrmMain window(recordingParts());
    const QString account = inProgram(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account));
    // The folder is kept with its closing slash, because file names are appended to it directly.
    window.Session().SetAccountFolder(account);
    {
        IniFile tradeIni(account + QStringLiteral("MyTrade.ini"));
        tradeIni.writeBool(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"), false);
        tradeIni.writeString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"),
                             QStringLiteral("价格|合约|买卖|开平|数量|"));
        QFile amounts(account + QStringLiteral("DefaultAmount.csv"));
        ASSERT_TRUE(amounts.open(QIODevice::WriteOnly));
        // The blank line in the middle must not become an entry: three lines in the file leave two
        // in the list, and their order stays.
        amounts.write("m2501,2,3,1,1,1,\n\ncu,1,1,20,2,10,\n");
    }
    window.LoadPriceLinkSettings();
    EXPECT_FALSE(window.Orders().Options().UsePriceLink());
    // The number belongs to the field named first in the order. Here that is the price, which
    // gives 4; the table below shows 1 for the designed order, 2 for 买卖 and 5 for the amount.
    EXPECT_EQ(window.PanelSurroundings().DefaultFocusField(), 4);
    EXPECT_EQ(window.PanelSurroundings().DefaultAmountLines(),
              (QStringList{QStringLiteral("m2501,2,3,1,1,1,"), QStringLiteral("cu,1,1,20,2,10,")}));
    const struct {
        const char* order;
        int focus;
    } orders[] = {{"", 1},
                  {"数量|价格|开平|买卖|合约|", 5},
                  // Fewer than five names, or one misspelt: the designed order.
                  {"数量|合约|", 1},
                  {"价格|合约|买卖|开平|数目|", 1},
                  {"买卖|买卖|开平|价格|数量|", 2}};
    for (const auto& o : orders)
        EXPECT_EQ(OrderPanelSurroundings::DefaultFocusFieldOf(QString::fromUtf8(o.order)), o.focus)
            << o.order;
}

TEST_F(TfrmMainTest, QuotePriceLinkTakesTheLineOfTheCodesOwnLetterCase) {
    TfrmMain window(recordingParts());
    const QString account = inProgram(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account));
    window.Session().SetAccountFolder(account);
    {
        QFile amounts(account + QStringLiteral("DefaultAmount.csv"));
        ASSERT_TRUE(amounts.open(QIODevice::WriteOnly));
        // The two lines differ only in case and numbers, with the wrong one first. A search that
        // ignores case would stop there and give 5 lots.
        amounts.write("CU,5,6,0,0,1,\ncu,7,8,1,0,1,\n");
    }
    window.LoadPriceLinkSettings();
    // "CU" stands first but is not the product of "cu2501": the line "cu" gives the lots
    // and the offset.
    QuotePriceLink link;
    link.column = QuotePriceLink::Column::Ask;
    link.code = QStringLiteral("cu2501");
    link.askPrice = QStringLiteral("100");
    link.currentPrice = QStringLiteral("99");
    link.upLimit = QStringLiteral("110");
    link.downLimit = QStringLiteral("90");
    window.QuoteHost().PriceLinkFromQuote(link);
    // The line "cu" brings the 7 lots. The click was on the ask, so the price starts from 100 and
    // the offset of 1 makes it 101, still inside the limits of 90 and 110.
    EXPECT_EQ(window.EntrustPanel()->edtEntrustAmount->text().toStdString(), "7");
    EXPECT_EQ(window.EntrustPanel()->edtEntrustPrice->text().toStdString(), "101");
}

TEST_F(TfrmMainTest, TheQuotePanelFollowsShowPriceAndTheQuoteRightTheBankPageItsRight) {
    struct Case {
        const char* what;
        const char* showPrice;
        bool quoteRight;
        bool bankRight;
        bool panelShown;
        bool itemTicked;
        bool itemEnabled;
    };
    // The saved choice and the right are separate: hiding by the user leaves the menu item usable,
    // a missing right hides the panel in spite of the saved "1" and disables the item as well. The
    // bank right changes together with neither, as the second case shows.
    const Case cases[] = {
        {"shown", "1", true, true, true, true, true},
        {"hidden by the user", "0", true, false, false, false, true},
        {"no quote right", "1", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmMain window(recordingParts());
        const QString account = inProgram(QStringLiteral("80001/"));
        ASSERT_TRUE(QDir().mkpath(account));
        window.Session().SetAccountFolder(account);
        IniFile(account + QStringLiteral("MyTrade.ini"))
            .writeString(QStringLiteral("Param"), QStringLiteral("ShowPrice"),
                         QString::fromLatin1(c.showPrice));
        // The rights and the ini file must be in place before LoadWindowPosition, which turns them
        // into visible state. Setting the record later has no effect on the panel by itself.
        window.Session().Operator().record().QuoteRight = c.quoteRight ? 1 : 0;
        window.Session().Operator().record().BankTransferRight = c.bankRight ? 1 : 0;
        window.LoadWindowPosition();
        // The window itself is not shown in this test, so isVisible would be false in all cases.
        // isHidden tells whether the panel was hidden on purpose.
        EXPECT_EQ(!window.PricePages()->isHidden(), c.panelShown);
        const QAction* item = window.Menus()->item(QStringLiteral("NShowPrice"));
        EXPECT_EQ(item->isChecked(), c.itemTicked);
        EXPECT_EQ(item->isEnabled(), c.itemEnabled);
        EXPECT_EQ(window.TradePages()->isTabVisible(TradeQueryPages::PageBankReq), c.bankRight);
    }
}

TEST_F(TfrmMainTest, TheExitWritesTheLevelBoxTransparencyAndMenuWidthInForce) {
    const QString account = inProgram(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account));
    const QString myTrade = account + QStringLiteral("MyTrade.ini");
    struct Case {
        const char* what;
        bool written;
        int menuWidth;
        bool levelPrice;
        int alphaBlend;
        int alphaValue;
    };
    // The first case has no file at all and expects the built-in values, the second writes values
    // that differ from them in all four settings. Together they tell a saved setting from a
    // default that was written by accident.
    const Case cases[] = {{"defaults", false, 320, false, 0, 50},
                          {"as read", true, 410, true, 1, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(myTrade);
        if (c.written) {
            IniFile ini(myTrade);
            ini.writeInteger(QStringLiteral("Param"), QStringLiteral("MainMenuW"), c.menuWidth);
            ini.writeBool(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"), c.levelPrice);
            ini.writeInteger(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlend"),
                             c.alphaBlend);
            ini.writeInteger(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlendValue"),
                             c.alphaValue);
        }
        {
            TfrmMain window(recordingParts());
            window.Session().SetAccountFolder(account);
            // Loading is what puts the settings in force; the end of this scope then writes them
            // back. The file is read after that, when the window is gone.
            window.LoadTradeSettings();
        }
        const IniFile ini(myTrade);
        // The fallback of -1 is none of the expected values, so a key that was not written fails
        // here instead of looking like a match.
        EXPECT_EQ(ini.readInteger(QStringLiteral("Param"), QStringLiteral("MainMenuW"), -1),
                  c.menuWidth);
        EXPECT_EQ(ini.readBool(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"), true),
                  c.levelPrice);
        EXPECT_EQ(ini.readInteger(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlend"), -1),
                  c.alphaBlend);
        EXPECT_EQ(
            ini.readInteger(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlendValue"), -1),
            c.alphaValue);
    }
}

TEST_F(TfrmMainTest, RightsAndSiteFlagsDecideTheEntriesShownAtStartUp) {
    struct Case {
        const char* what;
        bool agent, general, setup, booking, history;
        std::vector<const char*> shown;
    };
    const std::vector<const char*> entries = {
        "btnCombineEntrust", "btnCommEntrust",  "mniNPreService",          "mniNQueryHisData",
        "mniNCombineTrade",  "mniNCommEntrust", "mniNSelfArbiPriceSelect", "mniSetProxy"};
    // General entrust and agent each bring entries of their own. Booking and history add theirs in
    // the agent cases, and the proxy entry needs both the agent right and the site's set-up flag:
    // the last case has the flag alone and shows nothing.
    const Case cases[] = {
        {"no right, no flag", false, false, false, false, false, {}},
        {"general entrust",
         false,
         true,
         false,
         false,
         false,
         {"btnCommEntrust", "mniNCommEntrust", "mniNSelfArbiPriceSelect"}},
        {"agent without the site's set-up flag",
         true,
         false,
         false,
         true,
         false,
         {"mniNCombineTrade", "mniNPreService"}},
        {"agent with it",
         true,
         false,
         true,
         false,
         true,
         {"mniNCombineTrade", "mniSetProxy", "mniNQueryHisData"}},
        {"the set-up flag alone", false, false, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmMain window(recordingParts());
        TROperator& record = window.Session().Operator().record();
        record.AgentRight = c.agent;
        record.GeneralEntrustRight = c.general;
        record.AgentClientSetupEnabled = c.setup;
        record.BookingEnabled = c.booking;
        record.HistoryQueryEnabled = c.history;
        window.ApplyEntryRights();
        // All entries are checked in each case, not just the expected ones, so one that stays
        // visible by mistake is found too. Some of them are menu items and others tool buttons,
        // hence the second search in the fast tool bar.
        for (const char* name : entries) {
            const QString entry = QString::fromLatin1(name);
            const QAction* item = window.Menus()->item(entry);
            if (!item)
                item = window.Menus()->tlbFast()->findChild<QAction*>(entry);
            ASSERT_NE(item, nullptr) << name;
            const bool wanted =
                std::find_if(c.shown.begin(), c.shown.end(), [&](const char* shown) {
                    return entry == QLatin1String(shown);
                }) != c.shown.end();
            EXPECT_EQ(item->isVisible(), wanted) << name;
        }
    }
}

TEST_F(TfrmMainTest, TheLevelBoxFoldsItsPanelAndItsClickedStateIsWhatTheExitWrites) {
    const QString account = inProgram(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account));
    const QString myTrade = account + QStringLiteral("MyTrade.ini");
    // Starting from true makes the click a change to false. The file can then be told apart from
    // one that was merely left alone.
    IniFile(myTrade).writeBool(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"), true);
    {
        TfrmMain window(recordingParts());
        QCheckBox* box = window.LevelPriceBox();
        QWidget* panel = window.findChild<QWidget*>(QStringLiteral("pnlLevelPrice"));
        ASSERT_NE(panel, nullptr);
        window.Session().SetAccountFolder(account);
        window.LoadTradeSettings();
        EXPECT_TRUE(box->isChecked());
        // The fold works through the maximum width: 175 when open and 0 when closed, together with
        // hiding the panel. Both are checked, as the splitter room depends on the width and not
        // just on visibility.
        EXPECT_EQ(panel->maximumWidth(), 175);
        EXPECT_FALSE(panel->isHidden());

        // The point is six pixels from the left, on the box itself. A click in the middle of the
        // widget may fall beside the text and change nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(panel->maximumWidth(), 0);
        EXPECT_TRUE(panel->isHidden());
    }
    // The fallback is true, so this passes only if the exit has written false.
    EXPECT_FALSE(
        IniFile(myTrade).readBool(QStringLiteral("Param"), QStringLiteral("ShowLevelPrice"), true));
}

TEST_F(TfrmMainTest, AnOlderLastTipVerOpensTheVersionFeaturesOnceAndTheBankNoticeShows) {
    std::vector<std::pair<QString, QString>> opened;
    // The viewer is global to the help class and captures a local list. It is reset at the end of
    // the test, as a later call would otherwise write into a list that no longer exists.
    THtmlHelp::setViewer([&](const QString& file, const QString& topic) {
        opened.emplace_back(file, topic);
        return true;
    });
    const QString clientIni = inProgram(QStringLiteral("Client.ini"));
    // Both starts share one Client.ini. The second writes nothing to it beforehand, so what it
    // reads is what the first start left behind.
    for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        TfrmMain window(recordingParts());
        if (start == 1) {
            QStringList own = window.Login().OwnVersion().split(QLatin1Char('.'));
            ASSERT_EQ(own.size(), 4);
            own[3] = QString::number(own[3].toInt() - 1);
            IniFile ini(clientIni);
            ini.writeString(QStringLiteral("Param"), QStringLiteral("LastTipVer"),
                            own.join(QLatin1Char('.')));
            ini.writeString(QStringLiteral("Param"), QStringLiteral("转帐提示信息"),
                            QStringLiteral(" 转帐时间：9:00-15:00^节假日暂停 "));
        }
        window.Login().LoadClientParams();
        window.StartOutsidePlugins();
        if (start == 1) {
            auto* notice = window.findChild<QPlainTextEdit*>(QStringLiteral("mmoBankNotice"));
            ASSERT_NE(notice, nullptr);
            // The sign "^" in the ini value stands for a line break, since a value has to fit on
            // one line, and the blanks at both ends are dropped.
            EXPECT_EQ(notice->toPlainText(), QStringLiteral("转帐时间：9:00-15:00\n节假日暂停"));
            EXPECT_FALSE(notice->isHidden());
        }
    }
    // The first start noted the current version, so the second finds nothing newer and opens no
    // page.
    ASSERT_EQ(opened.size(), 1u) << "only the first start after the update";
    EXPECT_EQ(opened[0].first, inProgram(QStringLiteral("help.chm")));
    EXPECT_EQ(opened[0].second, QStringLiteral("html\\版本特征.htm"));
    THtmlHelp::setViewer(nullptr);
}

TEST_F(TfrmMainTest, TheEnglishLayoutWidensWhatItsTextsNeedAndHidesWhatHasNone) {
    // The widths each style is to have after the English layout. A maxAmount of -1 means that the
    // layout leaves that field alone, so the width found before is expected again.
    struct Case {
        bool horizontal;
        int money, holdInfo, enableAmount, maxAmount;
    };
    for (const Case& c : {Case{true, 106, 70, 70, 100}, Case{false, 106, 143, 119, -1}}) {
        SCOPED_TRACE(c.horizontal ? "horizontal" : "vertical");
        TfrmMain window(recordingParts());
        // The style has to be in the record before the layout is applied, because the layout reads
        // it to choose between the two sets of widths.
        window.Session().Operator().record().HorizontalEntrustPanel = c.horizontal;
        OrderPanel& panel = *window.EntrustPanel();
        const int maxAmountBefore = panel.lbledtMaxEnableAmount->maximumWidth();
        window.ApplyEnglishStartupLayout();
        EXPECT_EQ(panel.lbledtEnableMoney->maximumWidth(), c.money);
        EXPECT_EQ(panel.lbledtUpLimit->maximumWidth(), 113);
        EXPECT_EQ(panel.lbledtDownLimit->maximumWidth(), 101);
        EXPECT_EQ(panel.lbledtHoldInfo->maximumWidth(), c.holdInfo);
        EXPECT_EQ(panel.lbledtEnableAmount->maximumWidth(), c.enableAmount);
        EXPECT_EQ(panel.lbledtMaxEnableAmount->maximumWidth(),
                  c.maxAmount < 0 ? maxAmountBefore : c.maxAmount);
        EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("chkShowTotalHolds"))->isHidden());
        EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("rbBusinPrice"))->maximumWidth(), 166);
        EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("chkShowCanWithdraw"))->maximumWidth(),
                  141);
        const StringGrid* funds =
            window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryFund"));
        // The English column title needs more room than the Chinese one, so the layout reaches
        // into the funds grid as well and not just into the order panel.
        EXPECT_EQ(funds->columnWidthOf(2), 120);
        EXPECT_FALSE(window.TradePages()->isTabVisible(TradeQueryPages::PageCondition));
    }
}

// The English widths of the information fields are the room after their captions: in the
// panel, where the fields stand one under the other, each ends where the others do.
TEST_F(TfrmMainTest, InEnglishTheInformationFieldsEndInLine) {
    TfrmMain window(recordingParts(true));
    LogIn(window);
    window.ApplyEnglishStartupLayout();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    OrderPanel& panel = *window.EntrustPanel();
    ASSERT_FALSE(panel.Horizontal());
    // Field positions are relative to their own parents. Mapping the right edge into the window
    // makes fields of different containers comparable; for a field at x 50 that is 143 wide, the
    // result is 193 plus the parent's offset.
    const auto right = [&](const QWidget* field) {
        return field->mapTo(&window, QPoint(field->width(), 0)).x();
    };
    // Positions are settled only for a shown layout. The check guards the reference field: if it
    // were hidden, its stale position would be compared with the others.
    ASSERT_TRUE(panel.lbledtBuyPrice->isVisible());
    for (const QLineEdit* field :
         {panel.lbledtSellPrice, panel.lbledtEnableMoney, panel.lbledtHoldInfo,
          panel.lbledtEnableAmount, panel.lbledtMaxEnableAmount, panel.lbledtDownLimit,
          panel.lbledtUpLimit})
        EXPECT_EQ(right(field), right(panel.lbledtBuyPrice)) << field->objectName().toStdString();
    EXPECT_EQ(panel.lbledtHoldInfo->width(), 143);
    EXPECT_EQ(panel.lbledtEnableMoney->width(), 106);
}

TEST_F(TfrmMainTest, TheOrderPanelShowsOnTheTradePagesItServes) {
    struct Case {
        bool simple;
        int page;
        bool shown;
    };
    // The full panel accompanies entrust, holdings and parked orders. In the simple style the
    // holdings page drops out of that list, so the same page number gives different results in the
    // two halves.
    const Case cases[] = {
        {false, TradeQueryPages::PageEntrust, true},
        {false, TradeQueryPages::PageQueryHold, true},
        {false, TradeQueryPages::PagePreEntrust, true},
        {false, TradeQueryPages::PageQueryCurrent, false},
        {false, TradeQueryPages::PageQueryBill, false},
        {true, TradeQueryPages::PageEntrust, true},
        {true, TradeQueryPages::PageQueryEntrust, false},
        {true, TradeQueryPages::PageQueryHold, false},
        {true, TradeQueryPages::PagePreEntrust, true},
        {true, TradeQueryPages::PageQueryCurrent, false},
    };
    TfrmMain window(recordingParts());
    QWidget* entrustSide = window.findChild<QWidget*>(QStringLiteral("pnlEntrust"));
    QWidget* levels = window.findChild<QWidget*>(QStringLiteral("pnlLevelPrice"));
    // The level box starts unticked and its panel would stay folded whatever the page is. Ticking
    // it first lets the loop see that the panel follows the page.
    QTest::mouseClick(window.LevelPriceBox(), Qt::LeftButton, {},
                      QPoint(6, window.LevelPriceBox()->height() / 2));
    ASSERT_TRUE(window.LevelPriceBox()->isChecked());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.simple ? "simple, page " : "full, page ") +
                     std::to_string(c.page));
        // The style is read when the page changes, so it must be set before the index moves.
        window.Session().Operator().record().SimpleEntrustPanel = c.simple;
        // Away first, so that each page is a change of page.
        window.TradePages()->setCurrentIndex(c.page == 0 ? 1 : 0);
        window.TradePages()->setCurrentIndex(c.page);
        EXPECT_EQ(!entrustSide->isHidden(), c.shown);
        EXPECT_EQ(!levels->isHidden(), c.shown) << "the ticked level box";
        EXPECT_EQ(levels->maximumWidth(), c.shown ? 175 : 0);
    }
}

// The fund answer's fetchable money less the guaranteed lower limit, on the bank page as
// the funds page writes money.
TEST_F(TfrmMainTest, FundAnswerShowsTheWithdrawableMoneyOnTheBankPage) {
    struct Case {
        const char* what;
        bool bankRight;
        const char* fetch;
        const char* lowerLimit;
        const char* shown;
    };
    // The limit is taken off the fetchable money and the result is not allowed below zero: 1000 -
    // 1500 shows "0.00", 2500.5 - 1500 shows "1,000.50". An empty limit counts as 0, as does a
    // text that is not a number, and 1000.1 - 0.1 must not show a remainder of binary fractions.
    const Case cases[] = {
        {"less than the limit", true, "1000", "1500", "0.00"},
        {"above it", true, "2500.5", "1500", "1,000.50"},
        {"no limit", true, " 3000.25 ", "", "3,000.25"},
        {"not a number", true, "abc", "100", "0.00"},
        {"a fraction left", true, "1000.1", "0.1", "1,000.00"},
        {"page hidden", false, "2500", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmMain window(recordingParts());
        const QString account = inProgram(QStringLiteral("80001/"));
        ASSERT_TRUE(QDir().mkpath(account));
        window.Session().SetAccountFolder(account);
        window.Session().Operator().record().BankTransferRight = c.bankRight ? 1 : 0;
        window.LoadWindowPosition();
        // The limit is part of the operator's texts and has to be there before the answer arrives,
        // since the sum is worked out while the answer is handled.
        window.Session().SetOperatorText(OperatorField::BkLowerLimitOut, c.lowerLimit);
        const auto funds = AnswerBuilder({"fetch_balance"}).Row({c.fetch}).Reader();
        TProcessRecvData::DispatchAnswer(window.Links().Answers(), 1508, 0, std::string(), *funds);
        // The session keeps the text as it was received, with the blanks of " 3000.25 " and even
        // "abc". Trimming and conversion belong to the display alone.
        EXPECT_EQ(window.Session().OperatorText(OperatorField::FetchBalance), c.fetch);
        auto* field = window.findChild<QLineEdit*>(QStringLiteral("edtCanDrawMoney"));
        ASSERT_NE(field, nullptr);
        // Without the bank right the answer is still stored, but the field stays empty.
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(TfrmMainTest, ARefusedCombinationListShowsItsFailureInTheEntrustHint) {
    TfrmMain window(recordingParts());
    const auto refusal =
        AnswerBuilder({"error_no", "error_info"}).Row({"-61", "[-61][拒绝]"}).Reader();
    // The answer goes through the same dispatcher as one from the server, so the test covers the
    // way from the function number to the hint. The check looks at the beginning of the text, as
    // the wording of the reason follows it.
    TProcessRecvData::DispatchAnswer(window.Links().Answers(), 1533, 1, std::string(), *refusal);
    EXPECT_TRUE(window.EntrustHintText().startsWith(QStringLiteral("『查询组合合约代码』失败：")))
        << window.EntrustHintText().toStdString();
}

TEST_F(TfrmMainTest, SystemMessagePopupsCarryTheTradingNoticeTitle) {
    TfrmMain window(recordingParts());
    window.Status()->QueueSystemMessage(QStringLiteral("1交割提醒"));
    // The tick is called directly, so the queued message turns into a popup without waiting for a
    // timer.
    window.Status()->MessagePopupTick();
    QStringList titles;
    for (const TfrmQnMsgHint* popup : window.Status()->MessagePopup().popups())
        titles << popup->shownTitle();
    EXPECT_EQ(titles, QStringList{QStringLiteral("期货网上交易提示：")});
}

TEST_F(TfrmMainTest, GridStylesAreWrittenAtTheExitAndFoundAgainAtTheNextLogin) {
    const QString account = inProgram(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account + QStringLiteral("style")));
    // The real quote pages, so that the quote grids take part.
    const auto parts = [&] {
        MainWindowParts parts = recordingParts();
        parts.quoteCache = MainWindowParts::standard().quoteCache;
        parts.priceGrid = MainWindowParts::standard().priceGrid;
        return parts;
    };
    // Does the part of a login that concerns the styles. Session and trade pages each keep an
    // account folder, so both have to be told before the styles are applied; otherwise the files
    // would be looked for in the wrong place.
    const auto logIn = [&](TfrmMain& window) {
        window.Session().SetAccountFolder(account);
        window.TradePages()->SetAccountFolder(account);
        window.Styles().ApplyGridStyles();
    };
    {
        TfrmMain window(parts());
        ASSERT_NE(window.Styles().GridByIndex(0), nullptr);
        EXPECT_EQ(window.Styles().GridByIndex(0)->objectName(),
                  QStringLiteral("AdvGridPrice_Select"));
        EXPECT_EQ(window.Styles().GridByIndex(13)->objectName(),
                  QStringLiteral("AdvGridQueryHoldF"));
        // The valid indexes run from 0 to 13. Beyond them the answer is null, so a loop over the
        // grids can stop there.
        EXPECT_EQ(window.Styles().GridByIndex(14), nullptr);
        logIn(window);
        // Applying the styles for the first time writes a file for each grid that has none. The
        // file name is the object name without its "AdvGrid" beginning, for example
        // "Price_Select.ini" for "AdvGridPrice_Select".
        for (const char* file : {"Price_Select.ini", "Entrust.ini", "QueryBusin.ini",
                                 "Price_Arbit.ini", "QueryHoldF.ini"})
            EXPECT_TRUE(
                QFileInfo::exists(account + QStringLiteral("style/") + QString::fromLatin1(file)))
                << file;
        StringGrid* grid = window.Styles().GridByIndex(1);
        const int status = grid->columnByName(QStringLiteral("Status"));
        // Moves the column before setting a width, and gives the width to position 0, where it now
        // stands. The end of the scope saves both.
        grid->moveColumn(status, 0);
        grid->sizeColumn(0, 133);
    }
    TfrmMain window(parts());
    StringGrid* grid = window.Styles().GridByIndex(1);
    // The new window still has the designed order. This makes sure that the change seen after the
    // login comes from the file and was not there from the beginning.
    EXPECT_NE(grid->columnByName(QStringLiteral("Status")), 0);
    logIn(window);
    EXPECT_EQ(grid->columnByName(QStringLiteral("Status")), 0) << "the dragged column";
    EXPECT_EQ(grid->columnWidthOf(0), 133) << "the width set";
    StringGrid* deals = window.Styles().GridByIndex(3);
    // A column is taken away by a width of 0 and not by removing it, so positions and saved orders
    // stay valid.
    EXPECT_EQ(deals->columnWidthOf(deals->columnByName(QStringLiteral("FareFee"))), 0)
        << "no fee column without flag 1 of CommFiled";
    // Each quote page's line under the header is placed by its style; grid lines are on.
    for (const char* name : {"shpTopLine", "shpTopLineZz", "shpTopLineDl", "shpTopLineSh",
                             "shpTopLineZj", "shpTopLineArbi"}) {
        const auto* line = window.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(line, nullptr) << name;
        // The style makes the header hs + 12 high and puts the line at hs + 11 (hs under
        // 20 points); the header's font object may carry pixels once other tests ran.
        const int header = window.Styles().GridByIndex(0)->horizontalHeader()->maximumHeight();
        // The line lies on the last pixel row of the header: a header 32 high puts it at y 31.
        // Taking the height from the grid keeps the test independent of the font in use.
        EXPECT_EQ(line->y(), header - 1) << name;
        EXPECT_EQ(line->width(), 0) << name;
    }
    EXPECT_EQ(window.Styles().GridByIndex(8)->gridLineColor(), QColor(128, 0, 0));
}

TEST_F(TfrmMainTest, HostServicesReachTheWindowsSettingsAndLists) {
    TfrmMain window(recordingParts());
    IHostWindow& frame = window;
    IShortcutListHost& lists = window.Shortcuts();
    // Before login there is no account folder: nothing is written.
    frame.WriteTradeIniInt(QStringLiteral("Param"), QStringLiteral("HoldFHeight"), 1);
    EXPECT_FALSE(QFileInfo::exists(inProgram(QStringLiteral("MyTrade.ini"))));

    const QString account = inProgram(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account));
    window.Session().SetAccountFolder(account);
    frame.WriteTradeIniInt(QStringLiteral("Param"), QStringLiteral("HoldFHeight"), 170);
    EXPECT_EQ(IniFile(account + QStringLiteral("MyTrade.ini"))
                  .readInteger(QStringLiteral("Param"), QStringLiteral("HoldFHeight"), 0),
              170);
    {
        QFile amounts(account + QStringLiteral("DefaultAmount.csv"));
        ASSERT_TRUE(amounts.open(QIODevice::WriteOnly));
        amounts.write("cu,1,1,0,0,10,\ncu2501,5,5,0,0,10,\n");
    }
    window.LoadPriceLinkSettings();
    OrderPanelSurroundings& side = window.PanelSurroundings();
    // The exact contract is preferred to its product: "cu2501" has a line of its own and gives 5
    // although "cu" comes first, while "cu2505" falls back to "cu" and gives 1. Outer blanks are
    // ignored but letter case is not, so "CU2501" finds nothing.
    EXPECT_EQ(side.DefaultAmountFields(QStringLiteral(" cu2501 ")).value(1), QStringLiteral("5"));
    EXPECT_EQ(side.DefaultAmountFields(QStringLiteral("cu2505")).value(1), QStringLiteral("1"));
    EXPECT_TRUE(side.DefaultAmountFields(QStringLiteral("CU2501")).isEmpty());

    // The list is handed out by reference; assigning to the result changes the one the window
    // keeps, and the next call shows it.
    lists.ShortcutContractList() = QStringList{QStringLiteral("cu2501")};
    EXPECT_EQ(lists.ShortcutContractList(), QStringList{QStringLiteral("cu2501")});
    EXPECT_FALSE(frame.StayOnTop());
    window.Session().Operator().record().StayOnTop = 1;
    EXPECT_TRUE(frame.StayOnTop());
}

TEST_F(TfrmMainTest, ConnectPopupListsTheSitesOnlyForADownLink) {
    {
        IniFile clientIni(inProgram(QStringLiteral("Client.ini")));
        LoginSiteList::saveSites(
            clientIni, {QStringLiteral("一;10.0.0.1;8001"), QStringLiteral("二;10.0.0.2;8002")});
        // The index counts from 1, so the second site is the one that gets the tick, seen as "二*"
        // further down.
        clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("index"), 2);
    }
    TfrmMain window(recordingParts());
    QCoreApplication::processEvents(); // the icon pictures and marks change on the UI thread
    auto visibleSites = [&] {
        QStringList shown;
        // The menu also holds entries that are no sites. Those for sites carry a positive number
        // as their data, and the ones left over for a link that is up are hidden rather than
        // removed.
        for (QAction* item : window.ConnectPopup()->actions())
            if (item->data().toInt() > 0 && item->isVisible())
                shown << item->text() + (item->isChecked() ? QStringLiteral("*") : QString());
        return shown;
    };
    // The popup is arranged for the icon it is opened from: the trade link is up and offers no
    // sites, the push link is down and lists them. A null icon is accepted and also lists none.
    window.Login().pmConnectPopup(window.TradeLinkIcon());
    EXPECT_TRUE(visibleSites().isEmpty()) << "the trade link is up";
    window.Login().pmConnectPopup(window.PushLinkIcon());
    EXPECT_EQ(visibleSites(), (QStringList{QStringLiteral("一"), QStringLiteral("二*")}));
    window.Login().pmConnectPopup(nullptr);
    EXPECT_TRUE(visibleSites().isEmpty());
}

// The communication settings reached from a link icon's right-click menu list the sites
// of Client.ini, as they do from the login dialog.
TEST_F(TfrmMainTest, CommSettingsFromTheLinkIconListTheSites) {
    {
        IniFile clientIni(inProgram(QStringLiteral("Client.ini")));
        LoginSiteList::saveSites(
            clientIni, {QStringLiteral("一;10.0.0.1;8001"), QStringLiteral("二;10.0.0.2;8002")});
    }
    TfrmMain window(recordingParts(true));
    LogIn(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAction* item = nullptr;
    // The entry is found by its text, since the menu mixes it with the entries of the sites.
    for (QAction* candidate : window.ConnectPopup()->actions())
        if (candidate->text() == QStringLiteral("通讯配置"))
            item = candidate;
    ASSERT_NE(item, nullptr);
    QStringList listed;
    bool shown = false;
    // The dialog is modal and keeps the test waiting in its own event loop. A timer still fires
    // there, so the poll reads the grid from inside and then closes the dialog, which lets the
    // waiting call return.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TfrmCommConfig*>(QApplication::activeModalWidget());
        // The timer can fire before the dialog exists or is on the screen; it then tries again
        // after another 20 ms.
        if (!dialog || !dialog->isVisible())
            return;
        shown = true;
        const StringGrid& grid = *dialog->grid();
        for (int row = 1; row < grid.rowCount(); ++row)
            if (!grid.cell(1, row).isEmpty())
                listed << grid.cell(1, row);
        dialog->reject();
    });
    poll.start(20);
    QLabel& icon = *window.TradeLinkIcon();
    ASSERT_TRUE(MenuClicks::ChooseFromPopup(icon, icon.rect().center(), item));
    ASSERT_TRUE(pumpEventsUntil([&] { return shown; }));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
}

// The login site's risk notices are kept for the risk states "S" and "T"; an answer
// too short to carry them keeps the last ones.
TEST_F(TfrmMainTest, SiteAnswerKeepsTheRiskNotices) {
    TfrmMain window(recordingParts());
    TSiteAnswer answer;
    answer.riskNoticeS = QStringLiteral("风险较高，请注意");
    answer.riskNoticeT = QStringLiteral("已触及强平线");
    window.Login().ApplySiteAnswer(answer);
    const OperatorRecord& record = window.Session().Operator();
    EXPECT_EQ(record.text(offsetof(TROperator, RiskNoticeS)), QStringLiteral("风险较高，请注意"));
    EXPECT_EQ(record.text(offsetof(TROperator, RiskNoticeT)), QStringLiteral("已触及强平线"));
    // A fresh answer has empty notices, like one that is too short to contain them. An empty text
    // therefore means "not sent" and must not wipe out the notice received before.
    window.Login().ApplySiteAnswer(TSiteAnswer{});
    EXPECT_EQ(record.text(offsetof(TROperator, RiskNoticeT)), QStringLiteral("已触及强平线"));
}

// What the login dialog asks of the window: the updater beside the program, started
// with the program's own file name, and the one waiting strip.
TEST_F(TfrmMainTest, LoginDialogStartsTheUpdaterAndShowsTheWaitingStrip) {
    ScopedService<ShellService, RecordingShellService> shell;
    TfrmMain window(recordingParts());
    window.StartOnlineUpdate();
    ASSERT_EQ(shell->opened().size(), 1u);
    // The target is an absolute path made from the program folder, and the updater receives the
    // name of the running file without its folder, so it can tell which program to deal with.
    EXPECT_EQ(shell->opened()[0].target,
              window.Session().ProgramFolder() + QStringLiteral("Refnolt.exe"));
    EXPECT_EQ(shell->opened()[0].parameter,
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(shell->opened()[0].workingFolder, window.Session().ProgramFolder());
    // One updater at a time, also from the help menu.
    shell->setRunning({QStringLiteral("Refnolt.exe")});
    window.StartOnlineUpdate();
    window.Menus()->item(QStringLiteral("NUpdate"))->trigger();
    EXPECT_EQ(shell->opened().size(), 1u);
    shell->setRunning({});
    window.Menus()->item(QStringLiteral("NUpdate"))->trigger();
    EXPECT_EQ(shell->opened().size(), 2u);

    window.ShowWaitingWindow();
    QWidget* strip = window.findChild<QWidget*>(QStringLiteral("frmWaitting"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    window.CloseWaitingWindow();
    EXPECT_FALSE(strip->isVisible());
    window.ShowWaitingWindow();
    // Showing the strip a second time must bring back the same widget. The count of one would not
    // hold if each call made a new window, and the pointer taken before is still the visible one.
    EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("frmWaitting")).size(), 1);
    EXPECT_TRUE(strip->isVisible());
    window.CloseWaitingWindow();
}

// Every header row of the main window's grids names the column its index designs: the
// row's Chinese source is that column's designed header, wherever the column stands and
// whether it is shown or hidden.
TEST_F(TfrmMainTest, EveryGridHeaderRowNamesTheDesignedColumnOfItsIndex) {
    // The real quote pages, so that the quote grids' rows are checked too.
    MainWindowParts parts = recordingParts();
    parts.quoteCache = MainWindowParts::standard().quoteCache;
    parts.priceGrid = MainWindowParts::standard().priceGrid;
    TfrmMain window(std::move(parts));
    // Picks the grid name and the column index out of keys such as
    // "Velontra.frmMain.AdvGridX.Columns[3].Header". Both ends are anchored, so longer keys that
    // merely contain this form are passed over.
    const QRegularExpression headerKey(
        QStringLiteral("^Velontra\\.frmMain\\.(\\w+)\\.Columns\\[(\\d+)\\]\\.Header$"),
        QRegularExpression::CaseInsensitiveOption);
    int checked = 0;
    for (const TransKeyRow& row : TransKeyTable()) {
        const auto match = headerKey.match(QString::fromUtf8(row.key));
        if (!match.hasMatch())
            continue;
        const auto* grid = window.findChild<QTableView*>(match.captured(1));
        ASSERT_NE(grid, nullptr) << row.key;
        const QAbstractItemModel* model = grid->model();
        const int designed = match.captured(2).toInt();
        int column = -1;
        // Looks for the column by its designed index, which the header keeps as a role, because a
        // style may have moved it. Where a column has no such value its present position counts as
        // the designed one.
        for (int i = 0; i < model->columnCount() && column < 0; ++i) {
            const QVariant index = model->headerData(i, Qt::Horizontal, kDesignedColumnRole);
            if ((index.isValid() ? index.toInt() : i) == designed)
                column = i;
        }
        ASSERT_GE(column, 0) << row.key;
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString().toStdString(), row.source)
            << row.key;
        ++checked;
    }
    // Rows that do not match are skipped without a word, so a change in the form of the keys could
    // leave nothing to check. The lower limit turns that into a failure.
    EXPECT_GE(checked, 6);
}

TEST_F(TfrmMainTest, TheHorizontalStyleMovesTheOrderPanelIntoTheStripAboveTheTradePages) {
    TfrmMain window(recordingParts());
    OrderPanel& panel = *window.EntrustPanel();
    QWidget* side = window.findChild<QWidget*>(QStringLiteral("pnlEntrust"));
    QWidget* strip = window.findChild<QWidget*>(QStringLiteral("pnlEntrustHorizontal"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isHidden());
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
    window.Session().Operator().record().HorizontalEntrustPanel = 1;
    // The record only holds the wish; this call moves the panel. It is given a new parent, and the
    // side panel is hidden because the room beside the pages is no longer needed.
    window.SetEntrustPanelStyle();
    EXPECT_EQ(panel.parentWidget(), strip);
    EXPECT_TRUE(panel.Horizontal());
    EXPECT_FALSE(panel.isHidden());
    EXPECT_FALSE(strip->isHidden());
    EXPECT_TRUE(side->isHidden());
    EXPECT_EQ(strip->parentWidget(), window.TradePages()->parentWidget());
    // Strip and trade pages share one column layout, so the smaller index means that the strip
    // stands above the pages.
    const auto* column = static_cast<QBoxLayout*>(strip->parentWidget()->layout());
    EXPECT_LT(column->indexOf(strip), column->indexOf(window.TradePages()));

    // Pages the panel does not serve fold the strip as they folded the side panel.
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryCurrent);
    EXPECT_TRUE(strip->isHidden());
    window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
    EXPECT_FALSE(strip->isHidden());

    // A plug-in's mode keeps the panel in its side place.
    for (const int horizontal : {0, 1}) {
        window.Session().Operator().record().HorizontalEntrustPanel = horizontal;
        if (horizontal)
            window.PlaceEntrustPanel(false);
        else
            window.SetEntrustPanelStyle();
        EXPECT_EQ(panel.parentWidget(), side);
        EXPECT_FALSE(panel.Horizontal());
        EXPECT_FALSE(panel.isHidden());
        EXPECT_FALSE(side->isHidden());
        EXPECT_TRUE(strip->isHidden());
    }
}

TEST_F(TfrmMainTest, TheSavedQuotePanelHeightComesWithTheFirstShowAndTheWindowStaysOnTheScreen) {
    struct Case {
        const char* what;
        int top, left, height, priceHeight;
    };
    // The cases exceed the screen in different ways: the sum of the parts, the position, and the
    // height of the window. The first fits and shows that a saved height is not touched without
    // need.
    const Case cases[] = {
        {"a panel of its own height", 20, 30, 560, 150},
        {"a panel too tall for the screen gives way", 20, 30, 560, 900},
        {"a window saved below the screen's edge comes back up", 400, 30, 560, 150},
        {"a window saved taller than the screen shrinks to it", 0, 30, 1500, 150},
    };
    const QString account = inProgram(QStringLiteral("80001/"));
    ASSERT_TRUE(QDir().mkpath(account));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            IniFile ini(account + QStringLiteral("MyTrade.ini"));
            // The key MainX holds the top and MainY the left edge, the reverse of what the letters
            // suggest. Exchanging them would put the window at 30, 20 instead of 20, 30.
            ini.writeInteger(QStringLiteral("Position"), QStringLiteral("MainX"), c.top);
            ini.writeInteger(QStringLiteral("Position"), QStringLiteral("MainY"), c.left);
            ini.writeInteger(QStringLiteral("FormSize"), QStringLiteral("Height"), c.height);
            ini.writeInteger(QStringLiteral("FormSize"), QStringLiteral("Width"), 700);
            ini.writeInteger(QStringLiteral("FormSize"), QStringLiteral("PriceH"), c.priceHeight);
        }
        TfrmMain window(recordingParts(true));
        LogIn(window);
        window.Session().SetAccountFolder(account);
        window.Session().Operator().record().QuoteRight = 1;
        window.LoadWindowPosition();
        // The saved height is taken over unchanged, even the 1500 that no screen here may have.
        // Fitting to the screen waits for the first show, when the real frame is known.
        EXPECT_EQ(window.height(), c.height) << "nothing is sized before the window shows";
        window.show();
        QCoreApplication::processEvents();

        const QRect screen = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        // A window whose parts need more than the screen stands at its top.
        const int tallest = std::max(screen.height(), window.minimumSizeHint().height());
        EXPECT_LE(frame.height(), tallest);
        EXPECT_GE(frame.top(), screen.top());
        // QRect::bottom is the last row inside the rectangle, one less than top plus height; hence
        // the -1. For a top of 0 and 800 rows the limit is 799.
        EXPECT_LE(frame.bottom(), screen.top() + tallest - 1);
        // The quote panel may be smaller than saved when room is short but not larger, and it must
        // not vanish altogether.
        EXPECT_LE(window.PricePages()->height(), c.priceHeight);
        EXPECT_GT(window.PricePages()->height(), 0);
        // The trade part below keeps at least the room it needs.
        const QWidget* lower = window.findChild<QWidget*>(QStringLiteral("pnlTrade"));
        EXPECT_GE(lower->height(), lower->minimumSizeHint().height());
        window.hide();
    }
}

TEST_F(TfrmMainTest, DraggingOnTheCoolBarPicksItsRowsUntilTheBarIsLocked) {
    TfrmMain window(recordingParts(true));
    LogIn(window);
    window.resize(760, 500);
    window.show();
    QCoreApplication::processEvents();
    CoolBar* bar = window.ClbrMain();
    QWidget* fast = window.Menus()->tlbFast();
    ASSERT_TRUE(fast->isVisible());
    EXPECT_EQ(bar->height(), CoolBar::OneRow);
    EXPECT_EQ(fast->y(), 0);
    // The position of the grip is taken once in one-row state and used for all presses and moves.
    // Only y varies afterwards, so the drag is judged by height alone.
    const QPoint grip = bar->Grip()->geometry().center();
    ASSERT_TRUE(bar->Grip()->isVisible());

    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    const struct {
        int y;
        // The border lies between 26 and 27: up to 26 the bar has one row, from 27 on two. The
        // values go up and down so that the bar is seen to change back within one drag, before the
        // button is released.
        int height;
    } moves[] = {{40, CoolBar::TwoRows},
                 {26, CoolBar::OneRow},
                 {27, CoolBar::TwoRows},
                 {5, CoolBar::OneRow},
                 {30, CoolBar::TwoRows}};
    for (const auto& m : moves) {
        QTest::mouseMove(bar, QPoint(grip.x(), m.y));
        EXPECT_EQ(bar->height(), m.height) << "mouse at y " << m.y;
        // With two rows the fast tool bar stands at the start of the second, at a y equal to the
        // height of one; otherwise it shares the first row at 0.
        EXPECT_EQ(fast->y(), m.height == CoolBar::TwoRows ? CoolBar::OneRow : 0) << m.y;
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(grip.x(), 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->height(), CoolBar::TwoRows);
    EXPECT_EQ(window.menuWidget()->height(), CoolBar::TwoRows);
    QTest::mouseMove(bar, QPoint(grip.x(), 5));
    EXPECT_EQ(bar->height(), CoolBar::TwoRows) << "a move without a press drags nothing";

    // "锁定工具栏" from the tool bar's own menu: one row, and drags no longer move it.
    const QPoint onBar(2, fast->height() / 2);
    QTest::mouseClick(fast, Qt::RightButton, Qt::NoModifier, onBar);
    // The right click alone does not bring the menu in this simulation; the request for it is sent
    // as an event of its own, with the position also given in screen coordinates.
    QContextMenuEvent request(QContextMenuEvent::Mouse, onBar, fast->mapToGlobal(onBar));
    QApplication::sendEvent(fast, &request);
    QMenu* menu = window.findChild<QMenu*>(QStringLiteral("pmTBFast"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QAction* lock = window.Menus()->item(QStringLiteral("mniLockTB"));
    // The click goes to the place of the entry inside the open menu, as a user would do it, and
    // not through trigger, so the menu really has to contain it.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(lock).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(lock->isChecked());
    EXPECT_EQ(bar->height(), CoolBar::OneRow);
    EXPECT_EQ(fast->y(), 0);
    EXPECT_FALSE(bar->Grip()->isVisible());
    // The grip is hidden now but still has a place. The same press and move to y 40 that gave two
    // rows before must leave the bar at one.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, bar->Grip()->geometry().center());
    QTest::mouseMove(bar, QPoint(grip.x(), 40));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(grip.x(), 40));
    EXPECT_EQ(bar->height(), CoolBar::OneRow);
}

// In English every page of the trade pages opens within the window's default width: a
// bar whose buttons keep the English widths side by side pushed the window wider.
TEST_F(TfrmMainTest, TheEnglishTradePagesOpenWithinTheDefaultWidth) {
    UseEnglish();
    ASSERT_FALSE(HasFatalFailure());
    EnglishUnloaded unload;
    TfrmMain window(recordingParts(true));
    LogIn(window);
    TransForm(&window, QStringLiteral("Velontra"));
    window.ApplyEnglishStartupLayout();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Taken after the window is on the screen, so the English texts and widths have had their
    // effect on the first page. Each later page is compared with it.
    const int width = window.width();
    TradeQueryPages* pages = window.TradePages();
    QTabBar* bar = pages->tabBar();
    for (int page = 0; page < pages->count(); ++page) {
        if (!TabShown(*pages, page))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        // A page that needs more room enlarges the window only when the layout is worked out
        // again, which may wait for the event loop. Without this round the width could be read too
        // early and the page would pass.
        QCoreApplication::processEvents();
        EXPECT_EQ(pages->currentIndex(), page);
        EXPECT_EQ(window.width(), width) << pages->tabText(page).toStdString();
    }
}
