// The whole program under a market's quotes: the real main window logged in as 80001
// against the test peer, every plug-in and outside stand-in of the program folder bound
// as at a user's login, the default page shown: the own list, which holds the peer's
// contracts. The peer runs in a child process, so
// that the processor share measured (process CPU time over wall time) is the client's
// alone. Phases of one login: quiet, a whole market's rate (3,000 quotes a second over
// the codes the program subscribed), then a storm of 30,000 a second, during which a
// timer of one millisecond on the UI thread measures its lateness and key presses are
// posted to the order panel's lots field. In both loaded phases the age of the prices
// on the page in front is measured, from the peer's push to the page painted, and after
// the storm how long the page takes to show the newest quotes. Beside it, the isolated
// quote path (push link, quote worker, quote pages showing every quote) fed the same
// rate by the same peer. --phase_seconds sets the length of a loaded phase (20 by
// default).
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "AppPaths.h"
#include "BenchSupport.h"
#include "EventPump.h"
#include "FakeCommHost.h"
#include "IWorkerWindow.h"
#include "IniFile.h"
#include "LinkEndpoint.h"
#include "LoginDialogAdapter.h"
#include "LoginSite.h"
#include "LoginSiteList.h"
#include "MessageBoxService.h"
#include "OrderPanel.h"
#include "PageAgeProbe.h"
#include "PeerData.h"
#include "PushStamps.h"
#include "QuotePages.h"
#include "QuotePathFakes.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StoredSecret.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "THqCache.h"
#include "TPasswordEdit.h"
#include "TRCPriceGrid.h"
#include "TRCThreadManager.h"
#include "TestPeer.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "UiProbes.h"

namespace {

using bench::PushHost;
using bench::QuoteQueueHost;
using bench::QuoteWindow;

using bench::Clock;
using bench::KeyProbe;
using bench::milliseconds;
using bench::PageAgeProbe;
using bench::PushStamps;
using bench::SpanHistogram;
using namespace std::chrono_literals;

constexpr double MarketRate = 3000;
constexpr double StormRate = 30000;
constexpr auto TimerPeriod = 1ms;
constexpr auto KeyPeriod = 50ms;
constexpr auto QuietPhase = 5s;
// Upper bounds for the login, the start-up and the subscriptions, not measurements.
constexpr int PatienceMs = 60000;

int PhaseSeconds = 20;

// Shared with the peer's process, whose pacer stamps the contracts the program watches.
PushStamps Stamps;

// Processor time of every thread of this process.
double processCpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// ---- The peer's process ------------------------------------------------------------

// The child's side: the peer and its login site, and a pacer that pushes market steps
// until the quotes pushed keep up with the rate asked for. Commands on `in`, one a line:
// "rate N" (quotes a second, 0 stops), "count" (quotes pushed so far), "subs"
// (subscriptions held), "quit".
int runPeerChild(int in, int out) {
    int argc = 1;
    char name[] = "peer";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    FILE* commands = fdopen(in, "r");
    FILE* replies = fdopen(out, "w");
    const auto data = PeerData::Load(PeerData::DefaultFile());
    if (!commands || !replies || !data)
        return 1;
    TestPeer peer(*data);
    peer.SeedMarket(7);
    peer.SetSafeLevel(false, {"none", ""});
    peer.SetSafeLevel(true, {"none", ""});
    LoginSite site;
    if (!peer.Start() || !site.start()) {
        std::fprintf(replies, "failed\n");
        std::fflush(replies);
        return 1;
    }
    site.setServers(peer.TradePort(), peer.PushPort());
    site.setField(10, "0"); // no verification code
    std::fprintf(replies, "%u %u\n", unsigned(site.port()), unsigned(peer.PushPort()));
    std::fflush(replies);

    std::atomic<double> rate{0};
    std::atomic<std::uint64_t> pushed{0};
    std::jthread pacer([&](std::stop_token stop) {
        double paced = 0;
        Clock::time_point start{};
        std::uint64_t pushedAtStart = 0;
        while (!stop.stop_requested()) {
            const double wanted = rate.load();
            if (wanted != paced) {
                paced = wanted;
                start = Clock::now();
                pushedAtStart = pushed.load();
            }
            if (paced <= 0) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            const auto pushedAt = Clock::now();
            const std::size_t quotes = peer.PushQuoteBurst(1);
            pushed.fetch_add(quotes);
            if (quotes == 0) {
                std::this_thread::sleep_for(1ms); // nobody subscribed: the market only moves
                continue;
            }
            for (int place = 0; place < Stamps.count(); ++place)
                if (const auto tick = peer.Orders().Quote(Stamps.codeAt(place)))
                    Stamps.stamp(place, tick->volume, pushedAt);
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                            double(pushed.load() - pushedAtStart) / paced)));
        }
    });
    char line[128];
    while (std::fgets(line, sizeof line, commands)) {
        double value = 0;
        if (std::sscanf(line, "rate %lf", &value) == 1) {
            rate.store(value);
            std::fprintf(replies, "ok\n");
        } else if (std::strncmp(line, "count", 5) == 0) {
            std::fprintf(replies, "%llu\n", static_cast<unsigned long long>(pushed.load()));
        } else if (std::strncmp(line, "subs", 4) == 0) {
            std::fprintf(replies, "%zu\n", peer.SubscriptionCount());
        } else {
            break;
        }
        std::fflush(replies);
    }
    pacer.request_stop();
    pacer.join();
    peer.Stop();
    site.stop();
    return 0;
}

