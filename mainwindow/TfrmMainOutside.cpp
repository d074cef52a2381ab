/*
 * Passes events of the main window to two optional condition libraries, one on the client side and
 * one on the server side, held in outsidePlugins_ under fixed names. Each method looks its manager
 * up again and does nothing when it is missing, so callers need no checks. Process is called only
 * on a library that reports itself bound. Quote text and link changes go to one library, the
 * client one if both are bound, while the stay-on-top state goes to both.
 */
#include <QTabWidget>
#include <cstdint>

#include "ConditionClient.h"
#include "ConditionServer.h"
#include "GbkText.h"
#include "MainOutsideHost.h"
#include "PushRecords.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

constexpr int kEnglish = 1033;

template <class Work> void DropErrors(Work&& work) {
    try {
        work();
    } catch (const std::exception&) {
        // A library's failure to bind leaves it unbound; the program goes on.
    }
}

} // namespace

// Gives null both for an unknown name and for a plug-in of another type, so one null test covers
// both cases.
template <class Manager> Manager* TfrmMain::OutsideManager(const char* name) const {
    const auto found = outsidePlugins_.find(QString::fromLatin1(name));
    return found == outsidePlugins_.end() ? nullptr : dynamic_cast<Manager*>(found->second.get());
}

ConditionClient* TfrmMain::ConditionClientLibrary() const {
    return OutsideManager<ConditionClient>("ConditionClient");
}

ConditionServer* TfrmMain::ConditionServerLibrary() const {
    return OutsideManager<ConditionServer>("ConditionServer");
}

void TfrmMain::StartOutsidePlugins() {
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    // A throw from the load ends inside DropErrors, so the server library below is still started.
    if (client && LType() != kEnglish)
        DropErrors([&] { client->LoadConditionPlugin(); });
    // Must follow the client's load, because the server is told here whether the client is bound.
    if (server)
        server->Start(client && client->IsBound());
    if (client && client->IsBound())
        client->Process(ConditionCode::AllBound);
}

ReceiveModes TfrmMain::Modes() const {
    ReceiveModes modes;
    const ConditionClient* client = ConditionClientLibrary();
    const ConditionServer* server = ConditionServerLibrary();
    modes.clientConditionBound = client && client->IsBound();
    modes.serverConditionBound = server && server->IsBound();
    return modes;
}

void TfrmMain::ForwardToClientCondition(const void* data, int length, int kind) {
    if (ConditionClient* client = ConditionClientLibrary())
        client->ForwardToConditionClient(data, length, kind);
}

void TfrmMain::ServerConditionAnswer(const void* body, int length, int functionNo,
                                     int returnCode) {
    if (ConditionServer* server = ConditionServerLibrary())
        server->SendAnswer(body, length, functionNo, returnCode, 0);
}

void TfrmMain::ApplyConditionPush(const TConditionPushData& record) {
    if (ConditionServer* server = ConditionServerLibrary())
        server->ForwardConditionPush(&record, sizeof record);
}

bool TfrmMain::QuoteTextToOutside(const QString& text) {
    // The agent window takes the link itself once it exists.
    const QString page = outsideHost_ ? outsideHost_->CurrentTradePage() : QString();
    // Without an agent window the page name is empty, so none of these match and the method
    // returns false.
    const bool conditionPage = page == QLatin1String("tsCondition") ||
                               page == QLatin1String("tsServerCondition") ||
                               page == QLatin1String("tsLoseGet");
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    // The cast gives both arms of the conditional the same base pointer type.
    ConditionLibrary* condition = client && client->IsBound()   ? static_cast<ConditionLibrary*>(client)
                                  : server && server->IsBound() ? server
                                                                : nullptr;
    if (condition && conditionPage) {
        // Works on a copy in which each dash becomes a zero, so "12-3" goes out as "1203".
        QString zeroed = text;
        zeroed.replace(QLatin1Char('-'), QLatin1Char('0'));
        // Kept in a local because constData points into it and must stay valid during Process.
        const QByteArray gbk = GbkText::fromQString(zeroed);
        condition->Process(ConditionCode::QuoteText, gbk.constData());
        return true;
    }
    return false;
}

void TfrmMain::NotifyOutsideLinkState(bool tradeLink, bool up) {
    if (!tradeLink)
        return;
    // The condition libraries read 0 as up.
    const int flag = up ? 0 : 1;
    ConditionClient* client = ConditionClientLibrary();
    ConditionServer* server = ConditionServerLibrary();
    if (client && client->IsBound())
        client->Process(ConditionCode::TradeLink, nullptr, flag);
    else if (server && server->IsBound())
        server->Process(ConditionCode::TradeLink, nullptr, flag);
}

void TfrmMain::NotifyOutsideStayOnTop(bool onTop) {
    const std::int32_t state = onTop ? 1 : 0;
    // Casting a null manager to the base gives null again, so the test in the loop also covers a
    // missing library.
    for (ConditionLibrary* library :
         {static_cast<ConditionLibrary*>(ConditionClientLibrary()),
          static_cast<ConditionLibrary*>(ConditionServerLibrary())})
        if (library && library->IsBound())
            library->Process(ConditionCode::StayOnTop, &state);
}
