/*
 * Runs the entrust page of the agent window: it lists batches and the orders of the chosen batch,
 * cancels them, and replaces an order by cancelling it and sending a new one at another price.
 * Grid events maintain two lists of selected row keys, and the menu commands work from these keys
 * because rows move when a list is refreshed. Requests go out through requests_ and moves_, and
 * the answers arrive in the On... methods, which refill the grids and pass results to pending_. A
 * timer lets pending_ check its open follow-ups.
 */
#include "AgentEntrustMonitor.h"

#include <algorithm>
#include <cstring>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include "AgentAnswerReports.h"
#include "AgentCommnGrid.h"
#include "AgentModel.h"
#include "AgentParkedPage.h"
#include "AgentQueryPage.h"
#include "AgentTradeSettings.h"
#include "AgentWindowControls.h"
#include "AnswerText.h"
#include "BizPacket.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "FormKeys.h"
#include "GridCellStyle.h"
#include "IAgentHost.h"
#include "IAgentNotices.h"
#include "IAgentOptions.h"
#include "IAgentOrders.h"
#include "IAgentPageMoves.h"
#include "IAgentPanels.h"
#include "IAgentRequests.h"
#include "IAgentTexts.h"
#include "MessageBoxService.h"
#include "PluginHostCodes.h"
#include "PluginReplaceRequest.h"
#include "ServerFunctions.h"
#include "StringGrid.h"
#include "TBusinessToolKit.h"
#include "TFrmMessageBox.h"
#include "TToolKit.h"
#include "TfrmModiPrice.h"
#include "TfrmNormalModiPrice.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

