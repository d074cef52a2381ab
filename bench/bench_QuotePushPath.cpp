// The whole quote push path: the test peer pushes quotes over loopback to the client's
// push link, whose receive events queue them to the real quote worker, which hands each
// record to the quote pages on the UI thread; the run ends when the own-list page shows
// the newest quote of every contract. Beside it, the bare copying of the same records.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "FakeCommHost.h"
#include "IWorkerWindow.h"
#include "LinkEndpoint.h"
#include "PushIssueType.h"
#include "QuotePages.h"
#include "QuotePathFakes.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "THqCache.h"
#include "TRCPriceGrid.h"
#include "TRCThreadManager.h"
#include "TestPeer.h"

namespace {

using bench::PushHost;
using bench::QuoteQueueHost;
using bench::QuoteWindow;

using namespace std::chrono_literals;

// Every contract of the own list is on screen and subscribed; one market step pushes
// one message with a quote of each. A page of a usual screen shows about 40 rows.
constexpr int ScreenRows = 40;
constexpr int TallScreenRows = 100;
constexpr std::size_t QuotesPerIteration = 100000;
constexpr int RowHeight = 20;
constexpr auto Patience = 60s; // an upper bound for one burst to come through, not a measurement

std::string CodeOf(int contract) {
    char code[16];
    std::snprintf(code, sizeof code, "bq%03d", contract);
    return code;
}

// The peer, the client's push link, the quote worker and the quote pages, wired as
// the main window wires them, with every contract of the own list on screen.
class QuotePushPath {
public:
    explicit QuotePushPath(int contracts) : contracts_(contracts) {
        std::optional<PeerData> data = PeerData::Load(PeerData::DefaultFile());
        if (!data)
            return;
        for (int contract = 0; contract < contracts_; ++contract)
            data->contracts.push_back({std::string{'F', char('1' + contract % 4)}, CodeOf(contract),
                                       CodeOf(contract), "10", "1", "1", "1000", "0.08", "1",
                                       "5200", "4800"});
        peer_ = std::make_unique<TestPeer>(*data);
        peer_->SeedMarket(7);
        if (!peer_->Start())
            return;
        host_.SetOperatorText(OperatorField::PushServer, "127.0.0.1");
        host_.SetOperatorText(OperatorField::FundAccount, "80001");
        host_.pushPort = peer_->PushPort();
        push_ = std::make_unique<TFuturesZ4Comm>(LinkSide::Of(host_));
        host_.pushLink = push_.get();
        push_->ConfigurePush(LinkEndpoint::PushOf(host_, host_), LinkProxy{});
        push_->NewPushLink();
        if (push_->ConnectPush() != 0)
            return;

        window_.folder = folder_.path();
        window_.push = push_.get();
        pages_ = std::make_unique<QuotePages>(tabs_, prices_, cache_, window_, window_, window_);
        window_.pages = pages_.get();
        workers_ = std::make_unique<TRCThreadManager>(&window_);
        workers_->StartWorkers();
        host_.receiver.workers = workers_.get();

        QStringList lines;
        for (int contract = 0; contract < contracts_; ++contract)
            lines << QString::fromStdString(CodeOf(contract) + "|" + CodeOf(contract) + "|F2");
        QuotePages::WriteListFile(folder_.filePath(QuotePages::FileOfKind(QuotePages::OwnSingle)),
                                  lines);
        StringGrid& grid = Grid();
        grid.setDefaultRowHeight(RowHeight);
        tabs_.resize(1600, (contracts_ + 4) * RowHeight + 2 * grid.horizontalHeader()->height());
        tabs_.setCurrentIndex(QuotePages::OwnPage);
        tabs_.show();
        QApplication::processEvents();
        pages_->ApplyFlashSettings(true, 1000, false);
        pages_->LoadOwnQuoteList(QuotePages::OwnSingle);
        // The pages subscribe what they show; the peer takes them in asynchronously.
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (peer_->SubscriptionCount() < std::size_t(contracts_) &&
               std::chrono::steady_clock::now() < deadline) {
            QApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
        // tmrRefreshHQ: the flash repaint of the active page.
        refreshTimer_ = std::make_unique<QTimer>();
        QObject::connect(refreshTimer_.get(), &QTimer::timeout, [this] { pages_->RefreshTick(); });
        refreshTimer_->start(100);
    }

    ~QuotePushPath() {
        refreshTimer_.reset();
        host_.receiver.workers = nullptr;
        if (workers_)
            workers_->StopWorkers();
        host_.pushLink = nullptr;
        push_.reset();
        if (peer_)
            peer_->Stop();
    }

    std::string Fault() const {
        if (!peer_ || !push_ || !push_->GetPushLink())
            return "the peer or the push link did not come up";
        if (peer_->SubscriptionCount() < std::size_t(contracts_))
            return "the peer did not take every subscription";
        if (Grid().visibleRowCount() < contracts_)
            return "not every contract is on screen";
        return {};
    }

    // Pushes `steps` market steps, as fast as the link takes them or at a pace of
    // `stepsPerSecond`, and runs the UI thread until every record was queued to the quote
    // worker, the worker's queue is empty and every row shows its contract's newest
    // quote. The worker applies only the newest record of each contract it finds
    // waiting, so the records applied are fewer than those pushed under load. Gives the
    // quote records pushed, 0 when they did not come through (LastFault() tells why).
    std::size_t Burst(std::size_t steps, double stepsPerSecond = 0) {
        std::atomic<bool> sent{false};
        std::size_t pushed = 0;
        const long queuedBefore = host_.receiver.queued.load();
        const long lostBefore = host_.receiver.lost.load();
        std::thread pusher([&] {
            if (stepsPerSecond <= 0) {
                pushed = peer_->PushQuoteBurst(steps);
            } else {
                constexpr std::size_t SliceSteps = 10;
                const auto start = std::chrono::steady_clock::now();
                for (std::size_t done = 0; done < steps; done += SliceSteps) {
                    std::this_thread::sleep_until(
                        start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(double(done) / stepsPerSecond)));
                    pushed += peer_->PushQuoteBurst(std::min(SliceSteps, steps - done));
                }
            }
            sent.store(true);
            QMetaObject::invokeMethod(
                qApp, [] {}, Qt::QueuedConnection);
        });
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        bool shown = false;
        while (!shown && std::chrono::steady_clock::now() < deadline) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            shown = sent.load() && host_.receiver.queued.load() - queuedBefore >= long(pushed) &&
                    ShowsNewest();
        }
        pusher.join();
        const long queued = host_.receiver.queued.load() - queuedBefore;
        if (host_.receiver.lost.load() > lostBefore)
            fault_ = "the quote worker refused records";
        else if (!shown && queued < long(pushed))
            fault_ = "records pushed by the peer did not reach the quote worker in time";
        else if (!shown)
            fault_ = "the page did not show the newest quotes in time";
        else
            return pushed;
        return 0;
    }

