/*
 * Keeps the login's site menu and carries out what follows from a site choice. Sites read from the
 * client ini file become numbered menu entries, where number 1 is sites_[0] and 0 means no site. A
 * choice is checked against the list, stored as "AutoIndex" and handed to the switcher of the
 * thread manager. ApplySiteAnswer copies a site's answer into the operator record, and
 * LoginAfterConnect later builds the login's station text from that record. The ini file is read
 * anew for the indexes, so they are not cached here.
 */
#include "MainLoginHost.h"

#include <cstddef>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

#include "AccountSession.h"
#include "BankTransferPage.h"
#include "ClientParams.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "GbkText.h"
#include "HistoryQueries.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "MainBankServices.h"
#include "MainWidgets.h"
#include "MessageBoxService.h"
#include "OperatorRecord.h"
#include "ProxySettings.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TRCThreadManager.h"
#include "TSiteAnswer.h"
#include "TToolKit.h"
#include "TfrmCommConfig.h"
#include "TfrmTestSpeed.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

// The version is read from the program file once and reused for the client parameters and the
// server log. A QCoreApplication must exist by then, because applicationFilePath() depends on it.
MainLoginHost::MainLoginHost(QWidget& window, const MainWidgets& widgets, AccountSession& session,
                             TradeLinkSupervisor& links, HistoryQueries& history,
                             MainBankServices& bank)
    : window_(window), widgets_(widgets), session_(session), links_(links), history_(history),
      bank_(bank), ownVersion_(QString::fromStdString(
                       TToolKit::GetFileVersion(QCoreApplication::applicationFilePath()))) {}

std::string MainLoginHost::ClientIdentifier() const {
    return "Velontra";
}

std::string MainLoginHost::ProgramVersion() const {
    return ownVersion_.toStdString();
}

// Rebuilds menu, sites_ and proxy_ from the ini file in one go, so that the numbers in the menu
// keep matching the positions in sites_.
void MainLoginHost::LoadSiteList() {
    QMenu& popup = *widgets_.connectPopup;
    // clear() deletes the actions the menu owns, so pointers to them must not be kept across a
    // reload. AskAndSwitchToSite looks its action up anew for each call.
    popup.clear();
    const IniFile clientIni(session_.ClientIniPath());
    sites_ = LoginSiteList::readEntries(clientIni);
    proxy_ = ProxySettings::read(clientIni);
    for (std::size_t i = 0; i < sites_.size(); ++i) {
        // Numbers start at 1, so three sites get 1, 2 and 3, and sites_[number - 1] is the entry.
        // 0 stays free for actions that are no site.
        const int number = static_cast<int>(i) + 1;
        const QString name = LoginSiteList::entryName(sites_[i]);
        QAction* item = popup.addAction(name);
        item->setToolTip(name);
        item->setCheckable(true);
        item->setData(number);
        QObject::connect(item, &QAction::triggered, item,
                         [this, item, number] { SwitchToSite(number, item->isChecked()); });
    }
    // The separator and the two commands below carry no data, so data().toInt() gives 0 for them.
    // That is how the other methods tell them from sites.
    popup.addSeparator();
    QObject::connect(popup.addAction(TransText(QStringLiteral("通讯配置"), '0')),
                     &QAction::triggered, &popup, [this] { mniCommConfigClick(); });
    QObject::connect(popup.addAction(TransText(QStringLiteral("站点测试"), '0')),
                     &QAction::triggered, &popup, [this] { mniTestSpeedClick(); });
    // Sets the switch target back to the site in use: with "index" 2 and "AutoIndex" 3 both are 2
    // after a reload.
    IniFile(session_.ClientIniPath())
        .writeInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), GetSiteIndex());
}

// The trade pages must exist by now. The bank page may be missing, and then its check and notice
// are skipped.
void MainLoginHost::LoadClientParams() {
    IniFile clientIni(session_.ClientIniPath());
    const ClientParams params = ClientParams::load(clientIni, ownVersion_);
    params.applyTo(session_.Operator());
    // History queries and trade pages get the same flags and must be kept in step.
    history_.SetCommFiledFlags(params.commFiledFlags);
    widgets_.tradePages->SetCommFiledFlags(params.commFiledFlags);
    // The fourth flag: the account proves its fund password before any transfer.
    if (BankTransferPage* page = bank_.page())
        page->ShowFundPassCheck(params.commFiledFlags[3]);
    newVersionTip_ = params.newVersionTip;
    // An empty notice leaves the text already on the page.
    if (!params.bankNotice.isEmpty())
        if (BankTransferPage* page = bank_.page())
            page->SetNotice(params.bankNotice);
}

