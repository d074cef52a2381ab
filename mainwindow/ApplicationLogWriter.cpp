/*
 * Queues log entries under a lock and writes them to the file one at a time outside it, so AddLog
 * never waits for the disk. AddLog appends and wakes the worker; hasWork and processNext are the
 * worker's side, and WriteEntry does the file work for both the worker and the final flush.
 */
#include "ApplicationLogWriter.h"

#include <QFile>

#include "ClockService.h"

ApplicationLogWriter::~ApplicationLogWriter() {
    stop();
}

void ApplicationLogWriter::SetLogFile(const QString& fileName) {
    std::lock_guard guard(queueLock_);
    fileName_ = fileName;
}

QString ApplicationLogWriter::LogFile() const {
    std::lock_guard guard(queueLock_);
    return fileName_;
}

void ApplicationLogWriter::AddLog(const QByteArray& entry) {
    {
        // The lock ends before wake(), because hasWork takes the same non-recursive mutex.
        std::lock_guard guard(queueLock_);
        entries_.push_back(entry);
    }
    wake();
}

void ApplicationLogWriter::StopAndFlush() {
    stop();
    std::deque<QByteArray> rest;
    QString fileName;
    {
        std::lock_guard guard(queueLock_);
        // Swapping empties the queue in one step, so the files are written without holding the
        // lock.
        rest.swap(entries_);
        fileName = fileName_;
    }
    for (const QByteArray& entry : rest)
        WriteEntry(fileName, entry);
}

bool ApplicationLogWriter::hasWork() {
    std::lock_guard guard(queueLock_);
    return !entries_.empty();
}

void ApplicationLogWriter::processNext() {
    QByteArray entry;
    QString fileName;
    {
        std::lock_guard guard(queueLock_);
        // Needs a non-empty queue, since front() on an empty deque is undefined; hasWork has to be
        // asked first.
        entry = std::move(entries_.front());
        entries_.pop_front();
        fileName = fileName_;
    }
    WriteEntry(fileName, entry);
}

void ApplicationLogWriter::WriteEntry(const QString& fileName, const QByteArray& entry) {
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    // ReadWrite creates a missing file but keeps existing content, which WriteOnly alone would
    // truncate. Writing starts at position 0, hence the seek to the end.
    if (!file.open(QIODevice::ReadWrite))
        return;
    const qint64 previousSize = file.size();
    file.seek(previousSize);
    if (previousSize > 0)
        file.write("\r\n");
    file.write(entry);
    file.close();
    // With 10485700 bytes before, an entry of 61 gives 10485761 and rotates; one of 60 does not.
    if (previousSize + entry.size() > RotationSize) {
        const QString stamp =
            ClockService::current().now().toString(QStringLiteral("yyyyMMdd_hhmmss"));
        // Cuts a four-character extension: "app.log" becomes "app", the stamp and ".log". The next
        // entry then creates "app.log" anew.
        QFile::rename(fileName,
                      fileName.left(fileName.size() - 4) + stamp + QStringLiteral(".log"));
    }
}
