/*
 * Shows the filled entries of one 36-slot list in a grid and adds, modifies or clears them. A
 * slot's position is its key, so KeyIndex and KeyName translate between the grid's key text and
 * the slots. OpenEditor runs a TfrmSetHotkey, which checks the input and writes through Table()
 * straight into the host's list, then has the grid reloaded and the lists saved itself. The grid
 * is only a copy: a change finds its slot again from the key text of the row.
 */
#include "TfrmSetHexlune.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "GridColumn.h"
#include "IShortcutListHost.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

// Ten digits and 26 letters: slots 0 to 9 are "0" to "9", slots 10 to 35 are "A" to "Z".
constexpr int kKeyCount = 36;

// The key edit keeps one character: a digit or a letter, raised.
void keepOneKey(QLineEdit* edit) {
    // Runs from textChanged: "ab" is set back to "A", which signals again, and the second pass
    // finds nothing to change and ends there.
    const QString typed = edit->text();
    QString kept;
    // isLetterOrNumber also accepts letters and digits of other scripts, which have no slot; the
    // limit of 128 leaves the ASCII ones.
    if (!typed.isEmpty() && typed[0].isLetterOrNumber() && typed[0].unicode() < 128)
        kept = typed.left(1).toUpper();
    if (kept != typed)
        edit->setText(kept);
}

} // namespace

TfrmSetHexlune::TfrmSetHexlune(IShortcutListHost& host, bool quickModes, QWidget* parent)
    : TfrmBaseForm(parent), host_(host), quickModes_(quickModes) {
    setObjectName(QStringLiteral("frmSetHexlune"));
    setWindowTitle(quickModes ? QStringLiteral("快捷品种") : QStringLiteral("快捷合约"));
    resize(400, 380);
    auto* layout = new QHBoxLayout(this);
    AdvGridQuick = new StringGrid(this);
    AdvGridQuick->setObjectName(QStringLiteral("AdvGridQuick"));
    const int widths[] = {40, 60, 120};
    for (int i = 0; i < 3; ++i) {
        GridColumn column;
        column.tag = i;
        column.width = widths[i];
        column.readOnly = true;
        AdvGridQuick->addColumn(column);
    }
    AdvGridQuick->setRowCount(2);
    AdvGridQuick->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvGridQuick->setCellColorHandler([](int, int row, GridCellStyle& style) {
        if (row > 0 && row % 2 == 0)
            style.background = QColor(0xF5, 0xF5, 0xF5);
    });
    // The grid shows its columns whole; the group keeps its buttons' width and wraps its note.
    int columnsWidth = 0;
    for (const int width : widths)
        columnsWidth += width;
    // The columns take 40 + 60 + 120 = 220 pixels; the frame counts twice, for left and right, and
    // the scroll bar's width is kept free even while it is hidden.
    AdvGridQuick->setMinimumWidth(columnsWidth + 2 * AdvGridQuick->frameWidth() +
                                  AdvGridQuick->verticalScrollBar()->sizeHint().width());
    layout->addWidget(AdvGridQuick, 1);
    auto* group = new QGroupBox(QStringLiteral("设置"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* column = new QVBoxLayout(group);
    const auto newButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), group);
        button->setObjectName(QLatin1String(name));
        column->addWidget(button);
        return button;
    };
    btnAdd = newButton("btnAdd", "增加");
    btnMody = newButton("btnMody", "修改");
    btnDel = newButton("btnDel", "删除");
    auto* note = new QLabel(QStringLiteral("支持数字0~9,字母A-Z(不区分大小写)为快捷键"), group);
    note->setObjectName(QStringLiteral("lbl1"));
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch();
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    group->setFixedWidth(120);
    layout->addWidget(group);

    runEditor_ = [](TfrmSetHotkey& editor) { return editor.exec(); };
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnMody, &QPushButton::clicked, this, [this] { btnModyClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    // A double click on the blank row of an empty list changes nothing, as SelectedRow turns it
    // down in OpenEditor.
    connect(AdvGridQuick, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    btnModyClick();
            });
}

// "a" and "A" both give 65 - 55 = 10, and "Z" gives 35. The result must be checked for -1 before
// it is used as a position in the list.
int TfrmSetHexlune::KeyIndex(const QString& key) {
    if (key.size() != 1)
        return -1;
    const QChar c = key[0].toUpper();
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'Z')
        return c.unicode() - 55;
    return -1;
}

