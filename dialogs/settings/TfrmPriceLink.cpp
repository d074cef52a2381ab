/*
 * Edits an account's price-link switch and its table of default amounts. The first show reads both
 * from the account folder, so SetAccountFolder has to be called before it. rows_ holds the table's
 * lines; an edit changes rows_, writes the whole file and then refreshes the grid. Grid row n
 * stands for rows_[n - 1] because row 0 holds the titles, and modify and delete rely on that
 * match.
 */
#include "TfrmPriceLink.h"

#include <stdexcept>

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DefaultAmountTable.h"
#include "GridColumn.h"
#include "GridHeaderFit.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "StringGrid.h"
#include "TfrmSetPriceLinkConfig.h"
#include "uTranslation.h"

namespace {

// Shared by the titles, the widths and the field loop of ReloadGrid, so a new column needs an
// entry in both arrays and a field in the stored row.
constexpr int kColumnCount = 6;

} // namespace

TfrmPriceLink::TfrmPriceLink(QWidget* parent) : TfrmBaseForm(parent) {
    setObjectName(QStringLiteral("frmPriceLink"));
    setWindowTitle(QStringLiteral("行情关联下单"));
    resize(460, 330);
    auto* layout = new QVBoxLayout(this);
    chkUsePriceLinkEntrust = new QCheckBox(
        QStringLiteral("启用行情关联（点击行情列表中买价、买量、卖价、卖量传递到委托界面）"), this);
    chkUsePriceLinkEntrust->setObjectName(QStringLiteral("chkUsePriceLinkEntrust"));
    layout->addWidget(chkUsePriceLinkEntrust);

    AdvGrid_DefaultAmount = new StringGrid(this);
    AdvGrid_DefaultAmount->setObjectName(QStringLiteral("AdvGrid_DefaultAmount"));
    const char* const headers[kColumnCount] = {"合约代码",   "买入默认手数", "卖出默认手数",
                                               "超买超卖价", "超买超卖点数", "最小价差"};
    // The last column gets width 0: the value still sits in the cell, where btnModifyClick picks
    // it up for the editor.
    const int widths[kColumnCount] = {70, 80, 80, 70, 77, 0};
    for (int i = 0; i < kColumnCount; ++i) {
        GridColumn column;
        column.tag = i;
        column.width = widths[i];
        column.readOnly = true;
        AdvGrid_DefaultAmount->addColumn(column, QString::fromUtf8(headers[i]));
    }
    // The title row plus one blank row, the same shape ReloadGrid gives an empty table.
    AdvGrid_DefaultAmount->setRowCount(2);
    AdvGrid_DefaultAmount->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shades data rows 2, 4, 6 and so on; row 0 is left out because it is the title row.
    AdvGrid_DefaultAmount->setCellColorHandler([](int, int row, GridCellStyle& style) {
        if (row > 0 && row % 2 == 0)
            style.background = QColor(0xF5, 0xF5, 0xF5);
    });
    layout->addWidget(AdvGrid_DefaultAmount, 1);

    auto* buttons = new QHBoxLayout;
    const auto newButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        return button;
    };
    btnNew = newButton("btnNew", "增加");
    btnModify = newButton("btnModify", "修改");
    btnDelete = newButton("btnDelete", "删除");
    buttons->addStretch();
    btnOK = newButton("btnOK", "确定");
    btnCancel = newButton("btnCancel", "取消");
    layout->addLayout(buttons);

    // The default runner opens the editor modally. SetEditorRunner replaces it, and the add and
    // modify handlers take a result of 1 as accepted.
    runEditor_ = [](TfrmSetPriceLinkConfig& editor) { return editor.exec(); };
    connect(chkUsePriceLinkEntrust, &QCheckBox::clicked, this,
            [this] { chkUsePriceLinkEntrustClick(); });
    connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    // A double click does the work of the modify button, so it obeys that button's enabled state;
    // the title row is ignored.
    connect(AdvGrid_DefaultAmount, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) {
                if (index.row() > 0 && btnModify->isEnabled())
                    btnModifyClick();
            });
}

// Both paths are built by plain joining, so the closing "/" is added when it is not there:
// "data/u1" gives "data/u1/MyTrade.ini".
void TfrmPriceLink::SetAccountFolder(const QString& folder) {
    folder_ = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    tradeIni_ = folder_ + QStringLiteral("MyTrade.ini");
}

QString TfrmPriceLink::FileName() const {
    return folder_ + QLatin1String(DefaultAmountTable::kFileName);
}

void TfrmPriceLink::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    // Loads on the first show; hiding and showing the dialog again keeps the rows and the switch
    // as they are.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmPriceLink::FormShow() {
    // Translation comes first, since the columns are then fitted to the titles as they will be
    // read.
    TransForm(this, QStringLiteral("Velontra"));
    GridHeaderFit::widenToTitlesIn(*this);
    const bool on = IniFile(tradeIni_).readBool(QStringLiteral("PriceLink"),
                                                QStringLiteral("UsePriceLink"), true);
    chkUsePriceLinkEntrust->setChecked(on);
    // setChecked does not emit clicked, so the handler is called by hand to bring the buttons in
    // line with the loaded value.
    chkUsePriceLinkEntrustClick();
    // A failed load or an empty table leaves the blank row set up by the constructor.
    if (DefaultAmountTable::Load(FileName(), rows_) && !rows_.isEmpty())
        ReloadGrid();
}

