/*
 * Two dialogs edit the fund alarms: a settings window with a grid of alarms, and a small editor
 * for one alarm. The grid is the working copy: it is filled from the manager on first show, add,
 * modify and delete change only its cells, and OK turns the rows back into alarms, hands them to
 * the manager and saves. Row 0 holds the headings, and an empty name in row 1 means that there are
 * no alarms. The editor checks its own input and ends with 1 when accepted; the settings window
 * reads its fields only then.
 */
#include "TfrmAlarm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "AlarmItem.h"
#include "GridColumn.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "SoundFileRow.h"
#include "StringGrid.h"
#include "TAlarmMng.h"
#include "TSoundManager.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace {

// The column order is used by number throughout this dialog: name 0, kind 1, comparison 2,
// threshold 3, triggered 4. A new column needs kColumns and the cell arrays changed too.
constexpr const char* kHeaders[] = {"预警名称", "预警类型", "预警条件", "预警值", "已触发"};
constexpr int kColumns = 5;

QPushButton* newButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

double numberOr0(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

// Only builds and connects the widgets; the alarm values arrive in FormShow when the window is
// first shown.
TfrmAlarm::TfrmAlarm(TAlarmMng& manager, ISoundManager* sounds, QWidget* parent)
    : TfrmBaseForm(parent), manager_(manager), sounds_(sounds) {
    setObjectName(QStringLiteral("frmAlarm"));
    setWindowTitle(QStringLiteral("预警设置"));
    resize(520, 330);
    auto* layout = new QVBoxLayout(this);
    AdvGridAlarm = new StringGrid(this);
    AdvGridAlarm->setObjectName(QStringLiteral("AdvGridAlarm"));
    for (int i = 0; i < kColumns; ++i) {
        GridColumn column;
        column.tag = i;
        column.width = 90;
        column.readOnly = true;
        AdvGridAlarm->addColumn(column, QString::fromUtf8(kHeaders[i]));
    }
    // One heading row and one blank data row, the form that an empty list takes.
    AdvGridAlarm->setRowCount(2);
    AdvGridAlarm->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(AdvGridAlarm, 1);
    auto* edits = new QHBoxLayout;
    btnAdd = newButton(this, "btnAdd", "新增");
    btnModify = newButton(this, "btnModify", "修改");
    btnDel = newButton(this, "btnDel", "删除");
    chkEnable = new QCheckBox(QStringLiteral("启用预警"), this);
    chkEnable->setObjectName(QStringLiteral("chkEnable"));
    rbSound = new QRadioButton(QStringLiteral("声音提示"), this);
    rbSound->setObjectName(QStringLiteral("rbSound"));
    rbBox = new QRadioButton(QStringLiteral("弹出框提示"), this);
    rbBox->setObjectName(QStringLiteral("rbBox"));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{btnAdd, btnModify, btnDel, chkEnable, rbSound, rbBox})
        edits->addWidget(widget);
    layout->addLayout(edits);
    auto* sound = new QHBoxLayout;
    edtSound = new QLineEdit(this);
    edtSound->setObjectName(QStringLiteral("edtSound"));
    // Keeps the typed path within the length the sound manager defines.
    edtSound->setMaxLength(TSoundManager::kMaxPath);
    sound->addWidget(SoundFileRow::make(this, edtSound, QString()), 1);
    // The seconds edit stands inside the caption "连续播放间隔        秒".
    auto* interval = new QLabel(QStringLiteral("连续播放间隔"), this);
    interval->setObjectName(QStringLiteral("lblTime"));
    edtTime = new QLineEdit(this);
    edtTime->setObjectName(QStringLiteral("edtTime"));
    edtTime->setMaximumWidth(50);
    sound->addWidget(interval);
    sound->addWidget(edtTime);
    auto* seconds = new QLabel(QStringLiteral("秒"), this);
    seconds->setObjectName(QStringLiteral("lblSeconds"));
    sound->addWidget(seconds);
    layout->addLayout(sound);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    btnOk = newButton(this, "btnOk", "确定");
    btnCancel = newButton(this, "btnCancel", "取消");
    closing->addWidget(btnOk);
    closing->addWidget(btnCancel);
    layout->addLayout(closing);

    // The default opens the editor modally. A runner set in its place must return 1 for an
    // accepted edit, since any other result is dropped.
    runEditor_ = [](TfrmAddAlarm& editor) { return editor.exec(); };
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    // Any result but the 1 of OK will do; the grid's changes are simply not handed over.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(AdvGridAlarm, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) {
                // btnModifyClick works on the grid's current row, not on this index, and itself
                // ignores a blank row.
                if (index.isValid())
                    btnModifyClick();
            });
}

