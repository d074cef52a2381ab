// The dialogs a logged-in user opens by the keyboard answer the keys as they look, in each
// interface language: the menu shortcut editor is worked with the arrows, Tab and Enter;
// Enter confirms where the eye expects it; the appearance dialog's Tab follows its rows,
// its font dialogs open at the grid's fonts and Enter is OK.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "DrawnMenuTexts.h"
#include "FocusLook.h"
#include "KeyStrokes.h"
#include "LinkLabel.h"
#include "MnemonicText.h"
#include "PeerLoginFixture.h"
#include "StringGrid.h"
#include "TToolKit.h"
#include "TextsWhole.h"
#include "TfrmLogView.h"
#include "TradeQueryPages.h"
#include "WholeInSight.h"

namespace {

using namespace std::chrono_literals;
using KeyStrokes::pressKey;

class DialogKeysWithPeer : public PeerLanguageTest {
protected:
    static std::string Name(const QWidget* widget) {
        return widget ? widget->objectName().toStdString() : std::string("nothing");
    }
    static std::string FocusName() { return Name(QApplication::focusWidget()); }
    // F10, Right to the main menu of that place on the bar, Down to the item; the item is
    // left for the caller's Enter.
    static ::testing::AssertionResult WalkMenusTo(TfrmMain& window, int menu, const char* name) {
        QAction* item = window.Menus()->item(QString::fromLatin1(name));
        pressKey(window, Qt::Key_F10);
        for (int step = 0; step < menu; ++step)
            pressKey(window, Qt::Key_Right);
        for (int step = 0; step < 40; ++step) {
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (open == nullptr)
                return ::testing::AssertionFailure() << "no menu is open";
            if (open->activeAction() == item)
                return ::testing::AssertionSuccess();
            pressKey(window, Qt::Key_Down);
        }
        return ::testing::AssertionFailure() << "the arrows did not reach " << name;
    }
    // The keys that open the item's window: F10, the arrows to it, Enter.
    static std::function<void()> ByMenu(TfrmMain& window, int menu, const char* item) {
        return [&window, menu, item] {
            ASSERT_TRUE(WalkMenusTo(window, menu, item));
            pressKey(window, Qt::Key_Return);
        };
    }
    // The window shown takes the keys, as the user's click on it or the window manager gives.
    static ::testing::AssertionResult Activate(QWidget& shown) {
        QApplication::setActiveWindow(&shown);
        if (!pumpEventsUntil([&] { return QApplication::activeWindow() == &shown; }))
            return ::testing::AssertionFailure() << Name(QApplication::activeWindow()) << " active";
        return ::testing::AssertionSuccess();
    }
    // The grid marks the row its arrows stand on: its ground differs from the rows of either
    // stripe beside it.
    static bool MarksCurrentRow(StringGrid& grid) {
        QCoreApplication::processEvents();
        const QImage look = grid.viewport()->grab().toImage();
        const auto ground = [&](int row) {
            const QRect cell = grid.visualRect(grid.model()->index(row - 1, 1));
            return look.pixel(cell.right() - 2, cell.center().y());
        };
        const int row = grid.currentRow();
        for (const int other : {row - 2, row - 1, row + 1, row + 2})
            if (other >= 1 && other < grid.rowCount() && ground(other) == ground(row))
                return false;
        return true;
    }
    // The window's own messages of the login, closed as its user closes them, so that the
    // one the keys open next is known.
    static void CloseShownMessages() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmSysMsg") && top->isVisible())
                top->close();
    }
    QString OpenOrder(const char* contract) const {
        for (const auto& entrust : peer->Orders().Entrusts("80001"))
            if (entrust.status == '2' && entrust.code == contract)
                return QString::number(entrust.entrustNo);
        return {};
    }
};

// Which menu of the bar holds the items: the queries second, the settings third, the
// services fifth.
constexpr int kQueryMenu = 1;
constexpr int kConfigMenu = 2;
constexpr int kServiceMenu = 4;