// The inverse of KeyIndex: 9 gives "9", 10 gives character 65, "A". The index is not checked, so
// it must lie within 0 to 35.
QString TfrmSetHexlune::KeyName(int index) {
    return index < 10 ? QString(QChar(u'0' + index)) : QString(QChar(char16_t(55 + index)));
}

// Hands out the host's own list, not a copy, so a write through the reference is the change
// itself. A shorter list is first filled up with empty strings to 36, which lets the callers index
// any slot without a size check.
QStringList& TfrmSetHexlune::Table() const {
    QStringList& list = quickModes_ ? host_.QuickModeList() : host_.ShortcutContractList();
    while (list.size() < kKeyCount)
        list.append(QString());
    return list;
}

QString TfrmSetHexlune::ContentCaption() const {
    return TransText(quickModes_ ? QStringLiteral("品种") : QStringLiteral("合约"), '2');
}

void TfrmSetHexlune::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    // A dialog can be hidden and shown again; the captions and rows are set up at the first
    // showing only.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmSetHexlune::FormShow() {
    TransForm(this, QStringLiteral("Velontra"));
    setWindowTitle(
        TransText(quickModes_ ? QStringLiteral("快捷品种") : QStringLiteral("快捷合约"), '0'));
    AdvGridQuick->setHeaderText(0, TransText(QStringLiteral("序号"), '0'));
    AdvGridQuick->setHeaderText(1, TransText(QStringLiteral("快捷键"), '0'));
    AdvGridQuick->setHeaderText(2, ContentCaption());
    ReloadRows();
    for (QWidget* widget : std::initializer_list<QWidget*>{btnAdd, btnMody, btnDel})
        static_cast<QPushButton*>(widget)->setText(
            TransText(static_cast<QPushButton*>(widget)->text(), '0'));
}

// Copies the filled slots, in slot order, to consecutive rows. With only "1" and "A" filled, rows
// is 2, the grid gets 3 rows, and slots 1 and 10 land in rows 1 and 2. A row number is thus no
// slot number.
void TfrmSetHexlune::ReloadRows() {
    const QStringList& table = Table();
    StringGrid* grid = AdvGridQuick;
    grid->beginUpdate();
    int rows = 0;
    for (int i = 0; i < kKeyCount; ++i)
        if (!table[i].isEmpty())
            ++rows;
    // The header and one body row stay even for an empty list. That row is then blank, and its
    // empty key cell is what SelectedRow goes by.
    grid->setRowCount(std::max(2, rows + 1));
    grid->clearRows(1, grid->rowCount() - 1);
    int row = 1;
    for (int i = 0; i < kKeyCount; ++i) {
        if (table[i].isEmpty())
            continue;
        grid->setCell(0, row, QString::number(row));
        grid->setCell(1, row, KeyName(i));
        grid->setCell(2, row, table[i]);
        ++row;
    }
    grid->endUpdate();
    if (rows > 0)
        grid->setCurrentCell(0, 1);
}

// Both lists are saved, whichever of them this form edits.
void TfrmSetHexlune::SaveTables() {
    host_.SaveShortcutContracts();
    host_.SaveQuickModes();
}

// The header and the blank row both count as no choice and give -1.
int TfrmSetHexlune::SelectedRow() const {
    const int row = AdvGridQuick->currentRow();
    if (row < 1 || AdvGridQuick->cell(1, row).isEmpty())
        return -1;
    return row;
}

void TfrmSetHexlune::OpenEditor(bool modify) {
    QString key;
    QString content;
    if (modify) {
        const int row = SelectedRow();
        if (row < 0)
            return;
        key = AdvGridQuick->cell(1, row);
        content = AdvGridQuick->cell(2, row);
    }
    TfrmSetHotkey editor(*this, modify, key, content, this);
    // The result is not needed: an editor that accepts has already changed the list, reloaded the
    // grid and saved. The editor lives on the stack here, so a runner must not keep it after
    // returning.
    runEditor_(editor);
}

void TfrmSetHexlune::btnAddClick() {
    OpenEditor(false);
}

void TfrmSetHexlune::btnModyClick() {
    OpenEditor(true);
}

