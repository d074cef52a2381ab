#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class IAccountSecurityHost;
class QLabel;
class QPushButton;
class QRadioButton;
class TPasswordEdit;

// "修改密码": the trading or the fund password. The old trading password is checked
// against the digest of the one in use before anything is sent; OK after the server
// reported the change done.
class TfrmChangePass : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxPasswordLength = 8;

    explicit TfrmChangePass(IAccountSecurityHost& host, QWidget* parent = nullptr);

    void setFundAccount(const QString& account) { fundAccount_ = account; }
    // The MD5 digest of the trimmed trading password in use.
    void setPasswordDigest(const QString& digest) { digest_ = digest; }
    void setStayOnTop(bool onTop);

    // 0 trading password, 1 fund password.
    int passwordKind() const;
    void setPasswordKind(int kind);
    void btnOKClick();
    // The strength colours of "低", "中", "高" for the new password.
    void showStrength();
    static QColor strengthColor(int label, int level);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kindChanged();
    bool refuse(TPasswordEdit* edit, const char* text);

    IAccountSecurityHost& host_;
    QRadioButton* rbTradePass_ = nullptr;
    QRadioButton* rbFundPass_ = nullptr;
    TPasswordEdit* edtOldPass_ = nullptr;
    TPasswordEdit* edtNewPass_ = nullptr;
    TPasswordEdit* edtConfirmPass_ = nullptr;
    QLabel* strength_[3] = {};
    QPushButton* btnOK_ = nullptr;
    QString fundAccount_;
    QString digest_;
};
