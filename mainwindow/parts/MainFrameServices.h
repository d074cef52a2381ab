#pragma once

#include <memory>

#include "IMainMenusHost.h"
#include "IMessageHookHost.h"
#include "IStatusLineHost.h"
#include "IStatusSoundsHost.h"
#include "ITrayIconHost.h"
#include "IViewOptionsHost.h"

class AccountSession;
class EntrustPlugins;
class ExchangeClocks;
class IWindowCommands;
class MainAccountServices;
class MessageHook;
class MessageLines;
class StatusSounds;
class MiniWindows;
class QWidget;
class TradeLinkSupervisor;
class TrayIconHandler;
class ViewOptions;
struct ViewWidgets;

// The frame around the pages: what the menus, the tray icon, the message hook, the status
// line, the status sounds and the view options ask of the main window. It owns the tray
// handler, the hook, the sounds and the view options; the window's own commands (a menu
// item, the lock, the logs) it hands to the window.
class MainFrameServices : public IMainMenusHost,
                          public ITrayIconHost,
                          public IMessageHookHost,
                          public IStatusLineHost,
                          public IStatusSoundsHost,
                          public IViewOptionsHost {
public:
    // `window` is the parent of the tray handler, the hook and the sounds; the status line
    // shows the supervisor's links; the lock is the account services'.
    MainFrameServices(QWidget& window, IWindowCommands& commands, AccountSession& session,
                      TradeLinkSupervisor& links, MainAccountServices& account, MessageLines& lines,
                      MiniWindows& minis, EntrustPlugins& plugins);
    ~MainFrameServices() override;
    MainFrameServices(const MainFrameServices&) = delete;
    MainFrameServices& operator=(const MainFrameServices&) = delete;

    // After the menus, the cool bar and the status line exist.
    void Build(const ViewWidgets& widgets, const ExchangeClocks& clocks);

    TrayIconHandler* TrayHandler() const { return trayHandler_; }
    MessageHook* Hook() const { return hook_; }
    StatusSounds* Sounds() const { return sounds_; }
    ViewOptions* View() const { return viewOptions_.get(); }

    // IMainMenusHost
    void MenuCommand(const QString& itemName) override;
    void ApplyStayOnTop(bool onTop) override;
    void ClearExitConfirmation() override;

    // ITrayIconHost
    bool IsScreenLocked() const override;
    QWidget* MiniEntrustWindow() const override;
    QWidget* MiniAgentWindow() const override;
    QWidget* ApplicationWindow() const override;
    QString ExitCaption() const override;
    void QuitProgram() override;

    // IMessageHookHost
    WindowHandle MainWindowHandle() const override;
    std::intptr_t MessageTag() const override;
    void AutoLockScreen() override;

    // IStatusLineHost
    bool BothLinksUp() const override;
    bool ShowErrorMsg() const override;
    void WriteLog(int kind, const QString& text) override;
    void OpenEntrustLog() override;
    void OpenSystemMessages(int kind) override;
    void ChangeSite() override;

    // IStatusSoundsHost
    bool SpeakerOption() const override;
    void BeepSpeaker() override;

    // IViewOptionsHost
    void WriteTradeIniString(const QString& section, const QString& key,
                             const QString& value) override;
    void WriteTradeIniBool(const QString& section, const QString& key, bool value) override;
    void ResizeEntrustPlugin() override;
    int ScreenHeight() const override;

private:
    QWidget& window_;
    IWindowCommands& commands_;
    AccountSession& session_;
    TradeLinkSupervisor& links_;
    MainAccountServices& account_;
    MessageLines& lines_;
    MiniWindows& minis_;
    EntrustPlugins& plugins_;
    // Children of the window.
    TrayIconHandler* trayHandler_ = nullptr;
    MessageHook* hook_ = nullptr;
    StatusSounds* sounds_ = nullptr;
    std::unique_ptr<ViewOptions> viewOptions_;
};
