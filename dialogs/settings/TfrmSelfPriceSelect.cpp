/*
 * Lets the user pick which quotes to list, as own contracts, own combinations or contracts per
 * exchange, by moving entries between an available and a chosen box. Showing the dialog reads the
 * stored lines into chosen_, fills the chosen box from it and then offers what is not chosen yet.
 * chosen_ and the chosen box run in parallel, row for row, so whatever changes one must change the
 * other in the same order. Nothing chosen reaches the disk until OK, which writes one file, or
 * four for the exchange kinds.
 */
#include "TfrmSelfPriceSelect.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "DialogLook.h"
#include "GbkLineFile.h"
#include "IAccountQueryHost.h"
#include "MessageBoxService.h"
#include "uTranslation.h"

namespace {

// Ordered by exchange number 1 to 4, which is also the order of the exchange box; changing one
// order means changing the other.
const char* const kExchangeFiles[] = {"SelectZZExchPriceCode.ini", "SelectDLExchPriceCode.ini",
                                      "SelectSHExchPriceCode.ini", "SelectZJExchPriceCode.ini"};

// The exchange mark used in contract lines, chosen lines and file names: 2 gives "F2".
QString ExchangeCode(int exchange) {
    return QStringLiteral("F") + QString::number(exchange);
}

// One field counted from 0: index 2 of "a|b|F1" is "F1". An index past the end gives an empty
// string.
QString Field(const QString& line, int index, QChar separator) {
    return line.section(separator, index, index);
}

QPushButton* SelfButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default; this is turned off so that Enter does not press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmSelfPriceSelect::TfrmSelfPriceSelect(IAccountQueryHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmSelfPriceSelect"));
    setWindowTitle(QStringLiteral("自选行情设置"));
    resize(520, 400);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("交易所    ："), this);
    label->setObjectName(QStringLiteral("lblExch"));
    cbbExch_ = new QComboBox(this);
    cbbExch_->setObjectName(QStringLiteral("cbbExch"));
    cbbExch_->addItems({QStringLiteral("郑州交易所"), QStringLiteral("大连交易所"),
                        QStringLiteral("上海交易所"), QStringLiteral("中金交易所")});
    label->setBuddy(cbbExch_);
    // activated fires for the user's choice only, so setCurrentIndex in showEvent does not fill
    // the list an extra time.
    connect(cbbExch_, &QComboBox::activated, this, [this] { cbbExchChange(); });
    top->addWidget(label);
    top->addWidget(cbbExch_);
    top->addStretch(1);
    layout->addLayout(top);

    auto* lists = new QHBoxLayout;
    // Stores the new list in the member passed by reference, so both calls must come before the
    // double-click connections below.
    const auto group = [&](const char* name, const char* caption, QListWidget*& list,
                           const char* listName) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        auto* inner = new QVBoxLayout(box);
        list = new QListWidget(box);
        list->setObjectName(QString::fromLatin1(listName));
        inner->addWidget(list);
        return box;
    };
    lists->addWidget(group("grpAll", "可选行情合约代码", lstAll_, "lstAll"), 1);

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    // Ties each button to its handler; the order here is the order from top to bottom.
    const struct {
        const char* name;
        const char* caption;
        void (TfrmSelfPriceSelect::*click)();
    } buttons[] = {
        {"btnToRight", "右移->", &TfrmSelfPriceSelect::btnToRightClick},
        {"btnAllToRight", "全部右移->", &TfrmSelfPriceSelect::btnAllToRightClick},
        {"btnToLeft", "<-左移", &TfrmSelfPriceSelect::btnToLeftClick},
        {"btnAllToLeft", "<-全部左移", &TfrmSelfPriceSelect::btnAllToLeftClick},
        {"btnUPMove", "上移", &TfrmSelfPriceSelect::btnUPMoveClick},
        {"btnDownMove", "下移", &TfrmSelfPriceSelect::btnDownMoveClick},
    };
    for (const auto& design : buttons) {
        QPushButton* button = SelfButton(this, design.name, design.caption);
        connect(button, &QPushButton::clicked, this, design.click);
        middle->addWidget(button);
    }
    middle->addStretch(1);
    lists->addLayout(middle);
    lists->addWidget(group("grpSelect", "已选行情合约代码", lstSelect_, "lstSelect"), 1);
    layout->addLayout(lists, 1);

    connect(lstAll_, &QListWidget::itemDoubleClicked, this, [this] { btnToRightClick(); });
    connect(lstSelect_, &QListWidget::itemDoubleClicked, this, [this] { btnToLeftClick(); });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* ok = SelfButton(this, "btnOK", "确定");
    connect(ok, &QPushButton::clicked, this, &TfrmSelfPriceSelect::btnOKClick);
    QPushButton* cancel = SelfButton(this, "btnCancel", "取消");
    // reject is virtual, so this connection reaches the override at the end, which closes with 2.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
}

