#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <mutex>

#include "WorkerThread.h"

// Writes log entries to a file on its own thread: entries separated by CR LF, the file
// renamed with the date and time once it passes 10 MiB. Entries are GBK bytes.
class ApplicationLogWriter : public WorkerThread {
public:
    static constexpr qint64 RotationSize = 10485760;

    ~ApplicationLogWriter() override;

    // Any thread. An empty name drops the entries.
    void SetLogFile(const QString& fileName);
    QString LogFile() const;
    void AddLog(const QByteArray& entry);
    // Stops the thread, then writes what was still queued: the last lines of a run
    // ("程序退出") are queued just before the stop and must not be lost.
    void StopAndFlush();

    // One entry into the file, as the worker does it; public for tests.
    static void WriteEntry(const QString& fileName, const QByteArray& entry);

protected:
    bool hasWork() override;
    void processNext() override;

private:
    mutable std::mutex queueLock_; // guards fileName_ and entries_
    QString fileName_;
    std::deque<QByteArray> entries_;
};
