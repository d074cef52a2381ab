/*
 * Hosts borrowed panels in a small stay-on-top window, fits its size to them and remembers its
 * place. The constructor makes two empty panels; once they are filled, KeepContentSize fixes the
 * window's size and PlaceAt moves it. The frame is measurable only after showing, so showEvent
 * queues KeepOnScreen to correct both. Closing by either route passes through SavePosition, which
 * writes once per window object.
 */
#include "TfrmCombineMini.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "IHostWindow.h"
#include "uTranslation.h"

TfrmCombineMini::TfrmCombineMini(IHostWindow& host, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      host_(host) {
    setObjectName(QStringLiteral("frmCombineMini"));
    setWindowTitle(QStringLiteral("代理委托"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlOrder = new QWidget(this);
    pnlOrder->setObjectName(QStringLiteral("pnlOrder"));
    // The layout starts empty for the panel moved in later; SetHintRows likewise counts on pnlHint
    // having one.
    new QVBoxLayout(pnlOrder);
    // The stretch gives spare height to the order panel, not to the message lines.
    layout->addWidget(pnlOrder, 1);
    pnlHint = new QWidget(this);
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    new QVBoxLayout(pnlHint);
    layout->addWidget(pnlHint);
    host_.SetMainWindowTopmost(false);
}

QPoint TfrmCombineMini::Placement(int savedTop, int savedLeft, const QSize& size,
                                  const QRect& screen) {
    const QRect saved(QPoint(savedLeft, savedTop), size);
    // A zero in either value counts as nothing saved. On a 1920 x 1040 screen at 0,0 a 400 x 600
    // window saved at left 1600 would end past the right edge, so it is centred at (760, 220).
    if (savedTop != 0 && savedLeft != 0 && screen.contains(saved))
        return saved.topLeft();
    return QPoint(screen.x() + (screen.width() - size.width()) / 2,
                  screen.y() + (screen.height() - size.height()) / 2);
}

// The available area leaves out the taskbar; the fixed rectangle serves only when no screen is
// known.
QRect TfrmCombineMini::ScreenArea() const {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Before the first show the frame equals the content and the difference is 0, so the style's title
// bar and two frame widths stand in for it.
int TfrmCombineMini::FrameExtraHeight() const {
    const int known = frameGeometry().height() - height();
    if (known > 0)
        return known;
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
           2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
}

void TfrmCombineMini::PlaceAt(int savedTop, int savedLeft) {
    const QRect area = ScreenArea();
    move(Placement(savedTop, savedLeft,
                   QSize(frameGeometry().width(), height() + FrameExtraHeight()), area));
}

// Sets the hint panel's height from its lines, then fixes the window to the resulting size. With a
// line spacing of 16 and 6 rows, a label gets 16 * 6 + 2 = 98 pixels, or its minimum height if
// that is larger.
void TfrmCombineMini::SetHintRows(int rows) {
    QLayout* lines = pnlHint->layout();
    const QMargins margins = lines->contentsMargins();
    int height = margins.top() + margins.bottom();
    int count = 0;
    for (int i = 0; i < lines->count(); ++i)
        if (QWidget* line = lines->itemAt(i)->widget()) {
            // Wrapped at the window's width, with the room of the longest message.
            if (auto* label = qobject_cast<QLabel*>(line)) {
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            // Only labels wrap; another widget gets the room of one text line.
            const int lineRows = qobject_cast<QLabel*>(line) ? rows : 1;
            height += std::max(line->fontMetrics().lineSpacing() * lineRows + 2,
                               line->minimumSizeHint().height());
            ++count;
        }
    height += std::max(0, count - 1) * lines->spacing();
    pnlHint->setFixedHeight(height);
    // Without this the size hint below could still be that of the old panel height.
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()));
}

// Starts from the full six rows each time and gives up one per pass, so the window gets the most
// rows that fit. It stops at one row even if that is still too high.
void TfrmCombineMini::KeepContentSize() {
    const int room = ScreenArea().height() - FrameExtraHeight();
    int rows = MessageTextLines;
    SetHintRows(rows);
    while (rows > 1 && height() > room)
        SetHintRows(--rows);
}

void TfrmCombineMini::KeepOnScreen() {
    const QRect area = ScreenArea();
    if (area.contains(frameGeometry()))
        return;
    KeepContentSize();
    const QRect frame = frameGeometry();
    // The inner max keeps the upper bound from falling below the lower one when the window is
    // larger than the screen, as std::clamp requires. QRect's right() is left + width - 1, hence
    // the + 1: right 1919 and width 400 allow a left of up to 1520.
    move(std::clamp(frame.left(), area.left(),
                    std::max(area.left(), area.right() - frame.width() + 1)),
         std::clamp(frame.top(), area.top(),
                    std::max(area.top(), area.bottom() - frame.height() + 1)));
}

void TfrmCombineMini::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized))
        return;
    // Clearing the minimised flag lets the window come back at normal size. That raises a second
    // state change, which the test above ends.
    if (host_.MiniToTray()) {
        // Hidden instead of minimised; the tray icon brings it back.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        // Queued so that the window is not hidden in the middle of its own state change.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

void TfrmCombineMini::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // The frame is known only once the window is shown.
    QTimer::singleShot(0, this, &TfrmCombineMini::KeepOnScreen);
}

// QDialog's closeEvent calls reject() on a visible window, which leads to done(), so one closing
// can arrive here twice; the flag lets only the first through.
void TfrmCombineMini::SavePosition() {
    if (saved_)
        return;
    saved_ = true;
    // The top goes to MiniX and the left to MiniY, as the settings file has them.
    host_.WriteTradeIniInt(QStringLiteral("Position"), QStringLiteral("MiniX"), y());
    host_.WriteTradeIniInt(QStringLiteral("Position"), QStringLiteral("MiniY"), x());
    host_.SetMainWindowTopmost(false);
}

// Needed beside done(): a window already hidden is closed without passing through reject().
void TfrmCombineMini::closeEvent(QCloseEvent* event) {
    SavePosition();
    QDialog::closeEvent(event);
}

void TfrmCombineMini::done(int result) {
    SavePosition();
    QDialog::done(result);
}
