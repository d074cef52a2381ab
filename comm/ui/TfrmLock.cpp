/*
 * Holds the user at a modal password prompt until the typed password matches the stored digest or
 * the program is to end. OK accepts on a match; too many wrong tries, or a confirmed exit, end in
 * a rejected result. Escape, the window's close button and the exit button all lead to the same
 * question, and the ending_ flag marks that the answer is settled so that the dialog may really
 * close.
 */
#include "TfrmLock.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "SecretWipe.h"
#include "TPasswordEdit.h"
#include "md5.h"
#include "uTranslation.h"

namespace {

void warn(QWidget* parent, const char* text) {
    MessageBoxService::current().show(parent, TransText(text, '0'),
                                      TransText(MessageTitles::operationHint(), '0'),
                                      MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace

TfrmLock::TfrmLock(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLock"));
    setWindowTitle(QStringLiteral("系统锁定"));
    auto* grid = new QGridLayout(this);
    auto* lblNote = new QLabel(QStringLiteral("系统已锁定，请输入交易密码解锁"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    auto* lblPassword = new QLabel(QStringLiteral("交易密码："), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    edtPassword_ = new TPasswordEdit(this);
    edtPassword_->setObjectName(QStringLiteral("edtPassword"));
    edtPassword_->setMaxLength(15);
    // Lets eventFilter treat Enter as OK, since neither button is auto-default.
    edtPassword_->installEventFilter(this);
    btnOK_ = new QPushButton(QStringLiteral("确定"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setAutoDefault(false);
    btnCancel_ = new QPushButton(QStringLiteral("退出"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setAutoDefault(false);
    grid->addWidget(lblNote, 0, 0, 1, 3);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(edtPassword_, 1, 1, 1, 2);
    grid->addWidget(btnOK_, 2, 1);
    grid->addWidget(btnCancel_, 2, 2);
    connect(btnOK_, &QPushButton::clicked, this, &TfrmLock::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmLock::btnCancelClick);
}

void TfrmLock::setStayOnTop(bool onTop) {
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void TfrmLock::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    edtPassword_->setFocus();
}

bool TfrmLock::typedMatches() const {
    // The typed text goes from the edit's own buffer to its GBK bytes and the digest,
    // and no other copy of it is made.
    char gbk[64];
    // One byte is kept back for the terminator set below, so strlen always finds an end. GBK needs
    // at most two bytes a character, so the 15 characters the edit takes fill at most 30 of the
    // 63.
    SecretWipe::writeGbkField(gbk, sizeof gbk - 1, edtPassword_->Value());
    gbk[sizeof gbk - 1] = '\0';
    const MD5Digest digest = MD5Buffer(std::string_view(gbk, std::strlen(gbk)));
    // Wiped as soon as the digest is taken, before the comparison returns.
    SecretWipe::wipe(gbk);
    return QString::fromStdString(MD5Print(digest)) == digest_;
}

void TfrmLock::btnOKClick() {
    const QString& typed = edtPassword_->Value();
    // all_of is true for an empty range, so this catches both no input and blanks only. Such a try
    // is not counted as a failure.
    if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isSpace(); })) {
        warn(this, "请输入密码！");
        edtPassword_->setFocus();
        return;
    }
    // Compared as typed: a blank around it makes another digest. Once compared the
    // password is wiped, right or wrong.
    const bool matches = typedMatches();
    // Must come after typedMatches, which reads the edit's value.
    edtPassword_->WipeValue();
    if (matches) {
        accept();
        return;
    }
    // Counted over the life of the object; nothing here sets it back to zero.
    ++failures_;
    if (failures_ >= MaxFailures) {
        warn(this, "尝试次数超过3次,系统即将退出！");
        endWithCancel();
        return;
    }
    warn(this, "密码错误！");
    edtPassword_->setFocus();
}

// Only Yes ends the dialog; after any other answer it stays open and locked.
void TfrmLock::btnCancelClick() {
    if (MessageBoxService::current().show(this, TransText("即将退出本系统，是否继续？", '0'),
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::YesNo,
                                          MessageIcon::Question) == MessageResult::Yes) {
        endWithCancel();
    }
}

// The flag is set first, so that a close event that follows passes without asking again. The base
// reject is named explicitly because the override below would otherwise be called.
void TfrmLock::endWithCancel() {
    ending_ = true;
    QDialog::reject();
}

// QDialog calls this for Escape, so that key asks the exit question too.
void TfrmLock::reject() {
    if (ending_) {
        QDialog::reject();
        return;
    }
    btnCancelClick();
}

void TfrmLock::closeEvent(QCloseEvent* event) {
    // The close is refused first and the question asked afterwards; on Yes, endWithCancel closes
    // the dialog itself. An accepted dialog closes without a question.
    if (!ending_ && result() != Accepted) {
        event->ignore();
        btnCancelClick();
        return;
    }
    QDialog::closeEvent(event);
}

bool TfrmLock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtPassword_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOKClick();
            // The key is consumed here, so neither the edit nor the dialog handles Enter a second
            // time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
