/*
 * Owns the application-log writer between StartWorkers and StopWorkers and hands it stamped lines
 * of kind 0. Outside that span, log lines and file names are ignored, so the file has to be set
 * after the start.
 */
#include "LogOnlyWorkerManager.h"

#include "ClockService.h"
#include "GbkText.h"

void LogOnlyWorkerManager::StartWorkers() {
    if (!applicationLog_)
        applicationLog_ = std::make_unique<ApplicationLogWriter>();
}

void LogOnlyWorkerManager::StopWorkers() {
    // Flush before reset: the writer's destructor stops the thread but does not write out the
    // queue itself.
    if (applicationLog_)
        applicationLog_->StopAndFlush();
    applicationLog_.reset();
}

void LogOnlyWorkerManager::SetApplicationLogFile(const QString& fileName) {
    if (applicationLog_)
        applicationLog_->SetLogFile(fileName);
}

void LogOnlyWorkerManager::WriteLog(int kind, const QString& text) {
    if (kind != 0 || !applicationLog_)
        return;
    // The time is taken when the line is queued, not when it reaches the file, giving lines such
    // as "09:30:05 120->text".
    const QString stamp = ClockService::current().now().toString(QStringLiteral("hh:mm:ss zzz"));
    applicationLog_->AddLog(GbkText::fromQString(stamp + QStringLiteral("->") + text));
}

void LogOnlyWorkerManager::SendServerLog(const QString&) {}
