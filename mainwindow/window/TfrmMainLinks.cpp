#include <chrono>
#include <cstddef>
#include <thread>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "AccountSession.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "MainLoginHost.h"
#include "MainWindowTimers.h"
#include "MessageBoxService.h"
#include "OperatorRecord.h"
#include "ProxySettings.h"
#include "ReconnectTimerWork.h"
#include "ShellService.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TRCThreadManager.h"
#include "TSiteAnswer.h"
#include "TToolKit.h"
#include "TfrmCommConfig.h"
#include "TfrmMain.h"
#include "TfrmTestSpeed.h"
#include "TfrmWaitting.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "UiThread.h"
#include "uTranslation.h"

void TfrmMain::LoadSiteList() {
    widgets_.connectPopup->clear();
    const IniFile clientIni(session_->ClientIniPath());
    login_->ReadSites(clientIni);
    const std::vector<LoginSiteEntry>& sites = login_->SiteList();
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const QString name = LoginSiteList::entryName(sites[i]);
        QAction* item = widgets_.connectPopup->addAction(name);
        item->setToolTip(name);
        item->setCheckable(true);
        item->setData(number);
        connect(item, &QAction::triggered, this,
                [this, item, number] { SwitchToSite(number, item->isChecked()); });
    }
    widgets_.connectPopup->addSeparator();
    connect(widgets_.connectPopup->addAction(TransText(QStringLiteral("通讯配置"), '0')),
            &QAction::triggered, this, &TfrmMain::mniCommConfigClick);
    connect(widgets_.connectPopup->addAction(TransText(QStringLiteral("站点测试"), '0')),
            &QAction::triggered, this, &TfrmMain::mniTestSpeedClick);
    IniFile writable(session_->ClientIniPath());
    autoFast_ = writable.readBool(LoginSiteList::section(), QStringLiteral("AutoFast"), false);
    writable.writeInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), GetSiteIndex());
}

int TfrmMain::GetSiteIndex() const {
    return IniFile(session_->ClientIniPath())
        .readInteger(LoginSiteList::section(), QStringLiteral("index"), 0);
}

std::optional<ServerLogSite> TfrmMain::ServerLogSiteNow() const {
    // Read from the file: the kit's thread asks while the window may reload its list.
    const IniFile clientIni(session_->ClientIniPath());
    const std::vector<LoginSiteEntry> sites = LoginSiteList::readEntries(clientIni);
    const int index = clientIni.readInteger(LoginSiteList::section(), QStringLiteral("index"), 0);
    if (index <= 0 || index > static_cast<int>(sites.size()))
        return std::nullopt;
    const LoginSiteEntry& entry = sites[static_cast<std::size_t>(index - 1)];
    return ServerLogSite{LoginSiteList::entryAddress(entry).toStdString(),
                         LoginSiteList::entryPort(entry)};
}

ServerLogIdentity TfrmMain::ServerLogIdentityNow() const {
    return {login_->ClientIdentifier(), session_->OperatorText(OperatorField::FundAccount),
            login_->ProgramVersion()};
}

int TfrmMain::GetSwitchSiteIndex() const {
    const IniFile clientIni(session_->ClientIniPath());
    return clientIni.readInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"),
                                 GetSiteIndex());
}

void TfrmMain::SetCaptionText(const QString& caption) {
    session_->Operator().setText(offsetof(TROperator, Caption), caption);
}

void TfrmMain::ShowWaitingWindow() {
    if (!waiting_)
        waiting_ = new TfrmWaitting(this);
    waiting_->show();
}

void TfrmMain::CloseWaitingWindow() {
    if (waiting_)
        waiting_->hide();
}

void TfrmMain::EndProgram() {
    exitConfirmation_ = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmMain::LetMessagesRun() {
    QCoreApplication::processEvents();
}

void TfrmMain::LoginAfterConnect() {
    LoadClientParams();
    const QString station = session_->Operator().text(offsetof(TROperator, SiteStation)) +
                            QLatin1Char(';') +
                            session_->Operator().text(offsetof(TROperator, LocalStation));
    FixedText::write(session_->UserInfo().opStation, station.toStdString());
    links_->TradeComm()->SendLogin(session_->UserInfo());
}

void TfrmMain::tmrReconnTimer() {
    QTimer& timer = timers_->tmrReconn();
    timer.stop();
    try {
        TRCThreadManager* manager = links_->ThreadManager();
        if (manager &&
            ReconnectTimerWork::Tick(*manager, *links_, login_->SiteList(), GetSwitchSiteIndex()))
            timer.start();
    } catch (...) {
        // A failed tick waits for the next drop report.
    }
    LetMessagesRun();
}

void TfrmMain::SwitchToSite(int siteNumber, bool ticked) {
    try {
        // The ticked site is the one in use: choosing it again only acts while a link is down.
        if (ticked && links_->IsLinkUp(TradeLinkSupervisor::TradeLink) &&
            links_->IsLinkUp(TradeLinkSupervisor::PushLink))
            return;
        if (siteNumber <= 0 || siteNumber > static_cast<int>(login_->SiteList().size()))
            return;
        IniFile(session_->ClientIniPath())
            .writeInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), siteNumber);
        TRCThreadManager* manager = links_->ThreadManager();
        if (!manager)
            return;
        TChangeLoginServerProessThread* switcher = manager->Switcher();
        if (switcher->IsBusy()) {
            MessageBoxService::current().show(
                this, TransText(QStringLiteral("服务器正在切换中，请稍后再试！"), '0'),
                TransText(QStringLiteral("操作提示"), '0'), MessageButtons::Ok,
                MessageIcon::Warning);
            return;
        }
        switcher->RequestSwitch(TChangeLoginServerProessThread::SwitchSite::FromEntry(
            login_->SiteList()[static_cast<std::size_t>(siteNumber - 1)], siteNumber));
    } catch (...) {
        // Errors of the site menu are dropped.
    }
}

