#pragma once

// What the benchmark programs of the windows share: the process's resident memory and
// a main that runs the benchmarks inside an application object.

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
