#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class StringGrid;

// "预警查询": the alarms that fired today, newest first, kept in
// alarmMsg/YYYYMMDD.csv of the account folder. One instance lives until the program ends;
// closing it only hides it.
class TfrmAlarmQuery : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAlarmQuery(const QString& accountFolder, QWidget* parent = nullptr);

    // A fired alarm's record line ("name|kind|comparison|threshold|value|time") as the new
    // first row; the day's file is written at once, so no record waits for the window.
    void FillAlarmRecord(const QString& line);
    // The day's file of the date; false when the folder or the file could not be written.
    bool SaveRecords(const QDate& day) const;
    QString RecordFile(const QDate& day) const;

    StringGrid* AdvGridAlarm;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadRecords(const QDate& day);

    QString folder_;
    bool placed_ = false;
};
