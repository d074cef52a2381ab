/*
 * Lets the user choose one client account and type a whole number for it, worded either as a
 * multiple or as a minimum lot count. SetRatioWording belongs before the dialog is shown, because
 * the tag it leaves on the label also picks the warning texts in btnOKClick. OK runs its checks in
 * a fixed order and accepts only when they all pass; nothing is sent from here, and the result
 * stays readable in Account and edtBaseRatio.
 */
#include "TfrmCombineClientEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "AgentDialogKit.h"
#include "ControlTag.h"
#include "MessageBoxService.h"
#include "uTranslation.h"

TfrmCombineClientEdit::TfrmCombineClientEdit(QWidget* parent, std::function<bool()> tradeLinkDown)
    : QDialog(parent), tradeLinkDown_(std::move(tradeLinkDown)) {
    setObjectName(QStringLiteral("frmCombineClientEdit"));
    setWindowTitle(QStringLiteral("代理小组客户"));
    auto* grid = new QGridLayout(this);
    auto* clientLabel = new QLabel(QStringLiteral("代理客户："), this);
    clientLabel->setObjectName(QStringLiteral("lblClient"));
    grid->addWidget(clientLabel, 0, 0);
    cbbClient = new QComboBox(this);
    cbbClient->setObjectName(QStringLiteral("cbbClient"));
    cbbClient->setEditable(true);
    // Typed text never becomes a list item, otherwise the membership check in btnOKClick would
    // find whatever the user had entered.
    cbbClient->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(cbbClient, 0, 1);
    lblBaseRatio = new QLabel(QStringLiteral("倍数："), this);
    lblBaseRatio->setObjectName(QStringLiteral("lblBaseRatio"));
    grid->addWidget(lblBaseRatio, 1, 0);
    edtBaseRatio = new QLineEdit(this);
    edtBaseRatio->setObjectName(QStringLiteral("edtBaseRatio"));
    edtBaseRatio->setMaxLength(7);
    // Digits only, so no sign or decimal point gets in, and with 7 characters at most the value
    // stays within 9999999, which toInt can hold. An empty text also matches and is left to
    // btnOKClick.
    edtBaseRatio->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    grid->addWidget(edtBaseRatio, 1, 1);
    btnOK = AgentDialogKit::Button(*this, "btnOK", "确定");
    btnCancel = AgentDialogKit::Button(*this, "btnCancel", "取消");
    grid->addWidget(btnOK, 2, 0);
    grid->addWidget(btnCancel, 2, 1);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCombineClientEdit::SetRatioWording(bool minimumLots) {
    lblBaseRatio->setText(TransText(QString::fromUtf8(minimumLots ? "最小手数：" : "倍数："), '2'));
    ControlTag::setTag(lblBaseRatio, minimumLots ? 1 : 0);
}

QString TfrmCombineClientEdit::Account() const {
    return cbbClient->currentText().section(QLatin1Char(' '), 0, 0);
}

void TfrmCombineClientEdit::btnOKClick() {
    // An empty box counts as a cancel and closes without a warning.
    if (cbbClient->currentText().isEmpty()) {
        reject();
        return;
    }
    const QString account = Account();
    bool listed = false;
    // Both sides are cut at the first blank, so the item "1001 abc" matches a typed "1001" as well
    // as the full item text.
    for (int i = 0; i < cbbClient->count() && !listed; ++i)
        listed = cbbClient->itemText(i).section(QLatin1Char(' '), 0, 0) == account;
    if (!listed) {
        MessageBoxService::current().show(
            this, QStringLiteral("账户[") + account + QStringLiteral("]不在可用账户下拉列表中！"),
            QStringLiteral("操作提示"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const bool minimumLots = ControlTag::tag(lblBaseRatio) == 1;
    if (edtBaseRatio->text().isEmpty()) {
        AgentDialogKit::Warn(this, minimumLots ? "最小手数设置不能为空！" : "倍数设置不能为空！",
                             edtBaseRatio);
        return;
    }
    // "0" and "000" pass the validator and stop here.
    if (edtBaseRatio->text().toInt() <= 0) {
        AgentDialogKit::Warn(this, minimumLots ? "最小手数设置必须大于0！" : "倍数设置必须大于0！",
                             edtBaseRatio);
        return;
    }
    // An empty tradeLinkDown_ counts as a working link.
    if (tradeLinkDown_ && tradeLinkDown_()) {
        AgentDialogKit::Warn(this, "交易服务器断开连接，请稍候重试！");
        return;
    }
    accept();
}

void TfrmCombineClientEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("c_sorbane"));
}

void TfrmCombineClientEdit::keyPressEvent(QKeyEvent* event) {
    // Keys that MoveByKey does not take go to QDialog, which handles Escape and Enter.
    if (!AgentDialogKit::MoveByKey(*this, event))
        QDialog::keyPressEvent(event);
}
