#include "TfrmCombinEntrust.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "AgentBillPage.h"
#include "AgentColumnSamples.h"
#include "AgentEntrustMonitor.h"
#include "AgentGroupPage.h"
#include "AgentOrderEntry.h"
#include "AgentPageRoles.h"
#include "AgentParkedPage.h"
#include "AgentPositionOps.h"
#include "AgentQueryPage.h"
#include "AgentQueryRefresh.h"
#include "AgentVerifyPage.h"
#include "AnswerText.h"
#include "AppPaths.h"
#include "BizPacket.h"
#include "ClockStamp.h"
#include "CombineOrder.h"
#include "FocusMarkStyle.h"
#include "GbkText.h"
#include "GridHeaderFit.h"
#include "IAgentHost.h"
#include "PluginHostCodes.h"
#include "PluginInterface.h"
#include "PushRecords.h"
#include "ServerFunctions.h"
#include "ShownTabs.h"
#include "StringGrid.h"
#include "TFrameLevelPrice.h"
#include "WindowMessageEvent.h"
#include "WindowMessageIds.h"
#include "WindowMessages.h"
#include "uRCTradeProc.h"
#include "uTranslation.h"
#include "uWorkThread.h"

namespace {

QString CombinEntrustMessage(const char* text) {
    return TransText(QString::fromUtf8(text), '0');
}

} // namespace

