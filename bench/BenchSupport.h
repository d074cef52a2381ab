#pragma once

// What the benchmark programs of the windows share: the process's resident memory and
// a main that runs the benchmarks inside an application object.

#include <cstddef>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

// Resident memory of the process in MiB.
inline double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// The growth of resident memory in MiB a minute from samples of (seconds, MiB): the
// slope of a straight line through the second half of them, when every queue and cache
// has its size.
inline double residentGrowthPerMinute(const std::vector<std::pair<double, double>>& samples) {
    const std::size_t from = samples.size() / 2;
    const double n = double(samples.size() - from);
    if (n < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        const auto [x, y] = samples[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double denominator = n * sxx - sx * sx;
    return denominator > 0 ? (n * sxy - sx * sy) / denominator * 60.0 : 0;
}

// Widgets need the application object; without a platform named, they are drawn
// offscreen. `Application` may be a QApplication of the program's own.
template <typename Application = QApplication> int runWidgetBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
