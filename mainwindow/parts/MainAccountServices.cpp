/*
 * Carries out the account's side of the main window: locking, password change, identity text,
 * messages, certificate, settlement bill and margin lists. Requests are filled from the session
 * and sent on the supervisor's trade link, which is fetched for each request and may be missing.
 * Answers come back through separate methods that update the session, the pages and the outside
 * libraries. The lock pointer is shared state: while it is set, ShowWindow stores windows instead
 * of showing them. Password copies made for requests are cleared after sending.
 */
#include "MainAccountServices.h"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

#include "AccountSession.h"
#include "AppPaths.h"
#include "BillConfirmInput.h"
#include "CfmmcLink.h"
#include "ClockService.h"
#include "CodecSettings.h"
#include "FixedText.h"
#include "FormKeys.h"
#include "IOutsideLibraries.h"
#include "IWindowCommands.h"
#include "IdentityInput.h"
#include "IniFile.h"
#include "MainMenus.h"
#include "MainQuotePages.h"
#include "MainWidgets.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "MiniWindows.h"
#include "OperatorRecord.h"
#include "PasswordChangeInput.h"
#include "QueryInput.h"
#include "QueryWindows.h"
#include "SecretWipe.h"
#include "ShellService.h"
#include "TBailInfoFile.h"
#include "TFuturesZ4Comm.h"
#include "TToolKit.h"
#include "TfrmCA.h"
#include "TfrmChangePass.h"
#include "TfrmLock.h"
#include "TfrmSetIdentityInfo.h"
#include "TfrmSysMsg.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "WindowLibrary.h"
#include "WindowMessages.h"
#include "md5.h"
#include "uTranslation.h"

// Keeps references only, so everything passed in must outlive this object. The query windows come
// later through AttachQueryWindows, which is why their pointer is tested before use.
MainAccountServices::MainAccountServices(QWidget& main, IWindowCommands& commands,
                                         const MainWidgets& widgets, AccountSession& session,
                                         TradeLinkSupervisor& links, IOutsideLibraries& libraries,
                                         MiniWindows& minis, MainQuotePages& quotes)
    : main_(main), commands_(commands), minis_(minis), quotes_(quotes), widgets_(widgets),
      session_(session), links_(links), libraries_(libraries) {}

MainAccountServices::~MainAccountServices() = default;

bool MainAccountServices::IsLinkUp(int link) const {
    return links_.IsLinkUp(link);
}

bool MainAccountServices::StayOnTop() const {
    return session_.StayOnTop();
}

// Margins and combinations ---------------------------------------------------------

void MainAccountServices::AppendMarginLine(const std::string& line) {
    // Lines add up in order of arrival across the pages of one answer; QueryMarginSettings empties
    // the list when a new first page is asked for.
    marginLines_.push_back(line);
}

QStringList MainAccountServices::MarginLineTexts() const {
    QStringList lines;
    for (const std::string& line : marginLines_)
        lines << QString::fromStdString(line);
    return lines;
}

void MainAccountServices::SetContractList(const QStringList& lines) {
    session_.SetContractList(lines);
    widgets_.tradePages->SetContractList(lines);
    // Either the margin window, when it is showing, or the exchange pages are filled again, not
    // both.
    if (queryWindows_ && queryWindows_->marginRatesShowing())
        queryWindows_->fillMarginRates();
    else
        quotes_.LoadExchangePages();
    // Told last, when the session and the trade pages already hold the new list.
    libraries_.MarginsArrived();
}

// The position steers a paged query. Empty clears the list and asks for the first page, a text
// such as "120" asks from there and keeps the lines so far, and "e" sends nothing but finishes the
// list.
void MainAccountServices::QueryMarginSettings(const std::string& position) {
    if (position == "e") {
        const QString folder = session_.AccountFolder();
        // The list takes effect only once it is on disk: with no account folder or a failed write,
        // the former contract list stays in use.
        if (!folder.isEmpty() && TBailInfoFile::Write(folder, marginLines_))
            SetContractList(MarginLineTexts());
        return;
    }
    // The first page starts a new list: a refresh must not add the lines twice.
    if (position.empty())
        marginLines_.clear();
    TFuturesZ4Comm* comm = links_.TradeComm();
    if (!comm)
        return;
    QueryInput input;
    // Replaces the whole input, so the position has to be written after it.
    InitQueryInput(input);
    FixedText::write(input.positionStr, position);
    comm->GetMarginSettings(input);
}

