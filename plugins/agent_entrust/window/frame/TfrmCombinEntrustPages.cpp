// The agent window's pages, popup menu, settings and grids.
#include <algorithm>
#include <iterator>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AgentEntrustMonitor.h"
#include "AgentGridLayouts.h"
#include "AgentOrderEntry.h"
#include "AgentPositionOps.h"
#include "AgentQueryPage.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "ControlTag.h"
#include "DropDownComboBox.h"
#include "HiddenShortcutDispatcher.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "ServerFunctions.h"
#include "ShownTabs.h"
#include "StringGrid.h"
#include "TfrmCombinEntrust.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"

namespace {

// Decodes the literal as UTF-8 before looking up its translation; the export messages take both
// their text and their title from here.
QString CombinPagesMessage(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

// The section most trade settings are read from. LoadTradeSettings also reads CombineParam and
// HoldProfitLose, and names those sections itself.
const QString kParam = QStringLiteral("Param");
// Kept untranslated. The box holds the translated text, so LoadTradeSettings has to run this
// through TransText before it can look the item up.
const char* const kOpenDropTodayAndHis = "6 平今+平仓";

// The name is passed to AgentGridLayouts::Build to set up the new grid. The parent owns the grid,
// but adding it to a layout is left to the caller.
StringGrid* MakeGrid(QWidget* parent, const char* name) {
    auto* grid = new StringGrid(parent);
    AgentGridLayouts::Build(*grid, QString::fromLatin1(name));
    return grid;
}

// The label starts empty and goes to the end of the layout, so the order of calls is the order on
// screen. The caller either sets a caption at once or keeps the pointer for a value filled in
// later.
QLabel* MakeLabel(QWidget* parent, const char* name, QBoxLayout* layout) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label);
    return label;
}

} // namespace

