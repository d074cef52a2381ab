/*
 * Shows a modal dialog with a picture, the site names and one exit button. Run blocks until it is
 * closed, so names and background have to be set before.
 */
#include "TfrmLoginStandIn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLoginStandIn::TfrmLoginStandIn(QWidget* parent)
    : QDialog(parent), picture_(new QLabel(this)), sites_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Velontra"));
    setModal(true);
    picture_->setObjectName(QStringLiteral("imgLogin"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setText(QStringLiteral("Velontra"));
    picture_->setMinimumSize(360, 120);
    sites_->setObjectName(QStringLiteral("lblSites"));
    sites_->setTextFormat(Qt::PlainText);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("btnExit"));
    // The dialog's only button rejects, and closing the window or pressing Escape does too, so Run
    // returns false.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_);
    layout->addWidget(sites_);
    layout->addLayout(buttons);
}

void TfrmLoginStandIn::SetSiteNames(const QStringList& names) {
    sites_->setText(names.join(QLatin1Char('\n')));
}

void TfrmLoginStandIn::SetClientIni(const QString&) {}

void TfrmLoginStandIn::SetBackground(const QString& picturePath) {
    const QPixmap background(picturePath);
    // A picture that is missing or cannot be read gives a null pixmap; the text set in the
    // constructor then stays visible.
    if (!background.isNull())
        picture_->setPixmap(background);
}

bool TfrmLoginStandIn::Run() {
    return exec() == QDialog::Accepted;
}
