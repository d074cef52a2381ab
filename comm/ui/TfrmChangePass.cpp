/*
 * Collects the old, new and confirmed password for one of two kinds, checks them locally and hands
 * them to the host to be sent. The radio buttons choose the kind, and a switch clears the three
 * edits, since an entry for one kind means nothing for the other. An event filter on the edits
 * serves key navigation and repaints the strength labels as the new password changes. The caller
 * must set the fund account and the digest before OK is pressed, because the checks compare
 * against both.
 */
#include "TfrmChangePass.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "IAccountSecurityHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "TPasswordEdit.h"
#include "TToolKit.h"
#include "md5.h"
#include "uTranslation.h"

namespace {

// Indexed by label position: 0 low, 1 middle, 2 high.
const QColor kLevelColors[3] = {QColor(224, 240, 255), QColor(255, 153, 0), QColor(51, 204, 0)};

} // namespace

TfrmChangePass::TfrmChangePass(IAccountSecurityHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmChangePass"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto* grid = new QGridLayout(this);
    rbTradePass_ = new QRadioButton(QStringLiteral("交易密码"), this);
    rbTradePass_->setObjectName(QStringLiteral("rbTradePass"));
    rbTradePass_->setChecked(true);
    rbFundPass_ = new QRadioButton(QStringLiteral("资金密码"), this);
    rbFundPass_->setObjectName(QStringLiteral("rbFundPass"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(rbTradePass_);
    kinds->addButton(rbFundPass_);
    grid->addWidget(rbTradePass_, 0, 1);
    grid->addWidget(rbFundPass_, 0, 2);
    // Each entry holds the address of a member pointer, so the loop below can create the edit and
    // store it in its field. With row 0 taken by the radio buttons, the edits fill rows 1 to 3,
    // the strength labels row 4 and the buttons row 5.
    const struct {
        TPasswordEdit** edit;
        const char* name;
        const char* label;
        const char* labelName;
    } edits[] = {
        {&edtOldPass_, "edtOldPass", "原密码：", "lblOldPass"},
        {&edtNewPass_, "edtNewPass", "新密码：", "lblNewPass"},
        {&edtConfirmPass_, "edtConfirmPass", "确认密码：", "lblConfirmPass"},
    };
    int row = 1;
    for (const auto& e : edits) {
        auto* label = new QLabel(QString::fromUtf8(e.label), this);
        label->setObjectName(QString::fromLatin1(e.labelName));
        *e.edit = new TPasswordEdit(this);
        (*e.edit)->setObjectName(QString::fromLatin1(e.name));
        (*e.edit)->setMaxLength(MaxPasswordLength);
        (*e.edit)->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(*e.edit, row, 1, 1, 2);
        ++row;
    }
    auto* strength = new QHBoxLayout;
    const char* levels[3][2] = {{"lblLow", "低"}, {"lblMiddle", "中"}, {"lblHigh", "高"}};
    for (int i = 0; i < 3; ++i) {
        strength_[i] = new QLabel(QString::fromUtf8(levels[i][1]), this);
        strength_[i]->setObjectName(QString::fromLatin1(levels[i][0]));
        strength_[i]->setAlignment(Qt::AlignCenter);
        // A label paints no background of its own by default; without this the palette colours set
        // by showStrength would not show.
        strength_[i]->setAutoFillBackground(true);
        strength->addWidget(strength_[i]);
    }
    auto* lblStrength = new QLabel(QStringLiteral("密码强度："), this);
    lblStrength->setObjectName(QStringLiteral("lblStrength"));
    grid->addWidget(lblStrength, row, 0);
    grid->addLayout(strength, row, 1, 1, 2);
    ++row;
    btnOK_ = new QPushButton(QStringLiteral("确定"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    // Push buttons in a QDialog are auto-default, so Enter in an edit would otherwise click one of
    // them.
    btnOK_->setAutoDefault(false);
    auto* btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    grid->addWidget(btnOK_, row, 1);
    grid->addWidget(btnCancel, row, 2);
    connect(btnOK_, &QPushButton::clicked, this, &TfrmChangePass::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // One button's signal is enough: the group is exclusive, so each switch toggles rbTradePass_
    // exactly once.
    connect(rbTradePass_, &QRadioButton::toggled, this, [this](bool) { kindChanged(); });
    showStrength();
}

// Changing a window flag hides a visible widget in Qt, so call this before showing the dialog or
// show it again afterwards.
void TfrmChangePass::setStayOnTop(bool onTop) {
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

int TfrmChangePass::passwordKind() const {
    return rbFundPass_->isChecked() ? 1 : 0;
}

// Any value but 1 selects the trading password. If that kind is already checked, no toggled signal
// comes and the edits keep their text.
void TfrmChangePass::setPasswordKind(int kind) {
    (kind == 1 ? rbFundPass_ : rbTradePass_)->setChecked(true);
}

void TfrmChangePass::kindChanged() {
    const bool fund = passwordKind() == 1;
    edtNewPass_->setFundPasswordMode(fund);
    edtConfirmPass_->setFundPasswordMode(fund);
    for (TPasswordEdit* edit : {edtOldPass_, edtNewPass_, edtConfirmPass_})
        edit->setValue(QString());
    showStrength();
    edtOldPass_->setFocus();
}

// Labels below the level are lit: level 2 colours labels 0 and 1, while label 2 gets an invalid
// QColor, which showStrength replaces with the plain button colour. The label must be 0 to 2.
QColor TfrmChangePass::strengthColor(int label, int level) {
    return label < level ? kLevelColors[label] : QColor();
}

void TfrmChangePass::showStrength() {
    const QString value = edtNewPass_->Value();
    // An empty password is level 0 without asking the toolkit, so no label is lit when the dialog
    // opens or the kind changes.
    const int level = value.isEmpty() ? 0 : TToolKit::GetPasswordLevel(value.toStdString());
    for (int i = 0; i < 3; ++i) {
        QPalette palette = strength_[i]->palette();
        const QColor color = strengthColor(i, level);
        palette.setColor(QPalette::Window,
                         color.isValid() ? color : this->palette().color(QPalette::Button));
        strength_[i]->setPalette(palette);
    }
}

// Shows the warning and then puts the focus on the edit to be corrected.
bool TfrmChangePass::refuse(TPasswordEdit* edit, const char* text) {
    MessageBoxService::current().show(this, TransText(text, '0'),
                                      TransText(MessageTitles::operationHint(), '0'),
                                      MessageButtons::Ok, MessageIcon::Warning);
    edit->setFocus();
    return false;
}

void TfrmChangePass::btnOKClick() {
    const QString oldPassword = edtOldPass_->Value();
    const QString newPassword = edtNewPass_->Value();
    const QString confirm = edtConfirmPass_->Value();
    const bool trading = passwordKind() == 0;
    const auto digestOf = [](const QString& text) {
        return QString::fromStdString(MD5Print(MD5String(text.toStdString())));
    };
    // All conditions are worked out when the array is built, and the loop reports only the first
    // that failed. The order therefore decides the message: an empty field is named before its
    // content is compared. The digest comparison applies to the trading password only; for the
    // fund password the old value goes to the host unchecked.
    const struct {
        bool failed;
        TPasswordEdit* edit;
        const char* text;
    } checks[] = {
        {oldPassword.isEmpty(), edtOldPass_, "请输入原密码！"},
        {trading && digestOf(oldPassword) != digest_, edtOldPass_, "原密码输入错误！"},
        {newPassword.isEmpty(), edtNewPass_, "请输入新密码！"},
        {newPassword.trimmed() == fundAccount_.trimmed(), edtNewPass_, "新密码不能使用交易帐号！"},
        {confirm.isEmpty(), edtConfirmPass_, "请输入确认密码！"},
        {confirm != newPassword, edtConfirmPass_, "新密码两次输入不一致！"},
        {confirm == oldPassword, edtConfirmPass_, "新密码和旧密码相同！"},
    };
    for (const auto& check : checks) {
        if (check.failed) {
            refuse(check.edit, check.text);
            return;
        }
    }
    if (!host_.IsLinkUp(0)) {
        MessageBoxService::current().show(this, TransText("交易服务器断开连接，请稍候重试！", '0'),
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // The dialog closes only if the host returns true; otherwise it stays open with the entries
    // kept for another try.
    if (host_.SendChangePassword(passwordKind(), oldPassword, newPassword.trimmed()))
        accept();
}

void TfrmChangePass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("Velontra"));
    edtOldPass_->setFocus();
}

bool TfrmChangePass::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // VertNavKey works on a copy of the key code. A code that became 0 means the key was used
        // for navigation, so the edit must not get it; the second test leaves alone events whose
        // code was 0 from the start.
        int code = key->key();
        TToolKit::VertNavKey(static_cast<QWidget*>(watched), code, key->modifiers());
        if (code == 0 && key->key() != 0)
            return true;
    } else if (event->type() == QEvent::KeyRelease && watched == edtNewPass_) {
        // On release the edit has already taken the key, so Value() includes the new character; at
        // the press it would still be the old text.
        showStrength();
    }
    return QDialog::eventFilter(watched, event);
}
