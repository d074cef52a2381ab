#pragma once

#include <memory>

#include "ILoginDialog.h"

class TfrmLogin;
class TfrmMain;

// The login dialog as the main window runs it at its first showing: on the window's
// login part, its link supervisor and the window itself.
class LoginDialogAdapter : public ILoginDialog {
public:
    explicit LoginDialogAdapter(TfrmMain& window);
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
