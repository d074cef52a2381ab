/*
 * Queries past entrusts, deals and bank transfers on three tabs, each with its own two dates and
 * grid. A query passes the link test, the rate guard and the date rules before sendPage() calls
 * the host. Further pages of entrusts and deals are asked for by moving down from the last row.
 * The grid itself carries the paging state: its hint holds the position of the next page, its tag
 * tells whether the next answer is added below the rows. Sorting, colours and export work on the
 * rows already in the grid.
 */
#include "TfrmQueryHisdata.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ClockService.h"
#include "ControlTag.h"
#include "DialogLook.h"
#include "GridCellStyle.h"
#include "GridHeaderFit.h"
#include "IHistoryQueryHost.h"
#include "MessageBoxService.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "uTranslation.h"

namespace {

// The server's mark for the first page of the entrust and deal lists.
const QString kFirstPage = QStringLiteral("99999999");
// Tag of a grid that adds the next answer below its rows.
constexpr int kAppend = 10;
// A difference in days, not a count of days: the 1st to the 8th is 7 and passes, the 1st to the
// 9th is 8 and is refused.
constexpr int kLongestSpanDays = 7;

// What sets one tab apart from another, so that buildTab() and paintCell() can serve them all. The
// colour tags are compared with the tag of a grid column, which keeps the colours independent of
// the column's place.
struct TabDesign {
    const char* caption;
    const char* gridName;
    int layout;
    const char* name; // suffix of the tab's control names
    int sideTag;      // -1: no side colours
    int statusTag;    // -1: no status colours
};

// Indexed by the tab number, so the rows must stay in the order TabEntrust, TabBusin, TabBank.
constexpr TabDesign kTabs[] = {
    {"历史委托", "AdvGridQueryHisEntrust", ServerFunction::QueryHistoryEntrusts, "Entrust", 4, 10},
    {"历史成交", "AdvGridQueryHisBusin", ServerFunction::QueryHistoryTrades, "Busin", 5, -1},
    {"历史转账", "AdvGridQueryHisBank", ServerFunction::QueryHistoryTransfers, "Bank", -1, -1},
};

int DateNumber(const QDate& date) {
    // 5 March 2024 becomes 20240000 + 300 + 5 = 20240305. Such numbers sort as their dates do, so
    // the date tests can compare them directly.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDate DateOf(int number) {
    // A number that is no date, such as 0, gives an invalid QDate, which showEvent() tests for.
    return QDate::fromString(QString::number(number), QStringLiteral("yyyyMMdd"));
}

// The fault texts stay untranslated until datesPass() shows them, because it searches the original
// text to find the date at fault.
QString Fault(const char* text) {
    return QString::fromUtf8(text);
}

// An empty text means that the dates pass. The order is tested first, so the span is measured on
// dates that run forward.
QString OrderFault(const QDate& start, const QDate& end) {
    if (start > end)
        return Fault("查询起始日期不能大于结束日期");
    if (start.daysTo(end) > kLongestSpanDays)
        return Fault("查询跨度不能大于7天");
    return {};
}

} // namespace

TfrmQueryHisdata::TfrmQueryHisdata(IHistoryQueryHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmQueryHisdata"));
    setWindowTitle(QStringLiteral("历史查询"));
    resize(760, 460);
    auto* layout = new QVBoxLayout(this);

    pmExport_ = new QMenu(this);
    pmExport_->setObjectName(QStringLiteral("pmExport"));
    QAction* exportItem = pmExport_->addAction(QStringLiteral("数据导出"));
    exportItem->setObjectName(QStringLiteral("mniExport"));
    // The menu is shared by the three grids; exportGrid_ is read when the item is chosen, not when
    // this is connected.
    connect(exportItem, &QAction::triggered, this, [this] { mniExportClick(exportGrid_); });

    pgcHisData_ = new QTabWidget(this);
    pgcHisData_->setObjectName(QStringLiteral("pgcHisData"));
    for (int tab = TabEntrust; tab <= TabBank; ++tab) {
        const TabDesign& design = kTabs[tab];
        pgcHisData_->addTab(buildTab(tab, design.gridName, design.layout),
                            QString::fromUtf8(design.caption));
    }
    layout->addWidget(pgcHisData_, 1);

    auto* bottom = new QHBoxLayout;
    lblHint_ = new QLabel(QStringLiteral("每次取50条，超过可使用[Page Down]翻页"), this);
    lblHint_->setObjectName(QStringLiteral("lblHint"));
    bottom->addWidget(lblHint_, 1);
    auto* btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Held at the right in its own size: the transfer tab hides the hint beside it.
    bottom->addWidget(btnExit, 0, Qt::AlignRight);
    layout->addLayout(bottom);

    // Connected after the tabs were added: adding the first tab already changes the current one,
    // and tabChanged() needs lblHint_, which did not exist then.
    connect(pgcHisData_, &QTabWidget::currentChanged, this, &TfrmQueryHisdata::tabChanged);

    // The fee column shows only with the first function flag.
    StringGrid* deals = gridOf(TabBusin);
    const int fee = deals->columnByName(QStringLiteral("FareFee"));
    // Width 0 hides the column and keeps its number, so the columns after it do not shift. A
    // negative number means that the grid has no such column.
    if (fee >= 0 && !host_.commFiledFlag(1))
        deals->sizeColumn(fee, 0);
}

