#include "LoginDialogAdapter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

#include "MainLoginHost.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"

LoginDialogAdapter::LoginDialogAdapter(TfrmMain& window)
    // No parent: a child dialog run over the hidden main window would make the main
    // window's native window before its place is known.
    : dialog_(std::make_unique<TfrmLogin>(window.Login(), window.Login(), window.Links(), window,
                                          nullptr)) {}

LoginDialogAdapter::~LoginDialogAdapter() = default;

void LoginDialogAdapter::SetSiteNames(const QStringList&) {
    dialog_->LoadSiteNames();
}

void LoginDialogAdapter::SetClientIni(const QString& path) {
    dialog_->SetLoginConfigFile(path);
}

void LoginDialogAdapter::SetBackground(const QString& picturePath) {
    QPixmap picture(picturePath);
    if (picture.isNull())
        return;
    if (auto* background = dialog_->findChild<QLabel*>(QStringLiteral("imgBG")))
        background->setPixmap(picture);
}

bool LoginDialogAdapter::Run() {
    // A dialog of its own, the login is no last window whose closing ends the program.
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const bool accepted = dialog_->exec() == QDialog::Accepted;
    QGuiApplication::setQuitOnLastWindowClosed(quits);
    return accepted;
}
