// The main window's menu bar by the keyboard alone, after login, in each interface
// language: F10 opens the first menu and the arrows walk the bar, Alt alone marks the bar,
// English captions carry underlined letters that Alt reaches, and the tool buttons of the
// mini and general order windows answer their items' keys, which their hints name.
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "KeyStrokes.h"
#include "MnemonicText.h"
#include "PeerLoginFixture.h"
#include "StringGrid.h"

namespace {

using KeyStrokes::pressKey;

// The menu bar's buttons in their order, as the names of their main menus.
const char* const kMenus[] = {"EntrustMenu", "QueryMenu",   "ConfigMenu",
                              "ViewMenu",    "ServiceMenu", "HelpMenu"};

class MenuBarKeysWithPeer : public PeerLanguageTest {
protected:
    static QToolButton* Button(TfrmMain& window, const char* menu) {
        return window.Menus()->tlbMenu()->findChild<QToolButton*>(QStringLiteral("tbtn") +
                                                                  QLatin1String(menu));
    }
    static QMenu* OpenMenu() {
        pumpEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static std::string Name(const QWidget* widget) {
        return widget ? widget->objectName().toStdString() : std::string("nothing");
    }
    // The first item the menu shows.
    static QAction* FirstShown(QMenu& menu) {
        for (QAction* item : menu.actions())
            if (item->isVisible() && !item->isSeparator())
                return item;
        return nullptr;
    }
};

TEST_P(MenuBarKeysWithPeer, F10OpensTheFirstMenuTheArrowsWalkTheBarAndEscLeavesIt) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    QWidget* typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);

    pressKey(window, Qt::Key_F10);
    QMenu* open = OpenMenu();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open, Button(window, kMenus[0])->menu());
    EXPECT_EQ(open->activeAction(), window.Menus()->item(QStringLiteral("NNormalEntrust")));

    // Right walks every menu of the bar and comes round to the first; Left goes back.
    for (int step = 1; step <= static_cast<int>(std::size(kMenus)); ++step) {
        pressKey(window, Qt::Key_Right);
        const char* menu = kMenus[step % std::size(kMenus)];
        ASSERT_TRUE(pumpEventsUntil([&] {
            return QApplication::activePopupWidget() == Button(window, menu)->menu();
        })) << menu
            << " after " << Name(QApplication::activePopupWidget());
        EXPECT_EQ(OpenMenu()->activeAction(), FirstShown(*OpenMenu())) << menu;
    }
    pressKey(window, Qt::Key_Left);
    ASSERT_TRUE(pumpEventsUntil(
        [&] { return QApplication::activePopupWidget() == Button(window, "HelpMenu")->menu(); }));

    // Esc closes the menu back to its title on the bar, Esc again gives the keys back.
    pressKey(window, Qt::Key_Escape);
    ASSERT_TRUE(pumpEventsUntil([&] {
        return !QApplication::activePopupWidget() &&
               window.focusWidget() == Button(window, "HelpMenu");
    })) << Name(window.focusWidget());
    pressKey(window, Qt::Key_Escape);
    EXPECT_EQ(window.focusWidget(), typing) << Name(window.focusWidget());
}

TEST_P(MenuBarKeysWithPeer, AltAloneMarksTheBarAndEnterChoosesTheItemTheArrowsReach) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    QWidget* typing = QApplication::focusWidget();

    pressKey(window, Qt::Key_Alt);
    ASSERT_EQ(window.focusWidget(), Button(window, "EntrustMenu")) << Name(window.focusWidget());
    pressKey(window, Qt::Key_Right);
    ASSERT_EQ(window.focusWidget(), Button(window, "QueryMenu")) << Name(window.focusWidget());
    // Alt again leaves the bar; the keys are where they were.
    pressKey(window, Qt::Key_Alt);
    ASSERT_EQ(window.focusWidget(), typing) << Name(window.focusWidget());

    pressKey(window, Qt::Key_Alt);
    pressKey(window, Qt::Key_Right);
    pressKey(window, Qt::Key_Down);
    QMenu* queries = OpenMenu();
    ASSERT_EQ(queries, Button(window, "QueryMenu")->menu());
    ASSERT_EQ(queries->activeAction(), window.Menus()->item(QStringLiteral("NShowCodeBailInfo")));
    pressKey(window, Qt::Key_Return);
    QWidget* margins = nullptr;
    ASSERT_TRUE(pumpEventsUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmQueryBail") && top->isVisible())
                margins = top;
        return margins != nullptr;
    })) << "the margins window did not open";
    margins->close();
    // The bar has let the keys go back where they were.
    EXPECT_EQ(window.focusWidget(), typing) << Name(window.focusWidget());
}

