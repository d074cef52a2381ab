/*
 * Serves the menus, tray icon, message hook, status line, status sounds and view options by
 * passing their calls on to the window commands, session, links, account services and other parts.
 * It keeps references to these, so they must outlive it. Build creates the helper objects and
 * gives each of them this object as its host; until then their accessors return null. A few calls
 * add a rule of their own, such as dropping settings while there is no account folder.
 */
#include "MainFrameServices.h"

#include <QScreen>
#include <QWidget>

#include "AccountSession.h"
#include "CodecSettings.h"
#include "EntrustPlugins.h"
#include "ISoundManager.h"
#include "IWindowCommands.h"
#include "MainAccountServices.h"
#include "MessageHook.h"
#include "MessageLines.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "StatusSounds.h"
#include "TradeIniFile.h"
#include "TradeLinkSupervisor.h"
#include "TrayIconHandler.h"
#include "ViewOptions.h"
#include "WindowMessages.h"

MainFrameServices::MainFrameServices(QWidget& window, IWindowCommands& commands,
                                     AccountSession& session, TradeLinkSupervisor& links,
                                     MainAccountServices& account, MessageLines& lines,
                                     MiniWindows& minis, EntrustPlugins& plugins)
    : window_(window), commands_(commands), session_(session), links_(links), account_(account),
      lines_(lines), minis_(minis), plugins_(plugins) {}

// Defaulted here because the header only forward-declares ViewOptions, and the unique_ptr needs
// the complete type to delete it.
MainFrameServices::~MainFrameServices() = default;

// Call it once. The window deletes the first three objects as its children, so a second call would
// leave the old ones alive beside the new. Only the view options would be replaced, through their
// unique_ptr.
void MainFrameServices::Build(const ViewWidgets& widgets, const ExchangeClocks& clocks) {
    trayHandler_ = new TrayIconHandler(&window_, *this);
    hook_ = new MessageHook(*this, &window_);
    sounds_ = new StatusSounds(clocks, *this, &window_);
    viewOptions_ = std::make_unique<ViewOptions>(widgets, *this);
}

void MainFrameServices::MenuCommand(const QString& itemName) {
    commands_.MenuCommand(itemName);
}

void MainFrameServices::ApplyStayOnTop(bool onTop) {
    commands_.ApplyStayOnTop(onTop);
}

void MainFrameServices::ClearExitConfirmation() {
    commands_.SetExitConfirmation(false);
}

bool MainFrameServices::IsScreenLocked() const {
    return account_.IsScreenLocked();
}

QWidget* MainFrameServices::MiniEntrustWindow() const {
    return minis_.MiniEntrustWindow();
}

QWidget* MainFrameServices::MiniAgentWindow() const {
    return minis_.MiniAgentWindow();
}

QWidget* MainFrameServices::ApplicationWindow() const {
    return &window_;
}

QString MainFrameServices::ExitCaption() const {
    return commands_.ParamCaption();
}

void MainFrameServices::QuitProgram() {
    // The tray menu asked already.
    commands_.SetExitConfirmation(false);
    // close() delivers the close event before it returns, so the confirmation has to be switched
    // off first.
    window_.close();
}

WindowHandle MainFrameServices::MainWindowHandle() const {
    return WindowMessages::handleOf(&window_);
}

// The same tag that MainBankServices sends along with its booking result message.
std::intptr_t MainFrameServices::MessageTag() const {
    return CodecSettings::messageTag();
}

void MainFrameServices::AutoLockScreen() {
    account_.NLockScreenClick();
}

bool MainFrameServices::BothLinksUp() const {
    return links_.IsLinkUp(0) && links_.IsLinkUp(1);
}

bool MainFrameServices::ShowErrorMsg() const {
    return session_.Operator().record().ShowErrorMsg != 0;
}

void MainFrameServices::WriteLog(int kind, const QString& text) {
    links_.WriteLog(kind, text);
}

void MainFrameServices::OpenEntrustLog() {
    commands_.OpenEntrustLog();
}

void MainFrameServices::OpenSystemMessages(int kind) {
    commands_.OpenSystemMessages(kind);
}

void MainFrameServices::ChangeSite() {
    commands_.ChangeSite();
}

// Without a sound manager the option counts as off.
bool MainFrameServices::SpeakerOption() const {
    const ISoundManager* sounds = lines_.SoundManager();
    return sounds && sounds->PCSpeaker();
}

// Does not look at SpeakerOption itself; whether a beep is wanted is for the caller to ask first.
void MainFrameServices::BeepSpeaker() {
    if (ISoundManager* sounds = lines_.SoundManager())
        sounds->BeepSpeaker();
}

// Without an account folder the value is dropped, not kept for a later login.
void MainFrameServices::WriteTradeIniString(const QString& section, const QString& key,
                                            const QString& value) {
    if (!session_.AccountFolder().isEmpty())
        session_.TradeIni().WriteTradeIniString(section, key, value);
}

void MainFrameServices::WriteTradeIniBool(const QString& section, const QString& key, bool value) {
    if (!session_.AccountFolder().isEmpty())
        session_.TradeIni().WriteTradeIniBool(section, key, value);
}

void MainFrameServices::ResizeEntrustPlugin() {
    plugins_.Resize();
}

// Takes the full height of the screen the window is on, so the result can change when the window
// moves to another monitor. 0 means that no screen is known.
int MainFrameServices::ScreenHeight() const {
    const QScreen* shown = window_.screen();
    return shown != nullptr ? shown->geometry().height() : 0;
}
