#pragma once

#include <QString>

#include "TfrmBaseForm.h"
#include "WindowMessages.h"

class IAccountQueryHost;
class QPlainTextEdit;

// "最近帐单": the unconfirmed settlement bill shown after login for reading, saving
// and confirming. Closing it, in any way, lets the main window's start-up go on.
class TfrmQueryBill : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmQueryBill(IAccountQueryHost& host, QWidget* parent = nullptr);

    // Where closing posts the start-up step message 0x720.
    void setMainWindow(WindowHandle window) { mainWindow_ = window; }
    // The file's lines into the memo; a missing file leaves the memo as it is.
    void LoadBillFile(const QString& path);
    QString billText() const;

    void btnConfirmClick();
    void btnCancelClick();
    void btnSaveAsClick();

    void done(int result) override;
    void reject() override { btnCancelClick(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    IAccountQueryHost& host_;
    QPlainTextEdit* mmoBillReport_ = nullptr;
    WindowHandle mainWindow_ = 0;
};
