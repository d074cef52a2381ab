#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include "IHostWindow.h"
#include "ILoginWindow.h"
#include "ITradeLinkSession.h"
#include "ITradePagesWindow.h"
#include "IWindowCommands.h"
#include "IWindowMessages.h"
#include "MainWidgets.h"
#include "MainWindowParts.h"
#include "OrderInput.h"
#include "OrderPurpose.h"
#include "PushRecords.h"
#include "ReceiveModes.h"
#include "ServerLogSite.h"

class TfrmAlarmQuery;
class CoolBar;
class QCheckBox;
class WindowTransparency;
class EntrustPlugins;
class EntrustSender;
class IOrderRoad;
class IShortcutListHost;
class ITradeLink;
class FollowUpOrders;
class GridStyles;
class HistoryQueries;
class TfrmHoldDone;
class TfrmLockHold;
class AccountSession;
class MainAccountServices;
class MainBankServices;
class MainFrameServices;
class MainLoginHost;
class MessageLines;
class MainMenus;
class MainPluginServices;
class MainQuotePages;
class MainOrderAnswers;
class MainOrderRoad;
class MainWindowTimers;
class MiniWindows;
class OutsideLibraryHost;
class OrderPanel;
class OrderPanelSurroundings;
class PluginHost;
class PositionDialogs;
class PositionMenu;
class PositionOperations;
class ProxyClientList;
class ParkedOrders;
class TradeGridOrders;
class QuotePages;
class SessionAnswers;
class ShortcutLists;
class StartupStepList;
class StatusLine;
class StatusSounds;
class StringGrid;
class TFuturesZ4Comm;
class TQnFuMsgHint;
class TfrmWaitting;
class TRCThreadManager;
class TBizUnpacker;
class TradeLinkSupervisor;
class TradeIniFile;
class TradeQueryPages;
class TradeSettings;
class TrayIcon;
class TrayIconHandler;
class ViewOptions;
class TfrmMiniEntrust;
class TfrmCombineMini;
class QueryWindows;
class WindowMessageEvent;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
struct QueryInput;
struct TradeQueryPagesServices;

