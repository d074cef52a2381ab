/*
 * Times how fast raw quote pushes become text in a grid, and sets a plain memory copy of the same
 * quotes beside it. Synthetic quotes are packed into message bodies before the clock starts, so
 * the timed loop holds only the receiving side. There each body is unpacked into one reused record
 * and pushed to the coalescer, and a drain after each batch writes rows through the page's price
 * object. Both benchmarks walk their input in the same order and count pushes as items, which
 * makes their rates comparable.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "BizPacket.h"
#include "QuoteRowCoalescer.h"
#include "StringGrid.h"
#include "THqCache.h"
#include "TRCPriceGrid.h"

namespace {

constexpr int Contracts = 200;
constexpr int Variants = 8;
constexpr int VisibleRows = 30;
// Pushes between two UI drains: a 20 ms frame at 100,000 pushes a second.
constexpr int PushesPerFrame = 2000;

// Variant 3 gives a price of 4003, bid 4002, ask 4004 and a direction of 3. Fields not set here
// stay zero, so equal arguments give equal quotes.
THqData QuoteOf(int contract, int variant) {
    THqData quote{};
    std::snprintf(quote.ContractCode, sizeof quote.ContractCode, "c%d", 1000 + contract);
    quote.PreSquarePrice = 4000;
    quote.CurrentPrice = 4000 + variant;
    quote.BuyPrice1 = quote.CurrentPrice - 1;
    quote.BuyAmount1 = 3 + variant;
    quote.SellPrice1 = quote.CurrentPrice + 1;
    quote.SellAmount1 = 4 + variant;
    quote.Direction = quote.CurrentPrice - quote.PreSquarePrice;
    quote.RealAmount = 1000 + variant;
    quote.UnRealAmount = 500 + variant;
    std::memcpy(quote.ExchType, "F2", 2);
    return quote;
}

// The push body as the push link delivers it: issue_type 16 and the raw record.
std::string PushPacketOf(const THqData& quote) {
    // Both fields are declared before either gets a value, and the buffer is read only after
    // EndPack. The explicit length keeps the zero bytes inside the raw record, which would
    // otherwise cut the string short.
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format2);
    packer->BeginPack();
    packer->AddIntField("issue_type");
    packer->AddRawField("futu_hq_raw", sizeof(THqData));
    packer->SetValue("issue_type", BizValue(std::int32_t{16}));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&quote);
    packer->SetValue("futu_hq_raw", BizValue(BizBytes(bytes, bytes + sizeof quote)));
    packer->EndPack();
    return std::string(packer->GetBuffer(), packer->GetLength());
}

// Push bodies in arrival order: every contract in turn, prices moving.
std::vector<std::string> PushStream() {
    std::vector<std::string> stream;
    for (int variant = 0; variant < Variants; ++variant)
        for (int contract = 0; contract < Contracts; ++contract)
            stream.push_back(PushPacketOf(QuoteOf(contract, variant)));
    return stream;
}

struct QuotePage {
    QuotePage() {
        TRCPriceGrid::BuildQuoteColumns(grid);
        grid.setDefaultRowHeight(20);
        // A page shows about thirty rows; rows off screen are not written.
        grid.resize(1600, 20 * VisibleRows + grid.horizontalHeader()->height());
        // Row 0 is left for the header, so contract 0 sits in row 1. The codes must match those of
        // QuoteOf, c1000 to c1199.
        grid.setRowCount(Contracts + 1);
        for (int contract = 0; contract < Contracts; ++contract) {
            const QString code = QStringLiteral("c%1").arg(1000 + contract);
            prices->CodeList[1] << code;
            grid.setCell(grid.columnByTag(0), contract + 1, code);
        }
        prices->UseHQFlash = true;
        prices->SetCurrentTable(1);
        grid.show();
    }
    std::unique_ptr<TRCPriceGrid> prices = std::make_unique<TRCPriceGrid>();
    StringGrid grid;
};

// From the push body to the grid's model: decode, cache, coalesce, and once per
// frame the newest quote of every changed contract written into its row.
void BM_QuotePushPath(benchmark::State& state) {
    const std::vector<std::string> stream = PushStream();
    // The page holds a widget, which Qt allows only once a QApplication exists, so it is built
    // here and not as a static.
    QuotePage page;
    THqCache cache;
    QuoteRowCoalescer coalescer(cache, {});
    const std::unique_ptr<TBizUnpacker> unpacker = CreateBizUnpacker(TBizFormat::Format2);
    const auto writeRow = [&](const THqData& q) { page.prices->UpdateQuoteRow(1, page.grid, &q); };
    std::size_t next = 0;
    long rowsWritten = 0;
    THqData record;
    for (auto _ : state) {
        for (int i = 0; i < PushesPerFrame; ++i) {
            const std::string& body = stream[next];
            // The stream has 1600 bodies, so a frame of 2000 wraps and pushes each contract ten
            // times. The first frame ends on variant 1 and the next on variant 3, so successive
            // drains meet different prices.
            next = next + 1 == stream.size() ? 0 : next + 1;
            unpacker->Open(body.data(), body.size());
            TBizField* raw = unpacker->GetField("futu_hq_raw");
            const BizBytes* bytes = raw ? raw->GetValue().bytes() : nullptr;
            if (!bytes) {
                state.SkipWithError("push without quote");
                break;
            }
            // The record is reused, so clearing it keeps a short body from inheriting the previous
            // quote's tail; the min below stops a long one from overrunning it.
            std::memset(&record, 0, sizeof record);
            std::memcpy(&record, bytes->data(), std::min(bytes->size(), sizeof record));
            coalescer.Push(record);
        }
        rowsWritten += long(coalescer.Drain(writeRow));
        // Runs pending events inside the timed loop, so repaints they trigger count too.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * PushesPerFrame);
    state.counters["rows_per_frame"] =
        benchmark::Counter(double(rowsWritten) / double(state.iterations()));
    state.counters["cached_contracts"] = benchmark::Counter(double(cache.QuoteCount()));
}
BENCHMARK(BM_QuotePushPath)->Unit(benchmark::kMillisecond);

// The baseline: only copying the 312-byte records of the same pushes.
void BM_CopyQuoteRecords(benchmark::State& state) {
    std::vector<THqData> source;
    for (int variant = 0; variant < Variants; ++variant)
        for (int contract = 0; contract < Contracts; ++contract)
            source.push_back(QuoteOf(contract, variant));
    std::vector<THqData> target(Contracts);
    std::size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < PushesPerFrame; ++i) {
            // 1600 is a multiple of 200, so the remainder is the contract: record 405 is variant 2
            // of contract 5 and lands in slot 5.
            std::memcpy(&target[next % Contracts], &source[next], sizeof(THqData));
            next = next + 1 == source.size() ? 0 : next + 1;
        }
        // Together these make the compiler treat the copies as observed, so it cannot drop them.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PushesPerFrame);
}
BENCHMARK(BM_CopyQuoteRecords)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
