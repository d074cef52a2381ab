/*
 * Runs TfrmEntrustConfig with real clicks and keys and compares what it shows with what it leaves
 * in MyTrade.ini. A test usually writes a starting file into the fixture's temporary folder, opens
 * the dialog on it, turns to a page, edits, and ends with OK or Cancel. Results are then read back
 * from disk, not from the dialog, so they show what was really stored. The sound test adds a sound
 * manager with its own ini file in the same folder. The last tests check page sizes, the wheel and
 * the order in which Tab moves.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "GbkText.h"
#include "IniFile.h"
#include "RecordingSoundService.h"
#include "ScopedService.h"
#include "SoundService.h"
#include "TSoundManager.h"
#include "TfrmEntrustConfig.h"
#include "WheelTurn.h"

namespace {

class EntrustConfigDialog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString File() const { return QDir(folder.path()).filePath(QStringLiteral("MyTrade.ini")); }
    // Replaces the whole file. The text is turned into GBK first, which matters for values such as
    // the Chinese field names in Order.
    void WriteFile(const char* utf8) {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GbkText::fromQString(QString::fromUtf8(utf8)));
    }
    // Raw bytes let a test see that line order and untouched keys are kept, which reading single
    // keys would not show. A file that can't be opened gives an empty array.
    QByteArray FileBytes() const {
        QFile file(File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The dialog shown as the menu command shows it, active for key events.
    std::unique_ptr<TfrmEntrustConfig> Open(EntrustConfigContext context = {}) {
        // Set here for every caller, because the default sound paths are built from it: the first
        // test expects /opt/velontra/res/sound in front of the file name.
        context.programFolder = QStringLiteral("/opt/velontra");
        auto dialog = std::make_unique<TfrmEntrustConfig>(context);
        // The file is named before the dialog is shown, so the controls already hold its values
        // when a test gets the dialog.
        dialog->SetConfigFile(File());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    // Gives null when the key's control is not a line edit, so a test that uses the result
    // directly relies on the key being right.
    QLineEdit* Edit(TfrmEntrustConfig& dialog, const char* key) {
        return qobject_cast<QLineEdit*>(dialog.control(QString::fromLatin1(key)));
    }
    QCheckBox* Box(TfrmEntrustConfig& dialog, const char* key) {
        return qobject_cast<QCheckBox*>(dialog.control(QString::fromLatin1(key)));
    }
    // A box takes a click on its mark or caption, not on the empty rest of its row.
    static void Tick(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // Clicks the page's tab so that its controls can take real events.
    void TurnTo(TfrmEntrustConfig& dialog, int page) {
        QTabBar* tabs = dialog.pgcConfig->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }
    // Opens the file anew on each call and so sees the latest state on disk. The marker tells a
    // missing key from one stored with an empty value.
    QString Stored(const char* section, const char* key) const {
        return IniFile(File()).readString(QString::fromLatin1(section), QString::fromLatin1(key),
                                          QStringLiteral("<absent>"));
    }

    QTemporaryDir folder;
};

TEST_F(EntrustConfigDialog, AnAccountWithoutQuotationTimesShowsAndStoresTheDialogsDefaults) {
    WriteFile("[Param]\r\nConfirmEntrust=1\r\n");
    auto dialog = Open();
    const struct {
        const char* key;
        const char* shown;
    } times[] = {{"ZZOT", "09:00"}, {"DLOT", "09:00"}, {"SHOT", "09:00"}, {"ZJOT", "09:15"},
                 {"ZZCT", "15:30"}, {"DLCT", "15:30"}, {"SHCT", "15:30"}, {"ZJCT", "15:15"}};
    for (const auto& time : times)
        EXPECT_EQ(Edit(*dialog, time.key)->text(), QString::fromLatin1(time.shown)) << time.key;
    EXPECT_TRUE(Box(*dialog, "ConfirmEntrust")->isChecked());
    // This key is not in the file, so the tick comes from the dialog's default, while
    // ConfirmEntrust above comes from the file.
    EXPECT_TRUE(Box(*dialog, "DlClickWithDrawShowMessageBox")->isChecked()) << "default 1";
    EXPECT_EQ(Edit(*dialog, "EntrustOKSound")->text(),
              QStringLiteral("/opt/velontra/res/sound/委托成功.WAV"));
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    // OK ends the dialog with 1 and Cancel with 2, not with Qt's usual 0 for a rejected dialog.
    EXPECT_EQ(dialog->result(), 1);
    // Pressing OK without an edit still writes the defaults, so the keys that were missing now
    // exist in the file.
    for (const auto& time : times)
        EXPECT_EQ(Stored("Quotation", time.key), QString::fromLatin1(time.shown)) << time.key;
    EXPECT_EQ(Stored("Param", "ConfirmEntrust"), QStringLiteral("1"));
    EXPECT_EQ(Stored("Param", "AutoLockTime"), QStringLiteral("5"));
    EXPECT_EQ(Stored("EntrustOrder", "Order"), QStringLiteral("合约|买卖|开平|价格|数量|"));
    EXPECT_EQ(Stored("EntrustOrder", "Style"), QStringLiteral("1"));
    // The main window's colours, in the stored BGR order: red 255, dark green 32768.
    EXPECT_EQ(Stored("HoldProfitLose", "Profit"), QStringLiteral("255"));
    // Green 128 sits in the middle byte, so the number is 128 * 256 = 32768; red sits in the
    // lowest byte and stays 255.
    EXPECT_EQ(Stored("HoldProfitLose", "Lose"), QStringLiteral("32768"));
}

TEST_F(EntrustConfigDialog, ATimeStaysOnlyAsAValidHourAndMinuteWhenTheEditIsLeft) {
    WriteFile("[Quotation]\r\n");
    auto dialog = Open();
    TurnTo(*dialog, 4);
    // The hour needs two digits and a colon must follow, so 9:00 and 0900 are dropped, while 24:00
    // and 09:60 are out of range. A leading space is removed and the rest kept.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"9:00", ""},       {"09:60", ""},       {"24:00", ""}, {"0900", ""},
                 {"09:05", "09:05"}, {" 23:59", "23:59"}, {"ab:cd", ""}, {"1:2:3", ""}};
    QLineEdit* edit = Edit(*dialog, "ZZOT");
    for (const auto& c : cases) {
        edit->setFocus();
        // Typing replaces the text left by the case before. A rejected entry leaves the edit empty
        // and does not bring back the earlier time: ab:cd after 23:59 gives an empty text.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Tab); // leaving the edit
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
}

TEST_F(EntrustConfigDialog, LockMinutesOfZeroOrNothingAreStoredAsOne) {
    for (const char* typed : {"0", "", "x"}) {
        WriteFile("[Param]\r\nAutoLockTime=30\r\n");
        auto dialog = Open();
        QLineEdit* minutes = Edit(*dialog, "AutoLockTime");
        EXPECT_EQ(minutes->text(), QStringLiteral("30"));
        minutes->setFocus();
        minutes->selectAll();
        // The empty case types no key at all, so without this the selected 30 would stay in the
        // edit and be stored.
        QTest::keyClick(minutes, Qt::Key_Backspace);
        QTest::keyClicks(minutes, QString::fromLatin1(typed));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        EXPECT_EQ(Stored("Param", "AutoLockTime"), QStringLiteral("1")) << typed;
    }
}

TEST_F(EntrustConfigDialog, ShortcutContractsAndVarietiesExcludeEachOther) {
    // A file with both options on breaks the rule that at most one is set. The dialog keeps
    // UseHexlune and clears UseQuickMode.
    WriteFile("[Param]\r\nUseHexlune=1\r\nUseQuickMode=1\r\n");
    auto dialog = Open();
    QCheckBox* contracts = Box(*dialog, "UseHexlune");
    QCheckBox* varieties = Box(*dialog, "UseQuickMode");
    EXPECT_TRUE(contracts->isChecked());
    EXPECT_FALSE(varieties->isChecked());
    // The correction reaches the file while the dialog is still open, before OK or Cancel is
    // pressed.
    EXPECT_EQ(Stored("Param", "UseQuickMode"), QStringLiteral("0")) << "corrected at once";
    Tick(varieties);
    EXPECT_TRUE(varieties->isChecked());
    EXPECT_FALSE(contracts->isChecked());
    Tick(contracts);
    EXPECT_TRUE(contracts->isChecked());
    EXPECT_FALSE(varieties->isChecked());
}

TEST_F(EntrustConfigDialog, CancelLeavesTheFileAsItWasExceptTheTwoCorrections) {
    WriteFile("[Param]\r\nUseHexlune=1\r\nUseQuickMode=1\r\nConfirmEntrust=0\r\n");
    EntrustConfigContext context;
    // Opening with this set puts ShowLevelPrice=1 into the file. Together with UseQuickMode going
    // to 0, it is what remains after Cancel; the tick on ConfirmEntrust is thrown away and its 0
    // stays.
    context.levelPriceShown = true;
    {
        auto dialog = Open(context);
        Tick(Box(*dialog, "ConfirmEntrust"));
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), 2);
    }
    EXPECT_EQ(FileBytes(),
              QByteArray("[Param]\r\nUseHexlune=1\r\nUseQuickMode=0\r\nConfirmEntrust=0\r\n"
                         "ShowLevelPrice=1\r\n"));
}

TEST_F(EntrustConfigDialog, TheFieldOrderMovesWithTheButtonsAndIsStoredInChinese) {
    WriteFile("[EntrustOrder]\r\nOrder=买卖|合约|开平|价格|数量|\r\n");
    auto dialog = Open();
    TurnTo(*dialog, 1);
    QListWidget* list = dialog->lstEntrustOrder;
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("买卖"));
    // Nothing moves without a selection or past either end.
    QTest::mouseClick(dialog->btnUp, Qt::LeftButton);
    // Selects the last name, 数量, in row 4. Down has no effect there, and two presses of Up take it
    // to row 3 and then row 2, in front of 开平 and 价格.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(4)).center());
    QTest::mouseClick(dialog->btnDown, Qt::LeftButton);
    QTest::mouseClick(dialog->btnUp, Qt::LeftButton);
    QTest::mouseClick(dialog->btnUp, Qt::LeftButton);
    EXPECT_EQ(list->currentRow(), 2) << "the moved name stays selected";
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    // The stored text has a bar after each name, the last one included.
    EXPECT_EQ(Stored("EntrustOrder", "Order"), QStringLiteral("买卖|合约|数量|开平|价格|"));

    // A second dialog starts from the order just stored, so the default button has something to
    // undo.
    auto again = Open();
    TurnTo(*again, 1);
    QTest::mouseClick(again->btnDefaultOrder, Qt::LeftButton);
    QTest::mouseClick(again->btnOK, Qt::LeftButton);
    EXPECT_EQ(Stored("EntrustOrder", "Order"), QStringLiteral("合约|买卖|开平|价格|数量|"));
}

TEST_F(EntrustConfigDialog, WithoutReverseButtonsTheirControlsAreHidden) {
    EntrustConfigContext context;
    context.reverseButtonsEnabled = false;
    auto dialog = Open(context);
    EXPECT_FALSE(dialog->control(QStringLiteral("DropOpenType"))->isVisibleTo(dialog.get()));
    EXPECT_FALSE(Box(*dialog, "DopOpenNeedConfirm")->isVisibleTo(dialog.get()));
    // This box stays visible, which shows that the setting hides its own controls and does not
    // empty the dialog.
    EXPECT_TRUE(Box(*dialog, "UsePreEntrust")->isVisibleTo(dialog.get()));
}

TEST_F(EntrustConfigDialog, LinkDropSoundsAndTheSoundSourceGoToSoundIniOnOkOnly) {
    WriteFile("[Param]\r\n");
    const QString account = folder.path() + QLatin1Char('/');
    // The manager asks this function for the account folder, and the path ends with a slash as in
    // the other calls that use it.
    TSoundManager sounds([account] { return account; }, {});
    {
        // The writer lives in an inner block and is gone before LoadSettings reads the same file.
        IniFile ini(TSoundManager::SoundIniPath(account));
        ini.writeString(QStringLiteral("TradeDisConnect"), QStringLiteral("Path"),
                        QStringLiteral("t.wav"));
        ini.writeInteger(QStringLiteral("HQDisConnect"), QStringLiteral("Delay"), 4);
        ini.writeString(QStringLiteral("AlarmSound"), QStringLiteral("Path"),
                        QStringLiteral("alarm.wav"));
    }
    sounds.LoadSettings();
    // Records plays and stops, so the test needs no sound device and can check which file was
    // asked for.
    ScopedService<SoundService, RecordingSoundService> player;
    const QString typedWave = QDir(folder.path()).filePath(QStringLiteral("new.wav"));
    // Creates an empty file, so that the path typed later names one that exists.
    QFile(typedWave).open(QIODevice::WriteOnly);
    // Cancel goes first because it must leave the file and the manager unchanged: the second pass
    // checks the same starting values again. The other way round, those checks would meet the
    // values stored by OK.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        const QByteArray before = [&] {
            QFile file(TSoundManager::SoundIniPath(account));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        EntrustConfigContext context;
        context.sounds = &sounds;
        auto dialog = Open(context);
        TurnTo(*dialog, 2);
        EXPECT_TRUE(dialog->chkDisConnectSound->isChecked());
        EXPECT_EQ(dialog->edtTradeDisConnect->text(), QStringLiteral("t.wav"));
        EXPECT_EQ(dialog->edtHQDisConnectDelay->text(), QStringLiteral("4"));
        EXPECT_TRUE(dialog->rbMultimedia->isChecked());

        // The box starts ticked, so this click switches the link drop sounds off.
        Tick(dialog->chkDisConnectSound);
        dialog->edtTradeDisConnect->setFocus();
        dialog->edtTradeDisConnect->selectAll();
        QTest::keyClicks(dialog->edtTradeDisConnect, typedWave);
        dialog->edtTradeDisConnectDelay->setFocus();
        dialog->edtTradeDisConnectDelay->selectAll();
        QTest::keyClicks(dialog->edtTradeDisConnectDelay, QStringLiteral("1x")); // not a number
        QTest::mouseClick(dialog->rbPCSpeaker, Qt::LeftButton, {},
                          QPoint(6, dialog->rbPCSpeaker->height() / 2));
        ASSERT_TRUE(dialog->rbPCSpeaker->isChecked());
        auto* play = dialog->findChild<QPushButton*>(QStringLiteral("btnPlayTradeDisConnect"));
        auto* stop = dialog->findChild<QPushButton*>(QStringLiteral("btnStopTradeDisConnect"));
        ASSERT_NE(play, nullptr);
        ASSERT_NE(stop, nullptr);
        // One player serves both passes, so the test looks at the increase and not at the totals.
        const std::size_t playedBefore = player->played().size();
        const int stopsBefore = player->stops();
        QTest::mouseClick(play, Qt::LeftButton);
        QTest::mouseClick(stop, Qt::LeftButton);
        ASSERT_EQ(player->played().size(), playedBefore + 1);
        // Play uses the path now in the edit, although nothing has been stored yet.
        EXPECT_EQ(player->played().back(), typedWave);
        EXPECT_EQ(player->stops(), stopsBefore + 1);

        QTest::mouseClick(accept ? dialog->btnOK : dialog->btnCancel, Qt::LeftButton);
        if (!accept) {
            EXPECT_EQ(dialog->result(), 2);
            QFile file(TSoundManager::SoundIniPath(account));
            EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
            // The manager in memory must be as untouched by Cancel as the file is.
            EXPECT_FALSE(sounds.PCSpeaker());
            continue;
        }
        EXPECT_EQ(dialog->result(), 1);
        // A new manager loads from disk, so the checks below can't be met by values that were only
        // changed in memory.
        TSoundManager reread([account] { return account; }, {});
        reread.LoadSettings();
        const ISoundManager::SlotSettings trade = reread.Settings(ISoundManager::TradeDisConnect);
        EXPECT_FALSE(trade.enabled);
        EXPECT_EQ(trade.path, typedWave);
        // The text 1x counts as 0; its leading digit is not taken as 1.
        EXPECT_EQ(trade.delay, 0);
        EXPECT_FALSE(reread.Settings(ISoundManager::HQDisConnect).enabled) << "one box for both";
        // The shared box changed whether this slot is on, but its delay was not edited and keeps
        // the 4 written at the start.
        EXPECT_EQ(reread.Settings(ISoundManager::HQDisConnect).delay, 4);
        EXPECT_TRUE(reread.Settings(ISoundManager::AlarmSound).enabled) << "not edited here";
        EXPECT_EQ(reread.Settings(ISoundManager::AlarmSound).path, QStringLiteral("alarm.wav"));
        EXPECT_TRUE(reread.PCSpeaker());
    }
}

} // namespace

namespace {

// At its opening size every page shows whole: none scrolls either way.
TEST_F(EntrustConfigDialog, EveryPageShowsWholeAtTheOpeningSize) {
    auto dialog = Open();
    int pages = 0;
    for (int page = 0; page < dialog->pgcConfig->count(); ++page) {
        // Pages that are not scroll areas, and pages whose tab is hidden, are passed over and not
        // counted.
        auto* scroll = qobject_cast<QScrollArea*>(dialog->pgcConfig->widget(page));
        if (scroll == nullptr || !dialog->pgcConfig->isTabVisible(page))
            continue;
        ++pages;
        TurnTo(*dialog, page);
        // Lets the layout of the page just turned to settle before its scroll bars are read.
        QApplication::processEvents();
        // A scroll bar with a maximum of 0 has nowhere to go, so the page fits in that direction.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << page;
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << page;
    }
    // Guards the loop: if the pages were all passed over, the checks inside it would never run and
    // the test would pass for nothing.
    EXPECT_EQ(pages, 5);
    EXPECT_GE(dialog->width(), 517);
    EXPECT_GE(dialog->height(), 392);
}

// The wheel over a list the user has not chosen leaves its value; a list with the focus
// turns with it.
TEST_F(EntrustConfigDialog, TheWheelTurnsOnlyAListThatHasTheFocus) {
    // Starts the list at index 1, so the turn has an entry to move to and a wrong move would show
    // as a changed index.
    WriteFile("[Param]\r\nWithDrawAllType=1\r\n");
    auto dialog = Open();
    TurnTo(*dialog, 5);
    auto* choice = qobject_cast<QComboBox*>(dialog->control(QStringLiteral("WithDrawAllType")));
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(choice->isVisible());
    // The turn is sent through the dialog at the list's centre, as a wheel over it would arrive,
    // and not straight to the list.
    const auto wheelOver = [&](int notches) {
        turnWheel(dialog.get(), choice->mapTo(dialog.get(), choice->rect().center()), notches);
    };
    wheelOver(-1);
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_FALSE(choice->hasFocus());
    // Reached with Tab, it takes the wheel.
    for (int press = 0; press < 100 && !choice->hasFocus(); ++press) {
        QWidget* focused = QApplication::focusWidget();
        // With no widget in focus, the key goes to the dialog itself.
        QTest::keyClick(focused ? focused : dialog.get(), Qt::Key_Tab);
    }
    ASSERT_TRUE(choice->hasFocus());
    wheelOver(-1);
    EXPECT_EQ(choice->currentIndex(), 2);
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(Stored("Param", "WithDrawAllType"), QStringLiteral("2"));
}

// Tab leads from a page's tab into its settings, as they stand below it, and the buttons
// under the pages come after them; the frame the settings scroll in takes no Tab of its own.
TEST_F(EntrustConfigDialog, TabGoesFromThePagesTabIntoItsSettingsThenToTheButtons) {
    auto dialog = Open();
    QTabBar* tabs = dialog->pgcConfig->tabBar();
    ASSERT_EQ(QApplication::focusWidget(), tabs);
    // Ctrl+Shift+Tab turns the pages backwards and lands on page 5. It leaves the tab bar as the
    // place from which the next Tab starts.
    QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialog->pgcConfig->currentIndex(), 5);
    QTest::keyClick(tabs, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Box(*dialog, "SHFirstCloseToday"));
    // Going back from the first setting leads straight to the tab, so the scroll frame takes no
    // stop in between. One more step back wraps round to Cancel, the end of the Tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), tabs);
    QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog->btnCancel);
}

// Space ticks the setting the keys are on and Enter there keeps it, as OK does.
TEST_F(EntrustConfigDialog, EnterOnATickedSettingKeepsTheSettings) {
    auto dialog = Open();
    TurnTo(*dialog, 5);
    QCheckBox* market = Box(*dialog, "MarketOrder");
    ASSERT_NE(market, nullptr);
    market->setFocus();
    QTest::keyClick(market, Qt::Key_Space);
    ASSERT_TRUE(market->isChecked());
    // Enter goes to the check box, not to the OK button, and still has to close the dialog and
    // store the settings.
    QTest::keyClick(market, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Stored("Param", "MarketOrder"), QStringLiteral("1"));
}

} // namespace
