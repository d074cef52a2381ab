/*
 * Gives new key combinations to the commands in a toolbar's menus. FormShow lists the tool buttons
 * and their menus, lstMenuListClick fills the grid with the commands of the chosen one, and
 * ShowCommand puts a command into the edit fields. There eventFilter turns key presses into
 * shortcut text instead of letting them type, and btnModifyClick checks that text and sets it on
 * the action itself. Two links must hold: menus_ runs parallel to the rows of the menu list, and
 * the grid's third column carries each command's position among its menu's actions.
 */
#include "TfrmSetMenuHotKey.h"

#include <algorithm>

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "DesignedCaption.h"
#include "FieldFit.h"
#include "GridColumn.h"
#include "MenuKeyText.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "MnemonicText.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

constexpr int kMenuListWidth = 120;
// The side panel's greatest width, unless FormShow finds that the translated labels need more.
constexpr int kSideWidth = 190;
// The longest shortcut the editor forms.
constexpr char kLongestShortcut[] = "Shift+Ctrl+Alt+W";

// The key code of "1" on the main keyboard; "2" to "9" and "0" follow it.
constexpr quint32 kDigitRowFirstCode = 10;

} // namespace

TfrmSetMenuHotKey::TfrmSetMenuHotKey(QToolBar* toolBar, const QList<QAction*>& actions,
                                     QWidget* parent)
    : TfrmBaseForm(parent), toolBar_(toolBar), actions_(actions) {
    setObjectName(QStringLiteral("frmSetMenuHotKey"));
    setWindowTitle(QStringLiteral("菜单快捷键设置"));
    resize(623, 349);
    auto* layout = new QHBoxLayout(this);
    auto* mainGroup = new QGroupBox(QStringLiteral("菜单主项"), this);
    mainGroup->setObjectName(QStringLiteral("grpMenuList"));
    auto* mainColumn = new QVBoxLayout(mainGroup);
    lstMenuList = new QListWidget(mainGroup);
    lstMenuList->setObjectName(QStringLiteral("lstMenuList"));
    // The main menus' captions are short; the commands and their keys need the room.
    lstMenuList->setMaximumWidth(kMenuListWidth);
    mainColumn->addWidget(lstMenuList);
    layout->addWidget(mainGroup);

    auto* subGroup = new QGroupBox(QStringLiteral("菜单子项"), this);
    subGroup->setObjectName(QStringLiteral("grpShortCut"));
    auto* subColumn = new QVBoxLayout(subGroup);
    AdvGridShortCut = new StringGrid(subGroup);
    AdvGridShortCut->setObjectName(QStringLiteral("AdvGridShortCut"));
    const char* const headers[] = {"菜单名称", "快捷键", "索引号"};
    // The third column has no width: it only keeps the command's position, which btnModifyClick
    // reads back to find the action.
    const int widths[] = {140, 100, 0};
    for (int i = 0; i < 3; ++i) {
        GridColumn column;
        column.tag = i;
        column.width = widths[i];
        column.readOnly = true;
        AdvGridShortCut->addColumn(column, QString::fromUtf8(headers[i]));
    }
    AdvGridShortCut->sizeColumn(2, 0);
    AdvGridShortCut->setRowCount(2);
    AdvGridShortCut->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The command the arrows stand on is marked on every row, the stripes left to the others;
    // while the keys are in the grid it takes the selection's colours, so that Tab into it
    // shows where the arrows start.
    AdvGridShortCut->setCellColorHandler([this](int, int row, GridCellStyle& style) {
        const StringGrid* grid = AdvGridShortCut;
        // Without a valid current index no row is marked. The current row returns before the
        // stripe is set, so it stays unstriped even while the focus is elsewhere.
        if (grid->currentIndex().isValid() && row == grid->currentRow()) {
            if (grid->hasFocus()) {
                style.background = grid->palette().color(QPalette::Highlight);
                style.foreground = grid->palette().color(QPalette::HighlightedText);
            }
            return;
        }
        if (row > 0 && row % 2 == 0)
            style.background = QColor(0xF5, 0xF5, 0xF5);
    });
    // Both shown columns whole, beside the grid's frame and its scroll bar.
    AdvGridShortCut->setMinimumWidth(widths[0] + widths[1] +
                                     AdvGridShortCut->verticalScrollBar()->sizeHint().width() +
                                     2 * AdvGridShortCut->frameWidth());
    subColumn->addWidget(AdvGridShortCut);
    layout->addWidget(subGroup, 1);

    auto* side = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("菜单名称："), this);
    nameLabel->setObjectName(QStringLiteral("lblMenuName"));
    edtMenuName = new QLineEdit(this);
    edtMenuName->setObjectName(QStringLiteral("edtMenuName"));
    edtMenuName->setReadOnly(true);
    // The chosen command can be read and copied, but Tab leads from the commands to the key.
    edtMenuName->setFocusPolicy(Qt::ClickFocus);
    auto* keyLabel = new QLabel(QStringLiteral("快捷键："), this);
    keyLabel->setObjectName(QStringLiteral("lblShortCut"));
    edtShortCut = new QLineEdit(this);
    edtShortCut->setObjectName(QStringLiteral("edtShortCut"));
    // The filter sees the keys before the field does, so a combination is recorded rather than
    // typed.
    edtShortCut->installEventFilter(this);
    edtShortCut->setMinimumWidth(
        FieldFit::widthToShow(*edtShortCut, QLatin1String(kLongestShortcut)));
    btnModify = new QPushButton(QStringLiteral("更新"), this);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* note = new QLabel(QStringLiteral("1.点击左侧菜单子项，在右侧编辑快捷键；\n"
                                           "2.快捷键为数字、字母与辅助键的组合；\n"
                                           "3.辅助键为Ctrl、Shift、Alt；\n"
                                           "4.只支持组合键，不支持单键；\n"
                                           "5.不支持小键盘按键。"),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    side->addWidget(nameLabel, 0, 0);
    side->addWidget(edtMenuName, 0, 1);
    side->addWidget(keyLabel, 1, 0);
    side->addWidget(edtShortCut, 1, 1);
    side->addWidget(btnModify, 2, 1);
    side->addWidget(note, 3, 0, 1, 2);
    side->addWidget(btnExit, 4, 1);
    // The note's row takes the spare height, which keeps "退出" at the bottom.
    side->setRowStretch(3, 1);
    sidePanel_ = new QWidget(this);
    sidePanel_->setObjectName(QStringLiteral("pnlSide"));
    sidePanel_->setLayout(side);
    sidePanel_->setMaximumWidth(kSideWidth);
    layout->addWidget(sidePanel_);

    connect(lstMenuList, &QListWidget::currentRowChanged, this, [this] { lstMenuListClick(); });
    // The index counts the commands from 0, while the grid's cells count the header as row 0,
    // hence the + 1.
    connect(AdvGridShortCut, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { AdvGridShortCutClick(index.row() + 1); });
    // The arrows choose a command as a click does, but leave the keys in the grid to go on.
    connect(AdvGridShortCut->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Listing another menu moves the current row too; with the keys in the menu list,
                // that must not choose a command.
                if (AdvGridShortCut->hasFocus())
                    ShowCommand(current.row() + 1);
            });
    AdvGridShortCut->installEventFilter(this);
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { done(2); });
}

