/*
 * Loads the plug-in's shared library and drives it through its exported functions as a host would.
 * RecordingHost stores what the plug-in sends out, while answers, pushes and commands go in
 * through deal, partly from a second thread. Much of what goes in is handled later on the UI
 * thread, so these tests pump events before they look at the log widget or the recorded calls. The
 * callback, the order channel and the user records have to be in place before Load, since the
 * window's first request is built from them.
 */
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "AgentFakes.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "ControlTag.h"
#include "DynamicLibrary.h"
#include "EventPump.h"
#include "FixedText.h"
#include "Format1Text.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LanguageLibraryScope.h"
#include "LanguageSwitch.h"
#include "MessageBoxService.h"
#include "PluginHostCodes.h"
#include "PluginInterface.h"
#include "PluginUserInfo.h"
#include "ProgramLanguage.h"
#include "PushRecords.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TDLLInitParam.h"
#include "uTranslation.h"

namespace {

// The host as the plug-in sees it through SendCall: every call recorded, texts in UTF-8.
class RecordingHost {
public:
    struct Call {
        std::int32_t code;
        std::intptr_t flag;
        std::intptr_t length;
        std::string bytes; // requests: the packet; services with a text: the text
        // The data argument as a number, because the sound service passes a plain value there
        // instead of an address.
        std::intptr_t pointerValue;
    };

    // Static, since the plug-in takes a plain function pointer; the context registered with it
    // brings the recording object back.
    static void Callback(void* context, void* data, std::intptr_t length, std::int32_t code,
                         std::intptr_t flag) {
        auto* host = static_cast<RecordingHost*>(context);
        Call call{code, flag, length, std::string(), reinterpret_cast<std::intptr_t>(data)};
        // For EventSound the data argument is no address and must not be read. Other data is
        // copied at once, so a record does not depend on the caller's buffer afterwards.
        if (data && code != PluginService::EventSound && length > 0)
            call.bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
        // Codes up to MessageLineError are services whose text is converted from GBK. Requests
        // have higher codes and keep their raw bytes, so a packet can be compared exactly.
        if (code <= PluginService::MessageLineError && code != PluginService::EventSound)
            call.bytes = GbkText::toUtf8(call.bytes);
        // The record is complete before the lock is taken, so the lock covers no more than the
        // append. Of takes the same lock, which lets a test read while another thread is calling
        // in.
        std::lock_guard guard(host->lock);
        host->calls.push_back(std::move(call));
    }

    // Returns copies in the order of arrival, so a result stays valid and unchanged while further
    // calls are recorded.
    std::vector<Call> Of(std::int32_t code) {
        std::lock_guard guard(lock);
        std::vector<Call> found;
        for (const Call& call : calls) {
            if (call.code == code)
                found.push_back(call);
        }
        return found;
    }

