// Settings reads and text scrambling, each beside a baseline that only scans
// the same bytes once.
#include <cstring>
#include <string>

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "CodecKeys.h"
#include "IniFile.h"
#include "TextScrambler.h"

namespace {

constexpr int styleKeys = 150;

// A grid style file of the size the program reads at once.
class StyleFile {
public:
    StyleFile() {
        QByteArray bytes = "[Common]\r\n";
        for (int i = 0; i < styleKeys; ++i)
            bytes += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QString path() const { return dir_.filePath(QStringLiteral("style.ini")); }

private:
    QTemporaryDir dir_;
};

void BM_IniReadAllKeys(benchmark::State& state) {
    StyleFile style;
    const IniFile ini(style.path());
    QStringList keys;
    for (int i = 0; i < styleKeys; ++i)
        keys << QStringLiteral("Key%1").arg(i);
    for (auto _ : state) {
        long long sum = 0;
        for (const QString& key : keys)
            sum += ini.readInteger(QStringLiteral("Common"), key, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_IniReadAllKeys);

// Baseline: read the file once and count its line ends.
void BM_IniBaselineReadFileOnce(benchmark::State& state) {
    StyleFile style;
    for (auto _ : state) {
        QFile file(style.path());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.count('\n'));
    }
}
BENCHMARK(BM_IniBaselineReadFileOnce);

const std::string logEntry(4096, 'x');

void BM_ScrambleLogEntry(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TextScrambler::encode(logEntry, CodecDefaults::scrambler));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(logEntry.size()));
}
BENCHMARK(BM_ScrambleLogEntry);

// Baseline: one pass over the same bytes.
void BM_ScrambleBaselineCopy(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy(logEntry.size() * 2, '\0');
        std::memcpy(copy.data(), logEntry.data(), logEntry.size());
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(logEntry.size()));
}
BENCHMARK(BM_ScrambleBaselineCopy);

} // namespace

BENCHMARK_MAIN();
