#pragma once

#include <array>

#include <QString>

// The fund-alarm manager of the service dialogs.
class IAlarmManager {
public:
    // The fund values an alarm can watch, by its kind: current rights, available funds,
    // floating and mark-to-market holding profit.
    using FundValues = std::array<double, 4>;

    virtual ~IAlarmManager() = default;
    // Reads alarm.ini of the account folder (start-up step 103).
    virtual void LoadAlarms() = 0;
    // Frees the alarm list at program end.
    virtual void FreeAlarms() = 0;
    // Checks the enabled alarms against the values of a successful fund answer.
    virtual void CheckFundAlarms(const FundValues& values) = 0;
    // Checks the enabled alarms against the '|'-separated fund line of the profit plug-in.
    virtual void CheckProfitAlarms(const QString& fundLine) = 0;
};