    std::mutex lock;
    std::vector<Call> calls;
};

// Each test gets its own program folder, host record and panel. Members are destroyed in reverse
// order, so the panel goes before the records it was loaded with, and those before the library
// object.
class AgentPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        ASSERT_TRUE(library.load(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_sorbane.so")))
            << library.errorText().toStdString();
        load = library.function<LoadDLLModuleFunc>(kLoadDLLModuleExport);
        unload = library.function<UnLoadDLLModuleFunc>(kUnLoadDLLModuleExport);
        reg = library.function<RegSendCallFunc>(kRegSendCallExport);
        deal = library.function<DllModuleDealFunc>(kDllModuleDealExport);
        ASSERT_TRUE(load && unload && reg && deal);

        // The blanks do not survive into the request packet or the folder name: the tests below
        // expect a plain 80008 in both.
        FixedText::write(user.fundAccount, " 80008 ");
        FixedText::write(user.password, "888888");
        FixedText::write(user.opStation, "PC-ST;001122AABBCC");
        FixedText::write(settings.branch_no, "12");
        FixedText::write(settings.check_field, "8249560317");
        // The settings hold only the address of the list, so contracts has to live as long as the
        // plug-in may read them.
        settings.ContractList = &contracts;
        panel.resize(800, 400);
        panel.show();
        ASSERT_TRUE(reg(&RecordingHost::Callback, &host));
        // The channel is passed as text and comes back as op_entrust_way, the 7 in the expected
        // request packet.
        char channel[] = "7";
        ASSERT_TRUE(deal(channel, 0, PluginCommand::OrderChannel, 0));
    }
    void TearDown() override {
        // googletest runs TearDown even after a fatal failure in SetUp, and unload is still null
        // if the library could not be loaded.
        if (unload)
            unload();
        // The program folder is shared by the whole process; without the reset the next test would
        // start with a path that is about to be deleted.
        AppPaths::setProgramFolder(QString());
    }

    // Returns the window handle as a number, 0 when no window was made.
    std::uint64_t Load(const char* module = kModuleCombineEntrust) {
        return load(&panel, module, &user, &settings);
    }
    // Finds the log by its object name anywhere below the panel. Without a window the result is an
    // empty string, so a check for a missing text would pass then too.
    QString Log() {
        auto* log = panel.findChild<QPlainTextEdit*>(QStringLiteral("mmoLog"));
        return log ? log->toPlainText() : QString();
    }
    // Delivers an answer packet as the host does. In these tests return code 0 goes with success
    // and 2 with a refusal that carries error_no and error_info.
    bool Answer(int functionNo, int returnCode, const std::string& body) {
        std::string copy = body; // the host's buffer lives only during the call
        return deal(copy.data(), static_cast<std::intptr_t>(copy.size()), functionNo, returnCode);
    }

    QTemporaryDir folder;
    DynamicLibrary library;
    LoadDLLModuleFunc load = nullptr;
    UnLoadDLLModuleFunc unload = nullptr;
    RegSendCallFunc reg = nullptr;
    DllModuleDealFunc deal = nullptr;
    RecordingHost host;
    PluginUserInfo user{};
    TDLLInitParam settings{};
    QStringList contracts{QStringLiteral("F3,cu2501,铜2501,5,10,1,500,8%,1,0")};
    QWidget panel;
};

// A wrong or null module name gives 0 and sends no request, and so does a second Load while the
// window exists. Unloading is repeatable: the second call finds nothing loaded and still returns
// 0.
TEST_F(AgentPlugin, LoadsOnlyForItsModuleNameAndOnlyOnce) {
    EXPECT_EQ(Load("combineentrust"), 0u);
    EXPECT_EQ(Load("CommEntrust"), 0u);
    EXPECT_EQ(Load(nullptr), 0u);
    EXPECT_TRUE(host.Of(1017).empty());
    const std::uint64_t window = Load();
    EXPECT_NE(window, 0u);
    EXPECT_EQ(Load(), 0u);
    EXPECT_EQ(host.Of(1017).size(), 1u); // the first window alone asked
    EXPECT_EQ(unload(), 0);
    EXPECT_EQ(unload(), 0);
    // The log widget hung below the panel, so finding none shows that the window was destroyed and
    // not merely hidden.
    EXPECT_EQ(panel.findChild<QPlainTextEdit*>(QStringLiteral("mmoLog")), nullptr);
}

TEST_F(AgentPlugin, TheShownWindowAsksForItsGroupsWithTheExactPacket) {
    ASSERT_NE(Load(), 0u);
    const auto requests = host.Of(1017);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].flag, 1); // asynchronous
    // The head announces 8 columns and 1 row, then come the column names and the values in the
    // same order. identity_type is empty, hence the two bars in a row, and branch_no is 0 although
    // the settings hold 12.
    EXPECT_EQ(requests[0].bytes,
              F1("0008|00000001|identity_type|op_entrust_way|op_station|branch_no|function_id|"
                 "fund_account|password|check_field||7|PC-ST;001122AABBCC|0|1017|80008|888888|"
                 "8249560317|"));
    EXPECT_TRUE(Log().contains(QStringLiteral("正在获取代理小组信息,请稍候...")));
}

TEST_F(AgentPlugin, AnAnswerFromTheHostsThreadIsHandledOnTheUiThread) {
    ASSERT_NE(Load(), 0u);
    // The rows differ by credited_type: 1 fills only the combine number, 2 adds a client and 3 a
    // group.
    const std::string body =
        AnswerPacket({"credited_type", "combine_no", "fund_account", "client_name",
                      "combine_password", "group_no", "group_name", "futu_base_type"},
                     {{"1", "8", "", "", "", "", "", ""},
                      {"2", "8", "80001", "张三", "123456049049049", "", "", ""},
                      {"3", "8", "", "", "", "1", "白糖组", "1"}});
    // The second thread has ended before the first event is pumped, so the packet must have been
    // taken over completely by the time deal returns.
    std::thread kit([&] { EXPECT_TRUE(Answer(1017, 0, body)); });
    kit.join();
    ASSERT_TRUE(
        pumpEventsUntil([&] { return Log().contains(QStringLiteral("开始验证代理客户密码...")); }));
    EXPECT_TRUE(Log().contains(QStringLiteral("获取代理小组信息成功！")));
    EXPECT_TRUE(host.Of(PluginService::MessageLineError).empty());
}

