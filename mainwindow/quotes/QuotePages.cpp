/*
 * Runs the six quote pages of a tab widget: it fills their grids from list files, subscribes the
 * rows on screen and writes arriving quotes into the page shown. Loading, scrolling, resizing and
 * changing the tab lead to `SubscribeVisibleQuotes`, which lets `subscriptions_` work out the
 * requests and sends them. Single quotes wait in the coalescer until a timer runs `DrainQuotes`;
 * combination quotes are written at once. While `loading_` is above 0 no visible rows are
 * subscribed. Clicks and most menu commands are passed to the main window.
 */
#include "QuotePages.h"

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QPalette>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ClockService.h"
#include "ContractCodeText.h"
#include "GbkLineFile.h"
#include "PushIssueType.h"
#include "StringGrid.h"
#include "TBailInfoFile.h"
#include "THqCache.h"
#include "TRCPriceGrid.h"
#include "UiThread.h"

namespace {

struct PageDef {
    const char* tabName;
    const char* gridName;
    const char* caption;
    const char* topLineName;
};

// The position in this table is the page number used everywhere else. Pages 1 to 4 are also the
// exchange numbers behind the list kinds 11 to 14 and the texts `F1` to `F4`, so reordering the
// rows would mix up files and exchanges.
const PageDef kPages[QuotePages::PageCount] = {
    {"tsSelfSelect", "AdvGridPrice_Select", "自选行情", "shpTopLine"},
    {"tsZZPrice", "AdvGridPrice_ZZ", "郑州", "shpTopLineZz"},
    {"tsDLPrice", "AdvGridPrice_DL", "大连", "shpTopLineDl"},
    {"tsSHPrice", "AdvGridPrice_SH", "上海", "shpTopLineSh"},
    {"tsZJPrice", "AdvGridPrice_ZJ", "中金", "shpTopLineZj"},
    {"tsArbiPrice", "AdvGridPrice_Arbit", "组合行情", "shpTopLineArbi"},
};

// Indexed directly by the list kind, so `OwnSingle` and `OwnArbit` must stay valid positions in
// this order.
const char* const kOwnListFiles[] = {"SelectPriceCode.ini", "SelectArbiPriceCode.ini"};
const char* const kExchangeFiles[] = {"SelectZZExchPriceCode.ini", "SelectDLExchPriceCode.ini",
                                      "SelectSHExchPriceCode.ini", "SelectZJExchPriceCode.ini"};
constexpr const char* kMarginFile = "BailInfo.csv";

// List lines are fields parted by '|': for `SR409|Sugar|F1` index 2 gives `F1`. A field the line
// does not have comes back empty, so short lines need no check of their own.
QString QuoteField(const QString& line, int index) {
    return line.section(u'|', index, index);
}

// A column the grid does not have reads as empty text.
QString Cell(const StringGrid& grid, const char* column, int row) {
    const int index = grid.columnByName(QString::fromLatin1(column));
    return index < 0 ? QString() : grid.cell(index, row);
}

void SetCell(StringGrid& grid, const char* column, int row, const QString& text) {
    const int index = grid.columnByName(QString::fromLatin1(column));
    if (index >= 0)
        grid.setCell(index, row, text);
}

// Empties the data rows, leaving `dataRows` of them (at least the one empty row).
void ResetRows(StringGrid& grid, int dataRows) {
    // Row 0 is the header, so 3 data rows make a row count of 4, and an empty list still makes 2.
    grid.setRowCount(std::max(dataRows, 1) + 1);
    grid.clearRows(1, grid.rowCount() - 1);
}

// Every cell of a data row "-" but those the caller writes next.
void DashRow(StringGrid& grid, int row) {
    for (int column = 0; column < grid.columnCount(); ++column)
        grid.setCell(column, row, QStringLiteral("-"));
}

std::vector<std::string> StdCodes(const QStringList& codes) {
    std::vector<std::string> result;
    result.reserve(std::size_t(codes.size()));
    for (const QString& code : codes)
        result.push_back(code.toStdString());
    return result;
}

// `value` is written only when the text is a number; otherwise the caller's starting value stands.
// "-" and empty text are not numbers.
bool IsNumber(const QString& text, double* value = nullptr) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (ok && value)
        *value = number;
    return ok;
}

// The clicked side's price when it is a number, else the last price ("-" as "0").
QString PriceOrLast(const QString& price, const QString& last) {
    if (IsNumber(price))
        return price;
    // Only an exact "-" turns into "0"; other text of the last price is returned as it is, even
    // when empty.
    return last == u"-" ? QStringLiteral("0") : last;
}

} // namespace

