/*
 * Checks that the wheel over a combo box or date picker without focus scrolls the page around it,
 * while a focused one changes its value. The fixture puts the fields on a page much taller than
 * its scroll area and starts with the focus in the line edit. The tests turn the wheel over a
 * field, then compare scroll bar, focus and values.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "WheelTurn.h"

namespace {

// A page taller than its scroll area, with a combo box, an editable combo box and a date
// picker among its fields.
class WheelFocusGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        // The layout makes the page the parent of the fields and the area takes over the page, so
        // they are all deleted with the area.
        layout->addWidget(field);
        for (QComboBox* box : {combo, editable}) {
            box->addItems({QStringLiteral("撤委托界面所有委托"), QStringLiteral("撤所有可撤委托"),
                           QStringLiteral("撤委托界面选择的委托")});
            // The middle of three entries, so a turn either way could change it.
            box->setCurrentIndex(1);
            layout->addWidget(box);
        }
        editable->setEditable(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setDate(QDate(2026, 1, 5));
        layout->addWidget(date);
        layout->addStretch(1);
        page->setMinimumHeight(900);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(300, 200);
        area.show();
        area.activateWindow();
        // Keyboard focus needs an active window; a failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        field->setFocus();
    }
    // The wheel over the middle of a field, in the window's coordinates.
    void TurnOver(QWidget* box, int notches) {
        turnWheel(&area, box->mapTo(&area, box->rect().center()), notches);
    }

    QScrollArea area;
    QLineEdit* field = new QLineEdit;
    QComboBox* combo = new QComboBox;
    QComboBox* editable = new QComboBox;
    QDateEdit* date = new QDateEdit;
};

TEST_F(WheelFocusGuardTest, TheWheelOverAnUnfocusedBoxScrollsThePageAndLeavesTheBox) {
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    for (QWidget* box : std::initializer_list<QWidget*>{combo, editable, date}) {
        // Back to the top, so each field's turn is judged by itself.
        bar->setValue(0);
        TurnOver(box, -1);
        EXPECT_GT(bar->value(), 0) << box->metaObject()->className();
        EXPECT_EQ(QApplication::focusWidget(), field) << box->metaObject()->className();
    }
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(editable->currentIndex(), 1);
    EXPECT_EQ(date->date(), QDate(2026, 1, 5));
}

TEST_F(WheelFocusGuardTest, AFocusedBoxTurnsWithTheWheel) {
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(combo->hasFocus());
    TurnOver(combo, -1);
    EXPECT_EQ(combo->currentIndex(), 2);
    // Two tabs, as the editable box lies between the combo box and the date picker.
    QTest::keyClick(combo, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(date->hasFocus());
    TurnOver(date, 1);
    EXPECT_EQ(date->date(), QDate(2027, 1, 5)) << "the year, the section Tab entered";
}

} // namespace
