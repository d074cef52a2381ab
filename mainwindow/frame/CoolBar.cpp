#include "CoolBar.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>

namespace {

constexpr int kGripWidth = 6;

int bandWidth(const QWidget* band) {
    return std::clamp(band->sizeHint().width(), band->minimumWidth(), band->maximumWidth());
}

} // namespace

CoolBar::CoolBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clbrMain"));
    grip_ = new QFrame(this);
    grip_->setObjectName(QStringLiteral("clbrGrip"));
    grip_->setFrameShape(QFrame::VLine);
    grip_->setFrameShadow(QFrame::Raised);
    // The bar itself takes the drag that starts on the grip.
    grip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::SizeVerCursor);
    setFixedHeight(OneRow);
}

void CoolBar::SetBands(QWidget* menuBand, QWidget* fastBand, std::vector<QWidget*> tail) {
    menuBand_ = menuBand;
    fastBand_ = fastBand;
    tail_ = std::move(tail);
    for (QWidget* band : {menuBand_, fastBand_})
        band->setParent(this);
    for (QWidget* widget : tail_)
        widget->setParent(this);
    // The bands over the bar keep their own cursor.
    menuBand_->setCursor(Qt::ArrowCursor);
    fastBand_->setCursor(Qt::ArrowCursor);
    fastBand_->installEventFilter(this);
    menuBand_->installEventFilter(this);
    Arrange();
}

void CoolBar::SetRows(int height) {
    setFixedHeight(height);
    Arrange();
}

void CoolBar::SetLocked(bool locked) {
    locked_ = locked;
    dragging_ = false;
    if (locked)
        SetRows(OneRow);
    else
        Arrange();
}

void CoolBar::Arrange() {
    if (!menuBand_ || !fastBand_)
        return;
    const bool secondRow = height() >= TwoRows;
    const int menuWidth = bandWidth(menuBand_);
    menuBand_->setGeometry(0, 0, menuWidth, OneRow);
    // A hidden fast band keeps its row, so that showing it again knows where it stood.
    const int fastLeft = secondRow ? 0 : menuWidth;
    const int fastTop = secondRow ? OneRow : 0;
    grip_->setGeometry(fastLeft, fastTop, kGripWidth, OneRow);
    grip_->setVisible(!locked_ && !fastBand_->isHidden());
    int right = width();
    for (auto it = tail_.rbegin(); it != tail_.rend(); ++it) {
        const int w = bandWidth(*it);
        right -= w;
        (*it)->setGeometry(right, 0, w, OneRow);
    }
    // Beside the tail on the first row the fast band gives up width rather than lying
    // under it: a tool bar shows what no longer fits behind its extension button.
    int fastWidth = bandWidth(fastBand_);
    if (!secondRow)
        fastWidth = std::max(fastBand_->minimumSizeHint().width(),
                             std::min(fastWidth, right - fastLeft - kGripWidth));
    fastBand_->setGeometry(fastLeft + kGripWidth, fastTop, fastWidth, OneRow);
}

bool CoolBar::event(QEvent* event) {
    // A band that changed its size asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest)
        Arrange();
    return QWidget::event(event);
}

void CoolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void CoolBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Arrange();
}

void CoolBar::mousePressEvent(QMouseEvent* event) {
    dragging_ = !locked_ && event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void CoolBar::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        const int rows = event->position().y() > RowLimit ? TwoRows : OneRow;
        if (rows != height())
            SetRows(rows);
    }
    QWidget::mouseMoveEvent(event);
}

void CoolBar::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

bool CoolBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        Arrange();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
