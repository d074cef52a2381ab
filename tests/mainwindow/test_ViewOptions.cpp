/*
 * Checks how the view options show, hide and size the bars and the quote panel of the main window.
 * Plain widgets stand for the window's parts, and the fixture acts as the host, recording settings
 * written and resize requests in place of a real ini file and plugin. The Show and Lock calls
 * change the widgets and write their setting, while ApplyViewOptions sizes the bars and writes
 * nothing.
 */
#include <vector>

#include <QWidget>
#include <gtest/gtest.h>

#include "ViewOptions.h"

namespace {

class ViewOptionsTest : public ::testing::Test, public IViewOptionsHost {
protected:
    // The starting sizes feed the sums in the tests: a window 600 high with a quote panel of 180.
    // A y of 27 puts the toolbar on the second row of clbrMain.
    void SetUp() override {
        window.resize(800, 600);
        price->resize(800, 180);
        tlbFast->move(0, 27);
    }

    void WriteTradeIniString(const QString& section, const QString& key,
                             const QString& value) override {
        // Kept as section/key=value in call order, so a test can compare the whole history,
        // repeated writes included.
        written.push_back(section + "/" + key + "=" + value);
    }
    void WriteTradeIniBool(const QString& section, const QString& key, bool value) override {
        written.push_back(section + "/" + key + "=" + (value ? "1" : "0"));
    }
    void ResizeEntrustPlugin() override { ++resizes; }
    int ScreenHeight() const override { return screenHeight; }

    QWidget window;
    // The raw pointers need no delete: each widget has a parent, and window destroys its children
    // with it.
    QWidget* clbrMain = new QWidget(&window);
    QWidget* tlbFast = new QWidget(clbrMain);
    QWidget* info = new QWidget(&window);
    QWidget* bottom = new QWidget(&window);
    QWidget* price = new QWidget(&window);
    QWidget* splitter = new QWidget(&window);
    std::vector<QString> written;
    int resizes = 0;
    int screenHeight = 1000;
    // The widgets are matched by position and share one type, so the compiler would not notice two
    // of them swapped. Keep the order in step with the struct.
    ViewOptions options{{&window, clbrMain, tlbFast, info, bottom, price, splitter}, *this};
};

TEST_F(ViewOptionsTest, BarsTakeTheirHeightAndEveryOptionIsWritten) {
    options.ShowInfoHint(false);
    options.ShowStatus(true);
    EXPECT_EQ(info->height(), 0);
    EXPECT_EQ(bottom->minimumHeight(), ViewOptions::BarHeight);
    // A shown status bar has a least height but is not fixed at it, so the maximum must stay above
    // BarHeight.
    EXPECT_GT(bottom->maximumHeight(), ViewOptions::BarHeight);
    options.ShowToolBar(true); // on the second row
    EXPECT_EQ(clbrMain->height(), ViewOptions::CoolBarTwoRows);
    // The move comes before the call because the toolbar's row must be settled when the height of
    // clbrMain is worked out.
    tlbFast->move(0, 0);
    options.ShowToolBar(false); // on the first row
    EXPECT_EQ(clbrMain->height(), ViewOptions::CoolBarOneRow);
    options.LockToolBar(true);
    EXPECT_TRUE(options.ToolBarLocked());
    EXPECT_EQ(written, (std::vector<QString>{"Param/ShowInfoHint=0", "Param/ShowStatus=1",
                                             "Param/ShowToolBar=1", "Param/ShowToolBar=0",
                                             "Param/LockToolBar=1"}));
    // Five calls, five resizes: locking the toolbar asks for one as well.
    EXPECT_EQ(resizes, 5);
}

TEST_F(ViewOptionsTest, QuotePanelShrinksAndGrowsTheWindowWithinTheScreen) {
    options.ShowPrice(false);
    // Hiding takes the panel's height off the window: 600 - 180 = 420.
    EXPECT_EQ(window.height(), 420);
    // isHidden is used because the window itself is not shown; isVisible would be false for its
    // children in either case.
    EXPECT_TRUE(price->isHidden());
    EXPECT_TRUE(splitter->isHidden());

    // With a height of 0 there is nothing to restore, so the panel falls back to
    // DefaultPriceHeight. The window then grows by 220, from 420 to 640.
    price->resize(800, 0);
    options.ShowPrice(true);
    EXPECT_EQ(price->height(), ViewOptions::DefaultPriceHeight);
    EXPECT_EQ(window.height(), 640);
    EXPECT_FALSE(price->isHidden());

    // Growing again would give 640 + 220 = 860, above the screen's 700, so the window keeps its
    // height. The setting is still written, as the third entry below shows.
    screenHeight = 700;
    options.ShowPrice(true);
    EXPECT_EQ(window.height(), 640) << "would pass the screen's height";
    EXPECT_EQ(written, (std::vector<QString>{"Param/ShowPrice=0", "Param/ShowPrice=1",
                                             "Param/ShowPrice=1"}));
}

TEST_F(ViewOptionsTest, SettingsAtLoginSizeWithoutWriting) {
    // The arguments are info bar, status bar and toolbar, in that order, as the three heights
    // below tell.
    options.ApplyViewOptions(true, false, true);
    EXPECT_EQ(info->minimumHeight(), ViewOptions::BarHeight);
    EXPECT_EQ(bottom->height(), 0);
    EXPECT_EQ(clbrMain->height(), ViewOptions::CoolBarTwoRows);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(resizes, 0);
}

} // namespace