// Six fields, each closed by ';', the last one too. The clicked column and the separate bid and
// ask prices are not part of the text, so a receiver that needs them must use the struct.
QString QuotePriceLink::Text() const {
    return code + u';' + side + u';' + price + u';' + currentPrice + u';' + upLimit + u';' +
           downLimit + u';';
}

// Same layout as for a single contract, but the first field holds both legs, as in `SR409&SR501`.
QString ArbitPriceLink::Text() const {
    return firstCode + u'&' + secondCode + u';' + side + u';' + price + u';' + lastPrice + u';' +
           upLimit + u';' + downLimit + u';';
}

// The coalescer's callback goes through `UiThread::post` because a `QTimer` may be started only in
// its own thread.
QuotePages::QuotePages(QTabWidget& pgcPrice, TRCPriceGrid& prices, THqCache& cache,
                       IQuotePushLink& push, IQuotePagesSettings& settings,
                       IQuotePagesWindow& window, QObject* parent)
    : QObject(parent), pgcPrice_(pgcPrice), prices_(prices), cache_(cache), push_(push),
      settings_(settings), window_(window), drainTimer_(new QTimer(this)),
      coalescer_(cache, [this] { UiThread::post(this, [this] { drainTimer_->start(); }); }) {
    // Each start gives one drain; the coalescer's next callback starts the timer again.
    drainTimer_->setSingleShot(true);
    drainTimer_->setInterval(DrainFrameMs);
    connect(drainTimer_, &QTimer::timeout, this, [this] { DrainQuotes(); });
    for (int page = 0; page < PageCount; ++page)
        BuildPage(page, kPages[page].tabName, kPages[page].gridName, kPages[page].caption);
    BuildPopupMenu();
    // Connected only after all pages are built: adding the first tab to an empty tab widget
    // already emits `currentChanged`, and the handler needs the grids of other pages. The first
    // page is therefore announced by hand below.
    connect(&pgcPrice_, &QTabWidget::currentChanged, this,
            [this](int) { OnPageChanged(ActivePage()); });
    prices_.SetCurrentTable(ActivePage());
}

// The grids belong to their tab sheets, so they may also be deleted before this object; the
// `QPointer` then reads null and the page is passed over.
QuotePages::~QuotePages() {
    // The grids may outlive the pages object; their colours must not reach it.
    for (const QPointer<StringGrid>& grid : grids_)
        if (grid) {
            grid->setCellColorHandler({});
            grid->setDrawOverCellHandler({});
        }
}