TEST_F(AgentPlugin, AnswersReportTheirOutcomeThroughTheHost) {
    ASSERT_NE(Load(), 0u);
    ASSERT_TRUE(Answer(1026, 0, AnswerPacket({"batch_no"}, {{"501"}})));
    ASSERT_TRUE(
        Answer(1005, 2, AnswerPacket({"error_no", "error_info"}, {{"-306", "该委托不能撤单"}})));
    // Both answers came from this thread and are still awaited through the event loop. The list is
    // read only once both messages are there, as the checks below rely on their order.
    ASSERT_TRUE(pumpEventsUntil([&] { return host.Of(PluginService::PluginMessage).size() >= 2; }));
    // The agent order's outcome goes to the order log as information, behind its time;
    // a refused cancel is a host report of the error kind.
    const auto orderLog = host.Of(PluginService::PluginMessage);
    EXPECT_EQ(orderLog[0].flag, 1);
    // The time in front, such as \"09:00:00 000 ->\", is 8 + 1 + 3 + 1 + 2 = 15 characters long,
    // and the message follows without a gap.
    EXPECT_EQ(orderLog[0].bytes.substr(15), "代理委托下单成功！委托批号：501");
    EXPECT_EQ(orderLog[1].flag, -1);
    EXPECT_EQ(orderLog[1].bytes.substr(15), "委托撤单失败：该委托不能撤单");
    // Nothing is queued without data, and a function without handler changes nothing.
    EXPECT_TRUE(deal(nullptr, 0, 1511, 0));
    EXPECT_TRUE(Answer(1525, 0, AnswerPacket({"error_no"}, {{"0"}})));
}

TEST_F(AgentPlugin, AStatusReturnReachesTheHostsOrderLogAndSound) {
    ASSERT_NE(Load(), 0u);
    TEntrustBackData record{};
    record.entrustNo = 1001;
    record.fundAccount = 80001;
    FixedText::write(record.localNo, "L1");
    record.status = '2';
    // A push passes the address and size of a record instead of a packet, and the return code
    // plays no part here.
    std::thread kit([&] { EXPECT_TRUE(deal(&record, sizeof record, PluginCommand::Return, 0)); });
    kit.join();
    // Waiting for the sound is enough only as long as the log line is sent no later than the
    // sound; the next check expects it to be there.
    ASSERT_TRUE(pumpEventsUntil([&] { return !host.Of(PluginService::EventSound).empty(); }));
    const auto log = host.Of(PluginService::PluginMessage);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].flag, 1);
    EXPECT_EQ(log[0].bytes.substr(15), "委托号：[1001] 下单成功：[本地单号：L1]");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d{3} ->$"))
                    .match(QString::fromStdString(log[0].bytes.substr(0, 15)))
                    .hasMatch())
        << log[0].bytes;
    const auto sound = host.Of(PluginService::EventSound)[0];
    // The status character itself travels in the pointer argument, so the value is the code of '2'
    // and not an address.
    EXPECT_EQ(sound.pointerValue, '2');
    EXPECT_EQ(sound.length, 1);
}

