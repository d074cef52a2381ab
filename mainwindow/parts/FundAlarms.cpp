/*
 * Passes fund answers to the alarm manager and turns a fired alarm into a record line plus a
 * window or a sound. The manager is optional, and without one the checks and the settings dialog
 * do nothing.
 */
#include "FundAlarms.h"

#include <cstddef>

#include <QString>

#include "AccountSession.h"
#include "AnswerText.h"
#include "ISoundManager.h"
#include "MainAccountServices.h"
#include "MessageLines.h"
#include "TAlarmMng.h"
#include "TfrmAlarm.h"
#include "TfrmAlarmQuery.h"

FundAlarms::~FundAlarms() = default;

// The list is freed while the manager still exists; a second call finds no manager and does
// nothing.
void FundAlarms::Drop() {
    if (manager_)
        manager_->FreeAlarms();
    manager_.reset();
}

void FundAlarms::OpenSettings() {
    auto* manager = dynamic_cast<TAlarmMng*>(manager_.get());
    if (manager == nullptr)
        return;
    TfrmAlarm dialog(*manager, lines_.SoundManager(), &window_);
    dialog.exec();
}

// The QPointer turns null when the window is destroyed, so the next call builds a new one with the
// account folder of that moment.
TfrmAlarmQuery* FundAlarms::RecordWindow() {
    if (records_ == nullptr)
        records_ = new TfrmAlarmQuery(session_.AccountFolder(), &window_);
    return records_;
}

void FundAlarms::ShowRecords() {
    TfrmAlarmQuery* records = RecordWindow();
    records->show();
    records->raise();
}

void FundAlarms::AlarmFired(const QString& line, int hintType) {
    TfrmAlarmQuery* records = RecordWindow();
    if (hintType == 1) {
        account_.ShowWindow(records);
    } else if (ISoundManager* sounds = lines_.SoundManager()) {
        sounds->PlaySlot(ISoundManager::AlarmSound);
    }
    // Runs for either hint type, so an alarm announced by sound is recorded too.
    records->FillAlarmRecord(line);
}

void FundAlarms::CheckFundAlarms(TBizUnpacker& reader) {
    if (!manager_)
        return;
    static const char* const kFields[] = {"rights_balance", "enable_balance", "hold_profit_float",
                                          "hold_profit"};
    IAlarmManager::FundValues values{};
    // kFields follows the index order of FundValues; reordering one alone would check a value
    // against the wrong alarm. Text that is not a number counts as 0.0.
    for (std::size_t kind = 0; kind < values.size(); ++kind) {
        bool ok = false;
        const double value = QString::fromStdString(AnswerText::Field(reader, kFields[kind]))
                                 .trimmed()
                                 .toDouble(&ok);
        values[kind] = ok ? value : 0.0;
    }
    manager_->CheckFundAlarms(values);
}
