/*
 * Drives MainMenus on a real QMainWindow and checks how its menus move into tool bar buttons, how
 * shortcuts fire and survive saving, and how the stay-on-top and language items act. The tests
 * hand MainMenus a RecordingMenusHost, trigger items by key, click or direct call, and compare
 * what the host recorded. BuildToolBarMenus has to run before a test uses the buttons' drop-downs,
 * since it moves the items there. The language tests change process-wide state, such as the
 * program folder and the switch services, and put it back at their end. The EnglishMenus fixture
 * checks the shortcut file again under translated captions.
 */
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AppPaths.h"
#include "DrawnMenuTexts.h"
#include "EventPump.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LanguageFolder.h"
#include "MainMenus.h"
#include "MenuClicks.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "uTranslation.h"

namespace {

// Records the calls MainMenus makes on its host, in order. Comparing whole vectors lets a test
// notice a repeated or unexpected command as well as a lost one.
class RecordingMenusHost : public IMainMenusHost {
public:
    void MenuCommand(const QString& itemName) override { commands.push_back(itemName); }
    void ApplyStayOnTop(bool onTop) override { onTopStates.push_back(onTop); }
    void ClearExitConfirmation() override { ++exitQuestionsCleared; }

    std::vector<QString> commands;
    std::vector<bool> onTopStates;
    int exitQuestionsCleared = 0;
};

// Lists the direct entries only: a submenu appears under its own name and its children are left
// out. The menu must not be null.
QStringList itemNames(const QMenu* menu) {
    QStringList names;
    for (const QAction* item : menu->actions())
        names << item->objectName();
    return names;
}

// Keys go where the user's keys go: to the control that has the focus.
void typeKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // With no focused widget the key goes to the window itself, which still lets its shortcuts see
    // it.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window, key, modifiers);
}

