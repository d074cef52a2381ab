/*
 * Builds the main window, brings it up to the login dialog and takes it down again. The
 * constructor makes the service objects in order of dependency, builds the layout, runs the
 * numbered initialization and creates the plug-in host. The first show, or Start, queues FormShow,
 * which runs the login dialog and after a login posts the message that drives the start-up steps.
 * A close goes through FormCloseQuery and FormClose; the destructor then runs the clean-up once.
 * The services work on one shared session, one link supervisor and one table of widgets.
 */
#include "TfrmMain.h"

#include <cstddef>
#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include "AccountSession.h"
#include "AppPaths.h"
#include "ClockService.h"
#include "CodecSettings.h"
#include "ControlTag.h"
#include "EntrustPlugins.h"
#include "EntrustWaySetting.h"
#include "FixedText.h"
#include "FollowUpOrders.h"
#include "FormKeys.h"
#include "FundAlarms.h"
#include "GridStyles.h"
#include "HistoryQueries.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "MainAccountServices.h"
#include "MainBankServices.h"
#include "MainFrameServices.h"
#include "MainLoginHost.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainPluginServices.h"
#include "MainQuotePages.h"
#include "MainWindowTimers.h"
#include "MessageBoxService.h"
#include "MessageLines.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OrderPanelSurroundings.h"
#include "OutsideLibraryHost.h"
#include "ParkedOrders.h"
#include "PluginHost.h"
#include "PositionDialogs.h"
#include "PositionMenu.h"
#include "PositionOperations.h"
#include "ProxyClientList.h"
#include "QueryWindows.h"
#include "QuotePages.h"
#include "SessionAnswers.h"
#include "ShortcutLists.h"
#include "StartupStepList.h"
#include "StatusLine.h"
#include "TFuturesZ4Comm.h"
#include "TToolKit.h"
#include "TradeGridOrders.h"
#include "TradeIniFile.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "TrayIcon.h"
#include "TrayIconHandler.h"
#include "VelontraApplication.h"
#include "WindowLayout.h"
#include "WindowMessageEvent.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "WindowTransparency.h"
#include "uTranslation.h"

namespace {

// Files of the account folder that do not outlive the program.
const char* const temporaryAccountFiles[] = {"bill.prn", "F1AC.dat", "F2AC.dat", "F3AC.dat",
                                             "F4AC.dat"};

// Draws the icon in code, so the window and the tray need no picture file. It paints on a QPixmap
// and therefore needs the application object to exist.
QIcon programIcon() {
    QPixmap picture(32, 32);
    picture.fill(QColor(0x1F, 0x4E, 0x8C));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(22);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("V"));
    return QIcon(picture);
}

// Runs one clean-up step and swallows whatever it throws, also exceptions not derived from
// std::exception. A throw skips the rest of that step only, and the later steps still run.
// FormDestroy is called from the destructor, where an escaping exception would end the program at
// once.
template <class Step> void dropErrors(Step&& step) {
    try {
        step();
    } catch (...) {
        // The clean-up at program end reports nothing.
    }
}

} // namespace

TfrmMain::TfrmMain(MainWindowParts parts, QWidget* parent)
    : QMainWindow(parent), parts_(std::move(parts)) {
    setObjectName(QStringLiteral("frmMain"));
    // The order of these calls is fixed: the parts come first, then the layout, and
    // InitializeMainWindow dereferences widgets such as the trade pages and calls the parts.
    BuildParts();
    BuildLayout();
    parkedOrders_->BuildParkButton();
    try {
        InitializeMainWindow();
    } catch (const std::exception& error) {
        // A failed initialization is logged and the constructor goes on, so the window exists with
        // the remaining steps undone and initialized_ not set. The text is read as UTF-8, which is
        // what toStdString() produced for the paths thrown below.
        ApplicationExceptionHandler(QString::fromUtf8(error.what()));
    }
    CreatePluginHost();
}

