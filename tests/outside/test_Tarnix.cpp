/*
 * Loads the Tarnix library at run time and checks its tunnel against real proxy servers, a
 * scripted one and plain echo servers. The fixture obtains a fresh tunnel for each test;
 * StartTunnel then returns a local port, and a client connecting there should reach the target
 * through the proxy. Errors appear at two points: bad arguments and unreachable proxies as
 * negative results of StartTunnel, a failed negotiation as the end of the client's connection.
 * Tests that need an installed proxy are skipped without it.
 */
#include <memory>
#include <string>

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ProxyTestServers.h"
#include "ScriptedProxy.h"
#include "TarnixProxy.h"

namespace {

struct LibraryCloser {
    void operator()(void* handle) const { ::dlclose(handle); }
};
struct TunnelReleaser {
    void operator()(TProxyTunnel* tunnel) const { tunnel->Release(); }
};
using TunnelPtr = std::unique_ptr<TProxyTunnel, TunnelReleaser>;

// The library is loaded the way the login dialog loads it: by its full path.
class TarnixTest : public ::testing::Test {
protected:
    // Each step needs the one before it: library, entry point, class description, tunnel. A failed
    // assertion here keeps the test body from running, so the bodies use tunnel_ without checking
    // it.
    void SetUp() override {
        // RTLD_NOW resolves all functions at load, so a missing symbol fails here with a message
        // and not in the middle of a test.
        library_.reset(::dlopen(VELONTRA_PROGRAM_DIR "/Tarnix.so", RTLD_NOW | RTLD_LOCAL));
        ASSERT_TRUE(library_) << ::dlerror();
        auto reg = reinterpret_cast<RegProxyFunc>(::dlsym(library_.get(), "RegProxy"));
        ASSERT_NE(reg, nullptr);
        const TProxyClass* proxyClass = reg();
        ASSERT_NE(proxyClass, nullptr);
        tunnel_.reset(proxyClass->Create());
        ASSERT_TRUE(tunnel_);
    }
    // The tunnel's code lives in the library, so it must be released before the library is
    // unloaded. The order of the two members gives the same sequence on destruction.
    void TearDown() override { tunnel_.reset(); }

    std::unique_ptr<void, LibraryCloser> library_;
    TunnelPtr tunnel_;
};

// Owns one descriptor and closes it on leaving the scope. It may be given -1 from a failed
// connection, which valid() reports, so tests check that before sending.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool valid() const { return fd_ >= 0; }
    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Reads until `count` bytes came, the peer ended or 5 s passed without a byte.
    std::string receive(std::size_t count) {
        std::string out;
        char buffer[1024];
        while (out.size() < count) {
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, 5000) != 1)
                break;
            const ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, count - out.size()), 0);
            if (got <= 0)
                break;
            out.append(buffer, static_cast<std::size_t>(got));
        }
        return out;
    }
    // True for an orderly end as well as a reset, since recv gives 0 or -1. A byte that arrives,
    // or 5 s of silence, makes it false, so it also proves that nothing was passed on before the
    // end.
    bool endedByPeer() {
        pollfd pfd{fd_, POLLIN, 0};
        char byte;
        return ::poll(&pfd, 1, 5000) == 1 && ::recv(fd_, &byte, 1, 0) <= 0;
    }

private:
    int fd_;
};

void expectEchoThrough(int localPort) {
    Socket client(connectLoopback(localPort));
    ASSERT_TRUE(client.valid());
    client.send("quenlor-ping");
    // The 12 characters sent come back behind the 5 of "echo:", hence 17.
    EXPECT_EQ(client.receive(17), "echo:quenlor-ping");
    client.send(std::string(20000, 'x'));
    // The prefix is expected just once per connection, so these 20000 bytes return unchanged. They
    // exceed the 1024-byte buffer and need at least 20 reads, which tests the tunnel with more
    // than one small piece.
    EXPECT_EQ(client.receive(20000), std::string(20000, 'x'));
}