TEST_P(DialogKeysWithPeer, TheShortcutEditorTakesACommandAndItsKeyByTheKeyboard) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    QAction* command = window.Menus()->item(QStringLiteral("NEntrustConfig"));
    const QString commandText = MnemonicText::plain(command->text());
    const QString configMenu =
        MnemonicText::plain(window.Menus()
                                ->tlbMenu()
                                ->findChild<QToolButton*>(QStringLiteral("tbtnConfigMenu"))
                                ->text());

    const QKeySequence assigned(QStringLiteral("Shift+Ctrl+H"));
    ASSERT_TRUE(WithWindowShown(
        "frmSetMenuHotKey", ByMenu(window, kConfigMenu, "mniNMenuHotKey"),
        [&](QWidget& editor) {
            auto* menus = editor.findChild<QListWidget*>(QStringLiteral("lstMenuList"));
            auto* commands = editor.findChild<StringGrid*>(QStringLiteral("AdvGridShortCut"));
            auto* name = editor.findChild<QLineEdit*>(QStringLiteral("edtMenuName"));
            auto* keys = editor.findChild<QLineEdit*>(QStringLiteral("edtShortCut"));
            ASSERT_TRUE(menus && commands && name && keys);
            ASSERT_TRUE(Activate(editor));
            const std::size_t shownBoxes = boxes->shown().size();
            ASSERT_EQ(FocusName(), "lstMenuList");
            const auto listed = menus->findItems(configMenu, Qt::MatchExactly);
            ASSERT_EQ(listed.size(), 1);
            const int menuRow = menus->row(listed[0]);
            while (menus->currentRow() < menuRow)
                pressKey(editor, Qt::Key_Down);
            int commandRow = 1;
            while (commandRow < commands->rowCount() &&
                   commands->cell(0, commandRow) != commandText)
                ++commandRow;
            ASSERT_LT(commandRow, commands->rowCount()) << commandText.toStdString();

            // The command at the grid's cursor is the one chosen; the field shows its shortcut
            // (typed null) until a key is typed.
            const Qt::KeyboardModifiers none = Qt::NoModifier;
            const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
            const struct {
                const char* what;
                Qt::Key key;
                Qt::KeyboardModifiers modifiers;
                int presses;
                const char* focus;
                int cursor;
                const char* typed;
            } steps[] = {
                {"Tab into the commands", Qt::Key_Tab, none, 1, "AdvGridShortCut", 1, nullptr},
                {"Down to the command", Qt::Key_Down, none, commandRow - 1, "AdvGridShortCut",
                 commandRow, nullptr},
                {"Tab past the name", Qt::Key_Tab, none, 1, "edtShortCut", commandRow, nullptr},
                {"the longest keys", Qt::Key_W, shiftCtrl | Qt::AltModifier, 1, "edtShortCut",
                 commandRow, "Shift+Ctrl+Alt+W"},
                {"the keys", Qt::Key_H, shiftCtrl, 1, "edtShortCut", commandRow, "Shift+Ctrl+H"},
                {"Tab leaves the field", Qt::Key_Tab, none, 1, "btnModify", commandRow,
                 "Shift+Ctrl+H"},
                {"Shift+Tab comes back", Qt::Key_Backtab, Qt::ShiftModifier, 1, "edtShortCut",
                 commandRow, "Shift+Ctrl+H"},
            };
            // Before the keys come into the commands, to see that they show it.
            QCoreApplication::processEvents();
            const QImage commandsPlain = commands->grab().toImage();
            for (const auto& step : steps) {
                for (int press = 0; press < step.presses; ++press) {
                    pressKey(editor, step.key, step.modifiers);
                    if (FocusName() == "AdvGridShortCut") {
                        EXPECT_TRUE(MarksCurrentRow(*commands))
                            << step.what << ", row " << commands->currentRow();
                    }
                }
                if (step.key == Qt::Key_Tab && FocusName() == "AdvGridShortCut") {
                    EXPECT_NE(commands->grab().toImage(), commandsPlain)
                        << "the commands do not show that they have the keys";
                }
                EXPECT_EQ(FocusName(), step.focus) << step.what;
                EXPECT_EQ(commands->currentRow(), step.cursor) << step.what;
                EXPECT_EQ(name->text().toStdString(), commands->cell(0, step.cursor).toStdString())
                    << step.what;
                EXPECT_EQ(keys->text().toStdString(),
                          step.typed ? step.typed : commands->cell(1, step.cursor).toStdString())
                    << step.what;
                EXPECT_TRUE(TextsWhole::fieldWhole(*keys)) << step.what;
                EXPECT_TRUE(WholeInSight(*keys)) << step.what;
            }
            // "更新" is the default button while the keys are in the field; Tab onto it shows
            // the focus on top of that look.
            auto* modify = editor.findChild<QPushButton*>(QStringLiteral("btnModify"));
            ASSERT_NE(modify, nullptr);
            const QImage asDefault = FocusLook::look(*modify);
            pressKey(editor, Qt::Key_Tab);
            ASSERT_EQ(FocusName(), "btnModify");
            EXPECT_TRUE(
                FocusLook::apart(FocusLook::look(*modify), asDefault, FocusLook::kStarkStep))
                << "the focused 更新 looks as the default one";
            pressKey(editor, Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(FocusName(), "edtShortCut");
            // Enter in the field runs "更新": the command has its key at once.
            pressKey(editor, Qt::Key_Return);
            EXPECT_EQ(command->shortcut(), assigned);
            EXPECT_EQ(commands->cell(1, commandRow).toStdString(), "Shift+Ctrl+H");
            EXPECT_EQ(FocusName(), "edtShortCut");
            EXPECT_EQ(boxes->shown().size(), shownBoxes) << Diagnosis();
        }))
        << "the shortcut editor did not open";

    // The drop-down shows the key as the editor wrote it.
    QStringList drawn;
    ASSERT_TRUE(MenuClicks::OpenMenu(
        window,
        window.Menus()->tlbMenu()->findChild<QToolButton*>(QStringLiteral("tbtnConfigMenu")),
        [&](QMenu& menu) { drawn = DrawnMenuTexts::of(menu); }));
    EXPECT_TRUE(drawn.contains(command->text() + QStringLiteral("\tShift+Ctrl+H")))
        << drawn.join(QLatin1Char('|')).toStdString();

    // The new key opens the command's dialog from the main window.
    ASSERT_TRUE(WithWindowShown(
        "frmEntrustConfig",
        [&] { pressKey(window, Qt::Key_H, Qt::ShiftModifier | Qt::ControlModifier); },
        [](QWidget&) {}))
        << "Shift+Ctrl+H did not open the order settings";
}

