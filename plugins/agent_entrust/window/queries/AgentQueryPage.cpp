/*
 * Lets the user pick one client or all clients in a list beside the query tabs and asks for the
 * orders, deals, funds with positions, or money flow of the current tab. A group choice or typed
 * digits refill the client list. Choosing a row stores the account as the hint of the client group
 * box, and later queries read it back through QueryClient; while that hint is empty the tab and
 * its buttons ask for nothing. Paged grids carry the position of their next page in their own
 * hint, which a downward key on the last row sends.
 */
#include "AgentQueryPage.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AgentCommnGrid.h"
#include "AgentGridLayouts.h"
#include "AgentHostRecords.h"
#include "AgentModel.h"
#include "AgentOrderEntry.h"
#include "AgentQueryRefresh.h"
#include "AgentWindowControls.h"
#include "ClockService.h"
#include "ComposedText.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "GridTextRows.h"
#include "IAgentPageMoves.h"
#include "IAgentRequests.h"
#include "IAgentTexts.h"
#include "MessageBoxService.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

QString AgentQueryMessage(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// Client words and buy or sell marks go through this both when cells are written and when they are
// compared, so both sides must use it or the match fails in another interface language.
QString Term(const char* text) {
    return TransText(QString::fromUtf8(text), '2');
}

void AgentQueryWarn(QWidget* parent, const QString& text) {
    MessageBoxService::current().show(parent, text, AgentQueryMessage("操作提示"),
                                      MessageButtons::Ok, MessageIcon::Warning);
}

// Start position sent for the first page of orders and deals. Positions start from an empty text
// and the money flow from "0", so the three are not interchangeable.
const char* const kFirstPage = "99999999";
// Smallest gap in milliseconds between two next-page keys before CheckPageRate warns.
constexpr std::uint32_t kPageRateMs = 250;
// Tag put on the money flow grid just before a further page is asked for; first-page requests in
// this class do not set it.
constexpr int kMoneyFlowAppend = 10;

// Gives the text before the first blank, skipping leading blanks: "12 North" gives "12". Group
// items start with their number, so this is how the number is recovered from an item.
QString FirstField(const QString& text) {
    return text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

// Tells numbered group items from the all-clients item, whose first field is "A". Empty text is no
// integer either.
bool IsInteger(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// The client box's designed width.
constexpr int kClientBoxWidth = 170;

// Sets the object name and hands the same pointer back, so a control can be created, named and
// stored in one expression.
template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Internal word for all clients, kept untranslated. QueryClient may return it, and the comparisons
// against it rely on the hint never holding the translated form.
const QString AgentQueryPage::AllClients = QStringLiteral("全部客户");

// The page is a child of the window and keeps references to what the roles point at, so each of
// those must be set and outlive the page. The refresh helper gets a callback into pgcQueryChange,
// so a refresh loads the current tab from its first page again.
AgentQueryPage::AgentQueryPage(const AgentPageRoles& roles, AgentOrderEntry& entry)
    : QObject(roles.window), window_(*roles.window), controls_(*roles.controls),
      model_(*roles.model), records_(*roles.records), grids_(*roles.grids),
      requests_(*roles.requests), texts_(*roles.texts), moves_(*roles.moves), entry_(entry),
      refresh_(std::make_unique<AgentQueryRefresh>([this] { pgcQueryChange(); })) {
    setObjectName(QStringLiteral("AgentQueryPage"));
    // Controls come first, because ConnectEvents dereferences them.
    BuildControls();
    ConnectEvents();
}

// The refresh callback captures this page, so it is stopped before the members it uses are
// destroyed.
AgentQueryPage::~AgentQueryPage() {
    refresh_->Stop();
}

// Adds this page's controls to the tabs that AgentWindowControls already holds. The query sheet
// and the order and deal sheets must have box layouts, since the casts here are not checked.
void AgentQueryPage::BuildControls() {
    // The client box goes left of the query pages.
    auto* outer = static_cast<QBoxLayout*>(controls_.tsQuery->layout());
    // Removing the tab widget from the layout neither deletes nor hides it. It is put back in the
    // new row, to the right of the client box.
    outer->removeWidget(controls_.pgcQuery);
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);
    grpCombineGroupForQry = Named(new QGroupBox(QStringLiteral("代理客户"), controls_.tsQuery),
                                  "grpCombineGroupForQry");
    auto* clients = new QVBoxLayout(grpCombineGroupForQry);
    clients->setContentsMargins(2, 2, 2, 2);
    cbbQueryGroupType = Named(new QComboBox(grpCombineGroupForQry), "cbbQueryGroupType");
    cbbQueryGroupType->setEditable(true);
    cbbQueryGroupType->setInsertPolicy(QComboBox::NoInsert);
    // Typed digits filter accounts; a completion would turn them into a group item.
    cbbQueryGroupType->setCompleter(nullptr);
    clients->addWidget(cbbQueryGroupType);
    AdvGridClientForQry = new StringGrid(grpCombineGroupForQry);
    AgentGridLayouts::Build(*AdvGridClientForQry, QStringLiteral("AdvGridClientForQry"));
    // Column 2 holds the verified mark. It is hidden from the user but read by the cell colours
    // and by the row choice, so it has to stay in the grid.
    AdvGridClientForQry->setColumnHidden(2, true);
    clients->addWidget(AdvGridClientForQry, 1);
    row->addWidget(grpCombineGroupForQry);
    row->addWidget(controls_.pgcQuery, 1);
    // Measured after the columns are built and column 2 is hidden, otherwise the box would be
    // sized for a column nobody sees.
    FitClientBox();

    // Below the entrust grid, before its totals.
    QWidget* entrustSheet = controls_.pgcQuery->widget(EntrustPage);
    auto* entrustBar = new QHBoxLayout;
    CheckBoxHideWitdrw =
        Named(new QCheckBox(QStringLiteral("隐藏撤消"), entrustSheet), "CheckBoxHideWitdrw");
    CheckBoxHideBusin =
        Named(new QCheckBox(QStringLiteral("隐藏已成"), entrustSheet), "CheckBoxHideBusin");
    edtQueryEntrustCode = Named(new QLineEdit(entrustSheet), "edtQueryEntrustCode");
    btnQuery = Named(new QPushButton(QStringLiteral("查询"), entrustSheet), "btnQuery");
    entrustBar->addWidget(CheckBoxHideWitdrw);
    entrustBar->addWidget(CheckBoxHideBusin);
    entrustBar->addWidget(
        Named(new QLabel(QStringLiteral("合约代码："), entrustSheet), "lblQueryEntrustCode"));
    entrustBar->addWidget(edtQueryEntrustCode);
    entrustBar->addWidget(btnQuery);
    entrustBar->addStretch(1);
    // Index 1 is the place right after the grid, the sheet's first item.
    static_cast<QBoxLayout*>(entrustSheet->layout())->insertLayout(1, entrustBar);

    QWidget* dealSheet = controls_.pgcQuery->widget(DealPage);
    auto* dealBar = new QHBoxLayout;
    rbBusinDetail =
        Named(new QRadioButton(QStringLiteral("分笔成交明细"), dealSheet), "rbBusinDetail");
    rbBusinEntrust =
        Named(new QRadioButton(QStringLiteral("按委托汇总"), dealSheet), "rbBusinEntrust");
    rbBusinPrice =
        Named(new QRadioButton(QStringLiteral("按成交价位汇总"), dealSheet), "rbBusinPrice");
    rbBusinCode = Named(new QRadioButton(QStringLiteral("按合约汇总"), dealSheet), "rbBusinCode");
    // Detail is the starting mode, which DealQueryMode reports as 0. The buttons share one parent,
    // so Qt keeps them exclusive.
    rbBusinDetail->setChecked(true);
    edtQueryBusiCode = Named(new QLineEdit(dealSheet), "edtQueryBusiCode");
    btnQueryBusi = Named(new QPushButton(QStringLiteral("查询"), dealSheet), "btnQueryBusi");
    for (QRadioButton* mode : {rbBusinDetail, rbBusinEntrust, rbBusinPrice, rbBusinCode})
        dealBar->addWidget(mode);
    dealBar->addWidget(
        Named(new QLabel(QStringLiteral("合约代码："), dealSheet), "lblQueryBusiCode"));
    dealBar->addWidget(edtQueryBusiCode);
    dealBar->addWidget(btnQueryBusi);
    dealBar->addStretch(1);
    static_cast<QBoxLayout*>(dealSheet->layout())->insertLayout(1, dealBar);
}

// Sizes the box so that the visible columns fit without sideways scrolling. The sum takes in the
// grid frame, a vertical scroll bar, the row header if shown and the margins of the box. A sum of
// 150 gives the minimum of 170, a sum of 230 gives 230.
void AgentQueryPage::FitClientBox() {
    const StringGrid& list = *AdvGridClientForQry;
    // Room for the scroll bar is reserved even while it is not shown, so a longer client list does
    // not cover part of the last column.
    int needed = 2 * list.frameWidth() +
                 list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    for (int column = 0; column < list.columnCount(); ++column)
        if (!list.isColumnHidden(column))
            needed += list.columnWidthOf(column);
    if (list.verticalHeader()->isVisible())
        needed += list.verticalHeader()->width();
    // The style may change the margins of a group box, so it is applied before they are read.
    grpCombineGroupForQry->ensurePolished();
    const QMargins inner = grpCombineGroupForQry->layout()->contentsMargins();
    const QMargins frame = grpCombineGroupForQry->contentsMargins();
    needed += inner.left() + inner.right() + frame.left() + frame.right();
    grpCombineGroupForQry->setFixedWidth(std::max(kClientBoxWidth, needed));
}

void AgentQueryPage::ConnectEvents() {
    // Both signals are needed: editTextChanged reports typing, while textActivated also reports
    // that the item already shown was chosen again.
    connect(cbbQueryGroupType, &QComboBox::textActivated, this,
            [this] { cbbQueryGroupTypeChange(); });
    connect(cbbQueryGroupType, &QComboBox::editTextChanged, this,
            [this] { cbbQueryGroupTypeChange(); });
    // The key events go to the line edit inside the combo box, not to the box, so the filter is
    // installed there.
    cbbQueryGroupType->lineEdit()->installEventFilter(this);
    AdvGridClientForQry->installEventFilter(this);
    connect(AdvGridClientForQry, &StringGrid::clickCell, this,
            [this](int, int row) { AdvGridClientForQryClickCell(row); });
    connect(AdvGridClientForQry, &StringGrid::rowChanging, this, [this](int, int newRow) {
        // Our own refills move the cursor too. A mouse click and a key release choose
        // once they end: choosing here as well would send the same first page twice,
        // and the second answer would be taken for a further page.
        if (AdvGridClientForQry->isUpdating() || clientKeyDown_ ||
            QApplication::mouseButtons() != Qt::NoButton)
            return;
        AdvGridClientForQryClickCell(newRow);
    });
    // Accounts that are not verified are shown in red, the same ones AdvGridClientForQryClickCell
    // refuses. Row 0 is the header and keeps its own style.
    AdvGridClientForQry->setCellColorHandler([this](int column, int row, GridCellStyle& style) {
        if (row < 1)
            return;
        style.foreground = AdvGridClientForQry->cell(2, row) == QLatin1String("No")
                               ? QColor(Qt::red)
                               : QColor(Qt::black);
        if (row % 2 == 0)
            style.background = GridTextRows::EvenRowColor;
        (void)column;
    });

    connect(controls_.pgcQuery, &QTabWidget::currentChanged, this, [this] { pgcQueryChange(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    // The clicked signal comes from the user's action alone, so setting one of these boxes from
    // code sends no query.
    connect(CheckBoxHideWitdrw, &QCheckBox::clicked, this, [this] { btnQueryClick(); });
    connect(CheckBoxHideBusin, &QCheckBox::clicked, this, [this] { btnQueryClick(); });
    connect(btnQueryBusi, &QPushButton::clicked, this, [this] { btnQueryBusiClick(); });
    for (QRadioButton* mode : {rbBusinDetail, rbBusinEntrust, rbBusinPrice, rbBusinCode})
        connect(mode, &QRadioButton::clicked, this, [this] { btnQueryBusiClick(); });
    connect(edtQueryEntrustCode, &QLineEdit::returnPressed, this, [this] { btnQuery->setFocus(); });
    connect(edtQueryEntrustCode, &QLineEdit::textChanged, this,
            [this] { entry_.ExpandShortcutKey(edtQueryEntrustCode); });
    connect(edtQueryBusiCode, &QLineEdit::returnPressed, this,
            [this] { btnQueryBusi->setFocus(); });

    for (StringGrid* grid : {controls_.AdvGridQryEntrust, controls_.AdvGridQueryBusin,
                             controls_.AdvGridQueryHold, controls_.AdvGridQueryWater})
        grid->setKeyDownHandler([this, grid](int key, Qt::KeyboardModifiers) {
            AdvGridQryEntrustKeyDown(*grid, key);
            return false;
        });
    StringGrid* entrusts = controls_.AdvGridQryEntrust;
    // Ctrl is read when the signal arrives and handed on as a flag, so the selection methods
    // themselves do not depend on the keyboard.
    connect(entrusts, &StringGrid::clickCell, this, [this](int, int row) {
        AdvGridQryEntrustClickCell(row, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    connect(entrusts, &StringGrid::rightClickCell, this,
            [this](int, int row) { AdvGridQryEntrustRightClickCell(row); });
    connect(entrusts, &StringGrid::rowChanging, this, [this](int, int newRow) {
        AdvGridQryEntrustRowChanging(newRow,
                                     QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    for (StringGrid* grid : {controls_.AdvGridQryEntrust, controls_.AdvGridQueryBusin})
        grid->setCellColorHandler([this, grid](int column, int row, GridCellStyle& style) {
            AdvGridQryEntrustGetCellColor(*grid, column, row, style);
        });
    // The signal gives the old widget first while UpdatePopupEntries takes the new one first,
    // hence the swapped arguments. With this page as context, the connection ends when the page is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { UpdatePopupEntries(now, old); });
}

// Serves two widgets. In the group box's line edit it swallows printable keys other than digits,
// and on the client grid it watches the moving keys but lets them through. Returning true stops a
// key, returning false passes it on.
bool AgentQueryPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbbQueryGroupType->lineEdit() && event->type() == QEvent::KeyPress) {
        // Only group numbers are typed; keys without text (moves) pass.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Enter, Escape and Ctrl combinations give no text or a control character, so they pass
        // here along with Backspace.
        if (key->key() == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
            return false;
        // For example "7" gives false and is typed, while "a" gives true and is dropped.
        return !(text.size() == 1 && text.at(0) >= QLatin1Char('0') &&
                 text.at(0) <= QLatin1Char('9'));
    }
    if (watched != AdvGridClientForQry ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // While a moving key is down, rowChanging is ignored. The release then chooses the row the
        // cursor has reached, so running through several rows by key does not query each one
        // passed.
        clientKeyDown_ = event->type() == QEvent::KeyPress;
        if (!clientKeyDown_)
            AdvGridClientForQryClickCell(AdvGridClientForQry->currentRow());
        break;
    default:
        break;
    }
    return false;
}

// The chosen account lives in the group box's hint, not in the grid cursor, so it can be empty
// although a row is current, as after a refused account.
QString AgentQueryPage::QueryClient() const {
    return ControlTag::hint(grpCombineGroupForQry);
}

// The group requests carry a list of accounts and no password, so all clients gives an empty text
// instead of a lookup under a word that is no account.
std::string AgentQueryPage::ClientPassword(const QString& account) const {
    if (account == AllClients)
        return std::string();
    return model_.ClientPassword(account.toStdString());
}

// Empty both when nothing is chosen and when all clients are chosen, so callers need one check for
// "no single client".
QString AgentQueryPage::SingleClient() const {
    const QString client = QueryClient().trimmed();
    return client == AllClients ? QString() : client;
}

// Accepts an account only while it is the one chosen. The empty check matters because SingleClient
// is also empty for all clients, and an empty account would then match.
bool AgentQueryPage::TakesAnswerOf(const std::string& account) const {
    return !account.empty() && SingleClient().toStdString() == account;
}

// Rebuilds the group items and selects all clients. Signals are blocked, so the client list is not
// refilled and no query is sent; that takes a separate call to FillQueryClients.
void AgentQueryPage::FillQueryGroups() {
    const QSignalBlocker blocker(cbbQueryGroupType);
    cbbQueryGroupType->clear();
    QStringList items;
    for (const AgentRecord* group : model_.Entries(AgentRecordKind::Group))
        items << QString::number(group->groupNo) + QLatin1Char(' ') +
                     QString::fromStdString(model_.GroupNameOf(group->groupNo));
    // The leading "A" is no number, which marks the item as all clients, and it sorts behind the
    // digits.
    const QString all = QStringLiteral("A ") + Term("全部客户");
    items << all;
    // The order is by text, so group 10 comes before group 2.
    items.sort();
    cbbQueryGroupType->addItems(items);
    cbbQueryGroupType->setCurrentIndex(cbbQueryGroupType->findText(all));
}

// Fills the client list from a group item: "3 North" lists the members of group 3, and an item
// without a leading number lists every client record. Empty text resets the title and leaves the
// rows alone. The refill ends by choosing the first row, so this can send a query.
void AgentQueryPage::FillQueryClients(const QString& groupText) {
    grpCombineGroupForQry->setTitle(Term("代理客户"));
    if (groupText.isEmpty())
        return;
    bool numbered = false;
    const int group = FirstField(groupText).toInt(&numbered);
    const AgentModel& model = model_;
    QStringList rows;
    if (!numbered) {
        for (const AgentRecord* client : model.Entries(AgentRecordKind::Client))
            rows << ClientRow(*client);
    } else {
        for (const AgentRecord* member : model.Members(group)) {
            const std::string account = FixedText::read(member->account);
            rows << QString::fromStdString(account) + QLatin1Char(';') +
                        QString::fromStdString(model.ClientNameAndCheck(account)) +
                        QLatin1Char(';');
        }
    }
    ShowClientRows(rows);
}

// Matches from the start of the account: "12" keeps 1201 but not 3120. All client records are
// searched, whatever group was shown before.
void AgentQueryPage::FilterQueryClients(const QString& typed) {
    QStringList rows;
    for (const AgentRecord* client : model_.Entries(AgentRecordKind::Client))
        if (QString::fromStdString(FixedText::read(client->account)).startsWith(typed))
            rows << ClientRow(*client);
    ShowClientRows(rows);
}

// Builds one grid row with fields ended by semicolons, such as "1201;Name;Yes;". The third field
// must stay exactly "Yes" or "No", since the colours and the refusal of accounts compare it with
// "No".
QString AgentQueryPage::ClientRow(const AgentRecord& client) {
    return QString::fromStdString(FixedText::read(client.account) + ";" +
                                  FixedText::read(client.clientName) + ";") +
           QLatin1String(client.verified ? "Yes" : "No") + QLatin1Char(';');
}

// Replaces the client list and then chooses row 1, which is the all-clients row whenever there is
// at least one client. With no clients there is no account to choose, so no query goes out.
void AgentQueryPage::ShowClientRows(const QStringList& rows) {
    AdvGridClientForQry->beginUpdate();
    GridTextRows::ClearGrid(*AdvGridClientForQry);
    // The third field is "true" here, which differs from "No", so the all-clients row is neither
    // red nor refused.
    if (!rows.isEmpty())
        GridTextRows::AddTextRow(*AdvGridClientForQry, Term("全部客户") + QLatin1Char(';') +
                                                           Term("组内全部客户") +
                                                           QStringLiteral(";true;"));
    for (const QString& row : rows)
        GridTextRows::AddTextRow(*AdvGridClientForQry, row);
    AdvGridClientForQry->setCurrentCell(0, 1);
    AdvGridClientForQry->endUpdate();
    // The cursor move above is ignored by the rowChanging handler while the grid is updating, so
    // the choice is made here, once, after the rows are complete.
    AdvGridClientForQryClickCell(1);
}

// Reads the edit text in three ways: empty falls back to the all-clients item, an exact item text
// lists that group, and other text is taken as the start of an account. A typed "12" is not the
// item "12 North", so it filters accounts.
void AgentQueryPage::cbbQueryGroupTypeChange() {
    const QString text = cbbQueryGroupType->currentText();
    if (text.isEmpty()) {
        for (int i = 0; i < cbbQueryGroupType->count(); ++i) {
            // Numbered items are groups; the first item without a number is the all-clients one.
            if (IsInteger(FirstField(cbbQueryGroupType->itemText(i))))
                continue;
            // Selecting the item changes the edit text, which would call this method again, so
            // signals are blocked and the list is filled directly below.
            const QSignalBlocker blocker(cbbQueryGroupType);
            cbbQueryGroupType->setCurrentIndex(i);
            FillQueryClients(cbbQueryGroupType->itemText(i));
            return;
        }
        return;
    }
    if (cbbQueryGroupType->findText(text) >= 0)
        FillQueryClients(text);
    else
        FilterQueryClients(text);
}

// Empties what one tab shows. For orders, deals and positions the next-page position goes as well,
// because a position left from the old client would be sent with the new one's account.
void AgentQueryPage::ClearPage(int page) {
    TRCCommnGrid& grids = grids_;
    switch (page) {
    case EntrustPage:
        TRCCommnGrid::ClearGrid(*controls_.AdvGridQryEntrust);
        ControlTag::setHint(controls_.AdvGridQryEntrust, QString());
        break;
    case DealPage:
        TRCCommnGrid::ClearGrid(*controls_.AdvGridQueryBusin);
        ControlTag::setHint(controls_.AdvGridQueryBusin, QString());
        break;
    case FundPage:
        grids.ClearFundGrid(*controls_.AdvGridQueryFund);
        TRCCommnGrid::ClearGrid(*controls_.AdvGridQueryHold);
        ControlTag::setHint(controls_.AdvGridQueryHold, QString());
        break;
    case BillPage:
        moves_.ClearBillMemo();
        break;
    case FlowPage:
        TRCCommnGrid::ClearGrid(*controls_.AdvGridQueryWater);
        break;
    default:
        break;
    }
}

// Makes a row the query client and asks for the first page of the current tab. The old client and
// its rows are dropped before the checks, so an empty or unverified account leaves no client
// chosen instead of the last one.
void AgentQueryPage::AdvGridClientForQryClickCell(int row) {
    if (row <= 0 || row >= AdvGridClientForQry->rowCount())
        return;
    // Selected orders are held by number and belong to the old client's list, so they must not
    // carry over.
    SelectedQueryEntrusts.clear();
    // The first row reads in the interface language; the page keeps the word it stands for.
    const QString shown = AdvGridClientForQry->cell(0, row);
    // In another language row 1 shows a translated word, which is turned back into AllClients
    // here. The row test limits this to the place where ShowClientRows puts that entry.
    const QString account = row == 1 && shown == Term("全部客户") ? AllClients : shown;
    grpCombineGroupForQry->setTitle(Term("代理客户"));
    // Cleared before the warning below can open, so no client is chosen while that message shows.
    ControlTag::setHint(grpCombineGroupForQry, QString());
    const int active = controls_.pgcQuery->currentIndex();
    ClearPage(active);
    // The position operations act for the query client: rows of the last one must not
    // wait on the hidden sheet to be taken for the new one's.
    if (active != FundPage)
        ClearPage(FundPage);
    if (account.isEmpty())
        return;
    if (AdvGridClientForQry->cell(2, row) == QLatin1String("No")) {
        AgentQueryWarn(
            &window_,
            AgentQueryMessage("帐号【%s】尚未验证通过！").replace(QStringLiteral("%s"), account));
        return;
    }
    // The first row's account is the word that stands for all clients.
    grpCombineGroupForQry->setTitle(ComposedText::Labelled(
        Term("代理客户"), account == AllClients ? Term("全部客户") : account));
    // From here on QueryClient returns the new account. It must be set before QueryFirstPage,
    // which reads it instead of taking a parameter.
    ControlTag::setHint(grpCombineGroupForQry, account);
    QueryFirstPage(controls_.pgcQuery->currentIndex());
}

// Asks for the first page of a tab for the client in the hint. Orders and deals have a group
// request for all clients; funds, positions and money flow are asked for one client only, so all
// clients sends nothing there. The caller makes sure a client is chosen and clears the old rows.
void AgentQueryPage::QueryFirstPage(int page) {
    const QString client = QueryClient();
    const std::string account = client.toStdString();
    const std::string password = ClientPassword(client);
    const bool all = client == AllClients;
    switch (page) {
    case EntrustPage:
        if (all)
            QueryGroupEntrusts(kFirstPage, StatusFilter(),
                               edtQueryEntrustCode->text().toStdString());
        else
            QueryEntrusts(account, password, edtQueryEntrustCode->text().toStdString(),
                          StatusFilter(), kFirstPage);
        break;
    case DealPage:
        if (all)
            QueryGroupDeals(kFirstPage);
        else
            QueryDeals(account, password, kFirstPage);
        break;
    case FundPage:
        if (!all) {
            QueryFunds(account, password);
            QueryPositions(account, password, "", true, "", "");
        }
        break;
    case FlowPage:
        if (!all)
            QueryMoneyFlow(account, password, "0");
        break;
    default:
        break; // the bill is asked for with its page's button
    }
}

// Gives the keyboard focus to the first visible, enabled grid on the current tab. If its cursor is
// on the header or nowhere, it goes to row 1, so that the arrow keys start from a data row.
void AgentQueryPage::FocusShownGrid() {
    QWidget* sheet = controls_.pgcQuery->currentWidget();
    if (sheet == nullptr)
        return;
    for (StringGrid* grid : sheet->findChildren<StringGrid*>()) {
        if (!grid->isVisible() || !grid->isEnabled())
            continue;
        grid->setFocus(Qt::ShortcutFocusReason);
        // The current column is -1 when the grid has no current cell, so it is raised to 0.
        if (grid->currentRow() < 1 && grid->rowCount() > 1)
            grid->setCurrentCell(std::max(0, grid->currentColumn()), 1);
        return;
    }
}

// Reloads the current tab for the chosen client. It serves tab changes, the query buttons, the
// filters and the refresh helper. The grids' next-page positions are reset, so a later paging key
// cannot continue from the previous result.
void AgentQueryPage::pgcQueryChange() {
    const QString client = QueryClient();
    if (client.isEmpty())
        return;
    const std::string account = client.toStdString();
    const std::string password = ClientPassword(client);
    const bool all = client == AllClients;
    switch (controls_.pgcQuery->currentIndex()) {
    case EntrustPage:
        QueryFirstPage(EntrustPage);
        ControlTag::setHint(controls_.AdvGridQryEntrust, QString());
        break;
    case DealPage:
        QueryFirstPage(DealPage);
        ControlTag::setHint(controls_.AdvGridQueryBusin, QString());
        break;
    case FundPage:
        if (all)
            break;
        QueryFunds(account, password);
        // While the lock dialog shows, the positions request is left to it and the grid's position
        // is kept. If no such check was set, the dialog counts as not shown.
        if (!lockDialogShown_ || !lockDialogShown_()) {
            QueryPositions(account, password, "", true, "", "");
            ControlTag::setHint(controls_.AdvGridQueryHold, QString());
        }
        break;
    case FlowPage:
        if (!all)
            QueryMoneyFlow(account, password, "0");
        break;
    default:
        break;
    }
}

// Asks only with a client chosen and the order tab in front, because pgcQueryChange would
// otherwise reload whatever tab is current.
void AgentQueryPage::btnQueryClick() {
    if (QueryClient().isEmpty() || controls_.pgcQuery->currentIndex() != EntrustPage)
        return;
    pgcQueryChange();
}

void AgentQueryPage::btnQueryBusiClick() {
    if (QueryClient().isEmpty() || controls_.pgcQuery->currentIndex() != DealPage)
        return;
    pgcQueryChange();
}

// Serves the four paged grids. A downward key on the last row asks for the next page, and on the
// order grid a moving key also selects the order the cursor is about to reach. The row is read
// before the move, which is why KeyTargetRow works out the target.
void AgentQueryPage::AdvGridQryEntrustKeyDown(StringGrid& grid, int key) {
    const QString client = QueryClient();
    if (client.isEmpty())
        return;
    const int row = grid.currentRow();
    const QString hint = ControlTag::hint(&grid);
    const int page = controls_.pgcQuery->currentIndex();
    // With 21 rows counting the header, the last row is 20 and 20 + 1 equals the row count. An
    // empty hint means there is no position to continue from, so nothing is sent.
    if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && row > 0 && grid.rowCount() == row + 1 &&
        !hint.isEmpty()) {
        CheckPageRate();
        const std::string account = client.toStdString();
        const std::string password = ClientPassword(client);
        const std::string position = hint.toStdString();
        const bool all = client == AllClients;
        // Both the tab and the grid must match, so a key that reaches a grid of another tab starts
        // no query.
        if (page == EntrustPage && &grid == controls_.AdvGridQryEntrust) {
            if (all)
                QueryGroupEntrusts(position, StatusFilter(),
                                   edtQueryEntrustCode->text().toStdString());
            else
                QueryEntrusts(account, password, edtQueryEntrustCode->text().toStdString(),
                              StatusFilter(), position);
        } else if (page == DealPage && &grid == controls_.AdvGridQueryBusin) {
            if (all)
                QueryGroupDeals(position);
            else
                QueryDeals(account, password, position);
        } else if (page == FundPage && &grid == controls_.AdvGridQueryHold) {
            QueryPositions(account, password, "", true, "", position);
        } else if (page == FlowPage && &grid == controls_.AdvGridQueryWater) {
            // Tagged before the request goes out, so the mark is in place whenever the answer
            // comes.
            ControlTag::setTag(&grid, kMoneyFlowAppend);
            QueryMoneyFlow(account, password, position);
        }
    }
    if (page != EntrustPage || &grid != controls_.AdvGridQryEntrust)
        return;
    const int target = KeyTargetRow(grid, key);
    if (target == -1)
        return;
    // The target order is selected ahead of the cursor. When the move follows,
    // AdvGridQryEntrustRowChanging finds it selected already and leaves it.
    SelectedQueryEntrusts.clear();
    const QString number = EntrustNoOf(target);
    if (!number.isEmpty())
        SelectedQueryEntrusts << number;
    grid.viewport()->update();
}

// Compares the time with the last key press that was not too early. Presses at 1000, 1200 and 1260
// ms give one warning, at 1200; the third is 260 ms after the first and passes, because an early
// press does not move the mark.
void AgentQueryPage::CheckPageRate() {
    const std::uint32_t now = ClockService::current().tickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 4294967200 to 100 is 196
    // ms.
    if (static_cast<std::uint32_t>(now - pageRateLast_) >= kPageRateMs) {
        pageRateLast_ = now;
        return;
    }
    AgentQueryWarn(&window_, AgentQueryMessage("您的查询频率太快了，请减慢按键速度！"));
}

// Predicts the row a moving key leads to, kept between row 1 and the last row; -1 means the key
// moves nothing. With 10 visible rows, Page Up goes from 12 to 2 and from 8 to 1. With 31 rows in
// all, Page Down from 25 stops at 30.
int AgentQueryPage::KeyTargetRow(const StringGrid& grid, int key) {
    const int r = grid.currentRow();
    const int visible = grid.visibleRowCount();
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return r > 1 ? r - 1 : r;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return r < grid.rowCount() - 1 ? r + 1 : r;
    case Qt::Key_PageUp:
        return r - visible > 0 ? r - visible : 1;
    case Qt::Key_PageDown:
        return std::min(grid.rowCount() - 1, r + visible);
    default:
        return -1;
    }
}

// Looks the column up by name, so its place in the grid does not matter. A missing column, the
// header or a row out of range gives an empty text, which the callers take as no order.
QString AgentQueryPage::EntrustNoOf(int row) const {
    const StringGrid& grid = *controls_.AdvGridQryEntrust;
    const int column = grid.columnByName(QStringLiteral("EntrustNo"));
    if (column < 0 || row < 1 || row >= grid.rowCount())
        return QString();
    return grid.cell(column, row);
}

// A plain click selects just this order; with Ctrl it adds or removes the order and leaves the
// others. The selection keeps order numbers, not rows, so it still fits when rows change places.
void AgentQueryPage::AdvGridQryEntrustClickCell(int row, bool control) {
    if (row < 1)
        return;
    const QString number = EntrustNoOf(row);
    if (control) {
        if (SelectedQueryEntrusts.contains(number))
            SelectedQueryEntrusts.removeAll(number);
        else if (!number.isEmpty())
            SelectedQueryEntrusts << number;
        // Ctrl changes one row, while a plain click may also unmark rows elsewhere and so repaints
        // the whole view.
        controls_.AdvGridQryEntrust->repaintRow(row);
        return;
    }
    SelectedQueryEntrusts.clear();
    if (!number.isEmpty())
        SelectedQueryEntrusts << number;
    controls_.AdvGridQryEntrust->viewport()->update();
}

void AgentQueryPage::AdvGridQryEntrustRightClickCell(int row) {
    if (row < 1)
        return;
    const QString number = EntrustNoOf(row);
    // A right click on a selected row keeps the whole selection for the popup menu.
    if (!number.isEmpty() && SelectedQueryEntrusts.contains(number))
        return;
    SelectedQueryEntrusts.clear();
    if (!number.isEmpty())
        SelectedQueryEntrusts << number;
    controls_.AdvGridQryEntrust->viewport()->update();
}

// Follows cursor moves. With Ctrl it does nothing, because the click handler toggles the row
// itself and a choice made here would drop the other orders first.
void AgentQueryPage::AdvGridQryEntrustRowChanging(int newRow, bool control) {
    if (control || newRow < 1)
        return;
    const QString number = EntrustNoOf(newRow);
    // Moving onto an order already selected keeps the whole selection, so the cursor move of a
    // right click does not undo what AdvGridQryEntrustRightClickCell preserves.
    if (!number.isEmpty() && SelectedQueryEntrusts.contains(number))
        return;
    SelectedQueryEntrusts.clear();
    if (!number.isEmpty())
        SelectedQueryEntrusts << number;
    controls_.AdvGridQryEntrust->viewport()->update();
}

// Colours both the order and the deal grid. The background is set in two steps: even rows get
// their shade first, then a selected order's highlight replaces it, so the order of the steps
// matters.
void AgentQueryPage::AdvGridQryEntrustGetCellColor(const StringGrid& grid, int column, int row,
                                                   GridCellStyle& style) const {
    if (row < 1)
        return;
    const QString text = grid.cell(column, row);
    const int tag = grid.column(column).tag;
    // Columns tagged 3 hold the side: dark red for buy, dark green for sell, black for other text.
    // The words are compared translated, as the cells show them.
    if (tag == 3 && !text.isEmpty()) {
        style.foreground = text.contains(Term("买"))   ? QColor(128, 0, 0)
                           : text.contains(Term("卖")) ? QColor(0, 128, 0)
                                                       : QColor(Qt::black);
    } else if (tag == 9 || grid.column(column).name == QLatin1String("Status")) {
        style.foreground = texts_.StatusColour(text);
    }
    if (row % 2 == 0)
        style.background = GridTextRows::EvenRowColor;
    // The selection belongs to the order grid, so a deal with the same order number is not
    // highlighted.
    if (&grid == controls_.AdvGridQryEntrust && controls_.pgcQuery->currentIndex() == EntrustPage) {
        const int numberColumn = grid.columnByName(QStringLiteral("EntrustNo"));
        if (numberColumn >= 0 && SelectedQueryEntrusts.contains(grid.cell(numberColumn, row)))
            style.background =
                QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
    }
}

// Starts from the full set of status codes and takes one out for each ticked box, so with no box
// ticked all statuses are asked for.
std::string AgentQueryPage::StatusFilter() const {
    std::string filter = TPreParePack::AllStatuses;
    if (CheckBoxHideWitdrw->isChecked())
        std::erase(filter, '6');
    if (CheckBoxHideBusin->isChecked())
        std::erase(filter, '8');
    return filter;
}

int AgentQueryPage::DealQueryMode() const {
    if (rbBusinEntrust->isChecked())
        return 1;
    if (rbBusinPrice->isChecked())
        return 2;
    if (rbBusinCode->isChecked())
        return 3;
    return 0;
}

// Joins the accounts now listed, such as "1201,1202". It starts at row 2 because row 1 is the
// all-clients entry. A chosen group or typed digits shorten the list, so "all clients" in a group
// query means those shown.
std::string AgentQueryPage::GroupAccountList() const {
    QStringList accounts;
    for (int r = 2; r < AdvGridClientForQry->rowCount(); ++r)
        accounts << AdvGridClientForQry->cell(0, r);
    return accounts.join(QLatin1Char(',')).toStdString();
}

// The lambda captures the arguments by reference, so it must run before this method returns; the
// same holds for the other query methods. PackEntrusts takes position, filter and code in the
// reverse of this method's order, and as all are strings the compiler would not notice a swap.
void AgentQueryPage::QueryEntrusts(const std::string& account, const std::string& password,
                                   const std::string& code, const std::string& filter,
                                   const std::string& position) {
    requests_.SendRequest(
        ServerFunction::QueryEntrusts, 1,
        [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackEntrusts(packer, source, account, password, position, filter, code);
        },
        account);
}

void AgentQueryPage::QueryGroupEntrusts(const std::string& position, const std::string& filter,
                                        const std::string& code) {
    const std::string accounts = GroupAccountList();
    requests_.SendRequest(ServerFunction::QueryGroupEntrusts, 0,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackGroupEntrusts(packer, source, accounts, position,
                                                              filter, code);
                          });
}

void AgentQueryPage::QueryDeals(const std::string& account, const std::string& password,
                                const std::string& position) {
    // Contract and mode are read from the controls at each call, so a further page uses what they
    // show at that moment, not what the first page was asked with.
    const std::string code = edtQueryBusiCode->text().toStdString();
    const std::string mode = std::to_string(DealQueryMode());
    requests_.SendRequest(
        ServerFunction::QueryTrades, 1, [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackDeals(packer, source, account, password, position, mode, code);
        });
}

void AgentQueryPage::QueryGroupDeals(const std::string& position) {
    const std::string accounts = GroupAccountList();
    const std::string code = edtQueryBusiCode->text().toStdString();
    const std::string mode = std::to_string(DealQueryMode());
    requests_.SendRequest(ServerFunction::QueryGroupTrades, 0,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackGroupDeals(packer, source, accounts, position, mode,
                                                           code);
                          });
}

void AgentQueryPage::QueryFunds(const std::string& account, const std::string& password) {
    requests_.SendRequest(
        ServerFunction::QueryFund, 1,
        [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackFunds(packer, source, account, password);
        },
        account);
}

// The parameter order differs from PackPositions, which takes position and code first and the
// trading code last. Several are plain strings, so check each one when changing a call.
void AgentQueryPage::QueryPositions(const std::string& account, const std::string& password,
                                    const std::string& tradingCode, bool actionFlag,
                                    const std::string& code, const std::string& position) {
    requests_.SendRequest(
        ServerFunction::QueryHolds, 1,
        [&](TBizPacker& packer, const AgentRequestSource& source) {
            TPreParePack::PackPositions(packer, source, account, password, position, code,
                                        actionFlag, tradingCode);
        },
        account);
}

void AgentQueryPage::QueryMoneyFlow(const std::string& account, const std::string& password,
                                    const std::string& position) {
    requests_.SendRequest(ServerFunction::QueryFundFlow, 1,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackMoneyFlow(packer, source, account, password,
                                                          position);
                          });
}

void AgentQueryPage::RequestQueryRefresh() {
    refresh_->TriggerRefresh();
}

// Shows the popup menu entries that suit the grid with the focus. Several grids share the export
// and style entries, so one grid's entries are taken back before the next grid's are shown.
void AgentQueryPage::UpdatePopupEntries(QWidget* focused, QWidget* previous) {
    AgentWindowControls& w = controls_;
    const auto leave = [&](QWidget* grid) {
        if (grid == w.AdvGridQryEntrust) {
            w.mniNExportData->setVisible(false);
            w.mniNGridStyle->setVisible(false);
            w.mniNWithDraw->setVisible(false);
        } else if (grid == w.AdvGridQueryBusin || grid == w.AdvGridQueryWater) {
            if (grid == w.AdvGridQueryBusin)
                w.mniNExportData->setVisible(false);
            w.mniNGridStyle->setVisible(false);
        } else if (grid == w.AdvGridQueryHold) {
            w.mniNExportData->setVisible(false);
            w.mniNGridStyle->setVisible(false);
            for (QAction* entry :
                 {w.mniQuickDrop, w.mniLockHold, w.mniDropOpen, w.mniQuickDropOpen})
                entry->setVisible(false);
        }
    };
    const auto enter = [&](QWidget* grid) {
        if (grid == w.AdvGridQryEntrust) {
            w.mniNExportData->setVisible(true);
            w.mniNGridStyle->setVisible(true);
            w.mniNCancelModi->setVisible(false);
            w.mniNWithDraw->setVisible(true);
        } else if (grid == w.AdvGridQueryBusin) {
            w.mniNExportData->setVisible(true);
            w.mniNGridStyle->setVisible(true);
            w.mniNCancelModi->setVisible(false);
        } else if (grid == w.AdvGridQueryHold) {
            w.mniNExportData->setVisible(true);
            w.mniNGridStyle->setVisible(true);
            w.mniNCancelModi->setVisible(false);
            w.mniNWithDraw->setVisible(false);
            w.mniQuickDrop->setVisible(true);
            // The lock entry is not offered in the English interface.
            w.mniLockHold->setVisible(!EnglishChosen());
            // Both reverse entries depend on one host setting, read each time the positions grid
            // gets the focus, so a change shows on the next entry.
            const bool reverse = records_.ReverseButtonsEnabled();
            w.mniDropOpen->setVisible(reverse);
            w.mniQuickDropOpen->setVisible(reverse);
        } else if (grid == w.AdvGridQueryFund) {
            w.mniNGridStyle->setVisible(false);
            w.mniNCancelModi->setVisible(false);
        } else if (grid == w.AdvGridQueryWater) {
            w.mniNGridStyle->setVisible(true);
            w.mniNCancelModi->setVisible(false);
        } else if (grid == AdvGridClientForQry) {
            w.mniNCancelModi->setVisible(false);
        }
    };
    // The popup menu taking the focus leaves its entries as the grid set them.
    if (qobject_cast<QMenu*>(focused) || qobject_cast<QMenu*>(previous))
        return;
    // Leaving comes first: going from orders to deals hides the export entry and then shows it
    // again. In the opposite order the entry would end up hidden. Either widget may be null when
    // the focus comes from or goes to another application.
    if (previous && previous != focused)
        leave(previous);
    if (focused && focused != previous)
        enter(focused);
}
