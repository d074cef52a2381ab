#pragma once

#include <string>
#include <vector>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "IAccountQueryHost.h"
#include "IAccountSecurityHost.h"
#include "IBillOutputs.h"
#include "IBillPageOwner.h"
#include "IBillQueries.h"
#include "IMarginAnswerHost.h"
#include "KeptSecret.h"
#include "SettlementBillPage.h"
#include "TfrmLock.h"
#include "TfrmQueryBill.h"
#include "TfrmSetIdentityInfo.h"
#include "TfrmSysMsg.h"

class AccountSession;
class IOutsideLibraries;
class IWindowCommands;
class MainQuotePages;
class MiniWindows;
class QueryWindows;
class TradeLinkSupervisor;
struct MainWidgets;

// The main window's account services: the screen lock, the password change, the
// reserved identity text, the message window, the certificate at start-up, the
// settlement bill page with the recent-bill window, printing and the monitoring
// centre's site; the account's margin lines and the queries of the margin, bill and
// own-list windows.
class MainAccountServices : public IAccountSecurityHost,
                            public IAccountQueryHost,
                            public IBillPageOwner,
                            public IBillQueries,
                            public IBillOutputs,
                            public IMarginAnswerHost {
public:
    // `main` is the parent of the account's windows; the session's requests go on the
    // supervisor's trade link; a changed trading password and the margins' arrival are
    // told to `libraries`.
    MainAccountServices(QWidget& main, IWindowCommands& commands, const MainWidgets& widgets,
                        AccountSession& session, TradeLinkSupervisor& links,
                        IOutsideLibraries& libraries, MiniWindows& minis, MainQuotePages& quotes);
    ~MainAccountServices() override;
    // The margin-rate and arbitrage-code windows, built after the services.
    void AttachQueryWindows(QueryWindows& windows) { queryWindows_ = &windows; }

    // The bill page's controls fill the trade page "结算单查询".
    void attachBillPage(QWidget* tradePage);
    SettlementBillPage* billPage() const { return billPage_; }
    // IBillPageOwner: the bill answer's parts for the page.
    void AppendBillText(const std::string& text) override;
    void QuerySettlementBill(const std::string& frame) override;

    // "锁屏" and the idle lock; true while the lock window is open.
    void NLockScreenClick();
    bool IsScreenLocked() const { return lock_ != nullptr; }
    TfrmLock* lockWindow() const { return lock_; }
    // Shows a window of the account, or, while locked, once the screen is unlocked.
    void ShowWindow(QWidget* window);
    // "修改密码" and its answer.
    void NChangePassClick();
    void OnPasswordChanged(bool success, const QString& text);
    // "设置预留验证信息": the window is created once and shown without blocking.
    void mniNSetIdentityInfoClick();
    // The message window on page 0 or 1, shown without blocking.
    void OpenSystemMessages(int page);
    // The messages shown hold the keys again once the window came up over them.
    void GiveKeysToShownMessages();
    TfrmSysMsg* messageWindow() const { return sysMsg_; }
    // Start-up step 100 for a client with right "M": false when the user gave up (the
    // caller closes the window).
    bool runCertificateStep();
    // The certificate key password the transfers' silent check needs, kept masked.
    const KeptSecret& CertificateKeyPassword() const { return certKeyPassword_; }

    TfrmQueryBill* recentBillWindow() const { return recentBill_; }

    // IMarginAnswerHost (QueryMarginSettings below): a line of BailInfo.csv from a margin
    // answer, on the thread that reads the answer.
    void AppendMarginLine(const std::string& line) override;
    // The margin lines as texts, for the contract lists of the pages and dialogs.
    QStringList MarginLineTexts() const;
    // The contract list the completed margin lines make: the trade pages, the margin
    // window or the exchange pages, and the outside libraries take it.
    void SetContractList(const QStringList& lines);

    // IAccountQueryHost (IsLinkUp serves IAccountSecurityHost and IBillQueries too,
    // ConfirmBill IBillQueries, QueryMarginSettings IMarginAnswerHost)
    bool StayOnTop() const override;
    std::vector<std::string> MarginList() const override { return marginLines_; }
    // "e" ends the list: it is written to BailInfo.csv and becomes the contract list.
    void QueryMarginSettings(const std::string& position) override;
    void QueryArbitContracts(int exchange) override;

    // IAccountSecurityHost
    bool IsLinkUp(int link) const override;
    bool SendChangePassword(int kind, const QString& oldPassword,
                            const QString& newPassword) override;
    void setPendingIdentityText(const QString& text) override;
    void SendIdentityInfo(const QString& text) override;

    // IBillQueries
    void InitQueryInput(QueryInput& input) const override;
    int monthBillQueryType() const override;
    void sendBillQuery(const QueryInput& input) override;
    void ConfirmBill() override;

    // IBillOutputs
    void printBill(const QString& billFile) override;
    // The monitoring centre's site: automatic after answer 1532, manual from its button.
    void OpenCfmmcBill(bool manual) override;
    void ShowRecentBill(const QString& billFile) override;

private:
    QString passwordDigest() const;
    void HideWindowsForLock();

    QWidget& main_;
    IWindowCommands& commands_;
    MiniWindows& minis_;
    MainQuotePages& quotes_;
    QueryWindows* queryWindows_ = nullptr;
    const MainWidgets& widgets_;
    AccountSession& session_;
    TradeLinkSupervisor& links_;
    IOutsideLibraries& libraries_;
    SettlementBillPage* billPage_ = nullptr;
    QPointer<TfrmLock> lock_;
    QPointer<TfrmSetIdentityInfo> identity_;
    QPointer<TfrmSysMsg> sysMsg_;
    QPointer<TfrmQueryBill> recentBill_;
    KeptSecret certKeyPassword_;
    // The windows the lock took off the screen, shown again after the unlock.
    std::vector<QPointer<QWidget>> hiddenByLock_;
    // The trade password a change is waiting to take over, and the answer's verdict.
    QString pendingTradePassword_;
    bool passwordChanged_ = false;
    std::vector<std::string> marginLines_;
};