// Each part is handed the parts it uses, so each is built after them; the members are
// declared in the order they go at the end.
void TfrmMain::BuildParts() {
    session_ = std::make_unique<AccountSession>();
    plugins_ = std::make_unique<EntrustPlugins>();
    timers_ = std::make_unique<MainWindowTimers>();
    startupSteps_ = std::make_unique<StartupStepList>();
    // Every part below sends on the links; the parts their answers reach are attached last.
    links_ = std::make_unique<TradeLinkSupervisor>(*this, *this, widgets_, *session_, *timers_);
    lines_ = std::make_unique<MessageLines>(*this, widgets_, *links_);
    // The contracts are looked up around the order panel; the quotes it asks are attached.
    panelSide_ = std::make_unique<OrderPanelSurroundings>(widgets_, *lines_, *session_, *plugins_);
    shortcuts_ = std::make_unique<ShortcutLists>(*session_, *panelSide_);
    orders_ =
        std::make_unique<MainOrderRoad>(*this, widgets_, *lines_, *session_, *links_, *panelSide_);
    positionDialogs_ = std::make_unique<PositionDialogs>(*panelSide_, *links_, *orders_, *session_);
    // PositionDialogs takes the order road in its constructor and the order road needs the dialogs
    // as well, so this half of the pair is attached once both exist. The mini windows and the
    // quotes are attached later for the same reason.
    orders_->AttachPositionDialogs(*positionDialogs_);
    minis_ = std::make_unique<MiniWindows>(*this, *this, *panelSide_, widgets_, *session_, *orders_,
                                           *plugins_, [this] {
                                               LoadPriceLinkSettings();
                                               GiveKeysToOrderEntry();
                                           });
    orders_->AttachMiniWindows(*minis_);
    positions_ = std::make_unique<PositionOperations>(*this, widgets_, *lines_, *session_, *links_,
                                                      *orders_, *positionDialogs_, *plugins_);
    outside_ = std::make_unique<OutsideLibraryHost>(*this, widgets_, *lines_, *session_, *links_,
                                                    *orders_, *shortcuts_, *plugins_, *positions_);
    // Reads orders_->Options() and outside_->TradeCard() at once, so both objects must be built
    // before the quote pages.
    quotes_ = std::make_unique<MainQuotePages>(*this, widgets_, *lines_, *session_, *links_,
                                               orders_->Options(), *outside_, outside_->TradeCard(),
                                               *timers_, *plugins_, *minis_);
    outside_->AttachQuotes(*quotes_);
    panelSide_->AttachParts({.shortcuts = *shortcuts_, .quotes = *quotes_, .minis = *minis_});
    styles_ = std::make_unique<GridStyles>(*this, widgets_, *session_, *quotes_);
    quotes_->AttachGridStyles(*styles_);
    positions_->AttachQuotes(*quotes_);
    positionMenu_ = std::make_unique<PositionMenu>(*session_, *outside_, outside_->TradeCard());
    parkedOrders_ = std::make_unique<ParkedOrders>(*this, *this, widgets_, *lines_, *session_,
                                                   *links_, *orders_, *plugins_);
    gridOrders_ =
        std::make_unique<TradeGridOrders>(widgets_, *session_, *outside_, *orders_, *positions_);
    account_ = std::make_unique<MainAccountServices>(*this, *this, widgets_, *session_, *links_,
                                                     *outside_, *minis_, *quotes_);
    bank_ =
        std::make_unique<MainBankServices>(*this, widgets_, *lines_, *session_, *links_, *account_);
    proxyClients_ = std::make_unique<ProxyClientList>(*this, *lines_, *this, *session_, *links_);
    history_ = std::make_unique<HistoryQueries>(widgets_, *session_, *links_);
    login_ =
        std::make_unique<MainLoginHost>(*this, widgets_, *session_, *links_, *history_, *bank_);
    answers_ = std::make_unique<SessionAnswers>(*this, *this, *this, *this, widgets_, *session_,
                                                *account_, *bank_, *proxyClients_, *links_);
    alarms_ = std::make_unique<FundAlarms>(*this, *session_, *lines_, *account_);
    frame_ = std::make_unique<MainFrameServices>(*this, *this, *session_, *links_, *account_,
                                                 *lines_, *minis_, *plugins_);
    links_->AttachParts({.lines = *lines_,
                         .login = *login_,
                         .orders = *orders_,
                         .quotes = *quotes_,
                         .plugins = *plugins_,
                         .answers = *answers_,
                         .account = *account_,
                         .outside = *outside_,
                         .libraries = *outside_});
}

