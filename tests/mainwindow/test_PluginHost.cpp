/*
 * Tests PluginHost from both sides: FakeServices plays the main window and notes what the host
 * asks of it, while a recording library loaded as a plug-in notes what the host calls in it.
 * PluginCallback is the way from a plug-in to the host; SendCommand, the Forward methods and
 * FormResize lead towards the plug-in. The fixture opens the recording library too, so that
 * Calls() can fetch its log. Fetching empties the log, so tests interested in calls made after
 * loading fetch once beforehand.
 */
#include <atomic>
#include <cstring>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "ContractQuoteRecord.h"
#include "DynamicLibrary.h"
#include "FixedText.h"
#include "IPluginEntryHost.h"
#include "IPluginLinksHost.h"
#include "IPluginLoadHost.h"
#include "IPluginNoticeHost.h"
#include "IPluginPagesHost.h"
#include "IPluginSessionHost.h"
#include "MessageBoxService.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"
#include "PluginReplaceRequest.h"
#include "PluginUserInfo.h"
#include "PriceLinkQuote.h"
#include "RecordingPluginLog.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "TDLLInitParam.h"

namespace {

// The main window as the host sees it, in every role, recording what the services were
// asked.
struct FakeServices : IPluginLoadHost,
                      IPluginPagesHost,
                      IPluginLinksHost,
                      IPluginEntryHost,
                      IPluginSessionHost,
                      IPluginNoticeHost {
    // One ordered log for the roles, so a test can compare the sequence too, and a call that
    // should have been dropped shows up as an extra entry.
    QStringList events;
    bool tradeUp = true;
    bool pushUp = true;
    bool levelTicked = true;
    // Empty stands for an unknown contract: CheckContractText then returns false, although it has
    // written to the record.
    QString exchange = QStringLiteral("F3");
    // The loading test expects the addresses of these two lists to reach the module, so the
    // getters give out the members themselves.
    QStringList shortcuts = QStringList(36);
    QStringList quickModes = QStringList(36);
    std::vector<std::tuple<QByteArray, int, int, int, int>> requests;
    std::vector<std::string> purposes;
    // Kept so that a test can deliver the answer after ForwardRequest has returned.
    Answered lastAnswered;

    void ClearOrderPanelPrices() override { events << QStringLiteral("clear prices"); }
    QString OrderChannel() const override { return QStringLiteral("7"); }
    void PrepareInitParam(TDLLInitParam&) override { events << QStringLiteral("prepare"); }
    const QStringList* ShortcutContractList() const override { return &shortcuts; }
    const QStringList* QuickModeList() const override { return &quickModes; }
    void ModulesUnloaded() override { events << QStringLiteral("unloaded"); }
    bool TradeLinkUp() const override { return tradeUp; }
    bool PushLinkUp() const override { return pushUp; }
    bool CheckContractText(const QString& code, ContractQuoteRecord& record) override {
        events << QStringLiteral("check ") + code;
        FixedText::write(record.futu_exch_type, exchange.toStdString());
        FixedText::write(record.uplimited_price, "80000.000");
        return !exchange.isEmpty();
    }
    void FillPriceLinkQuote(PriceLinkQuote& quote) override {
        events << QStringLiteral("quote ") + QString::fromStdString(FixedText::read(quote.Code));
    }
    bool LevelPriceBoxTicked() const override { return levelTicked; }
    void UnionAccessDone(const QByteArray& id) override {
        events << QStringLiteral("union ") + QString::number(id.size());
    }
    void SubscribeQuoteList(const QStringList& codes) override {
        events << QStringLiteral("subscribe ") + codes.join(QLatin1Char(','));
    }
    void PlayEventSound(char status) override {
        events << QStringLiteral("sound ") + QLatin1Char(status);
    }
    void AddPushAccount(const QString& entry) override {
        events << QStringLiteral("account ") + entry;
    }
    void SubscribePushAccounts() override { events << QStringLiteral("subscribe accounts"); }
    void PluginMessage(int flag, const QString& text) override {
        events << QStringLiteral("message %1 ").arg(flag) + text;
    }
    void ForwardRequest(const void* packet, int length, int functionNo, int flag, int marker,
                        const Answered& answered, const std::string& purpose) override {
        // The bytes are copied, since the packet belongs to the caller. The tuple holds bytes,
        // length, function number, flag and marker, in that order.
        requests.emplace_back(QByteArray(static_cast<const char*>(packet), length), length,
                              functionNo, flag, marker);
        purposes.push_back(purpose);
        lastAnswered = answered;
    }
};

class PluginHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        AppPaths::setProgramFolder(folder.path());
        // The host and recorder open the same file, and the system's loader gives both the one
        // instance already loaded. That is why calls made by the host can be read through
        // recorder.
        Link(QStringLiteral(VELONTRA_TEST_PLUGIN_DIR "/recording_plugin.so"),
             QStringLiteral("c_recording.so"));
        ASSERT_TRUE(recorder.load(InProgram(QStringLiteral("c_recording.so"))));
        take = recorder.function<TakeRecordedCallsFunc>("TakeRecordedCalls");
        ASSERT_NE(take, nullptr);
        Calls();
    }
    void Link(const QString& target, const QString& name) {
        ASSERT_TRUE(QFile::link(target, InProgram(name)));
    }
    QString InProgram(const QString& name) const { return QDir(folder.path()).filePath(name); }
    std::vector<RecordingPluginLog::Call> Calls() {
        RecordingPluginLog log;
        take(&log);
        return log.calls;
    }

    QTemporaryDir folder;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    FakeServices services;
    PluginUserInfo user{};
    TDLLInitParam init{};
    QWidget panel; // the module's window lives in it: it goes after the host
    // One object fills the six roles. The host passes on the addresses of user and init, as the
    // loading test checks, so both are declared before it and outlive it.
    PluginHost host{{services, services, services, services, services, services}, user, init};
    DynamicLibrary recorder; // keeps the recording library's log reachable
    TakeRecordedCallsFunc take = nullptr;
};

