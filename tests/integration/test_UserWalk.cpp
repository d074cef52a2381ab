#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "GridStyles.h"
#include "MainMenus.h"
#include "MenuClicks.h"
#include "PeerLoginFixture.h"
#include "QuotePages.h"
#include "RecordingShellService.h"
#include "ScopedService.h"
#include "ShellService.h"
#include "StringGrid.h"
#include "THtmlHelp.h"
#include "TPasswordEdit.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

// The user's path through the main window at the program's defaults: a fresh account
// folder, the window at its own size, logged in against the test peer. Every menu is
// opened by a click on the menu bar as it shows, every item by a click in its menu;
// the grids show their headers and values whole, and look the same at the next login.
namespace {

using namespace std::chrono_literals;

// What follows a menu item's click.
enum class Follows {
    Modal,   // a dialog of that name runs modally; it is cancelled
    Unlock,  // the lock window; it is opened with the trading password
    Window,  // a window of that name shows without waiting; it is closed again
    Docked,  // a plug-in's window of that name shows inside the main window
    Request, // the peer receives the function
    Toggle,  // the named part of the window hides; the item's second click shows it again
    Box,     // a message box with that text; it is answered No
    Shell,   // the shell opens the named program
    Help,    // the help file opens
    Nothing, // the interface language stays (no English library in the program folder)
    Hidden,  // the item is not offered at the defaults
};

struct MenuStep {
    const char* menu; // the main menu item behind the menu bar's button
    const char* item;
    Follows follows;
    const char* what = "";
    int function = 0;
};

const MenuStep kWalk[] = {
    {"mniEntrustMenu", "NNormalEntrust", Follows::Request, "", 1504},
    {"mniEntrustMenu", "mniMiniEntrust", Follows::Modal, "frmMiniEntrust"},
    {"mniEntrustMenu", "mniNCombineTrade", Follows::Docked, "frmCombinEntrust"},
    {"mniEntrustMenu", "mniNCommEntrust", Follows::Docked, "frmCommTrade"},
    {"mniEntrustMenu", "mniNExit", Follows::Box, "程序还在运行,您确认要退出吗?"},
    {"mniQueryMenu", "NShowCodeBailInfo", Follows::Window, "frmQueryBail"},
    {"mniQueryMenu", "mniNEntrustLog", Follows::Window, "frmLogView"},
    {"mniQueryMenu", "NShowSysMsg", Follows::Window, "frmSysMsg"},
    {"mniQueryMenu", "mniNQueryHisData", Follows::Modal, "frmQueryHisdata"},
    {"mniConfigMenu", "NLockScreen", Follows::Unlock, "frmLock"},
    {"mniConfigMenu", "NChangePass", Follows::Modal, "frmChangePass"},
    {"mniConfigMenu", "NSelfPriceSelect", Follows::Modal, "frmSelfPriceSelect"},
    {"mniConfigMenu", "mniNSelfArbiPriceSelect", Follows::Modal, "frmSelfPriceSelect"},
    {"mniConfigMenu", "NSelfExchPriceSelect", Follows::Hidden},
    {"mniConfigMenu", "NHexlune", Follows::Modal, "frmSetHexlune"},
    {"mniConfigMenu", "NQuickModel", Follows::Modal, "frmSetHexlune"},
    {"mniConfigMenu", "mniNMenuHotKey", Follows::Modal, "frmSetMenuHotKey"},
    {"mniConfigMenu", "mniSetProxy", Follows::Modal, "frmSetProxy"},
    {"mniConfigMenu", "NEntrustConfig", Follows::Modal, "frmEntrustConfig"},
    {"mniConfigMenu", "NPriceLink", Follows::Modal, "frmPriceLink"},
    {"mniViewMenu", "NShowPrice", Follows::Toggle, "pgcPrice"},
    {"mniViewMenu", "NShowInfoHint", Follows::Toggle, "pnlEntrustBackInfo"},
    {"mniViewMenu", "NShowStatus", Follows::Toggle, "pnlBottom"},
    {"mniViewMenu", "mniShowToolBar", Follows::Toggle, "tlbFast"},
    {"mniViewMenu", "mniChinese", Follows::Nothing},
    {"mniViewMenu", "mniEnglish", Follows::Nothing},
    {"mniServiceMenu", "mniNSetIdentityInfo", Follows::Window, "frmSetIdentityInfo"},
    {"mniServiceMenu", "mniNPreService", Follows::Modal, "frmPreService"},
    {"mniServiceMenu", "mniNPersonLink", Follows::Modal, "frmCommonLink"},
    {"mniServiceMenu", "minNAlarm", Follows::Modal, "frmAlarm"},
    {"mniServiceMenu", "mniAlarmQuery", Follows::Window, "frmAlarmQuery"},
    {"mniHelpMenu", "NUpdate", Follows::Shell, "Refnolt.exe"},
    {"mniHelpMenu", "NHelp", Follows::Help, "help.chm"},
    {"mniHelpMenu", "mniNAbout", Follows::Modal, "frmAbout"},
};

QWidget* ShownTopLevel(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return window;
    return nullptr;
}

// A part of the window is out of the user's sight when hidden or squeezed to nothing.
bool InSight(const QWidget* widget) {
    return widget != nullptr && widget->isVisible() && widget->height() > 0;
}

// What a grid shows as the user reads it, to compare two logins.
struct GridLook {
    QString headerFamily;
    int headerPixels = 0;
    QString cellFamily;
    int cellPixels = 0;
    int rowHeight = 0;
    int headerHeight = 0;
    std::vector<int> widths;