// Hands out a reference to the live list, which gets shorter as steps are taken; callers that need
// a fixed picture must copy it.
const QStringList& TfrmMain::StartupSteps() const {
    return startupSteps_->Remaining();
}

TfrmMain::~TfrmMain() {
    // Comes first because the clean-up still uses the links, the session, the widgets and the
    // plug-ins.
    FormDestroy();
    // A plug-in's window lives in a panel: the plug-in frees it before the panels go.
    plugins_->DropHost();
    // The panels call the window while they go (a focused edit loses its focus): they go
    // while it is still whole. The frame is owned here, not by its panel.
    widgets_.orderPanel->SetLevelPriceFrame(nullptr);
    // This plain pointer shows the same frame that levelPriceFrame_ owns, so it is cleared before
    // the frame is freed.
    widgets_.levelFrame = nullptr;
    levelPriceFrame_.reset();
    // Taking the central widget out transfers its ownership to this line. Left in place, it would
    // be freed by the base class, after the members of TfrmMain are already gone.
    delete takeCentralWidget();
}

QString TfrmMain::ExitQuestion() {
    return TransText(QStringLiteral("程序还在运行,您确认要退出吗?"), '0');
}

// Creates missing parent folders too, and a folder that already exists counts as success. The
// exception carries just the path in the platform's notation; thrown during the initialization, it
// ends the remaining steps.
void TfrmMain::EnsureFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QDir::toNativeSeparators(folder).toStdString());
}

QString TfrmMain::ParamCaption() const {
    // The text is addressed by the byte offset of the field in the operator record. It serves
    // twice: as the answer when Client.ini does not exist, and as the default when the file has no
    // Caption entry.
    const QString held = session_->Operator().text(offsetof(TROperator, Caption));
    if (!QFileInfo::exists(session_->ClientIniPath()))
        return held;
    return IniFile(session_->ClientIniPath())
        .readString(QStringLiteral("Param"), QStringLiteral("Caption"), held);
}

