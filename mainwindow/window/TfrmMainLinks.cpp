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

#include "ControlTag.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LoginSiteList.h"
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
#include "TradeQueryPages.h"
#include "UiThread.h"
#include "uTranslation.h"

namespace {

constexpr int kLinkChecks = 11;
constexpr auto kLinkCheckPause = std::chrono::milliseconds(500);

QPixmap linkPicture(bool up) {
    const QColor color = up ? QColor(0x2E, 0xA0, 0x43) : QColor(0xC0, 0x39, 0x2B);
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(color.darker());
    painter.drawEllipse(2, 2, 12, 12);
    return picture;
}

} // namespace

std::string TfrmMain::ClientIdentifier() const {
    return "Velontra";
}

std::string TfrmMain::ProgramVersion() const {
    return ownVersion_.toStdString();
}

void TfrmMain::LoadSiteList() {
    sites_.clear();
    pmConnect_->clear();
    const IniFile clientIni(ClientIniPath());
    sites_ = LoginSiteList::readEntries(clientIni);
    for (std::size_t i = 0; i < sites_.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const QString name = LoginSiteList::entryName(sites_[i]);
        QAction* item = pmConnect_->addAction(name);
        item->setToolTip(name);
        item->setCheckable(true);
        item->setData(number);
        connect(item, &QAction::triggered, this,
                [this, item, number] { SwitchToSite(number, item->isChecked()); });
    }
    pmConnect_->addSeparator();
    connect(pmConnect_->addAction(TransText(QStringLiteral("通讯配置"), '0')), &QAction::triggered,
            this, &TfrmMain::mniCommConfigClick);
    connect(pmConnect_->addAction(TransText(QStringLiteral("站点测试"), '0')), &QAction::triggered,
            this, &TfrmMain::mniTestSpeedClick);
    proxy_ = ProxySettings::read(clientIni);
    IniFile writable(ClientIniPath());
    autoFast_ = writable.readBool(LoginSiteList::section(), QStringLiteral("AutoFast"), false);
    writable.writeInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), GetSiteIndex());
}

int TfrmMain::GetSiteIndex() const {
    return IniFile(ClientIniPath())
        .readInteger(LoginSiteList::section(), QStringLiteral("index"), 0);
}

std::optional<ServerLogSite> TfrmMain::ServerLogSiteNow() const {
    // Read from the file: the kit's thread asks while the window may reload its list.
    const IniFile clientIni(ClientIniPath());
    const std::vector<LoginSiteEntry> sites = LoginSiteList::readEntries(clientIni);
    const int index = clientIni.readInteger(LoginSiteList::section(), QStringLiteral("index"), 0);
    if (index <= 0 || index > static_cast<int>(sites.size()))
        return std::nullopt;
    const LoginSiteEntry& entry = sites[static_cast<std::size_t>(index - 1)];
    return ServerLogSite{LoginSiteList::entryAddress(entry).toStdString(),
                         LoginSiteList::entryPort(entry)};
}

ServerLogIdentity TfrmMain::ServerLogIdentityNow() const {
    return {ClientIdentifier(), OperatorText(OperatorField::FundAccount), ProgramVersion()};
}

int TfrmMain::GetSwitchSiteIndex() const {
    const IniFile clientIni(ClientIniPath());
    return clientIni.readInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"),
                                 GetSiteIndex());
}