QString Tr(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// An order status as the grids show it: a term of the dictionary, not a message.
QString StatusWord(const char* text) {
    // Status comparisons use this function too, so both sides of a comparison are in the language
    // the grid shows.
    return TransText(QString::fromUtf8(text), '2');
}

// Row 0 is the header, so data rows run from 1 to rowCount() - 1. An unknown column or a row
// outside that range gives an empty string, which lets callers pass -1 or 0 and simply test the
// text.
QString Cell(const StringGrid& grid, const char* name, int row) {
    const int column = grid.columnByName(QString::fromLatin1(name));
    return column < 0 || row < 1 || row >= grid.rowCount() ? QString()
                                                           : grid.cell(column, row).trimmed();
}

// Finds the present row of a remembered key by a scan from the top; -1 means the row has left the
// grid.
int RowOf(const StringGrid& grid, const QString& key) {
    for (int row = 1; row < grid.rowCount(); ++row)
        if (AgentEntrustMonitor::RowKey(grid, row) == key)
            return row;
    return -1;
}

void MonitorBox(QWidget* parent, const QString& text, const char* caption) {
    MessageBoxService::current().show(parent, text, Tr(caption), MessageButtons::Ok,
                                      MessageIcon::Warning);
}

// The format with each "%d" or "%s" replaced by the next value.
QString Fill(const QString& format, std::initializer_list<QString> values) {
    // "批号:%d,价格:%s" with 12 and 3500 becomes "批号:12,价格:3500". Placeholders beyond the last value
    // stay as they are, surplus values are dropped, and inserted values are not scanned again, so
    // a "%s" inside one is kept.
    QString result;
    auto value = values.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        // On the last character this view is one character long and matches neither placeholder,
        // so nothing is read past the end.
        const QStringView two = QStringView(format).mid(i, 2);
        if ((two == u"%d" || two == u"%s") && value != values.end()) {
            result += *value++;
            // Skips the letter of the placeholder; the loop's own step skips the percent sign.
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

std::uint32_t Ticks() {
    return AgentEntrustMonitor::TickNow();
}

// The rows of an entrust list as the follow-ups compare them; a row that names no account
// belongs to the one the list was asked for.
std::vector<PendingListRow> ListRows(TBizUnpacker& reader, const std::string& askedAccount) {
    std::vector<PendingListRow> rows;
    // Decided once for the whole answer: either the rows carry an account column or they all get
    // the asked account. An asked account that is empty or not a number becomes 0.
    const bool namesAccounts = reader.FieldExists("fund_account");
    const std::int64_t asked = QString::fromStdString(askedAccount).trimmed().toLongLong();
    const auto text = [&](const char* name) { return AnswerText::TrimmedField(reader, name); };
    const auto number = [&](const char* name) {
        TBizField* field = reader.GetField(std::string_view(name));
        // A field absent from the answer counts as 0.
        return field ? field->AsFloat() : 0.0;
    };
    for (reader.First(); !reader.Eof(); reader.Next()) {
        PendingListRow row;
        row.entrustNo = static_cast<std::int64_t>(number("entrust_no"));
        row.fundAccount = namesAccounts ? static_cast<std::int64_t>(number("fund_account")) : asked;
        row.status = text("entrust_status");
        row.cancelAmount = text("cancel_amount");
        row.entrustAmount = number("entrust_amount");
        row.businessAmount = number("business_amount");
        row.contractCode = text("contract_code");
        row.futuresAccount = text("futures_account");
        row.entrustBs = text("entrust_bs");
        row.futuresDirection = text("futures_direction");
        row.price = number("futu_entrust_price");
        row.hedgeType = text("hedge_type");
        row.exchType = text("futu_exch_type");
        rows.push_back(std::move(row));
    }
    // Rewinds the answer, because the caller may read the same rows again to fill a dialog or the
    // grid.
    reader.First();
    return rows;
}

} // namespace

// Milliseconds since the first call, from one clock that is never restarted. The 32-bit value
// wraps after about 49.7 days, so a span between two ticks is right only as an unsigned
// difference: from 4294967290 to 4 it is 10.
std::uint32_t AgentEntrustMonitor::TickNow() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return static_cast<std::uint32_t>(clock.elapsed());
}

// The roles are dereferenced without a check, so each pointer used here must be set, and the
// objects must outlive the monitor. The window is its QObject parent and deletes it along with
// itself.
AgentEntrustMonitor::AgentEntrustMonitor(const AgentPageRoles& roles, AgentParkedPage& parkedPage,
                                         AgentQueryPage& queryPage)
    : QObject(roles.window), window_(*roles.window), controls_(*roles.controls), host_(*roles.host),
      model_(*roles.model), grids_(*roles.grids), reports_(*roles.reports),
      requests_(*roles.requests), orders_(*roles.orders), notices_(*roles.notices),
      options_(*roles.options), texts_(*roles.texts), moves_(*roles.moves), panels_(*roles.panels),
      parkedPage_(parkedPage), queryPage_(queryPage) {
    Attach();
}

void AgentEntrustMonitor::Attach() {
    AgentWindowControls& w = controls_;
    // The hide filters and the batch label of the entrust page.
    auto* layout = static_cast<QBoxLayout*>(w.tsEntrust->layout());
    auto* bar = new QHBoxLayout;
    bar->addWidget(w.chkShowEntrustDetail);
    chkHideWithDrw = new QCheckBox(QStringLiteral("隐藏已撤"), w.tsEntrust);
    chkHideWithDrw->setObjectName(QStringLiteral("chkHideWithDrw"));
    chkHideBusin = new QCheckBox(QStringLiteral("隐藏已成"), w.tsEntrust);
    chkHideBusin->setObjectName(QStringLiteral("chkHideBusin"));
    bar->addWidget(chkHideWithDrw);
    bar->addWidget(chkHideBusin);
    bar->addStretch(1);
    // Index 0 puts the bar above what the page already holds. The cast of the layout relies on
    // tsEntrust having a box layout before the monitor is built.
    layout->insertLayout(0, bar);
    // Ticking the box from code sends no request: the handlers below are connected to clicked,
    // which setChecked does not emit.
    w.chkShowEntrustDetail->setChecked(true);
    lblBatchNo = new QLabel(w.pnlEntrustDetail);
    lblBatchNo->setObjectName(QStringLiteral("lblBatchNo"));
    // Right after its caption "批号：", before the row's stretch.
    w.detailTotals->insertWidget(w.detailTotals->count() - 1, lblBatchNo);

    // The filters take effect while OnAgentEntrusts fills the grid, so a changed tick asks for the
    // list again instead of hiding rows on the spot.
    for (QCheckBox* box : {chkHideWithDrw, chkHideBusin})
        connect(box, &QCheckBox::clicked, this, [this] { RefreshActivePage(); });
    // Tab walks the page as it is seen: the filters above, the batches, then their orders.
    FormKeys::setTabOrder({w.chkShowEntrustDetail, chkHideWithDrw, chkHideBusin, w.AdvGridEntrust,
                           w.AdvGridEntrustDetail});
    connect(w.chkShowEntrustDetail, &QCheckBox::clicked, this,
            [this] { chkShowEntrustDetailClick(); });

    StringGrid* batches = w.AdvGridEntrust;
    StringGrid* details = w.AdvGridEntrustDetail;
    StringGrid* queries = w.AdvGridQryEntrust;
    // The click signals carry no modifiers, so the state of Ctrl is read from the application when
    // the signal arrives.
    const auto ctrl = [] {
        return QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    };
    connect(batches, &StringGrid::clickCell, this,
            [this, ctrl](int, int row) { AdvGridEntrustClickCell(row, ctrl()); });
    connect(details, &StringGrid::clickCell, this,
            [this, ctrl](int, int row) { AdvGridEntrustDetailClickCell(row, ctrl()); });
    connect(batches, &StringGrid::rightClickCell, this,
            [this](int, int row) { AdvGridEntrustRightClickCell(row); });
    connect(details, &StringGrid::rightClickCell, this,
            [this](int, int row) { AdvGridEntrustDetailRightClickCell(row); });
    connect(batches, &StringGrid::doubleClickCell, this,
            [this](int, int row) { AdvGridEntrustDblClickCell(row); });
    for (StringGrid* grid : {details, queries}) {
        connect(grid, &StringGrid::doubleClickCell, this,
                [this, grid](int, int row) { AdvGridEntrustDetailDblClickCell(*grid, row); });
    }
    for (StringGrid* grid : {batches, details}) {
        // A click with Ctrl also moves the current row. RowChanging would then cut the selection
        // down to that one row before the click handler could toggle it, so it is left out while
        // Ctrl is held.
        connect(grid, &StringGrid::rowChanging, this, [this, grid, ctrl](int, int row) {
            if (!ctrl())
                RowChanging(*grid, row);
        });
        grid->installEventFilter(this);
        grid->setKeyDownHandler([this, grid](int key, Qt::KeyboardModifiers) {
            return AdvGridEntrustDetailKeyDown(*grid, key);
        });
        grid->setActiveRowShow(false);
    }
    queries->installEventFilter(this);
    batches->setCellColorHandler([this, batches](int column, int row, GridCellStyle& style) {
        if (row < 1)
            return;
        // The side is recognised by a part of the translated text, so "买入" is coloured through
        // "买". Text with neither part stays black.
        if (batches->column(column).name == QLatin1String("EntrustBS")) {
            const QString text = batches->cell(column, row);
            style.foreground = text.contains(Tr("买"))   ? QColor(128, 0, 0)
                               : text.contains(Tr("卖")) ? QColor(0, 128, 0)
                                                         : QColor(Qt::black);
        }
        // Comes after the text colour and touches only the background, so a selected row keeps its
        // red or green text.
        PaintSelection(*batches, selectedBatches_, column, row, style);
    });
    details->setCellColorHandler([this, details](int column, int row, GridCellStyle& style) {
        if (row < 1)
            return;
        if (details->column(column).name == QLatin1String("Status"))
            style.foreground = texts_.StatusColour(details->cell(column, row));
        PaintSelection(*details, selectedDetails_, column, row, style);
    });

    connect(w.mniNWithDraw, &QAction::triggered, this, [this] { mniNWithDrawClick(); });
    connect(w.mniNCancelModi, &QAction::triggered, this, [this] { mniNCancelModiClick(); });
    connect(w.mniNF5Fresh, &QAction::triggered, this, [this] {
        if (panels_.EntryPanelInOwnPlace())
            RefreshActivePage();
    });
    connect(w.pmLinkEntrust, &QMenu::aboutToShow, this, [this] { pmLinkEntrustPopup(); });
    connect(w.tmrSystem, &QTimer::timeout, this, [this] { tmrSystemTimer(); });
}

void AgentEntrustMonitor::PaintSelection(const StringGrid& grid, const QStringList& keys, int,
                                         int row, GridCellStyle& style) const {
    // The stripe goes first and the selection second, so a selected even row shows the highlight
    // and not the stripe.
    if (row % 2 == 0)
        style.background = QColor(250, 250, 250);
    if (keys.contains(RowKey(grid, row)))
        style.background = QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
}

// Gives the identity that selections store in place of a row number. Order 57 of account 1001 is
// "57,1001" in the detail grid and "57" in the query grid, and other grids use the batch number. A
// blank row yields "," in the detail grid and an empty string elsewhere, so code that stores keys
// has to refuse both.
QString AgentEntrustMonitor::RowKey(const StringGrid& grid, int row) {
    const QString name = grid.objectName();
    if (name == QLatin1String("AdvGridQryEntrust"))
        return Cell(grid, "EntrustNo", row);
    if (name == QLatin1String("AdvGridEntrustDetail"))
        return Cell(grid, "EntrustNo", row) + QLatin1Char(',') + Cell(grid, "FundAccount", row);
    return Cell(grid, "BatchNo", row);
}

// A reference to the query page's own list, so changes made through it are seen there too.
QStringList& AgentEntrustMonitor::SelectedQueryEntrusts() {
    return queryPage_.SelectedQueryEntrusts;
}

// Run before a command counts or uses the selection: a refresh may have removed rows whose keys
// are still listed.
void AgentEntrustMonitor::PruneSelection(const StringGrid& grid, QStringList& keys) {
    keys.removeIf([&](const QString& key) { return RowOf(grid, key) < 0; });
}

// Shows the message box itself, so callers only have to return. Code that must stay quiet, such as
// RefreshActivePage, asks requests_ directly.
bool AgentEntrustMonitor::LinkDown() const {
    if (!requests_.TradeLinkDown())
        return false;
    MonitorBox(&window_, Tr("交易服务器断开连接，请稍候重试！"), "操作提示");
    return true;
}

// Compares whole terms, so "部成" passes while "部成待撤", an order already waiting for its cancel, does
// not.
bool AgentEntrustMonitor::Cancellable(const QString& status) {
    const QString trimmed = status.trimmed();
    for (const char* term : {"未报", "已报", "部成", "撤废"})
        if (trimmed == StatusWord(term))
            return true;
    return false;
}

bool AgentEntrustMonitor::BatchFinished(int row) const {
    // The grid shows the lots left after cancels; the batch is done when fills cover them.
    // Comparing with the cancelled lots would take a half-cancelled live batch for done.
    const StringGrid& grid = *controls_.AdvGridEntrust;
    // A batch of 10 lots with 4 cancelled shows 6: with 6 filled it is finished, with 3 filled it
    // is still live. Blank cells read as 0, so a row without numbers counts as finished.
    return Cell(grid, "EntrustAmount", row).toDouble() <=
           Cell(grid, "BusinessAmount", row).toDouble();
}

// An empty selection answers no without asking. With the setting off the answer is yes without a
// box; the setting covers the menu commands as well as the double click.
bool AgentEntrustMonitor::ConfirmCancelSelection(const QStringList& keys) {
    if (keys.isEmpty())
        return false;
    if (!options_.TradeSettings().DlClickWithDrawShowMessageBox)
        return true;
    return MessageBoxService::current().show(&window_, Tr("真的要撤消所选委托吗？"), Tr("撤单确认"),
                                             MessageButtons::YesNo,
                                             MessageIcon::Question) == MessageResult::Yes;
}

void AgentEntrustMonitor::RefreshActivePage() {
    QWidget* page = controls_.pgczx->currentWidget();
    if (page == controls_.tsEntrust) {
        // The hint holds the position of the next page. It belongs to the old list, so it is
        // emptied before the new query, and Down on the last row cannot continue from a stale
        // position.
        ControlTag::setHint(controls_.AdvGridEntrust, QString());
        if (!requests_.TradeLinkDown())
            moves_.QueryAgentEntrusts("99999999");
    } else if (page == controls_.tsQuery) {
        moves_.RequestQueryRefresh();
    } else if (page == controls_.tsPreEntrust) {
        parkedPage_.LoadCombinePreEntrusts();
    }
}

void AgentEntrustMonitor::RequestEntrustDetails(const std::string& batch,
                                                const std::string& position,
                                                const std::string& statusFilter) {
    // The packing function refers to the parameters by reference, so it has to run before
    // SendRequest returns. The cancel requests below depend on the same rule.
    requests_.SendRequest(ServerFunction::QueryEntrustDetails, 0,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackEntrustDetails(packer, source, batch, position,
                                                               statusFilter);
                          });
}