// Without a window each push is still acknowledged with true but leads to no call. The record
// covers the whole fixture, so registering the callback and setting the channel in SetUp must not
// call the host either.
TEST_F(AgentPlugin, PushesBeforeAnyWindowAreIgnored) {
    TEntrustBackData record{};
    EXPECT_TRUE(deal(&record, sizeof record, PluginCommand::Return, 0));
    THqData quote{};
    EXPECT_TRUE(deal(&quote, sizeof quote, PluginCommand::Quote, 0));
    EXPECT_TRUE(Answer(1026, 0, AnswerPacket({"batch_no"}, {{"501"}})));
    EXPECT_TRUE(deal(nullptr, 0, PluginCommand::TradeLinkState, 0));
    // Gives anything that was queued by mistake the chance to run before the record is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AgentPlugin, TheOrderPanelMovesIntoTheMiniWindowAndBack) {
    ASSERT_NE(Load(), 0u);
    auto* entry = panel.findChild<QWidget*>(QStringLiteral("pnlEntrust"));
    ASSERT_NE(entry, nullptr);
    QWidget* const own = entry->parentWidget();
    QWidget mini;
    // The command takes the address of the host's window variable, not the window itself. The last
    // argument is 0 to move the panel in and 1 to bring it back.
    QWidget* miniVariable = &mini;
    EXPECT_TRUE(deal(&miniVariable, 0, PluginCommand::MoveOrderPanel, 0));
    EXPECT_EQ(entry->parentWidget(), &mini);
    // A QWidget destroys its children, so the panel has to be home again before mini goes out of
    // scope.
    EXPECT_TRUE(deal(&miniVariable, 0, PluginCommand::MoveOrderPanel, 1));
    EXPECT_EQ(entry->parentWidget(), own);
    // A null window variable moves nothing.
    EXPECT_TRUE(deal(nullptr, 0, PluginCommand::MoveOrderPanel, 0));
    EXPECT_EQ(entry->parentWidget(), own);
}

TEST_F(AgentPlugin, TheHostsRefreshReloadsTheActivePageWhileTheOrderPanelIsInItsOwnPlace) {
    ASSERT_NE(Load(), 0u);
    // One client, verified: the entrust page shows and asks for the agent's batches.
    ASSERT_TRUE(
        Answer(1017, 0,
               AnswerPacket({"credited_type", "combine_no", "fund_account", "client_name",
                             "combine_password", "group_no", "group_name", "futu_base_type"},
                            {{"1", "8", "", "", "", "", "", ""},
                             {"2", "8", "80001", "张三", "123456049049049", "", "", ""}})));
    // The request 1058 follows from the client row, and its answer in turn leads to the first
    // 1511. Each step has to be awaited before the next answer makes sense.
    ASSERT_TRUE(pumpEventsUntil([&] { return !host.Of(1058).empty(); })) << Log().toStdString();
    ASSERT_TRUE(Answer(1058, 0, AnswerPacket({"branch_no"}, {{"12"}})));
    ASSERT_TRUE(pumpEventsUntil([&] { return host.Of(1511).size() == 1; })) << Log().toStdString();
    // Counts every 1511 since the test began, so the expected numbers below add up.
    const auto lists = [&] { return host.Of(1511).size(); };

    ASSERT_TRUE(deal(nullptr, 0, PluginCommand::ClearOrRefresh, 0));
    // No events are pumped before the count: called on the UI thread, the refresh has to send its
    // request before deal returns.
    EXPECT_EQ(lists(), 2u);

    // Docked into the host's mini window the panel is the host's page: nothing reloads.
    QWidget mini;
    QWidget* miniVariable = &mini;
    ASSERT_TRUE(deal(&miniVariable, 0, PluginCommand::MoveOrderPanel, 0));
    ASSERT_TRUE(deal(nullptr, 0, PluginCommand::ClearOrRefresh, 0));
    EXPECT_EQ(lists(), 2u);
    ASSERT_TRUE(deal(&miniVariable, 0, PluginCommand::MoveOrderPanel, 1));
    ASSERT_TRUE(deal(nullptr, 0, PluginCommand::ClearOrRefresh, 0));
    // Moving home and refreshing add one request together, from 2 to 3, so the move must not
    // reload the page by itself.
    EXPECT_EQ(lists(), 3u);

    // While the host reports its trade link down, the batch page waits for the link.
    ASSERT_TRUE(deal(nullptr, 0, PluginCommand::TradeLinkState, 0));
    ASSERT_TRUE(deal(nullptr, 0, PluginCommand::ClearOrRefresh, 0));
    EXPECT_EQ(lists(), 3u);
}