void QuotePages::BuildPage(int page, const char* tabName, const char* gridName,
                           const char* caption) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(tabName));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The sheet must stay the grid's direct parent: `ActivePage` finds the page by comparing that
    // parent with the current tab.
    auto* grid = new StringGrid(sheet);
    grid->setObjectName(QString::fromLatin1(gridName));
    // Quotes are drawn on black: the price colours (white for an unchanged price,
    // yellow for none) are chosen for that ground.
    QPalette ground = grid->palette();
    ground.setColor(QPalette::Base, Qt::black);
    ground.setColor(QPalette::Text, Qt::white);
    grid->setPalette(ground);
    layout->addWidget(grid);
    grids_[std::size_t(page)] = grid;
    // Without grid lines this line alone parts the header from the rows; the style places it.
    auto* topLine = new QFrame(grid);
    topLine->setObjectName(QString::fromLatin1(kPages[page].topLineName));
    topLine->setFrameShape(QFrame::NoFrame);
    topLine->setAutoFillBackground(true);
    QPalette lineColour = topLine->palette();
    lineColour.setColor(QPalette::Window, QColor(128, 128, 128));
    topLine->setPalette(lineColour);
    topLine->setGeometry(0, 0, 0, 1);
    topLines_[std::size_t(page)] = topLine;
    if (page == ArbitPage) {
        TRCPriceGrid::BuildArbitColumns(*grid);
        // The handler is kept by the grid it captures, so the grid pointer cannot outlive its
        // target. `prices_` is another matter, which is why the destructor takes the handlers
        // away.
        grid->setCellColorHandler(
            [prices = &prices_, grid](int column, int row, GridCellStyle& style) {
                prices->GetArbitCellColor(*grid, column, row, style);
            });
    } else {
        TRCPriceGrid::BuildQuoteColumns(*grid);
        grid->setCellColorHandler(
            [prices = &prices_, grid](int column, int row, GridCellStyle& style) {
                prices->GetQuoteCellColor(*grid, column, row, style);
            });
    }
    TRCPriceGrid::MarkVisibleSpan(*grid);
    grid->setDrawOverCellHandler(
        [prices = &prices_, grid](QPainter& painter, const QRect& rect, int column, int row) {
            prices->DrawRowFrame(*grid, painter, rect, column, row);
        });
    ResetRows(*grid, 1);
    pgcPrice_.addTab(sheet, QString::fromUtf8(caption));
    // The grid's own highlight is off under grid lines, so the frame's rows repaint here.
    // A dragged column moves the frame's edges with it.
    connect(grid, &StringGrid::columnMoved, this,
            [grid](int, int) { TRCPriceGrid::MarkVisibleSpan(*grid); });
    connect(grid, &StringGrid::rowChanging, this, [grid](int oldRow, int newRow) {
        grid->repaintRow(oldRow);
        grid->repaintRow(newRow);
    });

    connect(grid, &StringGrid::clickCell, this,
            [this, page](int column, int row) { OnClickCell(page, column, row); });
    // A right click takes the same path as a left one. It makes the row current, and
    // `AddToOwnList` later reads the current row, so the menu acts on the row under the pointer.
    connect(grid, &StringGrid::rightClickCell, this,
            [this, page](int column, int row) { OnClickCell(page, column, row); });
    connect(grid, &StringGrid::doubleClickCell, this,
            [this, page](int column, int row) { OnDoubleClickCell(page, column, row); });
    // Hidden grids may scroll too, for instance when their rows are replaced; only the page on
    // screen decides what is subscribed.
    connect(grid, &StringGrid::topLeftChanged, this, [this, page] {
        if (ActivePage() == page)
            OnTopLeftChanged();
    });
    // Resizes arrive at the viewport, not at the grid, so the filter sits there; see
    // `eventFilter`.
    grid->viewport()->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { PopupMenuAt(*grid, at); });
}

// The object names given here are keys: `PopupMenuAt` finds the items by them and the main window
// receives them as the command. Renaming one means changing those places as well.
void QuotePages::BuildPopupMenu() {
    struct ItemDef {
        const char* name;
        const char* caption;
    };
    // "交易所自选合约设置" is always hidden; "总在最前" is the window's own item.
    constexpr ItemDef kItems[] = {
        {"NPriceConfig", "行情设置"},   {"NExchPriceConfig", "交易所自选合约设置"},
        {"NAddSelfPrice", "加入自选"},  {"mniAddToCard_P", "添加到交易卡"},
        {"NStyleConfig", "外观自定义"},
    };
    pmPriceConfig_ = new QMenu(&pgcPrice_);
    pmPriceConfig_->setObjectName(QStringLiteral("pmPriceConfig"));
    for (const ItemDef& def : kItems) {
        QAction* item = pmPriceConfig_->addAction(QString::fromUtf8(def.caption));
        const QString name = QString::fromLatin1(def.name);
        item->setObjectName(name);
        // The name is captured by value because the loop's string is gone when the item is chosen.
        // The page is read at that moment, not when the menu is built.
        connect(item, &QAction::triggered, this, [this, name] {
            if (name == u"NAddSelfPrice")
                AddToOwnList();
            else
                window_.QuoteMenuCommand(name, ActivePage());
        });
    }
    pmPriceConfig_->findChild<QAction*>(QStringLiteral("NExchPriceConfig"))->setVisible(false);
}

// One menu serves all pages, so the visibility of its items is worked out again at each opening
// from the page, the setting and the trade-card state of that moment.
void QuotePages::PopupMenuAt(StringGrid& grid, const QPoint& at) {
    const QuotePopupItems shown =
        PopupItems(ActivePage(), settings_.EnableExchCode(), window_.TradeCardBound());
    const auto show = [this](const char* name, bool visible) {
        if (QAction* item = pmPriceConfig_->findChild<QAction*>(QString::fromLatin1(name)))
            item->setVisible(visible);
    };
    show("NPriceConfig", shown.quoteSettings);
    show("NAddSelfPrice", shown.addToOwnList);
    show("mniAddToCard_P", shown.addToTradeCard);
    // `popup` returns at once; the chosen item arrives later through its `triggered` signal.
    pmPriceConfig_->popup(grid.viewport()->mapToGlobal(at));
}