void AgentEntrustMonitor::RequestEntrustDetails(int batchNo) {
    RequestEntrustDetails(std::to_string(batchNo), "99999999", std::string());
}

// Renews the query page's entrust list only while another sub-page is in front, and only when the
// page is set to exactly this account. No client, the choice of all clients or a different account
// ends it without a request.
void AgentEntrustMonitor::RequestClientEntrusts(const std::string& fundAccount) {
    if (controls_.pgcQuery->currentIndex() == AgentQueryPage::EntrustPage)
        return;
    const QString client = queryPage_.QueryClient();
    if (client.isEmpty() || queryPage_.AllClientsChosen() || client.toStdString() != fundAccount)
        return;
    queryPage_.QueryEntrusts(fundAccount, queryPage_.ClientPassword(client), std::string(),
                             std::string(), "99999999");
    ControlTag::setHint(controls_.AdvGridQryEntrust, QString());
}

void AgentEntrustMonitor::ShowDetailOf(int row) {
    StringGrid& details = *controls_.AdvGridEntrustDetail;
    const QString batch = Cell(*controls_.AdvGridEntrust, "BatchNo", row);
    // The label changes at once while the rows follow with the answer. The hint is emptied because
    // its position belonged to the batch shown before. A row without a batch number clears grid
    // and label and sends nothing.
    if (!batch.isEmpty()) {
        RequestEntrustDetails(batch.toStdString(), "99999999", std::string());
        ControlTag::setHint(&details, QString());
        lblBatchNo->setText(batch);
    } else {
        TRCCommnGrid::ClearGrid(details);
        lblBatchNo->clear();
    }
}

// Does nothing while the detail panel is switched off or the cursor is on the header, so callers
// can use it after any change of the list.
void AgentEntrustMonitor::RefreshEntrustDetails() {
    const int row = controls_.AdvGridEntrust->currentRow();
    if (controls_.chkShowEntrustDetail->isChecked() && row > 0 &&
        row < controls_.AdvGridEntrust->rowCount())
        ShowDetailOf(row);
}

void AgentEntrustMonitor::chkShowEntrustDetailClick() {
    controls_.pnlEntrustDetail->setVisible(controls_.chkShowEntrustDetail->isChecked());
    RefreshEntrustDetails();
}

void AgentEntrustMonitor::SendBatchCancel(const QString& batch) {
    requests_.SendRequest(ServerFunction::BatchWithdraw, 0,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackGroupCancel(packer, source, batch.toStdString());
                          });
}

void AgentEntrustMonitor::SendEntrustCancel(const QString& entrustNo, const QString& account) {
    // Each cancel carries the password of the client who owns the order, looked up anew for every
    // call.
    const std::string password = model_.ClientPassword(account.toStdString());
    requests_.SendRequest(ServerFunction::WithdrawEntrust, 1,
                          [&](TBizPacker& packer, const AgentRequestSource& source) {
                              TPreParePack::PackCancel(packer, source, entrustNo.toStdString(),
                                                       account.toStdString(), password);
                          });
}

// A plain click makes the row the whole selection, and Ctrl adds or removes it. On a blank row a
// plain click empties the selection, while Ctrl leaves it alone.
void AgentEntrustMonitor::SelectClick(StringGrid& grid, QStringList& keys, int row, bool ctrl) {
    if (row < 1)
        return;
    const QString key = RowKey(grid, row);
    const bool empty = key.isEmpty() || key == QLatin1String(",");
    if (ctrl) {
        if (empty)
            return;
        if (keys.contains(key))
            keys.removeAll(key);
        else
            keys.append(key);
        // Ctrl changes the mark of this one row. A plain click may unmark rows anywhere in the
        // grid, so that branch repaints the whole view.
        grid.repaintRow(row);
    } else {
        keys.clear();
        if (!empty)
            keys.append(key);
        grid.viewport()->update();
    }
}

void AgentEntrustMonitor::AdvGridEntrustClickCell(int row, bool ctrl) {
    SelectClick(*controls_.AdvGridEntrust, selectedBatches_, row, ctrl);
    // The chosen orders belonged to the batch shown until now. A click on the header changes
    // neither list.
    if (row > 0)
        selectedDetails_.clear();
}

void AgentEntrustMonitor::AdvGridEntrustDetailClickCell(int row, bool ctrl) {
    SelectClick(*controls_.AdvGridEntrustDetail, selectedDetails_, row, ctrl);
}

void AgentEntrustMonitor::AdvGridEntrustRightClickCell(int row) {
    if (row < 1)
        return;
    // Remembers which grid a cancel from the menu is meant for; mniNWithDrawClick reads it.
    detailGridActive_ = false;
    const QString key = RowKey(*controls_.AdvGridEntrust, row);
    // A right click inside a selection of several batches keeps them all for the menu. Outside it,
    // the clicked row becomes the only one selected.
    if (!selectedBatches_.contains(key)) {
        selectedBatches_.clear();
        if (!key.isEmpty())
            selectedBatches_.append(key);
        controls_.AdvGridEntrust->viewport()->update();
    }
    selectedDetails_.clear();
}

void AgentEntrustMonitor::AdvGridEntrustDetailRightClickCell(int row) {
    if (row < 1)
        return;
    detailGridActive_ = true;
    const QString key = RowKey(*controls_.AdvGridEntrustDetail, row);
    // The same rule as in the batch grid, with "," as the key of a blank row.
    if (!selectedDetails_.contains(key)) {
        selectedDetails_.clear();
        if (key != QLatin1String(","))
            selectedDetails_.append(key);
        controls_.AdvGridEntrustDetail->viewport()->update();
    }
}