// Runs the numbered set-up steps, whose order matters: the program folder is set before the log
// folder, Client.ini and the resource folder are derived from it, and the log file is set before
// the first log line. A throw at step 9, 15 or 23 comes before shutdownOnce_ is set in step 24, so
// the clean-up is then not armed. Empty factories in parts_ are skipped.
void TfrmMain::InitializeMainWindow() {
    // 1. The quote cache.
    if (parts_.quoteCache)
        quoteCache_ = parts_.quoteCache();
    // 2. The default font of new controls; dates are always formatted "yyyy-MM-dd" explicitly.
    QFont defaultFont(QStringLiteral("宋体"));
    // Given in pixels rather than points, so the size does not depend on the logical DPI.
    defaultFont.setPixelSize(12);
    QApplication::setFont(defaultFont);
    // 4. State flags.
    exitConfirmation_ = false;
    unifiedLogin_ = false;
    maxWindow_ = false;
    // 7. The application's exception handler.
    VelontraApplication::InstallExceptionHandler(
        [this](const QString& message) { ApplicationExceptionHandler(message); });
    // 8. Own version and program folder.
    session_->SetProgramFolder(QDir(AppPaths::programFolder()).absolutePath() + QLatin1Char('/'));
    // 9. The log folder; without it nothing further is built.
    EnsureFolder(session_->ProgramFolder() + QStringLiteral("Log"));
    // 10. Workers and the application log.
    if (parts_.workerManager)
        links_->SetWorkers(parts_.workerManager(*this));
    // There are no workers when the factory is empty or returned nothing; the log file is then not
    // set.
    if (IWorkerManager* workers = links_->Workers()) {
        workers->StartWorkers();
        // The padded year, month and day make the log files sort by day when listed by name.
        const QString today = ClockService::current().now().toString(QStringLiteral("yyyyMMdd"));
        workers->SetApplicationLogFile(session_->ProgramFolder() + QStringLiteral("Log/App") +
                                       today + QStringLiteral(".log"));
    }
    WriteLog(0, QStringLiteral("程序启动"));
    // 11. Refresh threads.
    TradeQueryPages& tradePages = *widgets_.tradePages;
    // Each thread may be missing on its own; the pages are handed a null pointer for it.
    std::unique_ptr<IRefreshThread> positionRefresh =
        parts_.positionRefresh ? parts_.positionRefresh(tradePages) : nullptr;
    std::unique_ptr<IRefreshThread> entrustRefresh =
        parts_.entrustRefresh ? parts_.entrustRefresh(tradePages) : nullptr;
    tradePages.SetRefreshThreads(std::move(positionRefresh), std::move(entrustRefresh));
    // 14. Link icons: the trade link shows "up", the push link "down".
    CreateStatusIcons();
    // 15. Client.ini, empty when missing.
    if (!QFileInfo::exists(session_->ClientIniPath())) {
        // Opening for writing creates the file, and the destructor closes it. The test for
        // existence above is essential, since the same call would empty a Client.ini that is
        // already there.
        QFile clientIni(session_->ClientIniPath());
        if (!clientIni.open(QIODevice::WriteOnly))
            throw std::runtime_error(
                QDir::toNativeSeparators(session_->ClientIniPath()).toStdString());
    }
    // 16. Login sites, proxy settings and the site choice.
    login_->LoadSiteList();
    // Only the connections are made here; MainWindowTimers leaves both timers stopped with
    // intervals of 2000 and 1000 ms. The window and the trade pages are the receivers, so Qt drops
    // each connection when its receiver is destroyed.
    connect(&timers_->tmrReconn(), &QTimer::timeout, this, [this] { links_->tmrReconnTimer(); });
    connect(&timers_->tmrRefresh(), &QTimer::timeout, widgets_.tradePages,
            &TradeQueryPages::tmrRefreshTimer);
    // 17. The start-up step list.
    *startupSteps_ = StartupStepList();
    // 19. The five-level quote frame, aligned left in its panel.
    if (parts_.levelPriceFrame) {
        levelPriceFrame_ = parts_.levelPriceFrame(widgets_.levelPanel);
        if (levelPriceFrame_) {
            // A frame without a widget is still initialized and linked to the order panel, but
            // takes no place in the layout.
            if (QWidget* frame = levelPriceFrame_->Widget())
                widgets_.levelPanel->layout()->addWidget(frame);
            levelPriceFrame_->Initialize();
            // Frame and order panel now point at each other, while levelPriceFrame_ keeps the
            // ownership. The destructor clears the panel's pointer before it frees the frame.
            widgets_.orderPanel->SetLevelPriceFrame(levelPriceFrame_.get());
            levelPriceFrame_->SetHost(widgets_.orderPanel);
            widgets_.levelFrame = levelPriceFrame_.get();
        }
    }
    // 20. Start values.
    links_->SetTradeLinkState(TradeLinkSupervisor::LinkDown);
    session_->SetLoggedIn(false);
    session_->Operator().record().CreatedMark = 1;
    // 21. The adapter address as the local station.
    session_->Operator().setText(offsetof(TROperator, LocalStation),
                                 QString::fromStdString(TToolKit::GetMacAddress("")));
    // 23. The resource folder.
    EnsureFolder(session_->ProgramFolder() + QStringLiteral("res"));
    // 24. From here on the clean-up runs, once.
    shutdownOnce_ = true;
    // 25. The quote-grid object.
    if (parts_.priceGrid)
        priceGrid_ = parts_.priceGrid();
    // Receives plain pointers, null for a part that was left out. The members here keep the
    // ownership, so ShutdownCleanup calls quotes_->Drop() before it frees either object.
    quotes_->Create(quoteCache_.get(), priceGrid_.get());
    // 26. Managers of the outside plug-in libraries, none bound yet, in the system's order.
    outside_->CreateManagers(parts_.outsidePlugin, [this] {
        if (parts_.soundManager)
            lines_->SetSoundManager(parts_.soundManager(*this));
    });
    if (parts_.alarmManager)
        alarms_->SetManager(parts_.alarmManager(*this));
    // Has to follow SetManager, because the pointer is read here once. ShutdownCleanup takes it
    // back with a null pointer before the manager is dropped.
    outside_->AttachAlarms(alarms_->Manager());
    // 27. The window icon; the program's windows opened without a parent show it too.
    const QIcon icon = programIcon();
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
    // 28. The tray icon, its tip cut to what the shell holds.
    tray_ = std::make_unique<TrayIcon>();
    // Follows setWindowIcon because windowIcon() supplies the tray picture. MsgTrayIcon is the
    // message number handed over for the icon, and HandleWindowMessage offers incoming messages to
    // the tray handler first.
    tray_->add(WindowMessages::handleOf(this), 1, MsgTrayIcon, windowIcon(), ParamCaption());
    // Menus, tool bars, the tray's handling, the message hook, sounds and view options.
    BuildFrame();
    // The quote grids' pop-up ends with the window's own "总在最前", made with the menus.
    if (QuotePages* pages = quotes_->Pages())
        if (QAction* onTop = widgets_.menus->item(QStringLiteral("NOnTop")))
            pages->PopupMenu()->addAction(onTop);
    // 29. The order channel code.
    session_->SetEntrustWay(
        EntrustWaySetting::load(session_->ProgramFolder() + QStringLiteral("EntrustWay.ini")));
    // Reached only when no step above threw.
    initialized_ = true;
}

