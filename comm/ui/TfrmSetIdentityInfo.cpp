/*
 * Lets the user replace the reserved text and sends the new one through the host. A counter label
 * follows the typing and shows how many GBK bytes are left, and the key filter stops typing once
 * none are. btnOKClick checks the length again, leaves the text with the host and sends it only if
 * the link is up. After sending, the dialog empties the field and closes.
 */
#include "TfrmSetIdentityInfo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "GbkText.h"
#include "IAccountSecurityHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "uTranslation.h"

namespace {

void identityWarn(QWidget* parent, const char* text) {
    MessageBoxService::current().show(parent, TransText(text, '0'),
                                      TransText(MessageTitles::operationHint(), '0'),
                                      MessageButtons::Ok, MessageIcon::Warning);
}

// Counts bytes rather than characters: "AB汉" is 1 + 1 + 2 = 4 in GBK, though QString counts 3.
int GbkLength(const QString& text) {
    return static_cast<int>(GbkText::fromQString(text).size());
}

} // namespace

TfrmSetIdentityInfo::TfrmSetIdentityInfo(IAccountSecurityHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmSetIdentityInfo"));
    setWindowTitle(QStringLiteral("设置预留验证信息"));
    auto* form = new QFormLayout(this);
    edtOldInfo_ = new QLineEdit(this);
    edtOldInfo_->setObjectName(QStringLiteral("edtOldInfo"));
    edtOldInfo_->setReadOnly(true);
    edtNewInfo_ = new QLineEdit(this);
    edtNewInfo_->setObjectName(QStringLiteral("edtNewInfo"));
    edtNewInfo_->installEventFilter(this);
    // Room for the longest text the field takes, whatever the labels' language makes of
    // the label column.
    const int fieldWidth =
        edtNewInfo_->fontMetrics().horizontalAdvance(QString(MaxBytes / 2, QChar(0x6C49))) + 12;
    // Both fields get the width measured on the new one: 50 / 2 = 25 Chinese characters and 12
    // pixels to spare.
    edtOldInfo_->setMinimumWidth(fieldWidth);
    edtNewInfo_->setMinimumWidth(fieldWidth);
    lblRemain_ = new QLabel(this);
    lblRemain_->setObjectName(QStringLiteral("lblRemain"));
    auto* lblNote = new QLabel(QStringLiteral("预留验证信息最多25个汉字，剩余字节："), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    auto* lblOld = new QLabel(QStringLiteral("原预留信息："), this);
    lblOld->setObjectName(QStringLiteral("lblOldInfo"));
    auto* lblNew = new QLabel(QStringLiteral("新预留信息："), this);
    lblNew->setObjectName(QStringLiteral("lblNewInfo"));
    form->addRow(lblOld, edtOldInfo_);
    form->addRow(lblNew, edtNewInfo_);
    form->addRow(lblNote, lblRemain_);
    auto* btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    auto* btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSetIdentityInfo::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtNewInfo_, &QLineEdit::textChanged, this, [this] { updateRemaining(); });
    // textChanged does not fire for the initial empty text, so the label gets its first 50 here.
    updateRemaining();
}

void TfrmSetIdentityInfo::setOldText(const QString& text) {
    edtOldInfo_->setText(text);
}

// With 23 Chinese characters 50 - 46 = 4 bytes are left; with 30 the difference is -10 and 0 is
// returned. A 0 therefore means full or over, which is why btnOKClick measures the length itself.
int TfrmSetIdentityInfo::remainingBytes(const QString& text) {
    return qMax(0, MaxBytes - GbkLength(text));
}

QString TfrmSetIdentityInfo::remainingText() const {
    return lblRemain_->text();
}

void TfrmSetIdentityInfo::updateRemaining() {
    lblRemain_->setText(QString::number(remainingBytes(edtNewInfo_->text())));
}

// Measures the trimmed text, so spaces at either end do not count against the limit although the
// label counts them. An empty text is within the limit and is sent like another.
void TfrmSetIdentityInfo::btnOKClick() {
    const QString text = edtNewInfo_->text().trimmed();
    if (GbkLength(text) > MaxBytes) {
        identityWarn(this, "预留验证信息超长！");
        edtNewInfo_->setFocus();
        return;
    }
    // Handed over before the link check, so the host has the text even when the link is down. In
    // that case the dialog stays open with the text in place for another try.
    host_.setPendingIdentityText(text);
    if (!host_.IsLinkUp(0)) {
        identityWarn(this, "交易服务器断开连接，请稍候重试！");
        return;
    }
    host_.SendIdentityInfo(text);
    edtNewInfo_->clear();
    lblRemain_->setText(QString::number(MaxBytes));
    // QDialog's close ends in reject(), so the dialog's result does not tell a sent text from a
    // cancelled one.
    close();
}

void TfrmSetIdentityInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
}

// Acts only when no byte is left. With 49 bytes used a two-byte character still gets in and makes
// 51, and a paste from the context menu raises no key press; both are caught by the length check
// in btnOKClick.
bool TfrmSetIdentityInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtNewInfo_ && event->type() == QEvent::KeyPress &&
        remainingBytes(edtNewInfo_->text()) == 0) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys without text, such as the arrows, do not add to the field and pass, as do Backspace
        // for shortening it and Enter.
        const bool allowed = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                             key->key() == Qt::Key_Enter || key->text().isEmpty();
        if (!allowed)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