// The parent's side of the child's commands.
class PeerProcess {
public:
    // Before any thread of the parent exists.
    void Start() {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            std::_Exit(runPeerChild(toChild[0], fromChild[1]));
        }
        close(toChild[0]);
        close(fromChild[1]);
        if (pid_ < 0)
            return;
        to_ = fdopen(toChild[1], "w");
        from_ = fdopen(fromChild[0], "r");
        char line[128];
        if (!std::fgets(line, sizeof line, from_) ||
            std::sscanf(line, "%d %d", &loginPort_, &pushPort_) != 2)
            loginPort_ = 0;
    }
    ~PeerProcess() {
        if (pid_ <= 0)
            return;
        if (to_) {
            std::fprintf(to_, "quit\n");
            std::fclose(to_);
        }
        if (from_)
            std::fclose(from_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

    bool Up() const { return loginPort_ > 0; }
    int LoginPort() const { return loginPort_; }
    int PushPort() const { return pushPort_; }
    void SetRate(double quotesPerSecond) {
        const std::string command = "rate " + std::to_string(quotesPerSecond);
        Ask(command.c_str());
    }
    double Pushed() { return Ask("count"); }
    double Subscriptions() { return Ask("subs"); }

private:
    // The child's one-line answer as a number; -1 when it has none.
    double Ask(const char* command) {
        if (!to_ || !from_)
            return -1;
        std::fprintf(to_, "%s\n", command);
        std::fflush(to_);
        char line[128];
        return std::fgets(line, sizeof line, from_) ? std::atof(line) : -1;
    }

    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    int loginPort_ = 0;
    int pushPort_ = 0;
};

PeerProcess Peer;

// ---- Probes ------------------------------------------------------------------------

// How late a timer of one millisecond fires on the UI thread: the gap between two
// firings beyond its period.
class LatenessProbe {
public:
    LatenessProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            if (last_ != Clock::time_point{})
                late_.add(std::max(0.0, milliseconds(now - last_ - TimerPeriod)));
            last_ = now;
        });
        timer_.start(TimerPeriod);
    }
    void stop() { timer_.stop(); }
    const SpanHistogram& lateness() const { return late_; }

private:
    QTimer timer_;
    Clock::time_point last_{};
    SpanHistogram late_;
};