// Makes the two link labels, gives them one common pop-up menu and puts them on the status line.
// It needs login_, links_ and the status line to exist.
void TfrmMain::CreateStatusIcons() {
    widgets_.tradeLinkIcon = new QLabel(this);
    widgets_.tradeLinkIcon->setObjectName(QStringLiteral("imgNet"));
    widgets_.pushLinkIcon = new QLabel(this);
    widgets_.pushLinkIcon->setObjectName(QStringLiteral("imgInfoNet"));
    for (QLabel* icon : {widgets_.tradeLinkIcon, widgets_.pushLinkIcon}) {
        icon->setContextMenuPolicy(Qt::CustomContextMenu);
        icon->installEventFilter(this);
        // pmConnectPopup is told which icon was clicked before the menu opens. The signal reports
        // the point in the label's own coordinates, while popup() expects screen coordinates.
        connect(icon, &QWidget::customContextMenuRequested, this, [this, icon](const QPoint& at) {
            login_->pmConnectPopup(icon);
            widgets_.connectPopup->popup(icon->mapToGlobal(at));
        });
    }
    // Mark 0 belongs to the trade link and 1 to the push link, the same numbers that IsLinkUp
    // takes.
    links_->SetLinkMark(0, true);
    links_->SetLinkMark(1, false);
    widgets_.status->AddStatusWidget(widgets_.pushLinkIcon);
    widgets_.status->AddStatusWidget(widgets_.tradeLinkIcon);
}

void TfrmMain::WriteLog(int kind, const QString& text) {
    lines_->WriteLog(kind, text);
}

QuotePages* TfrmMain::Quotes() const {
    return quotes_->Pages();
}

TradeLinkSupervisor& TfrmMain::Links() const {
    return *links_;
}

void TfrmMain::SetOrderAnswerTimeout(std::uint32_t ms) {
    links_->SetOrderAnswerTimeout(ms);
}

// Takes both the errors caught in the constructor and those the application's handler passes on.
// It writes a log line and returns, so the program carries on.
void TfrmMain::ApplicationExceptionHandler(const QString& message) {
    WriteLog(0, QStringLiteral("未知系统错误:") + message);
}

// Builds the title from caption, version and account. With the caption "Demo", version "1.0",
// account label "A1" and client name "Li", and with the brackets left as they are by TransText,
// the result is "Demo-- V1.0--『A1-Li』", or "Demo-- V1.0--『A1』" when showNameOnTask_ is off.
void TfrmMain::UpdateCaption(const QString& clientName) {
    QString caption = ParamCaption() + QStringLiteral("-- V") + login_->OwnVersion() +
                      QStringLiteral("--") + TransText(QStringLiteral("『"), '0') + accountLabel_;
    if (showNameOnTask_)
        caption += QStringLiteral("-") + clientName;
    caption += TransText(QStringLiteral("』"), '0');
    setWindowTitle(caption);
}

