/*
 * Collects the fund password and the amount to draw, checks both on the spot and then asks the
 * server about the password. It sends no withdrawal itself: the caller sets the booked amount
 * before running the dialog and, on the confirmed result, reads password and amount from the same
 * object. The amount checks come first, so the server is asked only about a draw that fits the
 * booking.
 */
#include "TfrmInputPreService.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "AmountText.h"
#include "FixedText.h"
#include "IBookingRequests.h"
#include "InputRefusal.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "TPasswordEdit.h"
#include "TToolKit.h"
#include "uTranslation.h"

TfrmInputPreService::TfrmInputPreService(IBookingRequests& requests, QWidget* parent)
    : TfrmBaseForm(parent), requests_(requests) {
    setObjectName(QStringLiteral("frmInputPreService"));
    setWindowTitle(QStringLiteral("预约取款"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("请输入资金密码及预约取款金额"), this);
    group->setObjectName(QStringLiteral("grpInput"));
    auto* form = new QFormLayout(group);
    edtFundPassword_ = new TPasswordEdit(group);
    edtFundPassword_->setObjectName(QStringLiteral("edtFundPassword"));
    edtFundPassword_->setMaxLength(12);
    edtDrawMoney_ = new QLineEdit(group);
    edtDrawMoney_->setObjectName(QStringLiteral("edtDrawMoney"));
    edtPreMoney_ = new QLineEdit(group);
    edtPreMoney_->setObjectName(QStringLiteral("edtPreMoney"));
    edtPreMoney_->setEnabled(false);
    form->addRow(QStringLiteral("资金密码："), edtFundPassword_);
    form->addRow(QStringLiteral("取款金额："), edtDrawMoney_);
    form->addRow(QStringLiteral("预约金额："), edtPreMoney_);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    auto* btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // With auto-default off on both buttons, Enter in a field presses neither of them and stays
    // free for the field navigation.
    btnOK->setAutoDefault(false);
    auto* btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmInputPreService::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmInputPreService::btnCancelClick);
    edtFundPassword_->installEventFilter(this);
    edtDrawMoney_->installEventFilter(this);
}

void TfrmInputPreService::setPreMoney(const QString& amount) {
    edtPreMoney_->setText(amount);
}

QString TfrmInputPreService::fundPassword() const {
    return edtFundPassword_->Value();
}

QString TfrmInputPreService::drawMoney() const {
    return edtDrawMoney_->text().trimmed();
}

bool TfrmInputPreService::refuse(QWidget* field, const char* text, bool error) {
    return RefuseInput(this, field, text, error);
}

void TfrmInputPreService::btnOKClick() {
    // Trimming serves the test for blanks only; the password goes to the check exactly as Value
    // returns it.
    if (edtFundPassword_->Value().trimmed().isEmpty()) {
        refuse(edtFundPassword_, "请输入资金密码！");
        return;
    }
    if (drawMoney().isEmpty()) {
        refuse(edtDrawMoney_, "请输入取款金额！");
        return;
    }
    // The request carries three decimals: an amount beyond them, or with a sign, is
    // none the server could be sent faithfully.
    const std::optional<double> amount = AmountText::parse(drawMoney(), 3);
    if (!amount || *amount <= 0) {
        refuse(edtDrawMoney_, "取款金额必须大于0！");
        return;
    }
    // A booked amount that does not parse counts as 0 and so refuses every positive draw. With
    // 5000.00 booked, 5000 passes and 5000.01 is refused.
    if (AmountText::parse(edtPreMoney_->text(), 3).value_or(0) < *amount) {
        refuse(edtDrawMoney_, "取款金额不能大于预约金额！");
        return;
    }
    FundPasswordInput input{};
    FixedText::write(input.fundPassword, edtFundPassword_->Value().toStdString());
    const int result = requests_.CheckFundPasswordReply(input);
    // Cleared before the result is looked at, so the record holding the password is wiped on the
    // refusing path as well as the confirming one.
    TToolKit::ClearBuffer(&input, sizeof input);
    if (result != 0) {
        // The dialog stays open after a wrong password, and both fields keep their text for
        // another try.
        refuse(nullptr, "资金密码错误！", true);
        return;
    }
    done(ResultConfirmed);
}

void TfrmInputPreService::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    edtFundPassword_->setFocus();
}

bool TfrmInputPreService::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == edtDrawMoney_ && !enter && !AmountText::isAmountKey(key->key(), key->text()))
            return true;
        int code = key->key();
        // VertNavKey can change the code it is given. A code that comes back as 0 is taken as used
        // up for moving between fields, so the key is kept from the field; the second test leaves
        // out events whose key was 0 from the start.
        TToolKit::VertNavKey(static_cast<QWidget*>(watched), code, key->modifiers());
        if (code == 0 && key->key() != 0)
            return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}
