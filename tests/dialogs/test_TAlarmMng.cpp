/*
 * Tests for fund alarms from the ini file to the screen: the comparison rule, the manager that
 * loads, checks and saves alarms, the window that records fired alarms in a daily file, and the
 * settings dialog. Most tests write an alarm.ini into a temporary account folder, load it into a
 * manager, feed in fund values, and compare the notices or the resulting files. The dialog tests
 * work on a copy of the alarms in a grid, which reaches the manager and the file on OK. A fixed
 * clock makes times and file names predictable, and a last test repeats the window parts in
 * English.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AlarmItem.h"
#include "ClockService.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LanguageFolder.h"
#include "ManualClock.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "StringGrid.h"
#include "TAlarmMng.h"
#include "TSoundManager.h"
#include "TfrmAlarm.h"
#include "TfrmAlarmQuery.h"

namespace {

// Each test gets an empty account folder and a clock fixed at 10:15:30 007 on 9 March 2026, the
// time that turns up in notices and the date that names the record file.
class FundAlarms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        clock->setNow(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30, 7)));
    }
    // Ends with a slash, the form in which the classes under test receive the account folder; Path
    // builds names in the same folder for the tests' own use.
    QString Account() const { return folder.path() + QLatin1Char('/'); }
    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // The file's bytes, shown as text when a comparison fails.
    QString Bytes(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? GbkText::toQString(file.readAll().toStdString())
                                              : QString();
    }
    // Replaces the whole file. The text is given as UTF-8 and stored as GBK.
    void WriteAlarmIni(const char* text) {
        QFile file(Path(QStringLiteral("alarm.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GbkText::fromQString(QString::fromUtf8(text)));
    }
    // Builds a manager without loading anything, so a test writes its file first and then calls
    // LoadAlarms. Each notice lands in fired with its hint type after " #". The callbacks capture
    // the fixture, so the manager must not outlive it.
    std::unique_ptr<TAlarmMng> Manager() {
        return std::make_unique<TAlarmMng>([this] { return Account(); },
                                           [this](const QString& line, int hintType) {
                                               fired << line + QStringLiteral(" #") +
                                                            QString::number(hintType);
                                           });
    }
    // Only the first value, the current rights, is set; an alarm of another kind would see 0.
    static IAlarmManager::FundValues Rights(double value) { return {value, 0, 0, 0}; }

    QTemporaryDir folder;
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    QStringList fired;
};

TEST_F(FundAlarms, ComparisonsHoldWithinTheTolerance) {
    // The codes are 0 for <, 1 for <=, 2 for =, 3 for >= and 4 for >; other codes never hold.
    // Values 0.000005 from the threshold count as equal and values 0.00002 away do not. So
    // 99.999995 is not below 100, yet it satisfies >=.
    const struct {
        int comparison;
        double value;
        bool holds;
    } cases[] = {
        {2, 100.000005, true}, {2, 99.999995, true},  {2, 100.00002, false},  {2, 99.9999, false},
        {0, 99.999995, false}, {0, 99.9999, true},    {3, 99.999995, true},   {3, 99.9999, false},
        {1, 100.000005, true}, {1, 100.00002, false}, {4, 100.000005, false}, {4, 100.00002, true},
        {5, 100, false},       {-1, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlarmItem::Holds(c.comparison, c.value, 100), c.holds)
            << c.comparison << " " << c.value;
}

TEST_F(FundAlarms, AnAlarmFiresOncePerTurnOfItsConditionAndOnlyWhileEnabled) {
    // An item reads kind|comparison|threshold|name, so this one fires when the rights fall below
    // 100000.
    WriteAlarmIni(
        "[common]\r\ncount=1\r\nenable=1\r\nhintType=1\r\n[alarm]\r\nitem0=0|0|100000|低权益\r\n");
    auto manager = Manager();
    manager->LoadAlarms();
    manager->CheckFundAlarms(Rights(90000));
    // The condition still holds, so the set flag keeps this second check silent.
    manager->CheckFundAlarms(Rights(80000));
    EXPECT_EQ(fired, QStringList{QStringLiteral("低权益|当前权益|<|100000|90000|10:15:30 007 #1")});
    // 120000 makes the condition false and arms the alarm again without a notice; 95000.5 then
    // fires it a second time.
    manager->CheckFundAlarms(Rights(120000));
    manager->CheckFundAlarms(Rights(95000.5));
    EXPECT_EQ(fired.size(), 2);
    EXPECT_EQ(fired.value(1), QStringLiteral("低权益|当前权益|<|100000|95000.5|10:15:30 007 #1"));

    // Switched off, no check runs and the flag keeps its value.
    manager->Replace(manager->Items(), false, 0);
    // Had this check run, 120000 would have cleared the flag, so the 1 below proves that it was
    // skipped.
    manager->CheckFundAlarms(Rights(120000));
    EXPECT_EQ(manager->Items().value(0).triggered, 1);
}

TEST_F(FundAlarms, TheProfitLineFeedsItsFieldsAndLeavesAvailableFundsAlone) {
    // The middle item is the trap: it fires when available funds are below 1, so a profit line
    // that passed them on as 0 would set it off.
    WriteAlarmIni("[common]\r\ncount=3\r\nenable=1\r\n[alarm]\r\n"
                  "item0=2|0|0|浮亏\r\nitem1=1|0|1|可用\r\nitem2=0|4|1000000|权益\r\n");
    auto manager = Manager();
    manager->LoadAlarms();
    // Fields are split at the bars and the commas inside numbers are dropped. The first becomes a
    // floating profit of -1250.5, below 0, and the last becomes rights of 1000001, above 1000000.
    // The letters between them disturb neither.
    manager->CheckProfitAlarms(QStringLiteral("-1,250.5|300|x|y|1,000,001"));
    EXPECT_EQ(fired,
              (QStringList{QStringLiteral("浮亏|持仓浮动盈亏|<|0|-1250.5|10:15:30 007 #0"),
                           QStringLiteral("权益|当前权益|>|1000000|1000001|10:15:30 007 #0")}));
}

TEST_F(FundAlarms, AFiredAlarmMayReadTheListAgain) {
    // The owner's handler reaches back into the manager: it runs after the lock is let go.
    WriteAlarmIni("[common]\r\ncount=1\r\nenable=1\r\n[alarm]\r\nitem0=1|1|500|可用\r\n");
    QList<AlarmItem> seen;
    // The callback needs the manager that is still being constructed, so it goes through a pointer
    // that is set before the first check can fire.
    TAlarmMng* self = nullptr;
    TAlarmMng manager([this] { return Account(); },
                      [&](const QString&, int) { seen = self->Items(); });
    self = &manager;
    manager.LoadAlarms();
    // The second value is the available funds: 400 <= 500 fires the alarm.
    manager.CheckFundAlarms({0, 400, 0, 0});
    ASSERT_EQ(seen.size(), 1);
    // The flag is already set when the handler runs, so the list it reads matches the notice it
    // was given.
    EXPECT_EQ(seen[0].triggered, 1);
}

TEST_F(FundAlarms, SavingWritesTheFileInItsOrderAndMalformedItemsLoadEmpty) {
    // A leftover entry that must be gone after saving: the file is written anew, not merged.
    WriteAlarmIni("[alarm]\r\nitem5=old\r\n");
    auto manager = Manager();
    AlarmItem a;
    // The name is the last field of an item, so a bar inside it is written as it stands.
    a.name = QStringLiteral("A|B");
    a.kind = 3;
    a.comparison = 3;
    // As a double this sum is slightly more than 0.3; the file must show 0.3 and not the long tail
    // of digits.
    a.threshold = 0.1 + 0.2;
    manager->Replace({a}, true, 1);
    ASSERT_TRUE(manager->SaveAlarms());
    EXPECT_EQ(Bytes(QStringLiteral("alarm.ini")),
              QStringLiteral("[common]\r\ncount=1\r\nenable=1\r\nhintType=1\r\n\r\n"
                             "[alarm]\r\nitem0=3|3|0.3|A|B\r\n"));
    // Two different failures: item0 has a kind that is no number, and item1 is counted but absent.
    // Both keep their place in the list as empty items with kind and comparison -1, and comparison
    // -1 never holds, so they cannot fire. The absent enable key reads as off.
    WriteAlarmIni("[common]\r\ncount=2\r\n[alarm]\r\nitem0=x|1|2|bad\r\n");
    manager->LoadAlarms();
    const QList<AlarmItem> items = manager->Items();
    ASSERT_EQ(items.size(), 2);
    for (const AlarmItem& item : items) {
        EXPECT_EQ(item.kind, -1);
        EXPECT_EQ(item.comparison, -1);
        EXPECT_EQ(item.name, QString());
    }
    EXPECT_FALSE(manager->Enabled());
}

TEST_F(FundAlarms, ARecordReachesTheDaysFileWithoutTheWindowEverShowing) {
    TfrmAlarmQuery records(Account());
    // The same bar-separated text as a notice, without the hint type that the fixture appends.
    records.FillAlarmRecord(QStringLiteral("低权益|当前权益|<|100000|90000|10:15:30 007"));
    records.FillAlarmRecord(QStringLiteral("a,b|可用资金|>=|5|6|10:15:31 000"));
    EXPECT_FALSE(records.isVisible());
    // The file is named after the clock's date and starts with a header line. The later record
    // stands above the earlier one, and a name that contains a comma is put in quotes.
    EXPECT_EQ(Bytes(QStringLiteral("alarmMsg/20260309.csv")),
              (QStringLiteral("预警名称,预警类型,预警条件,预警值,发生值,发生时间\r\n"
                              "\"a,b\",可用资金,>=,5,6,10:15:31 000\r\n"
                              "低权益,当前权益,<,100000,90000,10:15:30 007\r\n")));
    // The next window of the day finds them again, newest first.
    TfrmAlarmQuery again(Account());
    EXPECT_EQ(again.AdvGridAlarm->cell(0, 1), QStringLiteral("a,b"));
    EXPECT_EQ(again.AdvGridAlarm->cell(5, 2), QStringLiteral("10:15:30 007"));
}

// Walks through one session of the dialog: a refused duplicate, an added alarm, a changed
// threshold, and then OK. The grid is checked after the edits and the file at the end.
TEST_F(FundAlarms, TheSettingsDialogAddsModifiesAndDeletesThenWritesOnOk) {
    WriteAlarmIni(
        "[common]\r\ncount=1\r\nenable=1\r\nhintType=0\r\n[alarm]\r\nitem0=0|2|100|Low\r\n");
    auto manager = Manager();
    manager->LoadAlarms();
    // 100 equals the threshold, so the alarm fires and its flag is 1 before the dialog opens. The
    // later step that clears the flag depends on this.
    manager->CheckFundAlarms(Rights(100));
    TfrmAlarm dialog(*manager);
    dialog.show();
    // Simulated keys go by the focus, and a widget has the focus only in an active window.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto typing = [](const char* name, const char* value, int comparison) {
        return [=](TfrmAddAlarm& editor) {
            editor.show();
            QApplication::setActiveWindow(&editor);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
            // Name and comparison are entered only when the name can be edited; otherwise the
            // alarm keeps them and only the value changes.
            if (editor.edtName->isEnabled()) {
                editor.edtName->setFocus();
                QTest::keyClicks(editor.edtName, QString::fromUtf8(name));
                editor.cbbConType->setFocus();
                if (comparison > 0) // the last comparison, ">"
                    QTest::keyClick(editor.cbbConType, Qt::Key_End);
            }
            editor.edtValue->setFocus();
            editor.edtValue->selectAll();
            QTest::keyClicks(editor.edtValue, QString::fromUtf8(value));
            QTest::mouseClick(editor.btnOk, Qt::LeftButton);
            // Read before close(), so that closing an editor which refused its input cannot change
            // what the dialog is told.
            const int result = editor.result();
            editor.close();
            return result;
        };
    };
    // A second alarm named like the first is refused; the value edit drops what is no number.
    dialog.SetEditorRunner(typing("Low", "5", 0));
    QTest::mouseClick(dialog.btnAdd, Qt::LeftButton);
    EXPECT_EQ(boxes->shown().at(0).text, QStringLiteral("该预警名称已存在！"));
    // The letter and the second point are dropped while typing: -1a2.5.0 becomes -12.50. The grid
    // shows it that way, and the file later has -12.5.
    dialog.SetEditorRunner(typing("High", "-1a2.5.0", 4));
    QTest::mouseClick(dialog.btnAdd, Qt::LeftButton);
    EXPECT_EQ(dialog.AdvGridAlarm->cell(0, 2), QStringLiteral("High"));
    EXPECT_EQ(dialog.AdvGridAlarm->cell(3, 2), QStringLiteral("-12.50"));
    // A new threshold arms the first alarm again.
    StringGrid* grid = dialog.AdvGridAlarm;
    // Selects the row to modify. Model row 0 is grid row 1, since the model does not count the
    // header.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    // Column 4 shows the triggered flag, still 1 from the check made before the dialog opened.
    EXPECT_EQ(grid->cell(4, 1), QStringLiteral("1"));
    dialog.SetEditorRunner(typing("", "200", 0));
    QTest::mouseClick(dialog.btnModify, Qt::LeftButton);
    EXPECT_EQ(grid->cell(3, 1), QStringLiteral("200"));
    EXPECT_EQ(grid->cell(4, 1), QStringLiteral("0"));
    EXPECT_EQ(grid->cell(0, 1), QStringLiteral("Low"));

    // The alarms were loaded as enabled, so this click switches them off; the box button selects
    // hint type 1.
    QTest::mouseClick(dialog.chkEnable, Qt::LeftButton);
    QTest::mouseClick(dialog.rbBox, Qt::LeftButton);
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(Bytes(QStringLiteral("alarm.ini")),
              QStringLiteral("[common]\r\ncount=2\r\nenable=0\r\nhintType=1\r\n\r\n"
                             "[alarm]\r\nitem0=0|2|200|Low\r\nitem1=0|4|-12.5|High\r\n"));
}

TEST_F(FundAlarms, DeletingTheOnlyAlarmLeavesAnEmptyListAndWritesNone) {
    WriteAlarmIni("[common]\r\ncount=1\r\nenable=1\r\n[alarm]\r\nitem0=0|2|100|甲\r\n");
    auto manager = Manager();
    manager->LoadAlarms();
    TfrmAlarm dialog(*manager);
    dialog.show();
    StringGrid* grid = dialog.AdvGridAlarm;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    // The answer is queued before the click because the question is asked and answered inside it.
    boxes->queueAnswer(MessageResult::No);
    QTest::mouseClick(dialog.btnDel, Qt::LeftButton);
    EXPECT_EQ(grid->cell(0, 1), QStringLiteral("甲"));
    boxes->queueAnswer(MessageResult::Yes);
    QTest::mouseClick(dialog.btnDel, Qt::LeftButton);
    // The grid does not shrink to its header; one blank row remains, and it must not be saved as
    // an alarm.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cell(0, 1), QString());
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    // With a count of 0 the [alarm] section is left out altogether.
    EXPECT_EQ(Bytes(QStringLiteral("alarm.ini")),
              QStringLiteral("[common]\r\ncount=0\r\nenable=1\r\nhintType=0\r\n"));
}

TEST_F(FundAlarms, TheSettingsDialogEditsTheAlarmSoundSlotOnOkOnly) {
    TSoundManager sounds([this] { return Account(); }, {});
    // Only the delay is given, so the path that the dialog shows comes from the defaults. The file
    // must be written before LoadSettings reads it.
    IniFile(Path(QStringLiteral("Sound.ini")))
        .writeString(QStringLiteral("AlarmSound"), QStringLiteral("Delay"), QStringLiteral("3"));
    sounds.LoadSettings();
    auto manager = Manager();
    manager->LoadAlarms();
    // Cancel goes first: if it leaked its edits, the opening checks of the OK pass would find the
    // wrong path and delay.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        TfrmAlarm dialog(*manager, &sounds);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(dialog.edtSound->text(), QStringLiteral("res/sound/预警声.wav"));
        EXPECT_EQ(dialog.edtTime->text(), QStringLiteral("3"));
        dialog.edtSound->setFocus();
        dialog.edtSound->selectAll();
        QTest::keyClicks(dialog.edtSound, QStringLiteral("/x/ring.wav"));
        dialog.edtTime->setFocus();
        dialog.edtTime->selectAll();
        QTest::keyClicks(dialog.edtTime, QStringLiteral("9s"));
        QTest::mouseClick(dialog.rbBox, Qt::LeftButton);
        QTest::mouseClick(accept ? dialog.btnOk : dialog.btnCancel, Qt::LeftButton);
        // A second manager reads the file afresh, so the checks see what was saved and not what
        // the dialog's manager holds in memory.
        TSoundManager reread([this] { return Account(); }, {});
        reread.LoadSettings();
        const ISoundManager::SlotSettings slot = reread.Settings(ISoundManager::AlarmSound);
        if (!accept) {
            EXPECT_TRUE(slot.enabled);
            EXPECT_EQ(slot.delay, 3);
            continue;
        }
        EXPECT_FALSE(slot.enabled) << "a window hint leaves the sound off";
        EXPECT_EQ(slot.path, QStringLiteral("/x/ring.wav"));
        EXPECT_EQ(slot.delay, 0) << "not a number";
        // OK also updates the manager in use, so the new sound applies without another load.
        EXPECT_EQ(sounds.Settings(ISoundManager::AlarmSound).path, QStringLiteral("/x/ring.wav"));
    }
}

} // namespace

namespace {

// The same fixed time and empty account folder, on top of a prepared interface language. The
// language is set up first, before a test creates any window.
class EnglishAlarms : public LanguageFolder {
protected:
    void SetUp() override {
        prepare(1033, true);
        ASSERT_TRUE(account.isValid());
        clock->setNow(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30, 7)));
    }
    QString Account() const { return account.path() + QLatin1Char('/'); }

    QTemporaryDir account;
    ScopedService<ClockService, ManualClock> clock;
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
};

} // namespace

// In English the windows show the kinds and headers in English, while the day's file and
// the alarm list keep the designed Chinese texts that every interface language reads.
TEST_F(EnglishAlarms, WindowsShowEnglishAndFilesKeepTheDesignedTexts) {
    TfrmAlarmQuery records(Account());
    records.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&records));
    EXPECT_EQ(records.windowTitle(), QStringLiteral("Alarm records"));
    EXPECT_EQ(records.AdvGridAlarm->headerText(1), QStringLiteral("Value"));
    // The record arrives with the Chinese kind. The grid translates it for display only, which the
    // file check below confirms.
    records.FillAlarmRecord(QStringLiteral("Loss|持仓浮动盈亏|<|-100|-120|10:15:30 007"));
    EXPECT_EQ(records.AdvGridAlarm->cell(1, 1), QStringLiteral("Floating P/L"));
    QFile file(records.RecordFile(QDate(2026, 3, 9)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(GbkText::toQString(file.readAll().toStdString()),
              QStringLiteral("预警名称,预警类型,预警条件,预警值,发生值,发生时间\r\n"
                             "Loss,持仓浮动盈亏,<,-100,-120,10:15:30 007\r\n"));
    // The next window of the day shows the kept kind in English again.
    TfrmAlarmQuery again(Account());
    EXPECT_EQ(again.AdvGridAlarm->cell(1, 1), QStringLiteral("Floating P/L"));

    // Nothing is loaded, so the list is empty and the alarm added below lands in the first data
    // row.
    TAlarmMng manager([this] { return Account(); }, [](const QString&, int) {});
    TfrmAlarm settings(manager);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    EXPECT_EQ(settings.windowTitle(), QStringLiteral("Alarms"));
    EXPECT_EQ(settings.btnAdd->text(), QStringLiteral("Add"));
    // Runs in place of the modal editor, which also gives the test a chance to check the editor's
    // own texts.
    settings.SetEditorRunner([](TfrmAddAlarm& editor) {
        editor.show();
        QApplication::setActiveWindow(&editor);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Add alarm"));
        EXPECT_EQ(editor.cbbType->itemText(3), QStringLiteral("Marked P/L"));
        editor.edtName->setFocus();
        QTest::keyClicks(editor.edtName, QStringLiteral("Marked"));
        editor.cbbType->setFocus();
        // End jumps to the last kind, index 3, whose English text was checked above.
        QTest::keyClick(editor.cbbType, Qt::Key_End);
        editor.edtValue->setFocus();
        QTest::keyClicks(editor.edtValue, QStringLiteral("5"));
        QTest::mouseClick(editor.btnOk, Qt::LeftButton);
        const int result = editor.result();
        editor.close();
        return result;
    });
    QTest::mouseClick(settings.btnAdd, Qt::LeftButton);
    EXPECT_EQ(settings.AdvGridAlarm->cell(1, 1), QStringLiteral("Marked P/L"));
    QTest::mouseClick(settings.btnOk, Qt::LeftButton);
    EXPECT_EQ(settings.result(), 1);
    ASSERT_EQ(manager.Items().size(), 1);
    // The alarm stores the kind as a number, so the language it was picked in leaves no trace.
    EXPECT_EQ(manager.Items().front().kind, 3);
}
