// The main window under a quote storm: the program logged in against the test peer,
// 200 contracts of the own list on screen and subscribed, the peer pushing 100,000
// quotes a second. Measured on the UI thread: the gaps of a timer that should fire
// every millisecond (a gap beyond it is a stall the user feels), keystrokes posted
// to the order panel's lots field and how long each waited for its answer, the age of
// the prices the page shows (from the peer's push to the page painted) and how long the
// page takes to show the newest quotes once the storm is over, and the resident memory
// over the run. The baseline is the same window logged in with no quotes coming. The storm lasts
// --storm_seconds (60 by default; 600 for the long run), the baseline as long but at most 20
// seconds.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "AppPaths.h"
#include "BenchSupport.h"
#include "EventPump.h"
#include "IniFile.h"
#include "LoginDialogAdapter.h"
#include "LoginSite.h"
#include "LoginSiteList.h"
#include "MessageBoxService.h"
#include "OrderPanel.h"
#include "PageAgeProbe.h"
#include "PeerData.h"
#include "PushStamps.h"
#include "QuotePages.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StoredSecret.h"
#include "StringGrid.h"
#include "TPasswordEdit.h"
#include "TRCPriceGrid.h"
#include "TestPeer.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "UiProbes.h"

namespace {

using bench::Clock;
using bench::KeyProbe;
using bench::milliseconds;
using bench::PageAgeProbe;
using bench::PushStamps;
using bench::SpanHistogram;
using namespace std::chrono_literals;

constexpr int Contracts = 200;
constexpr double QuotesPerSecond = 100000;
constexpr auto TimerPeriod = 1ms;
constexpr auto KeyPeriod = 50ms;
constexpr auto MemoryPeriod = 1s;
constexpr int RowHeight = 18;
// Upper bounds for the login, the start-up and the subscriptions, not measurements.
constexpr int PatienceMs = 60000;

int StormSeconds = 60;

std::string codeOf(int contract) {
    char code[16];
    std::snprintf(code, sizeof code, "st%03d", contract);
    return code;
}

// The slowest events the UI thread handled while a run is traced, nested ones too: what
// its longest stalls were spent on, written to the log beside the figures.
class SlowEvents {
public:
    struct Event {
        double ms = 0;
        int depth = 0;
        QEvent::Type type = QEvent::None;
        const char* className = "";
        QString objectName;
    };
    void add(Event event) {
        if (kept_.size() == Kept && event.ms <= kept_.back().ms)
            return;
        if (kept_.size() == Kept)
            kept_.pop_back();
        kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), event,
                                      [](const Event& a, const Event& b) { return a.ms > b.ms; }),
                     std::move(event));
    }
    void print(const char* run) const {
        std::fprintf(stderr, "%s: the slowest UI events (ms, nesting, event type, receiver)\n",
                     run);
        for (const Event& event : kept_)
            std::fprintf(stderr, "  %8.1f  %d  %4d  %s %s\n", event.ms, event.depth,
                         int(event.type), event.className, qPrintable(event.objectName));
    }

private:
    static constexpr std::size_t Kept = 15;
    std::vector<Event> kept_;
};

class StormApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!trace)
            return QApplication::notify(receiver, event);
        // Taken before: the event, even the receiver, may be gone once it is handled.
        SlowEvents::Event slow{0, depth_, event->type(), receiver->metaObject()->className(),
                               receiver->objectName()};
        const auto start = Clock::now();
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        slow.ms = milliseconds(Clock::now() - start);
        if (slow.ms >= SlowEventMs && trace)
            trace->add(std::move(slow));
        if (ages)
            ages->afterEvent(receiver, slow.type);
        return handled;
    }
    static inline SlowEvents* trace = nullptr;
    static inline PageAgeProbe* ages = nullptr;

private:
    static constexpr double SlowEventMs = 8;
    int depth_ = 0;
};