// Lets the selection follow the cursor. A row that is already selected leaves a larger selection
// whole; any other row replaces it. In the batch grid the details follow too, which costs one
// request per row while the panel is shown.
void AgentEntrustMonitor::RowChanging(StringGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount())
        return;
    const bool batch = &grid == controls_.AdvGridEntrust;
    QStringList& keys = batch ? selectedBatches_ : selectedDetails_;
    const QString key = RowKey(grid, row);
    if (!keys.contains(key)) {
        keys.clear();
        if (!key.isEmpty() && key != QLatin1String(","))
            keys.append(key);
        grid.viewport()->update();
    }
    if (batch && controls_.chkShowEntrustDetail->isChecked())
        ShowDetailOf(row);
}

bool AgentEntrustMonitor::eventFilter(QObject* watched, QEvent* event) {
    // A popup menu opening over the grid leaves the grid the one the user works in, so
    // the menu keeps the entries it opened with.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The cast holds because the filter is installed on StringGrid objects only: the batch,
        // detail and query grids.
        auto& grid = *static_cast<StringGrid*>(watched);
        const bool in = event->type() == QEvent::FocusIn;
        GridFocusChanged(grid, in);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Arriving by Tab brings no click that would choose a row. Keys of vanished rows are
        // dropped first, and if none remain the row under the cursor is chosen, at least row 1
        // since row 0 is the header. The query grid is left out because neither list belongs to
        // it.
        if (in && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
            &grid != controls_.AdvGridQryEntrust) {
            QStringList& keys =
                &grid == controls_.AdvGridEntrust ? selectedBatches_ : selectedDetails_;
            PruneSelection(grid, keys);
            if (keys.isEmpty())
                ChooseRowUnderCursor(grid, std::max(1, grid.currentRow()));
        }
    }
    return QObject::eventFilter(watched, event);
}

void AgentEntrustMonitor::FocusBatchGrid() {
    StringGrid& grid = *controls_.AdvGridEntrust;
    if (!grid.isVisible() || !grid.isEnabled())
        return;
    // This focus reason is not a Tab reason, so eventFilter does not choose a row as well; the
    // next call does it, starting from row 1.
    grid.setFocus(Qt::ShortcutFocusReason);
    ChooseRowUnderCursor(grid, 1);
}

void AgentEntrustMonitor::ChooseRowUnderCursor(StringGrid& grid, int row) {
    const int before = grid.currentRow();
    grid.setCurrentCell(std::max(0, grid.currentColumn()), row);
    // The grid tells a row it moved to by itself; the row it stood on is chosen here.
    if (grid.currentRow() == before)
        RowChanging(grid, row);
    // No key after the choice means there is no data in that row yet. The grid is then remembered,
    // and OnAgentEntrusts or OnEntrustDetails repeats the choice once rows have come in, provided
    // the grid still has the focus. A choice that succeeds ends the waiting.
    const QStringList& keys =
        &grid == controls_.AdvGridEntrust ? selectedBatches_ : selectedDetails_;
    cursorWaits_ = keys.isEmpty() ? &grid : nullptr;
}

void AgentEntrustMonitor::GridFocusChanged(StringGrid& grid, bool in) {
    if (&grid == controls_.AdvGridQryEntrust)
        return;
    // Between the two grids the old one loses the focus before the new one gets it, so the entries
    // are hidden and then shown again.
    for (QAction* action :
         {controls_.mniNGridStyle, controls_.mniNCancelModi, controls_.mniNWithDraw})
        action->setVisible(in);
    const bool detail = &grid == controls_.AdvGridEntrustDetail;
    if (!in) {
        if (detail)
            detailGridActive_ = false;
        return;
    }
    detailGridActive_ = detail;
    StringGrid& batches = *controls_.AdvGridEntrust;
    // The detail grid shows the orders of the batch under the cursor, so on entering it the batch
    // selection shrinks to that batch. A current row without a batch number would leave an empty
    // key, which is removed at once.
    if (detail && !Cell(batches, "BatchNo", 1).isEmpty()) {
        selectedBatches_ = QStringList{RowKey(batches, batches.currentRow())};
        selectedBatches_.removeAll(QString());
        batches.viewport()->update();
    }
}

bool AgentEntrustMonitor::AdvGridEntrustDetailKeyDown(StringGrid& grid, int key) {
    if (controls_.pgczx->currentWidget() != controls_.tsEntrust)
        return false;
    const int row = grid.currentRow();
    const int last = grid.rowCount() - 1;
    // Rows that fit the view, measured by the height of the header row: 300 pixels at 20 each make
    // 15. Both limits of 1 matter, one against division by zero, the other so that a page key
    // moves at least one row.
    const int page = std::max(1, grid.viewport()->height() / std::max(1, grid.rowHeight(0)));
    // Down on the last row loads the next page when the grid has one.
    if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && row > 0 && grid.rowCount() == row + 1) {
        // An empty hint means there is no position to continue from, and then nothing is
        // requested.
        const QString position = ControlTag::hint(&grid).trimmed();
        if (!position.isEmpty()) {
            if (&grid == controls_.AdvGridEntrustDetail) {
                const StringGrid& batches = *controls_.AdvGridEntrust;
                RequestEntrustDetails(Cell(batches, "BatchNo", batches.currentRow()).toStdString(),
                                      position.toStdString(), std::string());
            } else {
                moves_.QueryAgentEntrusts(position.toStdString());
            }
        }
    }
    // Works out the row the grid is about to move to, so that the selection is there already. The
    // target is held within the data rows: with rows 1 to 4, PageDown from row 3 gives 4. Left and
    // Right count as Up and Down.
    int target = -1;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        target = std::max(1, row - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        target = std::min(last, row + 1);
        break;
    case Qt::Key_PageUp:
        target = std::max(1, row - page);
        break;
    case Qt::Key_PageDown:
        target = std::min(last, row + page);
        break;
    default:
        return false;
    }
    // In a grid with nothing but its header the target can be 0. Its key is blank, so the
    // selection ends up empty.
    if (detailGridActive_) {
        const QString detailKey = RowKey(*controls_.AdvGridEntrustDetail, target);
        selectedDetails_.clear();
        if (detailKey != QLatin1String(","))
            selectedDetails_.append(detailKey);
        controls_.AdvGridEntrustDetail->viewport()->update();
    } else {
        const QString batch = RowKey(*controls_.AdvGridEntrust, target);
        selectedBatches_.clear();
        if (!batch.isEmpty())
            selectedBatches_.append(batch);
        controls_.AdvGridEntrust->viewport()->update();
    }
    return false; // the grid moves its current row itself
}

void AgentEntrustMonitor::AdvGridEntrustDblClickCell(int row) {
    if (row < 1)
        return;
    StringGrid& grid = *controls_.AdvGridEntrust;
    const QString batch = RowKey(grid, row);
    // The selection is narrowed to this batch before any check, so it stays that way even if the
    // cancel is declined.
    selectedBatches_.clear();
    if (!batch.isEmpty())
        selectedBatches_.append(batch);
    grid.viewport()->update();
    selectedDetails_.clear();
    if (batch.isEmpty() || LinkDown())
        return;
    if (options_.TradeSettings().DlClickWithDrawShowMessageBox &&
        MessageBoxService::current().show(&window_, Tr("确实要撤消该笔委托吗？"), Tr("撤单确认"),
                                          MessageButtons::YesNo,
                                          MessageIcon::Question) != MessageResult::Yes)
        return;
    // Asked a second time because the link may have dropped, or fills may have come in, while the
    // confirmation box was open.
    if (LinkDown() || BatchFinished(row))
        return;
    SendBatchCancel(batch);
    if (options_.FillEntrust())
        FillEntryFromBatchRow(row);
    HostLog((Tr("代理委托撤单") + "|" + Tr("撤单批号") + Tr("：") + batch).toStdString(), 0);
}