// Covers the two kinds kept in a single file; other kinds get an empty name and go through
// exchangeFileName.
QString TfrmSelfPriceSelect::listFileName(int kind) {
    if (kind == OwnContracts)
        return QStringLiteral("SelectPriceCode.ini");
    if (kind == OwnCombinations)
        return QStringLiteral("SelectArbiPriceCode.ini");
    return {};
}

// Maps 1 to 4 to the table's entries 0 to 3; any other number gives an empty name instead of
// reading past the array.
QString TfrmSelfPriceSelect::exchangeFileName(int exchange) {
    return exchange >= 1 && exchange <= 4 ? QString::fromLatin1(kExchangeFiles[exchange - 1])
                                          : QString();
}

// Turns a stored line into the text shown. For combinations "x|F1" gives "x"; for the other kinds
// "a|b|F1" gives "a|b". The result must match the text built in fillAvailable, or chosen entries
// would be offered again.
QString TfrmSelfPriceSelect::entryOf(const QString& line) const {
    if (kind_ == OwnCombinations)
        return Field(line, 0, QLatin1Char('|'));
    return Field(line, 0, QLatin1Char('|')) + QLatin1Char('|') + Field(line, 1, QLatin1Char('|'));
}

// The box counts from 0 and the exchanges from 1.
int TfrmSelfPriceSelect::chosenExchange() const {
    return cbbExch_->currentIndex() + 1;
}

void TfrmSelfPriceSelect::setVisible(bool visible) {
    // Acts only on the change from hidden to visible, and before the window appears.
    if (visible && !isVisible())
        DialogLook::followStayOnTop(this, host_.StayOnTop());
    QDialog::setVisible(visible);
}

void TfrmSelfPriceSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimized
    // window. Reloading then would throw away choices not yet saved.
    if (event->spontaneous())
        return;
    TransForm(this, QStringLiteral("Velontra"));
    // The order matters: the chosen box is built from the loaded lines, preChooseMissingExchanges
    // appends to both, and fillAvailable comes last because it leaves out what the chosen box
    // holds.
    loadChosenLines();
    refillChosenBox();
    if (exchangeKind()) {
        // The exchange kinds follow one another from ExchangeZZ, so the difference is the box
        // index, 0 for the first.
        cbbExch_->setCurrentIndex(kind_ - ExchangeZZ);
        preChooseMissingExchanges();
    } else {
        cbbExch_->setCurrentIndex(0);
    }
    fillAvailable(chosenExchange());
}

// Starts from an empty list on every load, so showing the dialog again drops unsaved changes. Own
// contracts keep the title set by the constructor.
void TfrmSelfPriceSelect::loadChosenLines() {
    const QDir folder(accountFolder_);
    chosen_.clear();
    if (kind_ == OwnContracts) {
        chosen_ = GbkLineFile::read(folder.filePath(listFileName(kind_)));
    } else if (kind_ == OwnCombinations) {
        setWindowTitle(TransText(QStringLiteral("自选组合行情设置"), '0'));
        chosen_ = GbkLineFile::read(folder.filePath(listFileName(kind_)));
    } else if (exchangeKind()) {
        setWindowTitle(TransText(QStringLiteral("自选交易所行情设置"), '0'));
        // All four exchanges are loaded whichever one the dialog opens on, since btnOKClick
        // rewrites all four files.
        for (int exchange = 1; exchange <= 4; ++exchange)
            chosen_ += GbkLineFile::read(folder.filePath(exchangeFileName(exchange)));
        dropStaleLines();
    }
}

