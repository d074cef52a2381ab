/*
 * Wraps a panel of controls in a scroll area and settles its size with the surrounding layout.
 * Layout requests, resizes and ApplyPolicies() recompute cramped_, which minimumSizeHint() turns
 * into room for the scroll bar; updateGeometry() then makes the layout ask again. The object also
 * filters events of the panel, for layout and visibility, and of its combo and spin boxes, for the
 * wheel.
 */
#include "ScrollingPanel.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

// Fields whose value the wheel turns.
bool TurnsByWheel(const QObject* object) {
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

} // namespace

ScrollingPanel::ScrollingPanel(Qt::Orientation direction, QWidget* parent)
    : QScrollArea(parent), direction_(direction) {
    setFrameShape(QFrame::NoFrame);
    // Only its controls take the keys: the frameless panel could show no cursor of its own.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    ApplyPolicies();
}

ScrollingPanel* ScrollingPanel::AroundRow(QLayout* row, QWidget* parent) {
    auto* scroll = new ScrollingPanel(Qt::Horizontal, parent);
    auto* panel = new QWidget;
    row->setContentsMargins(0, 0, 0, 0);
    panel->setLayout(row);
    scroll->SetPanel(panel);
    return scroll;
}

// The scroll area takes ownership of the panel and deletes the one it held before, so pointers to
// an old panel or its controls end here.
void ScrollingPanel::SetPanel(QWidget* panel) {
    setWidget(panel);
    panel->installEventFilter(this);
    WatchWheelFields();
    setVisible(!panel->isHidden());
    updateGeometry();
}

void ScrollingPanel::SetDirection(Qt::Orientation direction) {
    direction_ = direction;
    ApplyPolicies();
}

void ScrollingPanel::SetScrolling(bool scrolling) {
    scrolling_ = scrolling;
    ApplyPolicies();
}

void ScrollingPanel::SetBarRoomKept(bool kept) {
    barRoomKept_ = kept;
    updateGeometry();
}

void ScrollingPanel::ApplyPolicies() {
    const bool sideways = scrolling_ && direction_ == Qt::Horizontal;
    const bool upDown = scrolling_ && direction_ == Qt::Vertical;
    setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(upDown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    cramped_ = Cramped();
    updateGeometry();
}

// Compares the panel's minimum, the larger of its hint and its explicit one, with this widget's
// size along the direction: 500 needed in 400 is cramped, 400 in 400 is not.
bool ScrollingPanel::Cramped() const {
    const QWidget* panel = widget();
    if (panel == nullptr || !scrolling_)
        return false;
    const QSize needed = panel->minimumSizeHint().expandedTo(panel->minimumSize());
    return direction_ == Qt::Horizontal ? needed.width() > width() : needed.height() > height();
}

QSize ScrollingPanel::minimumSizeHint() const {
    const QWidget* panel = widget();
    if (panel == nullptr)
        return QScrollArea::minimumSizeHint();
    const QSize needed = panel->minimumSizeHint().expandedTo(panel->minimumSize());
    if (!scrolling_)
        return needed;
    // Along the direction the room of a scroll bar's arrows and slider; across it the
    // controls, and the bar while it shows.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // With an extent of 16 and a slider of 20, this is 2 * 16 + 20 = 52. A horizontal panel
    // needing 300 by 30 then asks for 52 by 30, or 52 by 46 when cramped; one needing only 40 in
    // width asks for 40.
    const int least =
        2 * extent + style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, this);
    const int bar = cramped_ || barRoomKept_ ? extent : 0;
    if (direction_ == Qt::Horizontal)
        return {std::min(needed.width(), least), needed.height() + bar};
    return {needed.width() + bar, std::min(needed.height(), least)};
}

QSize ScrollingPanel::sizeHint() const {
    const QWidget* panel = widget();
    if (panel == nullptr)
        return QScrollArea::sizeHint();
    // The panel's own hint knows nothing of the bar's room, so the minimum is the floor.
    return panel->sizeHint().expandedTo(minimumSizeHint());
}

// Runs again on each layout request; installing the same filter twice on a field still delivers
// each event once.
void ScrollingPanel::WatchWheelFields() {
    if (QWidget* panel = widget())
        for (QWidget* field : panel->findChildren<QWidget*>())
            if (TurnsByWheel(field)) {
                // A wheel passing over would otherwise give the field the focus first.
                if (field->focusPolicy() == Qt::WheelFocus)
                    field->setFocusPolicy(Qt::StrongFocus);
                field->installEventFilter(this);
            }
}

bool ScrollingPanel::eventFilter(QObject* watched, QEvent* event) {
    // A wheel turned to scroll the panel must not change a field it passes over, such as
    // an order's side: only the field being edited takes the wheel.
    if (event->type() == QEvent::Wheel && watched != widget() && TurnsByWheel(watched) &&
        !static_cast<QWidget*>(watched)->hasFocus()) {
        QScrollBar* bar =
            direction_ == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QWheelEvent along(bar->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                          wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                          wheel->modifiers(), wheel->phase(), wheel->inverted());
        QCoreApplication::sendEvent(bar, &along);
        return true;
    }
    if (watched == widget()) {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            WatchWheelFields();
            // Changed controls can need more or less room without any resize of this widget.
            cramped_ = Cramped();
            updateGeometry();
            break;
        // The panel shown or hidden shows or hides the whole.
        case QEvent::ShowToParent:
            show();
            break;
        // This event comes only when the panel itself is hidden. A plain Hide also comes when an
        // ancestor hides, and answering it would keep this widget hidden after the window returns.
        case QEvent::HideToParent:
            hide();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollingPanel::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    const bool cramped = Cramped();
    // The layout is asked again only when the bar's need changes, which spares a layout pass on
    // every other resize.
    if (cramped != cramped_) {
        cramped_ = cramped;
        updateGeometry();
    }
}
