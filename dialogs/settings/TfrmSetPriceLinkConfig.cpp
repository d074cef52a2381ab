/*
 * Lets the user edit one row of contract or variety, default lots and price offset, which BuildRow
 * then turns into text. Leaving the code box looks the code up in marginRows_ and puts its price
 * step into lblPriceStep; RecomputeOffset multiplies that step by the points. OK closes the dialog
 * with result 1 once ValidateInput finds no fault, and Cancel closes it with 2. The account folder
 * has to be set before the first show, when the margin file is read, and the existing rows before
 * OK, when duplicates are looked for.
 */
#include "TfrmSetPriceLinkConfig.h"

#include <cmath>

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DefaultAmountTable.h"
#include "GbkText.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "NumberText.h"
#include "TToolKit.h"
#include "UpDownButtons.h"
#include "uTranslation.h"

namespace {

// Fifteen significant digits drop the noise of binary fractions: 0.2 * 3 is 0.6000000000000001 as
// a double and comes out as "0.6".
QString Formatted(double value) {
    return QString::number(value, 'g', 15);
}

// The price step is shown as the margin file gives it; an empty label has none.
QString StepText(const QLabel* label) {
    return label->text().trimmed();
}

// Judges the text made by Formatted instead of the number, so noise beyond 15 digits does not
// count as a fraction: "3" is whole, "2.5" and "1e-05" are not.
bool IsWhole(const QString& text) {
    return !text.contains(QLatin1Char('.')) &&
           !text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}

} // namespace

