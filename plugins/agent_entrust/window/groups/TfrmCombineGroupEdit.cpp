/*
 * Lets the user edit the short name of a group and choose one of two order types, while the group
 * number is only displayed. OK checks the trimmed name for presence and length, then asks for the
 * state of the trade link, and accepts only if nothing objects. The dialog sends nothing itself;
 * its public fields hold the input and the result.
 */
#include "TfrmCombineGroupEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AgentDialogKit.h"
#include "GbkText.h"
#include "uTranslation.h"

TfrmCombineGroupEdit::TfrmCombineGroupEdit(QWidget* parent, std::function<bool()> tradeLinkDown)
    : QDialog(parent), tradeLinkDown_(std::move(tradeLinkDown)) {
    setObjectName(QStringLiteral("frmCombineGroupEdit"));
    setWindowTitle(QStringLiteral("代理小组"));
    auto* grid = new QGridLayout(this);
    // Used only inside the constructor, which is why capturing grid by reference is enough. The
    // labels are children of the dialog and go with it.
    const auto label = [&](const char* name, const char* caption, int row) {
        auto* widget = new QLabel(QString::fromUtf8(caption), this);
        widget->setObjectName(QString::fromLatin1(name));
        grid->addWidget(widget, row, 0);
    };
    label("lblGroupId", "小组编号：", 0);
    edtGroupId = new QLineEdit(this);
    edtGroupId->setObjectName(QStringLiteral("edtGroupId"));
    edtGroupId->setEnabled(false);
    grid->addWidget(edtGroupId, 0, 1);
    label("lblGroupName", "小组简称：", 1);
    edtGroupName = new QLineEdit(this);
    edtGroupName->setObjectName(QStringLiteral("edtGroupName"));
    // This limit counts characters, the one in btnConfirmClick counts GBK bytes. A Chinese
    // character takes two bytes there, so 16 of them come to exactly 32.
    edtGroupName->setMaxLength(16);
    grid->addWidget(edtGroupName, 1, 1);
    label("lblType", "下单方式：", 2);
    cbbType = new QComboBox(this);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    cbbType->addItems({QStringLiteral("1 按基数下单"), QStringLiteral("2 按总数下单")});
    cbbType->setCurrentIndex(0);
    grid->addWidget(cbbType, 2, 1);
    btnConfirm = AgentDialogKit::Button(*this, "btnConfirm", "确定");
    btnCancel = AgentDialogKit::Button(*this, "btnCancel", "取消");
    grid->addWidget(btnConfirm, 3, 0);
    grid->addWidget(btnCancel, 3, 1);
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCombineGroupEdit::btnConfirmClick() {
    const QString name = edtGroupName->text().trimmed();
    // A name made of blanks is empty after trimming and is refused here.
    if (name.isEmpty()) {
        AgentDialogKit::Warn(this, "请输入小组简称！", edtGroupName);
        return;
    }
    if (static_cast<int>(GbkText::fromUtf8(name.toStdString()).size()) > MaxNameBytes) {
        AgentDialogKit::Warn(this, "您输入的小组简称长度过长，请重新输入！", edtGroupName);
        return;
    }
    // Asked last, so a faulty name is reported first even while the link is down.
    if (tradeLinkDown_ && tradeLinkDown_()) {
        AgentDialogKit::Warn(this, "交易服务器断开连接，请稍候重试！");
        return;
    }
    accept();
}

void TfrmCombineGroupEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("c_sorbane"));
}

void TfrmCombineGroupEdit::keyPressEvent(QKeyEvent* event) {
    if (!AgentDialogKit::MoveByKey(*this, event))
        QDialog::keyPressEvent(event);
}
