/*
 * Edits one parked order in place: the constructor builds the form and fills it from one grid row,
 * and OK checks price and lots before writing four cells back. Cells are found by column name, so
 * the order of the grid's columns does not matter. While filling, the host is asked about the
 * contract, and its exchange decides which close entries are offered. Cancel leaves the grid
 * untouched.
 */
#include "TfrmPreMody.h"

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ContractQuoteRecord.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "IOrderDialogHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "NumberKeyFilter.h"
#include "StringGrid.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

// Captions and the words compared with grid cells both pass through here, so the comparisons rely
// on the cells holding the same translation.
QString Word(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

} // namespace

// Host and grid are kept by reference and the row by number: both objects must outlive the dialog,
// and rows must not shift while it is open, or OK would write into another order.
TfrmPreMody::TfrmPreMody(IOrderDialogHost& host, StringGrid& grid, int row,
                         const Captions& captions, QWidget* parent)
    : QDialog(parent), host_(host), grid_(grid), row_(row) {
    setObjectName(QStringLiteral("frmPreMody"));
    setWindowTitle(Word("修改"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QGridLayout(this);
    const auto label = [&](const char* name, const QString& caption, int at, int column) {
        auto* widget = new QLabel(caption, this);
        widget->setObjectName(QString::fromLatin1(name));
        layout->addWidget(widget, at, column);
    };
    const auto edit = [&](const char* name, int at, int column) {
        auto* widget = new QLineEdit(this);
        widget->setObjectName(QString::fromLatin1(name));
        layout->addWidget(widget, at, column);
        return widget;
    };
    const auto box = [&](const char* name, int at, int column) {
        auto* widget = new QComboBox(this);
        widget->setObjectName(QString::fromLatin1(name));
        layout->addWidget(widget, at, column);
        // The filter is active before the member pointers are assigned. They start as null, so
        // events arriving that early match neither box and go on to QDialog.
        widget->installEventFilter(this);
        return widget;
    };
    label("lblEntrustCode", captions.code, 0, 0);
    edtEntrustCode = edit("edtEntrustCode", 0, 1);
    edtEntrustCode->setReadOnly(true);
    label("lblFutuAccount", captions.tradingCode, 0, 2);
    edtFutuAccount = edit("edtFutuAccount", 0, 3);
    edtFutuAccount->setReadOnly(true);
    chkHedge = new QCheckBox(captions.hedge, this);
    chkHedge->setObjectName(QStringLiteral("chkHedge"));
    chkHedge->setEnabled(false);
    layout->addWidget(chkHedge, 1, 3);
    label("lblEntrustBS", Word("买卖"), 2, 0);
    cbbEntrustBS = box("cbbEntrustBS", 2, 1);
    label("lblEntrustKP", Word("开平"), 2, 2);
    cbbEntrustKP = box("cbbEntrustKP", 2, 3);
    label("lblEntrustPrice", Word("价格"), 3, 0);
    edtEntrustPrice = edit("edtEntrustPrice", 3, 1);
    label("lblEntrustAmount", Word("手数"), 3, 2);
    edtEntrustAmount = edit("edtEntrustAmount", 3, 3);
    btnOK = new QPushButton(Word("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a price or lots
    // field could then click one of them.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(Word("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    layout->addWidget(btnOK, 4, 1);
    layout->addWidget(btnCancel, 4, 3);
    setTabOrder(cbbEntrustBS, cbbEntrustKP);
    setTabOrder(cbbEntrustKP, edtEntrustPrice);
    setTabOrder(edtEntrustPrice, edtEntrustAmount);
    setTabOrder(edtEntrustAmount, btnOK);
    setTabOrder(btnOK, btnCancel);
    // One character short of the order record's price and lots fields, which end in NUL.
    edtEntrustPrice->setMaxLength(15);
    edtEntrustAmount->setMaxLength(9);
    new NumberKeyFilter(edtEntrustPrice, true, edtEntrustAmount);
    new NumberKeyFilter(edtEntrustAmount, false, btnOK);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbbEntrustBS, &QComboBox::currentIndexChanged, this, [this] { ColourSide(); });
    FillFromRow();
    cbbEntrustBS->setFocus();
}

// A missing column reads as empty text. Trimming removes the blank that btnOKClick() puts before
// sell and close words, so " 卖出" compares equal to "卖出".
QString TfrmPreMody::Cell(const char* column) const {
    const int index = grid_.columnByName(QString::fromLatin1(column));
    return index < 0 ? QString() : grid_.cell(index, row_).trimmed();
}

void TfrmPreMody::SetCell(const char* column, const QString& text) {
    const int index = grid_.columnByName(QString::fromLatin1(column));
    if (index >= 0)
        grid_.setCell(index, row_, text);
}

// Index 1, sell, is green and everything else dark red. Both text roles are set because the widget
// style decides which one paints the closed box.
void TfrmPreMody::ColourSide() {
    const QColor colour = cbbEntrustBS->currentIndex() == 1 ? QColor(0, 128, 0) : QColor(128, 0, 0);
    QPalette palette = cbbEntrustBS->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    cbbEntrustBS->setPalette(palette);
}

void TfrmPreMody::FillFromRow() {
    const QString code = Cell("ContractCode");
    edtEntrustCode->setText(code);
    edtFutuAccount->setText(Cell("FutuAccount"));
    chkHedge->setChecked(Cell("Hedge") != Word("投机"));
    cbbEntrustBS->addItems({Word("买入"), Word("卖出")});
    cbbEntrustBS->setCurrentIndex(Cell("EntrustBS") == Word("买入") ? 0 : 1);
    // Called directly because setCurrentIndex() emits nothing when the index does not change, as
    // with a buy order after addItems() has already selected entry 0.
    ColourSide();
    const QString kp = Cell("EntrustKP");
    cbbEntrustKP->addItems({Word("开仓"), Word("平仓")});
    cbbEntrustKP->setCurrentIndex(kp == Word("平仓") ? 1 : 0);
    ContractQuoteRecord quote;
    std::memset(&quote, 0, sizeof quote);
    // An empty code never reaches the host. If the contract check fails, the box keeps just the
    // open and close entries.
    if (!code.isEmpty() && host_.CheckContractText(code, quote) &&
        ExchangeRules::KeepsTodayApart(
            QString::fromStdString(FixedText::readTrimmed(quote.futu_exch_type)))) {
        // Positions are fixed: 0 open, 1 close, 2 close today, 3 the combined close. The
        // selections below use these numbers, so a new entry must go after them.
        cbbEntrustKP->addItem(Word("平今仓"));
        if (kp == Word("平今仓"))
            cbbEntrustKP->setCurrentIndex(2);
        if (host_.OpenDropTodayAndHis()) {
            // The text is translated together with its leading "6 ", then mid(2) cuts those two
            // characters: untranslated, "6 平今+平仓" becomes "平今+平仓". The row's word is compared with
            // this shortened form.
            cbbEntrustKP->addItem(TransText(QStringLiteral("6 平今+平仓"), '2').mid(2));
            if (kp == cbbEntrustKP->itemText(3))
                cbbEntrustKP->setCurrentIndex(3);
        }
    }
    edtEntrustPrice->setText(Cell("EntrustPrice"));
    edtEntrustAmount->setText(Cell("EntrustAmount"));
}

void TfrmPreMody::btnOKClick() {
    const auto refuse = [this](const char* text, QLineEdit* field) {
        MessageBoxService::inform(this, TransText(QString::fromUtf8(text), '0'),
                                  MessageTitles::operationHint(), MessageIcon::Warning);
        field->setFocus();
    };
    bool ok = false;
    const double price = edtEntrustPrice->text().trimmed().toDouble(&ok);
    // Zero passes as a price; text that is not a number and negative values are refused.
    if (!ok || price < 0) {
        refuse("请输入合法的价格", edtEntrustPrice);
        return;
    }
    // Puts the price into its shortest form of up to 15 significant digits, so "3500.50" becomes
    // "3500.5". The grid later receives this text, not what was typed.
    edtEntrustPrice->setText(QString::number(price, 'g', 15));
    // Whole numbers from 1 up are accepted: "005" is rewritten as "5", while "2.5" and "0" are
    // refused.
    const long long lots = edtEntrustAmount->text().trimmed().toLongLong(&ok);
    if (!ok || lots <= 0) {
        refuse("请输入合法的手数", edtEntrustAmount);
        return;
    }
    edtEntrustAmount->setText(QString::number(lots));
    // The grid shows sell and close words behind a blank, as the word tables give them.
    const QString side = cbbEntrustBS->currentText();
    // The row is written after both checks have passed, so a refused input never leaves it half
    // changed.
    SetCell("EntrustBS", side == Word("卖出") ? QLatin1Char(' ') + side : side);
    const QString kp = cbbEntrustKP->currentText();
    SetCell("EntrustKP", kp == Word("平仓") || kp == Word("平今仓") ? QLatin1Char(' ') + kp : kp);
    SetCell("EntrustPrice", edtEntrustPrice->text());
    SetCell("EntrustAmount", edtEntrustAmount->text());
    accept();
}

bool TfrmPreMody::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == cbbEntrustBS || watched == cbbEntrustKP)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in a combo box is handed to the form's key navigation and swallowed here, so
        // QDialog does not handle it as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            int code = key->key();
            TToolKit::VertNavKey(static_cast<QWidget*>(watched), code, key->modifiers());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