// The peer with the contracts of the storm, its login site, and a program folder whose
// own list holds them all.
class StormSetup {
public:
    StormSetup() {
        if (!folder_.isValid())
            return;
        AppPaths::setProgramFolder(folder_.path());
        StoredSecret::setKeyFile(QDir(folder_.path()).filePath(QStringLiteral("secret.key")));
        std::optional<PeerData> data = PeerData::Load(PeerData::DefaultFile());
        if (!data)
            return;
        // The storm's account needs no key certificate: its window would hold the start-up.
        if (PeerAccount* account = data->FindAccount("80001"))
            std::erase(account->rights, 'M');
        QStringList ownList;
        for (int contract = 0; contract < Contracts; ++contract) {
            const std::string exchange{'F', char('1' + contract % 4)};
            data->contracts.push_back({exchange, codeOf(contract), codeOf(contract), "10", "1", "1",
                                       "1000", "0.08", "1", "5200", "4800"});
            ownList << QString::fromStdString(codeOf(contract) + "|" + codeOf(contract) + "|" +
                                              exchange);
        }
        peer_ = std::make_unique<TestPeer>(*data);
        peer_->SeedMarket(7);
        peer_->SetSafeLevel(false, {"none", ""});
        peer_->SetSafeLevel(true, {"none", ""});
        if (!peer_->Start() || !site_.start())
            return;
        site_.setServers(peer_->TradePort(), peer_->PushPort());
        site_.setField(10, "0"); // no verification code
        IniFile ini(clientIni());
        LoginSiteList::saveSites(ini, {QStringLiteral("peer;127.0.0.1;%1").arg(site_.port())});
        ini.writeBool(QStringLiteral("Param"), QStringLiteral("UseConfirmCode"), false);
        ini.writeInteger(LoginSiteList::section(), QStringLiteral("index"), 1);
        const QString account = QDir(folder_.path()).filePath(QStringLiteral("80001"));
        ready_ =
            QDir().mkpath(account) &&
            QuotePages::WriteListFile(
                QDir(account).filePath(QuotePages::FileOfKind(QuotePages::OwnSingle)), ownList);
    }
    ~StormSetup() {
        if (peer_)
            peer_->Stop();
        StoredSecret::setKeyFile({});
    }

    bool ready() const { return ready_; }
    TestPeer& peer() { return *peer_; }
    QString clientIni() const {
        return QDir(folder_.path()).filePath(QStringLiteral("Client.ini"));
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TestPeer> peer_;
    LoginSite site_;
    bool ready_ = false;
};

// The login dialog's own logic without its modal loop, then the start-up up to the
// account's push subscriptions, then the own list's page tall enough for every row.
std::string logInAndShowOwnList(TfrmMain& window, StormSetup& setup) {
    {
        LoginDialogAdapter login(window);
        TfrmLogin& dialog = login.Dialog();
        login.SetSiteNames({});
        login.SetClientIni(setup.clientIni());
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
    if (!pumpEventsUntil(
            [&] {
                return window.StartupSteps().isEmpty() && window.Quotes() &&
                       setup.peer().WaitForRequests(620001, 5, 0ms);
            },
            PatienceMs))
        return "the start-up did not run through";

    QuotePages& pages = *window.Quotes();
    window.PricePages()->setCurrentIndex(QuotePages::OwnPage);
    StringGrid& grid = pages.Grid(QuotePages::OwnPage);
    if (grid.rowCount() < Contracts + 1)
        return "the own list does not hold every contract";
    grid.setDefaultRowHeight(RowHeight);
    auto* split = qobject_cast<QSplitter*>(window.PricePages()->parentWidget());
    if (!split || split->count() < 2)
        return "no quote panel";
    // The window and its quote panel grow until every row has room: the frames, the
    // tabs and the order panel below take what the style gives them.
    for (int attempt = 0; attempt < 10 && grid.visibleRowCount() < Contracts; ++attempt) {
        const int missing = (Contracts - grid.visibleRowCount() + 2) * RowHeight;
        const QList<int> sizes = split->sizes();
        window.resize(1600, window.height() + missing);
        split->setSizes({sizes[0] + missing, sizes[1]});
        pumpEventsUntil([] { return false; }, 50);
    }
    if (grid.visibleRowCount() < Contracts)
        return "not every contract is on screen";
    window.SubscribeVisibleQuotes();
    if (!pumpEventsUntil([&] { return setup.peer().SubscriptionCount() >= std::size_t(Contracts); },
                         PatienceMs))
        return "the peer did not take every subscription";
    return {};
}

// Steps the peer's market at the pace of the storm from a thread of its own, and stamps
// the watched contracts' volumes with the time of the step's push; a link that cannot
// take a push is waited for, so the quotes pushed are the quotes sent.
class QuotePacer {
public:
    QuotePacer(TestPeer& peer, double quotesPerSecond, PushStamps& stamps) {
        if (quotesPerSecond <= 0)
            return;
        const double stepsPerSecond = quotesPerSecond / Contracts;
        thread_ = std::jthread([this, &peer, &stamps, stepsPerSecond](std::stop_token stop) {
            const auto start = Clock::now();
            for (std::uint64_t step = 0; !stop.stop_requested(); ++step) {
                std::this_thread::sleep_until(
                    start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(double(step) / stepsPerSecond)));
                const auto pushedAt = Clock::now();
                pushed_.fetch_add(peer.PushQuoteBurst(1), std::memory_order_relaxed);
                for (int place = 0; place < stamps.count(); ++place)
                    if (const auto tick = peer.Orders().Quote(stamps.codeAt(place)))
                        stamps.stamp(place, tick->volume, pushedAt);
            }
        });
    }
    ~QuotePacer() { stop(); }
    void stop() {
        if (thread_.joinable()) {
            thread_.request_stop();
            thread_.join();
        }
    }
    std::uint64_t pushed() const { return pushed_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> pushed_{0};
    std::jthread thread_;
};

// The gaps between the firings of a timer of one millisecond.
class StallProbe {
public:
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            if (last_ != Clock::time_point{})
                gaps_.add(milliseconds(now - last_));
            last_ = now;
        });
        timer_.start(TimerPeriod);
    }
    void stop() { timer_.stop(); }
    const SpanHistogram& gaps() const { return gaps_; }

