#pragma once

// What the benchmarks of the running window measure it with: spans in a fixed-size
// histogram, and key presses posted as a keyboard sends them.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Spans in 50 µs steps up to two seconds, beyond in the last bucket: its memory is
// fixed, so the measure itself does not make the resident memory grow.
class SpanHistogram {
public:
    void add(double ms) {
        const auto bucket = std::size_t(std::clamp(ms / Step, 0.0, double(Buckets - 1)));
        ++counts_[bucket];
        ++total_;
        longest_ = std::max(longest_, ms);
    }
    double percentile(double fraction) const {
        const auto wanted = std::uint64_t(std::ceil(double(total_) * fraction));
        std::uint64_t seen = 0;
        for (std::size_t bucket = 0; bucket < Buckets; ++bucket) {
            seen += counts_[bucket];
            if (seen >= wanted && seen > 0)
                return double(bucket + 1) * Step;
        }
        return longest_;
    }
    double longest() const { return longest_; }
    std::uint64_t count() const { return total_; }

private:
    static constexpr double Step = 0.05;
    static constexpr std::size_t Buckets = 40000;
    std::array<std::uint64_t, Buckets> counts_{};
    std::uint64_t total_ = 0;
    double longest_ = 0;
};

// Keystrokes into a field, posted as real key events: a digit, then its removal. Each
// is answered when the field's text changed under it; what never changed it was lost.
class KeyProbe {
public:
    KeyProbe(QLineEdit& field, std::chrono::milliseconds period) : field_(field) {
        connection_ = QObject::connect(&field_, &QLineEdit::textEdited, &field_, [this] {
            if (posted_.empty())
                return;
            latency_.add(milliseconds(Clock::now() - posted_.front()));
            posted_.pop_front();
        });
        QObject::connect(&timer_, &QTimer::timeout, &field_, [this] { post(); });
        timer_.start(period);
    }
    // The field outlives the probe.
    ~KeyProbe() { QObject::disconnect(connection_); }
    void stop() { timer_.stop(); }
    std::uint64_t sent() const { return sent_; }
    std::uint64_t arrived() const { return latency_.count(); }
    const SpanHistogram& latency() const { return latency_; }

private:
    void post() {
        const bool digit = sent_ % 2 == 0;
        const int key = digit ? Qt::Key_1 : Qt::Key_Backspace;
        const QString text = digit ? QStringLiteral("1") : QString();
        posted_.push_back(Clock::now());
        ++sent_;
        QApplication::postEvent(&field_,
                                new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QApplication::postEvent(&field_,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }

    QLineEdit& field_;
    QTimer timer_;
    QMetaObject::Connection connection_;
    std::deque<Clock::time_point> posted_;
    std::uint64_t sent_ = 0;
    SpanHistogram latency_;
};

} // namespace bench