// The events the UI thread handles in a phase, by type and receiver's class: what wakes
// it, and the widgets it paints, by class and name, written to the log beside the figures.
class EventCountingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (counting && depth_ == 0) {
            const auto key = std::make_pair(int(event->type()),
                                            std::string(receiver->metaObject()->className()));
            ++counts_[key];
        }
        if (counting && event->type() == QEvent::Paint)
            ++paints_[std::string(receiver->metaObject()->className()) + " " +
                      receiver->objectName().toStdString()];
        const QEvent::Type type = event->type();
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        if (ages)
            ages->afterEvent(receiver, type);
        return handled;
    }
    static inline PageAgeProbe* ages = nullptr;
    static void Start() {
        counts_.clear();
        paints_.clear();
        counting = true;
    }
    static void Print(const char* phase, double seconds) {
        counting = false;
        std::vector<std::pair<std::uint64_t, std::pair<int, std::string>>> sorted;
        for (const auto& [key, count] : counts_)
            sorted.emplace_back(count, key);
        std::sort(sorted.rbegin(), sorted.rend());
        std::fprintf(stderr, "%s: events a second on the UI thread (type, receiver)\n", phase);
        for (std::size_t i = 0; i < sorted.size() && i < 12; ++i)
            std::fprintf(stderr, "  %9.1f  %4d  %s\n", double(sorted[i].first) / seconds,
                         sorted[i].second.first, sorted[i].second.second.c_str());
        std::vector<std::pair<std::uint64_t, std::string>> painted;
        for (const auto& [widget, count] : paints_)
            painted.emplace_back(count, widget);
        std::sort(painted.rbegin(), painted.rend());
        std::fprintf(stderr, "%s: widgets painted a second (class, name)\n", phase);
        for (std::size_t i = 0; i < painted.size() && i < 12; ++i)
            std::fprintf(stderr, "  %9.1f  %s\n", double(painted[i].first) / seconds,
                         painted[i].second.c_str());
    }

private:
    static inline bool counting = false;
    static inline std::map<std::pair<int, std::string>, std::uint64_t> counts_;
    static inline std::map<std::string, std::uint64_t> paints_;
    int depth_ = 0;
};

// Processor seconds of each thread of this process, by thread id, with its name.
std::map<int, std::pair<std::string, double>> threadCpuSeconds() {
    std::map<int, std::pair<std::string, double>> threads;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QString& tid :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = int(line.indexOf('('));
        const int close = int(line.lastIndexOf(')'));
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // utime and stime are the 14th and 15th fields of the line, the 12th and 13th
        // after the name.
        if (fields.size() > 12)
            threads[tid.toInt()] = {line.mid(open + 1, close - open - 1).toStdString(),
                                    (fields[11].toDouble() + fields[12].toDouble()) / tick};
    }
    return threads;
}

void printThreadShares(const char* phase,
                       const std::map<int, std::pair<std::string, double>>& before, double wall) {
    std::vector<std::pair<double, std::string>> shares;
    for (const auto& [tid, entry] : threadCpuSeconds()) {
        const auto old = before.find(tid);
        const double spent = entry.second - (old == before.end() ? 0 : old->second.second);
        if (spent > 0)
            shares.emplace_back(spent / wall * 100, std::to_string(tid) + " " + entry.first);
    }
    std::sort(shares.rbegin(), shares.rend());
    std::fprintf(stderr, "%s: processor share of the busiest threads (%% of a core)\n", phase);
    for (std::size_t i = 0; i < shares.size() && i < 8; ++i)
        std::fprintf(stderr, "  %6.1f  %s\n", shares[i].first, shares[i].second.c_str());
}

struct PhaseFigures {
    double cpuShare = 0; // of one core
    double quotesPerSecond = 0;
    double load = 0;
    std::uint64_t ages = 0; // prices whose age was taken on the page
    double ageP99Ms = 0;
    double ageMaxMs = 0;
    double currentAfterMs = 0; // until the page showed the newest quotes after the phase
};