// The short form without caption, version and brackets: "A1-Li" or just "A1" for the same values.
void TfrmMain::UpdateAppTitle(const QString& clientName) {
    appTitle_ = accountLabel_;
    if (showNameOnTask_)
        appTitle_ += QStringLiteral("-") + clientName;
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Once the layout has settled the window's own height on the screen.
    if (pendingPriceHeight_ != 0)
        QMetaObject::invokeMethod(this, &TfrmMain::ApplyPendingQuotePanelHeight,
                                  Qt::QueuedConnection);
    // Later shows, such as a return after hiding, stop here, so the login runs for the first show
    // only. The height adjustment above is still queued on each show while a height is pending.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The login dialog runs modally once the window is on screen, not inside its show.
    QMetaObject::invokeMethod(this, &TfrmMain::FormShow, Qt::QueuedConnection);
}

void TfrmMain::SetFormShowHints() {
    // findChild gives null when the tool bar has no action of that name, and the loop below passes
    // over it.
    const auto fastButton = [this](const char* name) {
        return widgets_.menus->tlbFast()->findChild<QAction*>(QString::fromLatin1(name));
    };
    const std::pair<QObject*, const char*> hints[] = {
        {fastButton("btnCombineEntrust"), "代理委托"},
        {fastButton("btnCommEntrust"), "通用委托"},
        {fastButton("btnMiniEntrust"), "迷你委托"},
        {fastButton("btnNormalEntrust"), "普通委托"},
        {widgets_.status->pnlChangeSite(), "双击切换站点"},
        {widgets_.status->imgSysMsg(), "个人消息"},
        {widgets_.pushLinkIcon, "主推网络通讯"},
        {widgets_.tradeLinkIcon, "交易网络通讯"},
    };
    for (const auto& [control, text] : hints) {
        if (!control)
            continue;
        const QString hint = TransText(QString::fromUtf8(text), '0');
        ControlTag::setHint(control, hint);
        // Actions and widgets each have their own setToolTip and share no base class that declares
        // it, so the control is cast to one or the other.
        if (auto* action = qobject_cast<QAction*>(control))
            action->setToolTip(hint);
        else if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setToolTip(hint);
    }
}

// Begins the start-up without showing the window first. Setting shownOnce_ beforehand keeps a
// following showEvent from queueing FormShow a second time.
void TfrmMain::Start() {
    shownOnce_ = true;
    QMetaObject::invokeMethod(this, &TfrmMain::FormShow, Qt::QueuedConnection);
}

void TfrmMain::FormShow() {
    shownOnce_ = true;
    TransForm(this, QStringLiteral("Velontra"));
    SetFormShowHints();
    // A session that is already logged in skips the dialog and goes straight to the start-up
    // steps. With no dialog available the session stays logged out, and the window closes below.
    if (!session_->IsLoggedIn()) {
        // Opacity alone leaves the window visible where nothing composites it.
        setWindowOpacity(0.0);
        hide();
        std::unique_ptr<ILoginDialog> login =
            parts_.loginDialog ? parts_.loginDialog(*this) : nullptr;
        if (login) {
            QStringList names;
            for (const LoginSiteEntry& entry : login_->SiteList())
                names << LoginSiteList::entryName(entry);
            login->SetSiteNames(names);
            login->SetClientIni(session_->ClientIniPath());
            const QString picture = session_->ProgramFolder() + QStringLiteral("res/Login.jpg");
            if (QFileInfo::exists(picture))
                login->SetBackground(picture);
            // The links are told for exactly as long as Run() lasts, and the result of Run()
            // becomes the login state of the session.
            links_->SetLoginDialogShowing(true);
            session_->SetLoggedIn(login->Run());
            links_->SetLoginDialogShowing(false);
        }
    }
    if (session_->IsLoggedIn()) {
        // Posted instead of called, so the first step runs from the event loop after FormShow has
        // returned. The tag travels as wParam, and HandleWindowMessage ignores a login step that
        // carries another value.
        WindowMessages::post(this, MsgLoginStep, CodecSettings::messageTag(), 100);
    } else {
        close();
        // A window that was never shown is no last window whose close ends the loop.
        QCoreApplication::quit();
    }
}

