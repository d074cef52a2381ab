#pragma once

#include <cstdint>
#include <string>

#include <QDate>
#include <QString>

#include "IAnswerTargets.h"
#include "ILoginAnswerHost.h"
#include "IStartupAnswerHost.h"

class AccountSession;
class MainAccountServices;
class MainBankServices;
class ProxyClientList;
class TradeLinkSupervisor;
class ILoginWindow;
class IWindowCommands;
class IWindowMessages;
class QWidget;
struct MainWidgets;

// Where the answers of the login, the start-up requests and the queries land: the session
// takes what it keeps, the account and bank services and the trade pages what they show,
// and the window the few steps that are its own (the program's end, the unified-access
// library, the message window, the exchange clocks, the refresh button). Called on the
// thread that reads the answer, the UI thread or the link's; what touches widgets is
// handed to the UI thread.
class SessionAnswers final : public ILoginAnswerHost,
                             public IStartupAnswerHost,
                             public IAnswerTargets {
public:
    // `window` takes what is handed to the UI thread and is the parent of the boxes; the
    // program's end goes to `login`, the posted steps to `messages`, the unified-access
    // library and the message window to `commands`.
    SessionAnswers(QWidget& window, ILoginWindow& login, IWindowMessages& messages,
                   IWindowCommands& commands, const MainWidgets& widgets, AccountSession& session,
                   MainAccountServices& account, MainBankServices& bank,
                   ProxyClientList& proxyClients, TradeLinkSupervisor& links);

    // ILoginAnswerHost
    void SetLoggedIn(bool loggedIn) override;
    void ShowUnionAuthError(const QString& text, bool fatal) override;
    // The unified-access library takes the start-up over when the answer lists its type.
    void HandleUnionAuthAnswer(TBizUnpacker& reader) override;
    void OnPasswordChanged(bool success, const QString& text) override;
    void ShowFundPassCheck(bool show) override;
    std::string PendingIdentityText() const override;

    // IStartupAnswerHost
    void AppendTradingCode(const TradingCodeEntry& entry) override;
    void SetExchangeClockOffset(int exchange, std::int64_t offsetMs) override;
    int LocalMillisecondsOfDay() const override;
    void OpenCfmmcBill(bool automatic) override;
    void ShowSystemMessages() override;
    void AutoQueryBill() override;
    void SetBillCalendarDate(const QDate& date) override;

    // IAnswerTargets
    IQueryGridAnswerHost* QueryGridAnswerHost() override;
    IAccountAnswerHost* AccountAnswerHost() override;
    ITransferAnswerHost* TransferAnswerHost() override;
    IBookingAnswerHost* BookingAnswerHost() override;
    void btnRefreshClick() override;
    void ReloadProxyGroup() override;

private:
    QWidget& window_;
    ILoginWindow& login_;
    IWindowMessages& messages_;
    IWindowCommands& commands_;
    const MainWidgets& widgets_;
    AccountSession& session_;
    MainAccountServices& account_;
    MainBankServices& bank_;
    ProxyClientList& proxyClients_;
    TradeLinkSupervisor& links_;
};
