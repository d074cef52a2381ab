/*
 * Edits one row of a grid in a modal dialog: the constructor builds the controls and loads the
 * row's cells into them, and OK checks the input and puts it back into the same cells. Cells are
 * reached by column name and a fixed row index, so the grid must outlive the dialog and its rows
 * must not move while it is open. Words are translated before they are shown or compared, so the
 * cell texts have to be in the current language. Whether the row belongs to a client or a group is
 * settled once on loading and decides which cells OK writes.
 */
#include "TfrmPreMody.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "AgentDialogKit.h"
#include "AgentModel.h"
#include "ExchangeRules.h"
#include "FixedText.h"
#include "StringGrid.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

// The same function supplies the combo items and the words that cells are compared with, so both
// sides of a comparison change together with the language.
QString PreModyWord(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

// Both palette roles are set because it depends on the widget style which of them paints the text
// of a closed combo box.
void Colour(QComboBox* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    box->setPalette(palette);
}

} // namespace

// The combo items added here are replaced in FillFromRow, which therefore has to run last, when
// all the controls exist. Changing the side box recolours it through the signal connected just
// before.
TfrmPreMody::TfrmPreMody(QWidget* parent, StringGrid& grid, int row, Context context)
    : QDialog(parent), grid_(grid), row_(row), context_(std::move(context)) {
    setObjectName(QStringLiteral("frmPreMody"));
    setWindowTitle(QStringLiteral("修改"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QGridLayout(this);
    auto* target = new QGroupBox(this);
    target->setObjectName(QStringLiteral("grpList"));
    auto* targetLayout = new QGridLayout(target);
    lblList = new QLabel(target);
    lblList->setObjectName(QStringLiteral("lblList"));
    cbbList = new QComboBox(target);
    cbbList->setObjectName(QStringLiteral("cbbList"));
    lbtCode = new QLabel(target);
    lbtCode->setObjectName(QStringLiteral("lbtCode"));
    targetLayout->addWidget(lblList, 0, 0);
    targetLayout->addWidget(cbbList, 0, 1);
    targetLayout->addWidget(lbtCode, 1, 0, 1, 2);
    layout->addWidget(target, 0, 0, 1, 4);

    const auto label = [&](const char* name, const char* caption, int row, int column) {
        auto* widget = new QLabel(QString::fromUtf8(caption), this);
        widget->setObjectName(QString::fromLatin1(name));
        layout->addWidget(widget, row, column);
    };
    label("lblBS", "买卖", 1, 0);
    cbbBS = new QComboBox(this);
    cbbBS->setObjectName(QStringLiteral("cbbBS"));
    cbbBS->addItems({QStringLiteral("买入"), QStringLiteral("卖出")});
    layout->addWidget(cbbBS, 1, 1);
    label("lblKP", "开平", 1, 2);
    cbbKP = new QComboBox(this);
    cbbKP->setObjectName(QStringLiteral("cbbKP"));
    cbbKP->addItems({QStringLiteral("开仓"), QStringLiteral("平仓")});
    layout->addWidget(cbbKP, 1, 3);
    label("lblPrice", "价格", 2, 0);
    edtPrice = new QLineEdit(this);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    // Keeps signs, exponents and letters from being typed. A text such as "1.2.3" or an empty one
    // still gets past it and is refused by the number conversion on OK.
    edtPrice->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    layout->addWidget(edtPrice, 2, 1);
    label("lblCnt", "手数", 2, 2);
    edtCnt = new QLineEdit(this);
    edtCnt->setObjectName(QStringLiteral("edtCnt"));
    edtCnt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    layout->addWidget(edtCnt, 2, 3);
    btnOK = AgentDialogKit::Button(*this, "btnOK", "确定");
    btnCancel = AgentDialogKit::Button(*this, "btnCancel", "取消");
    layout->addWidget(btnOK, 3, 1);
    layout->addWidget(btnCancel, 3, 3);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbbBS, &QComboBox::currentIndexChanged, this, [this] { ColourSide(); });
    FillFromRow();
}

// An unknown column reads as empty text, so a grid without that column still fills the dialog.
QString TfrmPreMody::Cell(const char* column) const {
    const int index = grid_.columnByName(QString::fromLatin1(column));
    return index < 0 ? QString() : grid_.cell(index, row_);
}

// A column the grid does not have is skipped without a message; the other cells are still written.
void TfrmPreMody::SetCell(const char* column, const QString& text) {
    const int index = grid_.columnByName(QString::fromLatin1(column));
    if (index >= 0)
        grid_.setCell(index, row_, text);
}

// Index 1 is sell and turns green. Every other index turns dark red, including -1 while the list
// is being refilled.
void TfrmPreMody::ColourSide() {
    Colour(cbbBS, cbbBS->currentIndex() == 1 ? QColor(0, 128, 0) : QColor(128, 0, 0));
}

void TfrmPreMody::FillFromRow() {
    cbbKP->clear();
    cbbKP->addItems({PreModyWord("开仓"), PreModyWord("平仓")});
    cbbBS->clear();
    cbbBS->addItems({PreModyWord("买入"), PreModyWord("卖出")});

    // Cells are trimmed before comparing, because OK may have stored a word with a leading blank.
    const QString contract = Cell("ContractCode").trimmed();
    const QString kp = Cell("EntrustKP").trimmed();
    cbbKP->setCurrentIndex(kp == PreModyWord("平仓") ? 1 : 0);
    // The list grows only for exchanges that keep today's positions apart, so index 2 and 3 exist
    // only there. Without an exchangeOf function it stays at open and close.
    if (context_.exchangeOf && ExchangeRules::KeepsTodayApart(context_.exchangeOf(contract))) {
        cbbKP->addItem(PreModyWord("平今仓"));
        if (kp == PreModyWord("平今仓"))
            cbbKP->setCurrentIndex(2);
        if (context_.openDropTodayAndHis) {
            // The translated phrase starts with a digit and a blank, and mid(2) cuts them off: "6
            // 平今+平仓" becomes "平今+平仓". The row's word is compared with the item text itself, so it
            // has to match the shortened form.
            cbbKP->addItem(TransText(QStringLiteral("6 平今+平仓"), '2').mid(2));
            if (kp == cbbKP->itemText(3))
                cbbKP->setCurrentIndex(3);
        }
    }
    // OK takes the contract back out of this label as the part before the first comma, so the
    // contract has to stay in front.
    lbtCode->setText(contract + QLatin1Char(',') + Cell("Hedge").trimmed());
    cbbBS->setCurrentIndex(Cell("EntrustBS").trimmed() == PreModyWord("买入") ? 0 : 1);
    ColourSide();
    edtPrice->setText(Cell("EntrustPrice").trimmed());
    edtCnt->setText(Cell("EntrustAmount").trimmed());

    const QString client = Cell("ClientAccount").trimmed();
    // A "-" in the account cell marks a group order; any other content is taken as a client
    // account. The kind stays fixed while the dialog is open, so a client order can move to
    // another client but not to a group.
    singleClient_ = client != QLatin1String("-");
    QString searched;
    QStringList items;
    if (singleClient_) {
        lblList->setText(PreModyWord("客户"));
        for (const AgentRecord* entry : context_.model->Entries(AgentRecordKind::Client))
            items.append(QString::fromStdString(FixedText::read(entry->account) + " " +
                                                FixedText::read(entry->clientName)));
        searched = client;
    } else {
        lblList->setText(PreModyWord("小组"));
        for (const AgentRecord* entry : context_.model->Entries(AgentRecordKind::Group))
            items.append(QString::number(entry->groupNo) + QLatin1Char(' ') +
                         QString::fromStdString(FixedText::read(entry->groupName)));
        // This sorts as text, not by number: "10 B" comes before "2 A".
        items.sort();
        searched = Cell("groupno").trimmed() + QLatin1Char(' ') + Cell("GroupName").trimmed();
    }
    cbbList->addItems(items);
    // The first item is the choice when the search below finds nothing; an empty list has no
    // current item.
    cbbList->setCurrentIndex(cbbList->count() > 0 ? 0 : -1);
    for (int i = cbbList->count() - 1; i >= 0; --i) {
        // A client is searched by account alone while the items read "account name", so the test
        // is for containment and not for equality.
        if (cbbList->itemText(i).contains(searched)) {
            cbbList->setCurrentIndex(i);
            break;
        }
    }
    for (QComboBox* box : {cbbList, cbbBS, cbbKP})
        TToolKit::FitComboDropWidth(box);
}

// Both numbers are checked before the first cell is written, so refused input leaves the row as it
// was and the dialog open.
void TfrmPreMody::btnOKClick() {
    bool ok = false;
    const double price = edtPrice->text().trimmed().toDouble(&ok);
    if (!ok) {
        AgentDialogKit::Warn(this, "请输入合法的价格", edtPrice);
        return;
    }
    // Brings the typed text into a plain form: "0012.50" becomes "12.5".
    edtPrice->setText(QString::number(price, 'g', 15));
    const int lots = edtCnt->text().trimmed().toInt(&ok);
    // The conversion fails on empty text and on numbers above 2147483647; zero converts but is no
    // valid lot count.
    if (!ok || lots == 0) {
        AgentDialogKit::Warn(this, "请输入合法的手数", edtCnt);
        return;
    }
    edtCnt->setText(QString::number(lots));

    const QString contract = lbtCode->text().section(QLatin1Char(','), 0, 0);
    SetCell("ContractCode", contract);
    // The grid shows sell and close words behind a blank, as the word tables give them;
    // another language shows them trimmed.
    const bool chinese = LType() == LanguageId::Chinese;
    // Example in Chinese: sell is stored as " 卖出" and buy as "买入".
    const auto shown = [&](const QString& text, bool blank) {
        return blank && chinese ? QLatin1Char(' ') + text : text.trimmed();
    };
    SetCell("EntrustBS", shown(cbbBS->currentText(), cbbBS->currentText() == PreModyWord("卖出")));
    const QString kp = cbbKP->currentText();
    SetCell("EntrustKP", shown(kp, kp == PreModyWord("平仓") || kp == PreModyWord("平今仓")));
    // Without a formatPrice function the plain number text from above is used. The edit field and
    // the cell get the same text.
    const QString formatted =
        context_.formatPrice ? context_.formatPrice(contract, price) : edtPrice->text();
    edtPrice->setText(formatted);
    SetCell("EntrustPrice", formatted);
    SetCell("EntrustAmount", edtCnt->text());
    // The item "3 Alpha" splits into "3" and "Alpha". With nothing selected, value() gives empty
    // texts instead of reading past the end of the list.
    const QStringList target = cbbList->currentText().split(QLatin1Char(' '));
    if (singleClient_) {
        SetCell("ClientAccount", target.value(0));
    } else {
        SetCell("groupno", target.value(0));
        SetCell("GroupName", target.value(1));
        bool numeric = false;
        const int groupNo = target.value(0).toInt(&numeric);
        // The order type follows the newly chosen group, so it is written along with the number
        // and name. Base type 1, or a group number that is no number, gives the word for ordering
        // by base; other types give the one for ordering by total.
        SetCell("EntrustType", !numeric || context_.model->GroupBaseType(groupNo) == 1
                                   ? PreModyWord("按基数下单")
                                   : PreModyWord("按总数下单"));
    }
    accept();
}

// Runs after construction, when the controls already exist for the form translation to work on.
void TfrmPreMody::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TransForm(this, QStringLiteral("c_sorbane"));
}