// An event loop that sleeps between events, until `end` or until `done` holds, asked
// after every event: processEvents with a time limit polls without sleeping and would
// measure itself.
void runUiUntil(Clock::time_point end, const std::function<bool()>& done = {}) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()),
                       Qt::PreciseTimer, &loop, &QEventLoop::quit);
    QTimer check;
    if (done) {
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        check.start(1);
    }
    loop.exec();
}

// Runs the UI thread for `length` with the peer at `rate` and gives the process's
// processor share, the quotes pushed a second and the age of the prices the page rows
// watched by `rows` show; then, the peer stopped, how long the page took to show the
// newest quotes of those rows.
PhaseFigures runPhase(const char* name, double rate, std::chrono::seconds length,
                      const StringGrid* page = nullptr,
                      const std::vector<PageAgeProbe::Row>& rows = {}) {
    PhaseFigures figures;
    figures.load = loadAverage();
    Peer.SetRate(rate);
    const double pushedBefore = Peer.Pushed();
    const double cpuBefore = processCpuSeconds();
    const auto start = Clock::now();
    const auto end = start + length;
    const auto threadsBefore = threadCpuSeconds();
    std::optional<PageAgeProbe> ages;
    if (page)
        ages.emplace(*page, Stamps, rows);
    EventCountingApplication::ages = ages ? &*ages : nullptr;
    EventCountingApplication::Start();
    runUiUntil(end);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    EventCountingApplication::Print(name, wall);
    printThreadShares(name, threadsBefore, wall);
    figures.cpuShare = (processCpuSeconds() - cpuBefore) / wall;
    figures.quotesPerSecond = (Peer.Pushed() - pushedBefore) / wall;
    Peer.SetRate(0);
    if (ages) {
        // The patience is an upper bound, not a measurement.
        const auto stopped = Clock::now();
        runUiUntil(stopped + 30s, [&] { return ages->current(); });
        figures.currentAfterMs = milliseconds(Clock::now() - stopped);
        figures.ages = ages->seen().count();
        figures.ageP99Ms = ages->seen().percentile(0.99);
        figures.ageMaxMs = ages->seen().longest();
        std::fprintf(stderr, "%s: %zu rows watched, %llu prices aged\n", name, rows.size(),
                     static_cast<unsigned long long>(ages->seen().count()));
    }
    EventCountingApplication::ages = nullptr;
    return figures;
}

// The ages of the prices on the page in the two loaded phases, where the page showed
// any, and the time the page took to show the newest quotes after the storm.
void countAges(benchmark::State& state, const PhaseFigures& market, const PhaseFigures& storm) {
    for (const auto& [phase, figures] :
         {std::pair{"market", &market}, std::pair{"storm", &storm}}) {
        if (figures->ages == 0)
            continue;
        state.counters[std::string(phase) + "_age_p99_ms"] = figures->ageP99Ms;
        state.counters[std::string(phase) + "_age_max_ms"] = figures->ageMaxMs;
    }
    if (storm.ages > 0)
        state.counters["storm_current_after_ms"] = storm.currentAfterMs;
}

// ---- The whole program -------------------------------------------------------------

