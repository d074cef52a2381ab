/*
 * Checks the sender that passes client events to a log server: which order answers turn into a
 * report text, how a report is laid out in bytes, and what reaches a real socket on the loopback
 * address. FailedAnswer packs the answers that the text test and the no-site test feed in.
 * OneShotSite plays the server on a thread of its own. Its Received() returns only once the sender
 * has closed the connection, so the socket test compares a finished stream with BuildReport's
 * result.
 */
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "CodecSettings.h"
#include "GbkText.h"
#include "TServerLogThreadProc.h"
#include "TextScrambler.h"

namespace {

// The packed bytes are copied out by length, so zero bytes inside them survive and the result
// outlives the packer.
std::string FailedAnswer(TBizFormat format, const std::string& errorNo, const std::string& info) {
    const auto packer = CreateBizPacker(format);
    packer->BeginPack();
    packer->AddStrField("error_no", 20);
    packer->AddStrField("error_info", 255);
    packer->SetValue("error_no", BizValue(errorNo));
    packer->SetValue("error_info", BizValue(info));
    packer->EndPack();
    return std::string(packer->GetBuffer(), packer->GetLength());
}

TEST(TServerLogThreadProc, FailedOrderTextsByFunctionAndReturnCode) {
    // Both texts carry line breaks that must be gone from the report: "line\none" is expected back
    // as "lineone".
    const std::string f1 = FailedAnswer(TBizFormat::Format1, "6", "资金不足\r\n请入金");
    const std::string f2 = FailedAnswer(TBizFormat::Format2, "7", "line\none");
    struct Case {
        const std::string* body;
        int functionNo;
        int returnCode;
        const char* expected; // nullptr: not reported
    };
    // The function number and the return code decide together: 1005 yields nothing even with -1,
    // and 1004 yields nothing with 0, while a positive code such as 2 counts as a failure like a
    // negative one.
    const Case cases[] = {
        {&f1, 1004, -1, "委托失败[功能号:1004][错误号:6]资金不足请入金"},
        {&f1, 1026, 2, "委托失败[功能号:1026][错误号:6]资金不足请入金"},
        {&f2, 1055, -3, "委托失败[功能号:1055][错误号:7]lineone"},
        {&f1, 1005, -1, nullptr},
        {&f1, 1004, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.functionNo);
        const auto text = TServerLogThreadProc::FailedOrderText(
            c.body->data(), static_cast<int>(c.body->size()), c.functionNo, c.returnCode);
        if (c.expected) {
            // Stops here when there is no text, because the next line dereferences it.
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, c.expected);
        } else {
            EXPECT_FALSE(text);
        }
    }
}

TEST(TServerLogThreadProc, ReportIsTheHeaderAndTheScrambledFields) {
    const auto message =
        TServerLogThreadProc::BuildReport({"C01", "8001", "6.1.4.300"}, "客户退出");
    ASSERT_TRUE(message);
    // Only the event text needs converting to GBK; the other fields are plain ASCII. A bar follows
    // the last field too.
    const std::string plain = "C01|8001|6.1.4.300|S|" + GbkText::fromUtf8("客户退出") + "|";
    const std::string body = TextScrambler::encode(plain, CodecSettings::scrambler());
    // The explicit length covers seven letters and two raw bytes.
    std::string header("quenlor\x45\x07", 9);
    // The length counts the scrambled body, not the plain text, low byte first: 300 bytes (0x012C)
    // would give 0x2C, then 0x01.
    header += static_cast<char>(body.size() & 0xFF);
    header += static_cast<char>(body.size() >> 8);
    EXPECT_EQ(*message, header + body);
}

// A site that accepts one connection and reads until the sender closes.
class OneShotSite {
public:
    // No port is set before the bind, so the system picks a free one and getsockname reads it
    // back. The socket already listens when the constructor returns, so a sender may connect
    // before the thread reaches accept.
    OneShotSite() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 1);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        reader_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            char buffer[4096];
            ssize_t got;
            while ((got = ::recv(client, buffer, sizeof buffer, 0)) > 0)
                received_.append(buffer, static_cast<std::size_t>(got));
            ::close(client);
        });
    }
    // The thread uses fd_, so it is joined before the socket is closed. The join waits for a
    // connection to come and end.
    ~OneShotSite() {
        if (reader_.joinable())
            reader_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }
    // The join makes received_ readable without a lock. Call it once: a second join would throw.
    std::string Received() {
        reader_.join();
        return received_;
    }

private:
    int fd_;
    std::uint16_t port_ = 0;
    std::thread reader_;
    std::string received_;
};

TEST(TServerLogThreadProc, SendsTheWholeReportAsOrdinaryDataToTheSiteTakenOnce) {
    OneShotSite site;
    int asked = 0;
    // Captured by reference, so that the test can change what the site callback answers.
    std::uint16_t port = site.port();
    TServerLogThreadProc sender(
        [&]() -> std::optional<ServerLogSite> {
            ++asked;
            return ServerLogSite{"127.0.0.1", port};
        },
        [] {
            return ServerLogIdentity{"C01", "8001", "1.0.0.0"};
        });
    sender.SetCurrentSite();
    port = 1; // a later change of site does not move the sender
    sender.SetCurrentSite();
    // The second call did ask again, so the unchanged port below comes from the sender keeping its
    // first site.
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(sender.Site());
    EXPECT_EQ(sender.Site()->port, site.port());
    sender.AddServerLog("连接交易服务器成功");
    // Waits for the whole report before stop(), so the result does not depend on what stop() does
    // with queued reports.
    const std::string received = site.Received();
    sender.stop();
    EXPECT_EQ(received,
              *TServerLogThreadProc::BuildReport({"C01", "8001", "1.0.0.0"}, "连接交易服务器成功"));
}

TEST(TServerLogThreadProc, WithoutASiteReportsAreDropped) {
    TServerLogThreadProc sender([] { return std::optional<ServerLogSite>(); }, {});
    // This answer with 1004 and -1 would give a report text, so the missing site is the only
    // reason left to drop it.
    const std::string answer = FailedAnswer(TBizFormat::Format1, "6", "x");
    sender.CheckAnswer(answer.data(), static_cast<int>(answer.size()), 1004, -1);
    sender.stop();
    EXPECT_FALSE(sender.HasSite());
}

} // namespace
