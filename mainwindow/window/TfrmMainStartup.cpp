#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QWindow>

#include "AccountSession.h"
#include "BankTransferPage.h"
#include "ClientParams.h"
#include "ClientVersionCheck.h"
#include "ClockService.h"
#include "CodecSettings.h"
#include "EntrustPlugins.h"
#include "FixedText.h"
#include "FundAlarms.h"
#include "GbkText.h"
#include "GridStyles.h"
#include "HistoryQueries.h"
#include "IniFile.h"
#include "MainAccountServices.h"
#include "MainBankServices.h"
#include "MainLoginHost.h"
#include "MainMenus.h"
#include "MainQuotePages.h"
#include "MainWindowTimers.h"
#include "MessageBoxService.h"
#include "MessageLines.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OrderPanelSurroundings.h"
#include "PluginHost.h"
#include "QueryInput.h"
#include "QueryWindows.h"
#include "QuotePages.h"
#include "ServerFunctions.h"
#include "ShortcutLists.h"
#include "ShownTabs.h"
#include "StartupStepList.h"
#include "StatusLine.h"
#include "TAccountFolder.h"
#include "TFuturesZ4Comm.h"
#include "TQnFuMsgHint.h"
#include "TRCThreadManager.h"
#include "TToolKit.h"
#include "TfrmMain.h"
#include "TradeIniFile.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "WindowLayout.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "WindowPlace.h"
#include "WindowTransparency.h"
#include "uTranslation.h"

namespace {

// Start-up steps whose senders post the next step themselves.
bool SenderPostsNext(int step) {
    switch (step) {
    case ServerFunction::GetExchangeTime:
    case ServerFunction::GetCfmmcKey:
    case ServerFunction::QueryTradeAccountInfo:
    case ServerFunction::ClientInfo:
    case ServerFunction::QueryReservedIdentity:
    case ServerFunction::QuerySystemMessages:
        return true;
    default:
        return false;
    }
}

} // namespace

void TfrmMain::PostNextStep() {
    WindowMessages::post(this, MsgLoginStep, CodecSettings::messageTag(), 0);
}

void TfrmMain::RunStartupStep() {
    const int step = startupSteps_->TakeNext();
    if (step < 0)
        return;
    try {
        RunStep(step);
    } catch (const std::runtime_error& error) {
        WriteLog(0, QStringLiteral("未知启动错误:") + QString::fromUtf8(error.what()));
    }
}

void TfrmMain::RunStep(int step) {
    // Without a trade link no sender runs, so the step list goes on here.
    if (SenderPostsNext(step) && !links_->TradeComm()) {
        PostNextStep();
        return;
    }
    switch (step) {
    case StartupStepList::UnifiedAuthCheck: {
        const TROperator& record = session_->Operator().record();
        if (record.UnifiedAuthEnabled && record.UnifiedAuthRight && links_->TradeComm())
            links_->TradeComm()->UnionAuthQuery(session_->UserInfo());
        else
            PostNextStep();
        break;
    }
    case StartupStepList::VersionCheck:
        CheckClientVersion();
        PostNextStep();
        break;
    case StartupStepList::AccountSetUp:
        if (PrepareAccountFolder()) {
            if (plugins_->Host())
                plugins_->Host()->FreeKeptLibraries();
            plugins_->FillInitParam(*session_, login_->OwnVersion());
            SetUpAfterLogin();
        }
        break;
    case StartupStepList::ShowWindow:
        ShowMainWindowStep();
        if (IAlarmManager* alarms = alarms_->Manager())
            alarms->LoadAlarms();
        break;
    case ServerFunction::GetMarginSettings: {
        PostNextStep();
        account_->QueryMarginSettings(std::string());
        break;
    }
    case ServerFunction::GetExchangeTime:
        links_->TradeComm()->GetExchangeTime(session_->UserInfo());
        break;
    case ServerFunction::GetCfmmcKey:
        links_->TradeComm()->GetCfmmcKey(session_->UserInfo());
        break;
    case ServerFunction::QueryTradeAccountInfo:
        links_->TradeComm()->QueryTradeAccountInfo(session_->UserInfo());
        widgets_.tradePages->RefreshCurrentPage();
        break;
    case ServerFunction::ClientInfo:
        links_->TradeComm()->SendClientInfo('S', 'I', "5.0std_login");
        break;
    case ServerFunction::QueryReservedIdentity:
        links_->TradeComm()->QueryReservedIdentity(session_->UserInfo());
        break;
    case ServerFunction::QuerySystemMessages: {
        QueryInput input = session_->NewQuery();
        input.combineNo = 0;
        input.checkType = 1;
        input.validDate = session_->Operator().number(offsetof(TROperator, init_date));
        links_->TradeComm()->QuerySystemMessages(input);
        break;
    }
    default:
        break;
    }
}

