// The login site's answer to the server switch, read by the switcher on its own
// thread: gathered until complete, decompressed into the switch's smaller
// buffer, gated, and the servers it names moved into the main window.
// Input: the bytes the site sends before it closes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <QCoreApplication>

#include "FuzzQt.h"
#include "ILinkServers.h"
#include "IReconnectLinks.h"
#include "IReconnectReport.h"
#include "IServerSwitchHost.h"
#include "LoopbackSite.h"
#include "TChangeLoginServerProessThread.h"

namespace {

// The main window as the switcher sees it: both links down, the servers it is
// given kept, everything else a no-op.
class SwitchHost final : public IReconnectLinks,
                         public IReconnectReport,
                         public ILinkServers,
                         public IServerSwitchHost {
public:
    bool IsLinkUp(int) const override { return false; }
    TFuturesZ4Comm* TradeLinkObject() override { return nullptr; }
    TFuturesZ4Comm* PushLinkObject() override { return nullptr; }
    void SetLinkIcon(int, bool) override {}
    void ShowReturnMessage(int, const QString&) override {}
    void WriteLog(int, const QString&) override {}
    Server CurrentServer(int link) const override { return servers_[link == PushLink]; }
    void SetServer(int link, const Server& server) override { servers_[link == PushLink] = server; }
    LinkEndpoint Endpoint(int) const override { return {}; }
    LinkProxy ProxySettings() const override { return {}; }
    ServerLogIdentity SiteIdentity() const override { return {"VLT-FUZZ", "80001", "1.0.0.0"}; }
    void ClearPushLinkFlag() override {}
    void StartReconnectTimer() override {}
    void SetSiteCaption(const QString&) override {}
    void WriteLoginServerIndex(int) override {}

private:
    Server servers_[2];
};

void ServeUiThread() {
    QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept for the whole run; the switcher's thread ends with the process.
    static const LoopbackSite& site = *new LoopbackSite;
    static SwitchHost& host = *new SwitchHost;
    static TChangeLoginServerProessThread& switcher =
        *new TChangeLoginServerProessThread(&host, &host, &host, &host);
    if (size > 20000)
        return 0;

    TChangeLoginServerProessThread::SwitchSite target;
    target.host = "127.0.0.1";
    target.port = site.port();
    target.name = QStringLiteral("peer");
    target.index = 1;
    // The attempt before may still hand its last words to the UI thread.
    while (!switcher.RequestSwitch(target))
        ServeUiThread();
    const int socket = site.accept(5000, ServeUiThread);
    if (socket < 0)
        std::abort(); // the switcher always asks the site
    LoopbackSite::sendAll(socket, std::string_view(reinterpret_cast<const char*>(data), size));
    LoopbackSite::finish(socket);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (switcher.IsBusy()) {
        if (std::chrono::steady_clock::now() > deadline)
            std::abort();
        ServeUiThread();
    }
    return 0;
}