void TfrmSetMenuHotKey::showEvent(QShowEvent* event) {
    TfrmBaseForm::showEvent(event);
    // The toolbar is read at the first showing only, so buttons added to it later do not appear
    // here.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmSetMenuHotKey::FormShow() {
    TransForm(this, QStringLiteral("Velontra"));
    // The translated labels may be wider: the shortcut field beside its label stays whole.
    sidePanel_->setMaximumWidth(std::max(kSideWidth, sidePanel_->minimumSizeHint().width()));
    menus_.clear();
    // While the list is emptied and filled, its rows and menus_ are out of step; with the signals
    // blocked, lstMenuListClick cannot run in between.
    lstMenuList->blockSignals(true);
    lstMenuList->clear();
    if (toolBar_ != nullptr)
        for (QAction* buttonAction : toolBar_->actions())
            if (auto* button =
                    qobject_cast<QToolButton*>(toolBar_->widgetForAction(buttonAction))) {
                // Caption and menu are added together, even if the menu is null, so that row n of
                // the list stays menus_[n].
                lstMenuList->addItem(MnemonicText::plain(button->text()));
                menus_.append(button->menu());
            }
    lstMenuList->blockSignals(false);
    if (lstMenuList->count() > 0) {
        // setCurrentRow signals only when the row changes, so the direct call makes sure the grid
        // is filled; when both run, the second just fills it again.
        lstMenuList->setCurrentRow(0);
        lstMenuListClick();
    }
}

