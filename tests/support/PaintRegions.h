#pragma once

#include <utility>
#include <vector>

#include <QApplication>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// The regions a widget was painted in, in order; on a grid's viewport, its cells.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintRegions() override { widget_.removeEventFilter(this); }

    const std::vector<QRegion>& Regions() const { return regions_; }
    QRegion Union() const {
        QRegion all;
        for (const QRegion& region : regions_)
            all += region;
        return all;
    }
    void Clear() { regions_.clear(); }
    // The paints since the last take, once the paints waiting in the queue have run.
    std::vector<QRegion> Take() {
        QApplication::processEvents();
        QApplication::processEvents();
        return std::exchange(regions_, {});
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::Paint)
            regions_.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    QWidget& widget_;
    std::vector<QRegion> regions_;
};
