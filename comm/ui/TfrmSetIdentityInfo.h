#pragma once

#include <QDialog>
#include <QString>

class IAccountSecurityHost;
class QLabel;
class QLineEdit;
class QPushButton;

// "设置预留验证信息": the text the server shows the user back at login, at most 50
// GBK bytes (25 Chinese characters).
class TfrmSetIdentityInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxBytes = 50;

    explicit TfrmSetIdentityInfo(IAccountSecurityHost& host, QWidget* parent = nullptr);

    // The reserved text in force, shown read-only.
    void setOldText(const QString& text);
    void btnOKClick();
    // 50 minus the text's GBK length, never below 0.
    static int remainingBytes(const QString& text);
    QString remainingText() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateRemaining();

    IAccountSecurityHost& host_;
    QLineEdit* edtOldInfo_ = nullptr;
    QLineEdit* edtNewInfo_ = nullptr;
    QLabel* lblRemain_ = nullptr;
};
