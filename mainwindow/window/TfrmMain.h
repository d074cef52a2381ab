#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>
#include <QRect>
#include <QStringList>

#include "IHostWindow.h"
#include "ILoginWindow.h"
#include "ITradeLinkSession.h"
#include "ITradePagesWindow.h"
#include "IWindowCommands.h"
#include "IWindowMessages.h"
#include "MainWidgets.h"
#include "MainWindowParts.h"

class AccountSession;
class CoolBar;
class EntrustPlugins;
class FollowUpOrders;
class FundAlarms;
class GridStyles;
class HistoryQueries;
class IOrderRoad;
class IShortcutListHost;
class MainAccountServices;
class MainBankServices;
class MainFrameServices;
class MainLoginHost;
class MainOrderRoad;
class MainPluginServices;
class MainQuotePages;
class MainWindowTimers;
class MessageLines;
class MiniWindows;
class OrderPanel;
class OrderPanelSurroundings;
class OutsideLibraryHost;
class ParkedOrders;
class PositionDialogs;
class PositionMenu;
class PositionOperations;
class ProxyClientList;
class QCheckBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QueryWindows;
class QuotePages;
class SessionAnswers;
class ShortcutLists;
class StartupStepList;
class StatusLine;
class StringGrid;
class TBizUnpacker;
class TQnFuMsgHint;
class TfrmWaitting;
class TradeGridOrders;
class TradeIniFile;
class TradeLinkSupervisor;
class TradeQueryPages;
class TrayIcon;
class TrayIconHandler;
class WindowMessageEvent;
class WindowTransparency;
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

    // Life cycle (TfrmMain.cpp).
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
    void WriteLog(int kind, const QString& text);
    // "程序还在运行,您确认要退出吗?"
    static QString ExitQuestion();
    // Tests put their own handler of message 0x720 in place of the step sequence.
    void SetStartupStepHandler(std::function<void()> handler) {
        startupStepHandler_ = std::move(handler);
    }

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
    void PutNativeWindowAt(const QRect& place);
    // The entries and buttons that the client's rights and the login site's flags hide.
    void ApplyEntryRights();
    // The outside libraries bound after login in the system's order, with the English
    // start-up layout after them (TfrmMainOutside.cpp).
    void StartOutsidePlugins();

    // The order panel's place (TfrmMainLayout.cpp).
    // The order panel and the level panel by the trade page shown.
    void LayoutOrderPanelForPage(int page) override;
    // The order panel at the right (vertical) or as the strip above the trade pages
    // (horizontal: [EntrustOrder] Style 0, never while an entrust plug-in holds the place).
    void SetEntrustPanelStyle();
    void PlaceEntrustPanel(bool horizontal);
    // The order-panel area's width with the general entrust window in it.
    static constexpr int kPluginPanelWidth = 210;
    // The order panel's fields, information fields and buttons as the account's settings
    // say ([EntrustOrder] Order, [PriceLink], DefaultAmount.csv); again after the mini
    // order window closes (TfrmMainOrders.cpp).
    void LoadPriceLinkSettings();
    // The order panel, its page and buttons after the entrust parameters changed
    // (TfrmMainSettings.cpp).
    void ApplyEntrustConfig();
    // The built-in panel's contract asked again, so that its lists and figures follow;
    // nothing while the panel is put away (TfrmMainSettings.cpp).
    void RecheckPanelContract();
    // The keys to the order entry in the order panel's place: the panel's first field of
    // the user's order, or the general entrust window, which takes them where it opens.
    // The agent's window, laid over the place, keeps its own (TfrmMainPlugins.cpp).
    void GiveKeysToOrderEntry();
    // The English interface (TfrmMainEnglish.cpp): the order panel's information fields,
    // then at start-up the boxes, buttons and columns whose English texts are longer.
    void ApplyEnglishLayout();
    void ApplyEnglishStartupLayout();

    // IWindowCommands: what the parts hand back (TfrmMainMenus.cpp, and beside the work
    // each starts: TfrmMainQueries.cpp, TfrmMainPlugins.cpp, TfrmMainComm.cpp,
    // TfrmMainAccount.cpp, TfrmMainLinks.cpp, TfrmMain.cpp).
    void MenuCommand(const QString& itemName) override;
    void OpenOwnListDialog(int kind) override;
    bool OpenGeneralEntrustForParked() override;
    void AfterPluginsUnloaded() override;
    void StartUnionAccess(const QStringList& types) override;
    void UnionAccessDone(const QByteArray& authId) override;
    void OpenSystemMessages(int kind) override;
    void OpenEntrustLog() override;
    void ApplyStayOnTop(bool onTop) override;
    void ChangeSite() override;
    bool ExitConfirmation() const override { return exitConfirmation_; }
    void SetExitConfirmation(bool on) override { exitConfirmation_ = on; }
    QString ParamCaption() const override;

    // Menu commands; each acts only while the window shows, except the help.
    // The query windows (TfrmMainQueries.cpp): "历史查询", "合约保证金信息", "个性化链接",
    // "关于", and "自选交易所行情", whose kind is kept in the item's hint, first taken from
    // the quote page.
    void mniNQueryHisDataClick();
    void NShowCodeBailInfoClick();
    void mniNPersonLinkClick();
    void mniNAboutClick();
    void NSelfExchPriceSelectClick();
    // The order-entry plug-ins (TfrmMainPlugins.cpp): "通用委托", "代理委托", "普通委托",
    // and "行情关联下单", after whose OK the settings are read again.
    void mniNCommEntrustClick();
    void mniNCombineTradeClick();
    void NNormalEntrustClick();
    void NPriceLinkClick();
    // The settings and service dialogs (TfrmMainSettings.cpp): "委托参数", after whose OK
    // the settings are read again and passed on; "快捷合约" (false) and "快捷品种" (true).
    void NEntrustConfigClick();
    void OpenShortcutEditor(bool quickModes);
    void mniNMenuHotKeyClick();
    void NHelpClick();
    // A running process's executable named so, with or without its folder, any case.
    static bool IsProcessRunning(const QString& programFile);

    // ILoginWindow: the window around the login dialog (TfrmMainLinks.cpp; the online
    // update TfrmMainSettings.cpp).
    void SetCaptionText(const QString& caption) override;
    void SetAccountLabelText(const QString& text) override { accountLabel_ = text; }
    void StartOnlineUpdate() override;
    void ShowWaitingWindow() override;
    void CloseWaitingWindow() override;
    void EndProgram() override;
    // IWindowMessages: posted messages, any thread; the message line is the lines'
    // (TfrmMainComm.cpp).
    void PostWindowMessage(std::int64_t window, unsigned message, std::intptr_t first,
                           std::intptr_t second) override;
    void PostToMainWindow(unsigned message, std::intptr_t first, std::intptr_t second) override;
    std::intptr_t MessageTag() const override;
    void ShowReturnMessage(int kind, const QString& text) override;
    // IHostWindow: what the small windows and the mini host window use of the window
    // (TfrmMainOrders.cpp, TfrmMainMenus.cpp).
    bool StayOnTop() const override;
    bool MiniToTray() const override;
    void SetMainWindowTopmost(bool topmost) override;
    void WriteTradeIniInt(const QString& section, const QString& key, int value) override;
    // ITradePagesWindow: "代理委托" is the active entrust module; the general entrust
    // window's entry cleared; a one-key code edit expanded as the order panel's; the fund
    // alarms; "外观自定义" of the trade pages' pop-up menu.
    bool AgentModeOn() const override;
    void ClearPluginEntry() override;
    void ExpandShortcutKey(QLineEdit* edit) override;
    void CheckFundAlarms(TBizUnpacker& reader) override;
    void OpenGridStyleDialog(StringGrid* grid) override;

    // The parts, the widgets and the state that the factory of parts and the tests read.
    bool IsInitialized() const { return initialized_; }
    void SetUnifiedLogin(bool used) { unifiedLogin_ = used; }
    void SetShowNameOnTask(bool on) { showNameOnTask_ = on; }
    const QStringList& StartupSteps() const;
    // The trade link exists from the connect of the login on (built with the links).
    void SetTradeLinkSession(std::unique_ptr<ITradeLinkSession> session) {
        tradeLink_ = std::move(session);
    }
    // Tests wait less for an order's answer than real use does.
    void SetOrderAnswerTimeout(std::uint32_t ms);
    void ShowEntrustHint(int kind, const QString& text);
    QString EntrustHintText() const;
    bool IsScreenLocked() const;
    // The operator record, the login record and what the links read of the session.
    AccountSession& Session() const { return *session_; }
    MessageLines& Lines() const { return *lines_; }
    MainWindowTimers& Timers() { return *timers_; }
    // The two links, their workers and the orders waiting for an answer.
    TradeLinkSupervisor& Links() const;
    // The login sites, records and settings; the dialog drives the link through Links().
    MainLoginHost& Login() const { return *login_; }
    // Where the login, start-up, query and bank answers land.
    SessionAnswers& Answers() const { return *answers_; }
    // "代理客户设置": the agent client list and its groups.
    ProxyClientList& ProxyClients() const { return *proxyClients_; }
    // What lies around the order panel: its keys and defaults, the contracts it looks up.
    OrderPanelSurroundings& PanelSurroundings() const { return *panelSide_; }
    // The sender, the follow-ups and the order answers.
    MainOrderRoad& Orders() const { return *orders_; }
    IOrderRoad& OrderRoad() const;
    FollowUpOrders& FollowUps() const;
    bool FillEntrustSet() const;
    ParkedOrders& Parked() const { return *parkedOrders_; }
    PositionOperations& Positions() const { return *positions_; }
    MiniWindows& Minis() const { return *minis_; }
    GridStyles& Styles() const { return *styles_; }
    FundAlarms& Alarms() const { return *alarms_; }
    IShortcutListHost& Shortcuts() const;
    EntrustPlugins& EntrustModules() const { return *plugins_; }
    OutsideLibraryHost& OutsideLibraries() const { return *outside_; }
    MainBankServices* bank() const { return bank_.get(); }
    MainAccountServices* account() const { return account_.get(); }
    QueryWindows* queryWindows() const { return queryWindows_.get(); }
    // The quote pages, null without them, and their owner.
    QuotePages* Quotes() const;
    MainQuotePages& QuoteHost() const { return *quotes_; }
    ILevelPriceFrame* LevelPriceFrame() const { return levelPriceFrame_.get(); }
    TrayIcon* Tray() const { return tray_.get(); }
    TrayIconHandler* TrayHandler() const;
    CoolBar* ClbrMain() const { return clbrMain_; }
    MainMenus* Menus() const { return widgets_.menus; }
    StatusLine* Status() const { return widgets_.status; }
    QLabel* TradeLinkIcon() const { return widgets_.tradeLinkIcon; }
    QLabel* PushLinkIcon() const { return widgets_.pushLinkIcon; }
    QMenu* ConnectPopup() const { return widgets_.connectPopup; }
    OrderPanel* EntrustPanel() const { return widgets_.orderPanel; }
    TradeQueryPages* TradePages() const { return widgets_.tradePages; }
    QTabWidget* PricePages() const { return widgets_.pricePages; }
    QWidget* LevelPricePanel() const { return widgets_.levelPanel; }
    QCheckBox* LevelPriceBox() const { return widgets_.levelBox; }
    // The message popup of system messages; created at start-up step 100.
    TQnFuMsgHint* MessagePopup() const { return msgHint_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab passes over the controls that a plug-in's window covers.
    bool focusNextPrevChild(bool next) override;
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
    // Where the loaded layout puts the window; set again at its first show.
    QRect placed_;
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
    std::unique_ptr<FundAlarms> alarms_;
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

    // Created on first use and kept for the life of the program.
    TfrmWaitting* waiting_ = nullptr;
    std::unique_ptr<MainWindowTimers> timers_;
    std::unique_ptr<StartupStepList> startupSteps_;
    std::unique_ptr<MainLoginHost> login_;
    std::unique_ptr<ShortcutLists> shortcuts_;

    TQnFuMsgHint* msgHint_ = nullptr;
    WindowTransparency* transparency_ = nullptr;
    CoolBar* clbrMain_ = nullptr;
    QSplitter* splPrice_ = nullptr;
    std::function<void()> startupStepHandler_;

    std::unique_ptr<ProxyClientList> proxyClients_;
    std::unique_ptr<HistoryQueries> history_;
    // Declared last: its windows call the window and its parts and go first.
    std::unique_ptr<QueryWindows> queryWindows_;
};
