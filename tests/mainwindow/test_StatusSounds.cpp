/*
 * Sets a clock by hand, feeds StatusSounds ticks and order statuses, and compares the file paths
 * that a recording player collected. The fixture is also the host that StatusSounds asks about the
 * speaker, so a beep becomes a counter. Settings reach the object through ApplySettings, and a
 * test that edits them calls it again before the next sound. Ticks are judged by the exchange's
 * own time, statuses by the interval set for their sound.
 */
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "ExchangeClocks.h"
#include "ManualClock.h"
#include "RecordingSoundService.h"
#include "ScopedService.h"
#include "StatusSounds.h"
#include "TradeSettings.h"

namespace {

class StatusSoundsTest : public ::testing::Test, public IStatusSoundsHost {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The files are empty but must exist: a path without a file stays silent, as the test with
        // missing.wav shows.
        for (const char* name :
             {"ok.wav", "false.wav", "deal.wav", "cancel.wav", "open.wav", "close.wav"}) {
            QFile file(folder.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        settings.sounds = {path("ok.wav"), path("false.wav"), path("deal.wav"), path("cancel.wav")};
        settings.UseQuoSound = true;
        settings.OpenSound = path("open.wav");
        settings.CloseSound = path("close.wav");
        // Entry 0 belongs to exchange 1 and entry 3 to exchange 4, which is why exchange 4 opens
        // at 09:15 in the cases below. A closing time of -1 means none, so exchange 2 must stay
        // silent even at 00:00:00.
        settings.openTimes = {
            TradeSettings::exchangeTime("09:00"), TradeSettings::exchangeTime("09:00"),
            TradeSettings::exchangeTime("09:00"), TradeSettings::exchangeTime("09:15")};
        settings.closeTimes = {TradeSettings::exchangeTime("15:00"), -1, -1,
                               TradeSettings::exchangeTime("15:15")};
        sounds.ApplySettings(settings);
    }

    bool SpeakerOption() const override { return speaker; }
    void BeepSpeaker() override { ++beeps; }

    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    void setClock(QTime time) { clock->setNow(QDateTime(QDate(2026, 12, 14), time)); }
    std::vector<QString> played() const { return player->played(); }

    ScopedService<ClockService, ManualClock> clock;
    ScopedService<SoundService, RecordingSoundService> player;
    QTemporaryDir folder;
    TradeSettings settings;
    ExchangeClocks clocks;
    bool speaker = false;
    int beeps = 0;
    // Declared after clock, player and clocks, so that these exist when it is built and outlive
    // it.
    StatusSounds sounds{clocks, *this};
    QTimer tmrQuotation;
};

TEST_F(StatusSoundsTest, OpenSoundsOnceInTheMinuteAfterTheOpeningTime) {
    setClock(QTime(8, 59, 59, 999));
    tmrQuotation.start(500);
    sounds.QuotationTick(tmrQuotation);
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(tmrQuotation.isActive()) << "runs on without a sound";

    clock->advance(30001); // 09:00:30 in Zhengzhou
    sounds.QuotationTick(tmrQuotation);
    EXPECT_EQ(played(), std::vector<QString>{path("open.wav")});
    EXPECT_FALSE(tmrQuotation.isActive()) << "silent for the rest of the minute";
    EXPECT_TRUE(sounds.RearmTimer().isActive());
    // At 09:00:30 the minute has 30 s left, which is the one-shot wait.
    EXPECT_EQ(sounds.RearmTimer().interval(), 30000);
    EXPECT_TRUE(sounds.RearmTimer().isSingleShot());

    clock->advance(30000); // 09:01:00: the minute is over
    sounds.QuotationTick(tmrQuotation);
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(StatusSoundsTest, TheExchangesOwnClockDecides) {
    struct Case {
        const char* name;
        QTime local;
        int exchange;
        std::int64_t offset;
        const char* sound; // nullptr: none
    };
    const Case cases[] = {
        {"Zhengzhou ahead by 2 s", QTime(8, 59, 58, 500), 1, 2000, "open.wav"},
        {"financial opens at 09:15", QTime(9, 15, 59, 999), 4, 0, "open.wav"},
        {"a minute late is too late", QTime(9, 16), 4, 0, nullptr},
        {"financial ahead by 1 s", QTime(9, 14, 59), 4, 1000, "open.wav"},
        {"close of Zhengzhou", QTime(15, 0, 10), 1, 0, "close.wav"},
        {"no closing time in Dalian", QTime(0, 0, 0), 2, 0, nullptr},
    };
    // A fresh StatusSounds per case keeps the state of one case from reaching the next; the player
    // is shared, so sounds are counted relative to before. 08:59:58.500 plus 2000 ms gives
    // 09:00:00.500, inside the opening minute, while 09:16:00 is already outside that of 09:15.
    for (const Case& c : cases) {
        ExchangeClocks shifted;
        shifted.SetOffset(c.exchange, c.offset);
        StatusSounds tested(shifted, *this);
        tested.ApplySettings(settings);
        const std::size_t before = played().size();
        setClock(c.local);
        tested.QuotationTick(tmrQuotation);
        if (c.sound == nullptr) {
            EXPECT_EQ(played().size(), before) << c.name;
            // Nothing in this test starts the timer, so a silent QuotationTick has to start it
            // itself.
            EXPECT_TRUE(tmrQuotation.isActive()) << c.name;
        } else {
            ASSERT_EQ(played().size(), before + 1) << c.name;
            EXPECT_EQ(played().back(), path(c.sound)) << c.name;
        }
    }
}

TEST_F(StatusSoundsTest, EventSoundsByStatusAtMostOncePerInterval) {
    settings.UseSoundHint = true;
    settings.entrustOKTimes = {0, 0, 2, 0};
    sounds.ApplySettings(settings);
    clock->setTickCount(1000);
    for (QChar status : {u'2', u'9', u'D', u'4', u'7', u'8', u'1', u'X'})
        sounds.PlayEventSound(status);
    // '7' and '8' share the deal sound, whose interval is 2 s, so '8' at the same instant is
    // dropped. An interval of 0 does not limit: '9' and 'D' both play false.wav. '1' and 'X' have
    // no sound.
    EXPECT_EQ(played(), (std::vector<QString>{path("ok.wav"), path("false.wav"), path("false.wav"),
                                              path("cancel.wav"), path("deal.wav")}));
    clock->advance(1999);
    sounds.PlayEventSound(u'7');
    EXPECT_EQ(played().size(), 5u);
    // The deal sound came at tick 1000; 1999 ms later it is still held back, at 2000 ms it plays
    // again.
    clock->advance(1);
    sounds.PlayEventSound(u'8');
    EXPECT_EQ(played().back(), path("deal.wav"));
    EXPECT_EQ(played().size(), 6u);
}

TEST_F(StatusSoundsTest, SpeakerReplacesFilesAndMissingFilesOrNoOptionStaySilent) {
    settings.UseSoundHint = true;
    settings.sounds[0] = path("missing.wav");
    sounds.ApplySettings(settings);
    sounds.PlayEventSound(u'2');
    EXPECT_TRUE(played().empty());

    speaker = true;
    sounds.PlayEventSound(u'7');
    // One beep in all: the status whose file does not exist made none while the speaker option was
    // off.
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(played().empty());

    settings.UseSoundHint = false;
    sounds.ApplySettings(settings);
    sounds.PlayEventSound(u'9');
    EXPECT_EQ(beeps, 1);
}

} // namespace
