/*
 * Opens the settings, shortcut and menu key editors and carries their results into the running
 * window. The entrust settings take the longest path: current values go into a context, the dialog
 * works on the account's ini file, and after a result of 1 the plug-ins, the session settings, the
 * outside libraries and the order panel are refreshed in that order. LoadTradeSettings replaces
 * the session's settings object, so steps that read the new values must follow it. The remaining
 * methods start the help and the updater or pass calls on.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QWidget>

#include "AccountSession.h"
#include "AppPaths.h"
#include "ConditionSettingsForm.h"
#include "EntrustPlugins.h"
#include "FundAlarms.h"
#include "GridStyles.h"
#include "ISoundManager.h"
#include "MainAccountServices.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainQuotePages.h"
#include "MessageLines.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OrderPanelSurroundings.h"
#include "OutsideLibraryHost.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"
#include "ShellService.h"
#include "ShortcutLists.h"
#include "ShownTabs.h"
#include "THtmlHelp.h"
#include "TfrmEntrustConfig.h"
#include "TfrmMain.h"
#include "TfrmSetHexlune.h"
#include "TfrmSetMenuHotKey.h"
#include "TradeIniFile.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

namespace {

constexpr const char* kUpdaterFile = "Refnolt.exe";

// Red sits in the lowest byte: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255). Bits
// above the lower 24 are ignored.
QColor colorOfBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

void TfrmMain::NEntrustConfigClick() {
    if (!isVisible() || session_->AccountFolder().isEmpty())
        return;
    // Copied before the dialog because LoadTradeSettings replaces the settings; the comparison at
    // the end needs the old value. Missing settings count as false.
    const bool hadExchangeCodes = session_->Settings() && session_->Settings()->EnableExchCode;
    const TradeIniFile tradeIni = session_->TradeIni();
    // The panel's present height is written first, so the reload after the dialog does not bring
    // back an older one. This write stays even if the dialog is cancelled.
    if (QWidget* hold = widgets_.tradePages->findChild<QWidget*>(QStringLiteral("pnlHold")))
        tradeIni.WriteTradeIniString(QStringLiteral("Param"), QStringLiteral("HoldFHeight"),
                                     QString::number(hold->height()));
    EntrustConfigContext context;
    context.programFolder = session_->ProgramFolder();
    if (session_->Settings()) {
        context.profitColor = colorOfBgr(session_->Settings()->ProfitColor);
        context.lossColor = colorOfBgr(session_->Settings()->LoseColor);
        context.fundHold = session_->Settings()->FundHold;
        context.levelPriceShown = session_->Settings()->ShowLevelPrice;
    }
    context.reverseButtonsEnabled = session_->Operator().record().ReversePositionEnabled != 0;
    context.english = EnglishChosen();
    context.sounds = lines_->SoundManager();
    ConditionSettingsForm conditionSettings(outside_->ConditionClientLibrary(),
                                            outside_->ConditionServerLibrary());
    // The context holds only a pointer, so the form is declared before the dialog and outlives it.
    context.condition = &conditionSettings;
    TfrmEntrustConfig dialog(context, this);
    dialog.setStayOnTop(StayOnTop());
    dialog.SetConfigFile(tradeIni.path());
    if (dialog.exec() != 1)
        return;
    plugins_->SendCommand(PluginCommand::ReloadSettings);
    LoadTradeSettings();
    outside_->SettingsChanged();
    ApplyEntrustConfig();
    // The exchange pages are rebuilt only when this option really changed; other edits leave their
    // rows and subscriptions alone.
    if (session_->Settings() && session_->Settings()->EnableExchCode != hadExchangeCodes) {
        quotes_->LoadExchangePages();
        quotes_->SubscribeVisibleQuotes();
    }
}

// Expects the new settings to be loaded already, since it only spreads them over the order panel.
void TfrmMain::ApplyEntrustConfig() {
    LayoutOrderPanelForPage(widgets_.tradePages->currentIndex());
    // The field order may have changed: the panel's tab order and default focus follow.
    LoadPriceLinkSettings();
    GiveKeysToOrderEntry();
    // The answer to the contract check puts "6 平今+平仓" in or out of the open/close box.
    RecheckPanelContract();
    panelSide_->ApplyEntrustOptions();
    if (EnglishChosen())
        ApplyEnglishLayout();
}

void TfrmMain::RecheckPanelContract() {
    // Put away for the general entrust window, the panel keeps its last code out of sight:
    // the answer would speak in the message line of a box nobody sees. It asks on its return.
    if (widgets_.orderPanel->isHidden())
        return;
    const QString code = widgets_.orderPanel->cbbEntrustCode->currentText().trimmed();
    if (!code.isEmpty())
        orders_->QueryContractInfo(code);
}

void TfrmMain::OpenShortcutEditor(bool quickModes) {
    if (!isVisible())
        return;
    TfrmSetHexlune editor(*shortcuts_, quickModes, this);
    editor.exec();
    // Called whatever way the editor was closed, because its result is not looked at; the editor
    // works directly on the shared lists.
    outside_->ShortcutsChanged(quickModes);
}

IShortcutListHost& TfrmMain::Shortcuts() const {
    return *shortcuts_;
}

void TfrmMain::mniNMenuHotKeyClick() {
    if (!isVisible())
        return;
    {
        // The inner block destroys the editor before the keys are saved.
        TfrmSetMenuHotKey editor(widgets_.menus->tlbMenu(), widgets_.menus->actlstMain(), this);
        editor.setStayOnTop(StayOnTop());
        editor.exec();
    }
    // Without an account folder there is nowhere to save, so the keys are not written.
    if (!session_->AccountFolder().isEmpty())
        widgets_.menus->SaveMenuHotKeys(session_->AccountFolder());
}

void TfrmMain::NHelpClick() {
    THtmlHelp::ShowHelp(AppPaths::inProgramFolder(QStringLiteral("help.chm")), QString());
}

// The updater program beside ours, with our own file name as its parameter; one
// updater at a time.
void TfrmMain::StartOnlineUpdate() {
    if (IsProcessRunning(QLatin1String(kUpdaterFile)))
        return;
    // The folder and file name are joined without a separator, so ProgramFolder() has to end with
    // one.
    ShellService::current().open(session_->ProgramFolder() + QLatin1String(kUpdaterFile),
                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                 session_->ProgramFolder());
}

bool TfrmMain::IsProcessRunning(const QString& programFile) {
    return ShellService::current().isRunning(programFile);
}

void TfrmMain::CheckFundAlarms(TBizUnpacker& reader) {
    alarms_->CheckFundAlarms(reader);
}

void TfrmMain::OpenGridStyleDialog(StringGrid* grid) {
    styles_->OpenGridStyleDialog(grid);
}