void TfrmSelfPriceSelect::dropStaleLines() {
    // The codes of the margin file, each followed by a comma; a line stays when its code
    // occurs anywhere in that text.
    QString codes;
    for (const QString& line :
         GbkLineFile::read(QDir(accountFolder_).filePath(QStringLiteral("BailInfo.csv"))))
        codes += Field(line, 1, QLatin1Char(',')) + QLatin1Char(',');
    QStringList kept;
    // If the margin file yields no codes, no line is kept.
    for (const QString& line : chosen_)
        if (!codes.isEmpty() && codes.contains(Field(line, 0, QLatin1Char('|'))))
            kept << line;
    chosen_ = kept;
}

// An exchange without a file starts with all its contracts chosen. An existing file counts even
// when it has no lines, so a list the user emptied and saved stays empty.
void TfrmSelfPriceSelect::preChooseMissingExchanges() {
    const QDir folder(accountFolder_);
    for (int exchange = 1; exchange <= 4; ++exchange) {
        if (QFileInfo::exists(folder.filePath(exchangeFileName(exchange))))
            continue;
        for (const QString& contract : contracts_) {
            const QStringList fields = contract.split(QLatin1Char(','));
            if (fields.value(0) != ExchangeCode(exchange))
                continue;
            // Reorders the contract's fields: "F1,a,b" becomes "a|b|F1", the form btnOKClick sorts
            // by exchange.
            const QString line = fields.value(1) + QLatin1Char('|') + fields.value(2) +
                                 QLatin1Char('|') + fields.value(0);
            // Line and entry are appended together to keep the box in step with chosen_.
            chosen_ << line;
            lstSelect_->addItem(entryOf(line));
        }
    }
}

// Rebuilds the available box for one exchange, leaving out entries already chosen. Contracts come
// from contracts_, combination codes from the exchange's own file in the account folder.
void TfrmSelfPriceSelect::fillAvailable(int exchange) {
    lstAll_->clear();
    const auto isChosen = [this](const QString& entry) {
        // Compares the whole entry text, so "a|b" does not hide "a|bc".
        return !lstSelect_->findItems(entry, Qt::MatchExactly).isEmpty();
    };
    if (kind_ != OwnCombinations) {
        for (const QString& contract : contracts_) {
            const QStringList fields = contract.split(QLatin1Char(','));
            if (fields.value(0) != ExchangeCode(exchange))
                continue;
            const QString entry = fields.value(1) + QLatin1Char('|') + fields.value(2);
            if (!isChosen(entry))
                lstAll_->addItem(entry);
        }
        return;
    }
    const QString file =
        QDir(accountFolder_).filePath(ExchangeCode(exchange) + QStringLiteral("AC.dat"));
    if (!QFileInfo::exists(file)) {
        // The empty file marks the exchange as asked, so the server is asked once.
        GbkLineFile::write(file, {});
        // The box stays empty for now; ReloadArbitCodes fills it once the file has codes.
        host_.QueryArbitContracts(exchange);
        return;
    }
    for (const QString& code : GbkLineFile::read(file))
        if (!isChosen(code.trimmed()))
            lstAll_->addItem(code.trimmed());
}

// Reads the code file again for the exchange chosen at this moment, which may differ from the one
// that was asked for.
void TfrmSelfPriceSelect::ReloadArbitCodes() {
    fillAvailable(chosenExchange());
}

void TfrmSelfPriceSelect::refillChosenBox() {
    lstSelect_->clear();
    for (const QString& line : chosen_)
        lstSelect_->addItem(entryOf(line));
}

// Keeps a selection so that repeated clicks work through the list. Removing row 1 selects the
// entry that moved up into it; removing the last of five, row 4, selects row 3.
void TfrmSelfPriceSelect::selectAfterRemoval(QListWidget* list, int removed) {
    if (list->count() > 0)
        list->setCurrentRow(std::min(removed, list->count() - 1));
}

void TfrmSelfPriceSelect::cbbExchChange() {
    fillAvailable(chosenExchange());
}

void TfrmSelfPriceSelect::btnToRightClick() {
    const int row = lstAll_->currentRow();
    if (row < 0) {
        DialogLook::operationHint(this, "请选择合约！", MessageIcon::Warning);
        return;
    }
    const QString entry = lstAll_->item(row)->text();
    // The exchange mark can be taken from the box because the available list is refilled whenever
    // the box changes.
    chosen_ << entry + QLatin1Char('|') + ExchangeCode(chosenExchange());
    lstSelect_->addItem(entry);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lstAll_->takeItem(row);
    selectAfterRemoval(lstAll_, row);
    lstAll_->setFocus();
}