void TfrmMain::ApplySiteAnswer(const TSiteAnswer& answer) {
    SetOperatorText(OperatorField::TradeServer, answer.tradeAddress.toStdString());
    SetOperatorText(OperatorField::PushServer, answer.pushAddress.toStdString());
    operator_->record().TradeServerPort = static_cast<std::int16_t>(answer.tradePort);
    operator_->record().PushServerPort = static_cast<std::int16_t>(answer.pushPort);
    SetOperatorText(OperatorField::TradeSafeLevel, answer.tradeSafeLevel.toStdString());
    SetOperatorText(OperatorField::TradeCommPwd, answer.tradeCommPwd.toStdString());
    SetOperatorText(OperatorField::TradeCertFile, answer.tradeCertFile.toStdString());
    SetOperatorText(OperatorField::TradeCertPwd, answer.tradeCertPwd.toStdString());
    SetOperatorText(OperatorField::PushSafeLevel, answer.pushSafeLevel.toStdString());
    SetOperatorText(OperatorField::PushCommPwd, answer.pushCommPwd.toStdString());
    SetOperatorText(OperatorField::PushCertFile, answer.pushCertFile.toStdString());
    SetOperatorText(OperatorField::PushCertPwd, answer.pushCertPwd.toStdString());
    SetOperatorText(OperatorField::SiteStation, answer.siteStation.toStdString());
    operator_->setText(offsetof(TROperator, ServerVersion), answer.serverVersion);
    operator_->setText(offsetof(TROperator, UpdateMode), answer.updateMode);
    operator_->setText(offsetof(TROperator, ComponentVersions), answer.componentVersions);
    // Shown for the risk states "S" and "T"; an answer without them keeps the last ones.
    if (answer.riskNoticeS)
        operator_->setText(offsetof(TROperator, RiskNoticeS), *answer.riskNoticeS);
    if (answer.riskNoticeT)
        operator_->setText(offsetof(TROperator, RiskNoticeT), *answer.riskNoticeT);
    TROperator& record = operator_->record();
    record.BookingEnabled = answer.bookingEnabled;
    record.HistoryQueryEnabled = answer.historyQueryEnabled;
    record.ReversePositionEnabled = answer.reverseButtonsEnabled;
    record.UnifiedAuthEnabled = answer.unifiedAuthEnabled;
    record.RiskRatioInverted = answer.riskRatioInverted;
    if (answer.agentClientSetup)
        record.AgentClientSetupEnabled = *answer.agentClientSetup;
    record.LoginSiteFlag24 = answer.lastOperatorFlag;
    tradeSiteName_ = answer.tradeSiteName;
    pushSiteName_ = answer.pushSiteName;
    tradePages_->SetInvertedRiskRatio(answer.riskRatioInverted);
}

void TfrmMain::SetOperatorFundAccount(const std::string& fundAccount) {
    SetOperatorText(OperatorField::FundAccount, GbkText::toUtf8(fundAccount));
}