// Allows or blocks editing of the table at once; the switch itself is not stored until btnOKClick.
void TfrmPriceLink::chkUsePriceLinkEntrustClick() {
    const bool on = chkUsePriceLinkEntrust->isChecked();
    for (QPushButton* button : {btnNew, btnModify, btnDelete})
        button->setEnabled(on);
}

// Fills the grid from the file, not from rows_, so callers must save first or their change will
// not show.
void TfrmPriceLink::ReloadGrid() {
    QStringList rows;
    DefaultAmountTable::Load(FileName(), rows);
    StringGrid* grid = AdvGrid_DefaultAmount;
    grid->beginUpdate();
    // One row for the titles and at least one below it: no rows give 2, three rows give 4.
    grid->setRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
    grid->clearRows(1, grid->rowCount() - 1);
    for (int i = 0; i < rows.size(); ++i)
        for (int column = 0; column < kColumnCount; ++column)
            grid->setCell(column, i + 1, DefaultAmountTable::Field(rows[i], column));
    grid->endUpdate();
}

// Writes all of rows_. The exception also ends the calling handler before it refreshes the grid.
void TfrmPriceLink::SaveRows() {
    // A failed write leaves the old file whole and is reported by the program's handler.
    if (!DefaultAmountTable::Save(FileName(), rows_))
        throw std::runtime_error(FileName().toStdString());
}

int TfrmPriceLink::SelectedRow() const {
    return AdvGrid_DefaultAmount->currentRow();
}

// Tells a real first row from the blank one kept for an empty table by looking at its code cell.
bool TfrmPriceLink::HasDataRow() const {
    return !AdvGrid_DefaultAmount->cell(0, 1).isEmpty();
}

void TfrmPriceLink::btnNewClick() {
    TfrmSetPriceLinkConfig editor(this);
    editor.SetAccountFolder(folder_);
    // The editor gets the present rows here, but not in btnModifyClick, where the code is already
    // in the table.
    editor.SetExistingRows(rows_);
    if (runEditor_(editor) != 1)
        return;
    rows_.append(editor.BuildRow());
    SaveRows();
    ReloadGrid();
}

void TfrmPriceLink::btnModifyClick() {
    if (!HasDataRow())
        return;
    // Taken before the editor runs, so the result goes back to the row whose values were shown.
    const int row = SelectedRow();
    const StringGrid* grid = AdvGrid_DefaultAmount;
    TfrmSetPriceLinkConfig editor(this);
    editor.SetAccountFolder(folder_);
    const QString key = grid->cell(0, row);
    editor.edtCodeName->setText(key);
    editor.edtCodeName->setEnabled(false);
    // The box is ticked when the code equals its own variety part. Code and box are both locked,
    // so the user cannot turn this row into one for another code.
    editor.chkApplyType->setChecked(key == DefaultAmountTable::Variety(key));
    editor.chkApplyType->setEnabled(false);
    editor.edtBuyAmount->setText(grid->cell(1, row));
    editor.edtSellAmount->setText(grid->cell(2, row));
    editor.edtPrice->setText(grid->cell(3, row));
    editor.edtPricePoint->setText(grid->cell(4, row));
    editor.lblPriceStep->setText(grid->cell(5, row));
    if (runEditor_(editor) != 1)
        return;
    // Grid row 3 is rows_[2]. A row outside the table changes nothing in rows_.
    if (row >= 1 && row <= rows_.size())
        rows_[row - 1] = editor.BuildRow();
    SaveRows();
    ReloadGrid();
}

void TfrmPriceLink::btnDeleteClick() {
    if (!HasDataRow())
        return;
    if (MessageBoxService::current().show(
            this, TransText(QStringLiteral("确实要删除本条记录吗？"), '0'),
            TransText(MessageTitles::operationHint(), '0'), MessageButtons::YesNo,
            MessageIcon::Question) != MessageResult::Yes)
        return;
    // Read after the question is answered; grid row 1 removes rows_[0].
    const int row = SelectedRow();
    if (row >= 1 && row <= rows_.size())
        rows_.removeAt(row - 1);
    SaveRows();
    // With nothing left, the grid goes back to its titles and one blank row, which makes
    // HasDataRow false again.
    if (rows_.isEmpty()) {
        AdvGrid_DefaultAmount->setRowCount(2);
        AdvGrid_DefaultAmount->clearRows(1, 1);
    } else {
        ReloadGrid();
    }
}

// Stores the switch alone, because the table was already written by each edit.
void TfrmPriceLink::btnOKClick() {
    IniFile(tradeIni_).writeBool(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"),
                                 chkUsePriceLinkEntrust->isChecked());
    done(1);
}
