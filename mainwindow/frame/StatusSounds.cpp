/*
 * Plays sounds for order statuses and for the exchanges' set opening and closing times.
 * ApplySettings supplies what both paths read, and both end in Play. The market path also steers
 * the caller's timer: QuotationTick stops it, and after a sound rearm_ starts it again when the
 * sound's window is over.
 */
#include "StatusSounds.h"

#include <algorithm>

#include <QFileInfo>

#include "ClockService.h"
#include "ExchangeClocks.h"
#include "SoundService.h"
#include "TradeSettings.h"

namespace {

// Kinds in the order of the sound settings: EntrustOKSound, EntrustFalseSound,
// RealBackSound, WithDrawSound (and EntrustOKTime1 to 4).
enum SoundKindIndex { Accepted = 0, Rejected = 1, Filled = 2, Cancelled = 3 };

} // namespace

StatusSounds::StatusSounds(const ExchangeClocks& clocks, IStatusSoundsHost& host, QObject* parent)
    : QObject(parent), clocks_(clocks), host_(host) {
    setObjectName(QStringLiteral("StatusSounds"));
    rearm_.setSingleShot(true);
    connect(&rearm_, &QTimer::timeout, this, [this] {
        if (quotationTimer_ != nullptr && useQuoSound_)
            quotationTimer_->start();
    });
}

void StatusSounds::ApplySettings(const TradeSettings& settings) {
    useSoundHint_ = settings.UseSoundHint;
    sounds_ = settings.sounds;
    intervals_ = settings.entrustOKTimes;
    useQuoSound_ = settings.UseQuoSound;
    openSound_ = settings.OpenSound;
    closeSound_ = settings.CloseSound;
    openTimes_ = settings.openTimes;
    closeTimes_ = settings.closeTimes;
    // Drops a pending restart, so a quotation timer stopped after a sound stays stopped here.
    if (!useQuoSound_)
        rearm_.stop();
}

// The result indexes sounds_, intervals_ and lastSounded_ alike; -1 means a silent status.
int StatusSounds::SoundKind(QChar status) {
    switch (status.unicode()) {
    case '2':
        return Accepted;
    case '3':
    case '4':
    case '5':
    case '6':
        return Cancelled;
    case '7':
    case '8':
        return Filled;
    case '9':
    case 'D':
        return Rejected;
    default:
        return -1;
    }
}

void StatusSounds::PlayEventSound(QChar status) {
    if (!useSoundHint_)
        return;
    const int kind = SoundKind(status);
    if (kind < 0)
        return;
    const std::uint32_t now = ClockService::current().tickCount();
    const std::optional<std::uint32_t>& last = lastSounded_[kind];
    // Unsigned subtraction stays right when the tick count wraps past zero. With an interval of 3,
    // a sound at 10000 silences its kind through 12999; silenced events do not prolong this.
    if (last && now - *last < static_cast<std::uint32_t>(std::max(0, intervals_[kind])) * 1000u)
        return;
    lastSounded_[kind] = now;
    Play(sounds_[kind]);
}

void StatusSounds::Play(const QString& file) {
    if (host_.SpeakerOption())
        host_.BeepSpeaker();
    else if (!file.isEmpty() && QFileInfo::exists(file))
        SoundService::current().playFile(file);
}

bool StatusSounds::PlayMarketSound(const std::array<int, 4>& times, const QString& file,
                                   QTimer& tmrQuotation) {
    for (int exchange = 1; exchange <= ExchangeClocks::ExchangeCount; ++exchange) {
        const int time = times[exchange - 1];
        if (time < 0)
            continue;
        const std::int64_t sinceTime = clocks_.ExchangeMsOfDay(exchange) - time;
        // A tick sounds only from the set time until just before SoundMinuteMs after it.
        if (sinceTime < 0 || sinceTime >= SoundMinuteMs)
            continue;
        Play(file);
        quotationTimer_ = &tmrQuotation;
        // Waits out the rest of the window, so the same time does not sound twice.
        rearm_.start(static_cast<int>(SoundMinuteMs - sinceTime));
        return true;
    }
    return false;
}

void StatusSounds::QuotationTick(QTimer& tmrQuotation) {
    tmrQuotation.stop();
    // Closing times are looked at only when no opening sound was due.
    if (PlayMarketSound(openTimes_, openSound_, tmrQuotation) ||
        PlayMarketSound(closeTimes_, closeSound_, tmrQuotation))
        return;
    tmrQuotation.start();
}
