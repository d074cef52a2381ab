// Every window the user opens from the main window's menus, from the trade pages and at
// login, in each interface language on the laptop's 1366 x 768 screen: it lies on the
// screen, each shown control lies inside its parent (a panel that scrolls excepted) and
// each caption, list text and read-only field shows whole.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "EventPump.h"
#include "GridsWhole.h"
#include "PartsWhole.h"
#include "PeerLoginFixture.h"
#include "TradeQueryPages.h"

namespace {

// Runs `open`, and once a window that was not there before shows (a modal one runs its
// own loop), hands it to `work` and closes it as its user does; false when none showed.
// The login's messages, which a busy machine may show again late, are read and closed on
// the way unless they are the window looked for: taken for the item's, they left its modal
// dialog open for ever.
bool WithNewWindow(const std::function<void()>& open, const std::function<void(QWidget&)>& work,
                   bool messagesWanted = false) {
    std::set<const QWidget*> before;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            before.insert(top);
    bool done = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (done || before.count(top) || !top->isVisible() || qobject_cast<QMenu*>(top) ||
                top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup)
                continue;
            if (!messagesWanted && top->objectName() == QLatin1String("frmSysMsg")) {
                top->close();
                continue;
            }
            poll.stop();
            done = true;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            work(*top);
            // What the work left open closes as its user closes it.
            if (!top->isVisible())
                continue;
            if (auto* dialog = qobject_cast<QDialog*>(top))
                dialog->reject();
            top->close();
        }
    });
    poll.start(5);
    open();
    return pumpEventsUntil([&] { return done; });
}

// Chooses the appearance item of the grid's pop-up menu, opened at the point as a right
// click opens it.
void OpenAppearanceDialog(StringGrid& grid, const QPoint& at) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &request);
    QMenu* menu = nullptr;
    ASSERT_TRUE(pumpEventsUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr && menu->isVisible();
    }));
    QAction* item = menu->findChild<QAction*>(QStringLiteral("MenuStyleConfig"));
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The windows that open one of their own by a button: its editor of a new row.
struct InnerWindow {
    const char* item;
    const char* button;
};
constexpr InnerWindow kInnerWindows[] = {
    {"NPriceLink", "btnNew"}, {"minNAlarm", "btnAdd"}, {"mniSetProxy", "btnAdd"}};

class DialogsWholeWithPeer : public PeerLanguageTest {
protected:
    void SetUp() override {
        PeerLanguageTest::SetUp();
        if (HasFatalFailure())
            return;
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
        // The links the user's own company offers, as an installation ships them.
        QFile links(inProgram(QStringLiteral("CommonLink.csv")));
        ASSERT_TRUE(links.open(QIODevice::WriteOnly));
        links.write("Home,http://127.0.0.1/\r\n");
    }
    void ExpectWhole(const std::function<void()>& open, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(WithNewWindow(
            open,
            [&](QWidget& shown) {
                EXPECT_EQ(PartsWhole::cutParts(shown), std::vector<std::string>{})
                    << PartsWhole::nameOf(shown);
                // A window opened without a parent showed a blank icon in its title.
                EXPECT_FALSE(shown.windowIcon().isNull()) << PartsWhole::nameOf(shown);
                for (const InnerWindow& inner : kInnerWindows) {
                    if (std::string(inner.item) != what)
                        continue;
                    auto* button = shown.findChild<QAbstractButton*>(QLatin1String(inner.button));
                    ASSERT_NE(button, nullptr)
                        << inner.button << " in " << PartsWhole::nameOf(shown);
                    ExpectWhole([&] { QTest::mouseClick(button, Qt::LeftButton); }, inner.button);
                }
            },
            std::string(what) == "NShowSysMsg"))
            << what << " showed no window";
    }
};

// The menu items that open a window of their own; the others change the main window, run
// another program or end the session.
constexpr const char* kWindowItems[] = {
    "mniMiniEntrust",      "NShowCodeBailInfo", "mniNEntrustLog",   "NShowSysMsg",
    "mniNQueryHisData",    "NChangePass",       "NSelfPriceSelect", "NHexlune",
    "NQuickModel",         "mniNMenuHotKey",    "NEntrustConfig",   "NPriceLink",
    "mniNSetIdentityInfo", "mniNPreService",    "mniNPersonLink",   "minNAlarm",
    "mniAlarmQuery",       "mniNAbout",
};

