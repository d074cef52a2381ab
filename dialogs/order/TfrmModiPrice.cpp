/*
 * Shows an order and lets the user enter a new price and lot count for it. The opener fills the
 * fields and hands over the price limits through SetContractValues; FormShow then sets the hedge
 * box and puts the cursor in the price. OK runs CheckInput, which reports the first problem and
 * leaves the dialog open, or ends it with ResultOk. Nothing is sent from here: the entered values
 * stay in the edits.
 */
#include "TfrmModiPrice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ControlTag.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "NumberKeyFilter.h"
#include "uTranslation.h"

namespace {

// The widths of the order record's price and lots fields, less their NUL.
constexpr int kPriceChars = 15;
// Nine characters also keep the lots at 999999999 or less, so the conversion in CheckInput cannot
// overflow.
constexpr int kAmountChars = 9;

} // namespace

TfrmModiPrice::TfrmModiPrice(QWidget* parent) : TfrmBaseForm(parent) {
    setObjectName(QStringLiteral("frmModiPrice"));
    setWindowTitle(QStringLiteral("撤单改价"));
    resize(392, 177);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The edit is passed as a reference to the member pointer, so each call sets the member
    // itself; later lines of the constructor rely on that.
    const auto addEdit = [&](QLineEdit*& edit, const char* name, const char* label,
                             const char* labelName, int row, int column) {
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // Each logical column takes two grid columns, caption then field: column 1 becomes grid
        // columns 2 and 3.
        grid->addWidget(caption, row, column * 2);
        grid->addWidget(edit, row, column * 2 + 1);
    };
    addEdit(edtEntrustNo, "edtEntrustNo", "委托号：", "lblEntrustNo", 0, 0);
    addEdit(edtEntrustCode, "edtEntrustCode", "合约代码：", "lblEntrustCode", 0, 1);
    addEdit(edtFutuAccount, "edtFutuAccount", "交易编码：", "lblFutuAccount", 1, 0);
    addEdit(edtEntrustBS, "edtEntrustBS", "买卖：", "lblEntrustBS", 1, 1);
    addEdit(edtEntrustKP, "edtEntrustKP", "开平：", "lblEntrustKP", 2, 0);
    addEdit(edtEntrustPrice, "edtEntrustPrice", "改单委托价格：", "lblEntrustPrice", 3, 0);
    addEdit(edtEntrustAmount, "edtEntrustAmount", "改单委托数量：", "lblEntrustAmount", 3, 1);
    // The order's own fields can be read and copied, but Tab and the opening pass them by.
    for (QLineEdit* edit :
         {edtEntrustNo, edtEntrustCode, edtFutuAccount, edtEntrustBS, edtEntrustKP}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    // Nothing longer than the order record holds is taken, so nothing is cut later.
    edtEntrustPrice->setMaxLength(kPriceChars);
    edtEntrustAmount->setMaxLength(kAmountChars);
    chkHedge = new QCheckBox(QStringLiteral("套保"), this);
    chkHedge->setObjectName(QStringLiteral("chkHedge"));
    // The box only shows the order's hedge state, which FormShow sets; the user cannot change it.
    chkHedge->setEnabled(false);
    grid->addWidget(chkHedge, 2, 3);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off neither button claims Enter for itself in a dialog, which leaves the
    // key to the filters below.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmModiPrice::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(ResultCancel); });
    // The dialog opens in the new price, mostly the only thing changed: Enter there confirms.
    new NumberKeyFilter(edtEntrustPrice, true, btnOK, NumberKeyFilter::Enter::PressesTarget);
    new NumberKeyFilter(edtEntrustAmount, false, btnOK);
}

// CheckInput reads these when OK is pressed, so they must be set by then, in the scale PriceText
// compares with. A value of 0 or less switches its own check off and leaves the others working.
void TfrmModiPrice::SetContractValues(long long upLimit, long long downLimit, long long step) {
    upLimit_ = upLimit;
    downLimit_ = downLimit;
    step_ = step;
}

// Puts the cursor in the field at fault. The result is false every time, so CheckInput can report
// and leave in one statement.
bool TfrmModiPrice::Refuse(const QString& text, QLineEdit* field) {
    MessageBoxService::inform(this, text, MessageTitles::operationHint(), MessageIcon::Warning);
    field->setFocus();
    return false;
}

// The price is checked before the lots and the first failure ends the check, so the user sees one
// message at a time.
bool TfrmModiPrice::CheckInput() {
    const auto message = [](const char* text) { return TransText(QString::fromUtf8(text), '0'); };
    const QString priceText = edtEntrustPrice->text().trimmed();
    if (priceText.isEmpty())
        return Refuse(message("请输入委托价格！"), edtEntrustPrice);
    const std::optional<PriceText::Units> price = PriceText::Parse(priceText);
    if (!price)
        return Refuse(message("请正确输入委托价格！"), edtEntrustPrice);
    // The limits in the messages are written with as many decimals as the price step calls for.
    const int decimals = PriceText::StepDecimals(step_);
    // A price of zero passes this test and the next two, whatever the limits and the step are.
    if (downLimit_ > 0 && !price->isZero() && price->below(downLimit_))
        return Refuse(message("委托价格小于跌停价：") + PriceText::Format(downLimit_, decimals),
                      edtEntrustPrice);
    if (upLimit_ > 0 && !price->isZero() && price->above(upLimit_))
        return Refuse(message("委托价格大于涨停价：") + PriceText::Format(upLimit_, decimals),
                      edtEntrustPrice);
    if (step_ > 0 && !price->isZero() && price->offStep(step_))
        return Refuse(message("该合约最小价差为：") + PriceText::Format(step_, 3), edtEntrustPrice);
    const QString lotsText = edtEntrustAmount->text().trimmed();
    if (lotsText.isEmpty())
        return Refuse(message("请输入委托数量！"), edtEntrustAmount);
    bool numeric = false;
    const long long lots = lotsText.toLongLong(&numeric);
    // Whole lots from 1 up are accepted: "12" passes, "0" and "-1" are below 1, and "1.5" fails
    // the conversion.
    if (!numeric || lots < 1)
        return Refuse(message("请正确输入委托数量！"), edtEntrustAmount);
    return true;
}

void TfrmModiPrice::btnOKClick() {
    if (CheckInput())
        done(ResultOk);
}

// Runs on every show event, so a dialog shown again gets its hedge box and selection set afresh.
void TfrmModiPrice::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    FormShow();
}

void TfrmModiPrice::FormShow() {
    TransForm(this, QStringLiteral("Velontra"));
    // The hedge state travels as the box's hint text, so the opener must store it before showing
    // the dialog. Either "1" or the translated word ticks the box; other text clears it.
    const QString hedge = ControlTag::hint(chkHedge);
    chkHedge->setChecked(hedge == QLatin1String("1") ||
                         hedge == TransText(QStringLiteral("套保"), '2'));
    // The new price is what the dialog is for: typing replaces the old one.
    edtEntrustPrice->setFocus();
    edtEntrustPrice->selectAll();
}
