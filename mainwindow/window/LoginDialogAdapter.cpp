#include "LoginDialogAdapter.h"

#include <QLabel>
#include <QPixmap>

#include "TfrmLogin.h"

LoginDialogAdapter::LoginDialogAdapter(ILoginHost& host, QWidget* parent)
    : dialog_(std::make_unique<TfrmLogin>(host, parent)) {}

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
    return dialog_->exec() == QDialog::Accepted;
}