void MainLoginHost::LoginAfterConnect() {
    // Must come first: it writes parameters into the operator record, from which the station is
    // read next.
    LoadClientParams();
    // Site station "A1" and local station "B2" give "A1;B2". The semicolon is there even if one
    // part is empty.
    const QString station = session_.Operator().text(offsetof(TROperator, SiteStation)) +
                            QLatin1Char(';') +
                            session_.Operator().text(offsetof(TROperator, LocalStation));
    FixedText::write(session_.UserInfo().opStation, station.toStdString());
    // The trade link must exist when this method is called, as TradeComm() may not be null here.
    links_.TradeComm()->SendLogin(session_.UserInfo());
}

// Returns the site in use, counted from 1. A missing key gives 0, which the callers treat as no
// site.
int MainLoginHost::GetSiteIndex() const {
    return IniFile(session_.ClientIniPath())
        .readInteger(LoginSiteList::section(), QStringLiteral("index"), 0);
}

// Returns the site to switch to. Without an "AutoIndex" key this is the site in use, so nothing
// changes.
int MainLoginHost::GetSwitchSiteIndex() const {
    const IniFile clientIni(session_.ClientIniPath());
    return clientIni.readInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"),
                                 GetSiteIndex());
}

// Both keys get the same number, so that after a login GetSwitchSiteIndex and GetSiteIndex agree
// again.
void MainLoginHost::WriteLoginServerIndex(int siteIndex) {
    IniFile clientIni(session_.ClientIniPath());
    clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("index"), siteIndex);
    clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), siteIndex);
}

std::optional<ServerLogSite> MainLoginHost::ServerLogSiteNow() const {
    // Read from the file: the kit's thread asks while the list may be read again.
    const IniFile clientIni(session_.ClientIniPath());
    const std::vector<LoginSiteEntry> sites = LoginSiteList::readEntries(clientIni);
    const int index = clientIni.readInteger(LoginSiteList::section(), QStringLiteral("index"), 0);
    // The stored index may be 0 or may point past a list that has become shorter, for example 4
    // with three sites. Either way there is no site to report.
    if (index <= 0 || index > static_cast<int>(sites.size()))
        return std::nullopt;
    const LoginSiteEntry& entry = sites[static_cast<std::size_t>(index - 1)];
    return ServerLogSite{LoginSiteList::entryAddress(entry).toStdString(),
                         LoginSiteList::entryPort(entry)};
}

ServerLogIdentity MainLoginHost::ServerLogIdentityNow() const {
    return {ClientIdentifier(), session_.OperatorText(OperatorField::FundAccount),
            ProgramVersion()};
}

// A tag other than 0 on the icon means its link is down; a null icon counts as up. Sites are
// offered only while the link is down, with a tick on the one in use. Otherwise the menu shows
// just its two commands.
void MainLoginHost::pmConnectPopup(QLabel* icon) {
    const bool linkDown = icon && ControlTag::tag(icon) != 0;
    const int index = GetSiteIndex();
    for (QAction* item : widgets_.connectPopup->actions()) {
        const int number = item->data().toInt();
        if (number <= 0)
            continue;
        item->setVisible(linkDown);
        item->setChecked(linkDown && number == index);
    }
}

void MainLoginHost::SwitchToSite(int siteNumber, bool ticked) {
    try {
        // The ticked site is the one in use: choosing it again only acts while a link is down.
        if (ticked && links_.IsLinkUp(TradeLinkSupervisor::TradeLink) &&
            links_.IsLinkUp(TradeLinkSupervisor::PushLink))
            return;
        if (siteNumber <= 0 || siteNumber > static_cast<int>(sites_.size()))
            return;
        // Stored before the checks for the manager and a running switch, so the choice stays in
        // the file even if no switch starts now. "index" is not touched here.
        IniFile(session_.ClientIniPath())
            .writeInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), siteNumber);
        TRCThreadManager* manager = links_.ThreadManager();
        if (!manager)
            return;
        TChangeLoginServerProessThread* switcher = manager->Switcher();
        // A new request is turned down with a message while the last switch is still running; it
        // is not queued.
        if (switcher->IsBusy()) {
            MessageBoxService::current().show(
                &window_, TransText(QStringLiteral("服务器正在切换中，请稍后再试！"), '0'),
                TransText(QStringLiteral("操作提示"), '0'), MessageButtons::Ok,
                MessageIcon::Warning);
            return;
        }
        switcher->RequestSwitch(TChangeLoginServerProessThread::SwitchSite::FromEntry(
            sites_[static_cast<std::size_t>(siteNumber - 1)], siteNumber));
    } catch (...) {
        // Errors of the site menu are dropped.
    }
}

// Shared end of the settings and speed test dialogs. A number outside the list ends it without a
// question, which covers a dialog that was accepted with no site chosen.
void MainLoginHost::AskAndSwitchToSite(int siteNumber) {
    if (siteNumber <= 0 || siteNumber > static_cast<int>(sites_.size()))
        return;
    // The action supplies both the name for the question and the tick that SwitchToSite expects.
    QAction* item = nullptr;
    for (QAction* candidate : widgets_.connectPopup->actions())
        if (candidate->data().toInt() == siteNumber)
            item = candidate;
    if (!item)
        return;
    if (MessageBoxService::current().show(
            &window_,
            TransText(QStringLiteral("是否切换到站点:"), '0') + item->text() + QStringLiteral(" ?"),
            TransText(QStringLiteral("操作提示"), '0'), MessageButtons::YesNo,
            MessageIcon::Question) == MessageResult::Yes)
        SwitchToSite(siteNumber, item->isChecked());
}