// Builds one tab's page and enters its pickers and grid at the tab's index. The handlers capture
// the tab number by value, so one set of methods serves the three pages.
QWidget* TfrmQueryHisdata::buildTab(int tab, const char* gridName, int layout) {
    const QString suffix = QString::fromLatin1(kTabs[tab].name);
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsHis") + suffix);
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;

    const QDate today = ClockService::current().now().date();
    const auto picker = [&](const char* caption, const QString& name) {
        auto* label = new QLabel(QString::fromUtf8(caption), page);
        // Swaps the prefix "dtp" for "lbl": "dtpBeginBank" gives "lblBeginBank".
        label->setObjectName(QStringLiteral("lbl") + name.mid(3));
        auto* edit = new QDateEdit(today, page);
        edit->setObjectName(name);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        label->setBuddy(edit);
        // Brings the edit's keys to eventFilter(), which handles Enter and Ctrl+Tab before the
        // edit does.
        edit->installEventFilter(this);
        row->addWidget(label);
        row->addWidget(edit);
        return edit;
    };
    starts_[static_cast<std::size_t>(tab)] =
        picker("起始日期：", QStringLiteral("dtpBegin") + suffix);
    ends_[static_cast<std::size_t>(tab)] = picker("结束日期：", QStringLiteral("dtpEnd") + suffix);
    auto* query = new QPushButton(QStringLiteral("查询"), page);
    query->setObjectName(QStringLiteral("btnQuery") + suffix);
    query->setAutoDefault(false);
    connect(query, &QPushButton::clicked, this, [this, tab] { btnQueryClick(tab); });
    row->addWidget(query);
    row->addStretch(1);
    column->addLayout(row);

    auto* grid = new StringGrid(page);
    grid->setObjectName(QString::fromLatin1(gridName));
    host_.addGridColumns(*grid, layout);
    grid->setSortsByHeader(true);
    grid->setCellColorHandler(
        [this, tab](int c, int r, GridCellStyle& style) { paintCell(tab, c, r, style); });
    grid->setKeyDownHandler([this, tab](int key, Qt::KeyboardModifiers) {
        // Both keys try for more rows wherever the cursor is; requestNextPage() turns the try down
        // unless it stands on the last row.
        if (key == Qt::Key_Down || key == Qt::Key_PageDown)
            requestNextPage(tab);
        return false;
    });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        // Remembered before the menu opens, so the export knows which grid was clicked. For a
        // scrolling view the point is given in the viewport's coordinates, hence the mapping
        // through the viewport.
        exportGrid_ = grid;
        pmExport_->popup(grid->viewport()->mapToGlobal(at));
    });
    grid->horizontalHeader()->setSectionsClickable(true);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, tab](int logical) { sortByHeader(tab, logical); });
    grids_[static_cast<std::size_t>(tab)] = grid;
    column->addWidget(grid, 1);
    return page;
}

void TfrmQueryHisdata::setVisible(bool visible) {
    // The window itself always stays on top of the program's others.
    if (visible && !isVisible())
        DialogLook::followStayOnTop(this, true);
    QDialog::setVisible(visible);
}

void TfrmQueryHisdata::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    TransForm(this, QStringLiteral("Velontra"));
    // After the translation, so that the columns fit the titles as shown.
    GridHeaderFit::widenToTitlesIn(*this);
    queryGuard_.reset();
    const QDate tradingDate = DateOf(tradingDate_);
    if (tradingDate.isValid()) {
        // The date tests refuse the trading date itself, so both pickers start one calendar day
        // before it: 20240305 gives 4 March. Without a valid trading date they keep their dates.
        const QDate previous = tradingDate.addDays(-1);
        for (int tab = TabEntrust; tab <= TabBank; ++tab) {
            startPicker(tab)->setDate(previous);
            endPicker(tab)->setDate(previous);
        }
    }
    pgcHisData_->setCurrentIndex(TabEntrust);
    // Called directly because currentChanged is not emitted when the first tab was already the
    // current one.
    tabChanged(TabEntrust);
    // The keys start in the dates, which Tab leads on to the tab's "查询".
    startPicker(TabEntrust)->setFocus(Qt::OtherFocusReason);
}

