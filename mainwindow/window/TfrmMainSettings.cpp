#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QWidget>

#include "AccountSession.h"
#include "AnswerText.h"
#include "AppPaths.h"
#include "ConditionSettingsForm.h"
#include "EntrustPlugins.h"
#include "GridStyles.h"
#include "ISoundManager.h"
#include "IniFile.h"
#include "MainAccountServices.h"
#include "MainMenus.h"
#include "MainOrderRoad.h"
#include "MainQuotePages.h"
#include "MessageLines.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "OutsideLibraryHost.h"
#include "PluginHost.h"
#include "PluginHostCodes.h"
#include "ShellService.h"
#include "ShortcutLists.h"
#include "ShownTabs.h"
#include "TAlarmMng.h"
#include "THtmlHelp.h"
#include "TfrmAlarm.h"
#include "TfrmAlarmQuery.h"
#include "TfrmEntrustConfig.h"
#include "TfrmMain.h"
#include "TfrmSetHexlune.h"
#include "TfrmSetMenuHotKey.h"
#include "TradeIniFile.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"

namespace {

constexpr const char* kUpdaterFile = "Refnolt.exe";

QColor colorOfBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

void TfrmMain::NEntrustConfigClick() {
    if (!isVisible() || session_->AccountFolder().isEmpty())
        return;
    const bool hadExchangeCodes = session_->Settings() && session_->Settings()->EnableExchCode;
    const TradeIniFile tradeIni = session_->TradeIni();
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
    if (session_->Settings() && session_->Settings()->EnableExchCode != hadExchangeCodes) {
        quotes_->LoadExchangePages();
        quotes_->SubscribeVisibleQuotes();
    }
}

void TfrmMain::ApplyEntrustConfig() {
    LayoutOrderPanelForPage(widgets_.tradePages->currentIndex());
    // The field order may have changed: the panel's tab order and default focus follow.
    LoadPriceLinkSettings();
    widgets_.orderPanel->FocusDefaultEntryField();
    // The answer to the contract check puts "6 平今+平仓" in or out of the open/close box.
    const QString code = widgets_.orderPanel->cbbEntrustCode->currentText().trimmed();
    if (!code.isEmpty())
        orders_->QueryContractInfo(code);
    ApplyEntrustOptions();
    if (EnglishChosen())
        ApplyEnglishLayout();
}

void TfrmMain::ApplyEntrustOptions() {
    const TROperator& record = session_->Operator().record();
    ShowTab(*widgets_.tradePages, TradeQueryPages::PagePreEntrust, record.UsePreEntrust != 0);
    ArrangeEntrustButtons();
}

void TfrmMain::ArrangeEntrustButtons() {
    const TROperator& record = session_->Operator().record();
    widgets_.orderPanel->ArrangeButtons(session_->Settings() && session_->Settings()->MarketOrder,
                                        record.UsePreEntrust != 0, record.UseCancel != 0);
}

void TfrmMain::OpenShortcutEditor(bool quickModes) {
    if (!isVisible())
        return;
    TfrmSetHexlune editor(*shortcuts_, quickModes, this);
    editor.exec();
    outside_->ShortcutsChanged(quickModes);
}

IShortcutListHost& TfrmMain::Shortcuts() const {
    return *shortcuts_;
}

void TfrmMain::mniNMenuHotKeyClick() {
    if (!isVisible())
        return;
    {
        TfrmSetMenuHotKey editor(widgets_.menus->tlbMenu(), widgets_.menus->actlstMain(), this);
        editor.setStayOnTop(StayOnTop());
        editor.exec();
    }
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
    ShellService::current().open(session_->ProgramFolder() + QLatin1String(kUpdaterFile),
                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                 session_->ProgramFolder());
}

bool TfrmMain::IsProcessRunning(const QString& programFile) {
    return ShellService::current().isRunning(programFile);
}

void TfrmMain::minNAlarmClick() {
    // The settings dialog edits the manager's own list; a stand-in manager has none.
    auto* manager = dynamic_cast<TAlarmMng*>(alarmManager_.get());
    if (manager == nullptr)
        return;
    TfrmAlarm dialog(*manager, lines_->SoundManager(), this);
    dialog.exec();
}

TfrmAlarmQuery* TfrmMain::AlarmRecordWindow() {
    if (alarmQuery_ == nullptr)
        alarmQuery_ = new TfrmAlarmQuery(session_->AccountFolder(), this);
    return alarmQuery_;
}

void TfrmMain::mniAlarmQueryClick() {
    TfrmAlarmQuery* records = AlarmRecordWindow();
    records->show();
    records->raise();
}

void TfrmMain::AlarmFired(const QString& line, int hintType) {
    TfrmAlarmQuery* records = AlarmRecordWindow();
    if (hintType == 1) {
        account_->ShowWindow(records);
    } else if (ISoundManager* sounds = lines_->SoundManager()) {
        sounds->PlaySlot(ISoundManager::AlarmSound);
    }
    records->FillAlarmRecord(line);
}

void TfrmMain::CheckFundAlarms(TBizUnpacker& reader) {
    if (!alarmManager_)
        return;
    static const char* const kFields[] = {"rights_balance", "enable_balance", "hold_profit_float",
                                          "hold_profit"};
    IAlarmManager::FundValues values{};
    for (std::size_t kind = 0; kind < values.size(); ++kind) {
        bool ok = false;
        const double value = QString::fromStdString(AnswerText::Field(reader, kFields[kind]))
                                 .trimmed()
                                 .toDouble(&ok);
        values[kind] = ok ? value : 0.0;
    }
    alarmManager_->CheckFundAlarms(values);
}

void TfrmMain::OpenGridStyleDialog(StringGrid* grid) {
    styles_->OpenGridStyleDialog(grid);
}
