/*
 * Runs one popup from its first pixel to its release, driven by three timers. showAt() computes
 * the final rectangle, fills the labels, shrinks the rectangle to a one-pixel strip and starts the
 * slide; scrollTick() grows it to full size and starts the exit timer, exitTick() starts the way
 * out, and scrollDownTick() shrinks it until it closes. The ticks work on m_rect and pass it to
 * the window through applyRect(). The phase makes sure that the owner hears of the end once,
 * whether the popup is closed or deleted.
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

constexpr int kStep = 9;
// Must stay above kStep: scrollDownTick() shrinks only from this size or more, so the smallest
// size it can leave is 10 - 9 = 1, never zero or less.
constexpr int kSmallest = 10;
constexpr qreal kOpacity = 230.0 / 255.0;

QFont popupFont(bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    font.setBold(bold);
    return font;
}

} // namespace

// Builds the child widgets and wires the timers but starts none of them; nothing moves or shows
// until showAt() is called.
TfrmQnMsgHint::TfrmQnMsgHint(TQnFuMsgHint* owner, const Settings& settings)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_owner(owner), m_settings(settings) {
    setObjectName(QStringLiteral("frmQnMsgHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing frees the object, so a popup has to be created with new, and pointers kept to it
    // must be guarded.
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

    m_tmrExit.setObjectName(QStringLiteral("tmrExit"));
    // Just a starting value: showAt() replaces it with the timeout from the settings, 7000 ms by
    // default.
    m_tmrExit.setInterval(10000);
    m_tmrScroll.setObjectName(QStringLiteral("tmrScroll"));
    m_tmrScroll.setInterval(25);
    m_tmrScrollDown.setObjectName(QStringLiteral("tmrScrollDown"));
    m_tmrScrollDown.setInterval(25);
    connect(&m_tmrScroll, &QTimer::timeout, this, &TfrmQnMsgHint::scrollTick);
    connect(&m_tmrExit, &QTimer::timeout, this, &TfrmQnMsgHint::exitTick);
    connect(&m_tmrScrollDown, &QTimer::timeout, this, &TfrmQnMsgHint::scrollDownTick);
}

// Covers deletion without a close, as in the owner's destructor. After a normal close the phase is
// Closed and the owner has already been told.
TfrmQnMsgHint::~TfrmQnMsgHint() {
    if (m_phase != Phase::Closed && m_owner)
        m_owner->popupClosed(this);
}

QString TfrmQnMsgHint::messageLine(const QString& text) {
    // Position 0 holds the colour code, so the message starts at 1 and is cut to ten characters:
    // "1Meeting at 10:30" becomes "新消息:Meeting at...". The dots are added to short messages too.
    return QStringLiteral("新消息:") + text.mid(1, 10).trimmed() + QStringLiteral("...");
}

QColor TfrmQnMsgHint::gradientRow(const QColor& start, const QColor& end, int row, int rows) {
    if (rows <= 0)
        return start;
    // Multiplying before dividing keeps the precision of the integer steps. From 153 to 255 over
    // 121 rows, row 0 gives 153, row 60 gives 203 and row 120 gives 254: the last row stops just
    // short of the end colour.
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
    const int w = m_settings.width;
    const int h = m_settings.height;
    m_edge = edge;
    m_work = workArea;
    m_startX = startX;
    m_startY = startY;
    m_freeOnClose = true;
    m_startOffset = startOffset;

    const int left = workArea.left();
    const int top = workArea.top();
    // Computed from the width because QRect::right() is one less. In a 1920 by 1040 area at (0,
    // 0), a bottom popup of 205 by 121 with margins 16 and 2 lands at (1699, 917); at offset 123
    // its top is 794.
    const int right = left + workArea.width();
    const int bottom = top + workArea.height();
    switch (edge) {
    case TQnFuMsgHint::EdgeLeft:
        m_rect = QRect(left + startX, bottom - startY - h - startOffset, w, h);
        break;
    case TQnFuMsgHint::EdgeTop:
        m_rect = QRect(right - w - startX, top + startY + startOffset, w, h);
        break;
    case TQnFuMsgHint::EdgeRight:
    case TQnFuMsgHint::EdgeBottom:
        m_rect = QRect(right - w - startX, bottom - startY - h - startOffset, w, h);
        break;
    default:
        // Without a known edge the window stays where it is and just takes its size.
        m_rect = QRect(geometry().topLeft(), QSize(w, h));
        break;
    }
    pnlBorder->setGeometry(0, 0, w, h);
    imgGradient->setGeometry(0, 0, w, h);

    lblTitle->setText(m_settings.title);
    lblTitle->move(8, 8);
    lblTitle->adjustSize();
    paintGradient();
    lblText->setText(messageLine(m_settings.text));
    // Has to follow setText(), since the height of the wrapped label depends on its text.
    layoutMessage();
    m_tmrExit.setInterval(m_settings.timeOut * 1000);

    // The slide starts from a strip one pixel thick on the side nearest the edge. setLeft() and
    // setTop() keep the opposite side in place, so right and bottom popups grow back towards the
    // work area. The panel keeps its full size and is clipped by the window meanwhile.
    if (m_settings.slideIn) {
        switch (edge) {
        case TQnFuMsgHint::EdgeLeft:
            m_rect.setWidth(1);
            break;
        case TQnFuMsgHint::EdgeTop:
            m_rect.setHeight(1);
            break;
        case TQnFuMsgHint::EdgeRight:
            m_rect.setLeft(m_rect.left() + w - 1);
            break;
        case TQnFuMsgHint::EdgeBottom:
            m_rect.setTop(m_rect.top() + h - 1);
            break;
        default:
            // The rectangle keeps its full size here, so the first scrollTick() finds the slide
            // complete and moves on to Shown.
            break;
        }
        m_phase = Phase::SlidingIn;
        m_tmrScroll.start();
    } else {
        m_phase = Phase::Shown;
        m_tmrExit.start();
    }
    // Applied before show() so that the window first appears as the strip, not at full size.
    applyRect();
    show();
}

void TfrmQnMsgHint::paintGradient() {
    const int w = m_settings.width;
    const int h = m_settings.height;
    // In this format a pixel is one 32-bit QRgb, which is what allows the scan line to be filled
    // through a QRgb pointer.
    m_gradient = QImage(w, h, QImage::Format_RGB32);
    for (int row = 0; row < h; ++row) {
        const QRgb colour = gradientRow(m_settings.startColour, m_settings.endColour, row, h).rgb();
        auto* line = reinterpret_cast<QRgb*>(m_gradient.scanLine(row));
        std::fill(line, line + w, colour);
    }
    imgGradient->setPixmap(QPixmap::fromImage(m_gradient));
}

void TfrmQnMsgHint::layoutMessage() {
    const int panelWidth = m_settings.width;
    const int panelHeight = m_settings.height;
    // Leaves 15 pixels beside the text: in a panel 205 wide the label is 190 wide and starts at
    // 7.5, rounded to 8.
    const int labelWidth = panelWidth - 15;
    const int labelHeight = lblText->heightForWidth(labelWidth);
    lblText->setGeometry(qRound((panelWidth - labelWidth) / 2.0),
                         qRound((panelHeight - labelHeight) / 2.0), labelWidth, labelHeight);
}

void TfrmQnMsgHint::applyRect() {
    setGeometry(m_rect);
}

void TfrmQnMsgHint::scrollTick() {
    const int w = m_settings.width;
    const int h = m_settings.height;
    const int workRight = m_work.left() + m_work.width();
    const int workBottom = m_work.top() + m_work.height();
    const bool horizontal = m_edge == TQnFuMsgHint::EdgeLeft || m_edge == TQnFuMsgHint::EdgeRight;
    const int size = horizontal ? m_rect.width() : m_rect.height();
    const int full = horizontal ? w : h;
    // The last step may be shorter than kStep and is set exactly instead of overshooting. A height
    // of 121 grows 1, 10, 19 up to 118 in 13 ticks, and the 14th sets 121.
    if (size + kStep >= full) {
        switch (m_edge) {
        // Right and bottom popups slide by moving their origin, so the final one is computed anew
        // from the work area; setSize() alone would keep the origin of the unfinished slide.
        case TQnFuMsgHint::EdgeRight:
            m_rect = QRect(workRight - m_startX - w, m_rect.top(), w, h);
            break;
        case TQnFuMsgHint::EdgeBottom:
            m_rect = QRect(m_rect.left(), workBottom - m_startY - h - m_startOffset, w, h);
            break;
        default:
            m_rect.setSize(QSize(w, h));
            break;
        }
        applyRect();
        m_tmrScroll.stop();
        m_phase = Phase::Shown;
        m_tmrExit.start();
        return;
    }
    switch (m_edge) {
    case TQnFuMsgHint::EdgeLeft:
        m_rect.setWidth(size + kStep);
        break;
    case TQnFuMsgHint::EdgeTop:
        m_rect.setHeight(size + kStep);
        break;
    case TQnFuMsgHint::EdgeRight:
        m_rect.setLeft(m_rect.left() - kStep);
        break;
    case TQnFuMsgHint::EdgeBottom:
        m_rect.setTop(m_rect.top() - kStep);
        break;
    default:
        break;
    }
    applyRect();
}

void TfrmQnMsgHint::exitTick() {
    // The timer repeats by default; stopping it makes this a single event.
    m_tmrExit.stop();
    m_phase = Phase::SlidingOut;
    m_tmrScrollDown.start();
}

void TfrmQnMsgHint::scrollDownTick() {
    const bool horizontal = m_edge == TQnFuMsgHint::EdgeLeft || m_edge == TQnFuMsgHint::EdgeRight;
    const int size = horizontal ? m_rect.width() : m_rect.height();
    // A height of 121 shrinks by nines to 13 and then 4; the next tick finds 4 below the limit and
    // closes.
    if (size < kSmallest) {
        closePopup();
        return;
    }
    switch (m_edge) {
    case TQnFuMsgHint::EdgeLeft:
        m_rect.setWidth(size - kStep);
        break;
    case TQnFuMsgHint::EdgeTop:
        m_rect.setHeight(size - kStep);
        break;
    case TQnFuMsgHint::EdgeRight:
        m_rect.setLeft(m_rect.left() + kStep);
        break;
    case TQnFuMsgHint::EdgeBottom:
        m_rect.setTop(m_rect.top() + kStep);
        break;
    default:
        m_rect.setHeight(size - kStep);
        break;
    }
    applyRect();
}

void TfrmQnMsgHint::closePopup() {
    // Deletion after close() is deferred, so a click or a tick can still arrive at a closed popup;
    // it must not close twice.
    if (m_phase == Phase::Closed)
        return;
    close();
}

void TfrmQnMsgHint::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    closePopup();
}

void TfrmQnMsgHint::closeEvent(QCloseEvent* e) {
    m_tmrScroll.stop();
    m_tmrExit.stop();
    m_tmrScrollDown.stop();
    // Closed is set before the owner is called, which keeps a repeated close event and the
    // destructor from reporting again. A popup that never went through showAt() has m_freeOnClose
    // false and reports nothing here.
    if (m_phase != Phase::Closed) {
        m_phase = Phase::Closed;
        if (m_freeOnClose && m_owner)
            m_owner->popupClosed(this);
    }
    e->accept();
}