bool TfrmQueryHisdata::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        // A date takes Tab for its parts, Ctrl+Tab too: Ctrl+Tab turns the page here as in
        // the other windows' tabs, into the new page's first date.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
            (press->modifiers() & Qt::ControlModifier)) {
            // Shift+Tab usually arrives as the Backtab key, but Tab with Shift held counts as
            // backward too.
            const bool back = key == Qt::Key_Backtab || (press->modifiers() & Qt::ShiftModifier);
            const int count = pgcHisData_->count();
            // Going back adds count - 1 and not -1, which keeps the number from turning negative:
            // from tab 0 of 3 it is (0 + 2) % 3 = 2, and forward from tab 2 it is 3 % 3 = 0.
            const int tab = (pgcHisData_->currentIndex() + (back ? count - 1 : 1)) % count;
            pgcHisData_->setCurrentIndex(tab);
            startPicker(tab)->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
        for (int tab = TabEntrust; tab <= TabBank; ++tab) {
            // Enter in either date runs that tab's query. The key is used up here, so it does not
            // reach the dialog as well.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                (watched == startPicker(tab) || watched == endPicker(tab))) {
                btnQueryClick(tab);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

StringGrid* TfrmQueryHisdata::gridByName(const QString& name) const {
    // The names are those of kTabs; a name that is not among them gives null, which the caller has
    // to test.
    for (StringGrid* grid : grids_)
        if (grid->objectName() == name)
            return grid;
    return nullptr;
}

QString TfrmQueryHisdata::entrustDateFault(const QDate& start, const QDate& end, int tradingDate) {
    if (QString fault = OrderFault(start, end); !fault.isEmpty())
        return fault;
    // A trading date of 0 switches both tests off. With 20240305 the last date allowed is
    // 20240304. If both dates are too late, the start date's text is the one given.
    if (tradingDate > 0 && DateNumber(start) >= tradingDate)
        return Fault("查询起始日期不能大于等于当前日期");
    if (tradingDate > 0 && DateNumber(end) >= tradingDate)
        return Fault("查询结束日期不能大于等于当前日期");
    return {};
}

QString TfrmQueryHisdata::transferDateFault(const QDate& start, const QDate& end, int tradingDate) {
    // Here the trading date is tested first. The start needs no test of its own: once the end lies
    // before the trading date and the start is not after the end, the start lies before it too.
    if (tradingDate > 0 && DateNumber(end) >= tradingDate)
        return Fault("查询结束日期不能大于等于当前日期");
    return OrderFault(start, end);
}

bool TfrmQueryHisdata::datesPass(int tab) {
    const QDate start = startPicker(tab)->date();
    const QDate end = endPicker(tab)->date();
    const QString fault = tab == TabBank ? transferDateFault(start, end, tradingDate_)
                                         : entrustDateFault(start, end, tradingDate_);
    if (fault.isEmpty())
        return true;
    // The focus goes to the end date when the fault text names "结束日期", else to the start date. A
    // start after the end names both and so leads to the end date, while a span that is too long
    // leads to the start. A reworded fault text changes this.
    MessageBoxService::inform(this, TransText(fault, '0'),
                              TransText(QStringLiteral("操作提示"), '0'), MessageIcon::Error);
    (fault.contains(QStringLiteral("结束日期")) ? endPicker(tab) : startPicker(tab))->setFocus();
    return false;
}

void TfrmQueryHisdata::btnQueryClick(int tab) {
    // Stands before the guard, so a click without a connection does not count as a query.
    if (!host_.IsLinkUp(0)) {
        DialogLook::operationHint(this, "交易服务器断开连接，请稍候重试！", MessageIcon::Warning);
        return;
    }
    // A query refused by a date test still counts: the moment is taken before them.
    if (!queryGuard_.pass()) {
        DialogLook::operationHint(this, "请不要在短时间内频繁执行查历史操作，请稍候重试！",
                                  MessageIcon::Warning);
        return;
    }
    // The sort mark belongs to the old rows; nothing here sorts the new answer by it.
    resetSort(tab);
    if (!datesPass(tab))
        return;
    // Undoes the append tag that paging may have left; otherwise the new answer would be added
    // below the old rows.
    ControlTag::setTag(gridOf(tab), 0);
    sendPage(tab, kFirstPage);
}

void TfrmQueryHisdata::sendPage(int tab, const QString& position) {
    const int start = DateNumber(startPicker(tab)->date());
    const int end = DateNumber(endPicker(tab)->date());
    switch (tab) {
    case TabEntrust:
        host_.QueryHistoryEntrusts(start, end, position);
        break;
    case TabBusin:
        host_.QueryHistoryTrades(start, end, position);
        break;
    // Transfers are not paged: the position is not passed on for them.
    default:
        host_.QueryHistoryTransfers(start, end);
        break;
    }
}

// Asks for the page after the one shown and returns whether a request was sent. Refusals are
// silent, apart from the message datesPass() shows for a date fault.
bool TfrmQueryHisdata::requestNextPage(int tab) {
    StringGrid* grid = gridOf(tab);
    const int row = grid->currentRow();
    // With the titles in row 0, a grid of 50 entries has 51 rows and the cursor must be on row 50.
    // A grid without a current cell or with titles alone is refused.
    if (!grid->currentIndex().isValid() || row < 1 || row != grid->rowCount() - 1)
        return false;
    const QString position = ControlTag::hint(grid);
    // The empty position is tested first, so a key press at the end of the list does not reach the
    // rate check.
    if (position.isEmpty() || !host_.CheckQueryRate() || !host_.IsLinkUp(0))
        return false;
    // The pickers may have changed since the first page, and sendPage() reads them again, so they
    // are tested again.
    if (tab == TabBank || !datesPass(tab))
        return false;
    // The answer comes later through the event loop; the grid is set to append first.
    ControlTag::setHint(grid, QString());
    ControlTag::setTag(grid, kAppend);
    sendPage(tab, position);
    return true;
}

void TfrmQueryHisdata::mniExportClick(StringGrid* grid) {
    // -1 is a failure and 1 a success; other results end without a message.
    switch (host_.ExportGrid(grid)) {
    case -1:
        DialogLook::systemHint(this, "数据导出失败！", MessageIcon::Error);
        break;
    case 1:
        DialogLook::systemHint(this, "数据导出成功！", MessageIcon::Information);
        break;
    default:
        break;
    }
}

void TfrmQueryHisdata::tabChanged(int tab) {
    // The hint speaks of Page Down, which does nothing for transfers.
    lblHint_->setVisible(tab != TabBank);
}

void TfrmQueryHisdata::paintCell(int tab, int column, int row, GridCellStyle& style) const {
    DialogLook::bandEvenRows(row, style);
    // The title row gets its banding above but no text colour.
    if (row < 1)
        return;
    const TabDesign& design = kTabs[tab];
    const StringGrid* grid = gridOf(tab);
    // On the entrust tab a column tagged 4 is coloured by side and one tagged 10 by status; the
    // deal tab has just the side, tag 5, and the transfer tab neither.
    const int tag = grid->column(column).tag;
    const QString text = grid->cell(column, row);
    if (tag == design.sideTag) {
        // The cell is searched for the translated word, so the colours follow the language the
        // rows are shown in. Buy is tested before sell, and text with neither stays black.
        if (text.contains(TransText(QStringLiteral("买"), '2')))
            style.foreground = QColor(128, 0, 0);
        else if (text.contains(TransText(QStringLiteral("卖"), '2')))
            style.foreground = QColor(0, 128, 0);
        else
            style.foreground = Qt::black;
    } else if (tag == design.statusTag) {
        style.foreground = host_.GetStatusColor(text);
    }
}

void TfrmQueryHisdata::sortByHeader(int tab, int column) {
    const auto index = static_cast<std::size_t>(tab);
    // The first click on a column sorts upward and the next one on the same column turns it round.
    // Clicking column 2, 2, 5 gives ascending, descending, ascending.
    sortAscending_[index] = sortColumn_[index] == column ? !sortAscending_[index] : true;
    sortColumn_[index] = column;
    StringGrid* grid = gridOf(tab);
    grid->sortRows(column, sortAscending_[index]);
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->horizontalHeader()->setSortIndicator(column, sortAscending_[index] ? Qt::AscendingOrder
                                                                             : Qt::DescendingOrder);
}

void TfrmQueryHisdata::resetSort(int tab) {
    const auto index = static_cast<std::size_t>(tab);
    // No column has number -1, so the next click on a title counts as a first one and sorts
    // upward. The rows themselves are not moved.
    sortColumn_[index] = -1;
    sortAscending_[index] = false;
    gridOf(tab)->horizontalHeader()->setSortIndicatorShown(false);
}