// One proxy set-up for the parameterised test: which server to run, which protocol to ask the
// tunnel for, and how the target is named.
struct ProxyCase {
    const char* name;
    ProxyServerProcess::Kind kind;
    int type;
    const char* targetHost;
};

// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the raw bytes of the struct.
void PrintTo(const ProxyCase& c, std::ostream* os) {
    *os << c.name;
}

class TarnixThroughProxy : public TarnixTest, public ::testing::WithParamInterface<ProxyCase> {};

} // namespace

TEST_P(TarnixThroughProxy, CarriesBothWaysOnAFreeLocalPort) {
    const ProxyCase& c = GetParam();
    if (ProxyServerProcess::binary(c.kind).empty())
        GTEST_SKIP() << "proxy server not installed";
    ProxyServerProcess proxy(c.kind);
    ASSERT_TRUE(proxy.running());
    EchoServer target;

    // The null user and password ask for a tunnel without a login.
    const int localPort = tunnel_->StartTunnel("127.0.0.1", proxy.port(), c.targetHost,
                                               target.port(), nullptr, nullptr, c.type);
    ASSERT_GT(localPort, 0);
    // The local port must be the tunnel's own; if it were the proxy's or the target's, the echo
    // could succeed without passing through the tunnel.
    EXPECT_NE(localPort, proxy.port());
    EXPECT_NE(localPort, target.port());
    expectEchoThrough(localPort);
    // One tunnel serves one connection after another.
    expectEchoThrough(localPort);
    tunnel_->StopTunnel();
    // After the stop nothing may listen on the local port any more, so a new connection has to
    // fail.
    EXPECT_EQ(connectLoopback(localPort), -1);
}

// SOCKS5 appears twice, with the target given as an address and as a name. The lambda turns the
// name field into the test's suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Proxies, TarnixThroughProxy,
    ::testing::Values(
        ProxyCase{"Socks4", ProxyServerProcess::Kind::Dante, TARNIX_SOCKS4, "127.0.0.1"},
        ProxyCase{"Socks5", ProxyServerProcess::Kind::Dante, TARNIX_SOCKS5, "127.0.0.1"},
        ProxyCase{"Socks5ByName", ProxyServerProcess::Kind::Dante, TARNIX_SOCKS5, "localhost"},
        ProxyCase{"Http", ProxyServerProcess::Kind::TinyProxy, TARNIX_HTTP, "127.0.0.1"}),
    [](const ::testing::TestParamInfo<ProxyCase>& info) { return std::string(info.param.name); });

TEST_F(TarnixTest, HttpProxyWithBasicAuthentication) {
    if (ProxyServerProcess::binary(ProxyServerProcess::Kind::TinyProxy).empty())
        GTEST_SKIP() << "proxy server not installed";
    ProxyServerProcess proxy(ProxyServerProcess::Kind::TinyProxy, "alice", "s3cret");
    ASSERT_TRUE(proxy.running());
    EchoServer target;

    const int localPort = tunnel_->StartTunnel("127.0.0.1", proxy.port(), "127.0.0.1",
                                               target.port(), "alice", "s3cret", TARNIX_HTTP);
    ASSERT_GT(localPort, 0);
    expectEchoThrough(localPort);

    // A refused login at the proxy ends the local connection without a byte of the proxy's answer.
    const int refusedPort = tunnel_->StartTunnel("127.0.0.1", proxy.port(), "127.0.0.1",
                                                 target.port(), "alice", "wrong", TARNIX_HTTP);
    // Starting succeeds even with the wrong password; the refusal shows up only once a client
    // connects.
    ASSERT_GT(refusedPort, 0);
    Socket client(connectLoopback(refusedPort));
    ASSERT_TRUE(client.valid());
    client.send("ping");
    EXPECT_TRUE(client.endedByPeer());
}