void TfrmAlarm::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    // Filling only once keeps unsaved grid changes if the window is hidden and shown again.
    if (!shown_) {
        shown_ = true;
        TransForm(this, QStringLiteral("Velontra"));
        FormShow();
    }
}

// Copies the manager's state into the widgets, overwriting edits not yet confirmed. Without a
// sound manager the path and interval are left untouched.
void TfrmAlarm::FormShow() {
    chkEnable->setChecked(manager_.Enabled());
    const int hintType = manager_.HintType();
    rbSound->setChecked(hintType == 0);
    rbBox->setChecked(hintType == 1);
    if (sounds_) {
        const ISoundManager::SlotSettings slot = sounds_->Settings(ISoundManager::AlarmSound);
        edtSound->setText(slot.path);
        edtTime->setText(QString::number(slot.delay));
    }
    const QList<AlarmItem> items = manager_.Items();
    StringGrid* grid = AdvGridAlarm;
    // One row more than there are alarms, for the headings, but at least two: three alarms give
    // four rows, none gives two.
    grid->setRowCount(std::max<int>(2, int(items.size()) + 1));
    // Resizing alone may leave old cells in place, and a leftover name would be read as an alarm.
    grid->clearRows(1, grid->rowCount() - 1);
    for (int i = 0; i < items.size(); ++i) {
        const AlarmItem& item = items[i];
        // The kind is shown in the interface language; btnOkClick finds its number again through
        // KindOf, which accepts the shown text.
        const QString cells[kColumns] = {item.name, AlarmItem::ShownKindText(item.kind),
                                         AlarmItem::ComparisonText(item.comparison),
                                         AlarmItem::NumberText(item.threshold),
                                         QString::number(item.triggered)};
        for (int column = 0; column < kColumns; ++column)
            grid->setCell(column, i + 1, cells[column]);
    }
}

// Gives -1 for no selection, the heading row or a blank row, so that modify and delete can stop on
// a negative row.
int TfrmAlarm::SelectedRow() const {
    const int row = AdvGridAlarm->currentRow();
    return row >= 1 && !AdvGridAlarm->cell(0, row).isEmpty() ? row : -1;
}

// The search starts below the headings, so a heading text does not count as a taken name. It sees
// rows added in this session that the manager does not know yet.
bool TfrmAlarm::NameTaken(const QString& name) const {
    for (int row = 1; row < AdvGridAlarm->rowCount(); ++row)
        if (AdvGridAlarm->cell(0, row) == name)
            return true;
    return false;
}

void TfrmAlarm::btnAddClick() {
    TfrmAddAlarm editor(*this, this);
    editor.setWindowTitle(TransText(QStringLiteral("预警增加"), '0'));
    // The editor has already refused empty or duplicate names and unreadable thresholds, so the
    // cells can be filled unchecked.
    if (runEditor_(editor) != 1)
        return;
    StringGrid* grid = AdvGridAlarm;
    int row = 1;
    // The first alarm goes into the blank row; later ones are appended. With two alarms there are
    // three rows, addRow makes four, and the new alarm lands on row 3.
    if (!grid->cell(0, 1).isEmpty()) {
        grid->addRow();
        row = grid->rowCount() - 1;
    }
    // The threshold stays as typed until OK turns it into a number; "0" marks the alarm as not yet
    // triggered.
    const QString cells[kColumns] = {editor.edtName->text(), editor.cbbType->currentText(),
                                     editor.cbbConType->currentText(), editor.edtValue->text(),
                                     QStringLiteral("0")};
    for (int column = 0; column < kColumns; ++column)
        grid->setCell(column, row, cells[column]);
}

