/*
 * Declares the owner of the program's worker objects. The constructor only stores the window, the
 * sources and the reconnect roles; StartWorkers creates the workers from them, and StopWorkers
 * frees them. Other code reaches a worker through accessors that return plain pointers, while
 * ownership stays in the unique_ptr members.
 */
#pragma once

#include <memory>

#include <QString>

#include "IWorkerManager.h"
#include "ReconnectRoles.h"
#include "TChangeLoginServerProessThread.h"
#include "TLogThreadProc.h"
#include "TMarketPriceProessThread.h"
#include "TReConnectHQServerProessThread.h"
#include "TReConnectTradeServerProessThread.h"
#include "TRealBackProcessThread.h"
#include "TServerLogThreadProc.h"
#include "TTradeAnswerThreadProc.h"

class IWorkerWindow;

// The program's workers: created when the main window is created, stopped in a fixed
// order when it goes. Each starts running with its first entry.
class TRCThreadManager final : public IWorkerManager {
public:
    // Without their roles the switcher and the reconnectors drop their requests.
    explicit TRCThreadManager(IWorkerWindow* window = nullptr,
                              TServerLogThreadProc::SiteSource siteSource = {},
                              TServerLogThreadProc::IdentitySource identitySource = {},
                              ReconnectRoles reconnectRoles = {})
        : window_(window), siteSource_(std::move(siteSource)),
          identitySource_(std::move(identitySource)), reconnectRoles_(reconnectRoles) {}
    // Runs StopWorkers, so the workers are gone before the members themselves are destroyed.
    ~TRCThreadManager() override;

    void StartWorkers() override;
    void StopWorkers() override;
    void SetApplicationLogFile(const QString& fileName) override;
    void WriteLog(int kind, const QString& text) override;
    void SendServerLog(const QString& text) override;

    // Start-up: the account's entrust and message logs.
    void SetAccountLogFiles(const QString& entrustLog, const QString& messageLog);

    // The log entry forms as they go to disk.
    static QByteArray ApplicationEntry(const QString& text);
    // The entry forms are static and use no worker, so they can be called without a manager.
    static QByteArray EntrustEntry(const QString& text);
    static QByteArray MessageEntry(const QString& text);

    // This and the other worker accessors return null before StartWorkers and after StopWorkers.
    // The pointer is not owned by the caller and must not be kept past StopWorkers.
    TMarketPriceProessThread* QuoteWorker() const { return quote_.get(); }
    TRealBackProcessThread* BackWorker() const { return back_.get(); }
    TTradeAnswerThreadProc* AnswerWorker() const { return answer_.get(); }
    TLogThreadProc* LogWriter(int kind) const;
    TServerLogThreadProc* ServerLogSender() const { return serverLog_.get(); }
    TChangeLoginServerProessThread* Switcher() const { return switcher_.get(); }
    TReConnectTradeServerProessThread* TradeReconnector() const { return tradeReconnect_.get(); }
    TReConnectHQServerProessThread* PushReconnector() const { return pushReconnect_.get(); }

private:
    // Not owned; the answer, quote and back workers receive it as it is, null included.
    IWorkerWindow* window_;
    // Both sources are stored because the server log sender is created in StartWorkers, not in the
    // constructor.
    TServerLogThreadProc::SiteSource siteSource_;
    TServerLogThreadProc::IdentitySource identitySource_;
    // Holds plain pointers, so the objects behind them must outlive the switcher and the
    // reconnectors.
    ReconnectRoles reconnectRoles_;
    std::unique_ptr<TMarketPriceProessThread> quote_;
    std::unique_ptr<TRealBackProcessThread> back_;
    std::unique_ptr<TTradeAnswerThreadProc> answer_;
    std::unique_ptr<TLogThreadProc> appLog_;
    std::unique_ptr<TLogThreadProc> entrustLog_;
    std::unique_ptr<TLogThreadProc> messageLog_;
    std::unique_ptr<TServerLogThreadProc> serverLog_;
    // Members are destroyed in reverse order, which would free the reconnectors before the
    // switcher that points to them. StopWorkers in the destructor sets the right order, so it must
    // stay there.
    std::unique_ptr<TChangeLoginServerProessThread> switcher_;
    std::unique_ptr<TReConnectTradeServerProessThread> tradeReconnect_;
    std::unique_ptr<TReConnectHQServerProessThread> pushReconnect_;
};
