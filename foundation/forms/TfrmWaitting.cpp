/*
 * Builds a frameless strip of fixed size that stays on top, and prepares it each time it is shown:
 * showEvent draws the picture, translates the form and centres it on the primary screen.
 */
#include "TfrmWaitting.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "ShadedPicture.h"
#include "uTranslation.h"

namespace {

constexpr int kWidth = 341;
constexpr int kHeight = 25;

QPixmap waitingStrip() {
    return shadedPicture(QSize(kWidth, kHeight), QColor(236, 242, 250), QColor(188, 206, 232),
                         QColor(120, 146, 186));
}

} // namespace

TfrmWaitting::TfrmWaitting(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmWaitting"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setGeometry(0, 0, kWidth, kHeight);
}

void TfrmWaitting::showEvent(QShowEvent* e) {
    img1->setPixmap(waitingStrip());
    TransForm(this, QStringLiteral("Velontra"));
    // Centres on the whole screen, not the work area. On 1920 by 1080 the centre 959,539 less the
    // strip's own 170,12 gives 789,527. Without a screen the strip stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QWidget::showEvent(e);
}