void MainAccountServices::QueryArbitContracts(int exchange) {
    // -1 is no exchange but the sign to reload the codes on screen; nothing is sent for it.
    if (exchange == -1) {
        if (queryWindows_)
            queryWindows_->reloadArbitCodes();
        return;
    }
    TFuturesZ4Comm* comm = links_.TradeComm();
    // Only exchanges 1 to 4 are asked for; 0 or 5 is dropped silently.
    if (!comm || exchange < 1 || exchange > 4)
        return;
    QueryInput input;
    InitQueryInput(input);
    input.exchangeNo = exchange;
    comm->QueryArbitContracts(input);
}

QString MainAccountServices::passwordDigest() const {
    // The digest of the record's own GBK bytes, trimmed: no copy of the password is made.
    const char* field = session_.UserInfo().password;
    // strnlen stops at the field's size, so a password that fills the field without a terminating
    // zero is still read within bounds.
    std::string_view password(field, strnlen(field, sizeof session_.UserInfo().password));
    // The cast matters where char is signed: the GBK byte 0xB0 would count as -80, fall under 0x20
    // and be trimmed as a blank. As unsigned it is 176 and stays.
    while (!password.empty() && static_cast<unsigned char>(password.front()) <= 0x20)
        password.remove_prefix(1);
    // GBK trail bytes start at 0x40, so trimming from the back cannot cut a two-byte character in
    // half.
    while (!password.empty() && static_cast<unsigned char>(password.back()) <= 0x20)
        password.remove_suffix(1);
    return QString::fromStdString(MD5Print(MD5Buffer(password)));
}

// Screen lock -------------------------------------------------------------------

void MainAccountServices::ShowWindow(QWidget* window) {
    if (window == nullptr)
        return;
    // Nothing of the account comes on screen while locked: it follows the unlock.
    if (lock_) {
        // Held as a QPointer: a window destroyed while the screen is locked turns null and is
        // skipped at the unlock.
        hiddenByLock_.emplace_back(window);
        return;
    }
    window->show();
    window->raise();
}

void MainAccountServices::HideWindowsForLock() {
    // Closing one popup can make the one beneath it active, so the loop runs until none is left.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == lock_ || !window->isVisible())
            continue;
        // The main and mini windows are hidden but not remembered, because NLockScreenClick
        // decides itself which one of them returns. Putting them on the list would bring back the
        // main window beside a mini window.
        if (window == &main_ || window == minis_.MiniEntrustWindow() ||
            window == minis_.MiniAgentWindow()) {
            window->hide();
            continue;
        }
        // Tooltips are hidden like the rest but do not come back after the unlock.
        if (window->windowType() != Qt::ToolTip)
            hiddenByLock_.emplace_back(window);
        // Only the window goes: a dialog waiting in its own loop keeps waiting.
        window->QWidget::setVisible(false);
    }
}