bool QuotePages::eventFilter(QObject* watched, QEvent* event) {
    // Only a change of height can change which rows are on screen.
    if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->oldSize().height() !=
                                               static_cast<QResizeEvent*>(event)->size().height()) {
        // A hidden page's resize is ignored, since `OnPageChanged` subscribes its rows when it is
        // shown. The event itself is passed on in either case, so the grid still lays itself out.
        const int page = ActivePage();
        if (page >= 0 && grids_[std::size_t(page)] &&
            watched == grids_[std::size_t(page)]->viewport())
            OnTopLeftChanged();
    }
    return QObject::eventFilter(watched, event);
}

// Compares widgets rather than tab indexes, so a page keeps its number if tabs are moved or the
// tab widget holds others. The result is -1 when none of these pages is current, and callers must
// test for it before using `Grid`.
int QuotePages::ActivePage() const {
    const QWidget* current = pgcPrice_.currentWidget();
    for (int page = 0; page < PageCount; ++page)
        if (current && grids_[std::size_t(page)] &&
            grids_[std::size_t(page)]->parentWidget() == current)
            return page;
    return -1;
}

QString QuotePages::FileOfKind(int kind) {
    if (kind == OwnSingle || kind == OwnArbit)
        return QString::fromLatin1(kOwnListFiles[kind]);
    // Kind 13, for example, gives index 2, the Shanghai file. Kinds outside the known ones give an
    // empty name, which `AccountFile` turns into an empty path.
    if (kind >= 11 && kind <= 14)
        return QString::fromLatin1(kExchangeFiles[kind - 11]);
    return {};
}

QString QuotePages::AccountFile(const QString& name) const {
    const QString folder = settings_.AccountFolder();
    // Both parts must be present: `QDir` with an empty path means the working directory, and an
    // empty name would give the folder itself.
    return folder.isEmpty() || name.isEmpty() ? QString() : QDir(folder).filePath(name);
}

QStringList QuotePages::ReadListFile(const QString& path) {
    return GbkLineFile::read(path);
}

bool QuotePages::WriteListFile(const QString& path, const QStringList& lines) {
    return GbkLineFile::write(path, lines);
}

// Works in two passes: the file's lines are filtered first, then the grid and the page's code list
// are rebuilt from the kept lines. Entry i of `CodeList[page]` and grid row i + 1 therefore name
// the same code, and both must be changed together.
void QuotePages::LoadOwnQuoteList(int kind) {
    if (kind != OwnSingle && kind != OwnArbit)
        return;
    const int page = kind == OwnSingle ? OwnPage : ArbitPage;
    StringGrid& grid = Grid(page);
    // A damaged file must not fill the page with rows nobody can trade, nor
    // subscribe them: lines that name no code are passed over, and said once.
    QStringList lines;
    int skipped = 0;
    for (const QString& line : ReadListFile(AccountFile(FileOfKind(kind)))) {
        const QString code = QuoteField(line, 0).trimmed();
        if (code.isEmpty())
            continue;
        // The same test decides what is shown and, through the visible cells, what is subscribed.
        // Blank lines were passed over above and do not count as skipped.
        if (kind == OwnSingle ? ContractCodeText::IsContractCode(code)
                              : ContractCodeText::IsCombinationCode(code))
            lines << line;
        else
            ++skipped;
    }
    if (skipped > 0)
        settings_.AppLog(QStringLiteral("自选行情文件%1中%2行不是合约代码，已跳过")
                             .arg(FileOfKind(kind))
                             .arg(skipped));
    QStringList& codes = prices_.CodeList[page];
    codes.clear();
    // Changing the rows can emit `topLeftChanged`, which would subscribe half-filled rows. It is a
    // counter, not a flag, so one load inside another does not lift the block early.
    ++loading_;
    grid.beginUpdate();
    ResetRows(grid, int(lines.size()));
    const bool english = settings_.English();
    for (int i = 0; i < lines.size(); ++i) {
        const int row = i + 1;
        const QString code = QuoteField(lines[i], 0).trimmed();
        // Dashes first, then the known cells; the other way round would wipe them.
        DashRow(grid, row);
        SetCell(grid, "Code", row, code);
        if (kind == OwnSingle) {
            const QString name = QuoteField(lines[i], 1);
            SetCell(grid, "CodeName", row, english || name.isEmpty() ? code : name);
        } else {
            // A type word and a blank may stand before the first leg.
            QString first = code.section(u'&', 0, 0);
            // For `SP SR409&SR501` the part before '&' is `SP SR409`, which becomes `SR409`, while
            // the Code cell keeps the whole text. The legs need cells of their own because they
            // are subscribed as single contracts.
            if (first.contains(u' '))
                first = first.section(u' ', 1);
            SetCell(grid, "FirstCode", row, first.trimmed());
            SetCell(grid, "SecondCode", row, code.section(u'&', 1).trimmed());
            SetCell(grid, "ExchType", row, QuoteField(lines[i], 1).trimmed());
        }
        codes << code;
    }
    grid.endUpdate();
    // Lowered only after `endUpdate`, so signals sent by that call are still held back; then one
    // subscription covers the finished page.
    --loading_;
    SubscribeVisibleQuotes();
}