bool TfrmMain::FormCloseQuery() {
    // The question is asked only when exitConfirmation_ is on; the initialization leaves it off,
    // so a close before or during login goes through unasked.
    if (!exitConfirmation_)
        return true;
    return MessageBoxService::current().show(this, ExitQuestion(), ParamCaption(),
                                             MessageButtons::YesNo,
                                             MessageIcon::Question) == MessageResult::Yes;
}

// Ends the live connections once the close is agreed, while the objects themselves stay until the
// destructor. The trade link is marked down first, then the push link is closed and the plug-in
// modules are unloaded.
void TfrmMain::FormClose() {
    links_->SetTradeLinkState(TradeLinkSupervisor::LinkDown);
    // The entrust plug-ins are told with the plug-in host.
    if (links_->IsLinkUp(1) && links_->PushComm()) {
        // The order counts: the quotes are unsubscribed while the push link is still open, waiting
        // messages get a turn, and only then is the link closed. The condition asks for both the
        // link state and the object, as either may be missing.
        quotes_->UnsubscribeAllQuotes();
        LetMessagesRun();
        links_->PushComm()->ClosePush();
    }
    links_->ClearPushLinkFlag();
    // Unloads the modules but keeps the host, which the destructor drops later.
    if (plugins_->Host())
        plugins_->Host()->UnloadPluginModules(QLatin1String(PluginHost::kClearAll));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A refused close leaves everything running, because nothing has been torn down at this point.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // The program ends with its main window, also when it closes hidden (behind the
    // lock, in the tray), which is no last visible window whose close ends the loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

bool TfrmMain::focusNextPrevChild(bool next) {
    // Qt's own tab order is used only when FormKeys finds no control to move to.
    return FormKeys::focusNextShown(*this, next) || QMainWindow::focusNextPrevChild(next);
}

bool TfrmMain::event(QEvent* event) {
    // Window messages arrive as posted Qt events. They are reported as handled and do not reach
    // QMainWindow, whereas a change of window state is handled here and passed on as well.
    if (const WindowMessageEvent* message = WindowMessageEvent::from(event)) {
        HandleWindowMessage(*message);
        return true;
    }
    if (event->type() == QEvent::WindowStateChange)
        WindowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    return QMainWindow::event(event);
}

void TfrmMain::HandleWindowMessage(const WindowMessageEvent& message) {
    // The tray handler sees each message first, and one it accepts goes no further.
    if (frame_->TrayHandler() &&
        frame_->TrayHandler()->WindowMessage(message.message(), message.lParam()))
        return;
    switch (message.message()) {
    case MsgLoginStep:
        if (message.wParam() != CodecSettings::messageTag())
            break;
        // A handler that has been set replaces RunStartupStep completely; the two never run for
        // the same message.
        if (startupStepHandler_)
            startupStepHandler_();
        else
            RunStartupStep();
        break;
    case MsgLeftButtonUp:
    case MsgMouseMove:
        // Mouse messages are passed to the auto-code library only when they carry the program's
        // own tag.
        if (message.wParam() == CodecSettings::messageTag())
            outside_->AutoCodeMouseMessage(message.message());
        break;
    case MsgLoginResult: // accepted and ignored: the login record names another window then
    default:
        break;
    }
}

void TfrmMain::FormDestroy() {
    // The flag is set in step 24 of the initialization. It is cleared before the work starts, so a
    // second call, also one made during the clean-up, returns at once.
    if (!shutdownOnce_)
        return;
    shutdownOnce_ = false;
    // Sent before ShutdownCleanup, which stops the workers and drops the links.
    dropErrors([&] { links_->SendServerLog(QStringLiteral("客户退出")); });
    dropErrors([&] {
        if (tray_)
            tray_->remove();
    });
    ShutdownCleanup();
}

// Takes the program down in stages: logout records, timers, saved settings, workers, quotes,
// plug-ins, alarms and finally the links. The stages are wrapped separately in dropErrors, so a
// failing save does not keep the workers from being stopped. Each stage relies on the objects that
// later stages free.
void TfrmMain::ShutdownCleanup() {
    // The logout records go out while the trade link still exists.
    dropErrors([&] {
        // Only one logout record is sent: tradeLink_ is preferred, the communication object of the
        // links is the fallback, and with neither nothing goes out.
        if (tradeLink_)
            tradeLink_->SendClientInfo(QStringLiteral("5.0Std Logout"));
        else if (links_->TradeComm())
            links_->TradeComm()->SendClientInfo('S', 'O', "5.0Std Logout");
    });
    dropErrors([&] {
        if (unifiedLogin_ && tradeLink_)
            tradeLink_->SendUnifiedLogout();
        else if (unifiedLogin_ && links_->TradeComm()) {
            // Holds 20 characters and the closing zero, and starts out filled with zeros.
            char authId[21] = {};
            FixedText::write(authId, session_->UnionAuthId());
            links_->TradeComm()->UnionAuthLogout(authId, session_->UserInfo());
        }
    });
    // Stopped before anything is freed, so neither the refresh nor the reconnect timer fires into
    // parts that are going.
    dropErrors([&] { timers_->stopAtShutdown(); });
    dropErrors([&] {
        // The folder is empty when no account was set up in this run. There is then no place for
        // the grid styles and layout, and no temporary files to remove.
        if (!session_->AccountFolder().isEmpty()) {
            if (widgets_.tradePages && !widgets_.tradePages->CommGrid().AccountFolder.isEmpty())
                styles_->SaveGridStyles();
            WindowLayout::Saved layout;
            layout.maximised = isMaximized();
            // geometry(), height() and width() all measure the window without its frame, so
            // position and size belong together.
            layout.top = geometry().top();
            layout.left = geometry().left();
            layout.height = height();
            layout.width = width();
            layout.priceHeight = widgets_.pricePages->height();
            // The values in force: as read at login unless the window changed them since.
            const TradeSettings inForce =
                session_->Settings() ? *session_->Settings() : TradeSettings{};
            layout.mainMenuWidth = inForce.MainMenuW;
            layout.showLevelPrice = widgets_.levelBox->isChecked();
            layout.alphaBlend = transparency_->on();
            layout.alphaBlendValue = transparency_->position();
            WindowLayout::save(session_->TradeIni(), layout);
            QDir account(session_->AccountFolder());
            for (const char* name : temporaryAccountFiles)
                if (account.exists(QString::fromLatin1(name)))
                    account.remove(QString::fromLatin1(name));
        }
        if (orders_->FollowUps())
            orders_->FollowUps()->Clear();
        session_->SetContractList({});
        // The refresh threads work for the trade pages and are stopped while the links they could
        // need still exist.
        widgets_.tradePages->StopRefreshThreads();
        shortcuts_->Clear();
        // The last log line is written before the workers stop, since the log file was given to
        // them in step 10.
        WriteLog(0, QStringLiteral("程序退出"));
    });
    // Workers are stopped before anything they reach is freed: the quote worker uses the
    // quote cache and hands quotes to the outside plug-ins.
    dropErrors([&] { links_->StopWorkers(); });
    dropErrors([&] {
        // The quote pages were given the bare cache pointer by Create, so they let go of it before
        // the cache is freed.
        if (quotes_)
            quotes_->Drop();
        quoteCache_.reset();
    });
    outside_->UnbindAll();
    dropErrors([&] {
        // The plug-in host holds the bare pointer from AttachAlarms, which must be gone before the
        // manager is.
        outside_->AttachAlarms(nullptr);
        alarms_->Drop();
    });
    dropErrors([&] {
        priceGrid_.reset();
        tradeLink_.reset();
        // The order sender is dropped before the links, because the order road sends on them.
        orders_->DropSender();
        links_->DropLinks();
        // The two values are written last, from the window's own members, which need none of the
        // parts dropped above.
        const TradeIniFile tradeIni = session_->TradeIni();
        tradeIni.WriteTradeIniBool(QStringLiteral("Param"), QStringLiteral("EntrustShowHold"),
                                   entrustShowHold_);
        tradeIni.WriteTradeIniInt(QStringLiteral("Param"), QStringLiteral("HoldFHeight"),
                                  holdFHeight_);
    });
}