TfrmSetPriceLinkConfig::TfrmSetPriceLinkConfig(QWidget* parent) : TfrmBaseForm(parent) {
    setObjectName(QStringLiteral("frmSetPriceLinkConfig"));
    setWindowTitle(QStringLiteral("信息设置"));
    resize(320, 260);
    auto* grid = new QGridLayout(this);
    const auto addRow = [&](int row, const char* name, const char* caption, QWidget* input,
                            QWidget* extra) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QLatin1String(name));
        grid->addWidget(label, row, 0);
        grid->addWidget(input, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
    };
    // Each edit reports to eventFilter, which does the lookup on leaving a box and the key checks;
    // an edit made without this helper would get neither.
    const auto newEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->installEventFilter(this);
        return edit;
    };
    edtCodeName = newEdit("edtCodeName");
    chkApplyType = new QCheckBox(QStringLiteral("应用到该品种"), this);
    chkApplyType->setObjectName(QStringLiteral("chkApplyType"));
    edtBuyAmount = newEdit("edtBuyAmount");
    edtSellAmount = newEdit("edtSellAmount");
    edtPricePoint = newEdit("edtPricePoint");
    udPricePoint = new UpDownButtons(this);
    udPricePoint->setObjectName(QStringLiteral("udPricePoint"));
    udPricePoint->setFixedWidth(16);
    auto* points = new QWidget(this);
    auto* pointsLayout = new QHBoxLayout(points);
    pointsLayout->setContentsMargins(0, 0, 0, 0);
    // Adding the edit and the arrows to this layout makes the points widget their parent, so the
    // three parts fill one grid cell together.
    pointsLayout->addWidget(edtPricePoint);
    pointsLayout->addWidget(udPricePoint);
    auto* pointsUnit = new QLabel(QStringLiteral("点"), points);
    pointsUnit->setObjectName(QStringLiteral("lblPoints"));
    pointsLayout->addWidget(pointsUnit);
    edtPrice = newEdit("edtPrice");
    lblPriceStep = new QLabel(this);
    lblPriceStep->setObjectName(QStringLiteral("lblPriceStep"));
    addRow(0, "lblCodeName", "合约代码：", edtCodeName, chkApplyType);
    addRow(1, "lblBuyAmount", "买默认手数：", edtBuyAmount, nullptr);
    addRow(2, "lblSellAmount", "卖默认手数：", edtSellAmount, nullptr);
    addRow(3, "lblPricePoint", "超买超卖价差点数：", points, nullptr);
    addRow(4, "lblPrice", "实际设置价差：", edtPrice, nullptr);
    addRow(5, "lblStep", "最小价差：", lblPriceStep, nullptr);
    auto* note =
        new QLabel(QStringLiteral("注：实际设置价差＝点数×最小价差；最小价差缺失或计算有误时，"
                                  "可手工修改实际设置价差。"),
                   this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    grid->addWidget(note, 6, 0, 1, 3);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 7, 0, 1, 3);

    // textEdited comes from the user's editing and not from setText, so the step stays when
    // edtCodeNameExit rewrites the code in the margin file's spelling.
    connect(edtCodeName, &QLineEdit::textEdited, this, [this] { edtCodeNameChange(); });
    connect(udPricePoint, &UpDownButtons::clicked, this,
            [this](bool up) { udPricePointClick(up); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TfrmSetPriceLinkConfig::SetAccountFolder(const QString& folder) {
    folder_ = folder;
}

// The flag limits FormShow to the first show; showing the same dialog again keeps the margin rows
// already read.
void TfrmSetPriceLinkConfig::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// When the file can't be opened, the rows given by SetMarginRows stay. Otherwise they are
// replaced, with carriage returns removed and blank lines left out.
void TfrmSetPriceLinkConfig::FormShow() {
    TransForm(this, QStringLiteral("Velontra"));
    QFile file(folder_ + QStringLiteral("BailInfo.csv"));
    if (file.open(QIODevice::ReadOnly)) {
        marginRows_.clear();
        const QString text = GbkText::toQString(file.readAll().toStdString());
        for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            line.remove(QLatin1Char('\r'));
            if (!line.isEmpty())
                marginRows_ << line;
        }
    }
}

// A step belongs to the code it was found for. Once the code is edited it is dropped, so no offset
// is computed or checked with the step of another contract.
void TfrmSetPriceLinkConfig::edtCodeNameChange() {
    lblPriceStep->clear();
}

// Compares without regard to case, and the first match wins. Field 1 of a row, counted from 0, is
// the code and field 4 the step: with the row "a,cu2401,b,c,10", typing "CU2401" gives "cu2401" in
// the box and "10" in the label. An unknown code changes nothing.
void TfrmSetPriceLinkConfig::edtCodeNameExit() {
    const QString code = edtCodeName->text().trimmed();
    if (code.isEmpty())
        return;
    for (const QString& row : marginRows_) {
        const QString rowCode = row.section(QLatin1Char(','), 1, 1);
        if (rowCode.toUpper() == code.toUpper()) {
            edtCodeName->setText(rowCode);
            lblPriceStep->setText(row.section(QLatin1Char(','), 4, 4));
            return;
        }
    }
}

// Without points or without a step the offset box is left alone, so a value typed by hand
// survives. With points 3 and step 0.2 the box gets "0.6".
void TfrmSetPriceLinkConfig::RecomputeOffset() {
    const QString points = edtPricePoint->text().trimmed();
    const QString step = StepText(lblPriceStep);
    if (points.isEmpty() || step.isEmpty())
        return;
    const QString offset = Formatted(NumberTextOr(step, 0) * NumberTextOr(points, 0));
    edtPrice->setText(offset == u"0" ? QString() : offset);
}

// Text that is no whole number counts as 0. Down stops at 0: from 1 it gives 0, and from 0 it
// gives 0 again.
void TfrmSetPriceLinkConfig::udPricePointClick(bool up) {
    bool ok = false;
    const int points = edtPricePoint->text().trimmed().toInt(&ok);
    const int current = ok ? points : 0;
    const int next = up ? current + 1 : current - 1;
    edtPricePoint->setText(QString::number(next <= 0 && !up ? 0 : next));
    RecomputeOffset();
}

// The order of the checks decides which message the user sees: empty code, duplicate key, then the
// offset against the step. Besides checking, it may empty the points box at the end.
bool TfrmSetPriceLinkConfig::ValidateInput() {
    const auto fault = [this](const QString& text, const QString& title, MessageIcon icon,
                              QWidget* focus) {
        MessageBoxService::current().show(this, text, TransText(title, '0'), MessageButtons::Ok,
                                          icon);
        focus->setFocus();
        return false;
    };
    const QString code = edtCodeName->text().trimmed();
    if (code.isEmpty())
        return fault(TransText(QStringLiteral("请输入合约代码！"), '0'),
                     MessageTitles::operationHint(), MessageIcon::Warning, edtCodeName);
    const bool variety = chkApplyType->isChecked();
    const QString varietyKey = DefaultAmountTable::Variety(code).toUpper();
    // Only one kind of duplicate is looked for: the variety when the box is ticked, the full code
    // when it is not. A row for the variety therefore doesn't block one for a single contract of
    // it.
    for (const QString& row : existingRows_) {
        const QString key = DefaultAmountTable::Field(row, 0).toUpper();
        if (!variety && key == code.toUpper())
            return fault(TransText(QStringLiteral("该合约代码设置已存在！"), '0'),
                         MessageTitles::errorInfo(), MessageIcon::Error, edtCodeName);
        if (variety && key == varietyKey)
            return fault(TransText(QStringLiteral("该合约品种设置已存在！"), '0'),
                         MessageTitles::errorInfo(), MessageIcon::Error, edtCodeName);
    }
    const QString offsetText = edtPrice->text().trimmed();
    const QString stepText = StepText(lblPriceStep);
    // An empty offset, a plain "0" or an unknown step skips the checks against the step, which
    // leaves room for an offset entered by hand when the margin file has no step.
    if (!offsetText.isEmpty() && !stepText.isEmpty() && offsetText != u"0") {
        double offset = 0;
        double step = 0;
        // A step of 0 would divide by zero: it counts as no number.
        if (!ReadNumberText(offsetText, offset) || !ReadNumberText(stepText, step) || step == 0)
            return fault(TransText(QStringLiteral("价格输入非法！"), '0'),
                         MessageTitles::errorInfo(), MessageIcon::Error, edtPrice);
        // The offset is rounded to four decimals before it is compared. For 0.1 and step 0.2 this
        // is 1000 against 2000, which is refused as too small.
        const double units = std::round(offset * 10000);
        if (units < step * 10000)
            return fault(
                TransText(QStringLiteral("超买超卖价不能小于该合约最小价差！"), '0') +
                    QLatin1Char('\n') +
                    TransText(QStringLiteral("合约%1最小价差:%2"), '0').arg(code, stepText),
                MessageTitles::errorInfo(), MessageIcon::Error, edtPrice);
        // For step 0.2, an offset of 0.6 gives 6000 / 0.2 / 10000 = 3 and passes, while 0.5 gives
        // 2.5 and is refused.
        if (!IsWhole(Formatted(units / step / 10000)))
            return fault(TransText(QStringLiteral("超买超卖价应为为该合约最小价差的整倍数！"), '0'),
                         MessageTitles::errorInfo(), MessageIcon::Error, edtPrice);
    }
    // Points without an offset would contradict each other in the row, so they are emptied when
    // the offset reads as 0.
    if (NumberTextOr(edtPrice->text(), 0) == 0)
        edtPricePoint->clear();
    return true;
}

void TfrmSetPriceLinkConfig::btnOKClick() {
    if (ValidateInput())
        done(1);
}

// Takes the widgets as they stand, so it belongs after ValidateInput, which may still empty the
// points.
QString TfrmSetPriceLinkConfig::BuildRow() const {
    QString key = edtCodeName->text();
    if (chkApplyType->isChecked())
        key = DefaultAmountTable::Variety(key);
    return DefaultAmountTable::BuildRow(key, edtBuyAmount->text(), edtSellAmount->text(),
                                        edtPrice->text(), edtPricePoint->text(),
                                        lblPriceStep->text());
}

bool TfrmSetPriceLinkConfig::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr)
        return TfrmBaseForm::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        if (edit == edtCodeName)
            edtCodeNameExit();
        else if (edit == edtPricePoint)
            RecomputeOffset();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key();
        // The key code is handed over as a variable and tested afterwards: 0 means that the key
        // ends here and the edit doesn't see it.
        TToolKit::VertNavKey(edit, code, key->modifiers());
        if (code == 0)
            return true;
        const QString text = key->text();
        // Control characters such as Backspace are not printable and pass on to the edit. The lots
        // and points boxes take digits only, while the offset box also needs the decimal point.
        if (!text.isEmpty() && text[0].isPrint()) {
            const QChar c = text[0];
            // A comma would split the row in the file: no box takes one.
            if (c == QLatin1Char(','))
                return true;
            const bool digitsOnly =
                edit == edtBuyAmount || edit == edtSellAmount || edit == edtPricePoint;
            if (digitsOnly && !c.isDigit())
                return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}
