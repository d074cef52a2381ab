/*
 * Checks how the main and mini windows are placed on the screen and how their layout survives
 * saving and loading. Placement is worked out from sizes passed in, so those tests need no real
 * screen or window. The saving tests write through one TradeIniFile and load through another over
 * the same folders, so the values must pass through the account's MyTrade.ini. Throughout, the
 * member ending in X holds the top and the one ending in Y the left.
 */
#include "IniFile.h"
#include "SettingsFolders.h"
#include "TradeIniFile.h"
#include "WindowLayout.h"

namespace {

class WindowLayoutTest : public SettingsFolders {
protected:
    TradeIniFile tradeIni() const { return TradeIniFile(programFolder(), accountFolder()); }
};

TEST_F(WindowLayoutTest, Defaults) {
    const WindowLayout layout = WindowLayout::load(tradeIni());
    EXPECT_EQ(layout.MainX, 0);
    EXPECT_EQ(layout.MainY, 0);
    EXPECT_EQ(layout.PriceH, 180);
    EXPECT_EQ(layout.Height, 600);
    EXPECT_EQ(layout.Width, 800);
    EXPECT_FALSE(layout.MaxWindow);
    EXPECT_TRUE(layout.ShowPrice);
}

// The panel needs both the saved ShowPrice and the right passed in; either one being false hides
// it.
TEST_F(WindowLayoutTest, QuotePanelNeedsTheQuoteRight) {
    WindowLayout layout;
    EXPECT_TRUE(layout.quotePanelShown(true));
    EXPECT_FALSE(layout.quotePanelShown(false));
    layout.ShowPrice = false;
    EXPECT_FALSE(layout.quotePanelShown(true));
}

TEST_F(WindowLayoutTest, Placement) {
    WindowLayout layout;
    // With MainX and MainY both 0 the window is centred, in whole pixels: (1025 - 800) / 2 = 112
    // and (769 - 600) / 2 = 84.
    EXPECT_EQ(layout.placement(QSize(1025, 769), QSize(800, 600)), QRect(112, 84, 800, 600));
    // A window larger than the screen gets a negative corner: (700 - 800) / 2 = -50. The 601
    // passed in does not come back; the height is 600, the layout's default.
    EXPECT_EQ(layout.placement(QSize(700, 500), QSize(800, 601)), QRect(-50, -50, 800, 600));
    layout.MainX = 30; // top
    // One coordinate other than 0 is enough to use the saved place. MainX 30 becomes the y of the
    // rectangle, and the left edge stays 0.
    EXPECT_EQ(layout.placement(QSize(1024, 768), QSize(800, 600)), QRect(0, 30, 800, 600));
}

TEST_F(WindowLayoutTest, MiniPlacementKeepsTheLastPlaceOnTheScreenElseCentres) {
    // Centring gives (1024 - 200) / 2 = 412 and (768 - 400) / 2 = 184. It applies when both values
    // are 0 or one lies beyond the screen. The limit itself still counts as on the screen: 768 and
    // 1024 are kept, 769 or 1025 are not.
    const struct {
        int miniX; // top
        int miniY; // left
        QPoint expected;
    } cases[] = {
        {0, 0, QPoint(412, 184)},       {100, 50, QPoint(50, 100)},    {0, 30, QPoint(30, 0)},
        {768, 1024, QPoint(1024, 768)}, {100, 1025, QPoint(412, 184)}, // beyond the right edge
        {769, 50, QPoint(412, 184)},                                   // beyond the bottom edge
    };
    for (const auto& c : cases) {
        WindowLayout layout;
        layout.MiniX = c.miniX;
        layout.MiniY = c.miniY;
        EXPECT_EQ(layout.miniPlacement(QSize(1024, 768), QSize(200, 400)), c.expected)
            << c.miniX << "," << c.miniY;
    }
}

TEST_F(WindowLayoutTest, SavedLayoutRoundTrips) {
    WindowLayout::Saved saved;
    saved.top = 40;
    saved.left = 70;
    saved.height = 700;
    saved.width = 1000;
    saved.priceHeight = 220;
    saved.mainMenuWidth = 300;
    saved.showLevelPrice = true;
    saved.alphaBlend = true;
    saved.alphaBlendValue = 200;
    WindowLayout::save(tradeIni(), saved);
    const WindowLayout layout = WindowLayout::load(tradeIni());
    // top comes back as MainX and left as MainY; the different values 40 and 70 would reveal a
    // swap.
    EXPECT_EQ(layout.MainX, 40);
    EXPECT_EQ(layout.MainY, 70);
    EXPECT_EQ(layout.Height, 700);
    EXPECT_EQ(layout.Width, 1000);
    EXPECT_EQ(layout.PriceH, 220);
    EXPECT_FALSE(layout.MaxWindow);
    // These values are read straight from the file, with fallbacks of 0 and false that differ from
    // what was saved, so a missing key cannot pass.
    const IniFile file(inAccount("MyTrade.ini"));
    EXPECT_EQ(file.readInteger("Param", "MainMenuW", 0), 300);
    EXPECT_TRUE(file.readBool("Param", "ShowLevelPrice", false));
    EXPECT_EQ(file.readInteger("AlphaBlend", "AlphaBlend", 0), 1);
    EXPECT_EQ(file.readInteger("AlphaBlend", "AlphaBlendValue", 0), 200);
}

// Saving a maximised window records the state but must not overwrite the normal place and size,
// which are needed when the window is restored. The normal save has to come first, so that there
// is something to keep.
TEST_F(WindowLayoutTest, MaximisedKeepsTheLastNormalPlace) {
    WindowLayout::Saved normal;
    normal.top = 40;
    normal.left = 70;
    normal.height = 700;
    normal.width = 1000;
    normal.priceHeight = 220;
    WindowLayout::save(tradeIni(), normal);
    WindowLayout::Saved maximised = normal;
    maximised.maximised = true;
    // Screen-filling values that must not reach the file: after loading, the top is still 40, not
    // 0, and the width 1000, not 1920.
    maximised.top = 0;
    maximised.height = 1080;
    maximised.width = 1920;
    WindowLayout::save(tradeIni(), maximised);
    const WindowLayout layout = WindowLayout::load(tradeIni());
    EXPECT_TRUE(layout.MaxWindow);
    EXPECT_EQ(layout.MainX, 40);
    EXPECT_EQ(layout.Width, 1000);
}

} // namespace
