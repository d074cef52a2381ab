#pragma once

#include <QString>

// The fund-alarm manager of the service dialogs.
class IAlarmManager {
public:
    virtual ~IAlarmManager() = default;
    // Reads alarm.ini of the account folder (start-up step 103).
    virtual void LoadAlarms() = 0;
    // Frees the alarm list at program end.
    virtual void FreeAlarms() = 0;
    // Checks the enabled alarms against the '|'-separated fund line of the profit plug-in.
    virtual void CheckProfitAlarms(const QString& fundLine) = 0;
};