TEST_F(TarnixTest, FailuresAreNegative) {
    // A live listener serves as proxy address in most rows, so a rejected argument is the only
    // thing wrong there and not an unreachable host.
    EchoServer target;
    // Nothing is expected to listen here, which gives the unreachable case. The other rows fail on
    // an unknown host name, a proxy port of 0, a target port of 70000 (beyond 65535), an
    // unsupported type, a user without a password, or a null host.
    const int closedPort = freeLoopbackPort();
    struct Case {
        const char* proxyHost;
        int proxyPort;
        int targetPort;
        const char* user;
        const char* password;
        int type;
        int expected;
    } cases[] = {
        {"127.0.0.1", closedPort, target.port(), nullptr, nullptr, TARNIX_SOCKS5,
         TARNIX_PROXY_UNREACHABLE},
        {"no-such-host.invalid", 1080, target.port(), nullptr, nullptr, TARNIX_SOCKS5,
         TARNIX_PROXY_NOT_FOUND},
        {"127.0.0.1", 0, target.port(), nullptr, nullptr, TARNIX_SOCKS5, TARNIX_BAD_ARGUMENT},
        {"127.0.0.1", target.port(), 70000, nullptr, nullptr, TARNIX_SOCKS5, TARNIX_BAD_ARGUMENT},
        {"127.0.0.1", target.port(), target.port(), nullptr, nullptr, 3, TARNIX_BAD_ARGUMENT},
        {"127.0.0.1", target.port(), target.port(), "user", nullptr, TARNIX_HTTP,
         TARNIX_BAD_ARGUMENT},
        {nullptr, target.port(), target.port(), nullptr, nullptr, TARNIX_HTTP, TARNIX_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(tunnel_->StartTunnel(c.proxyHost, c.proxyPort, "127.0.0.1", c.targetPort, c.user,
                                       c.password, c.type),
                  c.expected);
    }
}

TEST_F(TarnixTest, AnHttpProxyHeadThatNeverEndsEndsTheConnection) {
    // Past the longest head a proxy may send, the rest would be taken for the tunnel.
    EchoServer target;
    const std::string where = "127.0.0.1:" + std::to_string(target.port());
    // The script expects the exact CONNECT request. Its reply is a 17-byte status line and 9000
    // letters with no blank line, so the head is still open after 9017 bytes. Relay port 0 means
    // there is no target behind this proxy.
    ScriptedProxy proxy({{"CONNECT " + where + " HTTP/1.1\r\nHost: " + where + "\r\n\r\n",
                          "HTTP/1.1 200 OK\r\n" + std::string(9000, 'x')}},
                        0);
    const int localPort = tunnel_->StartTunnel("127.0.0.1", proxy.port(), "127.0.0.1",
                                               target.port(), nullptr, nullptr, TARNIX_HTTP);
    ASSERT_GT(localPort, 0);
    Socket client(connectLoopback(localPort));
    ASSERT_TRUE(client.valid());
    // A single x handed on to the client would make this false.
    EXPECT_TRUE(client.endedByPeer());
}

TEST_F(TarnixTest, AProxyThatIsNoProxyEndsTheConnection) {
    // The echo server answers the SOCKS5 greeting with "echo:", which no proxy would.
    EchoServer notAProxy;
    EchoServer target;
    // Stopping a tunnel that never ran does nothing, however often.
    tunnel_->StopTunnel();
    // The start below uses the same tunnel, so these early stops must not leave it unusable
    // either.
    tunnel_->StopTunnel();
    const int localPort = tunnel_->StartTunnel("127.0.0.1", notAProxy.port(), "127.0.0.1",
                                               target.port(), nullptr, nullptr, TARNIX_SOCKS5);
    // The supposed proxy accepts connections, so the start succeeds; the wrong greeting matters
    // only when a client's link is negotiated.
    ASSERT_GT(localPort, 0);
    Socket client(connectLoopback(localPort));
    ASSERT_TRUE(client.valid());
    EXPECT_TRUE(client.endedByPeer());
}
