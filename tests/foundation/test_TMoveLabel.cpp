#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "EventPump.h"
#include "TMoveLabel.h"

namespace {

TEST(MoveLabel, ScrollsLeftAndWrapsToTheParentsRightEdge) {
    QWidget panel;
    panel.resize(500, 24);
    auto* label = new TMoveLabel(&panel);
    label->setCaption("公告");
    label->resize(300, label->height());
    EXPECT_EQ(label->pos(), QPoint(100, 4));
    for (int i = 0; i < 399; ++i)
        label->scrollTick();
    EXPECT_EQ(label->x(), -299);
    label->scrollTick();
    EXPECT_EQ(label->x(), 500);
    label->scrollTick();
    EXPECT_EQ(label->x(), 499);
    EXPECT_EQ(label->text(), "公告");
}

TEST(MoveLabel, StartUsesTheInterval) {
    QWidget panel;
    auto* label = new TMoveLabel(&panel);
    EXPECT_EQ(label->Interval, 20);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    label->Interval = 35;
    label->Start();
    EXPECT_TRUE(label->isRunning());
    label->Stop();
    EXPECT_FALSE(label->isRunning());
}

// Steps nobody sees are not taken: hidden, itself or with the panel it stands on, the
// notice stands still; shown again it goes on from where it stood, unless it was stopped
// meanwhile.
TEST(MoveLabel, StandsStillWhileHiddenAndGoesOnWhenShown) {
    for (const bool panelHidden : {false, true}) {
        SCOPED_TRACE(panelHidden ? "the panel hidden" : "the notice hidden");
        QWidget window;
        window.resize(500, 24);
        auto* panel = new QWidget(&window);
        panel->resize(500, 24);
        auto* label = new TMoveLabel(panel);
        label->setCaption("公告");
        label->Interval = 5;
        window.show();
        label->Start();
        const int start = label->x();
        ASSERT_TRUE(pumpEventsUntil([&] { return label->x() < start; }));
        QWidget* hidden = panelHidden ? panel : static_cast<QWidget*>(label);
        hidden->hide();
        const int stood = label->x();
        pumpEventsUntil([] { return false; }, 20 * label->Interval);
        EXPECT_EQ(label->x(), stood);
        EXPECT_TRUE(label->isRunning());
        hidden->show();
        EXPECT_TRUE(pumpEventsUntil([&] { return label->x() < stood; }));

        hidden->hide();
        label->Stop();
        hidden->show();
        const int stopped = label->x();
        pumpEventsUntil([] { return false; }, 20 * label->Interval);
        EXPECT_EQ(label->x(), stopped) << "stopped while hidden, it stays stopped when shown";
    }
}

// The notice draws its text once and copies it on each step: what shows is still what a
// plain label of the same text, font and colour shows, after a step and a new caption too.
TEST(MoveLabel, LooksAsAPlainLabelOfItsCaptionWhileItScrolls) {
    QWidget panel;
    panel.resize(500, 24);
    auto* label = new TMoveLabel(&panel);
    panel.show();
    const auto plainLook = [&] {
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(label->font());
        plain.setPalette(label->palette());
        plain.setText(label->text());
        plain.resize(label->size());
        return plain.grab().toImage();
    };
    // Text drawn over a clear picture and then copied blends its edges with the ground
    // a little differently from text drawn on the ground: a shade of difference at most.
    const auto largestDifference = [](const QImage& left, const QImage& right) {
        if (left.size() != right.size())
            return 255;
        int largest = 0;
        for (int y = 0; y < left.height(); ++y)
            for (int x = 0; x < left.width(); ++x) {
                const QRgb a = left.pixel(x, y);
                const QRgb b = right.pixel(x, y);
                largest =
                    std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            }
        return largest;
    };
    const auto blank = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return false;
        return true;
    };
    for (const char* caption : {"欢迎使用期货交易客户端", "Notice: market closes at 15:00"}) {
        SCOPED_TRACE(caption);
        label->setCaption(QString::fromUtf8(caption));
        for (int step = 0; step < 3; ++step) {
            const QImage shown = label->grab().toImage();
            EXPECT_FALSE(blank(shown));
            EXPECT_LE(largestDifference(shown, plainLook()), 8);
            label->scrollTick();
        }
    }
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    EXPECT_LE(largestDifference(label->grab().toImage(), plainLook()), 8)
        << "a new colour is drawn anew";
}

} // namespace