private:
    QTimer timer_;
    Clock::time_point last_{};
    SpanHistogram gaps_;
};

// Resident memory once a second; the growth is the slope of a straight line through
// the samples of the second half of the run, when every queue and cache has its size.
class MemoryProbe {
public:
    MemoryProbe() : start_(Clock::now()) {
        samples_.reserve(4096);
        QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
        sample();
        timer_.start(MemoryPeriod);
    }
    void stop() {
        timer_.stop();
        sample();
    }
    double first() const { return samples_.front().second; }
    double last() const { return samples_.back().second; }
    double peak() const {
        double peak = 0;
        for (const auto& sample : samples_)
            peak = std::max(peak, sample.second);
        return peak;
    }
    double growthPerMinute() const { return residentGrowthPerMinute(samples_); }

private:
    void sample() {
        if (samples_.size() < samples_.capacity())
            samples_.emplace_back(std::chrono::duration<double>(Clock::now() - start_).count(),
                                  residentMiB());
    }
    QTimer timer_;
    Clock::time_point start_;
    std::vector<std::pair<double, double>> samples_; // seconds, MiB
};

// Whether every row shows its contract's newest quote: its price, and its traded
// volume, which names the quote (a price may come back).
bool showsNewest(TestPeer& peer, const StringGrid& grid) {
    const int priceColumn = grid.columnByName(QStringLiteral("CurrentPrice"));
    const int volumeColumn = grid.columnByName(QStringLiteral("RealAmount"));
    for (int contract = 0; contract < Contracts; ++contract) {
        const auto tick = peer.Orders().Quote(codeOf(contract));
        if (!tick ||
            grid.cell(priceColumn, contract + 1) != TRCPriceGrid::FormatQuotePrice(tick->last) ||
            grid.cell(volumeColumn, contract + 1) != TRCPriceGrid::FormatQuoteVolume(tick->volume))
            return false;
    }
    return true;
}