// Null stands for two cases: no row is chosen, or the button has no menu. lstMenuListClick then
// leaves the grid blank, and btnModifyClick changes nothing.
QMenu* TfrmSetMenuHotKey::ChosenMenu() const {
    const int row = lstMenuList->currentRow();
    return row >= 0 && row < menus_.size() ? menus_[row] : nullptr;
}

// Lists the visible commands from row 1 on. For the actions "Open", separator, "Exit", rows 1 and
// 2 get the positions 0 and 2: skipped actions are counted too, so the position, not the row, is
// what indexes menu->actions().
void TfrmSetMenuHotKey::lstMenuListClick() {
    StringGrid* grid = AdvGridShortCut;
    grid->beginUpdate();
    // Cut back to the header and one blank row, then grown as needed. The first command uses the
    // blank row; a menu without commands leaves it with no position, which marks it as no command.
    grid->setRowCount(2);
    grid->clearRows(1, 1);
    int row = 1;
    if (QMenu* menu = ChosenMenu()) {
        const QList<QAction*> items = menu->actions();
        for (int position = 0; position < items.size(); ++position) {
            const QAction* item = items[position];
            if (item->isSeparator() || item->text() == u"-" || !item->isVisible())
                continue;
            if (row >= grid->rowCount())
                grid->addRow();
            grid->setCell(0, row, MnemonicText::plain(item->text()));
            grid->setCell(1, row, MenuKeyText::of(item->shortcut()));
            grid->setCell(2, row, QString::number(position));
            ++row;
        }
    }
    grid->endUpdate();
    grid->setCurrentCell(0, 1);
    // Cleared after the cursor has moved, since moving it can fill the fields through ShowCommand.
    // The empty name makes btnModifyClick ask for a command first.
    edtMenuName->clear();
    edtShortCut->clear();
}

// A click leads on to the key field at once, but only from a row that holds a command.
void TfrmSetMenuHotKey::AdvGridShortCutClick(int row) {
    if (ShowCommand(row))
        edtShortCut->setFocus();
}

// For the header or the blank row the fields keep what they had, and false tells the caller that
// nothing was chosen.
bool TfrmSetMenuHotKey::ShowCommand(int row) {
    if (row < 1 || AdvGridShortCut->cell(2, row).isEmpty())
        return false;
    edtMenuName->setText(AdvGridShortCut->cell(0, row));
    edtShortCut->setText(AdvGridShortCut->cell(1, row));
    return true;
}

// Returns the Qt code of a digit or letter, or 0 for other keys. Shift+1 may arrive as "!", which
// is no digit code; scan code 10 then still gives Key_1, 18 gives Key_9 and 19 gives Key_0.
int TfrmSetMenuHotKey::ShortcutKey(const QKeyEvent& press) {
    const int key = press.key();
    // A keypad digit passes here as well; its KeypadModifier makes ShortcutText refuse it.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    if (press.modifiers() & Qt::KeypadModifier)
        return 0;
    // The digit row's key codes under X and Wayland, "1" to "9", then "0", whatever the
    // layout puts on the keys with Shift.
    const quint32 code = press.nativeScanCode();
    if (code >= kDigitRowFirstCode && code < kDigitRowFirstCode + 10)
        return code == kDigitRowFirstCode + 9 ? Qt::Key_0
                                              : Qt::Key_1 + int(code - kDigitRowFirstCode);
    return 0;
}