// Fills pages and panels that already exist with their grids, totals and buttons. tsEntrust and
// pnlEntrust must already have a box layout, because their layouts are cast to one unchecked.
// BuildPopupMenu and SetUpGrids work on the pointers set here, so this has to run before both.
void TfrmCombinEntrust::BuildPages() {
    // The entrust page: the agent's batches and, beside them, the selected batch's orders.
    auto* splitter = new QSplitter(Qt::Horizontal, tsEntrust);
    splitter->setObjectName(QStringLiteral("splEntrust"));
    AdvGridEntrust = MakeGrid(splitter, "AdvGridEntrust");
    pnlEntrustDetail = new QWidget(splitter);
    pnlEntrustDetail->setObjectName(QStringLiteral("pnlEntrustDetail"));
    auto* detail = new QVBoxLayout(pnlEntrustDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    AdvGridEntrustDetail = MakeGrid(pnlEntrustDetail, "AdvGridEntrustDetail");
    detail->addWidget(AdvGridEntrustDetail, 1);
    // The count and the batch are written as bare values: their captions stand beside them.
    detailTotals = new QHBoxLayout;
    // With no spacing, each value reads straight on from its caption; the gap of 12 further down
    // separates the count from the batch.
    detailTotals->setSpacing(0);
    MakeLabel(pnlEntrustDetail, "lblDetailcountCaption", detailTotals)
        ->setText(QStringLiteral("合计："));
    lblDetailcount = MakeLabel(pnlEntrustDetail, "lblDetailcount", detailTotals);
    detailTotals->addSpacing(12);
    MakeLabel(pnlEntrustDetail, "lblBatchNoCaption", detailTotals)
        ->setText(QStringLiteral("批号："));
    detailTotals->addStretch(1);
    detail->addLayout(detailTotals);
    // The order fixes the indexes, batches 0 and detail 1, which the stretch factors below and the
    // sizes set in SetUpGrids rely on.
    splitter->addWidget(AdvGridEntrust);
    splitter->addWidget(pnlEntrustDetail);
    // The detail keeps its width as the window changes; the batches take the rest.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // Neither side can be dragged shut. The handle stops at a side's minimum width, which
    // SetUpGrids sets for the batches.
    splitter->setChildrenCollapsible(false);
    // The signal comes from moving the handle, not from resizing the window. detailWidth_
    // therefore keeps the width the user chose, even while a narrow window squeezes the detail,
    // and SaveAllGridStyles stores that width.
    connect(splitter, &QSplitter::splitterMoved, this,
            [this] { detailWidth_ = pnlEntrustDetail->width(); });
    static_cast<QBoxLayout*>(tsEntrust->layout())->addWidget(splitter, 1);

    // Finds a query page by its object name and gives it a layout without margins. The name has to
    // match an existing child of pgcQuery, and each page may be passed once, since a widget holds
    // a single layout.
    const auto sheet = [this](const char* name) {
        QWidget* page = pgcQuery->findChild<QWidget*>(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        return std::make_pair(page, layout);
    };
    {
        auto [page, layout] = sheet("tsQueryEntrust");
        AdvGridQryEntrust = MakeGrid(page, "AdvGridQryEntrust");
        layout->addWidget(AdvGridQryEntrust, 1);
        auto* totals = new QHBoxLayout;
        lblcount = MakeLabel(page, "lblcount", totals);
        lblEntrustHand = MakeLabel(page, "lblEntrustHand", totals);
        lblBusinessHand = MakeLabel(page, "lblBusinessHand", totals);
        totals->addStretch(1);
        layout->addLayout(totals);
    }
    {
        auto [page, layout] = sheet("tsQueryBusin");
        AdvGridQueryBusin = MakeGrid(page, "AdvGridQueryBusin");
        layout->addWidget(AdvGridQueryBusin, 1);
        auto* totals = new QHBoxLayout;
        lblTotalBusin = MakeLabel(page, "lblTotalBusin", totals);
        lblZZBusin = MakeLabel(page, "lblZZBusin", totals);
        lblDLBusin = MakeLabel(page, "lblDLBusin", totals);
        lblSHBusin = MakeLabel(page, "lblSHBusin", totals);
        lblZJBusin = MakeLabel(page, "lblZJBusin", totals);
        totals->addStretch(1);
        layout->addLayout(totals);
    }
    {
        auto [page, layout] = sheet("ts6");
        // Made without MakeGrid because this grid has its own builder. It is also absent from
        // StyledGrids, so no saved style is loaded for it.
        AdvGridQueryFund = new StringGrid(page);
        AgentGridLayouts::BuildFundGrid(*AdvGridQueryFund);
        // Fixed at 7 * 20 + 4 = 144 pixels; the holdings grid below has the stretch and takes the
        // height that is left.
        AdvGridQueryFund->setFixedHeight(7 * 20 + 4);
        layout->addWidget(AdvGridQueryFund);
        AdvGridQueryHold = MakeGrid(page, "AdvGridQueryHold");
        layout->addWidget(AdvGridQueryHold, 1);
        auto* operations = new QHBoxLayout;
        // Copied: clang refuses to capture a structured binding.
        const auto button = [&, owner = page](QPushButton*& target, const char* name,
                                              const char* caption) {
            // The target is a reference to the member pointer, so this assignment is what makes
            // the button reachable from ReloadSettings and the rest of the class.
            target = new QPushButton(QString::fromUtf8(caption), owner);
            target->setObjectName(QString::fromLatin1(name));
            // Qt lets a push button inside a dialog answer the Enter key by default. Switching
            // that off keeps Enter from pressing one of these buttons by accident.
            target->setAutoDefault(false);
            operations->addWidget(target);
        };
        button(btnQuickDrop, "btnQuickDrop", "快捷平仓");
        button(btnDropOpen, "btnDropOpen", "反向开仓");
        button(btnQuickDropOpen, "btnQuickDropOpen", "市价反手");
        button(btnLockHold, "btnLockHold", "锁仓");
        operations->addStretch(1);
        layout->addLayout(operations);
    }
    {
        auto [page, layout] = sheet("tsQueryWater");
        AdvGridQueryWater = MakeGrid(page, "AdvGridQueryWater");
        layout->addWidget(AdvGridQueryWater, 1);
    }
    // Only the layout is wanted here, so the returned pair is dropped.
    sheet("ts7");
    // The labels are handed over by position: five for the deals, three for the order list, then
    // the detail count. The pointers are passed as they stand, so all nine labels must have been
    // made by now.
    commnGrid_.SetLabels({lblTotalBusin, lblZZBusin, lblDLBusin, lblSHBusin, lblZJBusin, lblcount,
                          lblEntrustHand, lblBusinessHand, lblDetailcount});
    // The grid has to exist before it is handed over, so this too stays below the MakeGrid calls.
    commnGrid_.SetAgentEntrustGrid(AdvGridEntrust);

    // The order panel's boxes that the settings reach.
    auto* entry = static_cast<QBoxLayout*>(pnlEntrust->layout());
    // Counts up from 0, so these four widgets come first in the panel, in the order they are made,
    // ahead of whatever its layout already holds.
    int at = 0;
    cbbEntrustCode = new DropDownComboBox(pnlEntrust);
    cbbEntrustCode->setObjectName(QStringLiteral("cbbEntrustCode"));
    cbbEntrustCode->setEditable(true);
    entry->insertWidget(at++, cbbEntrustCode);
    cbbEntrustKP = new QComboBox(pnlEntrust);
    cbbEntrustKP->setObjectName(QStringLiteral("cbbEntrustKP"));
    // The positions matter: LoadTradeSettings falls back to index 1, the closing item, by number
    // and not by text.
    cbbEntrustKP->addItems({QStringLiteral("1 开仓"), QStringLiteral("2 平仓")});
    entry->insertWidget(at++, cbbEntrustKP);
    chkShowDetail = new QCheckBox(pnlEntrust);
    chkShowDetail->setObjectName(QStringLiteral("chkShowDetail"));
    entry->insertWidget(at++, chkShowDetail);
    btnPreEntrust = new QPushButton(QStringLiteral("预埋"), pnlEntrust);
    btnPreEntrust->setObjectName(QStringLiteral("btnPreEntrust"));
    // Hidden until LoadTradeSettings has read UsePreEntrust, which decides over this button and
    // the parked-order tab together.
    btnPreEntrust->hide();
    entry->insertWidget(at++, btnPreEntrust);

    // The signal also comes when code changes the page, but not when the page set is already the
    // current one. mniNEntrustClick and mniNQueryClick handle these two cases separately.
    connect(pgczx, &QTabWidget::currentChanged, this, [this] { pgczxChange(); });
}

// Builds one menu shared by all the grids and panels listed as owners. popupComponent_ records
// which of them it was opened on or which last had the focus, and the style and export handlers
// read it to find their grid. The grids must exist already, so BuildPages comes first.
void TfrmCombinEntrust::BuildPopupMenu() {
    pmLinkEntrust = new QMenu(this);
    pmLinkEntrust->setObjectName(QStringLiteral("pmLinkEntrust"));
    struct Item {
        // Points to the member that receives the new action; null marks a separator.
        QAction** action;
        const char* name;
        const char* caption;
        // An empty sequence means the item has no key.
        QKeySequence shortcut;
        // The visibility at the start only; pgczxChange and pnl5Enter hide items again later.
        bool visible;
    };
    // The order of the table is the order in the menu. Just 撤单改价 and 数据刷新 start visible, yet the
    // hidden entries are created as well, because their keys and their member pointers are needed.
    const Item items[] = {
        {&mniNWithDraw, "mniNWithDraw", "撤单", QKeySequence(Qt::Key_Delete), false},
        {&mniNCancelModi, "mniNCancelModi", "撤单改价", QKeySequence(Qt::Key_Equal), true},
        {&mniQuickDrop, "mniQuickDrop", "快捷平仓", {}, false},
        {&mniQuickDropOpen, "mniQuickDropOpen", "市价反手", {}, false},
        {&mniDropOpen, "mniDropOpen", "反向开仓", {}, false},
        {&mniLockHold, "mniLockHold", "锁仓", {}, false},
        {&mniPreMody, "mniPreMody", "修改", {}, false},
        {&mniNEntrust, "mniNEntrust", "委托挂单", QKeySequence(Qt::Key_F3), false},
        {&mniNQuery, "mniNQuery", "数据查询", QKeySequence(Qt::Key_F4), false},
        {&mniNF5Fresh, "mniNF5Fresh", "数据刷新", QKeySequence(Qt::Key_F5), true},
        {&N1, "N1", "切换下单方式", QKeySequence(Qt::Key_F11), false},
        {&mniNClearEntrustData, "mniNClearEntrustData", "清空委托数据",
         QKeySequence(Qt::Key_Escape), false},
        {nullptr, nullptr, nullptr, {}, true},
        {&mniNGridStyle, "mniNGridStyle", "外观自定义", {}, false},
        {nullptr, nullptr, nullptr, {}, true},
        {&mniNExportData, "mniNExportData", "数据导出", {}, false},
    };
    for (const Item& item : items) {
        if (!item.action) {
            pmLinkEntrust->addSeparator();
            continue;
        }
        QAction* action = pmLinkEntrust->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
        action->setVisible(item.visible);
        *item.action = action;
    }
    connect(mniNEntrust, &QAction::triggered, this, [this] { mniNEntrustClick(); });
    connect(mniNQuery, &QAction::triggered, this, [this] { mniNQueryClick(); });
    connect(mniNGridStyle, &QAction::triggered, this, [this] { mniNGridStyleClick(); });
    connect(mniNExportData, &QAction::triggered, this, [this] { mniNExportDataClick(); });

    // The menu pops up over these; its shortcuts work wherever the focus is in the
    // window, also for hidden items.
    QWidget* const owners[] = {pgczx,
                               tsCheckID,
                               tsConfig,
                               pnlEntrust,
                               AdvGridEntrust,
                               AdvGridEntrustDetail,
                               AdvGridQryEntrust,
                               AdvGridQueryBusin,
                               AdvGridQueryFund,
                               AdvGridQueryHold,
                               AdvGridQueryWater};
    for (QWidget* owner : owners) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        // The owner is captured by value, so each connection keeps its own widget after the loop
        // has moved on.
        connect(owner, &QWidget::customContextMenuRequested, this, [this, owner](const QPoint& at) {
            // Stored before the menu opens. popup() returns at once and the item is chosen later,
            // so the handlers cannot be given the widget directly.
            popupComponent_ = owner;
            pmLinkEntrust->popup(owner->mapToGlobal(at));
        });
    }
    // Qt does not fire the shortcut of an invisible action, and most items of this menu are
    // hidden. The dispatcher is given the menu so that their keys still work.
    shortcuts_ = new HiddenShortcutDispatcher(this);
    shortcuts_->watchMenu(pmLinkEntrust);
    // The page keys work from anywhere in the window the pages lie in, also from the host's
    // controls around them (its menu titles, quotes); the window's other keys stay with its
    // own controls.
    for (QAction* item : {mniNEntrust, mniNQuery}) {
        // A separate action is needed because the menu item's own key is handled by the
        // dispatcher. It copies the shortcut, so the items must have theirs set before this loop.
        auto* pageKey = new QAction(this);
        pageKey->setShortcut(item->shortcut());
        pageKey->setShortcutContext(Qt::WindowShortcut);
        // A shortcut is active only once its action belongs to a widget; with the window context
        // it then works throughout the enclosing top-level window.
        addAction(pageKey);
        // Forwards to the menu item, so the key and the menu end in the same handler. With the
        // item as the receiver, the connection ends with it.
        connect(pageKey, &QAction::triggered, item, &QAction::trigger);
    }
    // A copy for the lambda below, which outlives the local array.
    const std::vector<QWidget*> menuOwners(std::begin(owners), std::end(owners));
    // The signal covers the whole application. The new widget is null when the application loses
    // the focus; both loops then do nothing and popupComponent_ keeps its last value.
    connect(qApp, &QApplication::focusChanged, this, [this, menuOwners](QWidget*, QWidget* now) {
        // The menu's keys ("=" on a batch) act where the keys are, as its items act where it
        // popped up.
        for (QWidget* widget = now; widget; widget = widget->parentWidget())
            if (std::find(menuOwners.begin(), menuOwners.end(), widget) != menuOwners.end()) {
                // The walk goes upwards and stops at the first match, so the innermost owner wins.
                // A focused batch grid is found before pgczx, which contains it and is an owner
                // too.
                popupComponent_ = widget;
                break;
            }
        // Entering a panel hides the style entry: the panels have no grid to style.
        for (QWidget* widget = now; widget; widget = widget->parentWidget())
            if (widget == pnlEntrust || widget == tsConfig || widget == tsPreEntrust)
                return pnl5Enter();
    });
}

// Runs at each focus change that ends inside one of those panels, also from one field to the next,
// so it must stay harmless when repeated.
void TfrmCombinEntrust::pnl5Enter() {
    mniNGridStyle->setVisible(false);
}

// Brings the window in line with the page now shown, and is also called directly to refresh a page
// that is already current. It does more than arrange controls: for the entrust page it sends a
// query to the server. pnlCombine shows with the entrust and parked-order pages; a page not named
// here leaves it as it was.
void TfrmCombinEntrust::pgczxChange() {
    QWidget* page = pgczx->currentWidget();
    if (page == tsCheckID) {
        pnlCombine->hide();
    } else if (page == tsConfig) {
        // The group grid and the verification list belong to the group management.
        pnlCombine->hide();
    } else if (page == tsQuery) {
        pnlCombine->hide();
        // The groups come first, because the clients below are filled for the group type that is
        // current in the box after this call.
        queryPage_->FillQueryGroups();
        queryPage_->FillQueryClients(queryPage_->cbbQueryGroupType->currentText());
    } else if (page == tsEntrust || page == tsPreEntrust) {
        pnlCombine->show();
        if (page == tsEntrust) {
            // Cleared before the request goes out, so the hint is already empty when the answer is
            // handled.
            ControlTag::setHint(AdvGridEntrust, QString());
            QueryAgentEntrusts("99999999");
        }
    }
    // Done for every page, also those without a branch above, so an item that was visible on the
    // former page does not stay in the menu on the new one.
    mniNWithDraw->setVisible(false);
    mniNCancelModi->setVisible(false);
    mniNGridStyle->setVisible(false);
}

// Opens or refreshes the entrust page. Nothing happens while the order panel is away from its own
// place or while the tsCheckID tab is still visible.
void TfrmCombinEntrust::mniNEntrustClick() {
    if (!EntryPanelInOwnPlace() || pgczx->isTabVisible(pgczx->indexOf(tsCheckID)))
        return;
    // pgczxChange has to run once in either case. Changing the page runs it through the signal;
    // staying on the page gives no signal, so it is called by hand.
    if (pgczx->currentWidget() != tsEntrust)
        pgczx->setCurrentWidget(tsEntrust); // runs the page change
    else
        pgczxChange();
    // Comes last, since a grid can only take the focus usefully once its page is the one shown.
    monitor_->FocusBatchGrid();
}

// The counterpart of mniNEntrustClick for the query page, with the same two conditions and the
// same single run of pgczxChange.
void TfrmCombinEntrust::mniNQueryClick() {
    if (!EntryPanelInOwnPlace() || pgczx->isTabVisible(pgczx->indexOf(tsCheckID)))
        return;
    if (pgczx->currentWidget() != tsQuery)
        pgczx->setCurrentWidget(tsQuery);
    else
        pgczxChange();
    queryPage_->FocusShownGrid();
}

// The packing callback refers to the position argument by reference, so it is valid only while
// this call runs and must not be stored.
void TfrmCombinEntrust::QueryAgentEntrusts(const std::string& position) {
    SendRequest(ServerFunction::QueryAgentEntrusts, 1,
                [&](TBizPacker& packer, const AgentRequestSource& source) {
                    TPreParePack::PackAgentEntrusts(packer, source, position);
                });
}

// Worked out anew at each call, so the path follows AccountFolder(). Whether the file exists is
// for the caller to check.
QString TfrmCombinEntrust::TradeSettingsFile() const {
    return QDir(AccountFolder()).filePath(QStringLiteral("MyTrade.ini"));
}

// Applies changed settings to a window that is already built. The file is read first, so the steps
// after it find settings_ and records_ up to date. The two reverse buttons follow records_, not
// settings_.
void TfrmCombinEntrust::ReloadSettings() {
    LoadTradeSettings();
    entry_->LoadPriceLink();
    entry_->ArrangeEntryFields();
    btnDropOpen->setVisible(records_.ReverseButtonsEnabled());
    btnQuickDropOpen->setVisible(records_.ReverseButtonsEnabled());
}

// Gives an account its settings file from Default.ini. An existing file is left untouched, so the
// user's settings are not overwritten. Without Default.ini nothing is created and
// LoadTradeSettings gives up quietly; a failed copy, in contrast, throws.
void TfrmCombinEntrust::CreateTradeSettings() {
    const QString target = TradeSettingsFile();
    const QString source = QDir(AppPaths::programFolder()).filePath(QStringLiteral("Default.ini"));
    if (QFileInfo::exists(target) || !QFileInfo::exists(source))
        return;
    // QFile::copy creates no folders, so it also fails when the account folder is absent. The
    // error carries the target path in the platform's own notation.
    if (!QFile::copy(source, target))
        throw AgentSetupError(QDir::toNativeSeparators(target).toStdString());
    // The sound paths of the copy point into the program folder.
    IniFile ini(target);
    // Ends in a slash because the relative sound path is appended directly.
    const QString folder = AppPaths::programFolder() + QLatin1Char('/');
    // Each setting key with the path used when the copied file has no entry for it.
    const std::pair<const char*, const char*> sounds[] = {
        {"EntrustOKSound", "res/sound/委托成功.WAV"},
        {"EntrustFalseSound", "res/sound/委托失败.WAV"},
        {"RealBackSound", "res/sound/成交回报.WAV"},
        {"WithDrawSound", "res/sound/撤单成功.WAV"},
    };
    // The main window plays these files: a '\\' of Default.ini's relative paths would keep
    // them from being found.
    for (const auto& [key, fallback] : sounds) {
        const QString name = QString::fromLatin1(key);
        // A stored res\sound\a.WAV becomes the program folder followed by /res/sound/a.WAV. With
        // no entry, the fallback is joined to the folder in the same way.
        const QString relative = ini.readString(kParam, name, QString::fromUtf8(fallback));
        // replace() changes the string it is called on, so it works on a copy of the constant.
        ini.writeString(kParam, name,
                        folder + QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
}

// Reads MyTrade.ini into settings_ and applies the values to the tabs, boxes, colours and
// records_. If there is still no file after CreateTradeSettings, it returns early and both the
// settings and the controls stay as they are.
void TfrmCombinEntrust::LoadTradeSettings() {
    if (!QFileInfo::exists(TradeSettingsFile()))
        CreateTradeSettings();
    if (!QFileInfo::exists(TradeSettingsFile()))
        return;
    IniFile ini(TradeSettingsFile());
    // Only the number 1 counts as on: a stored 0 or 2 gives false. The fallback applies when the
    // key has no value.
    const auto flag = [&](const char* key, bool fallback) {
        return ini.readInteger(kParam, QString::fromLatin1(key), fallback ? 1 : 0) == 1;
    };
    AgentTradeSettings& s = settings_;
    s.UPDOWNTAB = flag("UPDOWNTAB", true);
    s.LEFTRIGHTTAB = flag("LEFTRIGHTTAB", false);
    s.DonotClearLastEntrustData = flag("DonotClearLastEntrustData", false);
    s.DlClickWithDrawShowMessageBox = flag("DlClickWithDrawShowMessageBox", true);
    s.UseHexlune = flag("UseHexlune", false);
    s.UseQuickMode = flag("UseQuickMode", false);
    // The two modes exclude each other and UseHexlune wins. The correction is also written to the
    // file, so the next load does not meet the same conflict.
    if (s.UseHexlune && s.UseQuickMode) {
        s.UseQuickMode = false;
        ini.writeInteger(kParam, QStringLiteral("UseQuickMode"), 0);
    }
    s.ShfeMOrderToHLPrice = flag("ShfeMOrderToHLPrice", false);
    s.AutoJumpToQuery = flag("AutoJumpToQuery", false);
    s.UsePreEntrust = flag("UsePreEntrust", false);
    // Read without the flag helper, which looks in the Param section only.
    s.ModiShowDetail =
        ini.readInteger(QStringLiteral("CombineParam"), QStringLiteral("ModiShowDetail"), 1) == 1;

    cbbEntrustCode->clear();
    // The tab is found by its widget and not by a fixed number, so the position of the page does
    // not matter.
    ShowTab(*pgczx, pgczx->indexOf(tsPreEntrust), s.UsePreEntrust);
    btnPreEntrust->setVisible(s.UsePreEntrust);
    LoadStatusColours(ini);

    s.SHFirstCloseToday = flag("SHFirstCloseToday", true);
    s.OpenDropTodayAndHis = flag("OpenDropTodayAndHis", false);
    if (s.OpenDropTodayAndHis) {
        const QString item = TransText(QString::fromUtf8(kOpenDropTodayAndHis), '0');
        if (cbbEntrustKP->count() > 2 && cbbEntrustKP->findText(item) < 0)
            cbbEntrustKP->addItem(item);
    } else {
        // Items set in code run no change handler.
        const QSignalBlocker blocker(cbbEntrustKP);
        // When the fourth item is chosen, the choice goes back to index 1 before the removal
        // below, instead of leaving it to Qt to pick a neighbour.
        if (cbbEntrustKP->currentIndex() == 3)
            cbbEntrustKP->setCurrentIndex(1);
        const int found =
            cbbEntrustKP->findText(TransText(QString::fromUtf8(kOpenDropTodayAndHis), '2'));
        // findText gives -1 when the item is not in the box, and then there is nothing to remove.
        if (found >= 0)
            cbbEntrustKP->removeItem(found);
    }

    s.ProxyAsk = flag("ProxyAsk", false);
    // This box follows ProxyAsk, not ModiShowDetail, although its name suggests the latter.
    chkShowDetail->setChecked(s.ProxyAsk);
    // Both colours are kept as plain integers; 255 and 32768 apply when the file has no entry.
    s.ProfitColor =
        ini.readInteger(QStringLiteral("HoldProfitLose"), QStringLiteral("Profit"), 255);
    s.LoseColor = ini.readInteger(QStringLiteral("HoldProfitLose"), QStringLiteral("Lose"), 32768);
    commnGrid_.SetProfitLoseColors(s.ProfitColor, s.LoseColor);
    s.ShowErrorMsg = flag("ShowErrorMsg", false);
    // Kept in records_ alone, so settings_ has no copy of this value.
    records_.SetWithdrawOnlyPrice(flag("WithdrawOnlyPrice", false));
}

// A step of its own because OpenGridStyle reads just these colours again, without reloading the
// other settings.
void TfrmCombinEntrust::LoadStatusColours(const IniFile& ini) {
    statusColours_.ReadStatusColors(ini);
}

QColor TfrmCombinEntrust::StatusColour(const QString& statusName) const {
    return statusColours_.GetStatusColor(statusName);
}

// QDir::filePath gives no closing slash, so one is added; the style routines receive a folder path
// that ends in it.
QString TfrmCombinEntrust::StyleFolder() const {
    return QDir(AccountFolder()).filePath(QStringLiteral("style/link")) + QLatin1Char('/');
}

// The grids whose style is loaded, saved and edited, in one list for all three uses. The fund grid
// is left out, because SetUpGrids prepares it separately.
std::vector<StringGrid*> TfrmCombinEntrust::StyledGrids() const {
    // The parked-order grid comes with the parked-order page; it is styled once it is there.
    auto* parked = findChild<StringGrid*>(QStringLiteral("AdvGridPreEntrust"));
    std::vector<StringGrid*> grids = {AdvGridEntrust,    AdvGridEntrustDetail, AdvGridQryEntrust,
                                      AdvGridQueryBusin, AdvGridQueryHold,     parked,
                                      AdvGridQueryWater};
    // Removes the parked-order grid while it does not exist, so callers can use each pointer
    // without checking it.
    std::erase(grids, nullptr);
    return grids;
}

// Loads the stored styles and attaches the handlers to grids made by BuildPages. It is meant to
// run once: a second run would connect columnMoved again and overwrite detailWidth_ with the
// stored width.
void TfrmCombinEntrust::SetUpGrids() {
    commnGrid_.InitFundGrid(*AdvGridQueryFund);
    for (StringGrid* grid : StyledGrids()) {
        // The style is loaded before columnMoved is connected, so columns moved by the loading do
        // not run the handler.
        commnGrid_.LoadGridStyle(*grid, records_.CommFiledFlag(1), StyleFolder());
        connect(grid, &StringGrid::columnMoved, this, [this, grid](int from, int to) {
            AdvGridEntrustAfterColumnMoved(*grid, from, to);
        });
    }
    commnGrid_.AttachColorEvents(*AdvGridQueryFund, *AdvGridQueryHold);
    // The entrust page's grids paint their own selection (AgentEntrustMonitor).
    AdvGridQryEntrust->setCellColorHandler([this](int column, int row, GridCellStyle& style) {
        // Row 0 is the header. The column is recognised by name, so the colour stays with the
        // status after the user has moved columns.
        if (row > 0 && AdvGridQryEntrust->column(column).name == QLatin1String("Status"))
            style.foreground = StatusColour(AdvGridQryEntrust->cell(column, row));
    });
    // The batches keep their number, group and order type in sight; the detail gives way
    // down to that where the page is narrow.
    int batchColumns =
        2 * AdvGridEntrust->frameWidth() +
        AdvGridEntrust->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, AdvGridEntrust);
    // With columns of 60, 80 and 70, a frame of 1 and a scroll bar of 17, for example, the sum is
    // 2 + 17 + 210 = 229. The frame counts twice, once for each side.
    for (const char* name : {"BatchNo", "GrioupName", "EntrustType"})
        batchColumns +=
            AdvGridEntrust->columnWidthOf(AdvGridEntrust->columnByName(QLatin1String(name)));
    AdvGridEntrust->setMinimumWidth(batchColumns);
    // The width that SaveAllGridStyles stored; it stays in detailWidth_ until the handle is moved.
    detailWidth_ = TRCCommnGrid::ReadGridWidth(*AdvGridEntrustDetail, StyleFolder());
    // The detail panel is a direct child of the splitter. With a stored width of 400 and a minimum
    // of 229, a splitter of 1000 is divided into 600 and 400. At 500 the request is 229 and 400,
    // more than there is, and Qt fits it into the space while respecting the minimum widths.
    if (auto* splitter = qobject_cast<QSplitter*>(pnlEntrustDetail->parentWidget()))
        splitter->setSizes(
            {std::max(batchColumns, splitter->width() - detailWidth_), detailWidth_});
    // Set last, so that SaveAllGridStyles writes nothing before the loading has finished.
    stylesLoaded_ = true;
}

// Writes nothing until the stored styles have been loaded; otherwise the layouts the grids were
// built with would replace what the user had saved.
void TfrmCombinEntrust::SaveAllGridStyles() {
    if (!stylesLoaded_)
        return;
    // AdvGridQueryWater gets its style loaded like the others, but is not written back here.
    // OpenGridStyle does save it when it is the grid being styled.
    for (StringGrid* grid : StyledGrids())
        if (grid != AdvGridQueryWater)
            TRCCommnGrid::SaveGridStyle(*grid, StyleFolder());
    // Takes the remembered width and not the panel's present one, which a narrow window may have
    // reduced.
    TRCCommnGrid::SaveGridWidth(*AdvGridEntrustDetail, detailWidth_, StyleFolder());
}

// The positions serve only as a check: a move that names a column outside the grid is ignored.
void TfrmCombinEntrust::AdvGridEntrustAfterColumnMoved(StringGrid& grid, int from, int to) {
    // Our header draws every title in the one header font, so a moved title cannot keep
    // another column's font; repainting shows it in the header's font at once.
    if (from >= 0 && to >= 0 && from < grid.columnCount() && to < grid.columnCount())
        grid.horizontalHeader()->viewport()->update();
}

// popupComponent_ is null until a menu was opened or an owner had the focus. It may also be a
// panel, whose name OpenGridStyle then does not find among the styled grids.
void TfrmCombinEntrust::mniNGridStyleClick() {
    if (popupComponent_)
        OpenGridStyle(popupComponent_->objectName());
}

// Saves the grid's present style, lets the dialog edit it and loads the result. A name outside
// StyledGrids, such as the fund grid's, ends the call before anything is written.
void TfrmCombinEntrust::OpenGridStyle(const QString& gridName) {
    StringGrid* grid = nullptr;
    for (StringGrid* styled : StyledGrids())
        if (styled->objectName() == gridName)
            grid = styled;
    if (!grid)
        return;
    TRCCommnGrid::SaveGridStyle(*grid, StyleFolder());
    // The grid style dialog edits the file just written; on OK the grid reads it again.
    if (!gridStyleDialog_ || !gridStyleDialog_(*grid, StyleFolder()))
        return;
    commnGrid_.LoadGridStyle(*grid, true, StyleFolder());
    // These are the two grids that ShowGridStyleDialog names to the dialog. The status colours are
    // read again so that changed ones show without a full ReloadSettings.
    if (grid == AdvGridQryEntrust || grid == AdvGridEntrustDetail)
        LoadStatusColours(IniFile(TradeSettingsFile()));
}

// Exports the grid the menu was opened on. A result of -1 shows the failure message and 1 the
// success message; any other result shows nothing.
void TfrmCombinEntrust::mniNExportDataClick() {
    // The cast gives null for a panel or for no widget at all, and both are then treated as a
    // failed export.
    auto* grid = qobject_cast<StringGrid*>(popupComponent_.data());
    const int result = grid ? TRCCommnGrid::ExportToCsv(*grid) : -1;
    if (result == -1)
        MessageBoxService::current().show(this, CombinPagesMessage("数据导出失败！"),
                                          CombinPagesMessage("系统提示"), MessageButtons::Ok,
                                          MessageIcon::Error);
    else if (result == 1)
        MessageBoxService::current().show(this, CombinPagesMessage("数据导出成功！"),
                                          CombinPagesMessage("系统提示"), MessageButtons::Ok,
                                          MessageIcon::Information);
}

// Like the other answers to a client's query, this one is dropped when TakeOwnAnswer gives
// nothing. Success and failure are both reported, but only code 0 fills the grid, so a failed
// query leaves the former rows in place.
void TfrmCombinEntrust::OnMoneyFlow(TBizUnpacker& reader, int returnCode) {
    if (!TakeOwnAnswer(ServerFunction::QueryFundFlow))
        return;
    ReportOutcome(ServerFunction::QueryFundFlow, reader, returnCode);
    if (returnCode == 0)
        commnGrid_.FillMoneyFlow(*AdvGridQueryWater, reader);
}

// Passes three gates in order: the answer must be the window's own, the lock dialog may claim it,
// and the account must still be the one the query page shows. An answer claimed by the dialog is
// not reported here; one for a former client is reported but not shown.
void TfrmCombinEntrust::OnPositions(TBizUnpacker& reader, int returnCode) {
    const std::optional<std::string> account = TakeOwnAnswer(ServerFunction::QueryHolds);
    if (!account)
        return;
    // While the lock dialog shows, the contract's holdings are its own.
    if (returnCode == 0 && positionOps_->OnHoldings(reader))
        return;
    ReportOutcome(ServerFunction::QueryHolds, reader, returnCode);
    // Rows of a client chosen before, or of the lock dialog's filter, would be taken for
    // the current client's by the position operations.
    if (returnCode == 0 && queryPage_->TakesAnswerOf(*account))
        commnGrid_.FillPositions(*AdvGridQueryHold, reader);
}

void TfrmCombinEntrust::OnEntrusts(TBizUnpacker& reader, int returnCode) {
    const std::optional<std::string> account = TakeOwnAnswer(ServerFunction::QueryEntrusts);
    if (!account)
        return;
    // After a failure the old rows remain, so the active row is shown only if the first cell of
    // row 1 holds something.
    if (returnCode != 0)
        AdvGridQryEntrust->setActiveRowShow(!AdvGridQryEntrust->cell(0, 1).isEmpty());
    ReportOutcome(ServerFunction::QueryEntrusts, reader, returnCode);
    // The list of one client may not name it in its rows.
    if (returnCode == 0)
        monitor_->MatchEntrustList(reader, *account);
    // The same answer serves twice: the monitor matches it against its batches, then the grid
    // lists it.
    if (returnCode == 0)
        commnGrid_.FillEntrusts(*AdvGridQryEntrust, reader);
}

// Fills the same grid as OnEntrusts, but without TakeOwnAnswer. There is no single account for a
// group, so the monitor is given none and has only the rows themselves to go by.
void TfrmCombinEntrust::OnGroupEntrusts(TBizUnpacker& reader, int returnCode) {
    if (returnCode != 0)
        AdvGridQryEntrust->setActiveRowShow(!AdvGridQryEntrust->cell(0, 1).isEmpty());
    ReportOutcome(ServerFunction::QueryGroupEntrusts, reader, returnCode);
    if (returnCode == 0)
        monitor_->MatchEntrustList(reader);
    if (returnCode == 0)
        commnGrid_.FillEntrusts(*AdvGridQryEntrust, reader);
}

void TfrmCombinEntrust::OnDeals(TBizUnpacker& reader, int returnCode) {
    if (!TakeOwnAnswer(ServerFunction::QueryTrades))
        return;
    ReportOutcome(ServerFunction::QueryTrades, reader, returnCode);
    if (returnCode == 0)
        commnGrid_.FillDeals(*AdvGridQueryBusin, reader);
}

// Shares the grid with OnDeals and, as for the group orders, takes no account from TakeOwnAnswer.
void TfrmCombinEntrust::OnGroupDeals(TBizUnpacker& reader, int returnCode) {
    ReportOutcome(ServerFunction::QueryGroupTrades, reader, returnCode);
    if (returnCode == 0)
        commnGrid_.FillDeals(*AdvGridQueryBusin, reader);
}

// Funds and holdings stand on one page, so this answer passes the same account check as
// OnPositions; otherwise the page could show one client's money above another's holdings.
void TfrmCombinEntrust::OnFunds(TBizUnpacker& reader, int returnCode) {
    const std::optional<std::string> account = TakeOwnAnswer(ServerFunction::QueryFund);
    if (!account)
        return;
    ReportOutcome(ServerFunction::QueryFund, reader, returnCode);
    if (returnCode == 0 && queryPage_->TakesAnswerOf(*account))
        commnGrid_.FillFunds(*AdvGridQueryFund, reader);
}

// The monitor gets the answer together with its return code, so handling and reporting a failure
// is left to it. OnEntrustDetails does the same for the orders of a batch.
void TfrmCombinEntrust::OnAgentEntrusts(TBizUnpacker& reader, int returnCode) {
    monitor_->OnAgentEntrusts(reader, returnCode);
}

void TfrmCombinEntrust::OnEntrustDetails(TBizUnpacker& reader, int returnCode) {
    monitor_->OnEntrustDetails(reader, returnCode);
}