    bool operator==(const GridLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GridLook& look) {
    out << look.headerFamily.toStdString() << " " << look.headerPixels << "px, "
        << look.cellFamily.toStdString() << " " << look.cellPixels << "px, rows " << look.rowHeight
        << ", header " << look.headerHeight << ", widths";
    for (int width : look.widths)
        out << " " << width;
    return out;
}

GridLook LookOf(const StringGrid& grid) {
    GridLook look;
    const QFontInfo header(grid.horizontalHeader()->font());
    look.headerFamily = header.family();
    look.headerPixels = header.pixelSize();
    const QFontInfo cell(grid.columnCount() > 0 && grid.column(0).font ? *grid.column(0).font
                                                                       : grid.font());
    look.cellFamily = cell.family();
    look.cellPixels = cell.pixelSize();
    look.rowHeight = grid.verticalHeader()->defaultSectionSize();
    look.headerHeight = grid.horizontalHeader()->height();
    for (int column = 0; column < grid.columnCount(); ++column)
        look.widths.push_back(grid.columnWidthOf(column));
    return look;
}

// The texts a shown column cuts: its header when the header section leaves it less room
// than the text needs, and each cell text wider than the cell leaves for it.
std::vector<std::string> CutTexts(const StringGrid& grid) {
    std::vector<std::string> cut;
    const QHeaderView* header = grid.horizontalHeader();
    const QFontMetrics headerMetrics(header->font());
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A cell leaves its width less the line between the cells and the margins either side.
    const int cellMargins =
        1 + 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    for (int column = 0; column < grid.columnCount(); ++column) {
        const int width = grid.columnWidthOf(column);
        const QString title = grid.headerText(column);
        if (width <= 0 || title.isEmpty())
            continue;
        const std::string where =
            grid.objectName().toStdString() + "." + grid.column(column).name.toStdString();
        if (headerMetrics.horizontalAdvance(title) + 2 * headerMargin > width)
            cut.push_back(where + " header \"" + title.toStdString() + "\" in " +
                          std::to_string(width));
        const QFontMetrics cellMetrics(grid.column(column).font ? *grid.column(column).font
                                                                : grid.font());
        for (int row = 1; row < grid.rowCount(); ++row) {
            const QString text = grid.cell(column, row);
            if (!text.isEmpty() && cellMetrics.horizontalAdvance(text) >= width - cellMargins)
                cut.push_back(where + " \"" + text.toStdString() + "\" in " +
                              std::to_string(width));
        }
    }
    return cut;
}

int RowsWithText(const StringGrid& grid) {
    int rows = 0;
    for (int row = 1; row < grid.rowCount(); ++row)
        rows += grid.cell(0, row).trimmed().isEmpty() ? 0 : 1;
    return rows;
}

class UserWalk : public PeerLoginTest {
protected:
    void SetUp() override {
        PeerLoginTest::SetUp();
        ASSERT_TRUE(BindEntrustPlugins());
        // The links the user's own company offers, as an installation ships them.
        QFile links(inProgram(QStringLiteral("CommonLink.csv")));
        ASSERT_TRUE(links.open(QIODevice::WriteOnly));
        links.write("Home,http://127.0.0.1/\r\n");
        THtmlHelp::setViewer([this](const QString& file, const QString&) {
            helped << file;
            return true;
        });
        // Every dialog that runs modally during the walk is noted and cancelled, except
        // the lock window, which is opened with the trading password.
        QObject::connect(&modalPoll, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!walking || modal == nullptr || !modal->isVisible())
                return;
            modalPoll.stop();
            modals << modal->objectName();
            if (modal->objectName() == u"frmLock") {
                QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("edtPassword")),
                                 QStringLiteral("111111"));
                QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("btnOK")),
                                  Qt::LeftButton);
            }
            if (modal->isVisible())
                QTest::keyClick(modal, Qt::Key_Escape);
            if (modal->isVisible())
                modal->reject();
            modalPoll.start();
        });
        modalPoll.start(5);
    }
    void TearDown() override {
        THtmlHelp::setViewer({});
        PeerLoginTest::TearDown();
    }

    // Opens the menu behind the menu bar's button as the user does; `inMenu` runs while the
    // menu is open. False when the button is not where the user can click it.
    bool OpenMenu(TfrmMain& window, const QString& menu,
                  const std::function<void(QMenu&)>& inMenu) {
        return MenuClicks::OpenMenu(window, *window.Menus()->tlbMenu(), menu, inMenu, &seenPopup);
    }
    static bool ClickItem(QMenu& menu, QAction* item) { return MenuClicks::ClickItem(menu, item); }

    // One step of the walk; the failures name the step.
    void Walk(TfrmMain& window, const MenuStep& step) {
        SCOPED_TRACE(std::string(step.menu) + " / " + step.item);
        const QString item = QString::fromLatin1(step.item);
        QAction* action = window.Menus()->item(item);
        ASSERT_NE(action, nullptr);
        const std::size_t requestsBefore = peer->Received().size();
        const std::size_t boxesBefore = boxes->shown().size();
        const int modalsBefore = modals.size();
        const QString what = QString::fromUtf8(step.what);
        QWidget* toggled = window.findChild<QWidget*>(what);
        if (step.follows == Follows::Box)
            boxes->queueAnswer(MessageResult::No);
        bool clicked = false;
        const bool opened = OpenMenu(window, QString::fromLatin1(step.menu),
                                     [&](QMenu& menu) { clicked = ClickItem(menu, action); });
        ASSERT_TRUE(opened) << "the menu opens from the menu bar";
        if (step.follows == Follows::Hidden) {
            EXPECT_FALSE(clicked) << "not offered at the defaults";
            return;
        }
        ASSERT_TRUE(clicked) << "the item shows in its menu";
        switch (step.follows) {
        case Follows::Modal:
        case Follows::Unlock:
            // A window opened without a loop of its own is answered after the click.
            EXPECT_TRUE(pumpEventsUntil(
                [&] { return modals.size() > modalsBefore && window.isVisible(); }));
            EXPECT_EQ(modals.mid(modalsBefore), QStringList{what});
            break;
        case Follows::Window: {
            QWidget* shown = nullptr;
            EXPECT_TRUE(pumpEventsUntil([&] { return (shown = ShownTopLevel(what)) != nullptr; }));
            if (shown)
                shown->close();
            break;
        }
        case Follows::Docked:
            EXPECT_TRUE(pumpEventsUntil([&] {
                auto* docked = window.findChild<QWidget*>(what);
                return docked != nullptr && docked->isVisible();
            }));
            EXPECT_TRUE(action->isChecked());
            break;
        case Follows::Request:
            EXPECT_TRUE(pumpEventsUntil([&] {
                const auto received = peer->Received();
                for (std::size_t i = requestsBefore; i < received.size(); ++i)
                    if (received[i].functionNo == step.function)
                        return true;
                return false;
            }));
            break;
        case Follows::Toggle: {
            ASSERT_NE(toggled, nullptr);
            EXPECT_FALSE(InSight(toggled));
            EXPECT_FALSE(action->isChecked());
            bool again = false;
            EXPECT_TRUE(OpenMenu(window, QString::fromLatin1(step.menu),
                                 [&](QMenu& menu) { again = ClickItem(menu, action); }));
            EXPECT_TRUE(again);
            EXPECT_TRUE(pumpEventsUntil([&] { return InSight(toggled); }, 2000));
            EXPECT_TRUE(action->isChecked());
            break;
        }
        case Follows::Box: {
            const auto shown = boxes->shown();
            ASSERT_EQ(shown.size(), boxesBefore + 1);
            EXPECT_EQ(shown.back().text, what);
            EXPECT_TRUE(window.isVisible()) << "answered No, the program goes on";
            break;
        }
        case Follows::Shell: {
            const auto opened = shell->opened();
            ASSERT_FALSE(opened.empty());
            EXPECT_TRUE(opened.back().target.endsWith(what));
            break;
        }
        case Follows::Help:
            ASSERT_FALSE(helped.isEmpty());
            EXPECT_TRUE(helped.back().endsWith(what));
            break;
        case Follows::Nothing:
            EXPECT_TRUE(window.Menus()->item(QStringLiteral("mniChinese"))->isChecked());
            EXPECT_FALSE(window.Menus()->item(QStringLiteral("mniEnglish"))->isChecked());
            EXPECT_TRUE(window.isVisible());
            break;
        case Follows::Hidden:
            break;
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    // Every trade page the user turns to by its tab fills its grid.
    void ShowTradePages(TfrmMain& window) {
        TradeQueryPages* pages = window.TradePages();
        QTabBar* tabs = pages->tabBar();
        const struct {
            int page;
            const char* grid;
        } filled[] = {{TradeQueryPages::PageQueryEntrust, "AdvGridQueryEntrust"},
                      {TradeQueryPages::PageQueryBusiness, "AdvGridQueryBusin"},
                      {TradeQueryPages::PageQueryHold, "AdvGridQueryHold"},
                      {TradeQueryPages::PageEntrust, "AdvGridEntrust"}};
        for (const auto& page : filled) {
            SCOPED_TRACE(page.grid);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page.page).center());
            ASSERT_EQ(pages->currentIndex(), page.page);
            const StringGrid* grid = pages->TradeGrid(QString::fromLatin1(page.grid));
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(pumpEventsUntil([&] { return RowsWithText(*grid) > 0; })) << Diagnosis();
        }
    }

    std::map<QString, GridLook> Looks(const TfrmMain& window) const {
        std::map<QString, GridLook> looks;
        for (int index = 0;; ++index) {
            const StringGrid* grid = window.Styles().GridByIndex(index);
            if (grid == nullptr)
                break;
            looks[grid->objectName()] = LookOf(*grid);
        }
        return looks;
    }

    ScopedService<ShellService, RecordingShellService> shell;
    QStringList helped;
    QStringList modals;
    QTimer modalPoll;
    bool walking = false; // the start-up's own dialogs are the fixture's
    QString seenPopup;
};