TfrmCombinEntrust::TfrmCombinEntrust(IAgentHost& host, QWidget* owner)
    : QWidget(owner), host_(host) {
    setObjectName(QStringLiteral("frmCombinEntrust"));
    setWindowTitle(QStringLiteral("代理委托"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    resize(945, 448);
    BuildControls();
    // Each page keeps the roles it uses; a page that reaches another is built after it.
    const AgentPageRoles roles{.window = this,
                               .controls = this,
                               .host = &host_,
                               .model = &model_,
                               .records = &records_,
                               .grids = &commnGrid_,
                               .reports = this,
                               .requests = this,
                               .orders = this,
                               .notices = this,
                               .options = this,
                               .texts = this,
                               .moves = this,
                               .panels = this};
    entry_ = new AgentOrderEntry(roles);
    entry_->Build();
    connect(mniNClearEntrustData, &QAction::triggered, entry_, [this] { entry_->ClearEntry(); });
    verifyPage_ = new AgentVerifyPage(roles);
    groupPage_ = new AgentGroupPage(roles, *verifyPage_);
    parkedPage_ = new AgentParkedPage(roles);
    connect(btnPreEntrust, &QPushButton::clicked, this, [this] { btnPreEntrustClick(); });
    queryPage_ = new AgentQueryPage(roles, *entry_);
    billPage_ = new AgentBillPage(roles, *queryPage_);
    monitor_ = new AgentEntrustMonitor(roles, *parkedPage_, *queryPage_);
    positionOps_ = new AgentPositionOps(roles, *monitor_, *queryPage_);
    // While the lock dialog shows, its own holdings request stands for the page's.
    queryPage_->SetLockDialogShown([this] { return positionOps_->LockDialogShown(); });
    SetGridStyleDialog(
        [this](StringGrid& grid, const QString&) { return ShowGridStyleDialog(grid); });
    SetTradeLinkDown(false);
    WindowMessages::setReceiver(this, [this](WindowMessageEvent& message) {
        if (message.message() == MsgSaveMemberOrderNext) {
            groupPage_->OnSaveMemberOrderNext(static_cast<int>(message.wParam()));
            return true;
        }
        if (message.message() != MsgPluginShortcutLists)
            return false;
        host_.SetShortcutLists(message.wParam(), message.lParam());
        return true;
    });
}

void TfrmCombinEntrust::btnPreEntrustClick() {
    CombineOrder order{};
    if (entry_->ValidateOrder(order))
        parkedPage_->ParkOrder(order);
}

TfrmCombinEntrust::~TfrmCombinEntrust() {
    // The workers hand over to this window: they go before it does.
    threads_.reset();
    queryPage_->RefreshThread().Stop();
    // Controls lose their focus as they are torn down after this body: the page objects
    // watching them must not hear it, as they would reach into a window already gone.
    const QList<QObject*> watchers = {this, entry_, queryPage_, billPage_, monitor_, positionOps_};
    for (QObject* watcher : watchers) {
        if (!watcher)
            continue;
        QObject::disconnect(qApp, &QApplication::focusChanged, watcher, nullptr);
        for (QObject* control : findChildren<QObject*>())
            control->removeEventFilter(watcher);
    }
}

void TfrmCombinEntrust::BuildControls() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    pgczx = new QTabWidget(this);
    pgczx->setObjectName(QStringLiteral("pgczx"));
    const auto page = [&](QWidget*& widget, const char* name, const char* caption) {
        widget = new QWidget(pgczx);
        widget->setObjectName(QString::fromLatin1(name));
        pgczx->addTab(widget, QString::fromUtf8(caption));
    };
    page(tsCheckID, "tsCheckID", "身份验证");
    page(tsEntrust, "tsEntrust", "委托挂单F3");
    page(tsQuery, "tsQuery", "数据查询F4");
    page(tsPreEntrust, "tsPreEntrust", "预埋委托");
    page(tsConfig, "tsConfig", "小组设置");
    layout->addWidget(pgczx, 1);

    // The identity page: the client being verified, the buttons and the log.
    auto* identity = new QHBoxLayout(tsCheckID);
    auto* checkBox = new QGroupBox(QStringLiteral("代理客户身份验证"), tsCheckID);
    checkBox->setObjectName(QStringLiteral("grpCheckID"));
    auto* checkLayout = new QVBoxLayout(checkBox);
    const auto labelled = [&](QLineEdit*& edit, const char* name, const char* caption) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QString::fromUtf8(caption), checkBox);
        // The label is named after its edit: lblCheckID for edtCheckID.
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name + 3));
        row->addWidget(label);
        edit = new QLineEdit(checkBox);
        edit->setObjectName(QString::fromLatin1(name));
        row->addWidget(edit);
        checkLayout->addLayout(row);
    };
    labelled(edtCheckID, "edtCheckID", "客户编码：");
    edtCheckID->setEnabled(false);
    edtCheckID->setReadOnly(true);
    labelled(edtCheckPass, "edtCheckPass", "交易密码：");
    edtCheckPass->setEnabled(false);
    // Twelve characters typed at most; the longer placeholder is set by code.
    edtCheckPass->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".{0,12}")), edtCheckPass));
    edtCheckPass->setEchoMode(QLineEdit::Password);
    edtCheckPass->setText(QString::fromLatin1(AgentVerifyPage::PasswordPlaceholder));
    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& widget, const char* name, const char* caption) {
        widget = new QPushButton(QString::fromUtf8(caption), checkBox);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setEnabled(false);
        buttons->addWidget(widget);
    };
    button(btnCheck, "btnCheck", "验证");
    button(btnSkipCheck, "btnSkipCheck", "跳过验证");
    button(btnGetInfoByManual, "btnGetInfoByManual", "手工获取代理信息");
    btnGetInfoByManual->setEnabled(true);
    btnGetInfoByManual->hide();
    checkLayout->addLayout(buttons);
    mmoLog = new QPlainTextEdit(checkBox);
    mmoLog->setObjectName(QStringLiteral("mmoLog"));
    mmoLog->setReadOnly(true);
    checkLayout->addWidget(mmoLog, 1);
    identity->addWidget(checkBox, 1);
    grpCombineAllList = new QGroupBox(QStringLiteral("代理客户列表"), tsCheckID);
    grpCombineAllList->setObjectName(QStringLiteral("grpCombineAllList"));
    new QVBoxLayout(grpCombineAllList);
    identity->addWidget(grpCombineAllList, 1);
    connect(btnGetInfoByManual, &QPushButton::clicked, this, [this] { btnGetInfoByManualClick(); });

    auto* entrust = new QVBoxLayout(tsEntrust);
    chkShowEntrustDetail = new QCheckBox(QStringLiteral("显示委托明细"), tsEntrust);
    chkShowEntrustDetail->setObjectName(QStringLiteral("chkShowEntrustDetail"));
    entrust->addWidget(chkShowEntrustDetail);

    auto* query = new QVBoxLayout(tsQuery);
    pgcQuery = new QTabWidget(tsQuery);
    pgcQuery->setObjectName(QStringLiteral("pgcQuery"));
    const std::pair<const char*, const char*> queryPages[] = {{"tsQueryEntrust", "委托查询"},
                                                              {"tsQueryBusin", "成交查询"},
                                                              {"ts6", "资金/持仓查询"},
                                                              {"ts7", "结算单查询"},
                                                              {"tsQueryWater", "流水查询"}};
    for (const auto& [name, caption] : queryPages) {
        auto* sheet = new QWidget(pgcQuery);
        sheet->setObjectName(QString::fromLatin1(name));
        pgcQuery->addTab(sheet, QString::fromUtf8(caption));
    }
    query->addWidget(pgcQuery);

    // The right-hand panel: the order panel and the five-level frame.
    pnlCombine = new QWidget(this);
    pnlCombine->setObjectName(QStringLiteral("pnlCombine"));
    pnlCombine->setFixedWidth(CombinePanelWidth);
    auto* combine = new QHBoxLayout(pnlCombine);
    combine->setContentsMargins(0, 0, 0, 0);
    // The wide panel is just the frame and the order panel.
    combine->setSpacing(0);
    pnlLevelPrice = new QWidget(pnlCombine);
    pnlLevelPrice->setObjectName(QStringLiteral("pnlLevelPrice"));
    auto* level = new QVBoxLayout(pnlLevelPrice);
    level->setContentsMargins(0, 0, 0, 0);
    FrameLevelPrice = new TFrameLevelPrice(pnlLevelPrice);
    FrameLevelPrice->SetHost(this);
    level->addWidget(FrameLevelPrice);
    combine->addWidget(pnlLevelPrice, 1);
    // Shown only with its box ticked: beside the narrow panel it would push the order
    // panel out of sight.
    pnlLevelPrice->hide();
    pnlEntrust = new QWidget(pnlCombine);
    pnlEntrust->setObjectName(QStringLiteral("pnlEntrust"));
    pnlEntrust->setFixedWidth(CombinePanelWidth - 8);
    auto* entry = new QVBoxLayout(pnlEntrust);
    chkShowLevelPrice = new QCheckBox(QStringLiteral("行情盘口"), pnlEntrust);
    chkShowLevelPrice->setObjectName(QStringLiteral("chkShowLevelPrice"));
    entry->addWidget(chkShowLevelPrice);
    entry->addStretch(1);
    combine->addWidget(pnlEntrust, 0, Qt::AlignRight);
    layout->addWidget(pnlCombine);
    connect(chkShowLevelPrice, &QCheckBox::clicked, this, [this] { chkShowLevelPriceClick(); });

    tmrSys = new QTimer(this);
    tmrSys->setObjectName(QStringLiteral("tmrSys"));
    tmrSys->setInterval(GroupInfoTimeoutMs);
    tmrSys->setSingleShot(true);
    connect(tmrSys, &QTimer::timeout, this, [this] { tmrSysTimer(); });
    tmrCheck = new QTimer(this);
    tmrCheck->setObjectName(QStringLiteral("tmrCheck"));
    tmrCheck->setInterval(50);
    tmrSystem = new QTimer(this);
    tmrSystem->setObjectName(QStringLiteral("tmrSystem"));
    tmrSystem->setInterval(200);

    BuildPages();
    BuildPopupMenu();
}

