/*
 * Creates and stops the worker objects and routes log text to them. StartWorkers builds them and
 * wires the switcher to both reconnectors; StopWorkers takes them down again and also runs from
 * the destructor. WriteLog picks a writer by kind and hands it the entry form of that kind, while
 * SendServerLog feeds the server log sender. Logging calls made while the workers don't exist are
 * dropped.
 */
#include "TRCThreadManager.h"

#include "ClockService.h"
#include "GbkText.h"
#include "ServerSwitchMarks.h"
#include "TToolKit.h"

namespace {

QString Clock(const char* format) {
    return ClockService::current().now().toString(QString::fromLatin1(format));
}

// Skipping null lets StopWorkers run twice, once by an explicit call and again from the
// destructor.
template <typename Worker> void StopAndFree(std::unique_ptr<Worker>& worker) {
    if (worker)
        worker->stop();
    worker.reset();
}

void StopFlushAndFree(std::unique_ptr<TLogThreadProc>& writer) {
    if (writer)
        writer->StopAndFlush();
    writer.reset();
}

} // namespace

TRCThreadManager::~TRCThreadManager() {
    StopWorkers();
}

// Expects empty members, as after construction or StopWorkers: the assignments don't call stop()
// on a worker they replace.
void TRCThreadManager::StartWorkers() {
    answer_ = std::make_unique<TTradeAnswerThreadProc>(window_);
    quote_ = std::make_unique<TMarketPriceProessThread>(window_);
    back_ = std::make_unique<TRealBackProcessThread>(window_);
    appLog_ = std::make_unique<TLogThreadProc>();
    entrustLog_ = std::make_unique<TLogThreadProc>();
    messageLog_ = std::make_unique<TLogThreadProc>();
    serverLog_ = std::make_unique<TServerLogThreadProc>(siteSource_, identitySource_);
    // The reconnectors exist before the switcher that queues to them; they start only
    // with their first request.
    const auto marks = std::make_shared<ServerSwitchMarks>();
    const ReconnectRoles& roles = reconnectRoles_;
    // Both reconnectors and the switcher share one ServerSwitchMarks object, which lives as long
    // as its last holder.
    tradeReconnect_ = std::make_unique<TReConnectTradeServerProessThread>(roles.links, roles.report,
                                                                          roles.restore, marks);
    pushReconnect_ = std::make_unique<TReConnectHQServerProessThread>(roles.links, roles.report,
                                                                      roles.restore, marks);
    switcher_ = std::make_unique<TChangeLoginServerProessThread>(
        roles.links, roles.report, roles.servers, roles.switchHost, marks, tradeReconnect_.get(),
        pushReconnect_.get());
    tradeReconnect_->attempts = 0;
    pushReconnect_->attempts = 0;
}

void TRCThreadManager::StopWorkers() {
    StopAndFree(answer_);
    StopAndFree(quote_);
    StopAndFree(back_);
    StopFlushAndFree(appLog_);
    StopFlushAndFree(entrustLog_);
    StopFlushAndFree(messageLog_);
    // The switcher was given raw pointers to both reconnectors, so it must be stopped and freed
    // before them.
    StopAndFree(switcher_);
    StopAndFree(tradeReconnect_);
    StopAndFree(pushReconnect_);
    StopAndFree(serverLog_);
}

// Null for an unknown kind, and for a known one while its writer doesn't exist.
TLogThreadProc* TRCThreadManager::LogWriter(int kind) const {
    switch (kind) {
    case 0:
        return appLog_.get();
    case 1:
        return entrustLog_.get();
    case 2:
        return messageLog_.get();
    default:
        return nullptr;
    }
}

void TRCThreadManager::SetApplicationLogFile(const QString& fileName) {
    if (appLog_)
        appLog_->SetLogFile(fileName);
}

void TRCThreadManager::SetAccountLogFiles(const QString& entrustLog, const QString& messageLog) {
    if (entrustLog_)
        entrustLog_->SetLogFile(entrustLog);
    if (messageLog_)
        messageLog_->SetLogFile(messageLog);
}

// Gives for example "09:30:05 123->text", with milliseconds last, as GBK bytes.
QByteArray TRCThreadManager::ApplicationEntry(const QString& text) {
    return GbkText::fromQString(Clock("hh:mm:ss zzz") + QStringLiteral("->") + text);
}

// Adds no time or line end of its own, unlike the message form.
QByteArray TRCThreadManager::EntrustEntry(const QString& text) {
    return QByteArray::fromStdString(TToolKit::EncodeText(text.toStdString()));
}

// The time line is joined to the text before encoding, so both pass through EncodeText together.
QByteArray TRCThreadManager::MessageEntry(const QString& text) {
    const QString whole = QStringLiteral("消息接收时间：") + Clock("hh:mm:ss zzz") +
                          QStringLiteral("\r\n") + text + QStringLiteral("\r\n");
    return QByteArray::fromStdString(TToolKit::EncodeText(whole.toStdString()));
}

void TRCThreadManager::WriteLog(int kind, const QString& text) {
    TLogThreadProc* writer = LogWriter(kind);
    if (!writer)
        return;
    switch (kind) {
    case 0:
        writer->AddLog(ApplicationEntry(text));
        break;
    case 1:
        writer->AddLog(EntrustEntry(text));
        break;
    // Only kind 2 gets here, since LogWriter has already returned null for other values.
    default:
        writer->AddLog(MessageEntry(text));
        break;
    }
}

void TRCThreadManager::SendServerLog(const QString& text) {
    if (!serverLog_)
        return;
    // The site is set just before the first entry that needs it, and not again while the sender
    // has one.
    if (!serverLog_->HasSite())
        serverLog_->SetCurrentSite();
    serverLog_->AddServerLog(text.toStdString());
}