void TfrmMain::CheckClientVersion() {
    const QString serverVersion = session_->Operator().text(offsetof(TROperator, ServerVersion));
    bool outdated = ClientVersionCheck::IsServerVersionNewer(serverVersion, login_->OwnVersion());
    const QString components = session_->Operator().text(offsetof(TROperator, ComponentVersions));
    for (const QString& entry : components.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (outdated)
            break;
        const QString file = entry.section(QLatin1Char('&'), 0, 0);
        const QString version = entry.section(QLatin1Char('&'), 1);
        // A listed name stays inside the program folder.
        if (file.isEmpty() || QDir::isAbsolutePath(file) || file.contains(QLatin1String("..")))
            continue;
        const QString path = session_->ProgramFolder() + file;
        outdated = !QFileInfo::exists(path) ||
                   ClientVersionCheck::IsComponentVersionNewer(
                       version, QString::fromStdString(TToolKit::GetFileVersion(path)));
    }
    if (!outdated)
        return;
    const QString title = QStringLiteral("系统提示");
    MessageBoxService& boxes = MessageBoxService::current();
    switch (session_->Operator().number(offsetof(TROperator, UpdateMode))) {
    case 0:
        boxes.show(
            this,
            QStringLiteral("客户端程序已有最新版本发布!") + QLatin1Char('\n') +
                QStringLiteral("请尽快通过帮助菜单下的[在线升级]功能启动升级程序进行系统升级！"),
            title, MessageButtons::Ok, MessageIcon::Information);
        break;
    case 1:
        if (boxes.show(this, QStringLiteral("客户端程序已有最新版本发布，是否现在进行在线升级？"),
                       title, MessageButtons::YesNo, MessageIcon::Question) != MessageResult::No)
            StartOnlineUpdate();
        break;
    case 2:
        boxes.show(this,
                   QStringLiteral(
                       "您当前使用的客户端版本太低，已不能正常使用，现将退出程序进行自动升级！") +
                       QLatin1Char('\n') +
                       QStringLiteral("如果自动升级失败，请联系期货经纪公司或至期货公司网站手工下载"
                                      "安装最新版本程序！"),
                   title, MessageButtons::Ok, MessageIcon::Warning);
        StartOnlineUpdate();
        EndProgram();
        break;
    default:
        break;
    }
}

bool TfrmMain::PrepareAccountFolder() {
    msgHint_ = &widgets_.status->MessagePopup();
    const QString account =
        QString::fromStdString(FixedText::readTrimmed(session_->UserInfo().fundAccount));
    const auto folder = TAccountFolder::PathFor(session_->ProgramFolder(), account);
    if (!folder)
        throw std::runtime_error(
            QDir::toNativeSeparators(session_->ProgramFolder() + account).toStdString());
    QString accountFolder = *folder;
    if (!accountFolder.endsWith(QLatin1Char('/')))
        accountFolder += QLatin1Char('/');
    EnsureFolder(accountFolder);
    EnsureFolder(accountFolder + QStringLiteral("Log"));
    EnsureFolder(accountFolder + QStringLiteral("style"));
    session_->SetAccountFolder(accountFolder);
    const QString today = ClockService::current().now().toString(QStringLiteral("yyyyMMdd"));
    if (TRCThreadManager* manager = links_->ThreadManager())
        manager->SetAccountLogFiles(session_->AccountFolder() + QStringLiteral("Log/MyEntrust") +
                                        today + QStringLiteral(".log"),
                                    session_->AccountFolder() + QStringLiteral("Log/MyMsg") +
                                        today + QStringLiteral(".log"));
    // From here on the login result goes to the main window, which ignores it.
    session_->UserInfo().windowHandle = static_cast<std::int64_t>(WindowMessages::handleOf(this));
    // Without the certificate the user gave up: the program ends.
    if (session_->Operator().record().CertRequired != 0 && !account_->runCertificateStep()) {
        close();
        return false;
    }
    return true;
}

void TfrmMain::LoadTradeSettings() {
    const TradeIniFile tradeIni = session_->TradeIni();
    tradeIni.CreateTradeIni();
    session_->SetSettings(TradeSettings::load(tradeIni, false));
    const TradeSettings& settings = *session_->Settings();
    settings.applyTo(session_->Operator());
    // The editors change these lists; the expansion of a typed key reads them.
    shortcuts_->Load(settings);
    showNameOnTask_ = settings.ShowNameOnTask;
    const QString clientName =
        QString::fromStdString(session_->OperatorText(OperatorField::ClientName));
    UpdateCaption(clientName);
    UpdateAppTitle(clientName);
    entrustShowHold_ = settings.EntrustShowHold;
    holdFHeight_ = settings.HoldFHeight;
    *tradeIni_ = tradeIni;
    widgets_.tradePages->ApplySettings(settings);
    widgets_.tradePages->Colors().ReadStatusColors(IniFile(tradeIni.path()));
    widgets_.orderPanel->SetPriceMode(settings.FlashEntrustPrice);
    if (ISoundManager* sounds = lines_->SoundManager())
        sounds->LoadSettings();
    ApplyFrameSettings();
    quotes_->ApplyQuoteSettings();
    widgets_.levelBox->setChecked(settings.ShowLevelPrice);
    quotes_->chkShowLevelPriceClick();
    // The window stays transparent until it is first shown; the saved state waits for that.
    transparency_->SetSaved(settings.AlphaBlend == 1, settings.AlphaBlendValue);
}

