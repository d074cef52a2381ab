/*
 * Asks for a new price, and new lots if wanted, for one entrust that is to be withdrawn and placed
 * again. The constructor shows the entrust as it was handed over; ShowLimits and UpdateFromDetails
 * bring in later answers, and btnOKClick judges the input by the newest of both. The price rules
 * are those of ReplacePriceFault, shared with the batch dialog. Accepting sends nothing by itself:
 * the result waits in TypedPrice and NewLots.
 */
#include "TfrmNormalModiPrice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "AgentModel.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "MessageBoxService.h"
#include "TBusinessToolKit.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

QString NormalModiTr(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// Only the caption is translated here; text has to come in its final wording.
void NormalModiBox(QWidget* parent, const QString& text, const char* caption) {
    MessageBoxService::current().show(parent, text, NormalModiTr(caption), MessageButtons::Ok,
                                      MessageIcon::Warning);
}

} // namespace

// model is read here for the client's name and not kept, so it need not outlive the constructor.
// The entrust is copied, and UpdateFromDetails later changes that copy.
TfrmNormalModiPrice::TfrmNormalModiPrice(QWidget* parent, const AgentModel& model,
                                         const Entrust& entrust)
    : QDialog(parent), entrust_(entrust) {
    setObjectName(QStringLiteral("frmNormalModiPrice"));
    setWindowTitle(NormalModiTr("撤单改价 | 普通委托") + QLatin1Char(' ') +
                   NormalModiTr("[委托号:%d]")
                       .replace(QLatin1String("%d"), QString::number(entrust.entrustNo)));
    resize(380, 162);
    auto* form = new QFormLayout(this);
    // Adds one read-only row to the form, so the rows appear in the order of the calls.
    const auto shown = [&](const char* caption, const QString& text, const char* name = nullptr) {
        auto* edit = new QLineEdit(text, this);
        edit->setReadOnly(true);
        if (name)
            edit->setObjectName(QString::fromLatin1(name));
        form->addRow(NormalModiTr(caption), edit);
        return edit;
    };
    const QString name = QString::fromStdString(
        TToolKit::GetSubField(model.ClientNameAndCheck(entrust.account), 0, ';'));
    edtClient = shown(
        "代理客户:", QString::fromStdString(entrust.account) + QStringLiteral("(%1)").arg(name),
        "edtClient");
    shown("合约:", QString::fromStdString(entrust.code));
    shown("买卖:", NormalModiTr(TBusinessToolKit::BsName(entrust.bs).c_str()));
    shown("开平:", NormalModiTr(TBusinessToolKit::KpName(entrust.kp).c_str()));
    shown("投机/套保:", entrust.hedge == "0"   ? NormalModiTr("投机")
                        : entrust.hedge == "1" ? NormalModiTr("套保")
                                               : NormalModiTr("未知"));
    shown("委手:", QString::number(entrust.lots));
    edtRealAmount = shown("成手:", QString::number(entrust.filled), "edtRealAmount");
    // Fifteen digits avoid the exponent form: with the default six, 1234567.5 would appear as
    // 1.23457e+06, and the validator below allows neither e nor +.
    edtPrice = new QLineEdit(QString::number(entrust.price, 'g', 15), this);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    edtPrice->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edtPrice));
    form->addRow(NormalModiTr("价格:"), edtPrice);
    lblUpPrice = new QLabel(this);
    lblDownPrice = new QLabel(this);
    form->addRow(lblUpPrice, lblDownPrice);
    // The default word is no number, so leaving it untouched makes btnOKClick choose "-1".
    edtNewAmount = new QLineEdit(NormalModiTr("默认值"), this);
    edtNewAmount->setObjectName(QStringLiteral("edtNewAmount"));
    form->addRow(NormalModiTr("手数:"), edtNewAmount);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(NormalModiTr("确认"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(NormalModiTr("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    edtPrice->installEventFilter(this);
    edtNewAmount->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// withdrawOnlyPrice is set after construction, so it is applied here. A disabled lots box keeps
// its default word.
void TfrmNormalModiPrice::showEvent(QShowEvent* event) {
    edtNewAmount->setEnabled(!withdrawOnlyPrice);
    edtPrice->selectAll();
    edtPrice->setFocus();
    QDialog::showEvent(event);
}

// Until this has run, limits_ holds zeros and an empty exchange, and the range and step checks are
// skipped.
void TfrmNormalModiPrice::ShowLimits(const ReplaceLimits& limits) {
    limits_ = limits;
    lblUpPrice->setText(QStringLiteral("<=") + QString::number(limits.upLimit));
    lblDownPrice->setText(QStringLiteral(">=") + QString::number(limits.downLimit));
}

// Takes the filled lots and the status of this entrust out of an answer that covers its batch. An
// empty answer, another batch or a missing entrust number leaves the dialog as it was.
void TfrmNormalModiPrice::UpdateFromDetails(TBizUnpacker& reader) {
    reader.First();
    if (reader.Eof() ||
        QString::fromStdString(AnswerText::TrimmedField(reader, "batch_no")).toInt() !=
            entrust_.batchNo)
        return;
    for (; !reader.Eof(); reader.Next()) {
        // The loop has no early exit: should the number occur twice, the last record wins.
        if (QString::fromStdString(AnswerText::TrimmedField(reader, "entrust_no")).toInt() !=
            entrust_.entrustNo)
            continue;
        edtRealAmount->setText(
            QString::fromStdString(AnswerText::TrimmedField(reader, "business_amount")));
        entrust_.status = AnswerText::TrimmedField(reader, "entrust_status");
    }
    // Puts the reader back on the first record, so that whoever uses the same answer next can
    // start from the top.
    reader.First();
}

QString TfrmNormalModiPrice::TypedPrice() const {
    return edtPrice->text().trimmed();
}

// Checks the price, then the status, then the lots. A bad price or empty lots keep the dialog open
// for correction; a status that cannot be withdrawn closes it, since no input could change that.
void TfrmNormalModiPrice::btnOKClick() {
    const QString fault = ReplacePriceFault(edtPrice->text(), limits_, marketToLimit);
    if (!fault.isEmpty()) {
        NormalModiBox(this, fault, "提示");
        edtPrice->setFocus();
        edtPrice->selectAll();
        return;
    }
    // The same three codes by which LoadDetails in the batch dialog picks its rows. The status may
    // have changed through UpdateFromDetails since the dialog was opened.
    if (entrust_.status != "0" && entrust_.status != "2" && entrust_.status != "7") {
        NormalModiBox(this, NormalModiTr("该笔委托当前状态不可撤单！"), "撤单提示");
        reject();
        return;
    }
    const QString lots = edtNewAmount->text().trimmed();
    if (lots.isEmpty()) {
        NormalModiBox(this, NormalModiTr("请输入手数！"), "撤单提示");
        edtNewAmount->setFocus();
        return;
    }
    // Goes through int and back, so "007" becomes "7"; the default word and 0 both become "-1".
    newLots_ = lots.toInt() > 0 ? std::to_string(lots.toInt()) : std::string("-1");
    if (linkDown && linkDown())
        return;
    accept();
}

// Serves both edit boxes. Enter confirms and is swallowed, so that the default button does not
// fire as well. Keys without text, such as the arrows, pass; Backspace has to be named because its
// text is a control character.
bool TfrmNormalModiPrice::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnOKClick();
            return true;
        }
        // Lots take digits only; "默认值" stays until the user types over it.
        if (watched == edtNewAmount && !key->text().isEmpty() && key->key() != Qt::Key_Backspace &&
            !key->text().at(0).isDigit())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
