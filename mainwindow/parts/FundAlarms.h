#pragma once

#include <memory>

#include <QPointer>

#include "IAlarmManager.h"

class AccountSession;
class MainAccountServices;
class MessageLines;
class QString;
class QWidget;
class TBizUnpacker;
class TfrmAlarmQuery;

// The fund alarms: their manager, the record window of the alarms that fired, "预警设置"
// and "预警查询", and the fund answers checked against them.
class FundAlarms {
public:
    // `window` is the parent of the dialog and the record window; a fired alarm's window
    // waits for the account services' unlock, its sound is the message lines'.
    FundAlarms(QWidget& window, const AccountSession& session, MessageLines& lines,
               MainAccountServices& account)
        : window_(window), session_(session), lines_(lines), account_(account) {}
    ~FundAlarms();
    FundAlarms(const FundAlarms&) = delete;
    FundAlarms& operator=(const FundAlarms&) = delete;

    // The manager, none in a window built without it; at program end it frees its list.
    void SetManager(std::unique_ptr<IAlarmManager> manager) { manager_ = std::move(manager); }
    IAlarmManager* Manager() const { return manager_.get(); }
    void Drop();

    // "预警设置": the manager's own list edited; a stand-in manager has none.
    void OpenSettings();
    // "预警查询": created on first use, owned by the window.
    TfrmAlarmQuery* RecordWindow();
    void ShowRecords();
    // A fired alarm: its record into the record window, shown (hint type 1) or announced
    // by the alarm sound (0).
    void AlarmFired(const QString& line, int hintType);
    // The fund values of a successful fund answer.
    void CheckFundAlarms(TBizUnpacker& reader);

private:
    QWidget& window_;
    const AccountSession& session_;
    MessageLines& lines_;
    MainAccountServices& account_;
    std::unique_ptr<IAlarmManager> manager_;
    QPointer<TfrmAlarmQuery> records_;
};
