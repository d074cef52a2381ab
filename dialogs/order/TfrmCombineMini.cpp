#include "TfrmCombineMini.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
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
    new QVBoxLayout(pnlOrder);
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
    if (savedTop != 0 && savedLeft != 0 && screen.contains(saved))
        return saved.topLeft();
    return QPoint(screen.x() + (screen.width() - size.width()) / 2,
                  screen.y() + (screen.height() - size.height()) / 2);
}

void TfrmCombineMini::PlaceAt(int savedTop, int savedLeft) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(Placement(savedTop, savedLeft, frameGeometry().size(), area));
}

void TfrmCombineMini::KeepContentSize() {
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
            const int rows = qobject_cast<QLabel*>(line) ? MessageTextLines : 1;
            height += std::max(line->fontMetrics().lineSpacing() * rows + 2,
                               line->minimumSizeHint().height());
            ++count;
        }
    height += std::max(0, count - 1) * lines->spacing();
    pnlHint->setFixedHeight(height);
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()));
}

void TfrmCombineMini::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized))
        return;
    if (host_.MiniToTray()) {
        // Hidden instead of minimised; the tray icon brings it back.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

void TfrmCombineMini::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
}

void TfrmCombineMini::SavePosition() {
    if (saved_)
        return;
    saved_ = true;
    // The top goes to MiniX and the left to MiniY, as the settings file has them.
    host_.WriteTradeIniInt(QStringLiteral("Position"), QStringLiteral("MiniX"), y());
    host_.WriteTradeIniInt(QStringLiteral("Position"), QStringLiteral("MiniY"), x());
    host_.SetMainWindowTopmost(false);
}

void TfrmCombineMini::closeEvent(QCloseEvent* event) {
    SavePosition();
    QDialog::closeEvent(event);
}

void TfrmCombineMini::done(int result) {
    SavePosition();
    QDialog::done(result);
}