TEST_P(MenuBarKeysWithPeer, EnglishCaptionsCarryTheirLettersAndNoOtherTextShowsTheMarks) {
    const bool english = GetParam() == LanguageId::English;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));

    // In English every title and every item has its own letter within its menu; Chinese
    // captions carry none.
    std::set<int> titleLetters;
    for (const char* menu : kMenus) {
        QToolButton* button = Button(window, menu);
        const QKeySequence letter = QKeySequence::mnemonic(button->text());
        EXPECT_EQ(letter.isEmpty(), !english) << button->text().toStdString();
        if (english) {
            EXPECT_TRUE(titleLetters.insert(letter[0].key()).second)
                << button->text().toStdString();
        }
        std::vector<QMenu*> menus{button->menu()};
        for (QAction* item : button->menu()->actions())
            if (item->menu() != nullptr)
                menus.push_back(item->menu());
        for (QMenu* shown : menus) {
            std::set<int> letters;
            for (QAction* item : shown->actions()) {
                if (item->isSeparator())
                    continue;
                const QKeySequence itemLetter = QKeySequence::mnemonic(item->text());
                EXPECT_EQ(itemLetter.isEmpty(), !english) << item->text().toStdString();
                if (english) {
                    EXPECT_TRUE(letters.insert(itemLetter[0].key()).second)
                        << item->text().toStdString();
                }
            }
        }
    }
    if (!english)
        return;

    // Alt with the title's letter opens its menu, the item's letter chooses: the shortcut
    // editor lists the menus and their commands without the marks.
    QStringList listed;
    const bool shown = WithWindowShown(
        "frmSetMenuHotKey",
        [&] {
            pressKey(window, Qt::Key_S, Qt::AltModifier);
            ASSERT_EQ(OpenMenu(), Button(window, "ConfigMenu")->menu());
            pressKey(window, Qt::Key_M);
        },
        [&](QWidget& editor) {
            auto* menus = editor.findChild<QListWidget*>(QStringLiteral("lstMenuList"));
            auto* commands = editor.findChild<StringGrid*>(QStringLiteral("AdvGridShortCut"));
            ASSERT_TRUE(menus && commands);
            for (int row = 0; row < menus->count(); ++row)
                listed << menus->item(row)->text();
            for (int row = 1; row < commands->rowCount(); ++row)
                listed << commands->cell(0, row);
        });
    ASSERT_TRUE(shown) << "the shortcut editor did not open";
    ASSERT_TRUE(listed.contains(QStringLiteral("Orders"))) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Normal order"))) << listed.join(u'|').toStdString();
    for (const QString& text : listed)
        EXPECT_FALSE(text.contains(u'&')) << text.toStdString();
}

TEST_P(MenuBarKeysWithPeer, TheMiniAndGeneralOrderButtonsAnswerTheKeysTheirHintsName) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    QToolBar* fast = window.Menus()->tlbFast();
    QAction* mini = fast->findChild<QAction*>(QStringLiteral("btnMiniEntrust"));
    QAction* general = fast->findChild<QAction*>(QStringLiteral("btnCommEntrust"));
    ASSERT_TRUE(mini && general);
    ASSERT_TRUE(general->isVisible());
    for (QAction* button : {mini, general}) {
        const QKeySequence key = window.Menus()
                                     ->item(button == mini ? QStringLiteral("mniMiniEntrust")
                                                           : QStringLiteral("mniNCommEntrust"))
                                     ->shortcut();
        ASSERT_FALSE(key.isEmpty()) << button->objectName().toStdString();
        const QString hint =
            ToolBarButton(window, button->objectName().toLatin1().constData())->toolTip();
        EXPECT_TRUE(hint.contains(MnemonicText::plain(button->text()))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(key.toString(QKeySequence::NativeText))) << hint.toStdString();
    }

    // The mini window's key opens it, as its button does.
    ASSERT_TRUE(WithWindowShown(
        "frmMiniEntrust", [&] { pressKey(window, Qt::Key_M, Qt::ControlModifier); },
        [](QWidget&) {}))
        << "the mini order window did not open";
    pumpEventsUntil([&] { return window.isVisible(); });

    // The general order window's key puts it in the order panel's place.
    pressKey(window, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(pumpEventsUntil([&] {
        return window.Menus()->item(QStringLiteral("mniNCommEntrust"))->isChecked();
    })) << "the general order window did not load";
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuBarKeysWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
