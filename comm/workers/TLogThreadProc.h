#pragma once

#include <mutex>

#include <QByteArray>
#include <QString>

#include "TBaseProessThread.h"

// Writes one daily log file on its own thread: entries separated by CR LF, the file
// given a dated name once it passes 10 MiB. Entries are the bytes as they go to disk.
class TLogThreadProc final : public TBaseProessThread {
public:
    static constexpr qint64 RotationSize = 10485760;

    ~TLogThreadProc() override;

    // Any thread. Entries written while the name is empty are dropped.
    void SetLogFile(const QString& fileName);
    QString LogFile() const;
    bool AddLog(const QByteArray& entry);

    // Stops the thread, then writes what was still queued: the last lines of a run
    // ("程序退出") are queued just before the stop and must not be lost.
    void StopAndFlush();

    // One entry into the file, as the writer does it.
    static void WriteEntry(const QString& fileName, const char* bytes, qint64 length);

protected:
    void ProcessHead(const TQueueNode& node) override;

private:
    mutable std::mutex fileNameLock_; // guards fileName_
    QString fileName_;
};
