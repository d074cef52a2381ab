/*
 * Builds the entry form for condition orders and the table that lists them. A click on the submit
 * button runs Submit, which has ReadEntry validate the fields and passes a complete entry to the
 * onSubmit callback; the form itself neither sends the order nor adds a row. The owner reports
 * back through AddOrUpdate and SetStatus, which find rows by the key in the first column. Quote
 * texts can prefill the fields, and the link state enables or disables submitting.
 */
#include "ConditionOrderForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order is relied on elsewhere: RowOf searches column 0 for the key, a row click reads the
// contract from column 1, the status is taken as the last column, and AddOrUpdate lists its cells
// in this sequence.
const QStringList kColumns{"编号",   "合约",   "买卖", "开平", "条件",
                           "触发价", "委托价", "手数", "状态"};

// Any value other than "2", an empty one included, is shown as 买入.
QString SideWord(const QString& bs) {
    return bs == QLatin1String("2") ? QStringLiteral("卖出") : QStringLiteral("买入");
}

QString OpenCloseWord(const QString& kp) {
    if (kp == QLatin1String("2"))
        return QStringLiteral("平仓");
    if (kp == QLatin1String("4"))
        return QStringLiteral("平今");
    return QStringLiteral("开仓");
}

// The number is written to value even when the result is false. " 3.5 " gives 3.5 and true, "0"
// gives 0 and false, and "abc" also gives 0 and false because the conversion fails.
bool PositiveNumber(const QString& text, double* value = nullptr) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (value != nullptr)
        *value = number;
    return ok && number > 0;
}

} // namespace

ConditionOrderForm::ConditionOrderForm(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(kind == Kind::Client   ? QStringLiteral("frmClientCondition")
                  : kind == Kind::Server ? QStringLiteral("frmServerCondition")
                                         : QStringLiteral("frmStopLoss"));
    auto* fields = new QFormLayout;
    const auto edit = [this](const char* name) {
        auto* line = new QLineEdit(this);
        line->setObjectName(QString::fromLatin1(name));
        return line;
    };
    const auto box = [this](const char* name, const QStringList& items) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->addItems(items);
        return combo;
    };
    // ReadEntry and FillFromQuoteText work with the positions of the items in these boxes, not
    // their texts, so reordering a list means changing both methods.
    edtCode_ = edit("edtCode");
    cbbBS_ = box("cbbBS", {QStringLiteral("买入"), QStringLiteral("卖出")});
    cbbKP_ = box("cbbKP", {QStringLiteral("开仓"), QStringLiteral("平仓"), QStringLiteral("平今")});
    // Each kind has its own wording, but the >= choice stays first because ReadEntry derives the
    // comparison from the position alone.
    cbbCondition_ =
        box("cbbCondition",
            kind == Kind::StopLoss
                ? QStringList{QStringLiteral("止盈(最新价>=)"), QStringLiteral("止损(最新价<=)")}
                : QStringList{QStringLiteral("最新价>="), QStringLiteral("最新价<=")});
    edtTriggerPrice_ = edit("edtTriggerPrice");
    edtPrice_ = edit("edtPrice");
    edtAmount_ = edit("edtAmount");
    fields->addRow(QStringLiteral("合约"), edtCode_);
    fields->addRow(QStringLiteral("买卖"), cbbBS_);
    fields->addRow(QStringLiteral("开平"), cbbKP_);
    fields->addRow(QStringLiteral("触发条件"), cbbCondition_);
    fields->addRow(QStringLiteral("触发价"), edtTriggerPrice_);
    fields->addRow(QStringLiteral("委托价"), edtPrice_);
    fields->addRow(QStringLiteral("手数"), edtAmount_);

    btnSubmit_ = new QPushButton(
        kind == Kind::Client ? QStringLiteral("添加条件单") : QStringLiteral("提交条件单"), this);
    btnSubmit_->setObjectName(QStringLiteral("btnSubmit"));
    lblState_ = new QLabel(this);
    lblState_->setObjectName(QStringLiteral("lblState"));
    // Plain text keeps a message containing characters such as "<" from being interpreted as
    // markup.
    lblState_->setTextFormat(Qt::PlainText);
    lblLink_ = new QLabel(this);
    lblLink_->setObjectName(QStringLiteral("lblLink"));
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(btnSubmit_);
    left->addWidget(lblState_);
    left->addWidget(lblLink_);
    left->addStretch();

    grdConditions_ = new QTableWidget(0, kColumns.size(), this);
    grdConditions_->setObjectName(QStringLiteral("grdConditions"));
    grdConditions_->setHorizontalHeaderLabels(kColumns);
    grdConditions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdConditions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdConditions_->verticalHeader()->hide();
    grdConditions_->horizontalHeader()->setDefaultSectionSize(64);
    grdConditions_->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left);
    layout->addWidget(grdConditions_, 1);

    connect(btnSubmit_, &QPushButton::clicked, this, [this] { Submit(); });
    // Cells may have no item, so the contract cell is tested before its text is read. The callback
    // is looked up at the click and may be assigned after construction.
    connect(grdConditions_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (onRowChosen && grdConditions_->item(row, 1))
            onRowChosen(grdConditions_->item(row, 1)->text());
    });
}