    // Why the last burst gave 0.
    const std::string& LastFault() const { return fault_; }
    // Records the pages applied: fewer than pushed when the worker kept only the newest.
    long Applied() const { return window_.applied.load(); }

private:
    StringGrid& Grid() const { return pages_->Grid(QuotePages::OwnPage); }

    bool ShowsNewest() const {
        StringGrid& grid = Grid();
        const int priceColumn = grid.columnByName(QStringLiteral("CurrentPrice"));
        const int volumeColumn = grid.columnByName(QStringLiteral("RealAmount"));
        for (int contract = 0; contract < contracts_; ++contract) {
            const auto tick = peer_->Orders().Quote(CodeOf(contract));
            if (!tick ||
                grid.cell(priceColumn, contract + 1) !=
                    TRCPriceGrid::FormatQuotePrice(tick->last) ||
                grid.cell(volumeColumn, contract + 1) !=
                    TRCPriceGrid::FormatQuoteVolume(tick->volume))
                return false;
        }
        return true;
    }

    int contracts_;
    QTemporaryDir folder_;
    std::unique_ptr<TestPeer> peer_;
    PushHost host_;
    std::unique_ptr<TFuturesZ4Comm> push_;
    QTabWidget tabs_;
    TRCPriceGrid prices_;
    THqCache cache_;
    QuoteWindow window_;
    std::unique_ptr<QuotePages> pages_;
    std::unique_ptr<TRCThreadManager> workers_;
    std::unique_ptr<QTimer> refreshTimer_;
    std::string fault_;
};

