#pragma once

#include <QDialog>

#include "ILoginDialog.h"

class QLabel;

// Takes the login dialog's place until it exists: it can only be left with "退出",
// which ends the program as a cancelled login does.
class TfrmLoginStandIn : public QDialog, public ILoginDialog {
    Q_OBJECT
public:
    explicit TfrmLoginStandIn(QWidget* parent = nullptr);

    void SetSiteNames(const QStringList& names) override;
    void SetClientIni(const QString& path) override;
    void SetBackground(const QString& picturePath) override;
    bool Run() override;

private:
    QLabel* picture_;
    QLabel* sites_;
};