void TfrmCombinEntrust::SetHostRecords(const PluginUserInfo* user, TDLLInitParam* settings) {
    records_.Attach(user, settings);
}

QString TfrmCombinEntrust::AccountFolder() const {
    return QDir(AppPaths::programFolder()).filePath(QString::fromStdString(records_.FundAccount()));
}

void TfrmCombinEntrust::MakeFolder(const QString& path) const {
    if (!QDir().mkpath(path))
        throw AgentSetupError(QDir::toNativeSeparators(path).toStdString());
}

void TfrmCombinEntrust::InitPlugin() {
    threads_ = std::make_unique<TRCThreadManager>(*this, *this, *this);
    threads_->StartWorkers();

    // Until the clients are verified the identity page is the only one.
    for (QWidget* hidden : {tsEntrust, tsQuery, tsConfig})
        ShowTab(*pgczx, pgczx->indexOf(hidden), false);
    pgczx->setCurrentWidget(tsCheckID);
    pnlCombine->hide();

    const QString style = QDir(AccountFolder()).filePath(QStringLiteral("style"));
    MakeFolder(style);
    MakeFolder(QDir(style).filePath(QStringLiteral("link")));
    SetUpGrids();
    ReloadSettings();
    billPage_->SetBillDate(records_.BillDate());

    tmrSystem->start();

    FrameLevelPrice->ResetCells();
    if (records_.ShowLevelPrice()) {
        chkShowLevelPrice->setChecked(true);
        chkShowLevelPriceClick();
    }
}