void TfrmSetHexlune::btnDelClick() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (MessageBoxService::current().show(
            this, TransText(QStringLiteral("确实要删除本条记录吗？"), '0'),
            TransText(MessageTitles::operationHint(), '0'), MessageButtons::YesNo,
            MessageIcon::Question) != MessageResult::Yes)
        return;
    const int index = KeyIndex(AdvGridQuick->cell(1, row));
    // Emptied, not removed: taking the string out would shift the later entries to other keys.
    if (index >= 0)
        Table()[index].clear();
    SaveTables();
    ReloadRows();
}

// The old key and content are kept so that btnOKClick can tell what the user changed.
TfrmSetHotkey::TfrmSetHotkey(TfrmSetHexlune& table, bool modify, const QString& key,
                             const QString& content, QWidget* parent)
    : TfrmBaseForm(parent), table_(table), modify_(modify), oldKey_(key), oldContent_(content) {
    setObjectName(QStringLiteral("frmSetHotkey"));
    setWindowTitle(TransText(QStringLiteral("设置"), '0'));
    auto* layout = new QVBoxLayout(this);
    const auto addLine = [&](const QString& caption, const char* name) {
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(caption + QLatin1Char(':'), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        line->addWidget(label);
        line->addWidget(edit, 1);
        layout->addLayout(line);
        return edit;
    };
    edtKey = addLine(TransText(QStringLiteral("快捷键"), '0'), "edtKey");
    edtContent = addLine(table.ContentCaption(), "edtContent");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(TransText(QStringLiteral("确定"), '0'), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(TransText(QStringLiteral("取消"), '0'), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    if (modify_) {
        edtKey->setText(key);
        edtContent->setText(content);
    }
    // Its fields' size, not the base form's.
    resize(std::max(300, sizeHint().width()), sizeHint().height());
    connect(edtKey, &QLineEdit::textChanged, this, [this] { keepOneKey(edtKey); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Cancelling ends with 2, acceptance with 1.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Nothing is written until the checks have passed. An empty field or a key without a slot ends
// without a message, a used key or a content already listed with one; in each case the editor
// stays open.
void TfrmSetHotkey::btnOKClick() {
    const QString key = edtKey->text().trimmed().toUpper();
    QString content = edtContent->text().trimmed();
    if (key.isEmpty() || content.isEmpty())
        return;
    // The host's form of the contract code, if it has one, replaces the typed text before the
    // duplicate search, so that two spellings it maps to the same code meet. Quick modes keep the
    // text as typed, apart from the trimming.
    if (!table_.QuickModes()) {
        const QString listed = table_.host().NormalizeContractCode(content);
        if (!listed.isEmpty())
            content = listed;
    }
    QStringList& table = table_.Table();
    const int index = TfrmSetHexlune::KeyIndex(key);
    if (index < 0)
        return;
    const auto refuse = [this](const QString& text) {
        MessageBoxService::current().show(this, text,
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::Ok, MessageIcon::None);
    };
    // In modify mode the row's own key may stay: its slot is filled by the very entry being edited
    // and would otherwise count as used.
    const bool keyChanged = !modify_ || key.compare(oldKey_, Qt::CaseInsensitive) != 0;
    if (keyChanged && !table[index].isEmpty()) {
        refuse(TransText(QStringLiteral("快捷键"), '0') + QStringLiteral("【") + key +
               QStringLiteral("】") + TransText(QStringLiteral("已使用,请更改"), '0'));
        return;
    }
    // Unchanged content would likewise find itself in the list. A change of case alone counts as
    // unchanged here, yet the new spelling is still stored.
    const bool contentChanged = !modify_ || content.compare(oldContent_, Qt::CaseInsensitive) != 0;
    if (contentChanged && std::any_of(table.begin(), table.end(), [&](const QString& entry) {
            return !entry.isEmpty() && entry.compare(content, Qt::CaseInsensitive) == 0;
        })) {
        refuse(table_.ContentCaption() + QStringLiteral("【") + content + QStringLiteral("】") +
               TransText(QStringLiteral("已存在！"), '0'));
        return;
    }
    // The old slot is cleared before the new one is filled. Moving from "1" to "A" clears slot 1
    // and fills slot 10; with the key unchanged both are the same slot, and the reverse order
    // would wipe the new content.
    if (modify_) {
        const int oldIndex = TfrmSetHexlune::KeyIndex(oldKey_);
        if (oldIndex >= 0)
            table[oldIndex].clear();
    }
    table[index] = content;
    table_.ReloadRows();
    table_.SaveTables();
    done(1);
}