TEST_F(UserWalk, EveryMenuOpensByAClickOnTheMenuBarAndShowsItsItemsKeys) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const struct {
        const char* menu;
        const char* item; // an item with a key, "" for none
        const char* key;
    } menus[] = {{"mniEntrustMenu", "", ""},
                 {"mniQueryMenu", "", ""},
                 {"mniConfigMenu", "NLockScreen", "Ctrl+L"},
                 {"mniViewMenu", "", ""},
                 {"mniServiceMenu", "", ""},
                 {"mniHelpMenu", "NHelp", "F1"}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        QStringList items;
        EXPECT_TRUE(
            OpenMenu(window, QString::fromLatin1(m.menu),
                     [&](QMenu& menu) {
                         for (QAction* action : menu.actions())
                             if (action->isVisible() && !menu.actionGeometry(action).isEmpty())
                                 items << action->objectName();
                         if (*m.item == 0)
                             return;
                         QAction* keyed = window.Menus()->item(QString::fromLatin1(m.item));
                         ASSERT_NE(keyed, nullptr);
                         EXPECT_EQ(keyed->shortcut(), QKeySequence(QString::fromLatin1(m.key)));
                         // The menu names the key beside the item.
                         EXPECT_TRUE(keyed->isShortcutVisibleInContextMenu());
                     }))
            << "the menu opens from the menu bar; shown: " << seenPopup.toStdString();
        EXPECT_FALSE(items.isEmpty());
    }

    // The order page's pop-up names Del beside 撤单.
    TradeQueryPages* pages = window.TradePages();
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                      pages->tabBar()->tabRect(TradeQueryPages::PageEntrust).center());
    StringGrid* grid = pages->TradeGrid(QStringLiteral("AdvGridEntrust"));
    ASSERT_NE(grid, nullptr);
    const QPoint at = grid->viewport()->rect().center();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &request);
    QMenu* popup = pages->pmTrade();
    ASSERT_TRUE(pumpEventsUntil([&] { return popup->isVisible(); }));
    QAction* withdraw = popup->findChild<QAction*>(QStringLiteral("NWithDraw"));
    ASSERT_NE(withdraw, nullptr);
    EXPECT_EQ(withdraw->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(withdraw->isShortcutVisibleInContextMenu());
    popup->close();
}

TEST_F(UserWalk, EveryMenuAndItemOpensByMouseAndTheGridsShowTheirTextsWhole) {
    std::map<QString, GridLook> firstLook;
    {
        TfrmMain window;
        ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
        ASSERT_TRUE(window.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(pumpEventsUntil([&] { return RowsWithText(window.Quotes()->Grid(1)) > 0; }));

        ShowTradePages(window);
        for (int index = 0; window.Styles().GridByIndex(index) != nullptr; ++index) {
            const StringGrid& grid = *window.Styles().GridByIndex(index);
            EXPECT_EQ(CutTexts(grid), std::vector<std::string>{})
                << grid.objectName().toStdString();
        }
        firstLook = Looks(window);

        walking = true;
        for (const MenuStep& step : kWalk)
            Walk(window, step);
        walking = false;
    }

    // The second login shows every grid in the same fonts, rows and widths.
    TfrmMain again;
    ASSERT_TRUE(LogInAndStartUp(again)) << Diagnosis();
    const std::map<QString, GridLook> secondLook = Looks(again);
    ASSERT_EQ(secondLook.size(), firstLook.size());
    for (const auto& [name, look] : firstLook)
        EXPECT_EQ(secondLook.at(name), look) << name.toStdString();
}

} // namespace