// The checks run in field order and the first failure sets the error, so one problem is reported
// at a time. The key and status are not filled here.
std::optional<ConditionEntry> ConditionOrderForm::ReadEntry(QString& error) const {
    ConditionEntry entry;
    entry.code = edtCode_->text().trimmed();
    entry.bs = cbbBS_->currentIndex() == 1 ? QStringLiteral("2") : QStringLiteral("1");
    // Position 2 (平今) becomes "4", since the codes are not consecutive. With nothing selected the
    // index is -1 and the fallback "1" applies.
    entry.kp = QStringList{"1", "2", "4"}.value(cbbKP_->currentIndex(), QStringLiteral("1"));
    const bool greater = cbbCondition_->currentIndex() == 0;
    entry.comparison = greater ? QStringLiteral(">=") : QStringLiteral("<=");
    entry.price = edtPrice_->text().trimmed();
    entry.amount = edtAmount_->text().trimmed();
    if (entry.code.isEmpty())
        error = QStringLiteral("请输入合约代码");
    else if (!PositiveNumber(edtTriggerPrice_->text(), &entry.trigger))
        error = QStringLiteral("触发价格错误");
    else if (!PositiveNumber(entry.price))
        error = QStringLiteral("委托价格错误");
    else if (!PositiveNumber(entry.amount) || entry.amount.contains(QLatin1Char('.')))
        error = QStringLiteral("委托数量错误");
    else
        return entry;
    return std::nullopt;
}

// An invalid entry stops here with a red message and never reaches the callback.
void ConditionOrderForm::Submit() {
    QString error;
    const std::optional<ConditionEntry> entry = ReadEntry(error);
    if (!entry) {
        ShowState(error, true);
        return;
    }
    if (onSubmit)
        onSubmit(*entry);
}

// Fields go by position, and value() yields an empty string past the end, so a short text is
// accepted. With "rb2405;2;3500;;;;4;3" the form gets 卖出, price 3500, 平今 and amount 3, while the
// empty field 3 leaves the trigger price as it was. Without a contract in field 0 nothing changes.
void ConditionOrderForm::FillFromQuoteText(const QString& text) {
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.value(0).trimmed().isEmpty())
        return;
    edtCode_->setText(fields.value(0).trimmed());
    if (fields.value(1) == QLatin1String("1") || fields.value(1) == QLatin1String("2"))
        cbbBS_->setCurrentIndex(fields.value(1) == QLatin1String("2") ? 1 : 0);
    if (PositiveNumber(fields.value(2)))
        edtPrice_->setText(fields.value(2).trimmed());
    if (PositiveNumber(fields.value(3)))
        edtTriggerPrice_->setText(fields.value(3).trimmed());
    // The index in this list equals the box position; an unknown or missing code gives -1 and
    // keeps the current choice.
    const int kp = QStringList{"1", "2", "4"}.indexOf(fields.value(6));
    if (kp >= 0)
        cbbKP_->setCurrentIndex(kp);
    if (PositiveNumber(fields.value(7)))
        edtAmount_->setText(fields.value(7).trimmed());
}

// Only submitting is blocked while the link is down; the fields can still be edited and prefilled.
void ConditionOrderForm::SetLinkState(bool up) {
    lblLink_->setText(up ? QString() : QStringLiteral("交易服务器断开"));
    btnSubmit_->setEnabled(up);
}

void ConditionOrderForm::ShowState(const QString& text, bool error) {
    // An empty style sheet removes the red left by an earlier error.
    lblState_->setStyleSheet(error ? QStringLiteral("color: red") : QString());
    lblState_->setText(text);
}

int ConditionOrderForm::RowOf(const QString& key) const {
    for (int row = 0; row < grdConditions_->rowCount(); ++row)
        if (grdConditions_->item(row, 0) && grdConditions_->item(row, 0)->text() == key)
            return row;
    return -1;
}

// A known key is overwritten in place, status included, so an entry with an empty status clears
// the one shown. setItem takes ownership of the new item and deletes the one it replaces.
void ConditionOrderForm::AddOrUpdate(const ConditionEntry& entry) {
    int row = RowOf(entry.key);
    if (row < 0) {
        row = grdConditions_->rowCount();
        grdConditions_->insertRow(row);
    }
    const QStringList cells{entry.key,
                            entry.code,
                            SideWord(entry.bs),
                            OpenCloseWord(entry.kp),
                            QStringLiteral("最新价") + entry.comparison,
                            QString::number(entry.trigger),
                            entry.price,
                            entry.amount,
                            entry.status};
    for (int column = 0; column < cells.size(); ++column)
        grdConditions_->setItem(row, column, new QTableWidgetItem(cells[column]));
}

// An unknown key adds no row; the false result lets the caller notice it.
bool ConditionOrderForm::SetStatus(const QString& key, const QString& status) {
    const int row = RowOf(key);
    if (row < 0)
        return false;
    grdConditions_->setItem(row, kColumns.size() - 1, new QTableWidgetItem(status));
    return true;
}

// An empty result can mean an unknown key or a row whose status is blank.
QString ConditionOrderForm::StatusOf(const QString& key) const {
    const int row = RowOf(key);
    const QTableWidgetItem* item =
        row < 0 ? nullptr : grdConditions_->item(row, kColumns.size() - 1);
    return item ? item->text() : QString();
}

int ConditionOrderForm::ConditionCount() const {
    return grdConditions_->rowCount();
}
