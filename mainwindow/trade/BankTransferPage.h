#pragma once

#include <QString>
#include <QWidget>

#include "TBankReqParam.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPasswordEdit;
class TfrmKeyBoard;

// The controls of the trade page "F9银期转账" above its request grid: the bank and
// the transfer type, the passwords, the amount twice and in words, and the panel
// that asks for the fund password before any transfer.
class BankTransferPage : public QWidget {
    Q_OBJECT
public:
    // What the page needs of the main window.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool IsLinkUp(int link) const = 0;
        // Client right "M", and the silent certificate check with the kept key password.
        virtual bool certificateRequired() const = 0;
        virtual bool VerifyCertificate() = 0;
        // Fund account and password of the login record, and the operator station.
        virtual void fillBankHead(TBankReqParam& request) const = 0;
        virtual void RequestTransfer(const TBankReqParam& request) = 0;
        virtual void QueryBankBalance(const TBankReqParam& request) = 0;
        virtual void RequeryFund() = 0;
        // Request 1056, synchronous.
        virtual void SendFundPasswordCheck(const QString& password) = 0;
    };

    // The largest amount one transfer moves.
    static constexpr double MaxAmount = 999999999;

    explicit BankTransferPage(Host& host, QWidget* parent = nullptr);

    // "确定": validates and sends, and empties the fields once the request goes.
    // ValidateBankRequest fills the record; false, with the refusal shown and the field
    // focused, when not.
    void btnBankReqClick();
    bool ValidateBankRequest(TBankReqParam& request);
    void cbbBankBusiFlagChange();
    void cbbBankIDChange();
    void edtZzBalanceExit();
    // Digits, one "." and Backspace only, besides the keys that type no character; true
    // when the key may pass.
    static bool amountKeyAllowed(const QString& text, int key, const QString& typed);

    void ShowFundPassCheck(bool show);
    // The notice below the transfer fields, one line per line break; empty hides it.
    void SetNotice(const QString& notice);
    QString notice() const;
    bool fundPassCheckShown() const;
    void btnCheckFundPassClick();
    // The soft keyboard bound to the button's edit; shown, or closed when it shows.
    void toggleKeyboard(QPushButton* button);

    // One answer line of 452 ("bank_no|bank_account|name|") into the bank box; the
    // first bank and the first transfer type are chosen.
    void AddTransferBank(const QString& line);
    void clearTransferBanks();
    void setCanDrawMoney(const QString& text);
    // Where a refresh of the page puts the focus while the check panel waits.
    void focusFundPassCheck();
    // The check panel's password while it shows, else the bank box.
    void FocusFirstField();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refuse(QWidget* field, const char* text);
    void ClearRequestFields();
    // The road of "确定"; `askFirst`: a transfer that passed every check goes out only
    // once the user agreed to it.
    void SendBankRequest(bool askFirst);
    bool TransferAgreed();
    // The confirmation amount, or the bank password while the amounts are grey.
    QLineEdit* LastField() const;

    Host& host_;
    QComboBox* cbbBankID_ = nullptr;
    QComboBox* cbbBankBusiFlag_ = nullptr;
    TPasswordEdit* edtFundPass_ = nullptr;
    TPasswordEdit* edtBankPass_ = nullptr;
    QLineEdit* edtZzBalance_ = nullptr;
    QLineEdit* edtZzConfirmBalance_ = nullptr;
    QLineEdit* edtZzBalancCN_ = nullptr;
    QLineEdit* edtCanDrawMoney_ = nullptr;
    QPushButton* btnKBFund_ = nullptr;
    QPushButton* btnKBBank_ = nullptr;
    QPushButton* btnKBCheck_ = nullptr;
    QPushButton* btnBankReq_ = nullptr;
    QWidget* pnlBankReqCheckFundPass_ = nullptr;
    QWidget* pnlTransfer_ = nullptr;
    QPlainTextEdit* mmoBankNotice_ = nullptr;
    TPasswordEdit* edtCheckFundPass_ = nullptr;
    QLabel* lblFundPass_ = nullptr;
    QLabel* lblBankPass_ = nullptr;
    TfrmKeyBoard* keyboard_ = nullptr;
};