// Empty for a key other than a digit or letter, and for the keypad. The Qt codes of the accepted
// keys equal their characters' codes (Key_A is 65), so QChar(key) is the digit or the capital
// letter itself.
QString TfrmSetMenuHotKey::ShortcutText(int key, Qt::KeyboardModifiers modifiers) {
    const bool mainKey =
        (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
    if (!mainKey || (modifiers & Qt::KeypadModifier))
        return {};
    return MenuKeyText::modifiers(modifiers) + QChar(key);
}

// Keys that move between the controls or act on the form rather than form a shortcut.
bool TfrmSetMenuHotKey::NavigationKey(const QKeyEvent& press) {
    // With Ctrl or Alt held, these keys are treated as an attempt at a shortcut. Shift is not
    // tested, because Shift+Tab must still lead back.
    if (press.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (press.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Serves two widgets. For the grid it only reacts to the focus and passes the event on; for the
// key field it takes over presses and releases, returning true to keep them from the field and
// false to let them through.
bool TfrmSetMenuHotKey::eventFilter(QObject* watched, QEvent* event) {
    // Coming back to the commands by the keys chooses the one at the cursor, which the
    // grid shows marked.
    if (watched == AdvGridShortCut && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        ShowCommand(AdvGridShortCut->currentRow());
    if (watched != edtShortCut ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return TfrmBaseForm::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab and Esc do their usual work; Enter runs "更新".
    if (NavigationKey(*key)) {
        // Only the press of Enter clicks the button; the release passes on without effect, so that
        // one stroke does not update twice. The press itself is kept back, so the dialog does not
        // act on it as well.
        if (event->type() != QEvent::KeyPress ||
            (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        btnModify->click();
        return true;
    }
    // A key with its modifiers replaces the shortcut; the modifiers alone wait for the key,
    // so that Shift+Tab leaves the field as it was.
    const int pressed = key->key();
    const bool modifier = pressed == Qt::Key_Shift || pressed == Qt::Key_Control ||
                          pressed == Qt::Key_Alt || pressed == Qt::Key_Meta ||
                          pressed == Qt::Key_AltGr;
    // A key that forms no shortcut yields an empty text and so empties the field, which is how a
    // shortcut can be taken away with "更新". Releases change nothing and are swallowed below.
    if (event->type() == QEvent::KeyPress && !modifier)
        edtShortCut->setText(ShortcutText(ShortcutKey(*key), key->modifiers()));
    return true;
}

// Compares texts, so the typed shortcut must write its modifiers just as MenuKeyText::of does;
// ShortcutText takes its prefix from MenuKeyText too. Actions that the grid leaves out as
// invisible are compared as well. An empty text could match a command without a shortcut, so the
// caller asks only when there is one.
bool TfrmSetMenuHotKey::ShortcutTaken(const QString& text) const {
    for (QMenu* menu : menus_)
        if (menu != nullptr)
            for (const QAction* item : menu->actions())
                if (MenuKeyText::of(item->shortcut()) == text)
                    return true;
    return false;
}

// Checks in turn that a command is chosen, that the text is a combination, that the action can be
// found and that the keys are free. The first check that fails ends it with nothing changed.
void TfrmSetMenuHotKey::btnModifyClick() {
    const QString title = TransText(MessageTitles::operationHint(), '0');
    if (edtMenuName->text().isEmpty()) {
        MessageBoxService::current().show(
            this, TransText(QStringLiteral("请首先选择菜单子项再进行编辑操作！"), '0'), title,
            MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    const QString typed = edtShortCut->text();
    // "Ctrl+W" passes and a lone "W" does not. An empty text passes too, as the wish to remove the
    // shortcut.
    if (!typed.isEmpty() && !typed.contains(QLatin1Char('+'))) {
        MessageBoxService::current().show(
            this, TransText(QStringLiteral("菜单快捷键只支持组合键，请重新设置！"), '0'), title,
            MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    QMenu* menu = ChosenMenu();
    const int row = AdvGridShortCut->currentRow();
    bool numeric = false;
    // The flag is needed because toInt gives 0 for a blank cell, which would otherwise read as the
    // first command. The range is tested against the menu's present actions, which may be fewer
    // than when the grid was filled.
    const int position = AdvGridShortCut->cell(2, row).toInt(&numeric);
    if (menu == nullptr || row < 1 || !numeric || position < 0 ||
        position >= menu->actions().size())
        return;
    if (!typed.isEmpty() && ShortcutTaken(typed)) {
        // The placeholder is replaced after the translation, so the lookup gets the same text
        // whatever the keys are.
        MessageBoxService::current().show(
            this,
            TransText(QStringLiteral("快捷键[%s]已经被占用，请使用其他快捷键！"), '0')
                .replace(QStringLiteral("%s"), typed),
            title, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // An empty text becomes an empty sequence, which clears the shortcut. PortableText reads names
    // such as "Ctrl" the same under any interface language.
    const QKeySequence keys = QKeySequence::fromString(typed, QKeySequence::PortableText);
    QAction* item = menu->actions()[position];
    item->setShortcut(keys);
    // The grid holds a copy of the shortcut's text and does not follow the action by itself.
    AdvGridShortCut->setCell(1, row, typed);
    // Actions in the given list with the same designed caption get the same keys; otherwise they
    // would go on answering to the old combination.
    for (QAction* action : actions_)
        if (DesignedCaption(action) == DesignedCaption(item))
            action->setShortcut(keys);
}