void AgentEntrustMonitor::AdvGridEntrustDetailDblClickCell(StringGrid& grid, int row) {
    if (row < 1)
        return;
    // The query page keeps its own selection, and its keys have no account part. The remaining
    // steps are the same for both grids.
    const bool query = &grid == controls_.AdvGridQryEntrust;
    QStringList& keys = query ? SelectedQueryEntrusts() : selectedDetails_;
    const QString key = RowKey(grid, row);
    keys.clear();
    if (!key.isEmpty() && key != QLatin1String(","))
        keys.append(key);
    grid.viewport()->update();
    const QString entrustNo = Cell(grid, "EntrustNo", row);
    if (entrustNo.isEmpty())
        return;
    const QString status = Cell(grid, "Status", row);
    // Checked before the link and the question, so the user learns the real reason first.
    if (!Cancellable(status)) {
        MonitorBox(&window_, Fill(Tr("该笔委托状态为[%s],不可撤单！"), {status}), "撤单提示");
        return;
    }
    if (LinkDown())
        return;
    if (options_.TradeSettings().DlClickWithDrawShowMessageBox &&
        MessageBoxService::current().show(&window_, Tr("确实要撤消该笔委托吗？"), Tr("撤单确认"),
                                          MessageButtons::YesNo,
                                          MessageIcon::Question) != MessageResult::Yes)
        return;
    if (LinkDown())
        return;
    SendEntrustCancel(entrustNo, Cell(grid, "FundAccount", row));
    // The order is only registered here, whereas a batch cancel fills the entry panel at once from
    // its row.
    if (options_.FillEntrust())
        RegisterFillAfterCancel(grid, entrustNo);
    HostLog((Tr("委托撤单") + Tr("，") + Tr("委托号") + Tr("：") + entrustNo).toStdString(), 0);
}

void AgentEntrustMonitor::CancelEntrustsOf(StringGrid& grid, QStringList& keys) {
    // Vanished rows go first, so the question is not asked for a selection that no longer exists.
    PruneSelection(grid, keys);
    if (!ConfirmCancelSelection(keys) || LinkDown())
        return;
    for (const QString& key : keys) {
        const int row = RowOf(grid, key);
        // Orders that can no longer be cancelled are passed over without a message, and the rest
        // are still sent.
        if (row < 0 || !Cancellable(Cell(grid, "Status", row)))
            continue;
        const QString entrustNo = Cell(grid, "EntrustNo", row);
        const QString account = Cell(grid, "FundAccount", row);
        SendEntrustCancel(entrustNo, account);
        HostLog((Tr("代理委托撤单") + Tr("，") + Tr("客户账号") + ":" + account + "," +
                 Tr("委托号") + Tr("：") + entrustNo)
                    .toStdString(),
                0);
    }
    if (keys.size() == 1 && options_.FillEntrust())
        RegisterFillAfterCancel(grid, Cell(grid, "EntrustNo", RowOf(grid, keys.front())));
}

// Expects keys that have been pruned already, as mniNWithDrawClick does. Finished batches are
// skipped silently, and the others each get their own request.
void AgentEntrustMonitor::CancelBatchesOf(const QStringList& keys) {
    StringGrid& grid = *controls_.AdvGridEntrust;
    if (!ConfirmCancelSelection(keys) || LinkDown())
        return;
    for (const QString& batch : keys) {
        const int row = RowOf(grid, batch);
        if (row < 0 || BatchFinished(row))
            continue;
        SendBatchCancel(batch);
        HostLog((Tr("代理委托撤单") + "|" + Tr("撤单批号") + Tr("：") + batch).toStdString(), 0);
    }
    // The entry panel can take one batch, so it is filled only when a single key was selected.
    if (keys.size() == 1 && options_.FillEntrust())
        FillEntryFromBatchRow(RowOf(grid, keys.front()));
}

void AgentEntrustMonitor::mniNWithDrawClick() {
    if (!panels_.EntryPanelInOwnPlace() || LinkDown())
        return;
    QWidget* page = controls_.pgczx->currentWidget();
    // The page in front decides first, then the detail grid if it was the last one used. In any
    // other case the batch selection is cancelled. Each branch asks for the link again after the
    // user has confirmed.
    if (page == controls_.tsQuery && moves_.QuerySubPage() == 0) {
        CancelEntrustsOf(*controls_.AdvGridQryEntrust, SelectedQueryEntrusts());
    } else if (page == controls_.tsEntrust && detailGridActive_) {
        CancelEntrustsOf(*controls_.AdvGridEntrustDetail, selectedDetails_);
    } else {
        PruneSelection(*controls_.AdvGridEntrust, selectedBatches_);
        CancelBatchesOf(selectedBatches_);
    }
}

void AgentEntrustMonitor::pmLinkEntrustPopup() {
    AgentWindowControls& w = controls_;
    QWidget* owner = panels_.PopupComponent();
    const QString name = owner ? owner->objectName() : QString();
    if (owner == w.AdvGridEntrust || owner == w.AdvGridEntrustDetail ||
        owner == w.AdvGridQryEntrust) {
        w.mniNWithDraw->setVisible(true);
        w.mniNGridStyle->setVisible(true);
        if (owner != w.AdvGridQryEntrust)
            w.mniNCancelModi->setVisible(true);
    } else {
        w.mniNWithDraw->setVisible(false);
        w.mniNCancelModi->setVisible(false);
    }
    // The decision rests on object names: a grid whose name lacks "AdvGrid" loses its style and
    // export entries. A popup without an owner has an empty name and is treated the same way.
    if (!name.contains(QLatin1String("AdvGrid"))) {
        w.mniNGridStyle->setVisible(false);
        w.mniNExportData->setVisible(false);
    }
    // These entries act on holdings. They are only ever hidden here, so this method does not bring
    // them back for a holdings grid.
    if (!name.contains(QLatin1String("AdvGridQueryHold"))) {
        for (QAction* action : {w.mniQuickDrop, w.mniLockHold, w.mniDropOpen, w.mniQuickDropOpen})
            action->setVisible(false);
    }
}

void AgentEntrustMonitor::FillEntryFromBatchRow(int row) {
    const StringGrid& grid = *controls_.AdvGridEntrust;
    // Catches the -1 that RowOf gives for a key whose row is gone.
    if (row < 1)
        return;
    AgentEntryFill fill;
    const QString group = Cell(grid, "GrioupName", row);
    // A group of "-" marks a batch that belongs to one account. The batch row does not name that
    // account here, so it is read from the first order in the detail grid.
    fill.singleAccount = group == QLatin1String("-");
    fill.groupText =
        fill.singleAccount ? Cell(*controls_.AdvGridEntrustDetail, "FundAccount", 1) : group;
    fill.contractCode = Cell(grid, "EntrustCode", row);
    fill.lots = Cell(grid, "EntrustAmount", row);
    fill.buy = Cell(grid, "EntrustBS", row) == Tr("买入");
    const QString kp = Cell(grid, "EntrustKP", row);
    // The whole translated term has to match, so "平今仓" gives "4" and is not mistaken for "平仓",
    // which gives "2". Any other text leaves the field empty.
    fill.openClose = kp == Tr("开仓")     ? "1"
                     : kp == Tr("平仓")   ? "2"
                     : kp == Tr("平今仓") ? "4"
                                          : "";
    panels_.FillOrderEntry(fill);
}

void AgentEntrustMonitor::FillEntryAfterCancel(const CancelledOrderFill& cancelled) {
    AgentEntryFill fill;
    fill.singleAccount = true;
    fill.groupText = QString::fromStdString(cancelled.fundAccount);
    fill.contractCode = QString::fromStdString(cancelled.contractCode);
    fill.lots = QString::number(cancelled.lots);
    fill.buy = cancelled.buy;
    fill.openClose = QString::fromStdString(cancelled.openClose);
    panels_.FillOrderEntry(fill);
}

