/*
 * Takes one account number and its password and puts the account into the host's proxy group once
 * the host has accepted the pair. Everything it works from is the host reference and the list
 * state given to the constructor: checks on the typed text and on list_ come first, the host is
 * asked after they pass, and the group is changed last. Each failed check goes through Refuse and
 * leaves the window open for another try. PresetMainAccount belongs before the window is shown,
 * because showEvent reads the locked account field to choose the caption.
 */
#include "TfrmAddProxyClient.h"

#include <algorithm>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "Cl_crypt32.h"
#include "FixedText.h"
#include "IProxyGroupHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "TToolKit.h"
#include "uTranslation.h"

// The host is kept by reference and has to outlive the dialog. The list state is the dialog's own
// copy, so accounts that join the group while the window is open are not seen by the duplicate
// check.
TfrmAddProxyClient::TfrmAddProxyClient(IProxyGroupHost& host, ListState list, QWidget* parent)
    : QDialog(parent), host_(host), list_(std::move(list)) {
    setObjectName(QStringLiteral("frmAddProxyClient"));
    setWindowTitle(QStringLiteral("增加代理客户"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtFundAccount = new QLineEdit(this);
    edtFundAccount->setObjectName(QStringLiteral("edtFundAccount"));
    edtFundAccount->setMaxLength(18);
    // Digits only; Backspace edits as usual.
    edtFundAccount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    auto* lblFundAccount = new QLabel(QStringLiteral("资产账号："), this);
    lblFundAccount->setObjectName(QStringLiteral("lblFundAccount"));
    form->addRow(lblFundAccount, edtFundAccount);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setMaxLength(20);
    edtPassword->setEchoMode(QLineEdit::Password);
    auto* lblPassword = new QLabel(QStringLiteral("交易密码："), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    form->addRow(lblPassword, edtPassword);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("确认"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter walks the fields; only a click or the space bar presses a button.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfrmAddProxyClient::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAddProxyClient::btnCancelClick);
    for (QLineEdit* edit : {edtFundAccount, edtPassword})
        edit->installEventFilter(this);
}

void TfrmAddProxyClient::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // The form's own caption would replace the one the preset gave.
    if (!edtFundAccount->isEnabled())
        setWindowTitle(TransText(QStringLiteral("设置主资产账号"), '0'));
}

// The disabled field is also the mark of this mode. There is no separate flag, so enabling it
// again would bring back the ordinary caption at the next show.
void TfrmAddProxyClient::PresetMainAccount(const QString& account) {
    edtFundAccount->setText(account);
    edtFundAccount->setEnabled(false);
    setWindowTitle(QStringLiteral("设置主资产账号"));
}

bool TfrmAddProxyClient::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key();
        // A code left at 0 means the navigation used the key, which is then stopped before the
        // edit sees it.
        TToolKit::VertNavKey(static_cast<QWidget*>(watched), code, key->modifiers());
        if (code == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAddProxyClient::Refuse(const char* text, QLineEdit* field) {
    MessageBoxService::inform(this, TransText(QString::fromUtf8(text), '0'),
                              MessageTitles::operationHint(), MessageIcon::Warning);
    if (field)
        field->setFocus();
}

void TfrmAddProxyClient::btnOkClick() {
    const std::string typed = edtFundAccount->text().toStdString();
    const std::string account = FixedText::trim(typed);
    if (typed.empty()) {
        Refuse("请输入资产账号！", edtFundAccount);
        return;
    }
    // With main account 1001 and members 1002 and 1003, typing 1003 stops here, while 1004 goes on
    // to the password.
    if (account == list_.mainAccount ||
        std::find(list_.accounts.begin(), list_.accounts.end(), account) != list_.accounts.end()) {
        Refuse("资产账号已存在！", edtFundAccount);
        return;
    }
    const std::string password = edtPassword->text().toStdString();
    if (password.empty()) {
        Refuse("请输入代理账号交易密码以进行校验！", edtPassword);
        return;
    }
    // Tested before the credentials, so that a broken connection is not reported as a wrong
    // password. No field takes the focus, since nothing typed is at fault.
    if (!host_.IsLinkUp(0)) {
        Refuse("交易服务器断开连接，请稍候重试！", nullptr);
        return;
    }
    const QString groupNo = QString::fromStdString(list_.groupNo);
    if (!host_.CheckProxyClient(QString::fromStdString(account), QString::fromStdString(password),
                                QString::fromStdString(EncryptText(password)), groupNo)) {
        Refuse("资金账号或交易密码错误！", edtPassword);
        return;
    }
    host_.AddProxyGroupAccount(groupNo, QString::fromStdString(typed), QStringLiteral("客户增加"));
    done(ResultAdded);
}

void TfrmAddProxyClient::btnCancelClick() {
    done(ResultCancelled);
}
