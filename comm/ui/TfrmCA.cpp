/*
 * Dialog that lets the user choose a certificate type and enter the private key password, then has
 * CertificateLibrary check them. FormCreate opens the library and lists the types; it must run
 * before the dialog is shown, because showEvent selects the saved type from that list. OK runs the
 * check and closes the dialog on success, after which takeKeyPassword can move the password out.
 * Wrong passwords and expiry notices arrive separately, as window messages to
 * handleLibraryMessage.
 */
#include "TfrmCA.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "GbkText.h"
#include "IniFile.h"
#include "KeptSecret.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "SecretWipe.h"
#include "WindowMessageEvent.h"
#include "WindowMessages.h"
#include "uTranslation.h"

namespace {

// Lower than the 20 characters the edit accepts, so a password of 9 to 20 is refused with a
// message instead of being cut short unnoticed.
constexpr int kMaxKeyPassword = 8;
constexpr int kWrongPasswordLimit = 3;

// Translates both text and title, so callers pass them untranslated.
void Show(QWidget* parent, const char* text, const QString& title, MessageIcon icon) {
    MessageBoxService::current().show(parent, TransText(text, '0'), TransText(title, '0'),
                                      MessageButtons::Ok, icon);
}

} // namespace

TfrmCA::TfrmCA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCA"));
    setWindowTitle(QStringLiteral("CA"));
    auto* form = new QFormLayout(this);
    cbbCAType_ = new QComboBox(this);
    cbbCAType_->setObjectName(QStringLiteral("cbbCAType"));
    // The types are translated as the dialog shows: the box measures the translated names.
    cbbCAType_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edtPass_ = new QLineEdit(this);
    edtPass_->setObjectName(QStringLiteral("edtPass"));
    edtPass_->setEchoMode(QLineEdit::Password);
    edtPass_->setMaxLength(20);
    // The filter catches Return, Enter and Space before the edit handles them.
    edtPass_->installEventFilter(this);
    lblHint_ = new QLabel(this);
    lblHint_->setObjectName(QStringLiteral("lblHint"));
    lblHint_->setTextFormat(Qt::PlainText);
    auto* lblType = new QLabel(QStringLiteral("证书类型："), this);
    lblType->setObjectName(QStringLiteral("lblCAType"));
    auto* lblPass = new QLabel(QStringLiteral("私钥密码："), this);
    lblPass->setObjectName(QStringLiteral("lblPass"));
    form->addRow(lblType, cbbCAType_);
    form->addRow(lblPass, edtPass_);
    form->addRow(lblHint_);
    btnOK_ = new QPushButton(QStringLiteral("确定"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one;
    // here eventFilter handles Enter in the password edit.
    btnOK_->setAutoDefault(false);
    btnCancel_ = new QPushButton(QStringLiteral("取消"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    form->addRow(buttons);
    connect(btnOK_, &QPushButton::clicked, this, &TfrmCA::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmCA::btnCancelClick);
    // Set in the constructor, so the receiver is in place before FormCreate gives the window
    // handle to the library.
    WindowMessages::setReceiver(
        this, [this](WindowMessageEvent& message) { return handleLibraryMessage(message); });
}

TfrmCA::~TfrmCA() {
    // Also when the user gave up: the typed password goes with the dialog.
    SecretWipe::wipeLineEdit(edtPass_);
}

// showEvent reads the saved type here and btnOKClick writes it, so accountFolder_ must be set
// before the dialog is shown.
QString TfrmCA::tradeIniPath() const {
    return QDir(accountFolder_).filePath(QStringLiteral("MyTrade.ini"));
}

// Static because the library takes a plain function and a context pointer; the context is the
// `this` that FormCreate put in the hint. A null text clears the label.
void TfrmCA::setHintText(void* context, const char* gbkText) {
    static_cast<TfrmCA*>(context)->showHint(GbkText::toQString(gbkText ? gbkText : ""));
}

void TfrmCA::showHint(const QString& text) {
    lblHint_->setText(text);
}

void TfrmCA::FormCreate() {
    // The count restarts here and not on each OK, so wrong passwords add up over repeated tries.
    wrongPasswords_ = 0;
    // Cleared before the library opens: after a failed open the list stays empty, and btnOKClick
    // then reports that no type is available.
    cbbCAType_->clear();
    const QnCAHint hint{this, &TfrmCA::setHintText};
    switch (library_.open(WindowMessages::handleOf(this), &hint)) {
    case CertificateLibrary::OpenResult::LoadFailed:
        Show(this, "动态链接库调用失败！", MessageTitles::errorInfo(), MessageIcon::Error);
        return;
    case CertificateLibrary::OpenResult::ExportMissing:
        Show(this, "GetProcAddress错误！", MessageTitles::errorInfo(), MessageIcon::Error);
        return;
    case CertificateLibrary::OpenResult::Ok:
        break;
    }
    cbbCAType_->addItems(library_.listTypes());
}

void TfrmCA::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    // The dialog widens, shown as it is, for the box to show every name whole.
    cbbCAType_->setMinimumWidth(cbbCAType_->sizeHint().width());
    const IniFile tradeIni(tradeIniPath());
    // A saved position beyond the listed types selects nothing.
    const int index = tradeIni.readInteger(QStringLiteral("Param"), QStringLiteral("EKEYIndex"), 0);
    // With three types, a saved 2 selects the last, while 3 or -1 selects nothing. Without a saved
    // value the default 0 selects the first type.
    cbbCAType_->setCurrentIndex(index >= 0 && index < cbbCAType_->count() ? index : -1);
    // The type is mostly the saved one: typing starts with the key password.
    edtPass_->setFocus();
}

// Keeps the trimmed password first and wipes the edit after, so a second call would find it empty.
void TfrmCA::takeKeyPassword(KeptSecret& into) {
    into.keep(QStringView(edtPass_->text()).trimmed());
    SecretWipe::wipeLineEdit(edtPass_);
}

void TfrmCA::btnOKClick() {
    const QString title = MessageTitles::systemHint();
    if (cbbCAType_->count() == 0) {
        Show(this, "当前插件未能找到可用证书类型，请退出重试或联系期货经纪公司！", title,
             MessageIcon::Error);
        return;
    }
    // The edit's own buffer, not a copy of it.
    const QString password = edtPass_->text();
    // Blanks alone count as empty, but the length test uses the untrimmed text: 8 characters pass,
    // 9 don't.
    const bool empty = QStringView(password).trimmed().isEmpty();
    if (empty || password.size() > kMaxKeyPassword) {
        Show(this, empty ? "请输入私钥密码！" : "私钥密码长度不能超过8位！", title,
             MessageIcon::Error);
        edtPass_->setFocus();
        return;
    }
    const int type = cbbCAType_->currentIndex();
    const CertificateLibrary::CheckResult outcome =
        library_.check(type, fundAccount_, clientName_, password);
    // Result 0 leaves the dialog open for another try, with a warning if the library gave a
    // message. Only result 1 accepts; any other value changes nothing here.
    if (outcome.result == 0) {
        lblHint_->clear();
        if (!outcome.message.trimmed().isEmpty()) {
            MessageBoxService::current().show(this, outcome.message, TransText(title, '0'),
                                              MessageButtons::Ok, MessageIcon::Warning);
        }
    } else if (outcome.result == 1) {
        // The library's reports of this check (the expiry notice) are shown before the
        // dialog ends, not dropped with it.
        QCoreApplication::sendPostedEvents(this, WindowMessageEvent::eventType());
        // The type is saved only after a successful check, so a failed try doesn't alter the next
        // preselection.
        IniFile tradeIni(tradeIniPath());
        tradeIni.writeInteger(QStringLiteral("Param"), QStringLiteral("EKEYIndex"), type);
        accept();
    }
}

// Returns true for the two messages it handles and false for the rest.
bool TfrmCA::handleLibraryMessage(WindowMessageEvent& message) {
    if (message.message() == QnCA::MsgWrongPassword &&
        message.wParam() == QnCA::WrongPasswordCode && message.lParam() == 1) {
        ++wrongPasswords_;
        // The first two wrong passwords show an error and return to the edit; the third shows the
        // final warning and rejects the dialog.
        if (wrongPasswords_ >= kWrongPasswordLimit) {
            Show(this, "密码错误尝试次数已达三次，系统即将自动退出！", MessageTitles::systemHint(),
                 MessageIcon::Warning);
            reject();
        } else {
            Show(this, "私钥密码错误！", MessageTitles::systemHint(), MessageIcon::Error);
            edtPass_->setFocus();
        }
        return true;
    }
    // lParam carries the days left, so 30 puts "30" between the two translated parts.
    if (message.message() == QnCA::MsgExpiry && message.wParam() == QnCA::ExpiryCode) {
        MessageBoxService::current().show(
            this,
            TransText(QStringLiteral("您的数字证书有效期还有:"), '0') +
                QString::number(message.lParam()) + TransText(QStringLiteral("天！"), '0') +
                QLatin1Char('\n') + TransText(QStringLiteral("请及时更新证书！"), '0'),
            TransText(QStringLiteral("有效期提示"), '0'), MessageButtons::Ok,
            MessageIcon::Information);
        return true;
    }
    return false;
}

bool TfrmCA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtPass_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnOKClick();
            // Consuming the key keeps the dialog from acting on the same Enter a second time.
            return true;
        }
        // Stops spaces being typed, but pasted text can still contain them, so the trimming
        // elsewhere is still needed.
        if (key->key() == Qt::Key_Space) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
