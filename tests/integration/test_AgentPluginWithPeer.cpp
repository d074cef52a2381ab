#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppPaths.h"
#include "DynamicLibrary.h"
#include "FixedText.h"
#include "GbkText.h"
#include "PeerData.h"
#include "PluginHostCodes.h"
#include "PluginInterface.h"
#include "PluginUserInfo.h"
#include "TDLLInitParam.h"
#include "TestPeer.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"

namespace {

constexpr int kPatienceMs = 10000; // an upper bound for loopback answers, not a measurement

bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kPatienceMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The check value the peer accepts for its trading date.
std::string ValidCheck(const std::string& date) {
    std::string check = "02";
    for (const char c : date)
        check += std::string("00") + c;
    return check + "7";
}

// A host that carries the plug-in's requests to the peer over a trade link of its own and
// hands each answer back through DllModuleDeal from another thread, as the host's kit
// thread does; host services are recorded.
class ForwardingHost {
public:
    ~ForwardingHost() { Join(); }

    bool Connect(std::uint16_t port, const std::string& account) {
        auto config = Z4Ptr<IConfigInterface>::adopt(NewConfig());
        config->SetTextValue("z4sdk", "servers", ("127.0.0.1:" + std::to_string(port)).c_str());
        config->SetTextValue("z4sdk", "login_name", (account + "_H_4711").c_str());
        link_ = Z4Ptr<IConnectionInterface>::adopt(NewConnection(config.get()));
        return link_->OpenLink(5000) == 0;
    }

    static void Callback(void* context, void* data, std::intptr_t length, std::int32_t code,
                         std::intptr_t flag) {
        static_cast<ForwardingHost*>(context)->Serve(data, length, code, flag);
    }

    std::vector<std::pair<int, std::string>> Services() {
        std::lock_guard guard(lock_);
        return services_;
    }
    void Join() {
        for (std::thread& thread : answerers_)
            thread.join();
        answerers_.clear();
    }

    DllModuleDealFunc deal = nullptr;

private:
    void Serve(void* data, std::intptr_t length, std::int32_t code, std::intptr_t flag) {
        if (code < 0) {
            std::string text;
            if (data && length > 0 && code != PluginService::EventSound)
                text = GbkText::toUtf8(std::string(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(length)));
            std::lock_guard guard(lock_);
            services_.emplace_back(code, text);
            return;
        }
        auto message = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        message->PrepareRequest(Z4_PACKET_REQUEST, code);
        message->ItemByTag(8)->SetItemRaw(data, static_cast<int>(length));
        int size = 0;
        const void* bytes = message->PacketBytes(&size);
        const int handle = link_->SendPacket(bytes, size, Z4_SEND_WAIT_ANSWER);
        void* answer = nullptr;
        int answerLength = 0;
        if (handle <= 0 || link_->ReceivePacket(handle, &answer, &answerLength, 5000, 0) != 0)
            return;
        auto received = Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
        received->LoadPacket(answer, answerLength);
        const int returnCode = received->ItemByTag(7)->ItemInt(0);
        int bodyLength = 0;
        const void* body = received->ItemByTag(8)->ItemRaw(&bodyLength, 0);
        std::string copy(static_cast<const char*>(body), static_cast<std::size_t>(bodyLength));
        if (flag == 0) {
            deal(copy.data(), bodyLength, code, returnCode);
            return;
        }
        answerers_.emplace_back([this, copy, code, returnCode]() mutable {
            deal(copy.data(), static_cast<std::intptr_t>(copy.size()), code, returnCode);
        });
    }

    Z4Ptr<IConnectionInterface> link_;
    std::vector<std::thread> answerers_; // UI thread only
    std::mutex lock_;                    // guards services_
    std::vector<std::pair<int, std::string>> services_;
};

TEST(AgentPluginWithPeer, TheDemoAgentsWindowLoadsItsGroupsAndClientsFromThePeer) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AppPaths::setProgramFolder(folder.path());
    TestPeer peer(*PeerData::Load(PeerData::DefaultFile()));
    ASSERT_TRUE(peer.Start());

    DynamicLibrary library;
    ASSERT_TRUE(library.load(QStringLiteral(VELONTRA_PROGRAM_DIR "/c_sorbane.so")));
    const auto load = library.function<LoadDLLModuleFunc>(kLoadDLLModuleExport);
    const auto unload = library.function<UnLoadDLLModuleFunc>(kUnLoadDLLModuleExport);
    const auto reg = library.function<RegSendCallFunc>(kRegSendCallExport);
    ForwardingHost host;
    host.deal = library.function<DllModuleDealFunc>(kDllModuleDealExport);
    ASSERT_TRUE(load && unload && reg && host.deal);
    ASSERT_TRUE(host.Connect(peer.TradePort(), "80008"));

    PluginUserInfo user{};
    FixedText::write(user.fundAccount, "80008");
    FixedText::write(user.password, "888888");
    FixedText::write(user.opStation, "PEER01;001122AABBCC");
    TDLLInitParam settings{};
    FixedText::write(settings.check_field, ValidCheck("20240105"));
    QWidget panel;
    panel.resize(945, 448);
    panel.show();
    ASSERT_TRUE(reg(&ForwardingHost::Callback, &host));
    char channel[] = "7";
    host.deal(channel, 0, PluginCommand::OrderChannel, 0);
    ASSERT_NE(load(&panel, kModuleCombineEntrust, &user, &settings), 0u);

    auto* log = panel.findChild<QPlainTextEdit*>(QStringLiteral("mmoLog"));
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(runUntil([&] {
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
    EXPECT_TRUE(host.Services().empty()); // nothing went wrong on the way

    EXPECT_EQ(unload(), 0);
    host.Join();
    peer.Stop();
    AppPaths::setProgramFolder(QString());
}

} // namespace
