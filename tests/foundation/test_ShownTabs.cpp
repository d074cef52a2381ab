#include <algorithm>

#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ShownTabs.h"

namespace {

// Pages whose tabs do not fit their width, on the bar that keeps its arrows working.
class NarrowPages : public QTabWidget {
public:
    NarrowPages() {
        setTabBar(new ShownTabBar(this));
        for (const char* caption : {"F3 Pending orders", "F4 Orders query", "F6 Fills query",
                                    "Funds", "F7 Positions", "Settlement bill", "Stop orders"})
            addTab(new QWidget, QString::fromLatin1(caption));
        resize(320, 120);
    }

    QToolButton* Arrow(Qt::ArrowType direction) const {
        for (QToolButton* button : tabBar()->findChildren<QToolButton*>())
            if (button->arrowType() == direction && button->isVisible())
                return button;
        return nullptr;
    }

    // Scrolls the page's tab into sight with the arrows and clicks it; false when an arrow
    // the way needs is grey or missing.
    bool ClickTab(int page) {
        QTabBar* bar = tabBar();
        for (int step = 0; step <= count(); ++step) {
            const QRect tab = bar->tabRect(page);
            int shownRight = bar->width();
            for (Qt::ArrowType direction : {Qt::LeftArrow, Qt::RightArrow})
                if (QToolButton* arrow = Arrow(direction))
                    shownRight = std::min(shownRight, arrow->x());
            if (tab.left() >= 0 && tab.right() < shownRight) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, tab.center());
                return currentIndex() == page;
            }
            QToolButton* arrow = Arrow(tab.left() < 0 ? Qt::LeftArrow : Qt::RightArrow);
            if (arrow == nullptr || !arrow->isEnabled())
                return false;
            QTest::mouseClick(arrow, Qt::LeftButton);
        }
        return false;
    }
};

constexpr int kLast = 6;

TEST(ShownTabs, WithTheLastTabHiddenEveryShownTabIsReachedByTheArrows) {
    NarrowPages pages;
    ShowTab(pages, kLast, false);
    ShowTab(pages, 1, false);
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    ASSERT_NE(pages.Arrow(Qt::RightArrow), nullptr);
    EXPECT_TRUE(pages.Arrow(Qt::RightArrow)->isEnabled());
    for (int page : {0, 2, 3, 4, 5, 3, 0}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pages.ClickTab(page));
    }
    // At the end of the bar the hidden last tab takes neither room nor a click.
    ASSERT_TRUE(pages.ClickTab(5));
    QTabBar* bar = pages.tabBar();
    EXPECT_EQ(bar->tabRect(kLast).width(), 0);
    EXPECT_FALSE(pages.Arrow(Qt::RightArrow)->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->tabRect(5).right() + 2, 5));
    EXPECT_EQ(pages.currentIndex(), 5);
    for (int page : {1, kLast}) {
        EXPECT_FALSE(TabShown(pages, page));
        EXPECT_FALSE(pages.isTabEnabled(page));
    }
}

TEST(ShownTabs, TheLastTabHiddenWhileCurrentAndShownAgain) {
    NarrowPages pages;
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    ShowTab(pages, 5, false);
    ASSERT_TRUE(pages.ClickTab(kLast));
    // The page before it that shows becomes current, as for any hidden tab.
    ShowTab(pages, kLast, false);
    EXPECT_EQ(pages.currentIndex(), 4);
    EXPECT_EQ(pages.currentWidget(), pages.widget(4));
    EXPECT_TRUE(pages.ClickTab(0));

    ShowTab(pages, kLast, true);
    EXPECT_TRUE(TabShown(pages, kLast));
    EXPECT_GT(pages.tabBar()->tabRect(kLast).width(), 0);
    EXPECT_TRUE(pages.ClickTab(kLast));
}

// A page added after the hidden last one: the old last tab is hidden as any other, the new
// one shows.
TEST(ShownTabs, APageAddedAfterTheHiddenLastTab) {
    NarrowPages pages;
    ShowTab(pages, kLast, false);
    const int added = pages.addTab(new QWidget, QStringLiteral("Batch"));
    pages.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pages));
    EXPECT_FALSE(pages.isTabVisible(kLast));
    EXPECT_FALSE(TabShown(pages, kLast));
    EXPECT_TRUE(TabShown(pages, added));
    EXPECT_TRUE(pages.ClickTab(added));
    EXPECT_TRUE(pages.ClickTab(0));
}

} // namespace
