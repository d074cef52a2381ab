/*
 * Guards the worker manager so that several threads can log and queue through it while another
 * sets or stops it. Set and Stop take the gate exclusively; the forwarding calls share it and do
 * nothing once the manager is gone. Logging works with any manager, while queueing and the switch
 * state need the thread manager type.
 */
#include "LinkWorkers.h"

#include "TRCThreadManager.h"

void LinkWorkers::Set(std::unique_ptr<IWorkerManager> workers) {
    std::unique_lock gate(gate_);
    workers_ = std::move(workers);
}

// Takes the manager out under the gate but stops it after letting go. A worker that logs through
// this class while it is being stopped would otherwise wait for the gate that Stop holds.
void LinkWorkers::Stop() {
    std::unique_ptr<IWorkerManager> stopping;
    {
        std::unique_lock gate(gate_);
        stopping = std::move(workers_);
    }
    if (stopping)
        stopping->StopWorkers();
}

// Takes no lock itself: the caller must hold the gate for as long as it uses the pointer. Null
// means no manager or one of another type.
TRCThreadManager* LinkWorkers::ThreadManager() const {
    return dynamic_cast<TRCThreadManager*>(workers_.get());
}

void LinkWorkers::WriteLog(int kind, const QString& text) {
    std::shared_lock gate(gate_);
    if (workers_)
        workers_->WriteLog(kind, text);
}

void LinkWorkers::SendServerLog(const QString& text) {
    std::shared_lock gate(gate_);
    if (workers_)
        workers_->SendServerLog(text);
}

void LinkWorkers::WriteBothLogs(const QString& text, const QString& serverText) {
    std::shared_lock gate(gate_);
    if (workers_) {
        workers_->WriteLog(0, text);
        workers_->SendServerLog(serverText);
    }
}

bool LinkWorkers::Switched(bool tradeLink) const {
    std::shared_lock gate(gate_);
    const TRCThreadManager* manager = ThreadManager();
    const TChangeLoginServerProessThread* switcher = manager ? manager->Switcher() : nullptr;
    return switcher && (tradeLink ? switcher->TradeSwitched() : switcher->PushSwitched());
}

void LinkWorkers::EnqueueAnswer(const std::string& body, int functionNo, int returnCode) {
    std::shared_lock gate(gate_);
    if (TRCThreadManager* manager = ThreadManager())
        manager->AnswerWorker()->EnqueueAnswer(body.data(), static_cast<int>(body.size()),
                                               functionNo, returnCode);
}

void LinkWorkers::CheckServerLog(const std::string& body, int functionNo, int returnCode) {
    std::shared_lock gate(gate_);
    if (TRCThreadManager* manager = ThreadManager())
        if (TServerLogThreadProc* sender = manager->ServerLogSender())
            sender->CheckAnswer(body.data(), static_cast<int>(body.size()), functionNo, returnCode);
}

void LinkWorkers::EnqueueQuote(const void* data, int length, QueueKind kind) {
    std::shared_lock gate(gate_);
    if (TRCThreadManager* manager = ThreadManager())
        manager->QuoteWorker()->Enqueue(data, length, kind);
}

void LinkWorkers::EnqueueBack(const void* data, int length, QueueKind kind) {
    std::shared_lock gate(gate_);
    if (TRCThreadManager* manager = ThreadManager())
        manager->BackWorker()->EnqueueBack(data, length, kind);
}