// Runs the whole lock in one blocking call: hide everything, wait in the lock dialog, then restore
// the windows or close the program's main window. A second call while locked returns at once, so
// the idle lock and the menu cannot stack two dialogs.
void MainAccountServices::NLockScreenClick() {
    if (lock_)
        return;
    // Read before any window is hidden, since hiding moves the focus. The QPointer covers a
    // control destroyed during the lock.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    TfrmLock lock(&main_);
    // Set before the windows are hidden and cleared only after exec returns, so a window passed to
    // ShowWindow in between waits for the unlock.
    lock_ = &lock;
    // No key of the menus acts while locked.
    if (MainMenus* menus = widgets_.menus)
        menus->ClearMenuShortCuts();
    // Nothing of the account stays on screen: the mini windows and every other window
    // of the program hide with the main window.
    HideWindowsForLock();
    // The dialog gets the digest, not the password. It is taken from the session at each lock, so
    // a trade password changed earlier counts here.
    lock.setPasswordDigest(passwordDigest());
    lock.setStayOnTop(StayOnTop());
    const bool confirmExit = commands_.ExitConfirmation();
    const int result = lock.exec();
    lock_ = nullptr;
    commands_.SetExitConfirmation(false);
    std::vector<QPointer<QWidget>> hidden;
    // Swapping empties the member for the next lock. When the unlock fails, the remembered windows
    // are dropped with this local list and stay hidden.
    hidden.swap(hiddenByLock_);
    if (result == QDialog::Accepted) {
        for (const QPointer<QWidget>& window : hidden)
            if (window)
                window->show();
        // The mini window in use comes back in place of the main window, which keeps no
        // menu keys while a mini window stands in for it.
        QWidget* window = minis_.MiniEntrustWindow();
        // The mini entrust window goes before the mini agent window; the main window returns only
        // when neither exists.
        if (window == nullptr)
            window = minis_.MiniAgentWindow();
        if (window == nullptr) {
            if (MainMenus* menus = widgets_.menus)
                menus->LoadMenuHotKeys(session_.AccountFolder());
            window = &main_;
        }
        // show() alone would leave a minimized window minimized.
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
        // The keys go back where they were, on a control that is seen.
        FormKeys::focusShown(*window, focused);
        // The question only had to go for the program's end after a failed unlock.
        commands_.SetExitConfirmation(confirmExit);
    } else {
        // Reached with the exit question switched off above, so the close does not ask.
        main_.close();
    }
}

// Password change ---------------------------------------------------------------

void MainAccountServices::NChangePassClick() {
    // A main window that is hidden or fully transparent gets no dialog over it.
    if (!main_.isVisible() || main_.windowOpacity() <= 0.0)
        return;
    TfrmChangePass dialog(*this, &main_);
    dialog.setFundAccount(
        QString::fromStdString(FixedText::readTrimmed(session_.UserInfo().fundAccount)));
    dialog.setPasswordDigest(passwordDigest());
    dialog.setStayOnTop(StayOnTop());
    dialog.exec();
}

// Kind 0 changes the trade password, any other kind the fund password. The result is read right
// after the link call, so it is true only if OnPasswordChanged reported success before that call
// returned; no link or a refusal gives false.
bool MainAccountServices::SendChangePassword(int kind, const QString& oldPassword,
                                             const QString& newPassword) {
    TFuturesZ4Comm* comm = links_.TradeComm();
    if (!comm)
        return false;
    PasswordChangeInput input{};
    FixedText::write(input.fundAccount, FixedText::readTrimmed(session_.UserInfo().fundAccount));
    SecretWipe::writeGbkField(input.oldPassword, sizeof input.oldPassword, oldPassword);
    SecretWipe::writeGbkField(input.newPassword, sizeof input.newPassword, newPassword);
    std::memcpy(input.opStation, session_.UserInfo().opStation, sizeof input.opStation);
    // Must be reset before sending, or the success of an earlier change would pass for this one.
    passwordChanged_ = false;
    // Stays empty for a fund password; that is how OnPasswordChanged knows to leave the trade
    // password in the session alone.
    pendingTradePassword_ = kind == 0 ? newPassword : QString();
    if (kind == 0)
        comm->ChangeTradePassword(input);
    else
        comm->ChangeFundPassword(input);
    // Both passwords in the request and the pending copy are cleared whatever the answer was.
    TToolKit::ClearBuffer(&input, sizeof input);
    SecretWipe::wipe(pendingTradePassword_);
    // The server condition-order library signs its requests with the trading password.
    if (passwordChanged_ && kind == 0)
        libraries_.PasswordChanged();
    return passwordChanged_;
}

// The answer to SendChangePassword. A refusal leaves the flag false and the session's password as
// it was; a success sets the flag that SendChangePassword returns.
void MainAccountServices::OnPasswordChanged(bool success, const QString& text) {
    MessageBoxService& boxes = MessageBoxService::current();
    if (!success) {
        boxes.show(&main_, TransText(QStringLiteral("密码修改失败！"), '0') + text,
                   TransText(MessageTitles::errorInfo(), '0'), MessageButtons::Ok,
                   MessageIcon::Error);
        return;
    }
    passwordChanged_ = true;
    // Later requests and the lock's digest read the password from the session, so it has to follow
    // an accepted trade password at once.
    if (!pendingTradePassword_.isEmpty()) {
        PluginUserInfo& user = session_.UserInfo();
        SecretWipe::writeGbkField(user.password, sizeof user.password, pendingTradePassword_);
    }
    boxes.show(&main_, TransText(QStringLiteral("密码修改成功！请牢记新密码！"), '0'),
               TransText(MessageTitles::operationHint(), '0'), MessageButtons::Ok,
               MessageIcon::Information);
}

