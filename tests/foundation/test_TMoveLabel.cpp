#include <QWidget>
#include <gtest/gtest.h>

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

} // namespace