// All four pages are loaded under one `loading_` block, so the visible rows are subscribed once
// and not after each page.
void QuotePages::LoadExchangePages() {
    const bool ownChoice = settings_.EnableExchCode();
    const QString margin = AccountFile(QString::fromLatin1(kMarginFile));
    ++loading_;
    for (int exchange = 1; exchange <= 4; ++exchange) {
        // Exchange 3 gives kind 13. With the setting off the path stays empty, so no selection
        // file is named.
        const QString selection = ownChoice ? AccountFile(FileOfKind(10 + exchange)) : QString();
        prices_.LoadExchangePage(Grid(exchange), exchange, margin, selection, settings_.English());
    }
    --loading_;
    SubscribeVisibleQuotes();
}

// Appends the current row's contract to the single own list and reloads that page from the file.
// It gives false when the page is no exchange page, the row has no code, there is no account
// folder or the file cannot be written. A code that is already listed counts as success.
bool QuotePages::AddToOwnList() {
    const int page = ActivePage();
    if (page < 1 || page > 4)
        return false;
    const StringGrid& grid = Grid(page);
    const int row = grid.currentRow();
    const QString code = Cell(grid, "Code", row).trimmed();
    const QString path = AccountFile(FileOfKind(OwnSingle));
    if (code.isEmpty() || code == u"-" || path.isEmpty())
        return false;
    QStringList lines = ReadListFile(path);
    // Only the code field is compared, so a listed contract with another name or exchange text is
    // not added twice.
    const bool listed = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return QuoteField(line, 0).trimmed() == code;
    });
    if (!listed) {
        // The exchange column is empty until the first quote; the page knows its exchange.
        QString exchange = Cell(grid, "ExchType", row).trimmed();
        if (exchange.isEmpty() || exchange == u"-")
            exchange = QStringLiteral("F%1").arg(page);
        // Must keep the field order that `LoadOwnQuoteList` reads: code, name, exchange, as in
        // `SR409|Sugar|F1`.
        lines << code + u'|' + Cell(grid, "CodeName", row).trimmed() + u'|' + exchange;
        if (!WriteListFile(path, lines)) {
            settings_.AppLog(QStringLiteral("自选行情文件写入失败:") + path);
            return false;
        }
    }
    LoadOwnQuoteList(OwnSingle);
    return true;
}

// Gives one entry per row on screen, empty and "-" cells included, so lists taken from two columns
// match by index. With top row 5, 20 visible rows and a row count of 12 it reads rows 5 to 11.
QStringList QuotePages::VisibleCells(int page, const QString& column) const {
    const StringGrid& grid = Grid(page);
    const int index = grid.columnByName(column);
    QStringList cells;
    if (index < 0)
        return cells;
    const int top = grid.topRow();
    const int end = std::min(top + grid.visibleRowCount(), grid.rowCount());
    for (int row = top; row < end; ++row)
        cells << grid.cell(index, row);
    return cells;
}

// Sends the unsubscribes first, then the subscriptions, then the snapshot query; empty lists cause
// no call. The push type and the snapshot query must both fit `kind`.
void QuotePages::SendRequests(const QuoteSubscriptions::Requests& requests,
                              QuoteSubscriptions::Kind kind) {
    const int pushType =
        kind == QuoteSubscriptions::Single ? PushIssueType::Quotes : PushIssueType::ArbitQuotes;
    if (!requests.unsubscribe.empty())
        push_.UnsubscribeQuoteCodes(requests.unsubscribe, pushType);
    if (!requests.subscribe.empty())
        push_.SubscribeQuoteCodes(requests.subscribe, pushType);
    if (requests.snapshot.empty())
        return;
    if (kind == QuoteSubscriptions::Single)
        push_.QueryQuoteSnapshots(requests.snapshot);
    else
        push_.QueryArbitQuoteSnapshots(requests.snapshot);
}

