// The trade pages by the keyboard alone, after login, in each interface language: the page
// keys hand the keys to the page's grid on its first row, so that Delete, "=" and the menu
// key act on the orders there; Tab leads from the positions to their buttons; and the
// history window's "查询" is reached from its dates.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ClockService.h"
#include "KeyStrokes.h"
#include "PeerLoginFixture.h"
#include "StringGrid.h"
#include "TradeQueryPages.h"
#include "WholeInSight.h"

namespace {

using namespace std::chrono_literals;
using KeyStrokes::pressKey;

// Keys pressed closer than this come from a held key, which refreshes a page only once.
constexpr std::uint32_t kHeldKeyMs = 100;

struct PageKey {
    const char* name;
    Qt::Key key;
    const char* grid;
};

constexpr PageKey kPageKeys[] = {
    {"F3", Qt::Key_F3, "AdvGridEntrust"},
    {"F4", Qt::Key_F4, "AdvGridQueryEntrust"},
    {"F6", Qt::Key_F6, "AdvGridQueryBusin"},
    {"F7", Qt::Key_F7, "AdvGridQueryHold"},
};

class TradePageKeysWithPeer : public PeerLanguageTest {
protected:
    static std::string Name(const QWidget* widget) {
        return widget ? widget->objectName().toStdString() : std::string("nothing");
    }
    // A user's keys come further apart than the guard against a held page key.
    static bool AtUsersPace(TfrmMain& window) {
        return pumpEventsUntil([&] {
            return ClockService::current().tickCount() -
                       window.TradePages()->Guard().LastTradeQueryTick() >=
                   kHeldKeyMs;
        });
    }
    static StringGrid* Grid(TfrmMain& window, const char* name) {
        return window.TradePages()->TradeGrid(QLatin1String(name));
    }
    // The row of the grid that shows the order; -1 when none does.
    static int RowOf(const StringGrid& grid, const QString& number) {
        return RowHolding(grid, "EntrustNo", number);
    }
    // F3 as the user presses it: the keys in the orders grid once it shows that many orders.
    void OpenOrdersGrid(TfrmMain& window, int orders, StringGrid*& grid) {
        grid = Grid(window, "AdvGridEntrust");
        ASSERT_TRUE(AtUsersPace(window));
        pressKey(window, Qt::Key_F3);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        ASSERT_TRUE(pumpEventsUntil([&] { return !grid->cell(0, orders).trimmed().isEmpty(); }));
    }
    // An order of the demo account the peer still holds open.
    QString OpenOrder() const {
        for (const auto& entrust : peer->Orders().Entrusts("80001"))
            if (entrust.status == '2')
                return QString::number(entrust.entrustNo);
        return {};
    }
    // F4 when the order query does not have the keys, then Down until the cursor stands
    // on the order.
    ::testing::AssertionResult CursorTo(TfrmMain& window, const QString& number) {
        StringGrid* grid = Grid(window, "AdvGridQueryEntrust");
        if (window.focusWidget() != grid && AtUsersPace(window))
            pressKey(window, Qt::Key_F4);
        if (!pumpEventsUntil([&] { return RowOf(*grid, number) > 0; }))
            return ::testing::AssertionFailure()
                   << "the order query shows no " << number.toStdString();
        if (window.focusWidget() != grid)
            return ::testing::AssertionFailure()
                   << "F4 left the keys in " << Name(window.focusWidget());
        while (grid->currentRow() < RowOf(*grid, number))
            pressKey(window, Qt::Key_Down);
        if (window.TradePages()->Interaction().SelectedQueryEntrusts != QStringList{number})
            return ::testing::AssertionFailure() << "the cursor's order is not the one chosen";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(TradePageKeysWithPeer, EachPageKeyHandsTheKeysToItsGridOnTheFirstRow) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    for (const PageKey& page : kPageKeys) {
        SCOPED_TRACE(page.name);
        StringGrid* grid = Grid(window, page.grid);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(AtUsersPace(window));
        pressKey(window, page.key);
        ASSERT_EQ(window.focusWidget(), grid) << Name(window.focusWidget());
        EXPECT_EQ(grid->currentIndex().row(), 0);
        // Its answer fills the grid; the cursor stays on the first row, and on the order
        // pages that row's order is the one the keys act on.
        ASSERT_TRUE(pumpEventsUntil([&] { return !grid->cell(0, 1).trimmed().isEmpty(); }));
        EXPECT_EQ(grid->currentIndex().row(), 0);
        const QStringList* chosen = window.TradePages()->Interaction().SelectionShownIn(grid);
        if (page.key == Qt::Key_F3 || page.key == Qt::Key_F4) {
            ASSERT_NE(chosen, nullptr);
            const QString first =
                grid->cell(grid->columnByName(QStringLiteral("EntrustNo")), 1).trimmed();
            EXPECT_TRUE(pumpEventsUntil([&] { return *chosen == QStringList{first}; }))
                << chosen->join(u',').toStdString() << " for " << first.toStdString();
        }
        // Away to the order panel, and back by the key.
        window.EntrustPanel()->cbbEntrustCode->setFocus();
    }
}

TEST_P(TradePageKeysWithPeer, EqualsTheMenuKeyAndDeleteActOnTheOrderTheKeysChose) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));
    boxes->setDefaultAnswer(MessageResult::Yes); // "真的要撤消所选委托吗？"
    const QString number = OpenOrder();
    ASSERT_FALSE(number.isEmpty());
    ASSERT_TRUE(CursorTo(window, number));

    // "=" opens the cancel-and-replace dialog for it.
    QString repriced;
    {
        DialogAnswerer reprice(QStringLiteral("frmModiPrice"), [&](QWidget& dialog) {
            if (auto* shown = dialog.findChild<QLineEdit*>(QStringLiteral("edtEntrustNo")))
                repriced = shown->text().trimmed();
            dialog.close();
        });
        pressKey(window, Qt::Key_Equal);
        ASSERT_TRUE(pumpEventsUntil([&] { return reprice.Answered() == 1; }))
            << "the cancel-and-replace dialog did not open";
    }
    EXPECT_EQ(repriced, number) << "the dialog shows another order";

    // The menu key opens the grid's menu with the order commands; Esc closes it.
    ASSERT_TRUE(CursorTo(window, number));
    KeyStrokes::pressMenuKey(window);
    ASSERT_TRUE(pumpEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(Name(menu), "pmTrade");
    EXPECT_TRUE(window.TradePages()->TradeMenuItem(QStringLiteral("NWithDraw"))->isVisible());
    EXPECT_TRUE(
        window.TradePages()->TradeMenuItem(QStringLiteral("NModiEntrustPrice"))->isVisible());
    pressKey(window, Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil([] { return QApplication::activePopupWidget() == nullptr; }));

    // Delete cancels it at the peer.
    ASSERT_TRUE(CursorTo(window, number));
    const std::size_t cancels = TradeRequestsOf({1005}).size();
    pressKey(window, Qt::Key_Delete);
    ASSERT_TRUE(peer->WaitForRequests(1005, cancels + 1, 10s)) << Diagnosis();
    EXPECT_EQ(TradeRequestsOf({1005}).back().fields.at("entrust_no"), number.toStdString());
}

