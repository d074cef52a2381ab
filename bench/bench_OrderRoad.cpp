#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "BizPacket.h"
#include "EntrustSender.h"
#include "FixedText.h"
#include "IEntrustSendHost.h"
#include "ITradeLink.h"
#include "LinkSide.h"
#include "OrderPanelValidator.h"
#include "TFuturesZ4Comm.h"
#include "TPreParePack.h"
#include "Z4Ptr.h"
#include "Z4SDK.h"
#include "Z4Server.h"

// One order from the validated panel to the middleware packet handed to the
// socket (validation, head, order text, packing, message, log entry), beside the
// bare packing of the same request 1004. The link object has no connection, so
// the packet is built in full and goes no further. Then the same with the link
// connected to a loopback server that takes the requests and answers none, so the
// bytes reach the socket, beside the bare packing and a plain write of its bytes
// to a loopback socket.

namespace {

class BenchHost : public ISessionRecord,
                  public IWindowMessages,
                  public ILoginAnswerHost,
                  public ILoginRefusal,
                  public IStartupAnswerHost,
                  public IMarginAnswerHost,
                  public IAnswerTargets,
                  public IOrderAnswerTargets,
                  public ILinkSettings,
                  public ILinkEvents,
                  public ILinkStates,
                  public IOrderNumbers,
                  public IEntrustSendHost,
                  public ITradeLink {
public:
    BenchHost() : comm(LinkSide::Of(*this)) {
        FixedText::write(user.fundAccount, "10012345");
        FixedText::write(user.password, "123456");
        FixedText::write(user.opStation, "200.1.2.3;0A1B2C3D4E5F");
    }

    // The link's roles: what the packing reads.
    std::string OrderChannelCode() const override { return "7"; }
    std::string CheckValue() const override { return "8249560317"; }
    void SetCheckValue(const std::string&) override {}
    std::string LoginType() const override { return "1"; }
    std::string UnionAuthId() const override { return std::string(); }
    std::string OperatorText(OperatorField field) const override {
        return field == OperatorField::BranchNo ? "12" : std::string();
    }
    void SetOperatorText(OperatorField, const std::string&) override {}
    bool OperatorFlagSet(OperatorFlag) const override { return false; }
    void SetOperatorFlag(OperatorFlag, bool) override {}
    std::uint16_t TradePort() const override { return 0; }
    std::uint16_t PushPort() const override { return 0; }
    PluginUserInfo& UserInfo() override { return user; }
    void PostWindowMessage(std::int64_t, unsigned, std::intptr_t, std::intptr_t) override {}
    void PostToMainWindow(unsigned, std::intptr_t, std::intptr_t) override {}
    std::intptr_t MessageTag() const override { return 0; }
    void ShowReturnMessage(int, const QString&) override {}
    bool IsLinkUp(int) const override { return true; }
    void SetLoggedIn(bool) override {}
    void SetLoginErrorText(const QString&) override {}
    void AppendTradingCode(const TradingCodeEntry&) override {}
    void AppendMarginLine(const std::string&) override {}
    void QueryMarginSettings(const std::string&) override {}
    void SetExchangeClockOffset(int, std::int64_t) override {}
    int LocalMillisecondsOfDay() const override { return 0; }
    void OpenCfmmcBill(bool) override {}
    void ShowSystemMessages() override {}
    void AutoQueryBill() override {}
    void SetBillCalendarDate(const QDate&) override {}
    void ShowUnionAuthError(const QString&, bool) override {}
    void HandleUnionAuthAnswer(TBizUnpacker&) override {}
    void OnPasswordChanged(bool, const QString&) override {}
    void ShowFundPassCheck(bool) override {}
    void btnRefreshClick() override {}
    std::string PendingIdentityText() const override { return std::string(); }
    void EnqueueAnswer(const std::string&, int, int) override {}
    void LinkStateChanged(bool, bool) override {}
    TFuturesZ4Comm* TradeLinkObject() override { return &comm; }
    TFuturesZ4Comm* PushLinkObject() override { return nullptr; }
    void EntrustAnswered(int, int) override {} // the bench follows no order up

    // IEntrustSendHost
    void FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                       char (&opStation)[40]) const override {
        std::memcpy(fundAccount, user.fundAccount, sizeof fundAccount);
        std::memcpy(password, user.password, sizeof password);
        std::memcpy(opStation, user.opStation, sizeof opStation);
    }
    bool ConfirmEntrustSet() const override { return false; }
    bool ReverseModeActive() const override { return false; }
    ITradeLink* TradeLinkNow() override { return this; }
    // Without a connection the link refuses every request after building it in full.
    bool PlaceEntrust(const OrderInput& record, int*, const std::string&) override {
        refused += comm.PlaceEntrust(record) ? 0 : 1;
        return true;
    }
    bool PlaceArbitEntrust(const ArbitOrderInput&, const std::string&) override { return true; }
    void OrderPlaced(const OrderInput&, int) override {}
    void AfterRequestHook(int) override {}
    void WriteEntrustLog(const std::string& entry) override {
        benchmark::DoNotOptimize(entry.data());
    }