// Every library and setting file of the built program folder, linked into a scratch
// program folder whose Client.ini names the peer's login site.
class ProgramFolder {
public:
    ProgramFolder() {
        if (!folder_.isValid())
            return;
        AppPaths::setProgramFolder(folder_.path());
        StoredSecret::setKeyFile(QDir(folder_.path()).filePath(QStringLiteral("secret.key")));
        const QDir built(QStringLiteral(VELONTRA_PROGRAM_DIR));
        for (const QFileInfo& entry :
             built.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString name = entry.fileName();
            const bool library = name.endsWith(QLatin1String(".so"));
            const bool wanted =
                library || name == u"QnICA.ini" || name == u"locales" || name == u"res";
            if (wanted && !QFile::link(entry.absoluteFilePath(), folder_.filePath(name)))
                return;
        }
        IniFile ini(ClientIni());
        LoginSiteList::saveSites(ini, {QStringLiteral("peer;127.0.0.1;%1").arg(Peer.LoginPort())});
        ini.writeBool(QStringLiteral("Param"), QStringLiteral("UseConfirmCode"), false);
        ini.writeInteger(LoginSiteList::section(), QStringLiteral("index"), 1);
        // The account's own list holds the peer's contracts, as the isolated path's page
        // does: the page in front shows their prices.
        const auto data = PeerData::Load(PeerData::DefaultFile());
        const QString account = folder_.filePath(QStringLiteral("80001"));
        if (!data || !QDir().mkpath(account))
            return;
        QStringList ownList;
        for (const auto& contract : data->contracts)
            ownList << QString::fromStdString(contract.code + "|" + contract.code + "|" +
                                              contract.exchange);
        ready_ = QuotePages::WriteListFile(
            QDir(account).filePath(QuotePages::FileOfKind(QuotePages::OwnSingle)), ownList);
    }
    ~ProgramFolder() { StoredSecret::setKeyFile({}); }
    bool Ready() const { return ready_; }
    QString ClientIni() const { return folder_.filePath(QStringLiteral("Client.ini")); }

private:
    QTemporaryDir folder_;
    bool ready_ = false;
};

// Answers the demo account's certificate dialog at start-up with its key password.
class CertificateAnswerer {
public:
    CertificateAnswerer() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (answered_ && answered_->isVisible())
                return;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() != u"frmCA" || !window->isVisible())
                    continue;
                answered_ = window;
                if (auto* pass = window->findChild<QLineEdit*>(QStringLiteral("edtPass")))
                    pass->setText(QStringLiteral("123456"));
                if (auto* ok = window->findChild<QPushButton*>(QStringLiteral("btnOK")))
                    ok->click();
                return;
            }
        });
        poll_.start(5);
    }

private:
    QTimer poll_;
    QPointer<QWidget> answered_;
};

std::string logIn(TfrmMain& window, const ProgramFolder& folder) {
    {
        LoginDialogAdapter login(window);
        TfrmLogin& dialog = login.Dialog();
        login.SetSiteNames({});
        login.SetClientIni(folder.ClientIni());
        dialog.FormShow();
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFundAccount"))
            ->setText(QStringLiteral("80001"));
        dialog.findChild<TPasswordEdit*>(QStringLiteral("edtClientKey"))
            ->setValue(QStringLiteral("111111"));
        dialog.btnLoginClick();
        if (!pumpEventsUntil([&] { return dialog.result() == QDialog::Accepted; }, PatienceMs))
            return "the login did not go through";
    }
    window.FormShow();
    window.show();
    if (!pumpEventsUntil([&] { return window.StartupSteps().isEmpty() && window.Quotes(); },
                         PatienceMs))
        return "the start-up did not run through";
    // What the start-up and the bound libraries subscribe comes in over a moment.
    pumpEventsUntil([] { return false; }, 3000);
    return {};
}