void TfrmAlarm::btnModifyClick() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    StringGrid* grid = AdvGridAlarm;
    TfrmAddAlarm editor(*this, this);
    editor.setWindowTitle(TransText(QStringLiteral("预警修改"), '0'));
    editor.edtName->setText(grid->cell(0, row));
    // The cells hold texts, so they are turned back into list positions; a text that is not
    // recognised selects the first entry.
    editor.cbbType->setCurrentIndex(AlarmItem::KindOf(grid->cell(1, row)));
    editor.cbbConType->setCurrentIndex(AlarmItem::ComparisonOf(grid->cell(2, row)));
    editor.edtValue->setText(grid->cell(3, row));
    // Only the threshold may change. The disabled name field also tells the editor to skip its
    // duplicate test, which would otherwise find the alarm's own row.
    for (QWidget* fixed :
         std::initializer_list<QWidget*>{editor.edtName, editor.cbbType, editor.cbbConType})
        fixed->setEnabled(false);
    if (runEditor_(editor) != 1)
        return;
    grid->setCell(0, row, editor.edtName->text());
    grid->setCell(1, row, editor.cbbType->currentText());
    grid->setCell(2, row, editor.cbbConType->currentText());
    // A new threshold arms the alarm again.
    if (numberOr0(editor.edtValue->text()) != numberOr0(grid->cell(3, row)))
        grid->setCell(4, row, QStringLiteral("0"));
    // Written last, because the comparison above needs the old cell. It compares numbers, so
    // changing "100" to "100.0" keeps the triggered mark.
    grid->setCell(3, row, editor.edtValue->text());
}

void TfrmAlarm::btnDelClick() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (MessageBoxService::current().show(
            this, TransText(QStringLiteral("是否删除该预警设置？"), '0'),
            TransText(QStringLiteral("删除确认"), '0'), MessageButtons::YesNo,
            MessageIcon::Question) != MessageResult::Yes)
        return;
    StringGrid* grid = AdvGridAlarm;
    // The last remaining alarm is blanked instead of removed, since the other methods read row 1
    // to see whether the list is empty.
    if (grid->rowCount() > 2)
        grid->removeRows(row, 1);
    else
        grid->clearRows(1, 1);
}

// Takes over everything the window shows: first the sound slot, if there is a sound manager, then
// the alarms.
void TfrmAlarm::btnOkClick() {
    if (sounds_) {
        bool ok = false;
        const int delay = edtTime->text().trimmed().toInt(&ok);
        // An interval that is not a whole number is stored as 0.
        sounds_->SetSettings(ISoundManager::AlarmSound,
                             {rbSound->isChecked(), edtSound->text(), ok ? delay : 0});
        sounds_->SaveSettings();
    }
    QList<AlarmItem> items;
    const StringGrid* grid = AdvGridAlarm;
    // A blank row 1 stands for an empty list; without this test it would become an alarm with no
    // name.
    if (!grid->cell(0, 1).isEmpty()) {
        for (int row = 1; row < grid->rowCount(); ++row) {
            AlarmItem item;
            // The same limit that loading applies, so the name in memory matches the one read back
            // from the file.
            item.name = grid->cell(0, row).left(127);
            item.kind = AlarmItem::KindOf(grid->cell(1, row));
            item.comparison = AlarmItem::ComparisonOf(grid->cell(2, row));
            // Empty or unreadable text becomes 0.
            item.threshold = numberOr0(grid->cell(3, row));
            bool ok = false;
            const int triggered = grid->cell(4, row).trimmed().toInt(&ok);
            // An alarm shown as triggered keeps its mark, so it does not fire again after OK while
            // its condition still holds.
            item.triggered = ok ? triggered : 0;
            items.append(item);
        }
    }
    // Must come before SaveAlarms, which writes the manager's own list and not this grid.
    manager_.Replace(items, chkEnable->isChecked(), rbSound->isChecked() ? 0 : 1);
    // A failed write only brings a warning: the new alarms are already in force in memory, and the
    // window still closes with 1.
    if (!manager_.SaveAlarms())
        MessageBoxService::current().show(this,
                                          TransText(QStringLiteral("预警设置保存失败！"), '0'),
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::Ok, MessageIcon::Warning);
    done(1);
}

