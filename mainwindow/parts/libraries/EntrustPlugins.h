#pragma once

#include <atomic>
#include <memory>

#include <QString>
#include <QStringList>

#include "PushRecords.h"
#include "TDLLInitParam.h"

class AccountSession;
class PluginHost;
class QWidget;

// The entrust plug-ins as the window and its parts see them: the host that loads them,
// made once the window is laid out, and which of them holds the order entry. The modes
// are read on the kit's thread.
class EntrustPlugins {
public:
    static constexpr const char* kGeneralEntrustFile = "c_mervit.so";
    static constexpr const char* kUnionAccessFile = "c_wendlor.so";
    static constexpr const char* kAgentEntrustFile = "c_sorbane.so";

    EntrustPlugins();
    ~EntrustPlugins();
    EntrustPlugins(const EntrustPlugins&) = delete;
    EntrustPlugins& operator=(const EntrustPlugins&) = delete;

    // The settings block the plug-ins and the outside libraries read; the host is made
    // with it.
    TDLLInitParam& InitParam() { return initParam_; }
    // Start-up step 100: the block cleared and its login fields filled from the session
    // and Client.ini, whose [Param] defaults depend on the program's own version.
    void FillInitParam(const AccountSession& session, const QString& ownVersion);
    // The unified-access library loaded over `window` with the unified-authentication
    // types, which it reads for as long as it runs; false when it cannot be.
    bool StartUnionAccess(const QStringList& types, QWidget* window);
    void SetHost(std::unique_ptr<PluginHost> host);
    // Null before the window is laid out and once dropped; a plug-in's window lives in a
    // panel, so the host goes before the panels do.
    PluginHost* Host() const { return host_.get(); }
    void DropHost();

    bool IsPluginLoaded(const QString& fileName) const;
    bool GeneralEntrustLoaded() const;
    bool HasModule() const;

    // "通用委托" and "代理委托" hold the order entry.
    bool GeneralMode() const { return generalMode_.load(); }
    bool AgentMode() const { return agentMode_.load(); }
    void SetGeneralMode(bool on) { generalMode_.store(on); }
    void SetAgentMode(bool on) { agentMode_.store(on); }

    // A host command with its text, in the plug-ins' code page, to the first module.
    void SendPluginText(int command, const QString& text);
    // A quote's text for the order entry of the first module.
    void SendQuoteText(const QString& text);
    // A command without data to the first module.
    void SendCommand(int command);
    // A combination quote: of the entrust plug-ins only the agent window takes them.
    void ForwardCombinationQuote(const TArbitHqData& record);
    void Resize();

private:
    TDLLInitParam initParam_{};
    QStringList unionAuthTypes_;
    std::unique_ptr<PluginHost> host_;
    std::atomic<bool> generalMode_{false};
    std::atomic<bool> agentMode_{false};
};