// 100,000 quotes per iteration on a page of `contracts` rows.
void BM_QuotePushPath(benchmark::State& state) {
    const auto contracts = int(state.range(0));
    QuotePushPath path(contracts);
    if (const std::string fault = path.Fault(); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    const std::size_t steps = QuotesPerIteration / std::size_t(contracts);
    std::size_t pushes = 0;
    for (auto _ : state) {
        const std::size_t pushed = path.Burst(steps);
        if (pushed == 0) {
            state.SkipWithError(path.LastFault().c_str());
            break;
        }
        pushes += pushed;
    }
    state.SetItemsProcessed(std::int64_t(pushes));
    state.counters["applied_share"] = pushes > 0 ? double(path.Applied()) / double(pushes) : 0;
}
BENCHMARK(BM_QuotePushPath)
    ->Arg(ScreenRows)
    ->Arg(TallScreenRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The long run: two million quotes at the target's 100,000 a second after an unpaced
// warm-up of 100,000; resident memory before the setup, after the warm-up, after the
// first 100,000 paced quotes, at most and at the end, and its growth over the paced
// quotes (after each 100,000), which the unpaced warm-up's burst does not blur.
void BM_QuotePushPathLongRun(benchmark::State& state) {
    const double before = residentMiB();
    const auto contracts = int(state.range(0));
    QuotePushPath path(contracts);
    if (const std::string fault = path.Fault(); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    const std::size_t chunkSteps = QuotesPerIteration / std::size_t(contracts);
    constexpr std::size_t Chunks = 20;
    const double stepsPerSecond = 100000.0 / contracts;
    double warm = 0;
    double afterFirst = 0;
    double peak = 0;
    std::size_t pushes = 0;
    std::vector<std::pair<double, double>> samples; // seconds, MiB
    for (auto _ : state) {
        state.PauseTiming();
        path.Burst(chunkSteps);
        warm = residentMiB();
        state.ResumeTiming();
        const auto paced = std::chrono::steady_clock::now();
        for (std::size_t chunk = 0; chunk < Chunks; ++chunk) {
            const std::size_t pushed = path.Burst(chunkSteps, stepsPerSecond);
            if (pushed == 0) {
                state.SkipWithError(path.LastFault().c_str());
                return;
            }
            pushes += pushed;
            peak = std::max(peak, residentMiB());
            if (chunk == 0)
                afterFirst = residentMiB();
            samples.emplace_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - paced).count(),
                residentMiB());
        }
    }
    state.SetItemsProcessed(std::int64_t(pushes));
    state.counters["rss_start_MiB"] = before;
    state.counters["rss_warm_MiB"] = warm;
    state.counters["rss_first_chunk_MiB"] = afterFirst;
    state.counters["rss_peak_MiB"] = peak;
    state.counters["rss_end_MiB"] = residentMiB();
    state.counters["rss_growth_MiB_per_min"] = residentGrowthPerMinute(samples);
}
BENCHMARK(BM_QuotePushPathLongRun)
    ->Arg(ScreenRows)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The baseline: only copying the 312-byte records of one push-path iteration.
void BM_CopyQuoteRecords(benchmark::State& state) {
    constexpr std::size_t Contracts = ScreenRows;
    std::vector<THqData> source(Contracts * 8);
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::snprintf(source[i].ContractCode, sizeof source[i].ContractCode, "%s",
                      CodeOf(int(i % Contracts)).c_str());
        source[i].CurrentPrice = 5000 + double(i / Contracts);
    }
    std::vector<THqData> target(Contracts);
    const std::size_t copies = QuotesPerIteration;
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < copies; ++i) {
            std::memcpy(&target[next % Contracts], &source[next], sizeof(THqData));
            next = next + 1 == source.size() ? 0 : next + 1;
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(copies));
}
BENCHMARK(BM_CopyQuoteRecords)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
