/*
 * Exercises log writing on real files in a temporary directory, both through the static WriteEntry
 * and through a writer object whose queue is emptied independently of the caller. The fixture pins
 * the shared clock, so the name a rotated file gets is known beforehand, and puts the former clock
 * back after each test.
 */
#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ClockService.h"
#include "ManualClock.h"
#include "TLogThreadProc.h"

namespace {

class TLogThreadProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<ManualClock>();
        clock->setNow(QDateTime(QDate(2026, 1, 13), QTime(15, 30, 12)));
        // The former clock is handed back here and has to be kept, since TearDown restores it.
        previous_ = ClockService::replace(std::move(clock));
        log_ = dir_.filePath(QStringLiteral("App20260113.log"));
    }
    void TearDown() override { ClockService::replace(std::move(previous_)); }

    // A file that cannot be opened reads as "<missing>", which tells it apart from an empty one.
    QByteArray Read(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Resizing gives the file a size without a real entry; as it is not empty, the next WriteEntry
    // puts a separator first.
    void Fill(qint64 size) {
        QFile file(log_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    }

    QTemporaryDir dir_;
    QString log_;
    std::unique_ptr<ClockService> previous_;
};

TEST_F(TLogThreadProcTest, EntriesAreSeparatedNotTerminated) {
    TLogThreadProc::WriteEntry(log_, "one", 3);
    EXPECT_EQ(Read(log_), "one");
    TLogThreadProc::WriteEntry(log_, "two", 3);
    EXPECT_EQ(Read(log_), "one\r\ntwo");
}

TEST_F(TLogThreadProcTest, RotatesOnlyWhenPreviousSizePlusEntryPassesTenMiB) {
    // Old base name App20260113, then the pinned time as 20260113_153012, then the extension.
    const QString rotated = dir_.filePath(QStringLiteral("App2026011320260113_153012.log"));
    struct Case {
        qint64 previous;
        qint64 entry;
        bool rotates;
    };
    // The separator is not counted: 10,485,000 + 760 lands exactly on the limit.
    const Case cases[] = {{10485000, 1000, true},
                          {10485000, 700, false},
                          {10485000, 760, false},
                          {10485000, 761, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Files left by the previous case would falsify the exists checks below.
        QFile::remove(log_);
        QFile::remove(rotated);
        Fill(c.previous);
        const QByteArray entry(static_cast<int>(c.entry), 'x');
        TLogThreadProc::WriteEntry(log_, entry.constData(), entry.size());
        EXPECT_EQ(QFile::exists(rotated), c.rotates);
        EXPECT_EQ(QFile::exists(log_), !c.rotates);
        const QString written = c.rotates ? rotated : log_;
        // The 2 is the separator. The entry that passes the limit still lands in the old file:
        // 10,485,000 + 2 + 761 = 10,485,763 bytes under the rotated name.
        EXPECT_EQ(QFileInfo(written).size(), c.previous + 2 + c.entry);
    }
    // The last case moved the log away, so this entry starts a new file without a separator.
    TLogThreadProc::WriteEntry(log_, "fresh", 5);
    EXPECT_EQ(Read(log_), "fresh");
}

TEST_F(TLogThreadProcTest, EntriesWithoutAFileNameAreDropped) {
    TLogThreadProc writer;
    writer.AddLog("lost");
    // Without this wait "lost" could still be queued when the name arrives, and would then be
    // written.
    while (!writer.IsQueueEmpty())
        std::this_thread::yield();
    writer.SetLogFile(log_);
    writer.AddLog("kept");
    writer.StopAndFlush();
    EXPECT_EQ(Read(log_), "kept");
}

TEST_F(TLogThreadProcTest, StopWritesWhatIsStillQueuedInOrder) {
    TLogThreadProc writer;
    writer.SetLogFile(log_);
    for (int i = 0; i < 200; ++i)
        writer.AddLog(QByteArray::number(i));
    writer.StopAndFlush();
    QByteArrayList expected;
    for (int i = 0; i < 200; ++i)
        expected << QByteArray::number(i);
    EXPECT_EQ(Read(log_), expected.join("\r\n"));
}

TEST_F(TLogThreadProcTest, AFileThatCannotBeOpenedDropsTheEntry) {
    const QString folder = dir_.filePath(QStringLiteral("folder.log"));
    // A directory at that path makes opening it for writing fail.
    ASSERT_TRUE(QDir().mkpath(folder));
    TLogThreadProc::WriteEntry(folder, "x", 1);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