// Reserved identity text and message window ---------------------------------------

void MainAccountServices::mniNSetIdentityInfoClick() {
    if (!main_.isVisible())
        return;
    // The QPointer turns null if the window was destroyed, and a new one is then made.
    if (!identity_)
        identity_ = new TfrmSetIdentityInfo(*this, &main_);
    // Set on each opening, so a reused window shows the operator's present text.
    identity_->setOldText(session_.Operator().text(offsetof(TROperator, IdentityText)));
    identity_->show();
    identity_->raise();
}

void MainAccountServices::setPendingIdentityText(const QString& text) {
    session_.SetPendingIdentityText(text.toStdString());
}

void MainAccountServices::SendIdentityInfo(const QString& text) {
    TFuturesZ4Comm* comm = links_.TradeComm();
    if (!comm)
        return;
    IdentityInput input{};
    // Puts the password into the input, which is why the input is cleared after sending.
    session_.FillOrderHead(input.fundAccount, input.password, input.opStation);
    FixedText::write(input.identityText, text.toStdString());
    comm->SetReservedInfo(input);
    TToolKit::ClearBuffer(&input, sizeof input);
}

void MainAccountServices::OpenSystemMessages(int page) {
    if (!sysMsg_) {
        sysMsg_ = new TfrmSysMsg(&main_);
        sysMsg_->setMainWindow(WindowMessages::handleOf(&main_));
    }
    // The window is reused, so its texts are read from the operator record again on each call.
    sysMsg_->setSystemPage({session_.Operator().text(offsetof(TROperator, SystemNotice)),
                            session_.Operator().text(offsetof(TROperator, IdentityText)),
                            session_.Operator().text(offsetof(TROperator, LastLoginDate)),
                            session_.Operator().text(offsetof(TROperator, LastLoginTime)),
                            session_.Operator().text(offsetof(TROperator, LastLoginAddress)),
                            session_.Operator().text(offsetof(TROperator, risk_info)),
                            session_.Operator().text(offsetof(TROperator, RiskNoticeS)),
                            session_.Operator().text(offsetof(TROperator, RiskNoticeT))});
    // The name is built from today's date at each call, so a window kept since yesterday moves on
    // to the new day's log.
    sysMsg_->setMessageLogFile(
        QDir(session_.AccountFolder())
            .filePath(QStringLiteral("Log/MyMsg") +
                      ClockService::current().now().toString(QStringLiteral("yyyyMMdd")) +
                      QStringLiteral(".log")));
    sysMsg_->showPage(page);
    sysMsg_->show();
    GiveKeysToShownMessages();
}

void MainAccountServices::GiveKeysToShownMessages() {
    // Does nothing unless the message window is already up, so callers may use it freely after
    // showing other windows.
    if (!sysMsg_ || !sysMsg_->isVisible())
        return;
    sysMsg_->raise();
    sysMsg_->activateWindow();
}

// Certificate -------------------------------------------------------------------

bool MainAccountServices::runCertificateStep() {
    TfrmCA dialog(&main_);
    dialog.setClientName(QString::fromStdString(session_.OperatorText(OperatorField::ClientName)));
    dialog.setFundAccount(
        QString::fromStdString(FixedText::readTrimmed(session_.UserInfo().fundAccount)));
    dialog.setAccountFolder(session_.AccountFolder());
    dialog.FormCreate();
    // Giving up leaves the kept key password untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Kept here only: the operator record, which the plug-ins read, never holds it.
    dialog.takeKeyPassword(certKeyPassword_);
    return true;
}

// Settlement bill ---------------------------------------------------------------

void MainAccountServices::AppendBillText(const std::string& text) {
    // The bill page must have been attached before the first answer arrives; the pointer is null
    // until attachBillPage has run.
    billPage_->AppendBillText(QString::fromStdString(text));
}