TEST_F(PluginHostTest, LoadingHandsTheLibraryItsCallbackChannelAndRecords) {
    ASSERT_TRUE(host.LoadPluginModule(QStringLiteral("c_recording.so"),
                                      QStringLiteral("CommEntrust"), &panel));
    // The fourth call is a window message, which takes a turn of the event loop to arrive.
    QCoreApplication::processEvents();
    const auto calls = Calls();
    // The order counts: the callback comes first, then the order channel, then the module itself,
    // so both are in place when the module is created.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].function, "RegSendCall");
    EXPECT_EQ(calls[0].context, &host);
    EXPECT_EQ(calls[1].function, "DllModuleDeal");
    EXPECT_EQ(calls[1].code, PluginCommand::OrderChannel);
    EXPECT_EQ(calls[1].text, "7");
    EXPECT_EQ(calls[2].function, "LoadDLLModule");
    EXPECT_EQ(calls[2].text, "CommEntrust");
    EXPECT_EQ(calls[2].userInfo, &user);
    EXPECT_EQ(calls[2].initParam, &init);
    EXPECT_EQ(calls[3].function, "message");
    EXPECT_EQ(calls[3].text, "9999");
    EXPECT_EQ(calls[3].wParam, reinterpret_cast<std::intptr_t>(&services.shortcuts));
    EXPECT_EQ(calls[3].lParam, reinterpret_cast<std::intptr_t>(&services.quickModes));
    EXPECT_EQ(services.events,
              QStringList({QStringLiteral("clear prices"), QStringLiteral("prepare")}));
    EXPECT_EQ(init.ShowLevelPrice, 1);
    EXPECT_TRUE(host.IsPluginLoaded(QStringLiteral("c_recording.so")));
    EXPECT_FALSE(host.IsPluginLoaded(QStringLiteral("c_record")));
    EXPECT_NE(host.ModuleWindow(), 0u);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(PluginHostTest, LibrariesThatCannotServeAreRefused) {
    EXPECT_FALSE(host.LoadPluginModule(QStringLiteral("c_missing.so"),
                                       QStringLiteral("CommEntrust"), &panel));
    EXPECT_TRUE(boxes->shown().empty()) << "a missing file is silent";

    // The file exists but the loader can't open it as a library; unlike the missing file, this is
    // reported.
    QFile junk(InProgram(QStringLiteral("c_junk.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    EXPECT_FALSE(
        host.LoadPluginModule(QStringLiteral("c_junk.so"), QStringLiteral("CommEntrust"), &panel));
    // This one does load but lacks the plug-in functions, so it fails a step later and with the
    // other message.
    Link(QStringLiteral(VELONTRA_PROGRAM_DIR "/Crypsel.so"), QStringLiteral("c_noexports.so"));
    EXPECT_FALSE(host.LoadPluginModule(QStringLiteral("c_noexports.so"),
                                       QStringLiteral("CommEntrust"), &panel));
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("加载插件失败！"));
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("插件格式读取失败！"));
    for (const auto& box : boxes->shown()) {
        EXPECT_EQ(box.title, QStringLiteral("错误"));
        EXPECT_EQ(box.icon, MessageIcon::Error);
    }
    EXPECT_FALSE(host.HasModule());
}

TEST_F(PluginHostTest, ANameOf32CharactersIsFoundWithoutItsNul) {
    // At exactly 32 characters the name leaves no room for a terminator in a 32-byte field, so
    // finding it must depend on the length and not on a NUL.
    const QString name = QStringLiteral("c_recording_0123456789abcdefg.so");
    ASSERT_EQ(name.size(), 32);
    Link(InProgram(QStringLiteral("c_recording.so")), name);
    ASSERT_TRUE(host.LoadPluginModule(name, QStringLiteral("CommEntrust"), &panel));
    EXPECT_TRUE(host.IsPluginLoaded(name));
    host.UnloadPluginModules(name);
    EXPECT_FALSE(host.HasModule());
    EXPECT_EQ(services.events.back(), QStringLiteral("unloaded"));
}

TEST_F(PluginHostTest, CommandsAndPushesReachTheFirstModule) {
    host.SendCommand(nullptr, 0, PluginCommand::ClearOrRefresh, 0); // none loaded: nothing
    ASSERT_TRUE(host.LoadPluginModule(QStringLiteral("c_recording.so"),
                                      QStringLiteral("CommEntrust"), &panel));
    Calls();
    const char record[248] = {'x'};
    // Kind 2 arrives as a return with flag 0 and kind 3 with flag 1, while 4 isn't passed on.
    // Those two, the level price and the resize make the four calls expected below.
    host.ForwardPush(record, 248, 2);
    host.ForwardPush(record, 248, 3);
    host.ForwardPush(record, 248, 4);
    host.ForwardLevelPrice(record, 128);
    host.FormResize();
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(std::make_pair(calls[0].code, calls[0].flag),
              std::make_pair(PluginCommand::Return, std::intptr_t(0)));
    EXPECT_EQ(std::make_pair(calls[1].code, calls[1].flag),
              std::make_pair(PluginCommand::Return, std::intptr_t(1)));
    EXPECT_EQ(calls[2].code, PluginCommand::Quote);
    EXPECT_EQ(calls[2].text.size(), 128u);
    EXPECT_EQ(calls[3].code, PluginCommand::FitParent);
}

TEST_F(PluginHostTest, ServicesCheckWhatTheyAreGiven) {
    // Quotes: fields up to the first empty one, only with the push link up.
    char codes[] = "a,b,,c";
    // Yields a and b; the empty third field ends the list before c. The same call with the push
    // link down leaves no event.
    host.PluginCallback(codes, 6, PluginService::SubscribeQuotes, 0);
    services.pushUp = false;
    host.PluginCallback(codes, 6, PluginService::SubscribeQuotes, 0);
    // Push accounts: an entry with data, the subscription without.
    char branch[] = "12";
    // Flag and data are joined to 880001;12 even with the push link down. The subscription without
    // data needs the link, and an entry with flag 0 is dropped.
    host.PluginCallback(branch, 2, PluginService::PushAccounts, 880001);
    host.PluginCallback(nullptr, 0, PluginService::PushAccounts, 1);
    services.pushUp = true;
    host.PluginCallback(nullptr, 0, PluginService::PushAccounts, 1);
    host.PluginCallback(branch, 2, PluginService::PushAccounts, 0);
    // The status character stands in the data pointer.
    host.PluginCallback(reinterpret_cast<void*>(std::uintptr_t('8')), 1, PluginService::EventSound,
                        0);
    // A record shorter than PriceLinkQuote is dropped.
    PriceLinkQuote quote{};
    FixedText::write(quote.Code, "cu2501");
    host.PluginCallback(&quote, 86, PluginService::QuoteOfContract, 0);
    host.PluginCallback(&quote, 87, PluginService::QuoteOfContract, 0);
    char text[] = "12:00:00 000 ->done";
    host.PluginCallback(text, 19, PluginService::PluginMessage, 1);
    EXPECT_EQ(services.events,
              QStringList({QStringLiteral("subscribe a,b"), QStringLiteral("account 880001;12"),
                           QStringLiteral("subscribe accounts"), QStringLiteral("sound 8"),
                           QStringLiteral("quote cu2501"),
                           QStringLiteral("message 1 12:00:00 000 ->done")}));
}

TEST_F(PluginHostTest, TheExchangeOfAContractFitsTheCallersBuffer) {
    // The length gives the size of the text going in and also the room for the answer. F3 and its
    // terminator fill the 3 bytes exactly, and the comparison includes the NUL.
    char small[3];
    std::memcpy(small, "cu", 3);
    host.PluginCallback(small, 3, PluginService::ContractExchange, 0);
    EXPECT_EQ(std::string(small, 3), std::string("F3\0", 3));
    // With the trade link down no check is made: the last exchange comes back.
    services.tradeUp = false;
    // Another exchange is now on offer, so getting F3 shows that the remembered answer was used.
    services.exchange = QStringLiteral("F1");
    char again[8] = "SR2501";
    host.PluginCallback(again, 8, PluginService::ContractExchange, 0);
    EXPECT_STREQ(again, "F3");
    EXPECT_EQ(services.events.filter(QStringLiteral("check")).size(), 1);
}

TEST_F(PluginHostTest, TheContractCheckFillsTheRecordWhoseAddressComesInTheLength) {
    ContractQuoteRecord record{};
    char code[] = "cu2501";
    // For this service the length argument carries an address, so it must not be taken as the size
    // of the code text.
    host.PluginCallback(code, reinterpret_cast<std::intptr_t>(&record),
                        PluginService::CheckContract, 0);
    EXPECT_EQ(FixedText::read(record.futu_exch_type), "F3");
    EXPECT_EQ(FixedText::read(record.uplimited_price), "80000.000");
    EXPECT_EQ(services.events, QStringList({QStringLiteral("check cu2501")}));
}

TEST_F(PluginHostTest, UnifiedAccessDropsTheModulesAndKeepsTheirLibrary) {
    ASSERT_TRUE(host.LoadPluginModule(QStringLiteral("c_recording.so"),
                                      QStringLiteral("UnionAccessLogin"), &panel));
    char id[30] = "AUTH-80001";
    // A plug-in makes this call from its own code, which must still be loaded when the call
    // returns. So the modules go at once, but their library is kept until FreeKeptLibraries.
    host.PluginCallback(id, 30, PluginService::UnionAccessDone, 0);
    EXPECT_FALSE(host.HasModule());
    EXPECT_EQ(host.KeptLibraryCount(), 1);
    // 30 bytes were offered and 21 handed on, while 5 stay 5 below. The length is capped at 21 and
    // not measured from the text, which has 10 characters.
    EXPECT_EQ(services.events.back(), QStringLiteral("union 21"));
    host.PluginCallback(id, 5, PluginService::UnionAccessDone, 0);
    EXPECT_EQ(services.events.back(), QStringLiteral("union 5"));
    host.FreeKeptLibraries();
    EXPECT_EQ(host.KeptLibraryCount(), 0);
}

TEST_F(PluginHostTest, RequestsGoOutUnchangedAndNoOtherNegativeCode) {
    char packet[] = "0001|body";
    host.PluginCallback(packet, 9, 1055, 1);
    // A command code meant for the module isn't forwarded as a request, nor is a call without a
    // packet.
    host.PluginCallback(packet, 9, PluginCommand::Quote, 0);
    host.PluginCallback(nullptr, 9, 1055, 1);
    PluginReplaceRequest replace{};
    replace.Packet = packet;
    replace.PacketLength = 4;
    replace.ReplacedEntrustNo = 7788;
    // Request 1062 brings a block instead of the packet itself. The host unwraps it: the 4 bytes
    // at Packet go out as 0001, and ReplacedEntrustNo becomes the marker, which is 0 for the plain
    // request.
    host.PluginCallback(&replace, sizeof replace, 1062, 1);
    host.PluginCallback(&replace, 12, 1062, 1); // the system's short block: dropped
    ASSERT_EQ(services.requests.size(), 2u);
    EXPECT_EQ(services.requests[0], std::make_tuple(QByteArray("0001|body"), 9, 1055, 1, 0));
    EXPECT_EQ(services.requests[1], std::make_tuple(QByteArray("0001"), 4, 1062, 1, 7788));
}

// What the plug-in says its next order is for goes with that request alone; a
// replacement is told as one unless the plug-in said more.
TEST_F(PluginHostTest, APurposeSaidGoesWithTheNextRequestAlone) {
    char packet[] = "0001|body";
    PluginReplaceRequest replace{};
    replace.Packet = packet;
    replace.PacketLength = 4;
    replace.ReplacedEntrustNo = 7788;
    char reverse[] = "\xb7\xb4\xcf\xf2\xbf\xaa\xb2\xd6"; // 反向开仓, as the plug-in sends it
    // The size leaves out the terminator. The purpose comes in as GBK, 8 bytes for four
    // characters, and is expected to go out as UTF-8, where the same text takes 12.
    host.PluginCallback(reverse, sizeof reverse - 1, PluginService::OrderPurpose, 0);
    host.PluginCallback(packet, 9, 1004, 1);
    host.PluginCallback(packet, 9, 1004, 1);
    host.PluginCallback(&replace, sizeof replace, 1062, 1);
    host.PluginCallback(reverse, sizeof reverse - 1, PluginService::OrderPurpose, 0);
    host.PluginCallback(&replace, sizeof replace, 1062, 1);
    // The first 1004 uses the purpose up, so the second has none. The first replacement gets the
    // default text, and the second keeps what was said just before it.
    EXPECT_EQ(services.purposes,
              (std::vector<std::string>{"反向开仓", "", "撤单改价的新委托", "反向开仓"}));
}

TEST_F(PluginHostTest, ASynchronousAnswerGoesBackToTheModule) {
    ASSERT_TRUE(host.LoadPluginModule(QStringLiteral("c_recording.so"),
                                      QStringLiteral("CommEntrust"), &panel));
    Calls();
    char packet[] = "check";
    // With flag 0 the host passes a callback along with the request. Calling it brings the answer
    // back to the module under the request's own number, 1002.
    host.PluginCallback(packet, 5, 1002, 0);
    ASSERT_TRUE(services.lastAnswered);
    services.lastAnswered("answer", 6, 0);
    const auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 1002);
    EXPECT_EQ(calls[0].text, "answer");
}