// The menu bar and the fast tool bar on the shown window, as the main window has them.
void showBars(QMainWindow& window, MainMenus& menus) {
    menus.BuildToolBarMenus();
    window.addToolBar(menus.tlbMenu());
    window.addToolBar(menus.tlbFast());
    window.show();
    // A failed ASSERT returns from this helper only; wrapping the call in ASSERT_NO_FATAL_FAILURE
    // makes the calling test stop too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// Keeps one entry for each action of the bar, in order. An action shown by something other than a
// QToolButton gives a null entry, so positions still match the bar's actions.
QList<QToolButton*> menuButtons(QToolBar* toolBar) {
    QList<QToolButton*> buttons;
    for (QAction* action : toolBar->actions())
        buttons << qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    return buttons;
}

// MainMenus holds on to the window and the host, so both are declared before it and are destroyed
// after it.
class MainMenusTest : public ::testing::Test {
protected:
    QMainWindow window;
    RecordingMenusHost host;
    MainMenus menus{&window, host};
};

TEST_F(MainMenusTest, ToolBarMenusMirrorTheMainMenu) {
    // The names are taken first because building the tool bar empties the menu bar's menus,
    // leaving nothing to compare with afterwards.
    std::vector<QStringList> before;
    for (QAction* top : menus.mmMain()->actions())
        before.push_back(itemNames(top->menu()));
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(before[0], (QStringList{"NNormalEntrust", "mniMiniEntrust", "mniNCombineTrade",
                                      "mniNCommEntrust", "mniNExit"}));
    EXPECT_EQ(before[3], (QStringList{"NShowPrice", "NShowInfoHint", "NShowStatus",
                                      "mniShowToolBar", "mniLanguages"}));

    menus.BuildToolBarMenus();

    const QList<QToolButton*> buttons = menuButtons(menus.tlbMenu());
    ASSERT_EQ(buttons.size(), 6);
    // Collects the expected action names in menu order, each with "act" in front: NLockScreen
    // becomes actNLockScreen. The children of mniLanguages are not in the list, so actlstMain must
    // not hold them either.
    QStringList actionNames;
    for (int i = 0; i < buttons.size(); ++i) {
        ASSERT_NE(buttons[i]->menu(), nullptr);
        EXPECT_EQ(itemNames(buttons[i]->menu()), before[i]) << i;
        EXPECT_EQ(buttons[i]->text(), menus.mmMain()->actions()[i]->text());
        EXPECT_TRUE(menus.mmMain()->actions()[i]->menu()->actions().isEmpty())
            << "moved, not copied";
        for (const QString& name : before[i])
            actionNames << QStringLiteral("act") + name;
    }
    QStringList listed;
    for (const QAction* action : menus.actlstMain())
        listed << action->objectName();
    EXPECT_EQ(listed, actionNames);

    // Both lists have the same order, so a position found in actionNames also serves for
    // actlstMain.
    const QAction* lock = menus.actlstMain()[actionNames.indexOf("actNLockScreen")];
    EXPECT_EQ(lock->text(), QStringLiteral("锁屏"));
    EXPECT_EQ(lock->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_TRUE(menus.item("NShowStatus")->isChecked());
    EXPECT_TRUE(menus.item("mniChinese")->isChecked());
    EXPECT_FALSE(menus.item("mniEnglish")->isChecked());

    // An action of the list runs its item's command.
    const_cast<QAction*>(menus.actlstMain()[actionNames.indexOf("actmniNAbout")])->trigger();
    EXPECT_EQ(host.commands, std::vector<QString>{"mniNAbout"});
}

TEST_F(MainMenusTest, ShortcutsOfHiddenAndClosedItemsFireOnce) {
    menus.BuildToolBarMenus();
    window.addToolBar(menus.tlbMenu());
    window.show();
    // Qt runs window shortcuts only in the active window, so the keys must wait until activation
    // has taken effect.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* command;
    };
    const Case cases[] = {
        {Qt::Key_F3, Qt::NoModifier, "mnuEntrust"}, // hidden item of pmMain
        {Qt::Key_Escape, Qt::NoModifier, "mniClearEntustInput"},
        {Qt::Key_L, Qt::ControlModifier, "NLockScreen"}, // item of a closed drop-down
        {Qt::Key_F1, Qt::NoModifier, "NHelp"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the comparison sees this key's command alone.
        host.commands.clear();
        typeKey(&window, static_cast<Qt::Key>(c.key), c.modifiers);
        // Exactly one entry is wanted. None would mean the key reached no action or was ambiguous
        // between two of them, and two would mean that an item and its copy both ran.
        EXPECT_EQ(host.commands, std::vector<QString>{c.command}) << c.command;
    }
    // Confirms that the F3 case really went through an item that is not visible.
    EXPECT_FALSE(menus.item("mnuEntrust")->isVisible());
}

TEST_F(MainMenusTest, HotKeyFileReplacesAndClearingRemovesShortcuts) {
    QTemporaryDir account;
    ASSERT_TRUE(account.isValid());
    menus.BuildToolBarMenus();
    // One item gains a key and another loses its own before saving, so the file has to carry both
    // kinds of change.
    menus.item("mniNAbout")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    menus.item("NLockScreen")->setShortcut(QKeySequence());
    menus.SaveMenuHotKeys(account.path());
    ASSERT_TRUE(QFile::exists(MainMenus::HotKeyFile(account.path())));

    menus.ClearMenuShortCuts();
    // Clearing must reach the items as well as the actions in actlstMain.
    EXPECT_TRUE(menus.item("NHelp")->shortcut().isEmpty());
    for (const QAction* action : menus.actlstMain())
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();

    // Loading gives three results: the new Ctrl+B returns, the untouched F1 returns, and the
    // removed key stays empty instead of falling back to Ctrl+L.
    menus.LoadMenuHotKeys(account.path());
    EXPECT_EQ(menus.item("mniNAbout")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(menus.item("NHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(menus.item("NLockScreen")->shortcut().isEmpty());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Pressing the key shows that the loaded shortcut works and is not merely stored on the item.
    typeKey(&window, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(host.commands, std::vector<QString>{"mniNAbout"});
}

TEST_F(MainMenusTest, StayOnTopTakesTheOppositeOfTheSendersMarkInAllThreeItems) {
    QAction* inPopup = menus.item("mniOnTop");
    ASSERT_TRUE(menus.pmMain()->actions().contains(inPopup));
    ASSERT_NO_FATAL_FAILURE(showBars(window, menus));
    // The window's pop-up, as its right click opens it; the item clicked in it.
    menus.pmMain()->popup(window.mapToGlobal(window.rect().center()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menus.pmMain()));
    // actionGeometry is in the pop-up's own coordinates, which is also what mouseClick expects for
    // that widget.
    QTest::mouseClick(menus.pmMain(), Qt::LeftButton, {},
                      menus.pmMain()->actionGeometry(inPopup).center());
    EXPECT_EQ(host.onTopStates, std::vector<bool>{true});
    for (const char* name : {"mniOnTop", "NOnTop", "mniNOnTop"})
        EXPECT_TRUE(menus.item(name)->isChecked()) << name;

    // Without a sender the current mark is still reversed: the click above left it ticked, so this
    // call reports false and unticks all three items.
    menus.mniOnTopClick(nullptr);
    EXPECT_EQ(host.onTopStates, (std::vector<bool>{true, false}));
    for (const char* name : {"mniOnTop", "NOnTop", "mniNOnTop"})
        EXPECT_FALSE(menus.item(name)->isChecked()) << name;
    // Stay-on-top reaches the host through ApplyStayOnTop and must not also arrive as a menu
    // command.
    EXPECT_TRUE(host.commands.empty());
}

// The open drop-down takes the pointer, and an X server tells the window nothing of where
// the pointer went when it closes (the button still counts it as over itself, set here as
// the server leaves it). Closed with the pointer off the button, the button is drawn as
// before it was pressed.
TEST_F(MainMenusTest, AMenuButtonIsDrawnUpOnceItsDropDownClosesWithThePointerElsewhere) {
    showBars(window, menus);
    window.resize(800, 600);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* button = menus.tlbMenu()->findChild<QToolButton*>(QStringLiteral("tbtnQueryMenu"));
    ASSERT_NE(button, nullptr);
    // In an 800 by 600 window this is the point (400, 560), well below the tool bars at the top.
    const QPoint away(window.width() / 2, window.height() - 40);
    QTest::mouseMove(&window, away);
    // The reference picture is taken before the first press, with the pointer off the button.
    const QImage up = button->grab().toImage();
    struct Case {
        const char* how;
        std::vector<Qt::Key> keys;
        std::vector<QString> commands;
    };
    // Esc closes the drop-down without a command. Down then Return picks its first entry, which
    // must report exactly one.
    const Case cases[] = {
        {"Esc", {Qt::Key_Escape}, {}},
        {"an item chosen", {Qt::Key_Down, Qt::Key_Return}, {QStringLiteral("NShowCodeBailInfo")}},
    };
    for (const Case& c : cases) {
        host.commands.clear();
        bool shown = false;
        // The press below does not return until the drop-down has closed, so the keys that close
        // it have to come from a timer running in the menu's own event loop.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Returning early leaves the timer running, so it looks again until this button's own
            // drop-down is exposed and can take keys.
            if (menu == nullptr || menu != button->menu() || menu->windowHandle() == nullptr ||
                !menu->windowHandle()->isExposed())
                return;
            // Stopped before any key is sent, so that events handled during the key clicks cannot
            // enter this function again.
            look.stop();
            shown = true;
            QCursor::setPos(window.mapToGlobal(away));
            button->setAttribute(Qt::WA_UnderMouse, true);
            for (const Qt::Key key : c.keys)
                QTest::keyClick(menu, key);
        });
        look.start(0);
        // The press's release went to the open menu, as the user's does.
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        look.stop();
        ASSERT_TRUE(shown) << c.how;
        ASSERT_TRUE(
            pumpEventsUntil([] { return QApplication::activePopupWidget() == nullptr; }, 2000))
            << c.how;
        // The condition is never true, so this simply runs the event loop for 50 ms, letting late
        // commands and repaints arrive before the checks.
        pumpEventsUntil([] { return false; }, 50);
        EXPECT_EQ(host.commands, c.commands) << c.how;
        EXPECT_EQ(button->grab().toImage(), up) << c.how;
        // Ends the press made on the button, so the next case starts with no mouse button held.
        QTest::mouseRelease(&window, Qt::LeftButton, {}, away);
    }
}

TEST_F(MainMenusTest, FastToolBarButtonsRunTheirItemsCommands) {
    const QStringList names{"btnNormalEntrust", "btnMiniEntrust", "btnCombineEntrust",
                            "btnCommEntrust"};
    QStringList found;
    for (QAction* button : menus.tlbFast()->actions()) {
        found << button->objectName();
        button->trigger();
    }
    // Names and commands are both compared in bar order, which pins each pairing:
    // btnCombineEntrust, the third button, must run mniNCombineTrade.
    EXPECT_EQ(found, names);
    EXPECT_EQ(host.commands, (std::vector<QString>{"NNormalEntrust", "mniMiniEntrust",
                                                   "mniNCombineTrade", "mniNCommEntrust"}));
}

TEST_F(MainMenusTest, TheDropDownAndTheButtonsHintShowAKeyAsTheShortcutEditorDoes) {
    showBars(window, menus);
    QAction* item = menus.item(QStringLiteral("mniMiniEntrust"));
    const QAction* button = menus.tlbFast()->findChild<QAction*>(QStringLiteral("btnMiniEntrust"));
    ASSERT_TRUE(item && button);
    const auto* menuButton =
        menus.tlbMenu()->findChild<QToolButton*>(QStringLiteral("tbtnEntrustMenu"));
    QMenu* menu = menuButton ? menuButton->menu() : nullptr;
    ASSERT_NE(menu, nullptr);
    const QString caption = item->text();
    // Qt itself would write the first case as Ctrl+Shift+M. Expecting Shift in front shows that
    // the text is not left to Qt's own order; the last case has one modifier and reads the same
    // either way.
    const struct {
        QKeySequence keys;
        const char* shown;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), "Shift+Ctrl+M"},
        {QKeySequence(Qt::ALT | Qt::CTRL | Qt::SHIFT | Qt::Key_7), "Shift+Ctrl+Alt+7"},
        {QKeySequence(Qt::CTRL | Qt::Key_M), "Ctrl+M"},
    };
    for (const auto& c : cases) {
        // The bars are already shown, so the drop-down and the hint must follow a shortcut changed
        // later, without being built again.
        item->setShortcut(c.keys);
        const QString shown = QString::fromLatin1(c.shown);
        EXPECT_TRUE(DrawnMenuTexts::of(*menu).contains(caption + QLatin1Char('\t') + shown))
            << c.shown << ": " << DrawnMenuTexts::of(*menu).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(button->toolTip(), QStringLiteral("迷你委托 (%1)").arg(shown)) << c.shown;
    }
}

TEST_F(MainMenusTest, LanguageSwitchesOnlyToAnUntickedLanguageWithItsLibrary) {
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QString previousFolder = AppPaths::programFolder();
    AppPaths::setProgramFolder(program.path());
    int restarts = 0;
    // A counter takes the place of the restart, so an agreed switch can be checked while the test
    // goes on running.
    SetLanguageSwitchServices({[&] { ++restarts; }});
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    boxes->setDefaultAnswer(MessageResult::Yes);

    ASSERT_NO_FATAL_FAILURE(showBars(window, menus));
    const auto choose = [&](const char* name) {
        EXPECT_TRUE(MenuClicks::ChooseShown(window, *menus.tlbMenu(), menus.item(name)));
    };
    // Neither choice may bring up a question or move the tick.
    choose("mniChinese"); // ticked: the language in force
    choose("mniEnglish"); // no library
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_TRUE(menus.item("mniChinese")->isChecked());
    EXPECT_FALSE(menus.item("mniEnglish")->isChecked());

    ASSERT_TRUE(QDir(program.path()).mkpath("locales"));
    // An empty file is enough here: the switch goes through once a file of this name exists.
    QFile library(program.filePath("locales/Lunres1033.so"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.close();
    choose("mniEnglish");
    EXPECT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(restarts, 1);
    // The fallback is 0, so reading 1033 proves that the switch wrote the value.
    EXPECT_EQ(IniFile(program.filePath("Client.ini")).readInteger("Language", "LType", 0), 1033);
    EXPECT_TRUE(host.commands.empty());

    EXPECT_EQ(host.exitQuestionsCleared, 1) << "the agreed switch is not asked again";

    // The service refers to the local counter, so it has to be replaced before the test returns.
    SetLanguageSwitchServices({});
    AppPaths::setProgramFolder(previousFolder);
}

// Uses no fixture, because MainMenusTest would create its menus before the English setting is
// loaded, and the ticks are checked straight after construction.
TEST(MainMenusLanguage, TheLanguageInForceIsTickedAndChineseCanBeChosenBack) {
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QString previousFolder = AppPaths::programFolder();
    AppPaths::setProgramFolder(program.path());
    IniFile(program.filePath("Client.ini")).writeInteger("Language", "LType", 1033);
    LoadLanguageSetting();
    int restarts = 0;
    SetLanguageSwitchServices({[&] { ++restarts; }});
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    boxes->setDefaultAnswer(MessageResult::Yes);
    {
        QMainWindow window;
        RecordingMenusHost host;
        MainMenus menus{&window, host};
        EXPECT_TRUE(menus.item("mniEnglish")->isChecked());
        EXPECT_FALSE(menus.item("mniChinese")->isChecked());

        ASSERT_NO_FATAL_FAILURE(showBars(window, menus));
        EXPECT_TRUE(MenuClicks::ChooseShown(window, *menus.tlbMenu(), menus.item("mniEnglish")))
            << "the language in force";
        EXPECT_TRUE(boxes->shown().empty());
        // The program folder has no locales directory, yet this switch goes through: unlike
        // English, Chinese needs no library file.
        EXPECT_TRUE(MenuClicks::ChooseShown(window, *menus.tlbMenu(), menus.item("mniChinese")));
        EXPECT_EQ(boxes->shown().size(), 1u);
        EXPECT_EQ(restarts, 1);
        EXPECT_EQ(IniFile(program.filePath("Client.ini")).readInteger("Language", "LType", 0),
                  2052);
    }
    SetLanguageSwitchServices({});
    AppPaths::setProgramFolder(previousFolder);
    // Read again only after the folder is restored, so that later tests get the language of the
    // usual folder and not the one set here.
    LoadLanguageSetting();
}

} // namespace

namespace {

// Builds the menus in the English interface. They are held by pointer because they must be created
// after prepare has set the language, and members are constructed before SetUp runs.
class EnglishMenus : public LanguageFolder {
protected:
    void SetUp() override {
        prepare(1033, true);
        window.setObjectName(QStringLiteral("frmMain"));
        menus = std::make_unique<MainMenus>(&window, host);
        menus->BuildToolBarMenus();
        window.addToolBar(menus->tlbMenu());
        TransForm(&window, QStringLiteral("Velontra"));
        ASSERT_TRUE(account.isValid());
    }
    void TearDown() override {
        // The menus go first, while the language folder and the window they were built on still
        // exist.
        menus.reset();
        LanguageFolder::TearDown();
    }

    // A file that cannot be opened gives an empty array, which then fails the checks for expected
    // entries.
    QByteArray HotKeyFileBytes() const {
        QFile file(MainMenus::HotKeyFile(account.path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QMainWindow window;
    RecordingMenusHost host;
    std::unique_ptr<MainMenus> menus;
    QTemporaryDir account;
};

} // namespace

// A shortcut given in the Chinese interface still works after the switch to English, and
// one given in English is kept under the designed caption, so that it works back in
// Chinese: the shortcut file names items by their designed captions.
TEST_F(EnglishMenus, ShortcutsOfTheFileWorkInEitherLanguage) {
    // The caption shown is English by now, so the Chinese name in the file cannot match by
    // displayed text.
    ASSERT_EQ(menus->item("mniNPreService")->text(), QStringLiteral("&Booking"));
    QFile file(MainMenus::HotKeyFile(account.path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file declares gbk, so the UTF-8 literal is converted before it is written.
    file.write(QByteArray::fromStdString(
        GbkText::fromUtf8("<?xml version=\"1.0\" encoding=\"gbk\"?>\n<MenuShorCut version=\"1.0\">"
                          "<enum menuname=\"预约服务\" hotkeys=\"Ctrl+B\"/></MenuShorCut>\n")));
    // Closing writes out the buffered bytes before LoadMenuHotKeys reads the file.
    file.close();

    menus->LoadMenuHotKeys(account.path());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typeKey(&window, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(host.commands, std::vector<QString>{"mniNPreService"});

    // This key is given while the caption is English, yet the saved entry must carry the Chinese
    // caption, or it would be lost on switching back.
    menus->item("mniNAbout")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    menus->SaveMenuHotKeys(account.path());
    const QByteArray saved = HotKeyFileBytes();
    for (const char* entry : {"<enum menuname=\"预约服务\" hotkeys=\"Ctrl+B\" />",
                              "<enum menuname=\"关于\" hotkeys=\"Ctrl+J\" />"})
        EXPECT_TRUE(saved.contains(QByteArray::fromStdString(GbkText::fromUtf8(entry))))
            << GbkText::toUtf8(saved.toStdString());
    EXPECT_FALSE(saved.contains("Booking"));
}