TEST_P(DialogKeysWithPeer, EnterConfirmsTheBillTheMessagesAndTheNewPrice) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    const QString order = OpenOrder("cu2501");
    ASSERT_FALSE(order.isEmpty());
    const std::size_t cancels = TradeRequestsOf({1005}).size();
    const std::size_t orders = TradeRequestsOf({1004}).size();

    const struct {
        const char* form;
        // Opens it by keys; Enter follows once it shows.
        std::function<void()> open;
        // The keys before Enter, in the window.
        std::function<void(QWidget&)> before;
        // What its confirmation did, beyond closing it.
        std::function<::testing::AssertionResult()> confirmed;
    } cases[] = {
        // The bill opens with the keys in its text; Enter there confirms it.
        {"frmQueryBill", [&] { window.show(); }, [](QWidget&) {},
         [&]() -> ::testing::AssertionResult {
             if (!pumpEventsUntil([&] { return peer->WaitForRequests(1008, 1, 0ms); }))
                 return ::testing::AssertionFailure() << "no bill confirmation was sent";
             if (!pumpEventsUntil([&] { return !window.Orders().Checks().BillUnconfirmed(); }))
                 return ::testing::AssertionFailure() << "the bill stands unconfirmed";
             return ::testing::AssertionSuccess();
         }},
        {"frmSysMsg",
         [&] {
             QApplication::setActiveWindow(&window);
             ASSERT_TRUE(WalkMenusTo(window, kQueryMenu, "NShowSysMsg"));
             pressKey(window, Qt::Key_Return);
         },
         [](QWidget&) {}, nullptr},
        {"frmModiPrice",
         [&] {
             QApplication::setActiveWindow(&window);
             pressKey(window, Qt::Key_F3);
             StringGrid* grid = window.TradePages()->TradeGrid(QStringLiteral("AdvGridEntrust"));
             ASSERT_TRUE(
                 pumpEventsUntil([&] { return RowHolding(*grid, "EntrustNo", order) > 0; }));
             while (grid->currentRow() < RowHolding(*grid, "EntrustNo", order))
                 pressKey(window, Qt::Key_Down);
             pressKey(window, Qt::Key_Equal);
         },
         [&](QWidget& dialog) {
             EXPECT_EQ(FocusName(), "edtEntrustPrice");
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77010"));
             EXPECT_EQ(
                 dialog.findChild<QLineEdit*>(QStringLiteral("edtEntrustNo"))->text().trimmed(),
                 order);
         },
         [&]() -> ::testing::AssertionResult {
             // The new order goes once the cancel's return has come.
             if (!pumpEventsUntil([&] { return peer->WaitForRequests(1004, orders + 1, 0ms); }))
                 return ::testing::AssertionFailure() << "no new order was sent " << Diagnosis();
             const std::vector<TestPeer::Request> cancel = TradeRequestsOf({1005});
             const std::vector<TestPeer::Request> placed = TradeRequestsOf({1004});
             if (cancel.size() != cancels + 1 ||
                 cancel.back().fields.at("entrust_no") != order.toStdString())
                 return ::testing::AssertionFailure() << "the order was not cancelled";
             if (placed.back().fields.at("futu_entrust_price") != "77010.000")
                 return ::testing::AssertionFailure()
                        << "placed at " << placed.back().fields.at("futu_entrust_price");
             return ::testing::AssertionSuccess();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        bool closed = false;
        std::string keysIn;
        const bool shown = WithWindowShown(c.form, c.open, [&](QWidget& shown) {
            ASSERT_TRUE(Activate(shown));
            c.before(shown);
            pressKey(shown, Qt::Key_Return);
            closed = pumpEventsUntil([&] { return !shown.isVisible(); }, 2000);
            keysIn = FocusName();
        });
        ASSERT_TRUE(shown) << "it did not open";
        EXPECT_TRUE(closed) << "Enter left it open, the keys in " << keysIn;
        if (c.confirmed) {
            EXPECT_TRUE(c.confirmed());
        }
    }
}

TEST_P(DialogKeysWithPeer, TheAppearanceDialogTabsByRowsOpensTheGridsFontsAndTakesEnterAsOk) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    pressKey(window, Qt::Key_F4);
    StringGrid* grid = window.TradePages()->TradeGrid(QStringLiteral("AdvGridQueryEntrust"));
    ASSERT_EQ(window.focusWidget(), grid) << Name(window.focusWidget());
    ASSERT_TRUE(pumpEventsUntil([&] { return !grid->cell(0, 1).trimmed().isEmpty(); }));
    const QFontInfo bodyFont(grid->column(0).font ? *grid->column(0).font : grid->font());
    const QFontInfo headerFont(grid->horizontalHeader()->font());

    // Any font dialog is answered, so that a wrong Enter cannot hold the test.
    QStringList fontDialogs;
    QTimer fonts;
    QObject::connect(&fonts, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        const QFontInfo shown(dialog->currentFont());
        fontDialogs << shown.family() + QLatin1Char(' ') + shown.styleName() + QLatin1Char(' ') +
                           QString::number(shown.pointSize());
        dialog->reject();
    });
    fonts.start(5);

    std::vector<std::string> walked;
    QStringList opened;
    QString unticked;
    const bool shown = WithWindowShown(
        "frmGridStyleConfig",
        [&] {
            KeyStrokes::pressMenuKey(window);
            ASSERT_TRUE(pumpEventsUntil([] { return QApplication::activePopupWidget(); }));
            pressKey(window, Qt::Key_Up);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu && menu->activeAction());
            ASSERT_EQ(menu->activeAction()->objectName(), QStringLiteral("MenuStyleConfig"));
            pressKey(window, Qt::Key_Return);
        },
        [&](QWidget& dialog) {
            ASSERT_TRUE(Activate(dialog));
            ASSERT_EQ(FocusName(), "chklstFiledSelect");
            for (int press = 0; press < 7; ++press) {
                pressKey(dialog, Qt::Key_Tab);
                walked.push_back(FocusName());
            }
            // Each font button opens its dialog at the font its part of the grid shows, in
            // the style it shows.
            const struct {
                const char* button;
                const QFontInfo& font;
            } buttons[] = {{"btnHeaderFont", headerFont}, {"btnFont", bodyFont}};
            for (const auto& button : buttons) {
                for (int press = 0; press < 7 && FocusName() != button.button; ++press)
                    pressKey(dialog, Qt::Key_Tab);
                ASSERT_EQ(FocusName(), button.button);
                fontDialogs.clear();
                pressKey(dialog, Qt::Key_Space);
                opened << fontDialogs.join(u',');
            }
            // Back to the fields: Space unticks the one at the cursor, Enter is OK.
            for (int press = 0; press < 7 && FocusName() != "chklstFiledSelect"; ++press)
                pressKey(dialog, Qt::Key_Tab);
            auto* fields = dialog.findChild<QListWidget*>(QStringLiteral("chklstFiledSelect"));
            ASSERT_TRUE(fields && fields->currentItem());
            fontDialogs.clear();
            pressKey(dialog, Qt::Key_Space);
            ASSERT_EQ(fields->currentItem()->checkState(), Qt::Unchecked);
            unticked = fields->currentItem()->text();
            pressKey(dialog, Qt::Key_Return);
            pumpEventsUntil([&] { return !dialog.isVisible(); }, 2000);
            EXPECT_FALSE(dialog.isVisible()) << "Enter left the dialog open";
            EXPECT_TRUE(fontDialogs.isEmpty()) << fontDialogs.join(u',').toStdString();
        });
    ASSERT_TRUE(shown) << "the appearance dialog did not open";
    const std::vector<std::string> rows = {"btnHeaderFont", "btn1",      "btnFont",          "btn2",
                                           "btnOK",         "btnCancel", "chklstFiledSelect"};
    EXPECT_EQ(walked, rows);
    const auto named = [](const QFontInfo& font) {
        return font.family() + u' ' + font.styleName() + u' ' + QString::number(font.pointSize());
    };
    EXPECT_EQ(opened.join(u',').toStdString(),
              (named(headerFont) + u',' + named(bodyFont)).toStdString());
    int column = 0;
    while (column < grid->columnCount() && grid->headerText(column) != unticked)
        ++column;
    ASSERT_LT(column, grid->columnCount()) << unticked.toStdString();
    EXPECT_EQ(grid->columnWidthOf(column), 0) << "the field unticked still shows";
}

