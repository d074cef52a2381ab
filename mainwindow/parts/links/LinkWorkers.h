#pragma once

#include <memory>
#include <shared_mutex>
#include <string>

#include <QString>

#include "IWorkerManager.h"
#include "QueueKind.h"

class TRCThreadManager;

// The workers that take the links' answers, quotes and returns and write the logs,
// behind one gate: the kit's thread queues through it until the shutdown takes the
// workers away, after which nothing is queued.
class LinkWorkers {
public:
    void Set(std::unique_ptr<IWorkerManager> workers);
    IWorkerManager* Get() const { return workers_.get(); }
    void Stop();
    // The program's own workers, null for a stand-in; read under the gate or on the
    // UI thread.
    TRCThreadManager* ThreadManager() const;

    void WriteLog(int kind, const QString& text);
    void SendServerLog(const QString& text);
    // Both logs take the text; the server log may take another.
    void WriteBothLogs(const QString& text, const QString& serverText);
    // The site switcher moved the link to a new server: its old link's drop is expected.
    bool Switched(bool tradeLink) const;
    void EnqueueAnswer(const std::string& body, int functionNo, int returnCode);
    void CheckServerLog(const std::string& body, int functionNo, int returnCode);
    void EnqueueQuote(const void* data, int length, QueueKind kind);
    void EnqueueBack(const void* data, int length, QueueKind kind);

private:
    mutable std::shared_mutex gate_;
    std::unique_ptr<IWorkerManager> workers_;
};
