/*
 * Hands each answer on to the session, the account and bank services or the trade pages, mostly in
 * a single call. Steps that open a box, a window or a library, or that set a clock, go through
 * UiThread::runOrPost. Such a step may run after its method has returned, so the lambdas copy
 * their values and otherwise hold only pointers or references to objects that must outlive the
 * step. The unified authentication answer forks the start-up: either the library is started or the
 * next login step is posted.
 */
#include "SessionAnswers.h"

#include <QStringList>
#include <QWidget>

#include "AccountSession.h"
#include "AnswerText.h"
#include "BankTransferPage.h"
#include "BizPacket.h"
#include "ExchangeClocks.h"
#include "ILoginWindow.h"
#include "IWindowCommands.h"
#include "IWindowMessages.h"
#include "MainAccountServices.h"
#include "MainBankServices.h"
#include "MainWidgets.h"
#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "ProxyClientList.h"
#include "SettlementBillPage.h"
#include "StatusLine.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "UiThread.h"
#include "WindowMessageIds.h"
#include "uTranslation.h"

SessionAnswers::SessionAnswers(QWidget& window, ILoginWindow& login, IWindowMessages& messages,
                               IWindowCommands& commands, const MainWidgets& widgets,
                               AccountSession& session, MainAccountServices& account,
                               MainBankServices& bank, ProxyClientList& proxyClients,
                               TradeLinkSupervisor& links)
    : window_(window), login_(login), messages_(messages), commands_(commands), widgets_(widgets),
      session_(session), account_(account), bank_(bank), proxyClients_(proxyClients),
      links_(links) {}

// The login

void SessionAnswers::SetLoggedIn(bool loggedIn) {
    session_.SetLoggedIn(loggedIn);
}

void SessionAnswers::ShowUnionAuthError(const QString& text, bool fatal) {
    // The refusal may come on the link's thread; the box belongs to the window's.
    QWidget* window = &window_;
    ILoginWindow* login = &login_;
    UiThread::runOrPost(window, [window, login, text, fatal] {
        MessageBoxService::current().show(
            window,
            TransText(QStringLiteral("统一认证失败,系统将自动退出!"), '0') + QLatin1Char('\n') +
                TransText(QStringLiteral("错误提示:"), '0') + text,
            TransText(MessageTitles::systemHint(), '0'), MessageButtons::Ok, MessageIcon::Error);
        // EndProgram() comes after the box call, so the reason is put before the user first; a
        // refusal that is not fatal ends with the box.
        if (fatal)
            login->EndProgram();
    });
}

// Adds one "2" for each row whose app_system_id is "1" and whose auth_product_type is "2". Rows
// (1,2), (1,3) and (2,2) give a list with a single "2"; two matching rows would give two entries.
void SessionAnswers::HandleUnionAuthAnswer(TBizUnpacker& reader) {
    QStringList types;
    for (reader.First(); !reader.Eof(); reader.Next()) {
        if (AnswerText::TrimmedField(reader, "app_system_id") == "1" &&
            AnswerText::TrimmedField(reader, "auth_product_type") == "2")
            types << QStringLiteral("2");
    }
    if (types.isEmpty()) {
        // No matching row: the login goes on by a posted message. The return keeps the two ways
        // apart, so the library is not started as well.
        messages_.PostToMainWindow(MsgLoginStep, messages_.MessageTag(), 0);
        return;
    }
    // The library builds its window: on the window's thread.
    IWindowCommands* commands = &commands_;
    // `types` is captured by copy because the local list may be gone when the posted step runs.
    UiThread::runOrPost(&window_, [commands, types] { commands->StartUnionAccess(types); });
}

void SessionAnswers::OnPasswordChanged(bool success, const QString& text) {
    account_.OnPasswordChanged(success, text);
}

void SessionAnswers::ShowFundPassCheck(bool show) {
    // While there is no bank page the request is dropped and not kept for later.
    if (BankTransferPage* page = bank_.page())
        page->ShowFundPassCheck(show);
}

std::string SessionAnswers::PendingIdentityText() const {
    return session_.PendingIdentityText();
}

// The start-up requests

void SessionAnswers::AppendTradingCode(const TradingCodeEntry& entry) {
    session_.AppendTradingCode(entry);
}

void SessionAnswers::SetExchangeClockOffset(int exchange, std::int64_t offsetMs) {
    // The link's thread may report the exchange time: the clocks live on the UI thread.
    const MainWidgets& widgets = widgets_;
    // `widgets` refers to the window's own MainWidgets, not to a local, so the reference capture
    // stays good after the return. The status line is looked up only when the step runs.
    UiThread::runOrPost(&window_, [&widgets, exchange, offsetMs] {
        widgets.status->Clocks().SetOffset(exchange, offsetMs);
    });
}

int SessionAnswers::LocalMillisecondsOfDay() const {
    return static_cast<int>(ExchangeClocks::LocalMsOfDay());
}

void SessionAnswers::OpenCfmmcBill(bool automatic) {
    // The account service takes the opposite sense: an automatic opening arrives there as false.
    account_.OpenCfmmcBill(!automatic);
}

void SessionAnswers::ShowSystemMessages() {
    // The login answer may arrive on the link's thread.
    IWindowCommands* commands = &commands_;
    UiThread::runOrPost(&window_, [commands] { commands->OpenSystemMessages(0); });
}

void SessionAnswers::AutoQueryBill() {
    // The bill page must exist by this call and by SetBillCalendarDate(): its pointer is used
    // directly, unlike the bank page's.
    account_.billPage()->AutoQueryBill();
}

void SessionAnswers::SetBillCalendarDate(const QDate& date) {
    account_.billPage()->setBillDate(date);
}

// The query and bank answers

IQueryGridAnswerHost* SessionAnswers::QueryGridAnswerHost() {
    // The trade pages serve both the query grids and the account answers, and the bank service
    // both the transfers and the bookings. The callers get plain pointers and own nothing.
    return widgets_.tradePages;
}

IAccountAnswerHost* SessionAnswers::AccountAnswerHost() {
    return widgets_.tradePages;
}

ITransferAnswerHost* SessionAnswers::TransferAnswerHost() {
    return &bank_;
}

IBookingAnswerHost* SessionAnswers::BookingAnswerHost() {
    return &bank_;
}

void SessionAnswers::btnRefreshClick() {
    links_.Restore().btnRefreshClick();
}

void SessionAnswers::ReloadProxyGroup() {
    proxyClients_.ReloadProxyGroup();
}