void TfrmMain::SetCaptionText(const QString& caption) {
    operator_->setText(offsetof(TROperator, Caption), caption);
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

LinkEndpoint TfrmMain::EndpointOf(bool tradeLink) const {
    return tradeLink ? LinkEndpoint::TradeOf(*this) : LinkEndpoint::PushOf(*this);
}

LinkProxy TfrmMain::ProxyOfLinks() const {
    LinkProxy proxy;
    proxy.use = proxy_.useProxy;
    proxy.type = proxy_.type;
    proxy.address = proxy_.address.toStdString();
    proxy.port = static_cast<std::uint16_t>(proxy_.port);
    proxy.authenticate = proxy_.userCheck;
    proxy.userName = proxy_.userName.toStdString();
    proxy.password = proxy_.password.toStdString();
    return proxy;
}

// Both links keep the window responsive while they come up.
bool TfrmMain::WaitForLink(bool tradeLink) {
    for (int check = 0; check < kLinkChecks; ++check) {
        LetMessagesRun();
        if (tradeLink ? tradeComm_->TradeLinkReady() : pushComm_->PushLinkReady())
            return true;
        std::this_thread::sleep_for(kLinkCheckPause);
    }
    return false;
}

bool TfrmMain::OpenLink(bool tradeLink) {
    std::unique_ptr<TFuturesZ4Comm>& link = tradeLink ? tradeComm_ : pushComm_;
    const bool created = !link;
    if (created)
        link = std::make_unique<TFuturesZ4Comm>(*this);
    const QString failure =
        tradeLink ? QStringLiteral("连接服务器失败:") : QStringLiteral("连接M服务器失败:");
    auto errorText = [&](int code) {
        return QString::fromStdString(tradeLink ? link->TradeErrorText(code)
                                                : link->PushErrorText(code));
    };
    if (tradeLink) {
        link->ConfigureTrade(EndpointOf(true), ProxyOfLinks());
        link->NewTradeLink();
    } else {
        link->ConfigurePush(EndpointOf(false), ProxyOfLinks());
        link->NewPushLink();
    }
    const int result = tradeLink ? link->ConnectTrade() : link->ConnectPush();
    if (result != 0) {
        if (created)
            WriteLog(0, failure + errorText(result));
        return false;
    }
    const bool usable = WaitForLink(tradeLink);
    const int error = tradeLink ? link->TradeConnectError() : link->PushConnectError();
    if (error != 0 && error != -1)
        WriteLog(0, failure + errorText(error));
    return usable;
}

void TfrmMain::ConnectTradeLink() {
    if ((!tradeComm_ || tradeLinkState_ != LinkUsable) && OpenLink(true))
        tradeLinkState_ = LinkUsable;
    if (tradeLinkState_ == LinkUsable)
        LoginAfterConnect();
}

void TfrmMain::LoginAfterConnect() {
    LoadClientParams();
    const QString station = operator_->text(offsetof(TROperator, SiteStation)) + QLatin1Char(';') +
                            operator_->text(offsetof(TROperator, LocalStation));
    FixedText::write(userInfo_.opStation, station.toStdString());
    tradeComm_->SendLogin(userInfo_);
}

void TfrmMain::DisconnectTradeLink() {
    if (!tradeComm_)
        return;
    tradeComm_->CloseTrade();
    tradeComm_.reset();
    tradeLinkState_ = LinkDown;
}

void TfrmMain::ConnectPushLink() {
    // An existing push link is reconnected only while it is down.
    if (pushComm_ && pushLinkUp_)
        return;
    if (OpenLink(false))
        SetLinkMark(1, true);
}

void TfrmMain::SubscribeAccountPushes() {
    // Also on the push reconnector's thread: the account is read under the operator lock.
    TFuturesZ4Comm* push = PushLinkObject();
    if (!push)
        return;
    const std::string account = FixedText::trim(OperatorText(OperatorField::FundAccount));
    const std::string branch = OperatorText(OperatorField::BranchNo);
    push->SubscribeTradeReturns(account, branch);
    push->SubscribeSystemMessages(account, branch);
    push->SubscribeSystemMessages("0", branch);
    push->SubscribeSystemMessages("0", "0");
    push->SubscribeConditionPushes(account, branch);
}

bool TfrmMain::IsLinkUp(int link) const {
    return (link == 0 ? tradeMark_.load() : pushMark_.load()) == 0;
}

void TfrmMain::SetLinkMark(int link, bool up) {
    std::lock_guard lock(linkIconLock_);
    QLabel* icon = link == 0 ? tradeLinkIcon_ : pushLinkIcon_;
    (link == 0 ? tradeMark_ : pushMark_).store(up ? 0 : 1);
    if (!icon)
        return;
    // Workers and the kit's thread mark links too; pictures are changed on the UI thread.
    UiThread::runOrPost(icon, [icon, up] {
        icon->setPixmap(linkPicture(up));
        ControlTag::setTag(icon, up ? 0 : 1);
    });
}

void TfrmMain::LinkStateChanged(bool tradeLink, bool up) {
    if (up) {
        if (tradeLink)
            orderFate_.LinkUp();
        else
            pushLinkUp_ = true;
        const QString text =
            tradeLink ? QStringLiteral("连接交易服务器成功") : QStringLiteral("连接主推服务器成功");
        {
            std::shared_lock gate(workersGate_);
            if (workers_) {
                workers_->WriteLog(0, text);
                workers_->SendServerLog(text);
            }
        }
        SetLinkMark(tradeLink ? 0 : 1, true);
        NotifyOutsideLinkState(tradeLink, true);
        NotifyPluginOfLink(tradeLink, true);
        return;
    }
    if (loginDialogShowing_ || tradeLinkState_ != LinkUsable)
        return;
    // The switcher replaces a link it moved to a new server: its old link's drop is expected.
    bool switched = false;
    {
        std::shared_lock gate(workersGate_);
        if (const TRCThreadManager* manager = ThreadManager()) {
            const TChangeLoginServerProessThread* switcher = manager->Switcher();
            switched =
                switcher && (tradeLink ? switcher->TradeSwitched() : switcher->PushSwitched());
        }
    }
    if (tradeLink) {
        // No answer comes now for an order on its way; nothing sends it again. A
        // switched link's successor is up already, so sends are not refused then.
        std::vector<OrderFateWatch::Order> unknown =
            switched ? orderFate_.TakeAll() : orderFate_.LinkDropped();
        if (!unknown.empty())
            QueueUnknownOrders(std::move(unknown), OrderFateWatch::Reason::LinkDropped);
    }
    if (switched)
        return;
    if (!tradeLink)
        pushLinkUp_ = false;
    SetLinkMark(tradeLink ? 0 : 1, false);
    NotifyPluginOfLink(tradeLink, false);
    const QString text = tradeLink ? QStringLiteral("与交易服务器通信中断，正在尝试重连...")
                                   : QStringLiteral("与主推服务器通信中断，正在尝试重连...");
    ShowReturnMessage(0, TransText(text, '0'));
    {
        std::shared_lock gate(workersGate_);
        if (workers_) {
            workers_->WriteLog(0, text);
            workers_->SendServerLog(tradeLink ? QStringLiteral("与交易服务器通信中断")
                                              : QStringLiteral("与主推服务器通信中断"));
        }
    }
    NotifyOutsideLinkState(tradeLink, false);
    // The sound manager lives on the UI thread; the kit's thread only queues the sound.
    UiThread::runOrPost(this, [this, tradeLink] {
        if (soundManager_)
            soundManager_->PlaySlot(tradeLink ? ISoundManager::TradeDisConnect
                                              : ISoundManager::HQDisConnect);
    });
    // The kit's thread must not wait here: the timer starts on the UI thread, with one
    // tick at once.
    UiThread::post(this, [this] { tmrReconnTimer(); });
}

void TfrmMain::tmrReconnTimer() {
    QTimer& timer = timers_->tmrReconn();
    timer.stop();
    try {
        TRCThreadManager* manager = ThreadManager();
        if (manager && ReconnectTimerWork::Tick(*manager, *this, sites_, GetSwitchSiteIndex()))
            timer.start();
    } catch (...) {
        // A failed tick waits for the next drop report.
    }
    LetMessagesRun();
}

void TfrmMain::SwitchToSite(int siteNumber, bool ticked) {
    try {
        // The ticked site is the one in use: choosing it again only acts while a link is down.
        if (ticked && IsLinkUp(TradeLink) && IsLinkUp(PushLink))
            return;
        if (siteNumber <= 0 || siteNumber > static_cast<int>(sites_.size()))
            return;
        IniFile(ClientIniPath())
            .writeInteger(LoginSiteList::section(), QStringLiteral("AutoIndex"), siteNumber);
        TRCThreadManager* manager = ThreadManager();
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
            sites_[static_cast<std::size_t>(siteNumber - 1)], siteNumber));
    } catch (...) {
        // Errors of the site menu are dropped.
    }
}