// The windows the keys open from the menus start with the keys on their first control,
// which shows them as it does once Tab has moved them.
TEST_P(DialogKeysWithPeer, TheQueryAndSettingsWindowsShowTheirFirstControlsFocusAtOnce) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    CloseShownMessages();
    const struct {
        const char* form;
        int menu;
        const char* item;
        const char* first;
    } windows[] = {
        {"frmQueryBail", kQueryMenu, "NShowCodeBailInfo", "cbbExchType"},
        {"frmSysMsg", kQueryMenu, "NShowSysMsg", "qt_tabwidget_tabbar"},
        {"frmEntrustConfig", kConfigMenu, "NEntrustConfig", "qt_tabwidget_tabbar"},
    };
    for (const auto& each : windows) {
        SCOPED_TRACE(each.form);
        QApplication::setActiveWindow(&window);
        const bool shown =
            WithWindowShown(each.form, ByMenu(window, each.menu, each.item), [&](QWidget& opened) {
                ASSERT_TRUE(Activate(opened));
                ASSERT_EQ(FocusName(), each.first);
                QWidget* first = QApplication::focusWidget();
                EXPECT_TRUE(WholeInSight(*first));
                const QImage focused = FocusLook::look(*first);
                pressKey(opened, Qt::Key_Tab);
                ASSERT_NE(FocusName(), each.first);
                EXPECT_TRUE(FocusLook::apart(focused, FocusLook::look(*first)))
                    << each.first << " showed no focus when the window opened";
            });
        EXPECT_TRUE(shown) << "it did not open";
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the history's pages from its dates, which take Tab
// for their parts, and leave the keys in the new page's first date.
TEST_P(DialogKeysWithPeer, CtrlTabTurnsTheHistorysPagesFromItsDates) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    const bool shown = WithWindowShown(
        "frmQueryHisdata", ByMenu(window, kQueryMenu, "mniNQueryHisData"), [&](QWidget& history) {
            auto* pages = history.findChild<QTabWidget*>(QStringLiteral("pgcHisData"));
            ASSERT_NE(pages, nullptr);
            ASSERT_TRUE(Activate(history));
            ASSERT_EQ(pages->currentIndex(), 0);
            const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
            const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
            const struct {
                Qt::Key key;
                Qt::KeyboardModifiers modifiers;
                int page;
            } steps[] = {{Qt::Key_Tab, ctrl, 1},
                         {Qt::Key_Tab, ctrl, 2},
                         {Qt::Key_Tab, ctrl, 0},
                         {Qt::Key_Backtab, ctrlShift, 2},
                         {Qt::Key_Backtab, ctrlShift, 1}};
            for (const auto& step : steps) {
                ASSERT_TRUE(FocusName().rfind("dtpBegin", 0) == 0) << FocusName();
                pressKey(history, step.key, step.modifiers);
                EXPECT_EQ(pages->currentIndex(), step.page);
                QWidget* focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr);
                EXPECT_TRUE(pages->currentWidget()->isAncestorOf(focused)) << FocusName();
                EXPECT_TRUE(WholeInSight(*focused));
            }
        });
    ASSERT_TRUE(shown) << "the history did not open";
}

