#include "MainFrameServices.h"

#include <QScreen>

#include "AccountSession.h"
#include "CodecSettings.h"
#include "ISoundManager.h"
#include "MainAccountServices.h"
#include "MessageHook.h"
#include "OperatorRecord.h"
#include "StatusSounds.h"
#include "TfrmMain.h"
#include "TradeIniFile.h"
#include "TradeLinkSupervisor.h"
#include "TrayIconHandler.h"
#include "ViewOptions.h"
#include "WindowMessages.h"

MainFrameServices::MainFrameServices(TfrmMain& window) : window_(window) {}

MainFrameServices::~MainFrameServices() = default;

void MainFrameServices::Build(const ViewWidgets& widgets, const ExchangeClocks& clocks) {
    trayHandler_ = new TrayIconHandler(&window_, *this);
    hook_ = new MessageHook(*this, &window_);
    sounds_ = new StatusSounds(clocks, *this, &window_);
    viewOptions_ = std::make_unique<ViewOptions>(widgets, *this);
}

void MainFrameServices::MenuCommand(const QString& itemName) {
    window_.MenuCommand(itemName);
}

void MainFrameServices::ApplyStayOnTop(bool onTop) {
    window_.ApplyStayOnTop(onTop);
}

void MainFrameServices::ClearExitConfirmation() {
    window_.SetExitConfirmation(false);
}

bool MainFrameServices::IsScreenLocked() const {
    return window_.IsScreenLocked();
}

QWidget* MainFrameServices::MiniEntrustWindow() const {
    return window_.MiniEntrustWindow();
}

QWidget* MainFrameServices::MiniAgentWindow() const {
    return window_.MiniAgentWindow();
}

QWidget* MainFrameServices::ApplicationWindow() const {
    return &window_;
}

QString MainFrameServices::ExitCaption() const {
    return window_.ParamCaption();
}

void MainFrameServices::QuitProgram() {
    // The tray menu asked already.
    window_.SetExitConfirmation(false);
    window_.close();
}

WindowHandle MainFrameServices::MainWindowHandle() const {
    return WindowMessages::handleOf(&window_);
}

std::intptr_t MainFrameServices::MessageTag() const {
    return CodecSettings::messageTag();
}

void MainFrameServices::AutoLockScreen() {
    window_.account()->NLockScreenClick();
}

bool MainFrameServices::BothLinksUp() const {
    return window_.Links().IsLinkUp(0) && window_.Links().IsLinkUp(1);
}

bool MainFrameServices::ShowErrorMsg() const {
    return window_.Session().Operator().record().ShowErrorMsg != 0;
}

void MainFrameServices::WriteLog(int kind, const QString& text) {
    window_.WriteLog(kind, text);
}

void MainFrameServices::OpenEntrustLog() {
    window_.OpenEntrustLog();
}

void MainFrameServices::OpenSystemMessages(int kind) {
    window_.OpenSystemMessages(kind);
}

void MainFrameServices::ChangeSite() {
    window_.pnlChangeSiteDblClick();
}

bool MainFrameServices::SpeakerOption() const {
    return window_.SpeakerOption();
}

void MainFrameServices::BeepSpeaker() {
    if (ISoundManager* sounds = window_.SoundManager())
        sounds->BeepSpeaker();
}

void MainFrameServices::WriteTradeIniString(const QString& section, const QString& key,
                                            const QString& value) {
    if (!window_.Session().AccountFolder().isEmpty())
        TradeIniFile(window_.ProgramFolder(), window_.Session().AccountFolder())
            .WriteTradeIniString(section, key, value);
}

void MainFrameServices::WriteTradeIniBool(const QString& section, const QString& key, bool value) {
    if (!window_.Session().AccountFolder().isEmpty())
        TradeIniFile(window_.ProgramFolder(), window_.Session().AccountFolder())
            .WriteTradeIniBool(section, key, value);
}

void MainFrameServices::ResizeEntrustPlugin() {
    window_.ResizeEntrustPlugin();
}

int MainFrameServices::ScreenHeight() const {
    const QScreen* shown = window_.screen();
    return shown != nullptr ? shown->geometry().height() : 0;
}