void TfrmCombinEntrust::FreePlugin() {
    if (freed_)
        return;
    freed_ = true;
    SaveAllGridStyles();
    RestorePushSubscriptions();
    tmrSystem->stop();
    tmrSys->stop();
    tmrCheck->stop();
    queryPage_->RefreshThread().Stop();
    threads_.reset();
    model_ = AgentModel();
}

void TfrmCombinEntrust::SetParentPanel(QWidget* parent) {
    setParent(parent, Qt::Widget | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The host's own controls stay behind the window in the same panel.
    setAutoFillBackground(true);
    move(0, 0);
    FitToParent();
}

void TfrmCombinEntrust::FitToParent() {
    if (QWidget* parent = parentWidget())
        resize(parent->width(), parent->height());
}

void TfrmCombinEntrust::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    TransForm(this, QStringLiteral("c_sorbane"));
    FitEntryPanel();
    // The grids without a style file take their translated titles' widths; the styled ones
    // took them when they were built, before their files gave the user's own widths.
    const std::vector<StringGrid*> styled = StyledGrids();
    for (StringGrid* grid : findChildren<StringGrid*>())
        if (std::find(styled.begin(), styled.end(), grid) == styled.end())
            GridHeaderFit::widenToTitles(*grid, AgentColumnSamples);
    queryPage_->FitClientBox();
    // Every button, check box, tab and list of the window shows the cursor, also where it
    // came by Enter or by the window's own step, as the main panel's do: a digit typed into an
    // unmarked side box turned an order to sell.
    for (QWidget* control : findChildren<QWidget*>()) {
        auto* box = qobject_cast<QComboBox*>(control);
        if ((control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            (qobject_cast<QAbstractButton*>(control) || qobject_cast<QTabBar*>(control) ||
             (box != nullptr && !box->isEditable())))
            FocusMarkStyle::Mark(*control);
    }
    // The keys come into the window as it shows, to its one page until a client's password
    // is asked: left where they were, they went into the host's controls under the window.
    pgczx->tabBar()->setFocus(Qt::OtherFocusReason);
    QueryGroupInfo();
}

void TfrmCombinEntrust::HostCommand(const void* data, std::intptr_t length, int code,
                                    std::intptr_t flag) {
    switch (code) {
    case PluginCommand::FitParent:
        FitToParent();
        break;
    case PluginCommand::ShowLevelRow:
        LoadLevelPriceRow(data, flag);
        break;
    case PluginCommand::MoveOrderPanel:
        DockEntryPanel(static_cast<QWidget* const*>(data), flag);
        break;
    case PluginCommand::ReloadSettings:
        try {
            ReloadSettings();
        } catch (const AgentSetupError& error) {
            // Nothing may leave the host's command call: the file that could not be
            // made is named on the host's line, as at set-up.
            ShowHostMessage(0, error.what());
        }
        entry_->FocusFirstFieldShown();
        break;
    case PluginCommand::FillQuote:
        if (data && length > 0)
            entry_->FillFromQuote(QString::fromStdString(GbkText::toUtf8(
                std::string(static_cast<const char*>(data), static_cast<std::size_t>(length)))));
        break;
    case PluginCommand::ClearOrRefresh:
        // Docked into the host's mini window the panel is the host's page, not ours.
        if (EntryPanelInOwnPlace())
            RefreshActivePage();
        break;
    default:
        break;
    }
}

bool TfrmCombinEntrust::EntryPanelInOwnPlace() const {
    return pnlEntrust->parentWidget() == pnlCombine;
}

void TfrmCombinEntrust::DockEntryPanel(QWidget* const* miniWindow, std::intptr_t flag) {
    if (flag == 0) {
        QWidget* mini = miniWindow ? *miniWindow : nullptr;
        if (!mini)
            return;
        pnlEntrust->setParent(mini);
        // At the top of the mini window, above whatever the host keeps there.
        if (!mini->layout())
            new QVBoxLayout(mini);
        if (auto* box = qobject_cast<QBoxLayout*>(mini->layout()))
            box->insertWidget(0, pnlEntrust);
        else
            mini->layout()->addWidget(pnlEntrust);
        pnlEntrust->show();
        // The small window starts with an empty message line: what the agent window's
        // last order left there, a refusal in red, is no news of the small window's own.
        EmptyMessageLine();
        // Its keys go to the entry at once, where the user sees the cursor.
        entry_->FocusFirstField();
        return;
    }
    if (EntryPanelInOwnPlace())
        return;
    pnlEntrust->setParent(pnlCombine);
    static_cast<QHBoxLayout*>(pnlCombine->layout())->addWidget(pnlEntrust, 0, Qt::AlignRight);
    pnlEntrust->show();
    // Back in the agent window, the small window's last refusal is no news of it either.
    EmptyMessageLine();
    // The keys come back with the entry, to its first field, for when the host shows the
    // window again.
    entry_->FocusFirstFieldShown();
}

void TfrmCombinEntrust::EmptyMessageLine() {
    MessageLineTaken();
    SendText(PluginService::MessageLineError, std::string(), 1);
}

void TfrmCombinEntrust::LoadLevelPriceRow(const void* gridVariable, std::intptr_t row) {
    // The host passes the address of its variable that holds the clicked grid.
    const auto* variable = static_cast<StringGrid* const*>(gridVariable);
    const StringGrid* grid = variable ? *variable : nullptr;
    if (!grid || row < 0 || row >= grid->rowCount())
        return;
    FrameLevelPrice->LoadFromGridRow(*grid, static_cast<int>(row), TFrameLevelPrice::RowCode::Take);
}

void TfrmCombinEntrust::FitEntryPanel() {
    // The side and open/close boxes follow their translated items.
    for (QComboBox* box : {entry_->cbbEntrustBS, cbbEntrustKP})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    entryPanelWidth_ =
        std::max(CombinePanelWidth - 8, pnlEntrust->layout()->totalMinimumSize().width());
    pnlEntrust->setFixedWidth(entryPanelWidth_);
    chkShowLevelPriceClick(false);
}

void TfrmCombinEntrust::chkShowLevelPriceClick(bool tell) {
    const bool ticked = chkShowLevelPrice->isChecked();
    const int widened = entryPanelWidth_ - (CombinePanelWidth - 8);
    pnlCombine->setFixedWidth((ticked ? CombinePanelWideWidth : CombinePanelWidth) + widened);
    pnlLevelPrice->setVisible(ticked);
    if (tell)
        host_.Send(nullptr, 0, PluginService::LevelPriceBox, ticked ? 1 : 0);
}

void TfrmCombinEntrust::LevelPriceCellClicked(TFrameLevelPrice&, int) {
    // The agent window takes prices from the frame by double click (order entry).
}

AgentRequestSource TfrmCombinEntrust::RequestSource() const {
    AgentRequestSource source;
    source.station = records_.Station();
    source.agentAccount = records_.FundAccount();
    source.agentPassword = records_.Password();
    source.checkValue = records_.CheckValue();
    source.branchNo = records_.BranchNo();
    source.channel = host_.Channel();
    source.agentNumber = model_.AgentNumber();
    source.languageId = LType();
    return source;
}

void TfrmCombinEntrust::SendRequest(
    int functionNo, int flag,
    const std::function<void(TBizPacker&, const AgentRequestSource&)>& pack,
    const std::string& account) {
    const std::unique_ptr<TBizPacker> packer = CreateBizPacker(TBizFormat::Format1);
    pack(*packer, RequestSource());
    host_.Send(packer->GetBuffer(), static_cast<std::intptr_t>(packer->GetLength()), functionNo,
               flag);
    constexpr int kAlsoAskedByHost[] = {ServerFunction::QueryFundFlow, ServerFunction::QueryHolds,
                                        ServerFunction::QueryEntrusts, ServerFunction::QueryTrades,
                                        ServerFunction::QueryFund};
    if (std::find(std::begin(kAlsoAskedByHost), std::end(kAlsoAskedByHost), functionNo) !=
        std::end(kAlsoAskedByHost))
        awaitedAnswers_[functionNo].push_back(account);
}

void TfrmCombinEntrust::CheckContract(ContractCheckOwners::Owner owner, const std::string& code,
                                      const std::string& account, const std::string& password) {
    // The order entry asks on leaving the code box and again on its price link: one
    // question, one answer.
    if (contractChecks_.Waiting(owner, code, account))
        return;
    // The host drops requests while its trade link is down: no answer will come.
    if (!TradeLinkDown())
        contractChecks_.Asked(owner, code, account);
    SendRequest(ServerFunction::CheckContract, 0,
                [&](TBizPacker& packer, const AgentRequestSource& source) {
                    TPreParePack::PackCheckCode(packer, source, code, account, password);
                });
}

std::optional<std::string> TfrmCombinEntrust::TakeOwnAnswer(int functionNo) {
    const auto awaited = awaitedAnswers_.find(functionNo);
    if (awaited == awaitedAnswers_.end() || awaited->second.empty())
        return std::nullopt;
    std::string account = std::move(awaited->second.front());
    awaited->second.pop_front();
    return account;
}

void TfrmCombinEntrust::SendText(int code, const std::string& text, std::intptr_t flag) const {
    std::string gbk = GbkText::fromUtf8(text);
    const auto length = static_cast<std::intptr_t>(gbk.size());
    gbk.push_back('\0'); // the host may read it as a C text
    host_.Send(gbk.data(), length, code, flag);
}

void TfrmCombinEntrust::AddLogLine(const QString& text) {
    mmoLog->appendPlainText(ClockStamp::Text() + text);
}

void TfrmCombinEntrust::HostLog(const std::string& text, int flag) {
    // The host would write the time stamp alone as a line of the order log.
    if (QString::fromStdString(text).trimmed().isEmpty())
        return;
    SendText(PluginService::PluginMessage, ClockStamp::Text().toStdString() + text, flag);
}

void TfrmCombinEntrust::ShowHostMessage(int level, const std::string& text) {
    MessageLineTaken();
    if (level == 0)
        SendText(PluginService::MessageLineError, text, 1);
    else if (level == 1)
        SendText(PluginService::MessageLineSuccess, text, 1);
}

void TfrmCombinEntrust::RestorePushSubscriptions() {
    for (const std::string& account : model_.VerifiedAccounts()) {
        bool ok = false;
        const qlonglong number = QString::fromStdString(account).trimmed().toLongLong(&ok);
        host_.Send(nullptr, 0, PluginService::Resubscribe, ok ? number : 0);
    }
}

void TfrmCombinEntrust::QueryGroupInfo() {
    AddLogLine(CombinEntrustMessage("正在获取代理小组信息,请稍候..."));
    SendRequest(ServerFunction::QueryProxyGroup, 1,
                [](TBizPacker& packer, const AgentRequestSource& source) {
                    TPreParePack::PackGroupInfo(packer, source);
                });
    tmrSys->start();
}

void TfrmCombinEntrust::tmrSysTimer() {
    tmrSys->stop();
    AddLogLine(
        CombinEntrustMessage("获取代理小组信息超时！请尝试点击手工获取代理信息按钮重新获取！"));
    btnGetInfoByManual->show();
}

void TfrmCombinEntrust::btnGetInfoByManualClick() {
    btnGetInfoByManual->hide();
    AddLogLine(CombinEntrustMessage("正在手工获取代理小组信息,请稍候..."));
    SendRequest(ServerFunction::QueryProxyGroup, 1,
                [](TBizPacker& packer, const AgentRequestSource& source) {
                    TPreParePack::PackGroupInfo(packer, source);
                });
    tmrSys->start();
}

void TfrmCombinEntrust::FollowQuotePrice(const void* data, std::size_t length) {
    if (data && length == sizeof(THqData))
        entry_->FollowQuotePrice(*static_cast<const THqData*>(data));
}

bool TfrmCombinEntrust::LevelPriceShown() const {
    return chkShowLevelPrice->isChecked();
}

void TfrmCombinEntrust::ShowQuote(const THqData& quote) {
    FrameLevelPrice->ShowQuote(&quote);
}

void TfrmCombinEntrust::ShowCombinationQuote(const TArbitHqData& quote) {
    FrameLevelPrice->ShowCombinationQuote(&quote);
}

void TfrmCombinEntrust::OnPendingStatusPush(const TEntrustBackData& record) {
    monitor_->Pending().OnStatusPush(record);
}

void TfrmCombinEntrust::OnPendingFillPush(const TTradeBackData& record) {
    monitor_->Pending().OnFillPush(record);
}

IAgentReturnTarget::Page TfrmCombinEntrust::ActivePage() const {
    QWidget* current = pgczx->currentWidget();
    if (current == tsEntrust)
        return Page::Entrust;
    if (current == tsQuery)
        return Page::Query;
    if (current == tsPreEntrust)
        return Page::PreEntrust;
    if (current == tsConfig)
        return Page::Groups;
    return Page::Identity;
}

bool TfrmCombinEntrust::EntrustDetailShown() const {
    return chkShowEntrustDetail->isChecked();
}

int TfrmCombinEntrust::QuerySubPage() const {
    return pgcQuery->currentIndex();
}

void TfrmCombinEntrust::UpdateEntrustRow(Grid grid, std::int32_t entrustNo,
                                         const std::string& filledLots, char status,
                                         std::int32_t fundAccount) {
    StringGrid* target = grid == Grid::EntrustDetail  ? AdvGridEntrustDetail
                         : grid == Grid::QueryEntrust ? AdvGridQryEntrust
                                                      : nullptr;
    if (target)
        commnGrid_.UpdateEntrustRow(*target, entrustNo, QString::fromStdString(filledLots), status,
                                    fundAccount);
}

void TfrmCombinEntrust::RequestQueryRefresh() {
    queryPage_->RequestQueryRefresh();
}

void TfrmCombinEntrust::PlayStatusSound(char status) {
    // The status character travels in place of the data pointer.
    host_.Send(
        reinterpret_cast<void*>(static_cast<std::intptr_t>(static_cast<unsigned char>(status))), 1,
        PluginService::EventSound, 0);
}

std::string TfrmCombinEntrust::FormatPriceByStep(const std::string& contractCode, double step,
                                                 double value) const {
    return commnGrid_.FormatPriceByStep(contractCode, step, value);
}
