#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include <QList>
#include <QString>

#include "AlarmItem.h"
#include "IAlarmManager.h"

// The fund alarms of the logged-in account, kept in alarm.ini of the account folder.
// An alarm fires once each time its condition turns true; firing is handed to the
// owner after the list's lock is released, so the owner may open windows, play sounds
// or read the list again.
class TAlarmMng : public IAlarmManager {
public:
    // The account folder (with its final '/'); and what a fired alarm does: its
    // record line and the hint type in force (0 sound, 1 window).
    TAlarmMng(std::function<QString()> accountFolder,
              std::function<void(const QString& line, int hintType)> fire);

    void LoadAlarms() override;
    void FreeAlarms() override;
    void CheckFundAlarms(const FundValues& values) override;
    void CheckProfitAlarms(const QString& fundLine) override;
    // Writes alarm.ini; false when it could not be written.
    bool SaveAlarms();

    QList<AlarmItem> Items() const;
    bool Enabled() const;
    int HintType() const;
    // The settings dialog's OK: the list, the switch and the hint type replaced.
    void Replace(const QList<AlarmItem>& items, bool enable, int hintType);

    // "name|kind text|comparison text|threshold|value|HH:MM:SS ZZZ".
    static QString RecordLine(const AlarmItem& item, double value, const QString& time);
    // kind|comparison|threshold|name, as alarm.ini keeps an alarm.
    static QString StoredText(const AlarmItem& item);
    static AlarmItem FromStoredText(const QString& text);

private:
    // Under the lock: the record lines of the alarms that fire now.
    void CheckItem(AlarmItem& item, double value, QStringList& fired) const;
    // Each item against its kind's value (none: the item is left as it is), then the
    // fired ones handed on.
    void CheckAll(const std::function<std::optional<double>(int kind)>& valueOf);
    QString IniPath() const;

    std::function<QString()> accountFolder_;
    std::function<void(const QString&, int)> fire_;
    mutable std::mutex alarmsLock_; // guards items_, enable_ and hintType_
    QList<AlarmItem> items_;
    bool enable_ = false;
    int hintType_ = 0;
};