void MainAccountServices::QuerySettlementBill(const std::string& frame) {
    billPage_->QuerySettlementBill(QString::fromStdString(frame));
}

void MainAccountServices::attachBillPage(QWidget* tradePage) {
    billPage_ = new SettlementBillPage(session_, *this, *this, tradePage);
    // The page is added only to a vertical box layout; with another layout, or none, it is created
    // but not placed.
    if (auto* layout = qobject_cast<QVBoxLayout*>(tradePage->layout()))
        layout->addWidget(billPage_);
}

// Overwrites the input completely, so a caller sets its own fields afterwards.
void MainAccountServices::InitQueryInput(QueryInput& input) const {
    input = session_.NewQuery();
}

int MainAccountServices::monthBillQueryType() const {
    return session_.Operator().record().MonthBillQueryType;
}

void MainAccountServices::sendBillQuery(const QueryInput& input) {
    if (TFuturesZ4Comm* comm = links_.TradeComm())
        comm->QueryBill(input);
}

void MainAccountServices::ConfirmBill() {
    TFuturesZ4Comm* comm = links_.TradeComm();
    if (!comm)
        return;
    BillConfirmInput input{};
    session_.FillOrderHead(input.fundAccount, input.password, input.opStation);
    // Ends the station text within its field even if the copied text fills it.
    input.opStation[sizeof input.opStation - 1] = '\0';
    bool ok = false;
    const int lastDate =
        session_.Operator().text(offsetof(TROperator, last_date)).trimmed().toInt(&ok);
    // A blank or non-numeric date text is sent as 0.
    input.lastTradingDate = ok ? lastDate : 0;
    comm->ConfirmBill(input);
    TToolKit::ClearBuffer(&input, sizeof input);
}

void MainAccountServices::printBill(const QString& billFile) {
    WindowLibrary::OpenWindowLibrary(&main_, QString::fromLatin1(WindowLibrary::PrinterLibrary),
                                     billFile, WindowMessages::handleOf(&main_),
                                     CodecSettings::messageTag());
}

void MainAccountServices::ShowRecentBill(const QString& billFile) {
    if (!recentBill_) {
        // Redraws the main window at once, before the time spent building the bill window.
        main_.repaint();
        recentBill_ = new TfrmQueryBill(*this, &main_);
        recentBill_->setMainWindow(WindowMessages::handleOf(&main_));
    }
    // The window is kept between calls, so the file is loaded each time, before the window is
    // shown.
    recentBill_->LoadBillFile(billFile);
    recentBill_->show();
}

// An automatic opening has to pass two tests: the operator's auto-login setting and the once-a-day
// mark. A manual one skips both and does not touch the mark.
void MainAccountServices::OpenCfmmcBill(bool manual) {
    if (!manual) {
        if (session_.Operator().record().CfmmcAutoLogin == 0)
            return;
        const QString dayFile =
            QDir(session_.AccountFolder()).filePath(QStringLiteral("ShowCfmmcBill.ini"));
        // The mark lies in the account's folder, so each account has its own daily opening.
        if (!CfmmcLink::markOpenedToday(dayFile, ClockService::current().now().date()))
            return;
    }
    // Client.ini may name another site; without an entry the built-in address is used.
    const QString base = IniFile(AppPaths::inProgramFolder(QStringLiteral("Client.ini")))
                             .readString(QStringLiteral("CFMMC"), QStringLiteral("SiteAddress"),
                                         CfmmcLink::defaultSiteAddress());
    const QString companyId = session_.Operator().text(offsetof(TROperator, company_id));
    const QString keyId = session_.Operator().text(offsetof(TROperator, key_id));
    const QString password = session_.Operator().text(offsetof(TROperator, CfmmcPassword));
    const QString link = CfmmcLink::loginAddress(
        base, companyId,
        QString::fromStdString(FixedText::readTrimmed(session_.UserInfo().fundAccount)), keyId,
        password);
    // Only a manual opening asks the link for a key, and only when hasKey finds none in the three
    // texts.
    if (manual && !CfmmcLink::hasKey(companyId, keyId, password))
        if (TFuturesZ4Comm* comm = links_.TradeComm())
            comm->GetCfmmcKey(session_.UserInfo());
    QCoreApplication::processEvents();
    ShellService::current().open(link);
}