void TfrmMain::LoadWindowPosition() {
    const WindowLayout layout = WindowLayout::load(session_->TradeIni());
    maxWindow_ = layout.MaxWindow;
    // The window is centred at the size it is given, not at the size it was built with.
    resize(layout.Width, layout.Height);
    const TROperator& record = session_->Operator().record();
    const bool quoteRight = record.QuoteRight != 0;
    const bool quotesShown = layout.quotePanelShown(quoteRight);
    if (QAction* showPrice = widgets_.menus->item(QStringLiteral("NShowPrice"))) {
        showPrice->setChecked(quotesShown);
        showPrice->setEnabled(quoteRight);
    }
    if (!quotesShown) {
        resize(width(), height() - widgets_.pricePages->height());
        widgets_.pricePages->hide();
        // Without the right the splitter stays, as the panel can never come back.
        if (quoteRight)
            splPrice_->handle(1)->hide();
    }
    ShowTab(*widgets_.tradePages, TradeQueryPages::PageBankReq, record.BankTransferRight != 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
    placed_ = layout.placement(available, size());
    setGeometry(placed_);
    // Before the first show the splitter has no real height yet to share out.
    // -1: no panel height to apply, but the window is still fitted to the screen.
    pendingPriceHeight_ = quotesShown && layout.PriceH > 0 ? layout.PriceH : -1;
    if (isVisible())
        ApplyPendingQuotePanelHeight();
}

void TfrmMain::ApplyPendingQuotePanelHeight() {
    const int priceHeight = std::exchange(pendingPriceHeight_, 0);
    // Just after the first show a late answer of the window manager can still leave the
    // native window at a passing place, where the resize below would start from.
    const QRect placed = std::exchange(placed_, QRect());
    if (!placed.isNull() && !isMaximized())
        PutNativeWindowAt(QRect(placed.topLeft(), size()));
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1024, 768);
    // A height saved on a larger screen, or by a window that once grew too far, is cut
    // back to this screen (never below what the window's parts need).
    if (!isMaximized()) {
        const int frameExtra = std::max(0, frameGeometry().height() - height());
        const int fits = std::max(area.height() - frameExtra, minimumSizeHint().height());
        if (height() > fits)
            resize(width(), fits);
    }
    auto* split = qobject_cast<QSplitter*>(widgets_.pricePages->parentWidget());
    if (!split || split->count() < 2 || priceHeight <= 0) {
        if (!isMaximized())
            KeepOnScreen(area);
        return;
    }
    // The window grows rather than squeezing the quote rows out of sight, but no further
    // than the screen: the quote panel gives way first. Where the screen has the room, it
    // grows on until the order panel shows its information fields whole.
    const int frame = std::max(0, frameGeometry().height() - height());
    const int room = std::max(0, area.height() - frame - height());
    const int lower = split->widget(1)->minimumSizeHint().height();
    const int needed = priceHeight + split->handleWidth() + lower;
    const int whole = priceHeight + split->handleWidth() + split->widget(1)->height() +
                      widgets_.orderPanel->InfoShortfall();
    const int grow =
        isMaximized() ? 0 : std::clamp(std::max(needed, whole) - split->height(), 0, room);
    if (grow > 0) {
        const int asked = height() + grow;
        resize(width(), asked);
        // A window system that manages its windows answers later: the panel's height is
        // shared out once the window has its new height.
        if (height() != asked) {
            grownPriceHeight_ = priceHeight;
            return;
        }
    }
    ShareQuotePanelHeight(priceHeight);
}

void TfrmMain::PutNativeWindowAt(const QRect& place) {
    setGeometry(place);
    // The widget may already stand there while its native window keeps the stale place,
    // which a resize and the size hints at the map start from.
    if (QWindow* native = windowHandle())
        native->setGeometry(place);
}