    PluginUserInfo user{};
    TFuturesZ4Comm comm;
    long refused = 0;
};

OrderPanelInput Panel() {
    OrderPanelInput panel;
    panel.codeText = QStringLiteral("cu2605");
    panel.exchangeHint = QStringLiteral("F3");
    panel.tradingCodeText = QStringLiteral("01234567");
    panel.bsText = QStringLiteral("1 买入");
    panel.kpText = QStringLiteral("1 开仓");
    panel.priceText = QStringLiteral("72350.5");
    panel.lotsText = QStringLiteral("3");
    panel.upLimitText = QStringLiteral("76000");
    panel.downLimitText = QStringLiteral("68000");
    return panel;
}

void BM_OrderRoad_PanelToPacket(benchmark::State& state) {
    BenchHost host;
    EntrustSender sender(host);
    const OrderPanelInput panel = Panel();
    for (auto _ : state) {
        const OrderPanelVerdict verdict = OrderPanelValidator::Validate(panel);
        benchmark::DoNotOptimize(sender.SendEntrust(verdict.record, 0));
    }
}
BENCHMARK(BM_OrderRoad_PanelToPacket);

// The panel's order with its head filled in, packed again and again by one packer.
struct BareOrder {
    BareOrder() : record(OrderPanelValidator::Validate(Panel()).record) {
        host.FillOrderHead(record.fund_account, record.password, record.op_station);
    }
    void pack() {
        TPreParePack::PackPlaceEntrust(*packer, TFuturesZ4Comm::HeadOf(host, host), record);
    }

    BenchHost host;
    OrderInput record;
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
};

// Baseline: the bare packing of the same request.
void BM_OrderRoad_PackOnly(benchmark::State& state) {
    BareOrder order;
    for (auto _ : state) {
        order.pack();
        benchmark::DoNotOptimize(order.packer->GetBuffer());
    }
}
BENCHMARK(BM_OrderRoad_PackOnly);

// A loopback server of the kit that counts the requests and answers none.
struct SinkServer {
    SinkServer() {
        server.setMessageHandler([this](Z4LinkId, std::uint32_t, std::string_view) {
            received.fetch_add(1, std::memory_order_relaxed);
        });
        ok = server.start() == 0;
    }
    Z4Server server;
    std::atomic<long> received{0};
    bool ok = false;
};

void BM_OrderRoad_PanelToSocket(benchmark::State& state) {
    SinkServer sink;
    BenchHost host;
    host.comm.ConfigureTrade({"127.0.0.1", sink.server.port(), "10012345", "none", "", "", ""},
                             LinkProxy{});
    host.comm.NewTradeLink();
    if (!sink.ok || host.comm.ConnectTrade() != 0) {
        state.SkipWithError("no link to the loopback server");
        return;
    }
    EntrustSender sender(host);
    const OrderPanelInput panel = Panel();
    for (auto _ : state) {
        const OrderPanelVerdict verdict = OrderPanelValidator::Validate(panel);
        benchmark::DoNotOptimize(sender.SendEntrust(verdict.record, 0));
    }
    if (host.refused > 0)
        state.SkipWithError("the link refused requests");
}
BENCHMARK(BM_OrderRoad_PanelToSocket);

// Baseline: the bare packing of the same request and one plain write of its bytes to
// a loopback socket whose other end reads everything.
void BM_OrderRoad_PackAndWrite(benchmark::State& state) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int server = ::accept(listener, nullptr, nullptr);
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::thread drain([server] {
        char buffer[65536];
        while (::recv(server, buffer, sizeof buffer, 0) > 0) {
        }
    });
    BareOrder order;
    for (auto _ : state) {
        order.pack();
        if (::send(client, order.packer->GetBuffer(), order.packer->GetLength(), MSG_NOSIGNAL) <
            0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    ::shutdown(client, SHUT_RDWR);
    drain.join();
    ::close(client);
    ::close(server);
    ::close(listener);
}
BENCHMARK(BM_OrderRoad_PackAndWrite);

} // namespace

// The translation looks for the language library beside the program, which needs
// the application object.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
