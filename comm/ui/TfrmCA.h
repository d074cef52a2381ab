#pragma once

#include <QDialog>
#include <QString>

#include "CertificateLibrary.h"

class KeptSecret;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WindowMessageEvent;

// The certificate dialog "CA" of start-up: the user picks the certificate type and
// proves the private-key password. OK = accepted; Cancel ends the program (the
// caller closes the main window).
class TfrmCA : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCA(QWidget* parent = nullptr);
    ~TfrmCA() override;

    void setClientName(const QString& name) { clientName_ = name; }
    void setFundAccount(const QString& account) { fundAccount_ = account; }
    // Where MyTrade.ini keeps [Param] EKEYIndex.
    void setAccountFolder(const QString& folder) { accountFolder_ = folder; }

    // Binds the library and lists its types; failures are shown and leave no types.
    void FormCreate();
    void btnOKClick();
    void btnCancelClick() { reject(); }
    // After OK the caller keeps the trimmed key password; the edit is wiped.
    void takeKeyPassword(KeptSecret& into);
    int wrongPasswordReports() const { return wrongPasswords_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleLibraryMessage(WindowMessageEvent& message);
    QString tradeIniPath() const;
    void showHint(const QString& text);
    static void setHintText(void* context, const char* gbkText);

    QComboBox* cbbCAType_ = nullptr;
    QLineEdit* edtPass_ = nullptr;
    QLabel* lblHint_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QString clientName_;
    QString fundAccount_;
    QString accountFolder_;
    int wrongPasswords_ = 0;
    CertificateLibrary library_;
};
