#include <vector>

#include <QTest>
#include <gtest/gtest.h>

#include "HostServicesBase.h"
#include "TfrmCombineMini.h"

namespace {

class FakeMiniHost : public HostServicesBase {
public:
    bool toTray = false;
    std::vector<bool> topmost;
    std::vector<std::string> written; // "section key value"

    bool MiniToTray() const override { return toTray; }
    void SetMainWindowTopmost(bool on) override { topmost.push_back(on); }
    void WriteTradeIniInt(const QString& section, const QString& key, int value) override {
        written.push_back((section + " " + key + " ").toStdString() + std::to_string(value));
    }
};

TEST(CombineMini, ASavedPlaceOffTheScreenOrZeroCentresTheWindow) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(300, 200);
    struct Case {
        int top;
        int left;
        QPoint expected;
    };
    const Case cases[] = {
        {100, 50, QPoint(50, 100)}, // saved top and left, within the screen
        {0, 50, QPoint(650, 400)},  // a zero means never saved
        {100, 0, QPoint(650, 400)},
        {900, 50, QPoint(650, 400)}, // its bottom would leave the screen
        {100, -20, QPoint(650, 400)},
        {100, 1400, QPoint(650, 400)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmCombineMini::Placement(c.top, c.left, size, screen), c.expected)
            << c.top << "," << c.left;
}

TEST(CombineMini, ClosingSavesTopAndLeftOnceAndLeavesTheMainWindowUnpinned) {
    FakeMiniHost host;
    {
        TfrmCombineMini mini(host);
        EXPECT_EQ(host.topmost, std::vector<bool>{false});
        mini.show();
        mini.move(120, 80);
        mini.close();
        mini.done(0);
        EXPECT_EQ(host.written,
                  (std::vector<std::string>{"Position MiniX " + std::to_string(mini.y()),
                                            "Position MiniY " + std::to_string(mini.x())}));
    }
    EXPECT_EQ(host.topmost, (std::vector<bool>{false, false}));
}

TEST(CombineMini, MinimisingHidesItWhenTheTraySettingSaysSo) {
    for (const bool toTray : {false, true}) {
        FakeMiniHost host;
        host.toTray = toTray;
        TfrmCombineMini mini(host);
        mini.show();
        mini.setWindowState(Qt::WindowMinimized);
        QTest::qWait(20);
        EXPECT_EQ(mini.isHidden(), toTray);
        EXPECT_EQ(mini.isMinimized(), !toTray);
    }
}

} // namespace