void TfrmSelfPriceSelect::btnAllToRightClick() {
    // Adds every available entry to chosen_ in the order shown, behind what was chosen before; the
    // box is then rebuilt from chosen_ so the rows match.
    for (int row = 0; row < lstAll_->count(); ++row)
        chosen_ << lstAll_->item(row)->text() + QLatin1Char('|') + ExchangeCode(chosenExchange());
    refillChosenBox();
    lstAll_->clear();
}

// The row number serves both the box and chosen_, hence the check against both ends.
void TfrmSelfPriceSelect::btnToLeftClick() {
    const int row = lstSelect_->currentRow();
    if (row < 0 || row >= chosen_.size()) {
        DialogLook::operationHint(this, "请选择合约！", MessageIcon::Warning);
        return;
    }
    chosen_.removeAt(row);
    delete lstSelect_->takeItem(row);
    selectAfterRemoval(lstSelect_, row);
    lstSelect_->setFocus();
    // Must follow the removal, as fillAvailable looks at the chosen box. The entry comes back only
    // if it belongs to the exchange shown: an "F2" contract does not appear while exchange 1 is
    // selected.
    fillAvailable(chosenExchange());
}

// Clears the choices of all exchanges, not just the one shown.
void TfrmSelfPriceSelect::btnAllToLeftClick() {
    chosen_.clear();
    lstSelect_->clear();
    // Sorting stays on afterwards, so later fills are sorted too. The chosen box must not be
    // sorted, or its rows would no longer match chosen_.
    lstAll_->setSortingEnabled(true);
    fillAvailable(chosenExchange());
}

// Moves the selected line one place, with step -1 for up and 1 for down. The first line cannot go
// up nor the last one down; the user is told so and nothing changes.
void TfrmSelfPriceSelect::moveChosen(int step) {
    const int row = lstSelect_->currentRow();
    if (row < 0 || row >= chosen_.size()) {
        DialogLook::operationHint(this, "请先选择一条合约记录！", MessageIcon::Warning);
        return;
    }
    if (step < 0 && row == 0) {
        DialogLook::operationHint(this, "该条记录已经是第一条记录！", MessageIcon::Warning);
        return;
    }
    if (step > 0 && row == chosen_.size() - 1) {
        DialogLook::operationHint(this, "该条记录已经是最后一条记录！", MessageIcon::Warning);
        return;
    }
    const int other = row + step;
    // Swaps the lines and rewrites the two texts in place: row 2 with step -1 trades with row 1.
    // The selection follows the line, so it can be moved on with another click.
    chosen_.swapItemsAt(row, other);
    lstSelect_->item(row)->setText(entryOf(chosen_.at(row)));
    lstSelect_->item(other)->setText(entryOf(chosen_.at(other)));
    lstSelect_->setCurrentRow(other);
}

void TfrmSelfPriceSelect::btnUPMoveClick() {
    moveChosen(-1);
}

void TfrmSelfPriceSelect::btnDownMoveClick() {
    moveChosen(1);
}

bool TfrmSelfPriceSelect::writeLines(const QString& fileName, const QStringList& lines) {
    return GbkLineFile::write(QDir(accountFolder_).filePath(fileName), lines);
}

void TfrmSelfPriceSelect::btnOKClick() {
    bool written = true;
    if (exchangeKind()) {
        for (int exchange = 1; exchange <= 4; ++exchange) {
            QStringList lines;
            // Sorts the lines by their third field and keeps their order within an exchange. An
            // exchange with no lines still gets its file written.
            for (const QString& line : chosen_)
                if (Field(line, 2, QLatin1Char('|')) == ExchangeCode(exchange))
                    lines << line;
            // The write stands before "&& written" so that one failure does not skip the remaining
            // exchanges.
            written = writeLines(exchangeFileName(exchange), lines) && written;
        }
    } else {
        written = writeLines(listFileName(kind_), chosen_);
    }
    // A list that could not be written is said so; the dialog stays open with it.
    if (!written) {
        DialogLook::operationHint(this, "自选行情保存失败！", MessageIcon::Error);
        return;
    }
    done(1);
}

// Cancel, Esc and closing the window all end here. The base class would return 0; callers get 2
// instead, and chosen_ is not written.
void TfrmSelfPriceSelect::reject() {
    done(2);
}
