/*
 * Drives a WindowTransparency first through its check box and slider, then through a stored state,
 * and compares the slider position with the real opacity of the window. Position and blend run
 * against each other and sum to 305 in the tables here, so position 255 gives blend 50 and 180
 * gives 125. Each test or case builds its own window, so no opacity carries over.
 */
#include <QCheckBox>
#include <QSlider>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "WindowTransparency.h"

namespace {

// The window keeps its opacity in 1/255 steps.
constexpr double kStep = 1.0 / 512;

void clickBox(QCheckBox* box) {
    // On the indicator, which every style counts as the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

TEST(WindowTransparency, TheBoxFreesTheSliderWhoseFarEndIsTheMostTransparent) {
    QWidget window;
    WindowTransparency transparency(window, &window);
    QSlider* slider = transparency.trbAlphaBlend();
    EXPECT_FALSE(slider->isEnabled());
    // End would take an enabled slider to its far end, so a position still at the minimum shows
    // that the lock holds against the keyboard.
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(transparency.position(), WindowTransparency::kMinimum) << "a locked slider";
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);

    clickBox(transparency.chkAlphaBlend());
    ASSERT_TRUE(transparency.on());
    EXPECT_TRUE(slider->isEnabled());
    // A blend of 254 would be off by about 0.0039, twice the tolerance, so one step short of
    // opaque already fails.
    EXPECT_NEAR(window.windowOpacity(), 1.0, kStep) << "the near end is opaque";

    const struct {
        Qt::Key key;
        int position;
        int blend;
    } moves[] = {{Qt::Key_End, 255, 50}, {Qt::Key_Home, 50, 255}, {Qt::Key_PageUp, 60, 245}};
    // The moves build on each other: Page Up counts from the 50 that Home has just set, so the
    // order of the table matters.
    for (const auto& move : moves) {
        SCOPED_TRACE(move.position);
        QTest::keyClick(slider, move.key);
        EXPECT_EQ(transparency.position(), move.position);
        EXPECT_EQ(transparency.BlendValue(), move.blend);
        EXPECT_NEAR(window.windowOpacity(), move.blend / 255.0, kStep);
    }

    clickBox(transparency.chkAlphaBlend());
    EXPECT_FALSE(transparency.on());
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    EXPECT_EQ(transparency.position(), 60) << "the slider keeps its place while off";
}

TEST(WindowTransparency, TheSavedStateTakesEffectOnlyWhenApplied) {
    const struct {
        const char* what;
        bool on;
        int saved;
        int position;
        double opacity;
    } cases[] = {
        {"on", true, 180, 180, 125 / 255.0},
        {"off", false, 180, 180, 1.0},
        {"below the range, as older versions wrote it", true, 0, 50, 1.0},
        {"above the range", true, 300, 255, 50 / 255.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        // Starting from 0, an opacity no case ends on, shows both that SetSaved leaves the window
        // alone and that Apply changes it.
        window.setWindowOpacity(0.0);
        WindowTransparency transparency(window, &window);
        transparency.SetSaved(c.on, c.saved);
        EXPECT_DOUBLE_EQ(window.windowOpacity(), 0.0) << "not before it is applied";
        transparency.Apply();
        EXPECT_EQ(transparency.on(), c.on);
        EXPECT_EQ(transparency.position(), c.position);
        EXPECT_EQ(transparency.trbAlphaBlend()->isEnabled(), c.on);
        EXPECT_NEAR(window.windowOpacity(), c.opacity, kStep);
        // Settings read again while the window shows leave the user's choice alone.
        transparency.SetSaved(!c.on, 100);
        // The second state flips the box and asks for 100, a position no case ends on, so either
        // value slipping through would show.
        EXPECT_EQ(transparency.on(), c.on);
        EXPECT_EQ(transparency.position(), c.position);
    }
}

} // namespace