IReconnectHost::Server TfrmMain::CurrentServer(int link) const {
    const bool trade = link == TradeLink;
    Server server;
    server.address = QString::fromStdString(OperatorText(trade ? OperatorField::TradeServer
                                                               : OperatorField::PushServer))
                         .trimmed();
    server.port = trade ? TradePort() : PushPort();
    server.name = trade ? tradeSiteName_ : pushSiteName_;
    return server;
}

void TfrmMain::SetServer(int link, const Server& server) {
    const bool trade = link == TradeLink;
    SetOperatorText(trade ? OperatorField::TradeServer : OperatorField::PushServer,
                    server.address.toStdString());
    (trade ? operator_->record().TradeServerPort : operator_->record().PushServerPort) =
        static_cast<std::int16_t>(server.port);
    (trade ? tradeSiteName_ : pushSiteName_) = server.name;
}

void TfrmMain::StartReconnectTimer() {
    timers_->tmrReconn().start();
}

void TfrmMain::SetSiteCaption(const QString& siteName) {
    status_->SetSiteName(siteName);
}

void TfrmMain::WriteLoginServerIndex(int siteIndex) {
    IniFile clientIni(ClientIniPath());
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
    if (siteNumber <= 0 || siteNumber > static_cast<int>(sites_.size()))
        return;
    QAction* item = nullptr;
    for (QAction* candidate : pmConnect_->actions())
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
        TfrmCommConfig settings(ClientIniPath(), this);
        if (settings.exec() != QDialog::Accepted)
            return;
        LoadSiteList();
        if (!sites_.empty())
            AskAndSwitchToSite(settings.grid()->currentRow());
    } catch (...) {
        // Errors of the site menu are dropped.
    }
}

void TfrmMain::mniTestSpeedClick() {
    try {
        TfrmTestSpeed test(this);
        test.LoadTestSites(ClientIniPath());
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
    for (QAction* item : pmConnect_->actions()) {
        const int number = item->data().toInt();
        if (number <= 0)
            continue;
        item->setVisible(linkDown);
        item->setChecked(linkDown && number == index);
    }
}

void TfrmMain::imgNetDblClick() {
    const bool up = IsLinkUp(0);
    MessageBoxService::current().show(
        this,
        (up ? QStringLiteral("交易站点[%1]通讯正常！") : QStringLiteral("交易站点[%1]通讯断开！"))
            .arg(tradeSiteName_),
        QStringLiteral("通讯状态信息"), MessageButtons::Ok,
        up ? MessageIcon::Information : MessageIcon::Error);
}

void TfrmMain::imgInfoNetDblClick() {
    const bool up = IsLinkUp(1);
    MessageBoxService::current().show(
        this,
        (up ? QStringLiteral("主推站点[%1]通讯正常！") : QStringLiteral("主推站点[%1]通讯断开！"))
            .arg(pushSiteName_),
        QStringLiteral("通讯状态"), MessageButtons::Ok,
        up ? MessageIcon::Information : MessageIcon::Error);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == tradeLinkIcon_) {
            imgNetDblClick();
            return true;
        }
        if (watched == pushLinkIcon_) {
            imgInfoNetDblClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
