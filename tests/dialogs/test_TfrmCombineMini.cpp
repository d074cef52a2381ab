/*
 * Drives TfrmCombineMini against a fake host that records calls in vectors instead of acting on a
 * main window or a settings file. Each window takes the host by reference, so the host is declared
 * first and outlives it; one test reads the record after the window is gone. The tests cover the
 * static placement rule by itself, then closing, minimising and the fit of tall content on the
 * real screen.
 */
#include <vector>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "HostServicesBase.h"
#include "TfrmCombineMini.h"

namespace {

class FakeMiniHost : public HostServicesBase {
public:
    bool toTray = false;
    // Calls are appended rather than overwritten, so a repeated call shows up as an extra entry.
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
    // Centring gives x = (1600 - 300) / 2 = 650 and y = (1000 - 200) / 2 = 400. A saved top of 900
    // puts the bottom at 1100, past 1000, and a left of 1400 puts the right side at 1700, past
    // 1600.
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
        // A second way of ending the dialog must not write the place again.
        mini.done(0);
        // MiniX holds the top and MiniY the left.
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
        // The change of window state is handled in the event loop, so it needs a moment to run.
        QTest::qWait(20);
        EXPECT_EQ(mini.isHidden(), toTray);
        EXPECT_EQ(mini.isMinimized(), !toTray);
    }
}

// A tall order panel and message lines wrapping at a narrow window's width: the window
// stays whole on the screen, wherever its saved place was.
TEST(CombineMini, ATallContentKeepsTheWindowOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int savedTop : {0, 46}) {
        FakeMiniHost host;
        TfrmCombineMini mini(host);
        auto* panel = new QWidget(mini.pnlOrder);
        panel->setMinimumSize(180, area.height() - 150);
        mini.pnlOrder->layout()->addWidget(panel);
        for (const char* text :
             {"05:26:29 940 ->委托批号：[503] 委托号：[2120] 下单成功：[本地单号：2120]",
              "代理委托下单成功！委托批号：503"}) {
            auto* line = new QLabel(QString::fromUtf8(text));
            mini.pnlHint->layout()->addWidget(line);
        }
        // The content has to be in the panels before the size is settled, and the size before the
        // window is placed.
        mini.KeepContentSize();
        mini.PlaceAt(savedTop, 40);
        mini.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mini));
        QTest::qWait(20);
        EXPECT_TRUE(area.contains(mini.frameGeometry()))
            << savedTop << ": " << mini.frameGeometry().top() << "+"
            << mini.frameGeometry().height() << " on " << area.height();
        EXPECT_GE(mini.pnlOrder->height(), panel->minimumHeight()) << savedTop;
        EXPECT_GT(mini.pnlHint->height(), 2 * mini.fontMetrics().lineSpacing()) << savedTop;
    }
}

} // namespace
