#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QChar>
#include <QObject>
#include <QString>
#include <QTimer>

#include "IStatusSoundsHost.h"

class ExchangeClocks;
class TradeSettings;

// The order-event sounds (`TfrmMain.PlayEventSound`) and the market open and close
// sounds of the timer `tmrQuotation`. Files play through SoundService.
class StatusSounds : public QObject {
    Q_OBJECT
public:
    static constexpr int SoundMinuteMs = 60000;

    StatusSounds(const ExchangeClocks& clocks, IStatusSoundsHost& host, QObject* parent = nullptr);

    // The sound options of MyTrade.ini, after every reading of it.
    void ApplySettings(const TradeSettings& settings);

    // Only with UseSoundHint: the order-status character's sound, at most once per its
    // interval.
    void PlayEventSound(QChar status);

    // One tick of `tmrQuotation`: stops it; an exchange that opened (else closed) within
    // the last minute of its clock sounds, and the timer comes back once that minute is
    // over; without a sound the timer runs on.
    void QuotationTick(QTimer& tmrQuotation);
    // The one-shot timer that switches `tmrQuotation` on again after a sound.
    const QTimer& RearmTimer() const { return rearm_; }

    // The sound kind (0 accepted, 1 rejected, 2 filled, 3 cancelled) of an order-status
    // character, -1 for none.
    static int SoundKind(QChar status);

private:
    bool PlayMarketSound(const std::array<int, 4>& times, const QString& file,
                         QTimer& tmrQuotation);
    void Play(const QString& file);

    const ExchangeClocks& clocks_;
    IStatusSoundsHost& host_;
    bool useSoundHint_ = false;
    std::array<QString, 4> sounds_;
    std::array<int, 4> intervals_{};
    std::array<std::optional<std::uint32_t>, 4> lastSounded_;
    bool useQuoSound_ = false;
    QString openSound_;
    QString closeSound_;
    std::array<int, 4> openTimes_{-1, -1, -1, -1};
    std::array<int, 4> closeTimes_{-1, -1, -1, -1};
    QTimer rearm_;
    QTimer* quotationTimer_ = nullptr;
};