// The arrows choose orders, so Ctrl with them brings the columns beyond the page's edges
// into sight; the order chosen, the one Delete cancels, stays chosen.
TEST_P(TradePageKeysWithPeer, CtrlAndTheArrowsBringTheOrderColumnsOutOfViewIntoSight) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    // The English titles are wider than the page at the window's own size; the Chinese ones
    // in a narrower window.
    if (GetParam() == LanguageId::Chinese)
        window.resize(640, window.height());
    StringGrid* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenOrdersGrid(window, 2, grid));
    const QStringList& chosen = window.TradePages()->Interaction().SelectedEntrusts;
    const auto whole = [&](const char* name) {
        const int column = grid->columnByName(QLatin1String(name));
        const int left = grid->columnViewportPosition(column);
        return left >= 0 && left + grid->columnWidth(column) <= grid->viewport()->width();
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_Down);
    const QStringList second = chosen;
    ASSERT_EQ(second.size(), 1);
    ASSERT_TRUE(whole("EntrustNo"));
    ASSERT_FALSE(whole("EntrustPrice"));

    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(whole("EntrustPrice"));
    EXPECT_FALSE(whole("EntrustNo"));
    EXPECT_EQ(chosen, second);
    EXPECT_EQ(grid->currentRow(), 2);
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(whole("EntrustNo"));
    EXPECT_EQ(chosen, second);
    EXPECT_EQ(grid->currentRow(), 2);

    // The rows walked from there keep the columns brought into sight.
    press(Qt::Key_Right, Qt::ControlModifier);
    press(Qt::Key_Up);
    EXPECT_TRUE(whole("EntrustPrice"));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_NE(chosen, second);
    // A refresh of the page keeps them in sight: a mark in a cell tells when the answer has
    // refilled it.
    const int status = grid->columnByName(QStringLiteral("Status"));
    grid->setCell(status, 1, QStringLiteral("~"));
    press(Qt::Key_F5);
    ASSERT_TRUE(pumpEventsUntil([&] { return grid->cell(status, 1) != u"~"; }));
    EXPECT_TRUE(whole("EntrustPrice"));
    EXPECT_EQ(grid->currentRow(), 1);
}

