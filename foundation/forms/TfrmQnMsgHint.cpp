/*
 * Runs a small top-level popup that slides in from one edge of the work area, waits, slides out
 * and closes. The owner calls showAt, which computes the full place in rect_, shrinks it to a
 * sliver for a slide and starts the first timer. The three timers then hand over to one another:
 * scrollTick grows rect_ and starts the wait, exitTick ends the wait, and scrollDownTick shrinks
 * rect_ until closePopup. phase_ records the stage and makes sure the owner is told of the end at
 * most once.
 */
#include "TfrmQnMsgHint.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "TQnFuMsgHint.h"

namespace {

// Pixels per 25 ms tick. A width of 205 starts at 1 and is full at the 23rd tick, a little under
// 0.6 seconds.
constexpr int kStep = 9;
// Must stay above kStep: a size of at least 10 less 9 leaves at least 1, so sliding out cannot
// produce an empty or negative rectangle.
constexpr int kSmallest = 10;
constexpr qreal kOpacity = 230.0 / 255.0;

QFont popupFont(bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    font.setBold(bold);
    return font;
}

} // namespace

TfrmQnMsgHint::TfrmQnMsgHint(TQnFuMsgHint* owner, const Settings& settings)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      owner_(owner), settings_(settings) {
    setObjectName(QStringLiteral("frmQnMsgHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // close() also deletes the form, later from the event loop, so it has to live on the heap and
    // nobody may keep a pointer to it after popupClosed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(kOpacity);
    setCursor(Qt::ArrowCursor);

    pnlBorder = new QFrame(this);
    pnlBorder->setObjectName(QStringLiteral("pnlBorder"));
    pnlBorder->setFrameStyle(QFrame::Box | QFrame::Plain);
    pnlBorder->setLineWidth(1);
    imgGradient = new QLabel(pnlBorder);
    imgGradient->setObjectName(QStringLiteral("imgGradient"));
    lblText = new QLabel(pnlBorder);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setTextFormat(Qt::PlainText);
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignCenter);
    lblText->setFont(popupFont(false));
    lblTitle = new QLabel(pnlBorder);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setFont(popupFont(true));
    // Clicks on the labels and the picture reach the form, which closes.
    for (QWidget* child : {static_cast<QWidget*>(imgGradient), static_cast<QWidget*>(lblText),
                           static_cast<QWidget*>(lblTitle)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    tmrExit_.setObjectName(QStringLiteral("tmrExit"));
    // A placeholder: showAt replaces it with the timeOut of the settings before this timer is
    // started.
    tmrExit_.setInterval(10000);
    tmrScroll_.setObjectName(QStringLiteral("tmrScroll"));
    tmrScroll_.setInterval(25);
    tmrScrollDown_.setObjectName(QStringLiteral("tmrScrollDown"));
    tmrScrollDown_.setInterval(25);
    connect(&tmrScroll_, &QTimer::timeout, this, &TfrmQnMsgHint::scrollTick);
    connect(&tmrExit_, &QTimer::timeout, this, &TfrmQnMsgHint::exitTick);
    connect(&tmrScrollDown_, &QTimer::timeout, this, &TfrmQnMsgHint::scrollDownTick);
}

// Covers a popup destroyed without being closed, for instance by a plain delete. After closeEvent
// the phase is Closed, so the owner is not told twice; owner_ turns null by itself when the owner
// goes first.
TfrmQnMsgHint::~TfrmQnMsgHint() {
    if (phase_ != Phase::Closed && owner_)
        owner_->popupClosed(this);
}

// Takes at most ten characters from index 1, so "ABCDEFGHIJKLM" shows as "BCDEFGHIJK". The dots
// are added even when nothing was cut off, and an empty text leaves just the prefix and the dots.
QString TfrmQnMsgHint::messageLine(const QString& text) {
    return QStringLiteral("新消息:") + text.mid(1, 10).trimmed() + QStringLiteral("...");
}

QColor TfrmQnMsgHint::gradientRow(const QColor& start, const QColor& end, int row, int rows) {
    if (rows <= 0)
        return start;
    // Multiplies before dividing, as whole numbers would otherwise round row / rows down to 0. The
    // end colour itself is not reached: from 0 to 255 over 121 rows, the last row (120) gets 252.
    const auto channel = [&](int from, int to) { return from + (to - from) * row / rows; };
    return QColor(channel(start.red(), end.red()), channel(start.green(), end.green()),
                  channel(start.blue(), end.blue()));
}

QString TfrmQnMsgHint::shownMessage() const {
    return lblText->text();
}

QString TfrmQnMsgHint::shownTitle() const {
    return lblTitle->text();
}

void TfrmQnMsgHint::showAt(const QRect& workArea, int edge, int startOffset, int startX,
                           int startY) {
    const int w = settings_.width;
    const int h = settings_.height;
    edge_ = edge;
    work_ = workArea;
    startX_ = startX;
    startY_ = startY;
    freeOnClose_ = true;
    startOffset_ = startOffset;

    const int left = workArea.left();
    const int top = workArea.top();
    // Exclusive edges, one past the last pixel; QRect::right() and bottom() would give one less
    // and shift the popup by a pixel.
    const int right = left + workArea.width();
    const int bottom = top + workArea.height();
    // startOffset moves the popup vertically on all four edges: down from the top for EdgeTop, up
    // from the bottom for the others. With a work area of 1920 by 1040 at 0,0, no start distances
    // and the default size, EdgeRight and EdgeBottom give left 1715 and top 919.
    switch (edge) {
    case TQnFuMsgHint::EdgeLeft:
        rect_ = QRect(left + startX, bottom - startY - h - startOffset, w, h);
        break;
    case TQnFuMsgHint::EdgeTop:
        rect_ = QRect(right - w - startX, top + startY + startOffset, w, h);
        break;
    case TQnFuMsgHint::EdgeRight:
    case TQnFuMsgHint::EdgeBottom:
        rect_ = QRect(right - w - startX, bottom - startY - h - startOffset, w, h);
        break;
    default:
        rect_ = QRect(geometry().topLeft(), QSize(w, h));
        break;
    }
    // The contents get their full size once; sliding resizes just the window around them, so they
    // are uncovered without a new layout on each tick.
    pnlBorder->setGeometry(0, 0, w, h);
    imgGradient->setGeometry(0, 0, w, h);

    lblTitle->setText(settings_.title);
    lblTitle->move(8, 8);
    lblTitle->adjustSize();
    paintGradient();
    lblText->setText(messageLine(settings_.text));
    // Needs the text set above, since the label's height depends on how it wraps.
    layoutMessage();
    tmrExit_.setInterval(settings_.timeOut * 1000);

    if (settings_.slideIn) {
        switch (edge) {
        case TQnFuMsgHint::EdgeLeft:
            rect_.setWidth(1);
            break;
        case TQnFuMsgHint::EdgeTop:
            rect_.setHeight(1);
            break;
        case TQnFuMsgHint::EdgeRight:
            // setLeft keeps the right side in place, so this leaves a strip one pixel wide at the
            // outer edge; setTop below does the same for the height.
            rect_.setLeft(rect_.left() + w - 1);
            break;
        case TQnFuMsgHint::EdgeBottom:
            rect_.setTop(rect_.top() + h - 1);
            break;
        default:
            break;
        }
        phase_ = Phase::SlidingIn;
        tmrScroll_.start();
    } else {
        phase_ = Phase::Shown;
        tmrExit_.start();
    }
    // Sets the starting sliver before show(), otherwise the popup would flash up at another size
    // or place first.
    applyRect();
    show();
}

void TfrmQnMsgHint::paintGradient() {
    const int w = settings_.width;
    const int h = settings_.height;
    gradient_ = QImage(w, h, QImage::Format_RGB32);
    for (int row = 0; row < h; ++row) {
        const QRgb colour = gradientRow(settings_.startColour, settings_.endColour, row, h).rgb();
        // Format_RGB32 stores one QRgb per pixel, which is what allows a row to be filled as w
        // whole values.
        auto* line = reinterpret_cast<QRgb*>(gradient_.scanLine(row));
        std::fill(line, line + w, colour);
    }
    imgGradient->setPixmap(QPixmap::fromImage(gradient_));
}

void TfrmQnMsgHint::layoutMessage() {
    const int panelWidth = settings_.width;
    const int panelHeight = settings_.height;
    const int labelWidth = panelWidth - 15;
    const int labelHeight = lblText->heightForWidth(labelWidth);
    // Centres the text block in the panel. With a width of 205 the label is 190 wide and its left
    // side is 7.5, rounded to 8.
    lblText->setGeometry(qRound((panelWidth - labelWidth) / 2.0),
                         qRound((panelHeight - labelHeight) / 2.0), labelWidth, labelHeight);
}

void TfrmQnMsgHint::applyRect() {
    setGeometry(rect_);
}

void TfrmQnMsgHint::scrollTick() {
    const int w = settings_.width;
    const int h = settings_.height;
    const int workRight = work_.left() + work_.width();
    const int workBottom = work_.top() + work_.height();
    const bool horizontal = edge_ == TQnFuMsgHint::EdgeLeft || edge_ == TQnFuMsgHint::EdgeRight;
    const int size = horizontal ? rect_.width() : rect_.height();
    const int full = horizontal ? w : h;
    // The last step would reach or pass the full size, so the exact final rectangle is set
    // instead: steps of 9 from 1 give 199 and then 208, not 205.
    if (size + kStep >= full) {
        switch (edge_) {
        case TQnFuMsgHint::EdgeRight:
            // Counted again from the work area, because the left side has been moving; for
            // EdgeLeft and EdgeTop the top left corner stayed put and setting the size is enough.
            rect_ = QRect(workRight - startX_ - w, rect_.top(), w, h);
            break;
        case TQnFuMsgHint::EdgeBottom:
            rect_ = QRect(rect_.left(), workBottom - startY_ - h - startOffset_, w, h);
            break;
        default:
            rect_.setSize(QSize(w, h));
            break;
        }
        applyRect();
        tmrScroll_.stop();
        phase_ = Phase::Shown;
        // The wait starts here, so timeOut counts from the moment the popup is fully out.
        tmrExit_.start();
        return;
    }
    switch (edge_) {
    case TQnFuMsgHint::EdgeLeft:
        rect_.setWidth(size + kStep);
        break;
    case TQnFuMsgHint::EdgeTop:
        rect_.setHeight(size + kStep);
        break;
    case TQnFuMsgHint::EdgeRight:
        rect_.setLeft(rect_.left() - kStep);
        break;
    case TQnFuMsgHint::EdgeBottom:
        rect_.setTop(rect_.top() - kStep);
        break;
    default:
        break;
    }
    applyRect();
}

void TfrmQnMsgHint::exitTick() {
    // QTimer repeats by default; left running, it would fire again during the slide out.
    tmrExit_.stop();
    phase_ = Phase::SlidingOut;
    tmrScrollDown_.start();
}

void TfrmQnMsgHint::scrollDownTick() {
    const bool horizontal = edge_ == TQnFuMsgHint::EdgeLeft || edge_ == TQnFuMsgHint::EdgeRight;
    const int size = horizontal ? rect_.width() : rect_.height();
    // A height of 121 shrinks to 4 in 13 ticks, and the 14th closes the popup.
    if (size < kSmallest) {
        closePopup();
        return;
    }
    switch (edge_) {
    case TQnFuMsgHint::EdgeLeft:
        rect_.setWidth(size - kStep);
        break;
    case TQnFuMsgHint::EdgeTop:
        rect_.setHeight(size - kStep);
        break;
    case TQnFuMsgHint::EdgeRight:
        rect_.setLeft(rect_.left() + kStep);
        break;
    case TQnFuMsgHint::EdgeBottom:
        rect_.setTop(rect_.top() + kStep);
        break;
    default:
        // An unknown edge was placed at full size and shrinks by its height, matching the size
        // measured above, so it too comes to an end.
        rect_.setHeight(size - kStep);
        break;
    }
    applyRect();
}

void TfrmQnMsgHint::closePopup() {
    // Once closed, the form is waiting to be deleted; a late tick or click must not close it
    // again.
    if (phase_ == Phase::Closed)
        return;
    close();
}

void TfrmQnMsgHint::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    closePopup();
}

void TfrmQnMsgHint::closeEvent(QCloseEvent* e) {
    // Deletion comes later from the event loop, so a running timer could still tick on the closed
    // form.
    tmrScroll_.stop();
    tmrExit_.stop();
    tmrScrollDown_.stop();
    if (phase_ != Phase::Closed) {
        // Set before the owner is called, so that a closePopup from within popupClosed does
        // nothing and the destructor stays silent.
        phase_ = Phase::Closed;
        if (freeOnClose_ && owner_)
            owner_->popupClosed(this);
    }
    e->accept();
}
