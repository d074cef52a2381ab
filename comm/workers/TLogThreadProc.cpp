/*
 * Queued entries are appended to the current log file, which is opened and closed again for each
 * one. The name has its own lock and is read when an entry is written, not when it is queued, so a
 * new name also applies to entries already waiting.
 */
#include "TLogThreadProc.h"

#include <QFile>

#include "ClockService.h"

TLogThreadProc::~TLogThreadProc() {
    stop();
}

void TLogThreadProc::SetLogFile(const QString& fileName) {
    std::lock_guard guard(fileNameLock_);
    fileName_ = fileName;
}

QString TLogThreadProc::LogFile() const {
    std::lock_guard guard(fileNameLock_);
    return fileName_;
}

bool TLogThreadProc::AddLog(const QByteArray& entry) {
    return Enqueue(entry.constData(), static_cast<int>(entry.size()), QueueKind::LogText);
}

void TLogThreadProc::StopAndFlush() {
    stop();
    // Only after stop(), so that this thread and the worker never take entries at the same time.
    DrainRemaining();
}

void TLogThreadProc::ProcessHead(const TQueueNode& node) {
    WriteEntry(LogFile(), node.data.get(), node.length);
}

void TLogThreadProc::WriteEntry(const QString& fileName, const char* bytes, qint64 length) {
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // A separator goes before an entry rather than after it, so a new file has no leading blank
    // line and no trailing CR LF.
    const qint64 previousSize = file.size();
    if (previousSize > 0)
        file.write("\r\n", 2);
    if (length > 0)
        file.write(bytes, length);
    file.close();
    // The separator's two bytes are not counted: 10485700 bytes plus an entry of 60 stays, plus 61
    // is renamed. The next entry then creates the file afresh.
    if (previousSize + length > RotationSize) {
        const QString stamp =
            ClockService::current().now().toString(QStringLiteral("yyyyMMdd_hhmmss"));
        // Cuts the last four characters, taken to be the extension: "a.log" becomes "a", the stamp
        // and ".log".
        QFile::rename(fileName,
                      fileName.left(fileName.size() - 4) + stamp + QStringLiteral(".log"));
    }
}
