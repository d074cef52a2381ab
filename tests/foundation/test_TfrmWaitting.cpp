/*
 * Checks that the waiting strip is a frameless window that stays on top, 341 by 25 pixels, centred
 * on the primary screen.
 */
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

#include "TfrmWaitting.h"

namespace {

TEST(WaitingStrip, ShowsItsPictureCentredOnTop) {
    TfrmWaitting form;
    EXPECT_EQ(form.size(), QSize(341, 25));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    // The picture is still empty after construction; showing the form fills it.
    EXPECT_TRUE(form.picture()->pixmap().isNull());
    form.show();
    EXPECT_EQ(form.picture()->pixmap().size(), QSize(341, 25));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.geometry().center(), screen.center());
}

} // namespace
