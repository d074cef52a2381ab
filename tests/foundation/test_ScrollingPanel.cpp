#include <QComboBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "ScrollingPanel.h"
#include "WheelTurn.h"

namespace {

// A low window whose fields scroll up and down: combo boxes, and a spin box laid out after
// the panel was set, as a form adds a field for an order type.
struct LowForm {
    QWidget window;
    ScrollingPanel* scroll = new ScrollingPanel(Qt::Vertical, &window);
    std::vector<QComboBox*> boxes;
    QSpinBox* lots = new QSpinBox;

    LowForm() {
        auto* panel = new QWidget;
        auto* rows = new QVBoxLayout(panel);
        for (int i = 0; i < 12; ++i) {
            auto* box = new QComboBox;
            box->addItems({QStringLiteral("1 买入"), QStringLiteral("2 卖出")});
            rows->addWidget(box);
            boxes.push_back(box);
        }
        scroll->SetPanel(panel);
        lots->setRange(1, 100);
        rows->addWidget(lots);
        scroll->setGeometry(0, 0, 200, 120);
        window.resize(200, 120);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }
    // One notch towards the user over the middle of `field`.
    void WheelDownOver(QWidget* field) {
        turnWheel(&window, field->mapTo(&window, field->rect().center()), -1);
    }
};

TEST(ScrollingPanel, TheWheelOverAFieldNotBeingEditedScrollsThePanelAndLeavesTheField) {
    LowForm form;
    QComboBox* side = form.boxes[1];
    QScrollBar* bar = form.scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    form.WheelDownOver(side);
    EXPECT_EQ(side->currentIndex(), 0);
    EXPECT_FALSE(side->hasFocus());
    EXPECT_GT(bar->value(), 0);

    form.scroll->ensureWidgetVisible(form.lots);
    const int scrolled = bar->value();
    form.WheelDownOver(form.lots);
    EXPECT_EQ(form.lots->value(), 1);
    EXPECT_GE(bar->value(), scrolled);
}

TEST(ScrollingPanel, TheFieldBeingEditedTakesTheWheel) {
    LowForm form;
    QComboBox* side = form.boxes[0];
    QTest::keyClick(&form.window, Qt::Key_Tab);
    side->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(side->hasFocus());
    const int scrolled = form.scroll->verticalScrollBar()->value();

    form.WheelDownOver(side);
    EXPECT_EQ(side->currentIndex(), 1);
    EXPECT_EQ(form.scroll->verticalScrollBar()->value(), scrolled);
}

} // namespace