void BM_WholeProgram(benchmark::State& state) {
    if (!Peer.Up()) {
        state.SkipWithError("the peer's process did not come up");
        return;
    }
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    ProgramFolder folder;
    if (!folder.Ready()) {
        state.SkipWithError("the program folder could not be laid out");
        return;
    }
    auto certificate = std::make_unique<CertificateAnswerer>();
    TfrmMain window;
    const std::string fault = logIn(window, folder);
    certificate.reset();
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    const double subscriptions = Peer.Subscriptions();
    if (subscriptions <= 0) {
        state.SkipWithError("the program subscribed no quotes");
        return;
    }
    const auto length = std::chrono::seconds(PhaseSeconds);
    // The page in front, as the user sees it after the login.
    const int front = window.Quotes()->ActivePage();
    const StringGrid& page = window.Quotes()->Grid(front >= 0 ? front : QuotePages::OwnPage);
    const std::vector<PageAgeProbe::Row> rows =
        PageAgeProbe::rowsOnScreen(page, Stamps, PushStamps::MostContracts / 2);
    std::fprintf(stderr, "program: page %d in front, %d rows, %d from row %d on screen\n", front,
                 page.rowCount() - 1, page.visibleRowCount(), page.topRow());
    for (auto _ : state) {
        const PhaseFigures quiet = runPhase("program, quiet", 0, QuietPhase);
        const PhaseFigures market =
            runPhase("program, 3,000 a second", MarketRate, length, &page, rows);
        LatenessProbe lateness;
        window.EntrustPanel()->edtEntrustAmount->clear();
        KeyProbe keys(*window.EntrustPanel()->edtEntrustAmount, KeyPeriod);
        const PhaseFigures storm = runPhase("program, storm", StormRate, length, &page, rows);
        keys.stop();
        lateness.stop();
        // Key presses still on their way come through once the storm is over.
        pumpEventsUntil([&] { return keys.arrived() >= keys.sent(); }, 10000);
        state.counters["subscriptions"] = subscriptions;
        state.counters["quiet_cpu_pct"] = quiet.cpuShare * 100;
        state.counters["market_quotes_per_s"] = market.quotesPerSecond;
        state.counters["market_cpu_pct"] = market.cpuShare * 100;
        state.counters["market_us_per_quote"] =
            market.quotesPerSecond > 0 ? market.cpuShare / market.quotesPerSecond * 1e6 : 0;
        state.counters["storm_quotes_per_s"] = storm.quotesPerSecond;
        state.counters["storm_cpu_pct"] = storm.cpuShare * 100;
        state.counters["storm_late_p99_ms"] = lateness.lateness().percentile(0.99);
        state.counters["storm_late_max_ms"] = lateness.lateness().longest();
        countAges(state, market, storm);
        state.counters["keys_sent"] = double(keys.sent());
        state.counters["keys_lost"] = double(keys.sent() - std::min(keys.sent(), keys.arrived()));
        state.counters["load_average"] = market.load;
    }
    window.FormDestroy();
}

// ---- The isolated quote path -------------------------------------------------------

// The push link, the quote worker and the quote pages wired as the main window wires
// them, every single contract of the peer on the own list's page, on screen and
// subscribed.
class IsolatedQuotePath {
public:
    explicit IsolatedQuotePath(const PeerData& data) {
        host_.SetOperatorText(OperatorField::PushServer, "127.0.0.1");
        host_.SetOperatorText(OperatorField::FundAccount, "80001");
        host_.pushPort = std::uint16_t(Peer.PushPort());
        push_ = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host_));
        host_.pushLink = push_.get();
        // The safe level the peer's login site names for its servers.
        LinkEndpoint endpoint = LinkEndpoint::PushOf(host_, host_);
        endpoint.safeLevel = "none";
        push_->ConfigurePush(endpoint, LinkProxy{});
        push_->NewPushLink();
        if (const int failed = push_->ConnectPush(); failed != 0) {
            std::fprintf(stderr, "isolated path: the push link to port %d failed (%d)\n",
                         Peer.PushPort(), failed);
            return;
        }
        window_.folder = folder_.path();
        window_.push = push_.get();
        pages_ = std::make_unique<QuotePages>(tabs_, prices_, cache_, window_, window_, window_);
        window_.pages = pages_.get();
        workers_ = std::make_unique<TRCThreadManager>(&window_);
        workers_->StartWorkers();
        host_.receiver.workers = workers_.get();
        QStringList lines;
        for (const auto& contract : data.contracts)
            lines << QString::fromStdString(contract.code + "|" + contract.code + "|" +
                                            contract.exchange);
        contracts_ = lines.size();
        QuotePages::WriteListFile(folder_.filePath(QuotePages::FileOfKind(QuotePages::OwnSingle)),
                                  lines);
        StringGrid& grid = pages_->Grid(QuotePages::OwnPage);
        tabs_.resize(1200, (contracts_ + 4) * 20 + 2 * grid.horizontalHeader()->height());
        tabs_.setCurrentIndex(QuotePages::OwnPage);
        tabs_.show();
        pages_->ApplyFlashSettings(true, 1000, false);
        pages_->LoadOwnQuoteList(QuotePages::OwnSingle);
        // tmrRefreshHQ: the flash repaint of the active page.
        QObject::connect(&refresh_, &QTimer::timeout, [this] { pages_->RefreshTick(); });
        refresh_.start(100);
        subscribed_ =
            pumpEventsUntil([&] { return Peer.Subscriptions() >= contracts_; }, PatienceMs);
        if (!subscribed_)
            std::fprintf(stderr, "isolated path: %d contracts, %g subscriptions\n", contracts_,
                         Peer.Subscriptions());
    }
    ~IsolatedQuotePath() {
        refresh_.stop();
        host_.receiver.workers = nullptr;
        if (workers_)
            workers_->StopWorkers();
        host_.pushLink = nullptr;
        push_.reset();
    }
    bool Subscribed() const { return subscribed_; }
    int Contracts() const { return contracts_; }
    const StringGrid& Page() const { return pages_->Grid(QuotePages::OwnPage); }