// Leaves `subscriptions_` untouched when it returns early, so codes are not marked as visible
// without a request having been sent. The next load, scroll or reconnect catches up.
void QuotePages::SubscribeVisibleQuotes() {
    const int page = ActivePage();
    if (loading_ > 0 || page < 0 || !push_.IsPushLinkUp())
        return;
    QStringList singles;
    QStringList combinations;
    if (page == ArbitPage) {
        const QStringList first = VisibleCells(page, QStringLiteral("FirstCode"));
        const QStringList second = VisibleCells(page, QStringLiteral("SecondCode"));
        combinations = VisibleCells(page, QStringLiteral("Code"));
        // The legs are subscribed as single contracts because `DrainQuotes` updates the
        // combination rows from the single quotes of their legs.
        for (int i = 0; i < first.size() && i < second.size(); ++i)
            singles << first[i] << second[i];
    } else {
        singles = VisibleCells(page, QStringLiteral("Code"));
    }
    SendRequests(subscriptions_.SetVisible(QuoteSubscriptions::Single, StdCodes(singles)),
                 QuoteSubscriptions::Single);
    // Called with an empty list on the other pages too; otherwise `subscriptions_` would not learn
    // that the combinations have left the screen.
    SendRequests(subscriptions_.SetVisible(QuoteSubscriptions::Arbit, StdCodes(combinations)),
                 QuoteSubscriptions::Arbit);
}

// For codes that are needed whether or not a row shows them. They go in by `Ask`, apart from the
// visible set, so scrolling does not replace them and `ResubscribeAll` can send them again.
void QuotePages::SubscribeQuotes(const QString& code, int kind) {
    if (kind != AskSingle && kind != AskArbit)
        return;
    const auto which = kind == AskSingle ? QuoteSubscriptions::Single : QuoteSubscriptions::Arbit;
    SendRequests(subscriptions_.Ask(which, code.toStdString()), which);
}

void QuotePages::SubscribeQuoteList(const QStringList& codes, int kind) {
    if (codes.isEmpty() || (kind != AskSingle && kind != AskArbit))
        return;
    const auto which = kind == AskSingle ? QuoteSubscriptions::Single : QuoteSubscriptions::Arbit;
    SendRequests(subscriptions_.AskList(which, StdCodes(codes)), which);
}

void QuotePages::ResubscribeAll() {
    // The reconnect cancelled every quote push: the other components' codes come back
    // too, or their quotes would stop for good.
    subscriptions_.ForgetVisible();
    // With the link down the visible codes are already forgotten, so the next
    // `SubscribeVisibleQuotes` with the link up treats them as new.
    if (!push_.IsPushLinkUp())
        return;
    // Sent straight to the link and not through `Ask`, since `subscriptions_` already holds these
    // codes.
    for (const auto kind : {QuoteSubscriptions::Single, QuoteSubscriptions::Arbit}) {
        const std::vector<std::string>& asked = subscriptions_.Asked(kind);
        if (!asked.empty())
            push_.SubscribeQuoteCodes(asked, kind == QuoteSubscriptions::Single
                                                 ? PushIssueType::Quotes
                                                 : PushIssueType::ArbitQuotes);
    }
    SubscribeVisibleQuotes();
}

// Touches no grid: the quote waits in the coalescer, whose callback starts the drain timer, and
// `DrainQuotes` writes the rows.
void QuotePages::QuoteArrived(const THqData& quote) {
    coalescer_.Push(quote);
}

std::size_t QuotePages::DrainQuotes() {
    const int page = ActivePage();
    StringGrid* grid = page >= 0 ? &Grid(page) : nullptr;
    // A drain of many rows is one update of the grid: its cells marked one by one make a
    // region of thousands of pieces, and painting that costs far more than the page.
    std::size_t rows = 0;
    const std::size_t drained = coalescer_.Drain([&](const THqData& quote) {
        // The update block opens at the second quote, so a lone quote repaints just its own cells.
        // The test after the drain must match this one, or `beginUpdate` and `endUpdate` would not
        // pair.
        if (++rows == 2 && grid)
            grid->beginUpdate();
        // Without an active page `grid` is null and neither branch runs, yet the coalescer is
        // still emptied.
        if (page >= 0 && page < ArbitPage)
            prices_.UpdateQuoteRow(page, *grid, &quote);
        else if (page == ArbitPage)
            prices_.UpdateArbitLegs(*grid, &quote, cache_, window_.ShownLevelFrame());
    });
    if (rows >= 2 && grid)
        grid->endUpdate();
    // The wait before the next drain grows with the time the grid's last paint took, between
    // `DrainFrameMs` and `SlowestDrainMs`, so slow painting leaves the UI thread time for other
    // work.
    if (grid)
        drainTimer_->setInterval(
            std::clamp(int(grid->lastPaintMs() * PaintShare), DrainFrameMs, SlowestDrainMs));
    return drained;
}