// The main window: the only window created at start. Creating it builds its parts in
// a fixed order; its first showing runs the login dialog; destroying it cleans up in
// a fixed order, once. The life-cycle steps are methods that tests call directly.
class TfrmMain : public QMainWindow,
                 public IHostWindow,
                 public ITradePagesWindow,
                 public ILoginWindow,
                 public IWindowMessages,
                 public IWindowCommands {
    Q_OBJECT
public:
    explicit TfrmMain(MainWindowParts parts = MainWindowParts::standard(),
                      QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Life cycle.
    void InitializeMainWindow();
    // The program's start: the login runs while the window stays hidden, so that no
    // empty window stands behind the dialog; start-up step 103 shows it.
    void Start();
    void FormShow();
    // The hints of the order buttons, the site panel and the message and link icons.
    void SetFormShowHints();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void ApplicationExceptionHandler(const QString& message);
    void UpdateCaption(const QString& clientName);
    void UpdateAppTitle(const QString& clientName);
    QString AppTitle() const { return appTitle_; }
    // The message lines and the logs.
    MessageLines& Lines() const { return *lines_; }
    void WriteLog(int kind, const QString& text);

    // State that the later steps and the tests read.
    bool IsInitialized() const { return initialized_; }
    bool ExitConfirmation() const { return exitConfirmation_; }
    void SetExitConfirmation(bool on) { exitConfirmation_ = on; }
    void SetUnifiedLogin(bool used) { unifiedLogin_ = used; }
    void SetShowNameOnTask(bool on) { showNameOnTask_ = on; }
    const QStringList& StartupSteps() const;
    // The operator record, the login record and what the links read of the session.
    AccountSession& Session() const { return *session_; }
    MainWindowTimers& Timers() { return *timers_; }
    TrayIcon* Tray() const { return tray_.get(); }
    QLabel* TradeLinkIcon() const { return widgets_.tradeLinkIcon; }
    QLabel* PushLinkIcon() const { return widgets_.pushLinkIcon; }
    ILevelPriceFrame* LevelPriceFrame() const { return levelPriceFrame_.get(); }
    // The trade link exists from the connect of the login on (built with the links).
    void SetTradeLinkSession(std::unique_ptr<ITradeLinkSession> session) {
        tradeLink_ = std::move(session);
    }

    // Tests put their own handler of message 0x720 in place of the step sequence.
    void SetStartupStepHandler(std::function<void()> handler) {
        startupStepHandler_ = std::move(handler);
    }

    // The site panel's double-click: the program starts again for another site
    // (TfrmMainLinks.cpp).
    void pnlChangeSiteDblClick();
    QMenu* ConnectPopup() const { return widgets_.connectPopup; }

    // Start-up steps (TfrmMainStartup.cpp).
    void RunStartupStep();
    bool PrepareAccountFolder();
    void SetUpAfterLogin();
    void ShowMainWindowStep();
    void CheckClientVersion();
    void LoadTradeSettings();
    void LoadWindowPosition();
    // The saved quote panel height, given once the window is shown and within the screen.
    void ApplyPendingQuotePanelHeight();
    // The quote panel at that height where the window's height leaves the trade area room.
    void ShareQuotePanelHeight(int priceHeight);
    void KeepOnScreen(const QRect& area);
    // The entries and buttons that the client's rights and the login site's flags hide.
    void ApplyEntryRights();
    // The looks of the styled grids.
    GridStyles& Styles() const { return *styles_; }

    void ShowEntrustHint(int kind, const QString& text);
    QString EntrustHintText() const;
    // Tests wait less for an order's answer than real use does.
    void SetOrderAnswerTimeout(std::uint32_t ms);

    // The quote pages, null without them, and their owner, the subscriptions' and the
    // quotes' part.
    QuotePages* Quotes() const;
    MainQuotePages& QuoteHost() const { return *quotes_; }

    // Parts of the window.
    OrderPanel* EntrustPanel() const { return widgets_.orderPanel; }
    IOrderRoad& OrderRoad() const;
    TradeQueryPages* TradePages() const { return widgets_.tradePages; }
    bool FillEntrustSet() const;
    QTabWidget* PricePages() const { return widgets_.pricePages; }
    // The message popup of system messages; created at start-up step 100.
    TQnFuMsgHint* MessagePopup() const { return msgHint_; }
    // The two links, their workers and the orders waiting for an answer.
    TradeLinkSupervisor& Links() const;
    QWidget* LevelPricePanel() const { return widgets_.levelPanel; }
    QCheckBox* LevelPriceBox() const { return widgets_.levelBox; }

    // The login sites, records and settings; the dialog drives the link through Links().
    MainLoginHost& Login() const { return *login_; }

    // ILoginWindow: the window around the login dialog
    void SetCaptionText(const QString& caption) override;
    void SetAccountLabelText(const QString& text) override { accountLabel_ = text; }
    void StartOnlineUpdate() override;
    void ShowWaitingWindow() override;
    void CloseWaitingWindow() override;
    void EndProgram() override;

    // The answers and the pushes of the links (TfrmMainComm.cpp).
    // IWindowMessages: posted messages, any thread; the message line is the lines'.
    void PostWindowMessage(std::int64_t window, unsigned message, std::intptr_t first,
                           std::intptr_t second) override;
    void PostToMainWindow(unsigned message, std::intptr_t first, std::intptr_t second) override;
    std::intptr_t MessageTag() const override;
    void ShowReturnMessage(int kind, const QString& text) override;
    // Where the login, start-up, query and bank answers land.
    SessionAnswers& Answers() const { return *answers_; }
    // The contract list the completed margin lines make: the trade pages, the margin
    // window or the exchange pages, and the outside libraries take it.
    void SetContractList(const QStringList& lines);
    // The unified-access library takes the start-up over with these types.
    void StartUnionAccess(const QStringList& types) override;
    // "代理客户设置": the agent client list and its groups.
    ProxyClientList& ProxyClients() const { return *proxyClients_; }

    // What lies around the order panel: its keys and defaults, the contracts it looks up.
    OrderPanelSurroundings& PanelSurroundings() const { return *panelSide_; }
    // [PriceLink] UsePriceLink, the lines of DefaultAmount.csv and the first field of
    // [EntrustOrder] Order.
    void LoadPriceLinkSettings();
    // The order panel's fields, information fields and buttons as the account's settings
    // say; again after the mini order window closes.
    void ArrangeEntrustPanel();
    // "预埋": the order panel's order, validated, into the parked orders.
    bool btnPreEntrustClick();

    FollowUpOrders& FollowUps() const;
    // The sender, the follow-ups and the order answers.
    MainOrderRoad& Orders() const { return *orders_; }

    // The mini order windows.
    MiniWindows& Minis() const { return *minis_; }
    // The position operations and the pending closes.
    PositionOperations& Positions() const { return *positions_; }

    // The outside libraries (TfrmMainOutside.cpp): bound after login in the system's
    // order, with the English start-up layout after them.
    void StartOutsidePlugins();
    // Their owner: the managers, the trade card and the automatic-code panel.
    OutsideLibraryHost& OutsideLibraries() const { return *outside_; }
    // The account's money and security services (TfrmMainAccount.cpp): the bank
    // and bill pages, the booking window, the lock, the password change, the identity
    // text, the message window and the certificate.
    MainBankServices* bank() const { return bank_.get(); }
    MainAccountServices* account() const { return account_.get(); }
    // "修改密码", "设置预留验证信息" and "预约服务".
    void accountCommand(const QString& itemName);

    // The query windows and small windows (TfrmMainQueries.cpp).
    QueryWindows* queryWindows() const { return queryWindows_.get(); }
    // "历史查询", "合约保证金信息", "个性化链接", "关于"; each acts only while the window shows.
    void mniNQueryHisDataClick();
    void NShowCodeBailInfoClick();
    void mniNPersonLinkClick();
    void mniNAboutClick();
    // The own-list dialog of kind 0, 1 or 11 to 14; after OK the affected quote pages
    // are loaded again and the visible rows subscribed.
    void OpenOwnListDialog(int kind) override;
    // "自选交易所行情": the kind kept in the item's hint, first taken from the quote page.
    void NSelfExchPriceSelectClick();

    // IHostWindow: what the small windows and the mini host window use of the window
    bool StayOnTop() const override;
    bool MiniToTray() const override;
    void SetMainWindowTopmost(bool topmost) override;
    void WriteTradeIniInt(const QString& section, const QString& key, int value) override;

    void CreateTradeIni();
    // "代理委托" is the active entrust module.
    bool AgentModeOn() const override;
    // The general entrust window's entry cleared, as the order panel's cancel button does.
    void ClearPluginEntry() override;
    // A code edit holding one key takes that key's shortcut entry, as the order panel's.
    void ExpandShortcutKey(QLineEdit* edit) override;
    // The shortcut-contract and quick-mode lists and their editor's host.
    IShortcutListHost& Shortcuts() const;

    // The order-entry plug-ins (TfrmMainPlugins.cpp).
    PluginHost* Plugins() const;
    // The plug-ins' host and which of them holds the order entry.
    EntrustPlugins& EntrustModules() const { return *plugins_; }
    // "通用委托", "代理委托" and "普通委托".
    void mniNCommEntrustClick();
    void mniNCombineTradeClick();
    void NNormalEntrustClick();
    // A parked combination goes to the general entrust window; true when a module is loaded.
    bool OpenGeneralEntrustForParked() override;
    // "行情关联下单": the price-link defaults; after OK the settings are read again.
    void NPriceLinkClick();
    // Start-up step 100: the settings block cleared and its login fields filled.
    void FillInitParam();
    void AfterPluginsUnloaded() override;
    void UnionAccessDone(const QByteArray& authId) override;

    // Menu commands of the settings and service dialogs (TfrmMainSettings.cpp); each
    // acts only while the window shows, except the alarms and the help.
    // "委托参数": after OK the settings are read again and passed on.
    void NEntrustConfigClick();
    // The order panel, its page and buttons after the entrust parameters changed.
    void ApplyEntrustConfig();
    // The parked-order page and button, and the panel's cancel button, by their options.
    void ApplyEntrustOptions();
    // The order panel's market-order, parked-order and clear buttons by their options.
    void ArrangeEntrustButtons();
    // "快捷合约" (false) and "快捷品种" (true).
    void OpenShortcutEditor(bool quickModes);
    void mniNMenuHotKeyClick();
    void minNAlarmClick();
    void mniAlarmQueryClick();
    void NHelpClick();
    // A running process's executable named so, with or without its folder, any case.
    static bool IsProcessRunning(const QString& programFile);
    // A fired fund alarm: its record into the record window, shown (hint type 1) or
    // announced by the alarm sound (0).
    void AlarmFired(const QString& line, int hintType);
    // "预警查询": created on first use, owned by the window.
    TfrmAlarmQuery* AlarmRecordWindow();
    // The fund values of a successful fund answer checked by the fund alarms.
    void CheckFundAlarms(TBizUnpacker& reader) override;

    // "外观自定义" of the trade pages' pop-up menu (TfrmMainSettings.cpp).
    void OpenGridStyleDialog(StringGrid* grid) override;

    // The order panel's place (TfrmMainLayout.cpp).
    // The order panel and the level panel by the trade page shown.
    void LayoutOrderPanelForPage(int page) override;
    // The order panel at the right (vertical) or as the strip above the trade pages
    // (horizontal: [EntrustOrder] Style 0, never while an entrust plug-in holds the place).
    void SetEntrustPanelStyle();
    void PlaceEntrustPanel(bool horizontal);
    // The order-panel area's width with the general entrust window in it.
    static constexpr int kPluginPanelWidth = 210;

    // The English interface (TfrmMainEnglish.cpp): the order panel's information fields,
    // then at start-up the boxes, buttons and columns whose English texts are longer.
    void ApplyEnglishLayout();
    void ApplyEnglishStartupLayout();

    // "程序还在运行,您确认要退出吗?"
    static QString ExitQuestion();

    // The frame around the pages (TfrmMainMenus.cpp).
    MainMenus* Menus() const { return widgets_.menus; }
    TrayIconHandler* TrayHandler() const;
    StatusLine* Status() const { return widgets_.status; }
    CoolBar* ClbrMain() const { return clbrMain_; }

    // The frame's commands that the window carries out (MainFrameServices hands them on).
    void MenuCommand(const QString& itemName) override;
    void ApplyStayOnTop(bool onTop);
    bool IsScreenLocked() const;
    void OpenEntrustLog();
    void OpenSystemMessages(int kind) override;
    void ResizeEntrustPlugin();
    // [Param] Caption of Client.ini, else the operator's.
    QString ParamCaption() const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildParts();
    void CreateStatusIcons();
    void BuildLayout();
    void BuildFrame();
    void ApplyFrameSettings();
    // The real-time profit panel as the entrust window just opened wants it: hidden under
    // the agent window, else shown and computed afresh.
    void ShowProfitPanelForMode();
    StringGrid* VisibleEntrustGrid(bool withDeals) const;
    bool PositionsShowing() const;
    void PostNextStep();
    void RunStep(int step);
    void LetMessagesRun();
    // What the trade pages need of the window beyond their queries.
    void AddTradePageServices(TradeQueryPagesServices& services);
    void addAccountPageServices(TradeQueryPagesServices& services);
    void attachAccountPages();
    // The query windows and what the trade pages' answers need of them.
    void addQueryWindowServices(TradeQueryPagesServices& services);
    void startupProgressStage(int stage);
    void BuildParkButton();
    void CreatePluginHost();

    void ShutdownCleanup();
    // Minimising with MiniToTray leaves only the tray icon; maximising keeps the place
    // the window leaves (TfrmMainWindowState.cpp).
    void WindowStateChanged(Qt::WindowStates oldState);
    // A quote panel dragged down to nothing is a hidden one: "显示行情" loses its mark.
    void QuotePanelDragged();
    // The posted messages in order, and a folder made when missing (TfrmMain.cpp).
    void HandleWindowMessage(const WindowMessageEvent& message);
    static void EnsureFolder(const QString& folder);

    MainWindowParts parts_;
    // Filled in by the layout; the parts hold it, so it goes after them.
    MainWidgets widgets_;
    // Gone last: the frame's objects call it until the window goes.
    std::unique_ptr<MainFrameServices> frame_;
    // Gone after the links that read it.
    std::unique_ptr<AccountSession> session_;
    // Gone after the parts that tell the user or the log.
    std::unique_ptr<MessageLines> lines_;
    std::unique_ptr<OrderPanelSurroundings> panelSide_;
    std::unique_ptr<SessionAnswers> answers_;

    QString accountLabel_;
    QString appTitle_;
    bool initialized_ = false;
    bool exitConfirmation_ = false;
    bool shutdownOnce_ = false;
    bool unifiedLogin_ = false;
    bool maxWindow_ = false;
    bool shownOnce_ = false;
    int pendingPriceHeight_ = 0;
    // The quote panel's height to share out once the window system grew the window.
    int grownPriceHeight_ = -1;
    bool showNameOnTask_ = true;
    bool entrustShowHold_ = false;
    int holdFHeight_ = 145;

    // Declared so that, should the clean-up not have run, members go in a safe order too:
    // what the workers reach is destroyed after the workers.
    // The plug-in host goes last: the links' threads forward to it until they are gone.
    std::unique_ptr<MainPluginServices> pluginServices_;
    std::unique_ptr<EntrustPlugins> plugins_;
    std::unique_ptr<IQuoteCache> quoteCache_;
    // The outside libraries: unbound at program end but kept until the links are gone,
    // since the kit's thread forwards to them.
    std::unique_ptr<OutsideLibraryHost> outside_;
    std::unique_ptr<IAlarmManager> alarmManager_;
    TfrmAlarmQuery* alarmQuery_ = nullptr;
    std::unique_ptr<IPriceGrid> priceGrid_;
    std::unique_ptr<ILevelPriceFrame> levelPriceFrame_;
    // Reaches the quote cache and the quote-grid object: freed before them.
    std::unique_ptr<MainQuotePages> quotes_;
    std::unique_ptr<ITradeLinkSession> tradeLink_;
    // The links, their workers and the orders they report on; the workers go after what
    // is declared below.
    std::unique_ptr<TradeLinkSupervisor> links_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<MainOrderRoad> orders_;
    std::unique_ptr<PositionDialogs> positionDialogs_;
    std::unique_ptr<PositionOperations> positions_;
    std::unique_ptr<MiniWindows> minis_;
    std::unique_ptr<GridStyles> styles_;
    std::unique_ptr<PositionMenu> positionMenu_;  // the trade pages' position popup items
    std::unique_ptr<ParkedOrders> parkedOrders_;  // the parked-order page's road
    std::unique_ptr<TradeGridOrders> gridOrders_; // the trade grids' order work
    std::unique_ptr<TradeIniFile> tradeIni_;      // the account's, once the account folder is known
    std::unique_ptr<MainBankServices> bank_;
    std::unique_ptr<MainAccountServices> account_;
    std::array<QStringList, 8> exchangeProductLists_; // the exchange product lists

    // Created on first use and kept for the life of the program.
    TfrmWaitting* waiting_ = nullptr;
    std::unique_ptr<MainWindowTimers> timers_;
    std::unique_ptr<StartupStepList> startupSteps_;
    std::unique_ptr<MainLoginHost> login_;
    // The unified-authentication types the unified-access library is handed.
    QStringList unionAuthTypes_;
    std::unique_ptr<ShortcutLists> shortcuts_;
    QStringList moduleList_;
    std::array<int, 6> gridSelections_{};

    TQnFuMsgHint* msgHint_ = nullptr;
    WindowTransparency* transparency_ = nullptr;
    CoolBar* clbrMain_ = nullptr;
    QSplitter* splPrice_ = nullptr;
    QPushButton* btnPreEntrust_ = nullptr;
    std::function<void()> startupStepHandler_;

    bool panelStyleFlag_ = false;

    std::unique_ptr<ProxyClientList> proxyClients_;
    std::unique_ptr<HistoryQueries> history_;
    // Declared last: its windows call the window and its parts and go first.
    std::unique_ptr<QueryWindows> queryWindows_;
};