TEST_F(PluginHostTest, UnloadingWhileAnswersArriveNeverCallsAFreedLibrary) {
    ASSERT_TRUE(host.LoadPluginModule(QStringLiteral("c_recording.so"),
                                      QStringLiteral("CommEntrust"), &panel));
    // The test's own handle is let go, so the host's unload really frees the library.
    recorder.unload();
    std::atomic<bool> running{true};
    std::atomic<int> forwarded{0};
    std::thread link([&] {
        char answer[] = "answer";
        while (running.load()) {
            host.SendCommand(answer, 6, 1055, 0);
            ++forwarded;
        }
    });
    // Waits for 100 sends, so that the unload meets a thread already busy with SendCommand.
    while (forwarded.load() < 100)
        std::this_thread::yield();
    host.UnloadPluginModules(QLatin1String(PluginHost::kClearAll));
    // EXPECT and not ASSERT: returning here would destroy a joinable thread, which terminates the
    // program.
    EXPECT_FALSE(host.HasModule());
    // Another 100 sends have to get through with no module left, which shows that the thread
    // neither hangs nor calls into the freed library.
    const int after = forwarded.load();
    while (forwarded.load() < after + 100)
        std::this_thread::yield();
    running.store(false);
    link.join();
    // Had the library stayed loaded, this would open the same instance, with the sends of the
    // first wait still in its log.
    DynamicLibrary probe;
    ASSERT_TRUE(probe.load(InProgram(QStringLiteral("c_recording.so"))));
    RecordingPluginLog log;
    // The function is looked up again because take points into the instance that was unloaded.
    probe.function<TakeRecordedCallsFunc>("TakeRecordedCalls")(&log);
    EXPECT_TRUE(log.calls.empty()) << "a fresh instance: the old one was freed";
}

} // namespace