// Left and Right walk the orders as Up and Down do: the cursor's order is the one chosen,
// and Delete cancels the order the cursor stands on.
TEST_P(TradePageKeysWithPeer, LeftAndRightWalkTheOrdersAsUpAndDownDo) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    boxes->setDefaultAnswer(MessageResult::Yes); // "真的要撤消所选委托吗？"
    StringGrid* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenOrdersGrid(window, 3, grid));
    const QStringList& chosen = window.TradePages()->Interaction().SelectedEntrusts;
    const int number = grid->columnByName(QStringLiteral("EntrustNo"));
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2}, {Qt::Key_Down, 3}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(grid->currentRow(), step.row) << step.key;
        EXPECT_EQ(chosen, QStringList{grid->cell(number, step.row).trimmed()}) << step.key;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    const QString cursorOrder = grid->cell(number, grid->currentRow()).trimmed();
    const std::size_t cancels = TradeRequestsOf({1005}).size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_TRUE(pumpEventsUntil([&] { return TradeRequestsOf({1005}).size() > cancels; }))
        << Diagnosis();
    EXPECT_EQ(TradeRequestsOf({1005}).back().fields.at("entrust_no"), cursorOrder.toStdString());
}

TEST_P(TradePageKeysWithPeer, TabLeadsFromThePositionsToTheirButtons) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    pressKey(window, Qt::Key_F7);
    ASSERT_EQ(Name(window.focusWidget()), "AdvGridQueryHold");

    std::vector<std::string> expected;
    for (const char* name :
         {"btnQuickDrop", "btnQuickDropOpen", "btnDropOpen", "btnLockHold", "btnStopHold"}) {
        auto* button = window.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        if (button->isVisible())
            expected.push_back(name);
    }
    // Quick close and both reverse commands show in either language, the lock in Chinese:
    // the English interface hides it.
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(GetParam() == LanguageId::Chinese,
              std::find(expected.begin(), expected.end(), "btnLockHold") != expected.end());
    std::vector<std::string> reached;
    for (std::size_t press = 0; press < expected.size(); ++press) {
        pressKey(window, Qt::Key_Tab);
        reached.push_back(Name(window.focusWidget()));
        // Each where the eye finds it, none cut by the page or the window.
        EXPECT_TRUE(WholeInSight(*window.focusWidget()));
    }
    EXPECT_EQ(reached, expected);
}

TEST_P(TradePageKeysWithPeer, TheHistoryWindowAsksFromItsDatesAndTabReachesItsQuery) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    QAction* item = window.Menus()->item(QStringLiteral("mniNQueryHisData"));
    ASSERT_TRUE(item->isVisible());
    const std::size_t queries = TradeRequestsOf({1505}).size();
    std::string opened;
    std::vector<std::string> walked;
    DialogAnswerer history(QStringLiteral("frmQueryHisdata"), [&](QWidget& dialog) {
        if (!pumpEventsUntil([&] { return QApplication::activeWindow() == &dialog; }, 2000))
            QApplication::setActiveWindow(&dialog);
        // The keys start in the first date; Enter there asks for the day's orders.
        opened = Name(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        peer->WaitForRequests(1505, queries + 1, 10s);
        // Tab walks the dates' parts on to the tab's "查询".
        for (int presses = 0;
             presses < 10 && (walked.empty() || walked.back() != "btnQueryEntrust"); ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.push_back(Name(QApplication::focusWidget()));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // Alt, the queries menu, its last item.
    pressKey(window, Qt::Key_Alt);
    pressKey(window, Qt::Key_Right);
    pressKey(window, Qt::Key_Down);
    pressKey(window, Qt::Key_Up);
    ASSERT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget())->activeAction(), item);
    pressKey(window, Qt::Key_Return);
    ASSERT_TRUE(pumpEventsUntil([&] { return history.Answered() == 1; }));
    EXPECT_EQ(opened, "dtpBeginEntrust");
    EXPECT_EQ(TradeRequestsOf({1505}).size(), queries + 1);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), "btnQueryEntrust");
    EXPECT_NE(std::find(walked.begin(), walked.end(), "dtpEndEntrust"), walked.end());
}

INSTANTIATE_TEST_SUITE_P(Languages, TradePageKeysWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