TfrmAddAlarm::TfrmAddAlarm(TfrmAlarm& settings, QWidget* parent)
    : TfrmBaseForm(parent), settings_(settings) {
    setObjectName(QStringLiteral("frmAddAlarm"));
    setWindowTitle(QStringLiteral("预警编辑"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    cbbType = new QComboBox(this);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    // Entries are added in number order, so a list position equals the kind; btnModifyClick relies
    // on this when it selects one. The comparison list below works the same way.
    for (int kind = 0; kind < 4; ++kind)
        cbbType->addItem(AlarmItem::ShownKindText(kind));
    cbbConType = new QComboBox(this);
    cbbConType->setObjectName(QStringLiteral("cbbConType"));
    for (int comparison = 0; comparison < 5; ++comparison)
        cbbConType->addItem(AlarmItem::ComparisonText(comparison));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    form->addRow(QStringLiteral("预警名称："), edtName);
    form->addRow(QStringLiteral("预警类型："), cbbType);
    form->addRow(QStringLiteral("预警条件："), cbbConType);
    form->addRow(QStringLiteral("预警值："), edtValue);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = newButton(this, "btnOk", "确定");
    btnCancel = newButton(this, "btnCancel", "取消");
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // The filter sees key presses before the fields do, which lets it drop characters and move
    // between fields.
    for (QWidget* field : std::initializer_list<QWidget*>{edtName, cbbType, cbbConType, edtValue})
        field->installEventFilter(this);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Returning true swallows the key. The threshold field is checked first, so a refused character
// does not reach the navigation step.
bool TfrmAddAlarm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        if (watched == edtValue) {
            const QString typed = press->text();
            // Keys that produce no text, such as function keys, pass as editing keys.
            const bool editing = press->key() == Qt::Key_Backspace || typed.isEmpty() ||
                                 press->key() == Qt::Key_Left || press->key() == Qt::Key_Right ||
                                 press->key() == Qt::Key_Delete || press->key() == Qt::Key_Tab ||
                                 press->key() == Qt::Key_Up || press->key() == Qt::Key_Down ||
                                 press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter;
            const QChar c = typed.isEmpty() ? QChar() : typed[0];
            // With "1.5" in the field a second point is refused. A minus sign is let through at
            // any position, so "1-2" can be typed; btnOkClick refuses it later.
            const bool accepted = editing || c.isDigit() || c == u'-' ||
                                  (c == u'.' && !edtValue->text().contains(QLatin1Char('.')));
            // isDigit also accepts digits of other scripts; only the ASCII ones are let through.
            if (!accepted || (c.isDigit() && c.unicode() > 127))
                return true;
        }
        int key = press->key();
        // key is a local copy handed to VertNavKey; if it comes back as 0 the key counts as used
        // and does not reach the field.
        TToolKit::VertNavKey(static_cast<QWidget*>(watched), key, press->modifiers());
        if (key == 0)
            return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmAddAlarm::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    // Runs on every show, which is enough because a new editor is built for each add or modify.
    TransForm(this, QStringLiteral("Velontra"));
}

// Checks in field order and stops at the first problem, leaving the editor open with the cursor in
// the field concerned.
void TfrmAddAlarm::btnOkClick() {
    const auto refuse = [this](const char* text, QLineEdit* field) {
        MessageBoxService::current().show(this, TransText(text, '0'),
                                          TransText(MessageTitles::operationHint(), '0'),
                                          MessageButtons::Ok, MessageIcon::None);
        field->setFocus();
    };
    if (edtName->text().isEmpty())
        return refuse("请输入预警名称！", edtName);
    // The name is fixed when modifying, and its own row in the grid would count as a duplicate.
    if (edtName->isEnabled() && settings_.NameTaken(edtName->text()))
        return refuse("该预警名称已存在！", edtName);
    if (edtValue->text().isEmpty())
        return refuse("请输入预警值！", edtValue);
    bool ok = false;
    // Only the success flag matters here: the caller takes the text itself. This also catches
    // input that did not come through the key filter, such as text pasted from the field's menu.
    edtValue->text().toDouble(&ok);
    if (!ok)
        return refuse("预警值非法！", edtValue);
    // The caller reads the fields only after this result.
    done(1);
}