// The cache gets the quote first, whichever page is shown; the grid row is written only on the
// combination page. The spread is worked out on a copy, and that copy is what the caller gets
// back.
TArbitHqData QuotePages::ArbitQuoteArrived(const TArbitHqData& quote) {
    cache_.PutArbitQuote(quote);
    TArbitHqData working = quote;
    const double spread = cache_.ArbitSpread(working, true);
    if (ActivePage() == ArbitPage)
        prices_.UpdateArbitRow(Grid(ArbitPage), &working, spread);
    return working;
}

void QuotePages::ApplyFlashSettings(bool useHQFlash, int flashShowTime, bool useQuotationNet) {
    prices_.UseHQFlash = useHQFlash;
    prices_.FlashShowTime = flashShowTime;
    prices_.UseQuotationNet = useQuotationNet;
    // The page shows the new look at once: no cell stays lit, the row frame follows.
    const int page = ActivePage();
    if (page >= 0)
        Grid(page).viewport()->update();
}

void QuotePages::RefreshTick() {
    // The tick is passed on even without an active page or flashing; only the repaint depends on
    // them.
    prices_.SetCurrentTick(ClockService::current().tickCount());
    // Only flashing cells change with the tick. Without the flash the page is left as
    // it is: a full page is the dearest paint there is, and under a storm the drains
    // repaint it often enough.
    const int page = ActivePage();
    if (page >= 0 && prices_.UseHQFlash)
        Grid(page).viewport()->update();
}

// Does nothing on the combination page, whose rows are not single contracts, or when none of the
// pages is current.
void QuotePages::SelectQuoteRow(const QString& code) {
    const int page = ActivePage();
    if (page >= 0 && page < ArbitPage)
        prices_.GotoCode(page, Grid(page), code.trimmed());
}

void QuotePages::OnTopLeftChanged() {
    prices_.SetCurrentTable(ActivePage());
    SubscribeVisibleQuotes();
}

void QuotePages::OnPageChanged(int page) {
    prices_.SetCurrentTable(page);
    // An exchange page opens at the contract selected on the own page, if there is one. The own
    // and combination pages keep their position.
    if (page >= 1 && page < ArbitPage) {
        const StringGrid& own = Grid(OwnPage);
        const QString code = Cell(own, "Code", own.currentRow()).trimmed();
        if (!code.isEmpty())
            prices_.GotoCode(page, Grid(page), code);
    }
    // After the jump, so that the rows subscribed are those now on screen.
    SubscribeVisibleQuotes();
}

void QuotePages::OnClickCell(int page, int column, int row) {
    if (page < 0 || page >= PageCount || row < 1)
        return;
    StringGrid& grid = Grid(page);
    if (row >= grid.rowCount())
        return;
    // The row becomes current before the window is told, so code that asks the grid for its
    // current row sees the clicked one. A negative column is taken as the first.
    grid.setCurrentCell(std::max(column, 0), row);
    window_.QuoteRowClicked(grid, row, Cell(grid, "Code", row).trimmed());
}

