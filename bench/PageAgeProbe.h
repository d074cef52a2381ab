#pragma once

// The age of the prices a quote page shows, from the peer's push to the page painted.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QEvent>

#include "PushStamps.h"
#include "StringGrid.h"
#include "UiProbes.h"

namespace bench {

// The age of the prices a quote page shows: each time the page has painted, every
// watched row whose volume changed gives the time from the peer's push of that volume
// until then. Rows whose stamp is not written yet are looked at again after the next
// paint.
class PageAgeProbe {
public:
    struct Row {
        int row = 0;
        int place = -1;
    };
    // At most `most` of the rows on screen, from the top, whose contracts the pacer is to
    // stamp from now on.
    static std::vector<Row> rowsOnScreen(const StringGrid& grid, PushStamps& stamps, int most) {
        const int codeColumn = grid.columnByName(QStringLiteral("Code"));
        const int end = std::min(grid.topRow() + grid.visibleRowCount(), grid.rowCount());
        std::vector<Row> rows;
        for (int row = std::max(1, grid.topRow());
             codeColumn >= 0 && row < end && int(rows.size()) < most; ++row) {
            const std::string code = grid.cell(codeColumn, row).trimmed().toStdString();
            if (code.empty())
                continue;
            const int place = stamps.watch({code}).at(0);
            if (place >= 0)
                rows.push_back({row, place});
        }
        return rows;
    }

    PageAgeProbe(const StringGrid& grid, const PushStamps& stamps, std::vector<Row> rows)
        : grid_(grid), stamps_(stamps),
          volumeColumn_(grid.columnByName(QStringLiteral("RealAmount"))) {
        for (const Row& row : rows)
            if (row.place >= 0)
                watched_.push_back({row, shownVolume(row.row), 0, false});
    }

    // From the application's notify, after an event was handled; the receiver may be
    // gone by then and is only compared.
    void afterEvent(const QObject* receiver, QEvent::Type type) {
        if (type == QEvent::Paint && receiver == grid_.viewport())
            look(Clock::now());
    }

    // Whether every watched row shows the newest volume stamped for it.
    bool current() const {
        for (const Watched& watched : watched_) {
            const std::optional<int> newest = stamps_.newest(watched.row.place);
            if (newest && shownVolume(watched.row.row) != *newest)
                return false;
        }
        return true;
    }

    const SpanHistogram& seen() const { return ages_; }

private:
    struct Watched {
        Row row;
        int shown = 0;          // the volume the row showed when last looked at
        std::uint64_t from = 0; // the reader's place in the row's ring
        bool waiting = false;   // its stamp was not written when it was shown
        Clock::time_point shownAt{};
    };

    int shownVolume(int row) const {
        bool ok = false;
        const int volume = grid_.cell(volumeColumn_, row).trimmed().toInt(&ok);
        return ok ? volume : 0;
    }

    void look(Clock::time_point now) {
        for (Watched& watched : watched_) {
            const int volume = shownVolume(watched.row.row);
            if (volume != watched.shown) {
                watched.shown = volume;
                watched.shownAt = now;
                watched.waiting = true;
            }
            if (!watched.waiting)
                continue;
            Clock::time_point pushed;
            switch (stamps_.pushedAt(watched.row.place, volume, watched.from, pushed)) {
            case PushStamps::Found::Stamped:
            case PushStamps::Found::OlderThanKept: // at least this old
                ages_.add(milliseconds(watched.shownAt - pushed));
                watched.waiting = false;
                break;
            case PushStamps::Found::BeforeStamping:
                watched.waiting = false;
                break;
            case PushStamps::Found::NotYet:
                break;
            }
        }
    }

    const StringGrid& grid_;
    const PushStamps& stamps_;
    const int volumeColumn_;
    std::vector<Watched> watched_;
    SpanHistogram ages_;
};

} // namespace bench
