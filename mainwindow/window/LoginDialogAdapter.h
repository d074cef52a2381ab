#pragma once

#include <memory>

#include "ILoginDialog.h"

class MainLoginHost;
class QWidget;
class TfrmLogin;

// The login dialog as the main window runs it at its first showing.
class LoginDialogAdapter : public ILoginDialog {
public:
    LoginDialogAdapter(MainLoginHost& login, QWidget* parent);
    ~LoginDialogAdapter() override;

    // The dialog lists the host's own sites; the names are the same.
    void SetSiteNames(const QStringList& names) override;
    void SetClientIni(const QString& path) override;
    void SetBackground(const QString& picturePath) override;
    bool Run() override;

    TfrmLogin& Dialog() { return *dialog_; }

private:
    std::unique_ptr<TfrmLogin> dialog_;
};