// The order log by keys alone: Tab reaches the log text, whose long lines the keys scroll,
// each page link, which Space or Enter follows, and OK, and comes round to the date.
TEST_P(DialogKeysWithPeer, TheOrderLogsPagesTextAndOkAreReachedAndWorkedByTheKeys) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    const bool shown = WithWindowShown(
        "frmLogView", ByMenu(window, kQueryMenu, "mniNEntrustLog"), [&](QWidget& dialog) {
            auto* log = qobject_cast<TfrmLogView*>(&dialog);
            ASSERT_NE(log, nullptr);
            // Three pages of the day's orders, the last line longer than the window.
            QDir().mkpath(QFileInfo(log->logPath()).absolutePath());
            QFile file(log->logPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
            const int lines = 2 * TfrmLogView::LinesPerPage + 10;
            for (int line = 1; line <= lines; ++line) {
                std::string text = "09:30:00 order " + std::to_string(line);
                if (line == lines)
                    text += std::string(400, '.') + " end";
                file.write(TToolKit::EncodeText(text).c_str());
                file.write("\r\n");
            }
            file.close();
            ASSERT_TRUE(Activate(dialog));
            ASSERT_EQ(FocusName(), "dtpQueryDate");
            // Tab walks the date's parts first.
            for (int press = 0; press < 4 && FocusName() == "dtpQueryDate"; ++press)
                pressKey(dialog, Qt::Key_Tab);
            QScrollBar* across = log->memo()->horizontalScrollBar();
            QImage lookBefore;
            const struct {
                const char* focus;
                Qt::Key key; // pressed there, after Tab came
                int page;    // shown after it
            } steps[] = {
                {"btnQuery", Qt::Key_unknown, 0},  {"btnRefresh", Qt::Key_Space, 3},
                {"mmoLog", Qt::Key_unknown, 3},    {"lblFirstPage", Qt::Key_Return, 1},
                {"lblPageUp", Qt::Key_unknown, 1}, {"lblPageDn", Qt::Key_Space, 2},
                {"lblLastPage", Qt::Key_Enter, 3}, {"btnOk", Qt::Key_unknown, 3},
            };
            for (const auto& step : steps) {
                SCOPED_TRACE(step.focus);
                ASSERT_EQ(FocusName(), step.focus);
                QWidget* focused = QApplication::focusWidget();
                EXPECT_TRUE(WholeInSight(*focused));
                if (step.key != Qt::Key_unknown)
                    pressKey(dialog, step.key);
                if (step.page != 0) {
                    EXPECT_EQ(log->currentPage(), step.page);
                }
                if (focused == log->memo()) {
                    // The page opens at the last line's start; End shows its end.
                    ASSERT_EQ(log->pageCount(), 3);
                    EXPECT_EQ(across->value(), across->minimum());
                    pressKey(dialog, Qt::Key_End);
                    EXPECT_EQ(across->value(), across->maximum());
                    EXPECT_GT(across->maximum(), across->minimum());
                    pressKey(dialog, Qt::Key_Home);
                    EXPECT_EQ(across->value(), across->minimum());
                }
                // A link shows that it has the keys: it looks other than before Tab came.
                if (qobject_cast<LinkLabel*>(focused)) {
                    EXPECT_TRUE(FocusLook::apart(FocusLook::look(*focused), lookBefore))
                        << "no focus shown";
                }
                const std::size_t next = static_cast<std::size_t>(&step - steps) + 1;
                if (next < std::size(steps))
                    if (auto* coming = dialog.findChild<QWidget*>(QLatin1String(steps[next].focus)))
                        lookBefore = FocusLook::look(*coming);
                pressKey(dialog, Qt::Key_Tab);
            }
            EXPECT_EQ(FocusName(), "dtpQueryDate") << "Tab did not come round";
            // Shift+Tab back to OK, where Enter closes the log.
            pressKey(dialog, Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(FocusName(), "btnOk");
            pressKey(dialog, Qt::Key_Return);
            EXPECT_TRUE(pumpEventsUntil([&] { return !dialog.isVisible(); }, 2000));
        });
    ASSERT_TRUE(shown) << "the order log did not open";
}

// The alarm records open over the main window wherever the user left it, whole on the
// screen, and Esc closes them.
TEST_P(DialogKeysWithPeer, TheAlarmRecordsOpenOverTheWindowOnTheScreenAndEscClosesThem) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowForTyping(window));
    CloseShownMessages();
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.right() - window.frameGeometry().width(),
                screen.bottom() - window.frameGeometry().height());
    QApplication::setActiveWindow(&window);
    bool closed = false;
    const bool shown = WithWindowShown(
        "frmAlarmQuery", ByMenu(window, kServiceMenu, "mniAlarmQuery"), [&](QWidget& records) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(window.frameGeometry().contains(records.frameGeometry().center()))
                << records.frameGeometry().x() << "," << records.frameGeometry().y();
            EXPECT_TRUE(screen.contains(records.frameGeometry()));
            auto* grid = records.findChild<StringGrid*>(QStringLiteral("AdvGridAlarm"));
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(WholeInSight(*grid));
            ASSERT_TRUE(Activate(records));
            pressKey(records, Qt::Key_Escape);
            closed = pumpEventsUntil([&] { return !records.isVisible(); }, 2000);
        });
    ASSERT_TRUE(shown) << "the alarm records did not open";
    EXPECT_TRUE(closed) << "Esc left the alarm records open, the keys in " << FocusName();
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogKeysWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
