#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "ITradeLinkSession.h"
#include "MainWindowParts.h"
#include "MainWindowTimers.h"
#include "OperatorRecord.h"

class QLabel;
class TrayIcon;
class WindowMessageEvent;

// The main window: the only window created at start. Creating it builds its parts in
// a fixed order; its first showing runs the login dialog; destroying it cleans up in
// a fixed order, once. The life-cycle steps are methods that tests call directly.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Window messages of the program's own.
    static constexpr unsigned MsgLoginResult = 0x407;
    static constexpr unsigned MsgTrayIcon = 0x40F;
    static constexpr unsigned MsgStartupStep = 0x720;
    // Trade-link states.
    static constexpr int LinkUsable = 1;
    static constexpr int LinkDown = 3;

    explicit TfrmMain(MainWindowParts parts = MainWindowParts::standard(),
                      QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Life cycle.
    void InitializeMainWindow();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void ApplicationExceptionHandler(const QString& message);
    void UpdateCaption(const QString& clientName);
    void UpdateAppTitle(const QString& clientName);
    QString AppTitle() const { return appTitle_; }
    void WriteLog(int kind, const QString& text);

    // State that the later steps and the tests read.
    bool IsInitialized() const { return initialized_; }
    QString ProgramFolder() const { return programFolder_; }
    QString OwnVersion() const { return ownVersion_; }
    QString AccountFolder() const { return accountFolder_; }
    void SetAccountFolder(const QString& folder) { accountFolder_ = folder; }
    bool IsLoggedIn() const { return loggedIn_; }
    int TradeLinkState() const { return tradeLinkState_; }
    bool ExitConfirmation() const { return exitConfirmation_; }
    void SetExitConfirmation(bool on) { exitConfirmation_ = on; }
    void SetUnifiedLogin(bool used) { unifiedLogin_ = used; }
    void SetAccountLabel(const QString& label) { accountLabel_ = label; }
    void SetShowNameOnTask(bool on) { showNameOnTask_ = on; }
    const QStringList& StartupSteps() const { return startupSteps_; }
    const QStringList& AgentAnswerFilter() const { return agentAnswerFilter_; }
    QString EntrustWay() const { return entrustWay_; }
    OperatorRecord& Operator() { return operator_; }
    MainWindowTimers& Timers() { return timers_; }
    TrayIcon* Tray() const { return tray_.get(); }
    QLabel* TradeLinkIcon() const { return tradeLinkIcon_; }
    QLabel* PushLinkIcon() const { return pushLinkIcon_; }
    ISoundManager* SoundManager() const { return soundManager_.get(); }
    IAlarmManager* AlarmManager() const { return alarmManager_.get(); }
    ILevelPriceFrame* LevelPriceFrame() const { return levelPriceFrame_.get(); }
    // The trade link exists from the connect of the login on (built with the links).
    void SetTradeLinkSession(std::unique_ptr<ITradeLinkSession> session) {
        tradeLink_ = std::move(session);
    }

    // The start-up step sequence takes message 0x720 once it exists.
    void SetStartupStepHandler(std::function<void()> handler) {
        startupStepHandler_ = std::move(handler);
    }

    // "程序还在运行,您确认要退出吗?"
    static QString ExitQuestion();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateStatusIcons();
    void ShutdownCleanup();
    void UnbindOutsidePlugins();
    void HandleWindowMessage(const WindowMessageEvent& message);
    QString ClientIniPath() const;
    QString ParamCaption() const;
    static void EnsureFolder(const QString& folder);

    MainWindowParts parts_;

    QString programFolder_;
    QString ownVersion_;
    QString accountFolder_;
    QString accountLabel_;
    QString appTitle_;
    QString entrustWay_;
    bool initialized_ = false;
    bool exitConfirmation_ = false;
    bool loggedIn_ = false;
    int tradeLinkState_ = LinkDown;
    bool pushLinkUp_ = false;
    bool shutdownOnce_ = false;
    bool unifiedLogin_ = false;
    bool maxWindow_ = false;
    bool shownOnce_ = false;
    bool showNameOnTask_ = true;
    bool entrustShowHold_ = false;
    int holdFHeight_ = 145;

    std::mutex followUpLock_; // guards the pending follow-up orders
    std::mutex linkIconLock_; // guards the two link icons and link flags

    // Declared so that, should the clean-up not have run, members go in a safe order too:
    // what the workers reach is destroyed after the workers.
    std::unique_ptr<IQuoteCache> quoteCache_;
    std::map<QString, std::unique_ptr<IOutsidePluginManager>> outsidePlugins_;
    std::unique_ptr<ISoundManager> soundManager_;
    std::unique_ptr<IAlarmManager> alarmManager_;
    std::unique_ptr<IPriceGrid> priceGrid_;
    std::unique_ptr<ILevelPriceFrame> levelPriceFrame_;
    std::unique_ptr<ITradeLinkSession> tradeLink_;
    std::unique_ptr<IWorkerManager> workers_;
    std::unique_ptr<IRefreshThread> positionRefresh_;
    std::unique_ptr<IRefreshThread> entrustRefresh_;
    std::unique_ptr<TrayIcon> tray_;
    std::array<QStringList, 8> exchangeProductLists_; // the exchange product lists

    OperatorRecord operator_;
    MainWindowTimers timers_;
    QStringList startupSteps_;
    QStringList agentAnswerFilter_;
    QStringList contractList_;
    QStringList shortcutContracts_;
    QStringList quickModes_;
    QStringList moduleList_;
    QStringList pendingFollowUps_;
    std::array<int, 6> gridSelections_{};

    QLabel* tradeLinkIcon_ = nullptr;
    QLabel* pushLinkIcon_ = nullptr;
    QWidget* levelPricePanel_ = nullptr;
    std::function<void()> startupStepHandler_;
};