void AgentEntrustMonitor::RegisterFillAfterCancel(const StringGrid& grid,
                                                  const QString& entrustNo) {
    // Looked up by order number because the query grid's keys do not contain the account. It stays
    // empty when no row has the number.
    QString account;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (Cell(grid, "EntrustNo", row) == entrustNo) {
            account = Cell(grid, "FundAccount", row);
            break;
        }
    }
    bool ok = false;
    const int number = entrustNo.toInt(&ok);
    // An order number that does not fit an int is recorded as 0.
    PendingReplaceOrder record = AgentPendingOrders::MakeRecord(5, Ticks(), ok ? number : 0);
    FixedText::write(record.fundAccount, account.toStdString());
    pending_.Add(record);
}

void AgentEntrustMonitor::OnAgentEntrusts(TBizUnpacker& reader, int returnCode) {
    StringGrid& grid = *controls_.AdvGridEntrust;
    // A failed query is reported and nothing more; the grid keeps the rows it had.
    if (returnCode != 0) {
        reports_.ReportOutcome(ServerFunction::QueryAgentEntrusts, reader, returnCode);
        return;
    }
    grids_.FillAgentEntrusts(grid, reader);
    // Hiding comes before the steps below because it changes which batch lies under the cursor.
    // The selection and the details must follow the rows that remain.
    grids_.HideFinishedEntrusts(grid, chkHideWithDrw->isChecked(), chkHideBusin->isChecked());
    reports_.ReportOutcome(ServerFunction::QueryAgentEntrusts, reader, returnCode);
    // Completes a choice that ChooseRowUnderCursor could not make while the grid was empty. If the
    // user has moved on to another control, the selection is not touched.
    if (cursorWaits_ == &grid && grid.hasFocus())
        ChooseRowUnderCursor(grid, std::max(1, grid.currentRow()));
    MarkBatchUnderCursor();
    RefreshEntrustDetails();
}

void AgentEntrustMonitor::MarkBatchUnderCursor() {
    // A new batch comes in on top and the rows move under the cursor, whose batch the details
    // then show: the one batch marked goes with it, or the mark and the details part.
    // Batches chosen with Ctrl stay chosen.
    StringGrid& grid = *controls_.AdvGridEntrust;
    const int row = grid.currentRow();
    if (selectedBatches_.size() != 1 || row < 1 || row >= grid.rowCount())
        return;
    const QString key = RowKey(grid, row);
    if (key.isEmpty() || selectedBatches_.front() == key)
        return;
    // With batch 12 selected in row 1 and the cursor there, a new batch 13 on top puts 13 under
    // the cursor, and the selection becomes 13.
    selectedBatches_ = QStringList{key};
    grid.viewport()->update();
}

void AgentEntrustMonitor::MatchEntrustList(TBizUnpacker& reader, const std::string& askedAccount) {
    // Converted once, so both follow-ups compare the same rows and neither depends on where the
    // other left the reader.
    const std::vector<PendingListRow> rows = ListRows(reader, askedAccount);
    pending_.MatchReverseOrders(rows);
    pending_.OnListAnswer(rows);
}

void AgentEntrustMonitor::OnEntrustDetails(TBizUnpacker& reader, int returnCode) {
    if (returnCode != 0) {
        // While the batch dialog is open the failed query may be its own, so the count below the
        // grid is not reset.
        if (!batchDialog_)
            controls_.lblDetailcount->setText(QStringLiteral("0"));
        reports_.ReportOutcome(ServerFunction::QueryEntrustDetails, reader, returnCode);
        return;
    }
    // Stands before the dialog branches so that pending orders are matched whoever asked for the
    // list. It also leaves the reader on the first row for what follows.
    MatchEntrustList(reader);
    // While the batch replace dialog shows, the batch's cancellable entrusts are its own.
    if (batchDialog_ && batchDialog_->isVisible()) {
        batchDialog_->LoadDetails(reader);
        return;
    }
    // Unlike the batch dialog, this one only takes its values from the answer, and the grid is
    // filled as usual.
    if (singleDialog_ && singleDialog_->isVisible())
        singleDialog_->UpdateFromDetails(reader);
    StringGrid& details = *controls_.AdvGridEntrustDetail;
    grids_.FillEntrustDetails(details, reader);
    reports_.ReportOutcome(ServerFunction::QueryEntrustDetails, reader, returnCode);
    if (cursorWaits_ == &details && details.hasFocus())
        ChooseRowUnderCursor(details, std::max(1, details.currentRow()));
}

void AgentEntrustMonitor::OnCancel(TBizUnpacker& reader, int returnCode) {
    if (returnCode == 0) {
        HostLog(Tr("委托撤单指令已发出！").toStdString(), 1);
        RefreshActivePage();
        notices_.PlayStatusSound('3');
        return;
    }
    // An error code together with a positive row count is still logged as sent. Only without rows
    // is the cancel logged as failed, with the server's text.
    TBizField* rows = reader.GetField(std::string_view("rowcount"));
    if (rows && rows->AsInteger() > 0)
        HostLog(Tr("委托撤单指令已发出！").toStdString(), 1);
    else
        HostLog((Tr("委托撤单失败：") + AnswerText::ErrorText(reader)).toStdString(), -1);
}

void AgentEntrustMonitor::OnBatchCancel(TBizUnpacker& reader, int returnCode) {
    if (returnCode != 0) {
        HostLog((Tr("代理委托撤单失败：") + AnswerText::ErrorText(reader)).toStdString(), -1);
        return;
    }
    RefreshActivePage();
    HostLog(Tr("代理委托撤单返回成功！").toStdString(), 1);
    // Asks for the orders right away and does not wait for the new batch list to arrive.
    RefreshEntrustDetails();
    notices_.PlayStatusSound('3');
}

void AgentEntrustMonitor::OnReplaceOrder(TBizUnpacker& reader, int returnCode, int marker) {
    // Failures go to pending_ as well, with their error text; success passes an empty text. The
    // marker travels through unchanged.
    pending_.OnReplaceOrderAnswer(marker, returnCode,
                                  returnCode == 0 ? std::string()
                                                  : AnswerText::ErrorText(reader).toStdString(),
                                  AnswerText::TrimmedField(reader, "batch_no"),
                                  AnswerText::TrimmedField(reader, "entrust_no"));
    if (returnCode != 0)
        notices_.PlayStatusSound('9');
    // Also done after a failure, since the cancel that came before may already have changed the
    // list.
    RefreshActivePage();
}

void AgentEntrustMonitor::OnBatchReplace(TBizUnpacker& reader, int returnCode) {
    const std::string text =
        AgentAnswerReports::OutcomeText(ServerFunction::BatchReplace, reader, returnCode);
    // A failure is logged and nothing is refreshed.
    HostLog(text, returnCode == 0 ? 1 : -1);
    if (returnCode != 0)
        return;
    RefreshActivePage();
    RefreshEntrustDetails();
}

void AgentEntrustMonitor::tmrSystemTimer() {
    // Stopped during the check because a failure can open a message box, and its event loop would
    // otherwise let the timer enter the check again. The restart grants a full interval after the
    // check has ended.
    controls_.tmrSystem->stop();
    try {
        pending_.CheckPendingOrders(Ticks());
    } catch (const std::exception&) {
        // The timer runs again whatever the check met.
    }
    controls_.tmrSystem->start();
}

