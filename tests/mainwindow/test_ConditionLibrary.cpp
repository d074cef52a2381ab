/*
 * Binds the client and the server condition libraries to a fake library on disk and checks the
 * traffic both ways. Host to library, the fake's journal shows the order of the setup calls, the
 * record sizes let through and the answers delivered. Library to host, the tests use the
 * registered callback and read the effects from a recording host that plays all the host roles.
 * The two Bound fixtures start from a library already bound; the other tests cover the binding
 * itself and the reasons for refusing it.
 */
#include <thread>

#include <QFile>
#include <gtest/gtest.h>

#include "ConditionClient.h"
#include "ConditionServer.h"
#include "FakeConditionJournal.h"
#include "OutsideHostSupport.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "THqData.h"

namespace {

// Packed record fields are compared by value: a reference to one may be misaligned.
template <class T> T Value(T value) {
    return value;
}

class ConditionLibraryTest : public ::testing::Test {
protected:
    // Puts the fake under the file name the client or server looks for, so the code under test
    // loads it as it would the real library.
    void Install(const char* name) {
        folder.Install(QStringLiteral("fake_condition_library.so"), QString::fromLatin1(name),
                       true);
    }

    ScratchProgramFolder folder;
    RecordingOutsideHost host;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
};

TEST_F(ConditionLibraryTest, ClientBindsInTheProtocolsOrder) {
    Install(ConditionClient::FileName);
    host.operatorRecord.ClientConditionRight = 1;
    ConditionClient client(host, host, host, host, host, host);
    ASSERT_TRUE(client.LoadConditionPlugin());
    EXPECT_TRUE(client.IsBound());
    // Opened by the same path after binding, so it reads the state of the library the client has
    // already loaded, with the setup calls in it.
    FakeConditionJournal fake(folder.Path(QString::fromLatin1(ConditionClient::FileName)));
    ASSERT_TRUE(fake.loaded());
    // The callback is registered before init, and the form comes last, after code 8 and the text
    // of -2032. "form0@pnlCondition" stands for mode 0 inside the panel of that name.
    EXPECT_EQ(fake.Codes(), (std::vector<std::string>{"reg", "init", "1", "2", "3", "4", "12", "13",
                                                      "8", "-2032", "form0@pnlCondition"}));
    // Entries 0 and 1 are "reg" and "init", so entry 2 is code 1, entry 7 is code 13 and entry 9
    // is code -2032.
    const auto journal = fake.Journal();
    // The setup records carry the host's records in place, with their sizes.
    EXPECT_EQ(Value(journal[2].record.data), &host.operatorRecord);
    EXPECT_EQ(Value(journal[2].record.length), int(sizeof(TROperator)));
    EXPECT_EQ(Value(journal[3].record.data), &host.userInfo);
    EXPECT_EQ(Value(journal[3].record.length), int(sizeof(PluginUserInfo)));
    EXPECT_EQ(Value(journal[4].record.data), &host.contracts);
    EXPECT_EQ(Value(journal[7].record.data), &host.quickModes);
    EXPECT_EQ(journal[9].bytes, "7");
    EXPECT_TRUE(host.pageVisible[QStringLiteral("tsCondition")]);
    EXPECT_TRUE(host.controlVisible[QStringLiteral("btnStopHold")]);
    EXPECT_TRUE(host.controlVisible[QStringLiteral("btnStopHold_F")]);
    EXPECT_TRUE(host.Logs().empty());
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(ConditionLibraryTest, ClientIsNotUsedWithoutRightFileVersionOrInit) {
    // A null log or box means that nothing may be reported. A missing right and another version
    // are passed over silently, a missing file is logged, and only a refused init shows a box.
    const struct {
        const char* name;
        bool right;
        bool installed;
        const char* version;
        bool init;
        const char* log;
        const char* box;
    } cases[] = {
        {"no right", false, true, "V1.0.0.0", true, nullptr, nullptr},
        {"no file", true, false, "V1.0.0.0", true, "加载条件单组件失败,请检查安装程序是否完整!",
         nullptr},
        {"other version", true, true, "V1.0.0.1", true, nullptr, nullptr},
        {"init refused", true, true, "V1.0.0.0", false, nullptr, "初始化条件单组件失败!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Folder, host and box service are new for each case, so no file, log line or box carries
        // over from the one before.
        ScratchProgramFolder own;
        RecordingOutsideHost quiet;
        ScopedService<MessageBoxService, ScriptedMessageBoxService> ownBoxes;
        quiet.operatorRecord.ClientConditionRight = c.right ? 1 : 0;
        if (c.installed)
            own.Install(QStringLiteral("fake_condition_library.so"),
                        QString::fromLatin1(ConditionClient::FileName), true);
        std::unique_ptr<FakeConditionJournal> fake;
        if (c.installed) {
            // Load it first so the version and the init result can be set.
            void* early = dlopen(QFile::encodeName(own.Path(ConditionClient::FileName)).constData(),
                                 RTLD_NOW);
            fake = std::make_unique<FakeConditionJournal>(own.Path(ConditionClient::FileName));
            (*fake)->version = QString::fromLatin1(c.version);
            (*fake)->initResult = c.init;
            // The journal has opened the library itself by now, so this close does not unload it
            // and the values just set are still there when the client binds.
            dlclose(early);
        }
        ConditionClient client(quiet, quiet, quiet, quiet, quiet, quiet);
        EXPECT_FALSE(client.LoadConditionPlugin());
        EXPECT_FALSE(client.IsBound());
        EXPECT_FALSE(quiet.pageVisible[QStringLiteral("tsCondition")]);
        EXPECT_FALSE(quiet.controlVisible[QStringLiteral("btnStopHold")]);
        const auto logs = quiet.Logs();
        ASSERT_EQ(logs.size(), c.log ? 1u : 0u);
        if (c.log) {
            EXPECT_EQ(logs[0].second, QString::fromUtf8(c.log));
        }
        const auto shown = ownBoxes->shown();
        // The size is asserted before the first element is read, because a failed expectation
        // alone would let the test go on to index an empty list.
        ASSERT_EQ(shown.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(shown[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(shown[0].title, QStringLiteral("提示"));
            EXPECT_EQ(shown[0].icon, MessageIcon::Error);
        }
        if (fake) {
            // Nothing beyond the version check and the init reached the library.
            for (const FakeConditionCall& call : fake->Journal())
                EXPECT_NE(call.what, "form");
        }
        // Nothing reaches an unbound library.
        THqData quote{};
        client.ForwardToConditionClient(&quote, sizeof quote, ConditionKind::Quote);
        if (fake) {
            for (const FakeConditionCall& call : fake->Journal())
                EXPECT_NE(call.code, ConditionCode::MarketData);
        }
    }
}

TEST_F(ConditionLibraryTest, ALibraryLackingAnExportIsNotBoundAndSaysWhichOnce) {
    // This library lacks one export and is installed under the client's own file name, so it is
    // found and opened but cannot be bound.
    folder.Install(QStringLiteral("c_quavel_without_form.so"),
                   QString::fromLatin1(ConditionClient::FileName), true);
    host.operatorRecord.ClientConditionRight = 1;
    ConditionClient client(host, host, host, host, host, host);
    EXPECT_FALSE(client.LoadConditionPlugin());
    EXPECT_FALSE(client.IsBound());
    const auto logs = host.Logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].first, 0);
    EXPECT_TRUE(logs[0].second.contains(QStringLiteral("DllLoadForm")));
    EXPECT_FALSE(host.pageVisible[QStringLiteral("tsCondition")]);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(ConditionLibraryTest, ServerBindsBothFormsThenSetupDone) {
    Install(ConditionServer::FileName);
    host.operatorRecord.ServerConditionRight = 1;
    ConditionServer server(host, host, host, host, host);
    ASSERT_TRUE(server.Start(false));
    FakeConditionJournal fake(folder.Path(QString::fromLatin1(ConditionServer::FileName)));
    // Unlike the client, the server sends code 8 after its forms, and there are two of them: mode
    // 0 and mode 2, each in its own panel.
    EXPECT_EQ(fake.Codes(),
              (std::vector<std::string>{"reg", "init", "1", "2", "3", "4", "12", "13", "-2032",
                                        "form0@pnlServerCon", "form2@pnlLoseGet", "8"}));
    EXPECT_TRUE(host.pageVisible[QStringLiteral("tsServerCondition")]);
    EXPECT_TRUE(host.pageVisible[QStringLiteral("tsLoseGet")]);
    // The stop buttons belong to the client's binding; the server must not show them.
    EXPECT_FALSE(host.controlVisible[QStringLiteral("btnStopHold")]);
}

TEST_F(ConditionLibraryTest, ServerOnlyWhenTheClientLibraryIsNotUsed) {
    // The file is in place for all the cases, so none of them can be refused merely because the
    // library is missing.
    Install(ConditionServer::FileName);
    // The client right alone is enough to keep the server out, even when the client library did
    // not bind.
    const struct {
        const char* name;
        bool clientBound;
        bool clientRight;
        bool serverRight;
    } cases[] = {
        {"client bound", true, false, true},
        {"client right", false, true, true},
        {"no server right", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOutsideHost quiet;
        quiet.operatorRecord.ClientConditionRight = c.clientRight;
        quiet.operatorRecord.ServerConditionRight = c.serverRight;
        ConditionServer server(quiet, quiet, quiet, quiet, quiet);
        EXPECT_FALSE(server.Start(c.clientBound));
        EXPECT_FALSE(server.IsBound());
        EXPECT_FALSE(quiet.pageVisible[QStringLiteral("tsServerCondition")]);
        EXPECT_FALSE(quiet.pageVisible[QStringLiteral("tsLoseGet")]);
        EXPECT_TRUE(quiet.Logs().empty());
    }
}

class BoundClientTest : public ConditionLibraryTest {
protected:
    void SetUp() override {
        Install(ConditionClient::FileName);
        host.operatorRecord.ClientConditionRight = 1;
        // A failed assertion in SetUp keeps the test body from running against an unbound client.
        ASSERT_TRUE(client.LoadConditionPlugin());
        fake = std::make_unique<FakeConditionJournal>(folder.Path(ConditionClient::FileName));
    }
    void ClearJournal() {
        // Other threads may be appending to the journal, so it is cleared under the same lock.
        std::lock_guard lock((*fake)->lock);
        (*fake)->journal.clear();
    }
    // The name is checked as well as the code, because a form entry keeps its mode in the code
    // field and could match by number.
    std::vector<FakeConditionCall> MarketCalls() const {
        std::vector<FakeConditionCall> calls;
        for (const FakeConditionCall& call : fake->Journal())
            if (call.code == ConditionCode::MarketData && call.what == "process")
                calls.push_back(call);
        return calls;
    }

    // Being a member of the derived fixture, the client is destroyed before the host and the
    // folder it was given.
    ConditionClient client{host, host, host, host, host, host};
    // A pointer, because the journal can be opened only once SetUp has installed and loaded the
    // library.
    std::unique_ptr<FakeConditionJournal> fake;
};

TEST_F(BoundClientTest, MarketDataReachesTheLibraryOnlyWithItsKindsSize) {
    const std::string quote(312, 'q'), arbit(128, 'a'), back(248, 'b'), message(40, 'm');
    // Each kind passes with exactly its own size: 312, 128, 248 and 40 bytes here. One byte less,
    // one byte more, another kind's size and an empty message are all dropped.
    const struct {
        int kind;
        std::string data;
        bool passes;
    } cases[] = {
        {ConditionKind::Quote, quote, true},      {ConditionKind::Quote, quote.substr(1), false},
        {ConditionKind::ArbitQuote, arbit, true}, {ConditionKind::ArbitQuote, quote, false},
        {ConditionKind::EntrustBack, back, true}, {ConditionKind::TradeBack, back + "x", false},
        {ConditionKind::Message, message, true},  {ConditionKind::Message, std::string(), false},
    };
    // The journal is not cleared between cases, so the count adds up and ends at 4. A dropped
    // record must leave it unchanged.
    std::size_t expected = 0;
    for (const auto& c : cases) {
        client.ForwardToConditionClient(c.data.data(), static_cast<int>(c.data.size()), c.kind);
        expected += c.passes ? 1 : 0;
        const auto calls = MarketCalls();
        ASSERT_EQ(calls.size(), expected) << "kind " << c.kind << " length " << c.data.size();
        if (c.passes) {
            EXPECT_EQ(Value(calls.back().record.kind), c.kind);
            EXPECT_EQ(calls.back().bytes, c.data);
        }
    }
}

TEST_F(BoundClientTest, HostCallbackServesTheLibrary) {
    const QByteArray gbkCode = QByteArrayLiteral("cu2501");
    // The contract code is passed as a bare text, while the calls below pass a record with
    // pointer, length and kind.
    fake->CallHost(gbkCode.constData(), nullptr, HostCode::SelectContract);
    EXPECT_EQ(host.selected, QStringList{"cu2501"});

    // Texts come with their length; a longer length than the text stops at its NUL.
    const char text[] = "\xcc\xf5\xbc\xfe\xb5\xa5"; // "条件单" in GBK
    // Three GBK characters of two bytes each make the length of 6.
    HostTextRecord record{text, 6, 0};
    fake->CallHost(&record, nullptr, HostCode::StatusLine);
    // The kind picks the number reported with the text: 0 gives 1, and 2 gives 0.
    record.kind = 2;
    fake->CallHost(&record, nullptr, HostCode::StatusLine);
    ASSERT_EQ(host.returnMessages.size(), 2u);
    EXPECT_EQ(host.returnMessages[0], std::make_pair(1, QStringLiteral("条件单")));
    EXPECT_EQ(host.returnMessages[1].first, 0);

    // Kinds 0 to 2 go to the log under the same number, 3 and 4 become hints, and 9 is ignored.
    // "None" is 2 for hints because -1 is a real hint value, the one kind 4 gives.
    const struct {
        int kind;
        int log;  // -1 none
        int hint; // 2 none
    } writes[] = {{0, 0, 2}, {1, 1, 2}, {2, 2, 2}, {3, -1, 0}, {4, -1, -1}, {9, -1, 2}};
    for (const auto& w : writes) {
        const auto logsBefore = host.Logs().size();
        const auto hintsBefore = host.hints.size();
        HostTextRecord line{text, 64, w.kind};
        fake->CallHost(&line, nullptr, HostCode::WriteText);
        const auto logs = host.Logs();
        EXPECT_EQ(logs.size(), logsBefore + (w.log >= 0 ? 1 : 0)) << w.kind;
        if (w.log >= 0) {
            EXPECT_EQ(logs.back(), std::make_pair(w.log, QStringLiteral("条件单")));
        }
        EXPECT_EQ(host.hints.size(), hintsBefore + (w.hint != 2 ? 1 : 0)) << w.kind;
        if (w.hint != 2) {
            EXPECT_EQ(host.hints.back().first, w.hint);
        }
    }

    HostTextRecord subscribe{"m2501", 5, 0};
    fake->CallHost(&subscribe, nullptr, HostCode::Subscribe);
    // With kind 1 the call must not subscribe, so the list still holds the single code from the
    // first call.
    subscribe.kind = 1;
    fake->CallHost(&subscribe, nullptr, HostCode::Subscribe);
    EXPECT_EQ(host.subscribed, QStringList{"m2501"});

    fake->CallHost(nullptr, nullptr, HostCode::ShowConditionPage);
    EXPECT_EQ(host.folds, 1);
    EXPECT_EQ(host.shownPages, QStringList{"tsCondition"});
}

TEST_F(BoundClientTest, APanelResizeTellsTheFormItsNumber) {
    ASSERT_TRUE(host.ShowPanelPage("pnlCondition"));
    // Showing the page may itself cause resize messages; they are cleared so that only the resize
    // below counts.
    ClearJournal();
    host.window.resize(500, 350);
    // The resize reaches the panel through the event loop, so pending events are handled before
    // the journal is read.
    QCoreApplication::processEvents();
    std::vector<std::string> resized;
    for (const FakeConditionCall& call : fake->Journal())
        if (call.what == "process" && call.code == ConditionCode::FormResized)
            resized.push_back(call.bytes);
    // Exactly one message is expected, holding 0, the mode under which the client's form was
    // loaded.
    EXPECT_EQ(resized, std::vector<std::string>{"0"});
}

TEST_F(BoundClientTest, StayOnTopFollowsTheLibrarysState) {
    // The client's host clears the mark for 0 and sets it for 1; the click handler then
    // makes the window topmost exactly when the mark was clear.
    host.onTopMark = true;
    // The state travels as the pointer value itself and is not something to be read through the
    // pointer.
    fake->CallHost(reinterpret_cast<const void*>(std::intptr_t(0)), nullptr, HostCode::StayOnTop);
    EXPECT_TRUE(host.topmost);
    fake->CallHost(reinterpret_cast<const void*>(std::intptr_t(1)), nullptr, HostCode::StayOnTop);
    EXPECT_FALSE(host.topmost);
}

TEST_F(BoundClientTest, RequestsGoOutOnlyWithTheTradeLinkUp) {
    const auto packer = CreateBizPacker(TBizFormat::Format1);
    packer->BeginPack();
    packer->AddStrField("contract_code", 12);
    packer->SetValue("contract_code", BizValue("cu2501"));
    packer->EndPack();
    TBizPacker* variable = packer.get();
    // The client's request data is the address of a packer pointer, with the pointer's size as its
    // length. The server test below passes packed bytes instead.
    HostRequestRecord request{&variable, sizeof variable, 1004};

    host.tradeUp = false;
    fake->CallHost(&request, nullptr, HostCode::Request, 0);
    EXPECT_TRUE(host.requests.empty());

    host.tradeUp = true;
    fake->CallHost(&request, nullptr, HostCode::Request, 0);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_FALSE(host.requests[0].synchronous);
    EXPECT_EQ(host.requests[0].fields["contract_code"], "cu2501");
    // Checked before the synchronous call, so that the single fund query counted later is known to
    // come from that call.
    EXPECT_EQ(host.fundQueries, 0);

    // Synchronous: the answer message is written into the library's record.
    IOutsideLink::Answer answer;
    answer.functionNo = 1004;
    answer.message = "whole message";
    host.scriptedAnswer = answer;
    client.SetRealPLBound(true);
    DllProcessRecord result{};
    // The answer is returned through a pointer to a record pointer, so the host fills the record
    // that slot refers to.
    DllProcessRecord* slot = &result;
    // The last argument makes the request synchronous: 1 waits for the answer, while the 0 used
    // above only sends.
    fake->CallHost(&request, &slot, HostCode::Request, 1);
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_TRUE(host.requests[1].synchronous);
    ASSERT_NE(result.data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(result.data), result.length), "whole message");
    EXPECT_EQ(result.functionNo, 1004);
    EXPECT_EQ(host.fundQueries, 1);

    // No answer: length 0.
    host.scriptedAnswer.reset();
    // The record still holds the previous answer, so length 0 and a null pointer show that it was
    // overwritten and not just left alone.
    fake->CallHost(&request, &slot, HostCode::Request, 1);
    EXPECT_EQ(result.length, 0);
    EXPECT_EQ(result.data, nullptr);
}

TEST_F(BoundClientTest, UnbindingWhileQuotesArriveOnAnotherThread) {
    std::atomic<bool> stop{false};
    std::thread quotes([&] {
        const std::string quote(312, 'q');
        while (!stop)
            client.ForwardToConditionClient(quote.data(), 312, ConditionKind::Quote);
    });
    // Waits until one quote has got through, so that Unbind really runs while the other thread is
    // sending.
    while (MarketCalls().empty())
        std::this_thread::yield();
    client.Unbind();
    // Counted as soon as Unbind returns, with the other thread still sending. An equal count at
    // the end means that no call was left under way and none got in afterwards.
    const std::size_t afterUnbind = MarketCalls().size();
    // Has to come before the join, because the thread loops until it sees the flag.
    stop = true;
    quotes.join();
    EXPECT_FALSE(client.IsBound());
    EXPECT_EQ(MarketCalls().size(), afterUnbind);
}

class BoundServerTest : public ConditionLibraryTest {
protected:
    void SetUp() override {
        Install(ConditionServer::FileName);
        host.operatorRecord.ServerConditionRight = 1;
        // False says that the client library is not bound, which the server needs before it will
        // start.
        ASSERT_TRUE(server.Start(false));
        fake = std::make_unique<FakeConditionJournal>(folder.Path(ConditionServer::FileName));
    }
    ConditionServer server{host, host, host, host, host};
    std::unique_ptr<FakeConditionJournal> fake;
};

TEST_F(BoundServerTest, ASynchronousRequestsAnswerComesBackAsCode15) {
    const std::string packed = StandIn::PackRow({{"contract_code", "cu2501"}});
    HostRequestRecord request{packed.data(), static_cast<std::int32_t>(packed.size()), 1090};
    IOutsideLink::Answer answer;
    answer.functionNo = 1090;
    answer.returnCode = 0;
    answer.body = StandIn::PackRow({{"condition_sys_no", "9"}});
    host.scriptedAnswer = answer;
    fake->CallHost(&request, nullptr, HostCode::Request, 1);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].functionNo, 1090);
    EXPECT_EQ(host.requests[0].fields["contract_code"], "cu2501");
    const auto journal = fake->Journal();
    // The answer is delivered before the host callback returns, so it is already the last entry.
    const FakeConditionCall& last = journal.back();
    EXPECT_EQ(last.code, ConditionCode::Answer);
    EXPECT_EQ(last.flag, 1);
    EXPECT_EQ(Value(last.record.kind), 4);
    EXPECT_EQ(Value(last.record.functionNo), 1090);
    EXPECT_EQ(Value(last.record.returnCode), 0);
    // The packed answer body arrives byte for byte; the fake copies it because code 15 is one of
    // the two whose bytes it keeps.
    EXPECT_EQ(last.bytes, answer.body);

    // A request whose length is not a request's is not forwarded.
    HostRequestRecord empty{packed.data(), 0, 1090};
    fake->CallHost(&empty, nullptr, HostCode::Request, 1);
    EXPECT_EQ(host.requests.size(), 1u);
}

TEST_F(BoundServerTest, StayOnTopAndConditionPushes) {
    // With data 1 the window ends up not topmost, with 0 topmost.
    fake->CallHost(reinterpret_cast<const void*>(std::intptr_t(1)), nullptr, HostCode::StayOnTop);
    EXPECT_FALSE(host.topmost);
    fake->CallHost(reinterpret_cast<const void*>(std::intptr_t(0)), nullptr, HostCode::StayOnTop);
    EXPECT_TRUE(host.topmost);

    const std::string push(1036, 'p');
    // A push passes only at its exact size of 1036 bytes, so the second call, one byte short, is
    // dropped and the count below stays at 1.
    server.ForwardConditionPush(push.data(), 1036);
    server.ForwardConditionPush(push.data(), 1035);
    int pushes = 0;
    for (const FakeConditionCall& call : fake->Journal())
        if (call.code == ConditionCode::MarketData) {
            ++pushes;
            EXPECT_EQ(Value(call.record.kind), ConditionKind::ConditionPush);
        }
    EXPECT_EQ(pushes, 1);
}

} // namespace
