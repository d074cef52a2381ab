/*
 * Tests for the sound manager, which holds one setting per sound slot, saves them to Sound.ini in
 * the account folder, and decides on each request whether to play a file, beep or stay silent. The
 * tests set up slots, move a manual clock between requests, and count what the recording sound
 * service and the log received. Settings belong to the account folder while relative sound files
 * are looked up in the program folder, so the fixture supplies a temporary folder for both.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "ClockService.h"
#include "GbkText.h"
#include "IniFile.h"
#include "ManualClock.h"
#include "RecordingSoundService.h"
#include "ScopedService.h"
#include "SoundService.h"
#include "TSoundManager.h"

namespace {

class SoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(account.isValid());
        // The program folder is shared by the whole process. It is kept here and put back in
        // TearDown, or later tests would look for files in a folder that has been deleted.
        previousProgram = AppPaths::programFolder();
        AppPaths::setProgramFolder(program.path());
    }
    void TearDown() override { AppPaths::setProgramFolder(previousProgram); }

    QString SoundIni() const { return QDir(account.path()).filePath(QStringLiteral("Sound.ini")); }
    // An empty file is enough: the recording service never decodes it.
    QString MakeFile(const QString& name) const {
        // The name may contain subfolders; the missing ones are created first.
        const QString path = QDir(program.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
    std::unique_ptr<TSoundManager> Manager(QString folder = {}) {
        // Tests for null and not for empty: the default argument is null and selects the account
        // folder, while an empty text that is not null goes through unchanged.
        if (folder.isNull())
            folder = account.path() + QLatin1Char('/');
        return std::make_unique<TSoundManager>([folder] { return folder; },
                                               [this](const QString& line) { logged << line; });
    }
    // A slot with one file in the program folder and the given repeat interval.
    std::unique_ptr<TSoundManager> TradeSlot(int delay) {
        auto manager = Manager();
        manager->LoadSettings();
        // Must come after LoadSettings, which would replace these values. They are never saved, so
        // another load loses them.
        manager->SetSettings(ISoundManager::TradeDisConnect,
                             {true, QStringLiteral("drop.wav"), delay});
        tradeFile = MakeFile(QStringLiteral("drop.wav"));
        return manager;
    }

    QTemporaryDir program;
    QTemporaryDir account;
    QString previousProgram;
    QString tradeFile;
    QStringList logged;
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<SoundService, RecordingSoundService> sounds;
};

TEST_F(SoundManager, MissingFileGivesTheDefaultsAndSavingWritesThemInTableOrder) {
    auto manager = Manager();
    manager->LoadSettings();
    const char* paths[] = {"res/sound/交易断开.wav", "res/sound/行情断开.wav",
                           "res/sound/预警声.wav"};
    // The slot numbers follow the order of the table above, and saving uses the same order for its
    // sections.
    for (int slot = 0; slot < ISoundManager::SlotCount; ++slot) {
        const ISoundManager::SlotSettings settings = manager->Settings(slot);
        EXPECT_TRUE(settings.enabled) << slot;
        EXPECT_EQ(settings.path, QString::fromUtf8(paths[slot]));
        EXPECT_EQ(settings.delay, 0);
    }
    EXPECT_FALSE(manager->PCSpeaker());
    EXPECT_FALSE(QFileInfo::exists(SoundIni())) << "loading writes nothing";

    manager->SetSettings(ISoundManager::HQDisConnect, {false, QStringLiteral("c:\\a.wav"), 7});
    manager->SetPCSpeaker(true);
    ASSERT_TRUE(manager->SaveSettings());
    QFile file(SoundIni());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string expected =
        GbkText::fromQString(
            QString::fromUtf8(
                "[TradeDisConnect]\r\nCan=1\r\nPath=res/sound/交易断开.wav\r\nDelay=0\r\n\r\n"
                "[HQDisConnect]\r\nCan=0\r\nPath=c:\\a.wav\r\nDelay=7\r\n\r\n"
                "[AlarmSound]\r\nCan=1\r\nPath=res/sound/预警声.wav\r\nDelay=0\r\n\r\n"
                "[Common]\r\nPCSpeaker=1\r\n"))
            .toStdString();
    EXPECT_EQ(file.readAll().toStdString(), expected);

    // A new manager on the same folder, so these values can only have come from the file.
    auto again = Manager();
    again->LoadSettings();
    EXPECT_FALSE(again->Settings(ISoundManager::HQDisConnect).enabled);
    EXPECT_EQ(again->Settings(ISoundManager::HQDisConnect).delay, 7);
    EXPECT_TRUE(again->PCSpeaker());
}

TEST_F(SoundManager, RepeatIntervalCountsInUnsignedTicksAcrossTheWrapAndReloads) {
    struct Case {
        const char* name;
        int delay;
        std::uint32_t start;
        std::uint32_t secondAfter;
        bool secondPlays;
    };
    // Delays are in seconds, ticks in milliseconds, and a request exactly at the interval plays.
    // 0xFFFFF000 lies 4096 ticks before the wrap, so 9000 ms later the counter reads 4904. The
    // unsigned difference is still 9000, short of 10000, and the sound stays silent; after 12000
    // ms it plays.
    const Case cases[] = {
        {"5 s into 10 s", 10, 100000, 5000, false},
        {"11 s after 10 s", 10, 100000, 11000, true},
        {"exactly 10 s", 10, 100000, 10000, true},
        {"interval 0", 0, 100000, 0, true},
        {"across the wrap, 9 s", 10, 0xFFFFF000u, 9000, false},
        {"across the wrap, 12 s", 10, 0xFFFFF000u, 12000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto manager = TradeSlot(c.delay);
        clock->setTickCount(c.start);
        // The recorder lives through all cases, so each one counts from where it starts.
        const std::size_t before = sounds->played().size();
        manager->PlaySlot(ISoundManager::TradeDisConnect);
        ASSERT_EQ(sounds->played().size(), before + 1) << "the first request plays";
        EXPECT_EQ(sounds->played().back(), tradeFile);
        manager->LoadSettings(); // the last-played time survives a reload
        // The reload brought back the defaults, so the slot is set again; only the last-played
        // time is carried over.
        manager->SetSettings(ISoundManager::TradeDisConnect,
                             {true, QStringLiteral("drop.wav"), c.delay});
        clock->advance(c.secondAfter);
        manager->PlaySlot(ISoundManager::TradeDisConnect);
        EXPECT_EQ(sounds->played().size(), before + (c.secondPlays ? 2 : 1));
    }
}

TEST_F(SoundManager, PcSpeakerBeepsForEveryEnabledSlotAtMostEveryHalfSecond) {
    // In speaker mode a beep takes the place of the file, and one limit is shared by all slots.
    // The beep at 1000 blocks the request at 1499, the one at 1500 is exactly 500 ms later and
    // beeps, and the disabled slot at 6500 does not. That makes two beeps.
    auto manager = Manager();
    manager->LoadSettings();
    manager->SetPCSpeaker(true);
    manager->SetSettings(ISoundManager::TradeDisConnect, {true, QString(), 0});
    manager->SetSettings(ISoundManager::HQDisConnect, {true, QStringLiteral("missing.wav"), 60});
    manager->SetSettings(ISoundManager::AlarmSound, {false, QStringLiteral("missing.wav"), 0});
    clock->setTickCount(1000);
    manager->PlaySlot(ISoundManager::TradeDisConnect); // empty path: beeps
    clock->advance(499);
    manager->PlaySlot(ISoundManager::HQDisConnect); // too soon after the last beep
    clock->advance(1);
    manager->PlaySlot(ISoundManager::HQDisConnect); // missing file: beeps
    clock->advance(5000);
    manager->PlaySlot(ISoundManager::AlarmSound); // disabled: silent
    ASSERT_EQ(sounds->beeps().size(), 2u);
    EXPECT_EQ(sounds->beeps()[0].frequency, 1000);
    EXPECT_EQ(sounds->beeps()[0].duration, 200);
    EXPECT_TRUE(sounds->played().empty());
    // The missing file is not reported here, unlike when the manager tries to play it.
    EXPECT_TRUE(logged.isEmpty());

    manager->LoadSettings(); // the last beep's time starts again at loading
    // The switch was never saved, so the reload turned it off.
    manager->SetPCSpeaker(true);
    manager->BeepSpeaker();
    EXPECT_EQ(sounds->beeps().size(), 3u);
}

TEST_F(SoundManager, MissingOrDisabledSoundIsSilentAndAMissingFileLeavesOneLogLine) {
    auto manager = TradeSlot(30);
    QFile::remove(tradeFile);
    manager->PlaySlot(ISoundManager::TradeDisConnect);
    EXPECT_TRUE(sounds->played().empty());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("drop.wav"))) << logged[0].toStdString();

    // A refused request does not start the interval: the file plays once it is there.
    MakeFile(QStringLiteral("drop.wav"));
    // The clock has not moved since the refused request. Had that one started the 30-second
    // interval, this would be silent.
    manager->PlaySlot(ISoundManager::TradeDisConnect);
    EXPECT_EQ(sounds->played().size(), 1u);

    // The file exists, so only the switch keeps this slot quiet. The next slot is enabled but has
    // no path, and that is not worth a log line either.
    manager->SetSettings(ISoundManager::AlarmSound, {false, QStringLiteral("drop.wav"), 0});
    manager->SetSettings(ISoundManager::HQDisConnect, {true, QString(), 0});
    manager->PlaySlot(ISoundManager::AlarmSound);
    manager->PlaySlot(ISoundManager::HQDisConnect);
    manager->PlaySlot(7); // no such slot
    EXPECT_EQ(sounds->played().size(), 1u);
    EXPECT_EQ(logged.size(), 1);
}

TEST_F(SoundManager, LongPathsAreCutTo255WhenSetOrLoaded) {
    const QString longPath = QString(300, QLatin1Char('a'));
    {
        // The block ends the ini object's life before the manager reads the same file.
        IniFile ini(SoundIni());
        ini.writeString(QStringLiteral("AlarmSound"), QStringLiteral("Path"), longPath);
        ini.writeString(QStringLiteral("AlarmSound"), QStringLiteral("Delay"), QStringLiteral("x"));
    }
    auto manager = Manager();
    manager->LoadSettings();
    // 300 characters go in and the first 255 remain, here through loading and below through
    // SetSettings.
    EXPECT_EQ(manager->Settings(ISoundManager::AlarmSound).path, longPath.left(255));
    EXPECT_EQ(manager->Settings(ISoundManager::AlarmSound).delay, 0) << "not a number";
    manager->SetSettings(ISoundManager::TradeDisConnect, {true, longPath, 0});
    EXPECT_EQ(manager->Settings(ISoundManager::TradeDisConnect).path.size(), 255);
}

TEST_F(SoundManager, BeforeLoginNothingIsReadOrWritten) {
    // Without an account folder, loading still leaves usable defaults, but saving reports failure.
    auto manager = Manager(QStringLiteral(""));
    manager->LoadSettings();
    EXPECT_TRUE(manager->Settings(ISoundManager::TradeDisConnect).enabled);
    EXPECT_FALSE(manager->SaveSettings());
    // The account folder exists all the while, so a stray file would show up here.
    EXPECT_TRUE(QDir(account.path()).isEmpty());
}

} // namespace