// The login's messages window, once it shows, closed by its user. Its closing lets the
// start-up go on, which may show it once more: on a busy machine that came after the first
// menu item and was taken for its window.
void CloseLoginMessages(const TfrmMain& window) {
    QWidget* messages = nullptr;
    ASSERT_TRUE(pumpEventsUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmSysMsg") && top->isVisible())
                messages = top;
        return messages != nullptr;
    }));
    messages->close();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.StartupSteps().isEmpty(); }));
    QCoreApplication::processEvents();
    messages->close();
}

TEST_P(DialogsWholeWithPeer, EveryWindowOfTheMenusShowsWholeOnTheScreen) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    // The login's messages window closed, its item opens it anew.
    CloseLoginMessages(window);
    if (HasFatalFailure())
        return;
    for (const char* item : kWindowItems)
        ExpectWhole([&] { EXPECT_TRUE(ChooseMenuItem(window, item)) << item; }, item);
}

// The demo agent's own window of the menus: its client list, and the dialog that adds one.
TEST_P(DialogsWholeWithPeer, TheAgentsClientListShowsWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CloseLoginMessages(window);
    if (HasFatalFailure())
        return;
    ExpectWhole([&] { EXPECT_TRUE(ChooseMenuItem(window, "mniSetProxy")); }, "mniSetProxy");
}

// The position's row chosen on the hold page; the page's own windows open over it: the
// grid's appearance dialog from its pop-up menu and the confirmations of the position's
// tools.
TEST_P(DialogsWholeWithPeer, TheWindowsOfTheHoldPageShowWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));
    TradeQueryPages* pages = window.TradePages();
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(TradeQueryPages::PageQueryHold).center());
    StringGrid* grid = pages->TradeGrid(QStringLiteral("AdvGridQueryHold"));
    ASSERT_TRUE(pumpEventsUntil([&] {
        return RowHolding(*grid, "ContractCode", QStringLiteral("m2501")) > 0;
    })) << Diagnosis();
    const QModelIndex row =
        grid->model()->index(RowHolding(*grid, "ContractCode", QStringLiteral("m2501")) - 1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(row).center());

    ExpectWhole([&] { OpenAppearanceDialog(*grid, grid->visualRect(row).center()); },
                "frmGridStyleConfig");
    // The position's tools that ask before they send: each shown one, clicked.
    for (const char* tool : {"btnQuickDrop", "btnQuickDropOpen", "btnDropOpen", "btnLockHold"}) {
        auto* button = pages->findChild<QPushButton*>(QLatin1String(tool));
        ASSERT_NE(button, nullptr) << tool;
        if (button->isVisible())
            ExpectWhole([&] { QTest::mouseClick(button, Qt::LeftButton); }, tool);
    }
}

// The appearance dialog opened from the pop-up menu of each order page's grid lists every
// column title whole; the columns its user ticks there show with their titles whole.
TEST_P(DialogsWholeWithPeer, TheAppearanceDialogOfTheOrderPagesShowsWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));
    TradeQueryPages* pages = window.TradePages();
    QTabBar* tabs = pages->tabBar();
    const struct {
        int page;
        const char* grid;
    } shown[] = {{TradeQueryPages::PageEntrust, "AdvGridEntrust"},
                 {TradeQueryPages::PageQueryEntrust, "AdvGridQueryEntrust"}};
    for (const auto& each : shown) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(each.page).center());
        StringGrid* grid = pages->TradeGrid(QLatin1String(each.grid));
        ASSERT_TRUE(grid->isVisible()) << each.grid;
        SCOPED_TRACE(each.grid);
        EXPECT_TRUE(WithNewWindow(
            [&] { OpenAppearanceDialog(*grid, grid->viewport()->rect().center()); },
            [&](QWidget& shown) {
                EXPECT_EQ(PartsWhole::cutParts(shown), std::vector<std::string>{})
                    << PartsWhole::nameOf(shown);
                auto* fields = shown.findChild<QListWidget*>(QStringLiteral("chklstFiledSelect"));
                ASSERT_NE(fields, nullptr);
                for (int row = 0; row < fields->count(); ++row) {
                    QListWidgetItem* field = fields->item(row);
                    if (field->checkState() == Qt::Checked)
                        continue;
                    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {},
                                      fields->visualItemRect(field).center());
                    QTest::keyClick(fields, Qt::Key_Space);
                    EXPECT_EQ(field->checkState(), Qt::Checked) << field->text().toStdString();
                }
                QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("btnOK")),
                                  Qt::LeftButton);
            }));
        QCoreApplication::processEvents();
        EXPECT_EQ(GridsWhole::cutTitles(*grid), std::vector<std::string>{});
    }
}