private:
    QTemporaryDir folder_;
    PushHost host_;
    std::unique_ptr<TFuturesZ4Comm> push_;
    QTabWidget tabs_;
    TRCPriceGrid prices_;
    THqCache cache_;
    QuoteWindow window_;
    std::unique_ptr<QuotePages> pages_;
    std::unique_ptr<TRCThreadManager> workers_;
    QTimer refresh_;
    int contracts_ = 0;
    bool subscribed_ = false;
};

void BM_IsolatedQuotePath(benchmark::State& state) {
    const auto data = PeerData::Load(PeerData::DefaultFile());
    if (!Peer.Up() || !data) {
        state.SkipWithError("the peer's process did not come up");
        return;
    }
    IsolatedQuotePath path(*data);
    if (!path.Subscribed()) {
        state.SkipWithError("the peer did not take every subscription");
        return;
    }
    const std::vector<PageAgeProbe::Row> rows =
        PageAgeProbe::rowsOnScreen(path.Page(), Stamps, PushStamps::MostContracts / 2);
    for (auto _ : state) {
        const PhaseFigures quiet = runPhase("isolated path, quiet", 0, QuietPhase);
        const PhaseFigures market =
            runPhase("isolated path, 3,000 a second", MarketRate,
                     std::chrono::seconds(PhaseSeconds), &path.Page(), rows);
        const PhaseFigures storm = runPhase("isolated path, storm", StormRate,
                                            std::chrono::seconds(PhaseSeconds), &path.Page(), rows);
        state.counters["subscriptions"] = path.Contracts();
        state.counters["quiet_cpu_pct"] = quiet.cpuShare * 100;
        state.counters["market_quotes_per_s"] = market.quotesPerSecond;
        state.counters["market_cpu_pct"] = market.cpuShare * 100;
        state.counters["market_us_per_quote"] =
            market.quotesPerSecond > 0 ? market.cpuShare / market.quotesPerSecond * 1e6 : 0;
        state.counters["storm_quotes_per_s"] = storm.quotesPerSecond;
        state.counters["storm_cpu_pct"] = storm.cpuShare * 100;
        countAges(state, market, storm);
        state.counters["load_average"] = market.load;
    }
}
BENCHMARK(BM_IsolatedQuotePath)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_WholeProgram)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
int main(int argc, char** argv) {
    // The peer's process is forked before this one starts any thread.
    Peer.Start();
    const std::string flag = "--phase_seconds=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0)
            PhaseSeconds = std::max(1, std::atoi(argv[i] + flag.size()));
        else
            argv[kept++] = argv[i];
    }
    return runWidgetBenchmarks<EventCountingApplication>(kept, argv);
}