void runWindow(benchmark::State& state, double quotesPerSecond, int seconds) {
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    StormSetup setup;
    if (!setup.ready()) {
        state.SkipWithError("the peer, its login site or the program folder did not come up");
        return;
    }
    TfrmMain window;
    if (const std::string fault = logInAndShowOwnList(window, setup); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    OrderPanel& panel = *window.EntrustPanel();
    const StringGrid& grid = window.Quotes()->Grid(QuotePages::OwnPage);
    // Every sixth row's contract, spread over the page, is watched for the age of its price.
    PushStamps stamps;
    std::vector<PageAgeProbe::Row> watched;
    for (int contract = 0; contract < Contracts && int(watched.size()) < PushStamps::MostContracts;
         contract += 6)
        watched.push_back({contract + 1, stamps.watch({codeOf(contract)}).at(0)});
    for (auto _ : state) {
        MemoryProbe memory;
        StallProbe stalls;
        KeyProbe keys(*panel.edtEntrustAmount, KeyPeriod);
        SlowEvents slowEvents;
        PageAgeProbe ages(grid, stamps, watched);
        StormApplication::trace = &slowEvents;
        StormApplication::ages = &ages;
        QuotePacer pacer(setup.peer(), quotesPerSecond, stamps);
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        while (Clock::now() < end)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        pacer.stop();
        const auto stormEnd = Clock::now();
        StormApplication::trace = nullptr;
        slowEvents.print(quotesPerSecond > 0 ? "storm" : "idle");
        const double ran = std::chrono::duration<double>(stormEnd - start).count();
        keys.stop();
        stalls.stop();
        // The last quotes come through: how long the page takes to show the newest of
        // every contract. The patience is an upper bound, not a measurement.
        const bool current =
            quotesPerSecond <= 0 ||
            pumpEventsUntil([&] { return showsNewest(setup.peer(), grid); }, 30000);
        const double catchUp = milliseconds(Clock::now() - stormEnd);
        StormApplication::ages = nullptr;
        // The keystrokes still on their way come through.
        pumpEventsUntil([&] { return keys.latency().count() == keys.sent(); }, 10000);
        memory.stop();
        if (quotesPerSecond > 0)
            std::fprintf(stderr,
                         "storm: price age p99 %.1f ms, longest %.1f ms (%llu prices); the page "
                         "%s %.0f ms after the storm\n",
                         ages.seen().percentile(0.99), ages.seen().longest(),
                         static_cast<unsigned long long>(ages.seen().count()),
                         current ? "current" : "still not current", catchUp);
        if (!current) {
            state.SkipWithError("the page did not show the newest quotes after the storm");
            break;
        }
        state.counters["quotes_per_s"] = double(pacer.pushed()) / ran;
        state.counters["stall_p99_ms"] = stalls.gaps().percentile(0.99);
        state.counters["stall_max_ms"] = stalls.gaps().longest();
        state.counters["keys_sent"] = double(keys.sent());
        state.counters["keys_answered"] = double(keys.latency().count());
        state.counters["keys_missing"] = double(keys.sent() - keys.latency().count());
        state.counters["key_p99_ms"] = keys.latency().percentile(0.99);
        state.counters["key_max_ms"] = keys.latency().longest();
        if (quotesPerSecond > 0) {
            state.counters["age_p99_ms"] = ages.seen().percentile(0.99);
            state.counters["age_max_ms"] = ages.seen().longest();
            state.counters["ages_seen"] = double(ages.seen().count());
            state.counters["current_after_ms"] = catchUp;
        }
        state.counters["rss_start_MiB"] = memory.first();
        state.counters["rss_end_MiB"] = memory.last();
        state.counters["rss_peak_MiB"] = memory.peak();
        state.counters["rss_growth_MiB_per_min"] = memory.growthPerMinute();
        state.counters["run_s"] = ran;
    }
    window.FormDestroy();
}

void BM_UiIdle_Baseline(benchmark::State& state) {
    runWindow(state, 0, std::min(StormSeconds, 20));
}
BENCHMARK(BM_UiIdle_Baseline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_UiQuoteStorm(benchmark::State& state) {
    runWindow(state, QuotesPerSecond, StormSeconds);
}
BENCHMARK(BM_UiQuoteStorm)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Our own flag leaves the arguments before the benchmark library reads them.
    const std::string flag = "--storm_seconds=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0)
            StormSeconds = std::max(1, std::atoi(argv[i] + flag.size()));
        else
            argv[kept++] = argv[i];
    }
    return runWidgetBenchmarks<StormApplication>(kept, argv);
}