// Turns the clicked cell into a price link: a bid column gives side "2" with the bid price, an ask
// column side "1" with the ask price, and other columns side "1" with the last price. Nothing
// happens on the header or with the price link switched off.
void QuotePages::OnDoubleClickCell(int page, int column, int row) {
    if (page < 0 || page >= PageCount || row < 1 || !settings_.UsePriceLink())
        return;
    const StringGrid& grid = Grid(page);
    if (row >= grid.rowCount() || column < 0 || column >= grid.columnCount())
        return;
    // Decided by the column's name, since its position changes when the user drags columns.
    const QString name = grid.column(column).name;
    if (page == ArbitPage) {
        ArbitPriceLink link;
        link.firstCode = Cell(grid, "FirstCode", row);
        link.secondCode = Cell(grid, "SecondCode", row);
        link.lastPrice = Cell(grid, "LastPrice", row);
        link.upLimit = Cell(grid, "UpLimitPrice", row);
        link.downLimit = Cell(grid, "DownLimitPrice", row);
        if (name == u"BuyPrice" || name == u"BuyAmount" || name == u"TotalBuyAmount") {
            link.side = QStringLiteral("2");
            link.price = Cell(grid, "BuyPrice", row);
        } else if (name == u"SellPrice" || name == u"SellAmount" || name == u"TotalSellAmount") {
            link.side = QStringLiteral("1");
            link.price = Cell(grid, "SellPrice", row);
        } else {
            link.side = QStringLiteral("1");
            link.price = link.lastPrice;
        }
        window_.PriceLinkFromArbit(link);
        return;
    }
    QuotePriceLink link;
    link.code = Cell(grid, "Code", row).trimmed();
    // The placeholder row of an empty page has no code and makes no link.
    if (link.code.isEmpty())
        return;
    link.bidPrice = Cell(grid, "BuyPrice1", row);
    link.askPrice = Cell(grid, "SellPrice1", row);
    link.currentPrice = Cell(grid, "CurrentPrice", row);
    link.upLimit = Cell(grid, "UpLimitPrice", row);
    link.downLimit = Cell(grid, "DownLimitPrice", row);
    if (name == u"BuyPrice1" || name == u"BuyAmount1") {
        link.column = QuotePriceLink::Column::Bid;
        link.side = QStringLiteral("2");
        link.price = link.bidPrice;
    } else if (name == u"SellPrice1" || name == u"SellAmount1") {
        link.column = QuotePriceLink::Column::Ask;
        link.side = QStringLiteral("1");
        link.price = link.askPrice;
    } else {
        // `link.column` is left at its initial value here; only the best bid and ask columns set
        // it.
        link.side = QStringLiteral("1");
        link.price = link.currentPrice;
    }
    window_.PriceLinkFromQuote(link);
}

// Works out what the order panel takes from a double click, using no state of the pages. A click
// outside the bid and ask columns fills just the price; without `amounts` the side and the
// unshifted price are filled, but no lots.
OrderPanelFill QuotePages::PanelFill(const QuotePriceLink& link,
                                     const std::optional<PriceLinkAmounts>& amounts) {
    OrderPanelFill fill;
    if (link.column == QuotePriceLink::Column::Other) {
        fill.price = link.currentPrice;
        return fill;
    }
    const bool bid = link.column == QuotePriceLink::Column::Bid;
    fill.side = bid ? QStringLiteral("2") : QStringLiteral("1");
    fill.price = PriceOrLast(bid ? link.bidPrice : link.askPrice, link.currentPrice);
    fill.lots = QString();
    if (!amounts)
        return fill;
    // Clicking the bid means selling to it, so the sell lots are taken, and vice versa.
    fill.lots = bid ? amounts->sellLots : amounts->buyLots;
    double price = 0;
    IsNumber(fill.price, &price);
    double up = 0;
    double down = 0;
    const bool hasUp = IsNumber(link.upLimit, &up);
    const bool hasDown = IsNumber(link.downLimit, &down);
    // A sell is moved down by the offset to be filled more readily, but not below the lower limit:
    // bid 100, offset 2 and limit 99 give 98, then 99. A limit that is not a number, such as "-",
    // sets no bound.
    if (bid) {
        price -= amounts->offset;
        if (hasDown && price < down)
            price = down;
    } else {
        price += amounts->offset;
        if (hasUp && (price > up || (hasDown && price < down)))
            price = up;
    }
    fill.price = QString::fromStdString(TBailInfoFile::FormatUpTo3(price));
    return fill;
}

QuotePopupItems QuotePages::PopupItems(int page, bool enableExchCode, bool tradeCardBound) {
    QuotePopupItems items;
    // Page -1 counts as no exchange page, so the quote settings stay available and adding to the
    // own list does not.
    const bool exchange = page >= 1 && page < ArbitPage;
    items.quoteSettings = !exchange || enableExchCode;
    items.addToOwnList = exchange;
    items.addToTradeCard = page != ArbitPage && tradeCardBound;
    return items;
}

// Counterpart of `FileOfKind`: page 3 gives kind 13. Page 0 and -1 both give the single own list.
int QuotePages::OwnListKindOfPage(int page) {
    if (page >= 1 && page < ArbitPage)
        return 10 + page;
    return page == ArbitPage ? OwnArbit : OwnSingle;
}