void AgentEntrustMonitor::SendReplaceOrder(const OrderInput& order, int batchNo, int oldEntrustNo) {
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    TPreParePack::PackOrder(*packer, requests_.RequestSource(), order, std::to_string(batchNo));
    // Zero-initialised, so members that are not assigned below reach the host as zero.
    PluginReplaceRequest request{};
    // The request only points into the packer's buffer, so the packer has to live until Send has
    // returned.
    request.Packet = packer->GetBuffer();
    request.PacketLength = static_cast<std::int32_t>(packer->GetLength());
    request.ReplacedEntrustNo = oldEntrustNo;
    QString purpose = Tr("撤单改价的新委托") + QLatin1Char('[') + Tr("资金帐号") +
                      QLatin1Char(':') +
                      QString::fromStdString(FixedText::readTrimmed(order.fund_account));
    // A batch number of 0 or less is left out of the text. With one, it reads like
    // "撤单改价的新委托[资金帐号:1001 委托批号:12]".
    if (batchNo > 0)
        purpose += QLatin1Char(' ') + TransText(QStringLiteral("委托批号"), '2') +
                   QLatin1Char(':') + QString::number(batchNo);
    // The purpose text goes to the host ahead of the order it describes.
    requests_.SendHostText(PluginService::OrderPurpose, (purpose + QLatin1Char(']')).toStdString());
    host_.Send(&request, sizeof request, ServerFunction::ReplaceEntrust, 1);
}

void AgentEntrustMonitor::SendReverseOpenOrder(const PendingReplaceOrder& record) {
    orders_.SendReverseOpenOrder(record);
}

void AgentEntrustMonitor::HostLog(const std::string& text, int flag) {
    notices_.HostLog(text, flag);
}

void AgentEntrustMonitor::ShowReplaceFailure(const std::string& text) {
    MessageBoxService::current().show(&window_, QString::fromStdString(text), Tr("撤单改价"),
                                      MessageButtons::Ok, MessageIcon::Error);
}

void AgentEntrustMonitor::ShowBatchSummary(const std::string& text) {
    notices_.ShowFloatingMessage(QString::fromStdString(text), Tr("操作提示"), 0);
}

std::string AgentEntrustMonitor::ClientName(const std::string& fundAccount) const {
    return TToolKit::GetSubField(model_.ClientNameAndCheck(fundAccount), 0, ';');
}

// Turns a displayed status back into its code, so "部成" gives '7'. Whole terms are compared, which
// keeps "已报待撤" apart from "已报", and an unknown text gives '\0'.
char AgentEntrustMonitor::StatusCodeOfText(const QString& status) {
    static const std::pair<const char*, char> codes[] = {
        {"未报", '0'}, {"待报", '1'}, {"已报", '2'},     {"已报待撤", '3'}, {"部成待撤", '4'},
        {"部撤", '5'}, {"已撤", '6'}, {"部成", '7'},     {"已成", '8'},     {"废单", '9'},
        {"正报", 'C'}, {"撤废", 'D'}, {"单腿成交", 'G'}, {"待确认", 'W'}};
    const QString trimmed = status.trimmed();
    for (const auto& [text, code] : codes)
        if (trimmed == StatusWord(text))
            return code;
    return '\0';
}

int AgentEntrustMonitor::Exec(QDialog& dialog) {
    // When ExecDialog is set, it runs in place of the modal loop, and its return value counts as
    // the result of the dialog.
    return ExecDialog ? ExecDialog(dialog) : dialog.exec();
}

void AgentEntrustMonitor::CheckContract(const std::string& code, const std::string& account,
                                        const std::string& password) {
    requests_.CheckContract(ContractCheckOwners::Owner::ReplaceDialog, code, account, password);
}

// Each pointer is set only while its dialog runs, so this is also the test for whether a contract
// answer will be taken here.
bool AgentEntrustMonitor::ReplaceDialogOpen() const {
    return batchDialog_ || singleDialog_;
}

// Returns true when an open replace dialog has taken the limits, and false when the answer is not
// meant for this class.
bool AgentEntrustMonitor::OnContractAnswer(TBizUnpacker& reader) {
    if (batchDialog_) {
        batchDialog_->ShowLimits(ReplaceLimitsOf(reader));
        return true;
    }
    if (singleDialog_) {
        singleDialog_->ShowLimits(ReplaceLimitsOf(reader));
        return true;
    }
    return false;
}

void AgentEntrustMonitor::mniNCancelModiClick() {
    if (!panels_.EntryPanelInOwnPlace())
        return;
    // One replacement at a time: as long as pending_ holds anything, a new one is refused.
    if (!pending_.Empty()) {
        notices_.ShowFloatingMessage(Tr("上一次撤单改价未完成,请稍候再试!"), Tr("撤单改价"), 0);
        return;
    }
    // Reached only with nothing pending, so no running replacement loses its results.
    pending_.ClearResults();
    QWidget* owner = panels_.PopupComponent();
    if (!owner)
        return;
    // Any owner other than the batch grid is handled as the detail grid up to here; the last test
    // of the method then turns away an owner that is neither.
    const bool batch = owner == controls_.AdvGridEntrust;
    StringGrid& grid = batch ? *controls_.AdvGridEntrust : *controls_.AdvGridEntrustDetail;
    QStringList& keys = batch ? selectedBatches_ : selectedDetails_;
    PruneSelection(grid, keys);
    if (keys.isEmpty())
        return;
    // Counted after pruning, so keys of vanished rows do not make a single choice look like
    // several.
    if (keys.size() > 1) {
        MonitorBox(&window_, Tr("每次只能对单笔委托撤单改价！"), "操作提示");
        return;
    }
    const int row = RowOf(grid, keys.front());
    if (row < 0 || LinkDown())
        return;
    if (batch)
        ReplaceBatch(row);
    else if (owner == controls_.AdvGridEntrustDetail)
        ReplaceEntrust(row);
}

