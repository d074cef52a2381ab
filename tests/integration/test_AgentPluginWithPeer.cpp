/*
 * Runs the agent plug-in as a host program would, against a peer on the local machine. The
 * plug-in's exports are looked up in its library and its window is loaded into a plain panel.
 * Requests go from the window through a registered callback to the peer, and the answers come back
 * through the plug-in's own deal function, mostly from other threads, so the tests pump events
 * until the window shows a result. Each test points the process-wide program folder at a temporary
 * one before loading, and at its end unloads the window, joins the answer threads and stops the
 * peer, in that order.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "AgentVerifySteps.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "DynamicLibrary.h"
#include "EventPump.h"
#include "FileDialogService.h"
#include "FixedText.h"
#include "GbkText.h"
#include "MessageBoxService.h"
#include "PeerCheckField.h"
#include "PeerData.h"
#include "PluginHostCodes.h"
#include "PluginInterface.h"
#include "PluginUserInfo.h"
#include "ScopedService.h"
#include "ScriptedFileDialogService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TDLLInitParam.h"
#include "TestPeer.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

namespace {

// A host that carries the plug-in's requests to the peer over a trade link of its own and
// hands each answer back through DllModuleDeal from another thread, as the host's kit
// thread does; host services are recorded.
class ForwardingHost {
public:
    // A std::thread destroyed while still joinable ends the program, and the answer threads use
    // this object, so they are waited for even when a test leaves early on a failed assertion.
    ~ForwardingHost() { Join(); }

    // Builds the link's settings in memory and opens the link at once. OpenLink answers 0 on
    // success, hence the comparison. It must succeed before the callback is registered, because
    // Serve uses the link without testing it.
    bool Connect(std::uint16_t port, const std::string& account) {
        auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
        config->SetTextValue("z4sdk", "servers", ("127.0.0.1:" + std::to_string(port)).c_str());
        config->SetTextValue("z4sdk", "login_name", (account + "_H_4711").c_str());
        link_ = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        return link_->OpenLink(5000) == 0;
    }

    // The plug-in knows a plain function and a context pointer, so the object comes back through
    // the cast. The address registered must therefore stay valid, and the host must not move, for
    // as long as the plug-in may call.
    static void Callback(void* context, void* data, std::intptr_t length, std::int32_t code,
                         std::intptr_t flag) {
        static_cast<ForwardingHost*>(context)->Serve(data, length, code, flag);
    }

    // Returns a copy made under the lock, so a test can walk through the records while further
    // services are being added. Each call shows the state of that moment, which is why waiting
    // conditions call it afresh.
    std::vector<std::pair<int, std::string>> Services() {
        std::lock_guard guard(lock_);
        return services_;
    }
    // Clearing the list makes a second call harmless: the tests join by hand and the destructor
    // joins again, and joining the same thread twice would throw. Call it from the UI thread, the
    // one that adds to the list.
    void Join() {
        for (std::thread& thread : answerers_)
            thread.join();
        answerers_.clear();
    }

    // Set from the library's export before the callback is registered; Serve calls it without a
    // null check.
    DllModuleDealFunc deal = nullptr;

private:
    // Splits calls by the sign of the code. A negative code is a host service and is recorded; any
    // other is the function number of a request, such as 1017, which is sent on with the data as
    // its body. The wait for the peer happens on the calling thread in both cases. The flag
    // decides just how the answer is delivered: 0 hands it over before this call returns, anything
    // else hands it over from a new thread.
    void Serve(void* data, std::intptr_t length, std::int32_t code, std::intptr_t flag) {
        if (code < 0) {
            std::string text;
            // The data of a sound event is not read as text. The event is still recorded, with an
            // empty text, and so is a service that comes without data.
            if (data && length > 0 && code != PluginService::EventSound)
                text = GbkText::toUtf8(
                    std::string(static_cast<const char*>(data), static_cast<std::size_t>(length)));
            std::lock_guard guard(lock_);
            services_.emplace_back(code, text);
            return;
        }
        // Item 8 carries the body in both directions, and item 7 of the answer carries the return
        // code. The body is passed on as it came, without being unpacked here.
        auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        message->PrepareRequest(Z4_PACKET_REQUEST, code);
        message->ItemByTag(8)->SetItemRaw(data, static_cast<int>(length));
        int size = 0;
        const void* bytes = message->PacketBytes(&size);
        const int handle = link_->SendPacket(bytes, size, Z4_SEND_WAIT_ANSWER);
        void* answer = nullptr;
        int answerLength = 0;
        // A request that cannot be sent, or gets no answer in time, ends here without a call to
        // deal. The window hears nothing, so a test notices it when the condition it waits for
        // stays false.
        if (handle <= 0 || link_->ReceivePacket(handle, &answer, &answerLength, 5000, 0) != 0)
            return;
        auto received = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        received->LoadPacket(answer, answerLength);
        const int returnCode = received->ItemByTag(7)->ItemInt(0);
        int bodyLength = 0;
        const void* body = received->ItemByTag(8)->ItemRaw(&bodyLength, 0);
        // The body belongs to the received message, which is released when this function returns,
        // while a thread may deliver the answer later. The copy also gives deal the writable
        // buffer its parameter asks for.
        std::string copy(static_cast<const char*>(body), static_cast<std::size_t>(bodyLength));
        if (flag == 0) {
            deal(copy.data(), bodyLength, code, returnCode);
            return;
        }
        // The lambda owns its copy of the body and is mutable so that data() gives a non-const
        // pointer. It reaches deal through this, so the host has to outlive the thread; Join sees
        // to that.
        answerers_.emplace_back([this, copy, code, returnCode]() mutable {
            deal(copy.data(), static_cast<std::intptr_t>(copy.size()), code, returnCode);
        });
    }

    Z4Ptr<IConnectionInterface> link_;
    std::vector<std::thread> answerers_; // UI thread only
    std::mutex lock_;                    // guards services_
    std::vector<std::pair<int, std::string>> services_;
};

// The plug-in loaded through its exports into a panel, logged in as the demo agent, with
// a host that forwards its requests to the peer.
struct DemoAgentWindow {
    // The order matters. The exports are found and the link to the peer is open before the
    // callback is registered, and the callback and the order channel are in place before the
    // window loads, so requests made while loading already have a way out. The assertions leave
    // this function alone, not the test, so every caller checks HasFatalFailure afterwards.
    void Open(TestPeer& peer) {
        ASSERT_TRUE(library.load(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_sorbane.so")));
        const auto load = library.function<LoadDLLModuleFunc>(kLoadDLLModuleExport);
        unload = library.function<UnLoadDLLModuleFunc>(kUnLoadDLLModuleExport);
        const auto reg = library.function<RegSendCallFunc>(kRegSendCallExport);
        host.deal = library.function<DllModuleDealFunc>(kDllModuleDealExport);
        ASSERT_TRUE(load && unload && reg && host.deal);
        ASSERT_TRUE(host.Connect(peer.TradePort(), "80008"));
        // The account and station written here, and the channel "7" below, are what the peer is
        // later expected to see in fund_account, op_station and op_entrust_way.
        FixedText::write(user.fundAccount, "80008");
        FixedText::write(user.password, "888888");
        FixedText::write(user.opStation, "PEER01;001122AABBCC");
        FixedText::write(settings.check_field, peerCheckField("20240105"));
        // The settings hold a pointer to the list, not the list itself, so it is a member of this
        // struct and lives as long as the settings do.
        settings.ContractList = &contracts;
        panel.resize(1200, 600);
        panel.show();
        ASSERT_TRUE(reg(&ForwardingHost::Callback, &host));
        char channel[] = "7";
        host.deal(channel, 0, PluginCommand::OrderChannel, 0);
        ASSERT_NE(load(&panel, kModuleCombineEntrust, &user, &settings), 0u);
    }

    // Members are destroyed in reverse order, so the library, declared first, goes last. The
    // host's destructor can then still wait for threads that are running inside deal, which is
    // code of that library.
    DynamicLibrary library;
    UnLoadDLLModuleFunc unload = nullptr;
    ForwardingHost host;
    PluginUserInfo user{};
    TDLLInitParam settings{};
    QStringList contracts{QStringLiteral("F3,cu2501,铜2501,5,10,1,500,8%,1,0")};
    QWidget panel;
};

// Covers loading and the first exchange. The window's log tells when the group answer has been
// taken in; then the peer's own record shows what was asked, with function 1017 as the very first
// request.
TEST(AgentPluginWithPeer, TheDemoAgentsWindowLoadsItsGroupsAndClientsFromThePeer) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AppPaths::setProgramFolder(folder.path());
    TestPeer peer(*PeerData::Load(PeerData::DefaultFile()));
    ASSERT_TRUE(peer.Start());

    DemoAgentWindow agent;
    agent.Open(peer);
    if (::testing::Test::HasFatalFailure())
        return;
    ForwardingHost& host = agent.host;
    QWidget& panel = agent.panel;
    const auto unload = agent.unload;

    auto* log = panel.findChild<QPlainTextEdit*>(QStringLiteral("mmoLog"));
    ASSERT_NE(log, nullptr);
    // The answer arrives on another thread, so the events have to be pumped for the window to take
    // it in. On a timeout the log text is printed, which shows how far the window got.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return log->toPlainText().contains(QStringLiteral("获取代理小组信息成功！"));
    })) << log->toPlainText().toStdString();
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("开始验证代理客户密码...")));

    // The request the peer saw: the agent's own account, channel and station.
    const std::vector<TestPeer::Request> requests = peer.Received();
    ASSERT_FALSE(requests.empty());
    const TestPeer::Request& groupInfo = requests.front();
    EXPECT_EQ(groupInfo.functionNo, 1017);
    EXPECT_EQ(groupInfo.fields.at("fund_account"), "80008");
    EXPECT_EQ(groupInfo.fields.at("op_entrust_way"), "7");
    EXPECT_EQ(groupInfo.fields.at("op_station"), "PEER01;001122AABBCC");
    for (const auto& [code, text] : host.Services()) // nothing went wrong on the way
        EXPECT_NE(code, PluginService::MessageLineError) << text;

    // The window is closed first, then the answers still under way are waited for, and the peer
    // stops last, when no thread needs it. The program folder is reset because it is process-wide
    // and the temporary folder vanishes at the end of the test.
    EXPECT_EQ(unload(), 0);
    host.Join();
    peer.Stop();
    AppPaths::setProgramFolder(QString());
}

} // namespace

namespace {

// Works the next modal window or popup menu with that object name once it shows.
void WhenShown(const QString& name, std::function<void(QWidget*)> script) {
    // Call this before the click that opens the window. A modal dialog or menu runs its own event
    // loop and the click does not return until it closes, so the script has to be started by a
    // timer from within that loop. An empty name accepts whichever popup or modal window comes
    // first. Locals the script refers to must live until it has run.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, name, script] {
        QWidget* shown = QApplication::activePopupWidget();
        // A popup is looked at first. If there is none, or it has another name, the active modal
        // window is tried, and if that does not match either, the next tick looks again.
        if (!shown || (!name.isEmpty() && shown->objectName() != name))
            shown = QApplication::activeModalWidget();
        if (!shown || (!name.isEmpty() && shown->objectName() != name))
            return;
        // Stopped before the script runs, because a script may pump events itself and the timer
        // would otherwise start it a second time. deleteLater keeps the timer, and with it the
        // lambda holding the script, alive until control is back in the event loop.
        timer->stop();
        timer->deleteLater();
        script(shown);
    });
    timer->start(20);
}

// Searches the whole tree below the parent and gives null when no child of this type has the name.
// Pages and dialogs are therefore found from the panel at any depth.
template <class T> T* AgentChild(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The rows of a format-1 answer body by field, for the rows of one credited_type.
std::vector<std::map<std::string, std::string>> Rows(const std::string& body,
                                                     const std::string& type) {
    std::vector<std::map<std::string, std::string>> rows;
    const auto reader = CreateBizUnpacker(body.data(), body.size());
    reader->Open(body.data(), body.size());
    for (reader->First(); !reader->Eof(); reader->Next()) {
        // One answer mixes several kinds of row, told apart by this field. The tests ask for "3"
        // to get the rows with the groups and "4" for those with their members. The values are
        // copied into strings, so the result does not depend on the reader or the body.
        if (reader->GetField(std::string_view("credited_type"))->AsString() != type)
            continue;
        std::map<std::string, std::string> row;
        for (const char* name : {"group_no", "group_name", "fund_account", "futu_base_ratio"})
            row[name] = reader->GetField(std::string_view(name))->AsString();
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Follows one session from verification through editing the groups to sending a parked order. The
// later steps rely on the earlier ones: the pages for groups and parked orders are used once
// verification has ended. What the window shows is checked against what the peer holds.
TEST(AgentPluginWithPeer, TheDemoAgentVerifiesManagesItsGroupsAndSendsAParkedOrder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AppPaths::setProgramFolder(folder.path());
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    // Questions that the window puts through the message box service are answered with Yes, so the
    // steps below need not queue an answer for each.
    boxes->setDefaultAnswer(MessageResult::Yes);
    TestPeer peer(*PeerData::Load(PeerData::DefaultFile()));
    ASSERT_TRUE(peer.Start());

    // Yesterday's session parked a group order for the copper group; parked orders show.
    const QDir account(QDir(folder.path()).filePath(QStringLiteral("80008")));
    ASSERT_TRUE(QDir().mkpath(account.filePath(QStringLiteral("Combine"))));
    {
        // Both files must be complete before the window loads. The inner block closes them at its
        // end, which writes out what is still buffered.
        QFile ini(account.filePath(QStringLiteral("MyTrade.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Param]\r\nUsePreEntrust=1\r\n");
        QFile parked(account.filePath(QStringLiteral("Combine/PreEntrust.xml")));
        ASSERT_TRUE(parked.open(QIODevice::WriteOnly));
        // The record names its group by number alone, so the group name 铜组 expected on the page
        // later has to be looked up from the groups the peer sent. The price of 75000 is the one
        // changed to 75010 below.
        parked.write("<?xml version=\"1.0\" encoding=\"gbk\"?>\n"
                     "<CombinePreEntrust version=\"1.0\" count=\"1\">\n"
                     "  <enum id=\"1\" groupno=\"2\" clientaccount=\"-\" entrusttype=\"2\" "
                     "code=\"cu2501\" bs=\"1\" kp=\"1\" price=\"75000\" amount=\"12\" "
                     "hedge=\"0\" time=\"09:30:01\" status=\"0\" />\n"
                     "</CombinePreEntrust>\n");
    }

    DemoAgentWindow agent;
    agent.Open(peer);
    if (::testing::Test::HasFatalFailure())
        return;
    ForwardingHost& host = agent.host;
    QWidget& panel = agent.panel;
    const auto unload = agent.unload;

    // 80003's password in the agent's list is outdated: it is refused and then skipped.
    auto* log = AgentChild<QPlainTextEdit>(&panel, "mmoLog");
    auto* skip = AgentChild<QPushButton>(&panel, "btnSkipCheck");
    ASSERT_TRUE(pumpEventsUntil([&] {
        return log->toPlainText().contains(QStringLiteral("交易密码错误"));
    })) << log->toPlainText().toStdString();
    // The refusal is logged first and the button may become enabled later. A click on a disabled
    // button would be lost without a trace, hence the second wait.
    ASSERT_TRUE(pumpEventsUntil([&] { return skip->isEnabled(); }));
    QTest::mouseClick(skip, Qt::LeftButton);
    auto* pages = AgentChild<QTabWidget>(&panel, "pgczx");
    auto* config = AgentChild<QWidget>(&panel, "tsConfig");
    // The tab of the group page becoming visible is taken as the sign that verification is over,
    // although one account was skipped.
    ASSERT_TRUE(pumpEventsUntil([&] { return pages->isTabVisible(pages->indexOf(config)); }));
    auto* verified = AgentChild<StringGrid>(&panel, "AdvGridUserCheck");
    QStringList words;
    // Row 0 is the header. The cell function takes the column first, then the row: column 0 is the
    // account, column 2 its result.
    for (int r = 1; r < verified->rowCount(); ++r)
        words << verified->cell(0, r) + QLatin1Char('=') + verified->cell(2, r);
    EXPECT_EQ(words, (QStringList{"80008=通过", "80001=通过", "80002=通过", "80003=未通过"}));

    // A new group with one member, who is removed again.
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect(pages->indexOf(config)).center());
    ASSERT_EQ(pages->currentWidget(), config);
    auto* groups = AgentChild<StringGrid>(&panel, "AdvGridGroup");
    auto* members = AgentChild<StringGrid>(&panel, "AdvGridGroupClient");
    WhenShown(QStringLiteral("frmCombineGroupEdit"), [](QWidget* dialog) {
        // Chinese text arrives through the input method.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("新组"));
        QApplication::sendEvent(AgentChild<QLineEdit>(dialog, "edtGroupName"), &typed);
        QTest::mouseClick(AgentChild<QPushButton>(dialog, "btnConfirm"), Qt::LeftButton);
    });
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnAddGroup"), Qt::LeftButton);
    // Four rows are the header and three groups, so the peer's data came with two and the new one
    // is numbered 3.
    ASSERT_TRUE(pumpEventsUntil([&] { return groups->rowCount() == 4; }));
    EXPECT_EQ(groups->cell(0, 3), QStringLiteral("3"));
    // The model does not count the header row, so model row 2 is the grid's row 3, the new group.
    // The same shift of one applies wherever a grid is clicked in these tests. The group has to be
    // selected before a client is added, as the client joins the selected one.
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                      groups->visualRect(groups->model()->index(2, 0)).center());
    WhenShown(QStringLiteral("frmCombineClientEdit"), [](QWidget* dialog) {
        QTest::keyClicks(AgentChild<QLineEdit>(dialog, "edtBaseRatio"), QStringLiteral("2"));
        QTest::mouseClick(AgentChild<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnAddClient"), Qt::LeftButton);
    // The text of the first data row tells whether a member is listed; the same cell becoming
    // empty again is the sign of the removal further down.
    ASSERT_TRUE(pumpEventsUntil([&] { return !members->cell(0, 1).isEmpty(); }));
    EXPECT_EQ(members->cell(0, 1), QStringLiteral("80008")); // the first client offered
    // Asks the peer object directly, past the plug-in and the link, so the check sees what the
    // peer has stored and not merely what the grid displays.
    TestPeer::Request ask;
    ask.functionNo = 1017;
    ask.fields = {{"fund_account", "80008"}};
    auto memberRows = Rows(peer.AnswerFor(ask).body, "4");
    EXPECT_EQ(std::count_if(memberRows.begin(), memberRows.end(),
                            [](auto& row) { return row.at("group_no") == "3"; }),
              1);
    QTest::mouseClick(members->viewport(), Qt::LeftButton, {},
                      members->visualRect(members->model()->index(0, 0)).center());
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnDeleteClient"), Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] { return members->cell(0, 1).isEmpty(); }));
    // Both checks read the same answer: the group must still be there while its member is gone, so
    // removing the last member does not remove the group.
    const std::string groupInfo = peer.AnswerFor(ask).body;
    const auto groupRows = Rows(groupInfo, "3");
    EXPECT_TRUE(std::any_of(groupRows.begin(), groupRows.end(), [](auto& row) {
        return row.at("group_no") == "3" && row.at("group_name") == "新组";
    }));
    memberRows = Rows(groupInfo, "4");
    EXPECT_EQ(std::count_if(memberRows.begin(), memberRows.end(),
                            [](auto& row) { return row.at("group_no") == "3"; }),
              0);

    // The parked order: its price changed in the edit dialog, then sent.
    auto* parkedPage = AgentChild<QWidget>(&panel, "tsPreEntrust");
    ASSERT_TRUE(pages->isTabVisible(pages->indexOf(parkedPage)));
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect(pages->indexOf(parkedPage)).center());
    auto* parked = AgentChild<StringGrid>(&panel, "AdvGridPreEntrust");
    ASSERT_EQ(parked->cell(parked->columnByName("GroupName"), 1), QStringLiteral("铜组"));
    QTest::mouseClick(parked->viewport(), Qt::LeftButton, {},
                      parked->visualRect(parked->model()->index(0, 6)).center());
    // Two scripts wait at once. The unnamed one takes the menu, which opens first, and stops its
    // timer on finding it, so it cannot also catch the dialog. The named one ignores the menu and
    // waits for frmPreMody, which the menu entry chosen by keys opens.
    WhenShown(QString(), [](QWidget* menu) {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    WhenShown(QStringLiteral("frmPreMody"), [](QWidget* dialog) {
        auto* price = AgentChild<QLineEdit>(dialog, "edtPrice");
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("75010"));
        QTest::mouseClick(AgentChild<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    // The event needs the same point twice, in the viewport's coordinates and in global ones. Both
    // scripts above must already be waiting when it is sent.
    const QPoint at = parked->visualRect(parked->model()->index(0, 6)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, parked->viewport()->mapToGlobal(at));
    QApplication::sendEvent(parked->viewport(), &menuEvent);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return parked->cell(parked->columnByName("EntrustPrice"), 1) == QStringLiteral("75010");
    }));
    QTest::mouseClick(AgentChild<QCheckBox>(&panel, "chkSelectAll"), Qt::LeftButton);
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnSendPreEntrust"), Qt::LeftButton);
    // Success is reported to the host as a plug-in message, so the test looks through the host's
    // records and not the window's log. The log is printed if the message never comes.
    ASSERT_TRUE(pumpEventsUntil([&] {
        for (const auto& [code, text] : host.Services())
            if (code == PluginService::PluginMessage &&
                text.find("代理委托下单成功！") != std::string::npos)
                return true;
        return false;
    })) << log->toPlainText().toStdString();
    // Exactly one batch shows that the order was not sent twice. The price is compared as text:
    // 75010 typed in the dialog reaches the peer as "75010.000". Once sent, the order leaves the
    // page.
    ASSERT_EQ(peer.Agents().Batches().size(), 1u);
    EXPECT_EQ(peer.Agents().Batches()[0].groupNo, 2);
    EXPECT_EQ(peer.Agents().Batches()[0].price, "75010.000");
    EXPECT_TRUE(parked->cell(parked->columnByName("ContractCode"), 1).isEmpty());

    EXPECT_EQ(unload(), 0);
    host.Join();
    peer.Stop();
    AppPaths::setProgramFolder(QString());
}

// Works through the query page sheet by sheet: orders, positions, then bills. Since 80003 is
// skipped during verification, it is missing from the batch of confirmations at the end, yet its
// order still counts among those listed.
TEST(AgentPluginWithPeer, TheDemoAgentQueriesPositionsAndConfirmsBillsOfItsClients) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AppPaths::setProgramFolder(folder.path());
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    ScopedService<FileDialogService, ScriptedFileDialogService> files;
    TestPeer peer(*PeerData::Load(PeerData::DefaultFile()));
    ASSERT_TRUE(peer.Start());

    DemoAgentWindow agent;
    agent.Open(peer);
    if (::testing::Test::HasFatalFailure())
        return;
    ForwardingHost& host = agent.host;
    QWidget& panel = agent.panel;
    auto* skip = AgentChild<QPushButton>(&panel, "btnSkipCheck");
    auto* log = AgentChild<QPlainTextEdit>(&panel, "mmoLog");
    // 80003 is refused with its outdated password and skipped.
    ASSERT_TRUE(pumpEventsUntil([&] {
        return log->toPlainText().contains(QStringLiteral("交易密码错误"));
    })) << log->toPlainText().toStdString();
    ASSERT_TRUE(pumpEventsUntil([&] { return skip->isEnabled(); }));
    QTest::mouseClick(skip, Qt::LeftButton);
    auto* pages = AgentChild<QTabWidget>(&panel, "pgczx");
    auto* query = AgentChild<QWidget>(&panel, "tsQuery");
    ASSERT_TRUE(pumpEventsUntil([&] { return pages->isTabVisible(pages->indexOf(query)); }));
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect(pages->indexOf(query)).center());
    ASSERT_EQ(pages->currentWidget(), query);

    // The all-clients row is chosen first: the orders of every listed client.
    auto* clients = AgentChild<StringGrid>(&panel, "AdvGridClientForQry");
    ASSERT_EQ(clients->rowCount(), 6);
    auto* orders = AgentChild<StringGrid>(&panel, "AdvGridQryEntrust");
    const int number = orders->columnByName(QStringLiteral("EntrustNo"));
    ASSERT_TRUE(pumpEventsUntil([&] { return orders->rowCount() >= 7; }));
    QStringList numbers;
    for (int r = 1; r < orders->rowCount(); ++r)
        numbers << orders->cell(number, r);
    // Sorted so that the comparison does not depend on the order of the rows in the grid. The
    // numbers all have four digits, so sorting them as text puts them in numeric order.
    numbers.sort();
    EXPECT_EQ(numbers,
              (QStringList{"1001", "1002", "1003", "2001", "2002", "2003", "2004", "2101"}));

    // The positions of each client in turn.
    auto* sheets = AgentChild<QTabWidget>(&panel, "pgcQuery");
    QTest::mouseClick(sheets->tabBar(), Qt::LeftButton, {}, sheets->tabBar()->tabRect(2).center());
    auto* holds = AgentChild<StringGrid>(&panel, "AdvGridQueryHold");
    const int contract = holds->columnByName(QStringLiteral("ContractCode"));
    // Each pair is a grid row of the client list and the contract that client holds. Neighbouring
    // entries differ in contract, so the wait after a click cannot be met by the rows left from
    // the client before.
    const std::pair<int, const char*> expected[] = {{2, "cu2501"}, {3, "m2501"}, {4, "cu2501"}};
    for (const auto& [row, code] : expected) {
        QTest::mouseClick(clients->viewport(), Qt::LeftButton, {},
                          clients->visualRect(clients->model()->index(row - 1, 0)).center());
        // A structured binding cannot be captured by reference in C++17, so the contract is copied
        // into a variable of the lambda's own.
        ASSERT_TRUE(pumpEventsUntil([&, code = code] {
            return holds->cell(contract, 1) == QLatin1String(code);
        })) << row
            << " " << holds->csvLines().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(holds->rowCount(), 2) << row;
    }

    // 80002's bill of the trading day: shown, saved and confirmed.
    QTest::mouseClick(sheets->tabBar(), Qt::LeftButton, {}, sheets->tabBar()->tabRect(3).center());
    // Model row 3 is grid row 4, which the next line confirms to be 80002 before any bill is asked
    // for.
    QTest::mouseClick(clients->viewport(), Qt::LeftButton, {},
                      clients->visualRect(clients->model()->index(3, 0)).center());
    ASSERT_EQ(clients->cell(0, clients->currentRow()), QStringLiteral("80002"));
    AgentChild<QDateEdit>(&panel, "dtpBillDayDate")->setDate(QDate(2024, 1, 5));
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnQueriBillReport"), Qt::LeftButton);
    auto* memo = AgentChild<QPlainTextEdit>(&panel, "mmoBillReport");
    ASSERT_TRUE(
        pumpEventsUntil([&] { return memo->toPlainText().contains(QStringLiteral("80002")); }));
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("200990.00")));
    const QString saved = folder.filePath(QStringLiteral("bill80002.txt"));
    // The file dialog is answered from this queue during the click, so the path has to be queued
    // first. The file is read straight after, without pumping events, because saving is finished
    // when the click returns.
    files->queueAnswer(saved);
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnSaveAs"), Qt::LeftButton);
    QFile savedFile(saved);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    // The file is opened in binary mode and decoded from GBK, so the test also fixes the encoding
    // and the \r\n line ends of the saved bill.
    EXPECT_TRUE(GbkText::toQString(savedFile.readAll().toStdString())
                    .contains(QStringLiteral("客户权益：               200990.00\r\n")));
    // Printed by the printing library of the program folder, from the host's bill file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELONTRA_PROGRAM_DIR "/Printer.so"),
                            folder.filePath(QStringLiteral("Printer.so"))));
    // The library has just been copied because the program folder is the temporary one, which
    // starts out empty. The PDF must exist as soon as the click returns.
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnPrintBill"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("80008/bill.pdf"))));
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnConfirmBill"), Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return memo->toPlainText().endsWith(QStringLiteral("80002：确认成功！"));
    })) << memo->toPlainText().toStdString();

    // A batch over the three verified clients; the logged-in agent's own is told to the host.
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnBatchConfirm"), Qt::LeftButton);
    // The whole text is compared, so the batch has to replace the bill and the earlier
    // confirmation in the memo, with one line per client in this order.
    const QString batch = QStringLiteral("80008：确认成功！\n80001：确认成功！\n80002：确认成功！");
    ASSERT_TRUE(pumpEventsUntil([&] { return memo->toPlainText() == batch; }))
        << memo->toPlainText().toStdString();
    const auto services = host.Services();
    // The count covers the whole session. A single one means that neither the earlier confirmation
    // of 80002 nor the other clients of the batch were reported to the host.
    EXPECT_EQ(std::count_if(services.begin(), services.end(),
                            [](const auto& s) { return s.first == PluginService::BillConfirmed; }),
              1);
    for (const auto& [code, text] : services)
        EXPECT_NE(code, PluginService::MessageLineError) << text;

    EXPECT_EQ(agent.unload(), 0);
    host.Join();
    peer.Stop();
    AppPaths::setProgramFolder(QString());
}

// Follows an order from entry through the preview to the members' books, first for a group, then
// for a single client. All members are verified here, unlike in the tests that skip 80003, so that
// each one gets its share.
TEST(AgentPluginWithPeer, AGroupOrderIsPreviewedSentOnceAndSplitAmongTheMembersBooks) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AppPaths::setProgramFolder(folder.path());
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    TestPeer peer(*PeerData::Load(PeerData::DefaultFile()));
    ASSERT_TRUE(peer.Start());
    DemoAgentWindow agent;
    agent.Open(peer);
    if (::testing::Test::HasFatalFailure())
        return;
    ForwardingHost& host = agent.host;
    QWidget& panel = agent.panel;
    // Keyboard focus takes effect in the active window, and the contract and the lots are typed
    // after setFocus.
    QApplication::setActiveWindow(&panel);
    const auto logged = [&](const char* text) {
        for (const auto& [code, line] : host.Services())
            if (code == PluginService::PluginMessage && line.find(text) != std::string::npos)
                return true;
        return false;
    };

    // 80003's outdated password is replaced by the right one: all three members verify.
    ASSERT_TRUE(VerifyAgentMembers(panel));

    // The copper group (by total, members' values 1, 2 and 3), 12 lots of cu2501.
    auto* target = AgentChild<QComboBox>(&panel, "cbbGroupList");
    // The space after the number keeps a group such as 20 from matching. If nothing matches, the
    // index is -1 and the check of the text below fails.
    target->setCurrentIndex(target->findText(QStringLiteral("2 "), Qt::MatchStartsWith));
    ASSERT_EQ(target->currentText(), QStringLiteral("2 铜组"));
    auto* code = AgentChild<QComboBox>(&panel, "cbbEntrustCode");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("cu2501"));
    QTest::keyClick(code, Qt::Key_Return);
    auto* price = AgentChild<QLineEdit>(&panel, "edtEntrustPrice");
    // The price is not typed for this order. It fills in by itself after the contract is entered,
    // and ordering before that would go out without one.
    ASSERT_TRUE(pumpEventsUntil([&] { return !price->text().isEmpty(); }));
    auto* lots = AgentChild<QLineEdit>(&panel, "edtEntrustAmount");
    lots->setFocus();
    QTest::keyClicks(lots, QStringLiteral("12"));
    QTest::mouseClick(AgentChild<QCheckBox>(&panel, "chkShowDetail"), Qt::LeftButton);

    std::vector<QStringList> previewRows;
    WhenShown(QStringLiteral("frmEntrustDetail"), [&](QWidget* preview) {
        auto* grid = AgentChild<StringGrid>(preview, "AdvGridDetail");
        // The preview fills in as the price checks are answered, so the script waits for the
        // header and three members, and for the last member's fourth column, before it reads and
        // confirms. A timeout is not asserted here; it shows in the comparison of the rows after
        // the order.
        pumpEventsUntil([&] { return grid->rowCount() == 4 && !grid->cell(3, 3).isEmpty(); });
        for (int r = 1; r < grid->rowCount(); ++r)
            previewRows.push_back({grid->cell(0, r), grid->cell(1, r), grid->cell(2, r)});
        QTest::mouseClick(AgentChild<QPushButton>(preview, "btn1"), Qt::LeftButton);
    });
    // Marks where the order begins in the peer's record, so that requests from loading and
    // verification are not counted below.
    const std::size_t before = peer.Received().size();
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnEntrust"), Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] { return logged("代理委托下单成功！"); }));
    // The 12 lots are split by the members' values 1, 2 and 3, which add up to 6: 12 × 1/6 = 2, 12
    // × 2/6 = 4 and 12 × 3/6 = 6.
    EXPECT_EQ(previewRows, (std::vector<QStringList>{
                               {"80001", "2", "20"}, {"80002", "4", "20"}, {"80003", "6", "20"}}));
    // One price check per member, then one group order.
    std::vector<std::string> asked;
    int groupOrders = 0;
    const auto requests = peer.Received();
    for (std::size_t i = before; i < requests.size(); ++i) {
        if (requests[i].functionNo == 1003)
            asked.push_back(requests[i].fields.at("fund_account"));
        groupOrders += requests[i].functionNo == 1026 ? 1 : 0;
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"80001", "80002", "80003"}));
    EXPECT_EQ(groupOrders, 1);
    ASSERT_EQ(peer.Agents().Batches().size(), 1u);
    const auto& batch = peer.Agents().Batches()[0];
    EXPECT_EQ(batch.groupNo, 2);
    EXPECT_EQ(batch.baseType, 2);
    EXPECT_EQ(batch.lots, 12);
    ASSERT_EQ(batch.entrusts.size(), 3u);
    const std::pair<const char*, long long> shares[] = {{"80001", 2}, {"80002", 4}, {"80003", 6}};
    // The orders of the agent's batches, beside those of the day's records.
    const auto batchOrders = [&](const char* account) {
        std::vector<PeerOrderBook::Entrust> orders;
        for (const auto& entrust : peer.Orders().Entrusts(account))
            if (entrust.batchNo > 0)
                orders.push_back(entrust);
        return orders;
    };
    for (const auto& [account, share] : shares) {
        const auto book = batchOrders(account);
        ASSERT_EQ(book.size(), 1u) << account;
        EXPECT_EQ(book[0].code, "cu2501");
        EXPECT_EQ(book[0].lots, share) << account;
    }

    // One client's order: 80002, 1 lot, with its own preview row.
    QTest::mouseClick(AgentChild<QRadioButton>(&panel, "rbPersonal"), Qt::LeftButton);
    // Choosing the personal mode has filled the list with clients, so 80002 can be found there
    // now. The detail box is still ticked, so a preview opens again and needs its own script.
    target->setCurrentIndex(target->findText(QStringLiteral("80002"), Qt::MatchStartsWith));
    price->setText(QStringLiteral("75000"));
    lots->setText(QStringLiteral("1"));
    WhenShown(QStringLiteral("frmEntrustDetail"), [&](QWidget* preview) {
        QTest::mouseClick(AgentChild<QPushButton>(preview, "btn1"), Qt::LeftButton);
    });
    QTest::mouseClick(AgentChild<QPushButton>(&panel, "btnEntrust"), Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] { return peer.Agents().Batches().size() == 2; }));
    // An order for a single client carries group number 0. In the books, 80002 now has two batch
    // orders, while 80001 keeps the one from the group order.
    EXPECT_EQ(peer.Agents().Batches()[1].groupNo, 0);
    EXPECT_EQ(batchOrders("80002").size(), 2u);
    EXPECT_EQ(batchOrders("80001").size(), 1u);
    for (const auto& [code_, text] : host.Services())
        EXPECT_EQ(text.find("失败"), std::string::npos) << text;

    EXPECT_EQ(agent.unload(), 0);
    host.Join();
    peer.Stop();
    AppPaths::setProgramFolder(QString());
}