void TfrmMain::WriteLoginServerIndex(int siteIndex) {
    IniFile clientIni(session_->ClientIniPath());
    clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("index"), siteIndex);
    clientIni.writeInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), siteIndex);
}

std::vector<std::string> TfrmMain::PushAccounts() const {
    std::vector<std::string> accounts;
    for (const QString& entry : pushAccounts_)
        accounts.push_back(entry.toStdString());
    return accounts;
}

void TfrmMain::AskAndSwitchToSite(int siteNumber) {
    if (siteNumber <= 0 || siteNumber > static_cast<int>(login_->SiteList().size()))
        return;
    QAction* item = nullptr;
    for (QAction* candidate : widgets_.connectPopup->actions())
        if (candidate->data().toInt() == siteNumber)
            item = candidate;
    if (!item)
        return;
    if (MessageBoxService::current().show(
            this,
            TransText(QStringLiteral("是否切换到站点:"), '0') + item->text() + QStringLiteral(" ?"),
            TransText(QStringLiteral("操作提示"), '0'), MessageButtons::YesNo,
            MessageIcon::Question) == MessageResult::Yes)
        SwitchToSite(siteNumber, item->isChecked());
}

void TfrmMain::mniCommConfigClick() {
    try {
        TfrmCommConfig settings(session_->ClientIniPath(), this);
        if (settings.exec() != QDialog::Accepted)
            return;
        LoadSiteList();
        if (!login_->SiteList().empty())
            AskAndSwitchToSite(settings.grid()->currentRow());
    } catch (...) {
        // Errors of the site menu are dropped.
    }
}

void TfrmMain::mniTestSpeedClick() {
    try {
        TfrmTestSpeed test(this);
        test.LoadTestSites(session_->ClientIniPath());
        if (test.exec() == QDialog::Accepted)
            AskAndSwitchToSite(test.chosenSite());
    } catch (...) {
        // Errors of the site menu are dropped.
    }
}

void TfrmMain::pnlChangeSiteDblClick() {
    if (MessageBoxService::current().show(this, QStringLiteral("是否要切换服务器地址？"),
                                          QStringLiteral("操作提示"), MessageButtons::YesNo,
                                          MessageIcon::Question) != MessageResult::Yes)
        return;
    exitConfirmation_ = false;
    close();
    // The new instance shows the login dialog, where another site can be chosen.
    const QString program = QCoreApplication::applicationFilePath();
    ShellService::current().open(program, program, QString());
}

void TfrmMain::pmConnectPopup(QLabel* icon) {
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

void TfrmMain::imgNetDblClick() {
    const bool up = links_->IsLinkUp(0);
    MessageBoxService::current().show(
        this,
        (up ? QStringLiteral("交易站点[%1]通讯正常！") : QStringLiteral("交易站点[%1]通讯断开！"))
            .arg(links_->SiteName(TradeLinkSupervisor::TradeLink)),
        QStringLiteral("通讯状态信息"), MessageButtons::Ok,
        up ? MessageIcon::Information : MessageIcon::Error);
}

void TfrmMain::imgInfoNetDblClick() {
    const bool up = links_->IsLinkUp(1);
    MessageBoxService::current().show(
        this,
        (up ? QStringLiteral("主推站点[%1]通讯正常！") : QStringLiteral("主推站点[%1]通讯断开！"))
            .arg(links_->SiteName(TradeLinkSupervisor::PushLink)),
        QStringLiteral("通讯状态"), MessageButtons::Ok,
        up ? MessageIcon::Information : MessageIcon::Error);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == widgets_.tradeLinkIcon) {
            imgNetDblClick();
            return true;
        }
        if (watched == widgets_.pushLinkIcon) {
            imgInfoNetDblClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
