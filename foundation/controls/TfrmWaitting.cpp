/*
 * Shows a small frameless strip that stays on top of other windows and is centred on the primary
 * screen. Each show event draws the picture again, applies the translation and repeats the
 * centring, so a changed primary screen is picked up.
 */
#include "TfrmWaitting.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "uTranslation.h"

namespace {

constexpr int kWidth = 341;
constexpr int kHeight = 25;

QPixmap waitingStrip() {
    QPixmap strip(kWidth, kHeight);
    QPainter painter(&strip);
    QLinearGradient shade(0, 0, 0, kHeight);
    shade.setColorAt(0, QColor(236, 242, 250));
    shade.setColorAt(1, QColor(188, 206, 232));
    painter.fillRect(strip.rect(), shade);
    painter.setPen(QColor(120, 146, 186));
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle, so the right and
    // bottom sides are pulled in to stay on the pixmap.
    painter.drawRect(strip.rect().adjusted(0, 0, -1, -1));
    return strip;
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
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QWidget::showEvent(e);
}