TEST_F(AgentPlugin, AHostGridRowOutsideTheGridOrANullGridDoesNothing) {
    ASSERT_NE(Load(), 0u);
    StringGrid grid;
    grid.addColumn(GridColumn{}, QStringLiteral("Code"));
    StringGrid* gridVariable = &grid;
    StringGrid* nullGrid = nullptr;
    // As with the mini window, the argument is the address of the host's grid variable. That gives
    // two null cases, a variable holding null and no variable at all, besides the row numbers out
    // of range.
    EXPECT_TRUE(deal(&gridVariable, 0, PluginCommand::ShowLevelRow, 99));
    EXPECT_TRUE(deal(&gridVariable, 0, PluginCommand::ShowLevelRow, -1));
    EXPECT_TRUE(deal(&nullGrid, 0, PluginCommand::ShowLevelRow, 1));
    EXPECT_TRUE(deal(nullptr, 0, PluginCommand::ShowLevelRow, 1));
}

TEST_F(AgentPlugin, AStyleFolderThatCannotBeMadeLeavesNoWindow) {
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("80008/style")));
    // A plain file named link makes it impossible to create a folder of that name, whatever rights
    // the test runs with.
    QFile blocker(folder.filePath(QStringLiteral("80008/style/link")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_EQ(Load(), 0u);
    // The message is just the path that could not be made, with the platform's separators.
    const auto errors = host.Of(PluginService::MessageLineError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(QString::fromStdString(errors[0].bytes),
              QDir::toNativeSeparators(folder.filePath(QStringLiteral("80008/style/link"))));
    EXPECT_TRUE(host.Of(1017).empty());
    ASSERT_TRUE(blocker.remove());
    EXPECT_NE(Load(), 0u); // nothing of the failed window is left behind
}

// Repeats loading and unloading while a second thread keeps delivering packets and records. The
// results of deal are not checked there, because a call may fall before, during or after the
// unload.
TEST_F(AgentPlugin, UnloadingWhileTheHostsThreadsDeliverIsSafe) {
    const std::string body = AnswerPacket({"batch_no"}, {{"501"}});
    TEntrustBackData record{};
    record.status = '2';
    for (int round = 0; round < 5; ++round) {
        ASSERT_NE(Load(), 0u);
        std::atomic<bool> running{true};
        // Up to the join the checks must not leave the test: a std::thread destroyed while
        // joinable ends the process.
        std::thread kit([&] {
            while (running.load()) {
                std::string copy = body;
                deal(copy.data(), static_cast<std::intptr_t>(copy.size()), 1026, 0);
                deal(&record, sizeof record, PluginCommand::Return, 0);
            }
        });
        // The condition is never met, so this pumps for its full time limit and lets some
        // deliveries be handled while the window lives.
        pumpEventsUntil([&] { return false; }, 20);
        // running is still true here, so the unload really overlaps with deliveries; clearing the
        // flag first would take the point out of the test.
        EXPECT_EQ(unload(), 0);
        running = false;
        kit.join();
    }
    // Whatever was queued for windows already gone is run now, while the library is still loaded.
    QCoreApplication::processEvents();
}

// The program switched its language and started again in this process: the plug-in's
// library stayed mapped with the first window's language, and its next window must speak
// the language the program now runs in.
TEST_F(AgentPlugin, TheWindowLoadedAfterALanguageSwitchSpeaksTheNewLanguage) {
    writeClientLanguage(folder.path(), 2052);
    ASSERT_TRUE(linkEnglishLibrary(folder.path()));
    const LanguageLibraryScope language;
    // Gives an empty string unless the page control and the groups page exist and the control is
    // visible, so a matching caption also shows that the window came up.
    const auto groupsCaption = [this] {
        auto* pages = panel.findChild<QTabWidget*>(QStringLiteral("pgczx"));
        auto* groups = panel.findChild<QWidget*>(QStringLiteral("tsConfig"));
        return pages && groups && pages->isVisible() ? pages->tabText(pages->indexOf(groups))
                                                     : QString();
    };
    ASSERT_NE(Load(), 0u);
    EXPECT_EQ(groupsCaption(), QStringLiteral("小组设置"));

    // The program's road: asked, its window closed (which unloads the plug-in), the
    // language stored, the program started again and its language read before any window.
    ASSERT_EQ(switchToEnglishAndRestart([this] { unload(); }), 1);
    ASSERT_TRUE(TranslationEnabled());

    // load is still the pointer fetched in SetUp, so a language remembered from the first window
    // would show up here.
    ASSERT_NE(Load(), 0u);
    EXPECT_EQ(groupsCaption(), QStringLiteral("Groups"));
}

} // namespace
