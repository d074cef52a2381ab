/*
 * Passes the main window's login calls on to a `TfrmLogin` that is created with the adapter and
 * lives as long as it does.
 */
#include "LoginDialogAdapter.h"

#include <QLabel>
#include <QPixmap>

#include "MainLoginHost.h"
#include "TfrmLogin.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"

LoginDialogAdapter::LoginDialogAdapter(TfrmMain& window)
    : dialog_(std::make_unique<TfrmLogin>(window.Login(), window.Login(), window.Links(), window,
                                          &window)) {}

// Defined here because `unique_ptr` needs the complete `TfrmLogin` to delete it.
LoginDialogAdapter::~LoginDialogAdapter() = default;

void LoginDialogAdapter::SetSiteNames(const QStringList&) {
    dialog_->LoadSiteNames();
}

void LoginDialogAdapter::SetClientIni(const QString& path) {
    dialog_->SetLoginConfigFile(path);
}

void LoginDialogAdapter::SetBackground(const QString& picturePath) {
    QPixmap picture(picturePath);
    // A picture that cannot be loaded leaves the present background in place.
    if (picture.isNull())
        return;
    if (auto* background = dialog_->findChild<QLabel*>(QStringLiteral("imgBG")))
        background->setPixmap(picture);
}

bool LoginDialogAdapter::Run() {
    return dialog_->exec() == QDialog::Accepted;
}
