#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The restarted program takes the first one's place: its parent waits for both runs,
// sees one process id and the exit status of the second run.
TEST(ProcessRestart, TheNewProgramReplacesTheOldProcessAndItsParentWaitsForIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("runs.log"));
    QProcess program;
    program.start(QStringLiteral(PLATFORM_RESTART_HELPER), {log});
    ASSERT_TRUE(program.waitForStarted(20000));
    const qint64 pid = program.processId();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << file.fileName().toStdString();
    const QList<QByteArray> first = lines[0].split(' ');
    const QList<QByteArray> again = lines[1].split(' ');
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(first[0], "first");
    EXPECT_EQ(again[0], "again"); // the first request holds; the second changed nothing
    EXPECT_EQ(again[1], first[1]);
    EXPECT_EQ(first[1].toLongLong(), pid);
    EXPECT_EQ(again[2], "closed");
}