void TfrmMain::ShareQuotePanelHeight(int priceHeight) {
    auto* split = qobject_cast<QSplitter*>(widgets_.pricePages->parentWidget());
    if (!split)
        return;
    const int total = split->height() - split->handleWidth();
    const int lower = split->widget(1)->minimumSizeHint().height();
    const int price = std::clamp(priceHeight, 0, std::max(0, total - lower));
    split->setSizes({price, total - price});
    if (!isMaximized()) {
        const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
        KeepOnScreen(shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1024, 768));
    }
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (grownPriceHeight_ > 0)
        ShareQuotePanelHeight(std::exchange(grownPriceHeight_, -1));
}

void TfrmMain::KeepOnScreen(const QRect& area) {
    WindowPlace::keepInside(*this, area);
}

void TfrmMain::SetUpAfterLogin() {
    queryWindows_->showStartupProgress();
    LetMessagesRun();
    LoadWindowPosition();
    startupProgressStage(0);
    LoadTradeSettings();
    LoadPriceLinkSettings();
    quotes_->LoadOwnQuoteList(QuotePages::OwnSingle);
    startupProgressStage(1);
    links_->ConnectPushLink();
    startupProgressStage(2);
    widgets_.tradePages->setCurrentIndex(0);
    widgets_.tradePages->SetAccountFolder(session_->AccountFolder());
    styles_->ApplyGridStyles();
    widgets_.tradePages->PreEntrust().PreEntrustList();
    startupProgressStage(3);
    // Order panel style and the plug-in start record come with the order panel layout
    // and the plug-in host.
    widgets_.status->StartMoveHint(session_->Operator().text(offsetof(TROperator, MoveHint)));
    if (Quotes())
        ShowTab(*widgets_.pricePages, QuotePages::ArbitPage,
                session_->Operator().record().GeneralEntrustRight != 0);
    ApplyEntryRights();
    startupProgressStage(4);
    PostNextStep();
    LetMessagesRun();
    // With the push link up now, this also subscribes the own list's rows on screen.
    quotes_->LoadOwnQuoteList(QuotePages::OwnArbit);
    links_->Restore().AddOwnPushAccount();
    timers_->tmrSys().start();
}

void TfrmMain::ApplyEntryRights() {
    const TROperator& record = session_->Operator().record();
    const bool agent = record.AgentRight != 0;
    const bool general = record.GeneralEntrustRight != 0;
    // The agent entrust button never shows; its menu entry does, with the right.
    const struct {
        const char* name;
        bool shown;
    } entries[] = {
        {"btnCombineEntrust", false},
        {"btnCommEntrust", general},
        {"mniNPreService", record.BookingEnabled != 0},
        {"mniNQueryHisData", record.HistoryQueryEnabled != 0},
        {"mniNCombineTrade", agent},
        {"mniNCommEntrust", general},
        {"mniNSelfArbiPriceSelect", general},
        {"mniSetProxy", agent && record.AgentClientSetupEnabled != 0},
    };
    for (const auto& entry : entries) {
        const QString name = QString::fromLatin1(entry.name);
        QAction* item = widgets_.menus->item(name);
        if (!item)
            item = widgets_.menus->tlbFast()->findChild<QAction*>(name);
        if (item)
            item->setVisible(entry.shown);
    }
    widgets_.tradePages->ShowReverseButtons(record.ReversePositionEnabled != 0);
}

void TfrmMain::ShowMainWindowStep() {
    // The condition-order and batch-order pages show once their libraries are bound.
    ShowTab(*widgets_.tradePages, TradeQueryPages::PageCondition, false);
    ShowTab(*widgets_.tradePages, TradeQueryPages::PageBatch, false);
    panelSide_->ApplyEntrustOptions();
    widgets_.status->SetSiteName(
        QString::fromStdString(FixedText::readTrimmed(session_->UserInfo().siteName)));
    widgets_.menus->LoadMenuHotKeys(session_->AccountFolder());
    if (widgets_.pricePages->count() > 0)
        widgets_.pricePages->setCurrentIndex(0);
    widgets_.tradePages->RefreshCurrentPage();
    timers_->tmrRefresh().start();
    hide();
    if (maxWindow_)
        setWindowState(windowState() | Qt::WindowMaximized);
    queryWindows_->closeStartupProgress();
    transparency_->Apply();
    // A native window made early (a child shown while this one was hidden) can have its
    // place overwritten by a late answer of the window manager to an earlier resize; the
    // window is mapped where the layout put it, not where that stale answer left it.
    if (!placed_.isNull() && !isVisible() && !maxWindow_)
        PutNativeWindowAt(placed_);
    show();
    PostNextStep();
    if (links_->IsLinkUp(1))
        links_->Restore().SubscribeAccountPushes();
    exitConfirmation_ = true;
    StartOutsidePlugins();
    // The first field of the user's order of the fields, as after the entrust settings.
    widgets_.orderPanel->FocusDefaultEntryField();
    // The day's messages, when their answer came before this step, are read first: Enter
    // is their OK, not an order field's.
    account_->GiveKeysToShownMessages();
}