void MainLoginHost::mniCommConfigClick() {
    try {
        TfrmCommConfig settings(session_.ClientIniPath(), &window_);
        settings.LoadSiteSettings();
        if (settings.exec() != QDialog::Accepted)
            return;
        // The dialog may have changed the ini file, so the list is read again before the chosen
        // number is checked against it.
        LoadSiteList();
        if (!sites_.empty())
            AskAndSwitchToSite(settings.grid()->currentRow());
    } catch (...) {
        // Errors of the site menu are dropped.
    }
}

void MainLoginHost::mniTestSpeedClick() {
    try {
        TfrmTestSpeed test(&window_);
        test.LoadTestSites(session_.ClientIniPath());
        // The list is not reloaded here, so the chosen number is checked against the sites read
        // last.
        if (test.exec() == QDialog::Accepted)
            AskAndSwitchToSite(test.chosenSite());
    } catch (...) {
        // Errors of the site menu are dropped.
    }
}

PluginUserInfo& MainLoginHost::UserInfo() {
    return session_.UserInfo();
}

void MainLoginHost::ApplySiteAnswer(const TSiteAnswer& answer) {
    session_.SetOperatorText(OperatorField::TradeServer, answer.tradeAddress.toStdString());
    session_.SetOperatorText(OperatorField::PushServer, answer.pushAddress.toStdString());
    OperatorRecord& op = session_.Operator();
    // The cast keeps the low 16 bits with a sign: port 40000 becomes -25536. Code that reads it
    // must go through an unsigned 16-bit type to get 40000 back.
    op.record().TradeServerPort = static_cast<std::int16_t>(answer.tradePort);
    op.record().PushServerPort = static_cast<std::int16_t>(answer.pushPort);
    session_.SetOperatorText(OperatorField::TradeSafeLevel, answer.tradeSafeLevel.toStdString());
    session_.SetOperatorText(OperatorField::TradeCommPwd, answer.tradeCommPwd.toStdString());
    session_.SetOperatorText(OperatorField::TradeCertFile, answer.tradeCertFile.toStdString());
    session_.SetOperatorText(OperatorField::TradeCertPwd, answer.tradeCertPwd.toStdString());
    session_.SetOperatorText(OperatorField::PushSafeLevel, answer.pushSafeLevel.toStdString());
    session_.SetOperatorText(OperatorField::PushCommPwd, answer.pushCommPwd.toStdString());
    session_.SetOperatorText(OperatorField::PushCertFile, answer.pushCertFile.toStdString());
    session_.SetOperatorText(OperatorField::PushCertPwd, answer.pushCertPwd.toStdString());
    session_.SetOperatorText(OperatorField::SiteStation, answer.siteStation.toStdString());
    op.setText(offsetof(TROperator, ServerVersion), answer.serverVersion);
    op.setText(offsetof(TROperator, UpdateMode), answer.updateMode);
    op.setText(offsetof(TROperator, ComponentVersions), answer.componentVersions);
    // Shown for the risk states "S" and "T"; an answer without them keeps the last ones.
    if (answer.riskNoticeS)
        op.setText(offsetof(TROperator, RiskNoticeS), *answer.riskNoticeS);
    if (answer.riskNoticeT)
        op.setText(offsetof(TROperator, RiskNoticeT), *answer.riskNoticeT);
    TROperator& record = op.record();
    // These flags are overwritten by each answer, whereas the optional agent flag below keeps its
    // last value when the answer lacks it.
    record.BookingEnabled = answer.bookingEnabled;
    record.HistoryQueryEnabled = answer.historyQueryEnabled;
    record.ReversePositionEnabled = answer.reverseButtonsEnabled;
    record.UnifiedAuthEnabled = answer.unifiedAuthEnabled;
    record.RiskRatioInverted = answer.riskRatioInverted;
    if (answer.agentClientSetup)
        record.AgentClientSetupEnabled = *answer.agentClientSetup;
    record.LoginSiteFlag24 = answer.lastOperatorFlag;
    links_.Sites().SetSiteNames(answer.tradeSiteName, answer.pushSiteName);
    // The trade pages hold their own copy of this flag, so it has to be set together with the one
    // in the record.
    widgets_.tradePages->SetInvertedRiskRatio(answer.riskRatioInverted);
}

// The account arrives in GBK, while operator texts are stored as UTF-8, as the toStdString() calls
// above produce.
void MainLoginHost::SetOperatorFundAccount(const std::string& fundAccount) {
    session_.SetOperatorText(OperatorField::FundAccount, GbkText::toUtf8(fundAccount));
}
