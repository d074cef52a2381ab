/*
 * Runs ShowCloseTodayItems over a table of combo box states, comparing both the item list and the
 * selected index afterwards. The selection has to survive the change unless its own item is taken
 * away, in which case it goes back to index 0. QComboBox is a widget, so a QApplication must exist
 * before the test runs.
 */
#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>

#include "CloseTodayItems.h"

namespace {

const QString kToday = QStringLiteral("4 Close today");
const QString kBoth = QStringLiteral("6 Close today+close");

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

} // namespace

TEST(CloseTodayItems, TheBoxOffersCloseTodayOnlyWhereTodayStandsApartAndTheBothItemAsAllowed) {
    const QStringList plain = {QStringLiteral("1 Open"), QStringLiteral("2 Close")};
    const QStringList withToday = plain + QStringList{kToday};
    // Indexes in the full list are 0 open, 1 close, 2 close today and 3 both; the chosen values
    // below refer to them.
    const QStringList full = withToday + QStringList{kBoth};
    const struct {
        const char* name;
        QStringList before;
        int chosen;
        // When this is false both extra items go, even if the flag for the second one is true.
        bool todayApart;
        bool both;
        QStringList after;
        int chosenAfter;
    } cases[] = {
        {"close today added in its place", plain, 1, true, false, withToday, 1},
        {"both added after it", plain, 0, true, true, full, 0},
        {"both taken away when not allowed", full, 2, true, false, withToday, 2},
        {"nothing added twice", full, 3, true, true, full, 3},
        {"elsewhere a chosen close today goes back to open", withToday, 2, false, true, plain, 0},
        {"elsewhere a chosen both goes back to open", full, 3, false, true, plain, 0},
        {"elsewhere close stays chosen", full, 1, false, false, plain, 1},
    };
    for (const auto& c : cases) {
        QComboBox box;
        box.addItems(c.before);
        box.setCurrentIndex(c.chosen);
        ShowCloseTodayItems(box, c.todayApart, c.both, kToday, kBoth);
        EXPECT_EQ(Items(box), c.after) << c.name;
        EXPECT_EQ(box.currentIndex(), c.chosenAfter) << c.name;
    }
}