void AgentEntrustMonitor::ReplaceBatch(int row) {
    const StringGrid& grid = *controls_.AdvGridEntrust;
    const QString batch = Cell(grid, "BatchNo", row);
    if (batch.isEmpty())
        return;
    // The grid shows the lots left after cancels: a batch whose fills cover them while some
    // lots were cancelled has nothing left to move.
    const double left = Cell(grid, "EntrustAmount", row).toDouble();
    const double filled = Cell(grid, "BusinessAmount", row).toDouble();
    const double cancelled = Cell(grid, "CancelAmount", row).toDouble();
    // For a batch of 10 with 4 cancelled the grid shows 6; once 6 are filled the replacement is
    // refused.
    if (filled > 0 && cancelled > 0 && filled >= left) {
        MonitorBox(&window_, Tr("该笔代理委托当前状态不可撤单！"), "撤单提示");
        return;
    }
    TfrmModiPrice::Order order;
    bool ok = false;
    order.batchNo = batch.toInt(&ok);
    if (!ok)
        order.batchNo = -1;
    order.code = Cell(grid, "EntrustCode", row).left(7).toStdString();
    order.bs = TBusinessToolKit::BsCode(Cell(grid, "EntrustBS", row).toStdString());
    order.kp = TBusinessToolKit::KpCode(Cell(grid, "EntrustKP", row).toStdString());
    order.price = Cell(grid, "EntrustPrice", row).left(16).toStdString();
    order.lots = Cell(grid, "EntrustAmount", row).left(10).toStdString();
    order.hedge = TBusinessToolKit::HedgeCode(Cell(grid, "HedgeType", row).toStdString());
    const QString type = Cell(grid, "EntrustType", row);
    const int groupNo = Cell(grid, "GroupNo", row).toInt(&ok);
    // Only batches placed for a group carry a group number and an order type. For any other type
    // the order keeps its defaults. A group number that cannot be read becomes -1.
    if (type == Tr("按基数下单") || type == Tr("按总数下单")) {
        order.groupNo = ok ? groupNo : -1;
        order.orderType = type == Tr("按基数下单") ? 1 : 2;
    }
    TfrmModiPrice dialog(&window_, model_, order);
    // Set before the requests below go out, so their answers find the dialog: OnContractAnswer
    // passes it the limits, OnEntrustDetails the orders. It points to a local object and has to be
    // reset as soon as Exec returns.
    batchDialog_ = &dialog;
    const AgentTradeSettings& settings = options_.TradeSettings();
    dialog.showDetail = settings.ModiShowDetail;
    dialog.marketToLimit = settings.ShfeMOrderToHLPrice;
    dialog.withdrawOnlyPrice = options_.WithdrawOnlyPrice();
    dialog.linkDown = [this] { return LinkDown(); };
    // The batch number is captured by value, and the filter is the same one the first request
    // uses, so a refresh loads the same kind of list.
    dialog.refresh = [this, batch] {
        RequestEntrustDetails(batch.toStdString(), "99999999", "027-");
    };
    // Limits are asked under the agent's own account, since a batch may hold orders of several
    // clients.
    CheckContract(order.code, requests_.RequestSource().agentAccount,
                  requests_.RequestSource().agentPassword);
    RequestEntrustDetails(batch.toStdString(), "99999999", "027-");
    const int result = Exec(dialog);
    // Saved before the result is looked at, so the choice is kept even if the dialog was
    // cancelled.
    options_.SaveModiShowDetail(dialog.chkShowDetail->isChecked());
    batchDialog_ = nullptr;
    if (result != QDialog::Accepted)
        return;
    // Refers to data inside the dialog, which is why the dialog object has to stay alive until the
    // sending loop is done.
    const std::vector<PendingReplaceOrder>& details = dialog.ReplaceDetails();
    const QString price = dialog.TypedPrice();
    if (details.empty())
        return;
    QString line = Fill(Tr("[代理委托|撤单改价][批号:%d,价格:%s]委托明细中共有%d笔可撤委托:"),
                        {QString::number(order.batchNo), price, QString::number(details.size())});
    for (const PendingReplaceOrder& record : details)
        line += "[" + QString::fromStdString(FixedText::readTrimmed(record.fundAccount)) + ":" +
                QString::number(record.entrustNo) + "]";
    HostLog(line.toStdString(), 0);
    for (const PendingReplaceOrder& record : details) {
        PendingReplaceOrder copy = record;
        // The waiting time of each order starts when its cancel is sent, not when the dialog
        // loaded it.
        copy.start = Ticks();
        FixedText::write(copy.price,
                         ReplaceOrderPrice(price, order.bs, dialog.Limits(), dialog.marketToLimit)
                             .toStdString());
        // Recorded before the cancel goes out, so that the record exists whenever the answer
        // arrives.
        pending_.AddPendingOrder(copy, 0);
        const QString account = QString::fromStdString(FixedText::readTrimmed(copy.fundAccount));
        SendEntrustCancel(QString::number(copy.entrustNo), account);
        HostLog(Fill(Tr("[代理委托|撤单改价]委托撤单,批号:%d,委托号:%d,代理用户:%s"),
                     {QString::number(order.batchNo), QString::number(copy.entrustNo), account})
                    .toStdString(),
                0);
    }
}

void AgentEntrustMonitor::ReplaceEntrust(int row) {
    const StringGrid& grid = *controls_.AdvGridEntrustDetail;
    const StringGrid& batches = *controls_.AdvGridEntrust;
    // The detail grid lists the orders of the batch under the cursor. Contract, side, open or
    // close and hedge type come from that batch row, while account, price and lots come from the
    // order itself.
    const int batchRow = batches.currentRow();
    const QString entrustNo = Cell(grid, "EntrustNo", row);
    if (entrustNo.isEmpty())
        return;
    const QString status = Cell(grid, "Status", row);
    // Narrower than Cancellable: an order in "撤废" can be cancelled again but not replaced.
    if (status != StatusWord("未报") && status != StatusWord("已报") &&
        status != StatusWord("部成")) {
        MonitorBox(&window_, Tr("该笔委托当前状态不可撤单！"), "撤单提示");
        return;
    }
    // Text that is not a whole number, including an empty cell, becomes -1 and so cannot pass for
    // a real 0.
    const auto number = [](const QString& text) {
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? value : -1;
    };
    TfrmNormalModiPrice::Entrust entrust;
    entrust.batchNo = number(Cell(batches, "BatchNo", batchRow));
    entrust.entrustNo = number(entrustNo);
    entrust.account = Cell(grid, "FundAccount", row).toStdString();
    entrust.tradingCode = Cell(grid, "FutuAccount", row).toStdString();
    entrust.code = Cell(batches, "EntrustCode", batchRow).toStdString();
    entrust.bs = TBusinessToolKit::BsCode(Cell(batches, "EntrustBS", batchRow).toStdString());
    entrust.kp = TBusinessToolKit::KpCode(Cell(batches, "EntrustKP", batchRow).toStdString());
    entrust.price = Cell(grid, "EntrustPrice", row).toDouble();
    entrust.lots = number(Cell(grid, "EntrustAmount", row));
    entrust.hedge = TBusinessToolKit::HedgeCode(Cell(batches, "HedgeType", batchRow).toStdString());
    entrust.filled = number(Cell(grid, "RealAmount", row));
    entrust.status = std::string(1, StatusCodeOfText(status));
    const std::string password = model_.ClientPassword(entrust.account);

    TfrmNormalModiPrice dialog(&window_, model_, entrust);
    // Lets answers reach the dialog while it runs; reset right after Exec, because the dialog is a
    // local object.
    singleDialog_ = &dialog;
    dialog.marketToLimit = options_.TradeSettings().ShfeMOrderToHLPrice;
    dialog.withdrawOnlyPrice = options_.WithdrawOnlyPrice();
    dialog.linkDown = [this] { return LinkDown(); };
    CheckContract(entrust.code, entrust.account, password);
    const int result = Exec(dialog);
    singleDialog_ = nullptr;
    if (result != QDialog::Accepted)
        return;
    const QString price = dialog.TypedPrice();
    // Made after the dialog has closed, so the time the user spent in it does not count as
    // waiting. The record copies all values, since neither the dialog nor the grid row needs to
    // exist later.
    PendingReplaceOrder record = AgentPendingOrders::MakeRecord(2, Ticks(), entrust.entrustNo);
    record.batchNo = entrust.batchNo;
    FixedText::write(record.fundAccount, entrust.account);
    FixedText::write(record.password, password);
    FixedText::write(record.contractCode, entrust.code);
    FixedText::write(record.entrustBs, entrust.bs);
    FixedText::write(record.futuresDirection, entrust.kp);
    FixedText::write(
        record.price,
        ReplaceOrderPrice(price, entrust.bs, dialog.Limits(), dialog.marketToLimit).toStdString());
    FixedText::write(record.amount, dialog.NewLots());
    FixedText::write(record.hedgeType, entrust.hedge);
    FixedText::write(record.futuresAccount, entrust.tradingCode);
    // The same order as for a batch: first the record, then the cancel it waits for.
    pending_.AddPendingOrder(record, 1);
    SendEntrustCancel(entrustNo, QString::fromStdString(entrust.account));
    HostLog((Fill(Tr("[撤单改价]委托撤单,委托号:%d,代理用户:%s,价格:%s"),
                  {entrustNo, QString::fromStdString(entrust.account), price}))
                .toStdString(),
            0);
}