// The lock, opened by its menu item, and opened again with the password.
TEST_P(DialogsWholeWithPeer, TheLockShowsWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    EXPECT_TRUE(WithNewWindow([&] { EXPECT_TRUE(ChooseMenuItem(window, "NLockScreen")); },
                              [](QWidget& lock) {
                                  EXPECT_EQ(PartsWhole::cutParts(lock), std::vector<std::string>{});
                                  auto* password =
                                      lock.findChild<QLineEdit*>(QStringLiteral("edtPassword"));
                                  ASSERT_NE(password, nullptr);
                                  QTest::keyClicks(password, QStringLiteral("111111"));
                                  QTest::keyClick(password, Qt::Key_Return);
                                  EXPECT_TRUE(pumpEventsUntil([&] { return !lock.isVisible(); }));
                              }));
}

// The login dialog and the windows its buttons open: the site settings, the site test and
// the screen keyboard.
TEST_P(DialogsWholeWithPeer, TheLoginAndItsWindowsShowWhole) {
    std::vector<std::string> seen;
    const auto checked = [&](const char* name) {
        return [&seen, name](QWidget& shown) {
            seen.emplace_back(name);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            EXPECT_EQ(PartsWhole::cutParts(shown), std::vector<std::string>{}) << name;
            if (auto* dialog = qobject_cast<QDialog*>(&shown))
                dialog->reject();
            else
                shown.close();
        };
    };
    DialogAnswerer sites(QStringLiteral("frmCommConfig"), checked("frmCommConfig"));
    DialogAnswerer test(QStringLiteral("frmTestSpeed"), checked("frmTestSpeed"));
    DialogAnswerer keys(QStringLiteral("frmKeyBoard"), checked("frmKeyBoard"));
    DialogAnswerer login(QStringLiteral("frmLogin"), [&](QWidget& dialog) {
        seen.emplace_back("frmLogin");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_EQ(PartsWhole::cutParts(dialog), std::vector<std::string>{});
        for (const char* button : {"btnCommConfig", "btnTestSpeed", "btnKeyboard"})
            QTest::mouseClick(dialog.findChild<QAbstractButton*>(QLatin1String(button)),
                              Qt::LeftButton);
        pumpEventsUntil([&] { return seen.size() == 4; });
        TypeLoginAndLogIn(dialog);
    });
    TfrmMain window;
    window.Start();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }, kStartUpLimitMs))
        << Diagnosis();
    EXPECT_EQ(seen, (std::vector<std::string>{"frmLogin", "frmCommConfig", "frmTestSpeed",
                                              "frmKeyBoard"}));
}

// The certificate dialog at the start-up, before its key password is typed.
TEST_P(DialogsWholeWithPeer, TheCertificateDialogShowsWhole) {
    certificate.Stop();
    int shown = 0;
    DialogAnswerer checked(QStringLiteral("frmCA"), [&](QWidget& dialog) {
        ++shown;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_EQ(PartsWhole::cutParts(dialog), std::vector<std::string>{});
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edtPass")),
                         QStringLiteral("123456"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    EXPECT_EQ(shown, 1);
}

// The demo agent's login shows the messages window, whole on the screen; so it does at the
// second login, over a window placed where the first one was left.
TEST_P(DialogsWholeWithPeer, TheMessagesWindowOpensOnTheScreenAtEachLogin) {
    for (int login = 1; login <= 2; ++login) {
        SCOPED_TRACE(login);
        TfrmMain window;
        QWidget* shown = nullptr;
        DialogAnswerer messages(QStringLiteral("frmSysMsg"),
                                [&](QWidget& dialog) { shown = &dialog; });
        ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
            << Diagnosis();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(pumpEventsUntil([&] { return shown != nullptr; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_EQ(PartsWhole::cutParts(*shown), std::vector<std::string>{});
        shown->close();
        // The user leaves the window at the screen's lower right, where the next login
        // places it.
        const QRect screen = window.screen()->availableGeometry();
        window.move(screen.right() - window.frameGeometry().width(),
                    screen.bottom() - window.frameGeometry().height());
        boxes->setDefaultAnswer(MessageResult::Yes);
        window.close();
        QCoreApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogsWholeWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
