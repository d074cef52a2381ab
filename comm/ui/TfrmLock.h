#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class TPasswordEdit;

// The screen lock "系统锁定": the trading password opens it again. OK = unlocked;
// Cancel = the program ends (the caller closes the main window), after the user
// agreed to leave or after the third wrong password.
class TfrmLock : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxFailures = 3;

    explicit TfrmLock(QWidget* parent = nullptr);

    // The MD5 digest (32 lower-case hexadecimal digits) of the trimmed trading password.
    void setPasswordDigest(const QString& digest) { digest_ = digest; }
    // The main window's "总在最前".
    void setStayOnTop(bool onTop);

    void btnOKClick();
    void btnCancelClick();
    int failures() const { return failures_; }

    // Escape and the window's close command ask as the cancel button does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endWithCancel();
    bool typedMatches() const;

    TPasswordEdit* edtPassword_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QString digest_;
    int failures_ = 0;
    bool ending_ = false;
};
