/*
 * Runs the simulated broker as a console program. It checks the options, loads the broker's data,
 * starts the peer and, if asked, the login site, and prints the ports in use on standard output.
 * Bad option values end it with exit code 1 before a server starts. It then stays in Qt's event
 * loop until SIGINT or SIGTERM, which reach the loop as a byte through a socket pair, and stops
 * the peer on the way out.
 */
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include "LoginSite.h"
#include "PeerData.h"
#include "TestPeer.h"

namespace {

// The handler writes to element 1 and the notifier watches element 0. Both must be filled before
// the handlers are installed.
int signalPipe[2];

// A signal handler may call only async-signal-safe functions. write() is one, Qt's quit() is not,
// so the handler only wakes the event loop.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}

} // namespace

// The simulated broker for a local run: trade and push servers on loopback.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dataOption("data", "The broker's data file.", "file",
                                        PeerData::DefaultFile());
    const QCommandLineOption tradeOption("trade-port", "Port of the trade server (0: a free one).",
                                         "port", "0");
    const QCommandLineOption pushOption("push-port", "Port of the push server (0: a free one).",
                                        "port", "0");
    const QCommandLineOption rateOption(
        "quote-rate", "Quote pushes a second for each subscribed code (0: none).", "rate", "3");
    const QCommandLineOption seedOption("seed", "Seed of the market's price walk.", "seed", "1");
    // This option has no default, because its mere presence decides whether the login site runs.
    const QCommandLineOption loginOption(
        "login-port", "Also run the login site on this port (0: a free one).", "port");
    const QCommandLineOption dropOnOrderOption(
        "drop-on-order", "Fault: drop the trade link as an order arrives (nothing booked).");
    const QCommandLineOption swallowOrderOption(
        "swallow-order", "Fault: take no order (neither booked nor answered).");
    const QCommandLineOption swallowAnswerOption(
        "swallow-answer", "Fault: book each order and push its returns, but never answer it.");
    const QCommandLineOption freezeOption(
        "freeze-on-order",
        "Fault: an order freezes the peer (no answer, push or heartbeat) "
        "for this long, then it is answered.",
        "seconds");
    const QCommandLineOption closeOption(
        "close-after", "Fault: close both servers this long after the start.", "seconds");
    parser.addOptions({dataOption, tradeOption, pushOption, rateOption, seedOption, loginOption,
                       dropOnOrderOption, swallowOrderOption, swallowAnswerOption, freezeOption,
                       closeOption});
    // Ends the program by itself on --help or an unknown option, so the code below sees only
    // options declared above.
    parser.process(app);

    const auto data = PeerData::Load(parser.value(dataOption));
    if (!data) {
        std::fprintf(stderr, "VelontraPeer: cannot read %s\n",
                     qPrintable(parser.value(dataOption)));
        return 1;
    }
    bool tradeOk = false;
    bool pushOk = false;
    const uint tradePort = parser.value(tradeOption).toUInt(&tradeOk);
    const uint pushPort = parser.value(pushOption).toUInt(&pushOk);
    // The upper bound matters for the later cast to 16 bits: 65536 would turn into 0 and silently
    // mean a free port.
    if (!tradeOk || !pushOk || tradePort > 65535 || pushPort > 65535) {
        std::fprintf(stderr, "VelontraPeer: a port is a number from 0 to 65535\n");
        return 1;
    }
    bool rateOk = false;
    bool seedOk = false;
    const double rate = parser.value(rateOption).toDouble(&rateOk);
    const uint seed = parser.value(seedOption).toUInt(&seedOk);
    if (!rateOk || rate < 0 || rate > 1000 || !seedOk) {
        std::fprintf(stderr, "VelontraPeer: the quote rate is a number from 0 to 1000 a second, "
                             "the seed a whole number\n");
        return 1;
    }
    TestPeer::Faults faults;
    faults.dropOnOrder = parser.isSet(dropOnOrderOption);
    faults.swallowOrder = parser.isSet(swallowOrderOption);
    faults.swallowAnswer = parser.isSet(swallowAnswerOption);
    // Both options take a duration and share one check. Fractions are allowed and rounded to whole
    // milliseconds, so 2.5 becomes 2500 ms. An option that is not given leaves its field at the
    // default.
    for (const auto& [option, length] :
         {std::pair{&freezeOption, &faults.freezeOnOrder}, {&closeOption, &faults.closeAfter}}) {
        if (!parser.isSet(*option))
            continue;
        bool ok = false;
        const double seconds = parser.value(*option).toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 86400) {
            std::fprintf(stderr, "VelontraPeer: --%s takes seconds from 0 to 86400\n",
                         qPrintable(option->names().constFirst()));
            return 1;
        }
        *length = std::chrono::milliseconds(std::llround(seconds * 1000));
    }
    TestPeer peer(*data);
    // Seeded before the ticker starts, so the price walk follows the seed from its first step.
    peer.SeedMarket(seed);
    LoginSite site;
    const bool withSite = parser.isSet(loginOption);
    bool loginOk = false;
    const uint loginPort = withSite ? parser.value(loginOption).toUInt(&loginOk) : 0;
    if (withSite && (!loginOk || loginPort > 65535)) {
        std::fprintf(stderr, "VelontraPeer: a port is a number from 0 to 65535\n");
        return 1;
    }
    if (withSite) {
        // The site names this safe level for both servers.
        peer.SetSafeLevel(false, {"none", ""});
        peer.SetSafeLevel(true, {"none", ""});
    }
    if (!peer.Start(static_cast<std::uint16_t>(tradePort), static_cast<std::uint16_t>(pushPort))) {
        std::fprintf(stderr, "VelontraPeer: cannot listen\n");
        return 1;
    }
    // The ticker starts once the servers listen. A rate of 0 starts none, and prices then move
    // only through orders or direct calls.
    peer.SetQuoteRate(rate);
    peer.SetFaults(faults);
    if (withSite) {
        if (!site.start(static_cast<std::uint16_t>(loginPort))) {
            std::fprintf(stderr, "VelontraPeer: the login site cannot listen\n");
            return 1;
        }
        // The real ports are known only after Start, since a requested port of 0 lets the system
        // choose one.
        site.setServers(peer.TradePort(), peer.PushPort());
    }
    std::printf("trade_port=%u\npush_port=%u\n", peer.TradePort(), peer.PushPort());
    if (withSite)
        std::printf("login_port=%u\n", site.port());
    // Standard output is fully buffered when it goes to a pipe. Without the flush a program that
    // launched this one could wait for the ports forever.
    std::fflush(stdout);

    // Made before the handlers are installed, so a signal never writes to a descriptor that is not
    // set.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // Returns when the notifier sees the handler's byte and calls quit().
    const int result = app.exec();
    peer.Stop();
    return result;
}
