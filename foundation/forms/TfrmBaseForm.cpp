/*
 * Gives dialogs a common size and font and centres each on the primary screen's free area at its
 * first showing; later showings leave it where it is.
 */
#include "TfrmBaseForm.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

TfrmBaseForm::TfrmBaseForm(QWidget* parent) : QDialog(parent) {
    resize(594, 353);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    setFont(font);
}

void TfrmBaseForm::setStayOnTop(bool onTop) {
    // Setting the flag again would hide a shown window for nothing.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void TfrmBaseForm::showEvent(QShowEvent* e) {
    const bool first = !placed_;
    placed_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); first && screen)
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}
