/*
 * Runs the logged-in main window against a test peer and checks its dialogs by driving them with
 * simulated clicks and keys. The fixture logs in through PeerLoginTest and gives the peer a
 * position and a price. A test then starts the window and registers a DialogAnswerer for a
 * dialog's object name before opening that dialog, because the answerer's callback does the work
 * inside the dialog and closes it. Results are read afterwards from the values the callback
 * captured, from the window's grids, from stored files, or from the requests the peer recorded.
 * Waiting goes through pumpEventsUntil, so the interface and the peer's answers keep moving
 * meanwhile.
 */
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "AccountSession.h"
#include "ConditionServer.h"
#include "EventPump.h"
#include "FixedText.h"
#include "IOrderRoad.h"
#include "MainMenus.h"
#include "OrderInput.h"
#include "OutsideLibraryHost.h"
#include "PeerLoginFixture.h"
#include "RecordingSoundService.h"
#include "ScopedService.h"
#include "SoundService.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TestPeer.h"
#include "TfrmEntrustConfig.h"
#include "TfrmGridStyleConfig.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"

// The service dialogs as the logged-in user opens them from the main window.
namespace {

using namespace std::chrono_literals;

class DialogsWithPeer : public PeerLoginTest {
protected:
    // The base set-up comes first, since boxes and peer are used right after it. A fatal failure
    // here keeps the test body from running.
    void SetUp() override {
        PeerLoginTest::SetUp();
        boxes->setDefaultAnswer(MessageResult::Yes);
        // This holding is what PlaceClose sells from and what the hold page lists as its m2501
        // row; the tests that look for either depend on it.
        peer->Orders().SetPosition("80001", "m2501", {10, 0, 0, 0, 3000, 0});
        ASSERT_TRUE(peer->SetMarketPrice("m2501", 3100));
    }
    // Copies a file from the built program's folder into the folder this test's program runs in.
    // QFile::copy does not overwrite, so a name already there fails the assertion. Call it before
    // the main window is created.
    void Install(const char* name) {
        ASSERT_TRUE(QFile::copy(
            QDir(QStringLiteral(VELONTRA_PROGRAM_DIR)).filePath(QString::fromLatin1(name)),
            inProgram(QString::fromLatin1(name))));
    }
    // Callers use the result without a null check, so the name must be that of an existing trade
    // grid.
    static StringGrid* Grid(TfrmMain& window, const char* name) {
        return window.TradePages()->TradeGrid(QString::fromLatin1(name));
    }
    // A resting sell closing m2501, shown on the order page; its row there.
    int PlaceClose(TfrmMain& window) {
        // Value-initialised, so the fields not written below stay empty rather than holding stray
        // bytes.
        OrderInput order{};
        FixedText::write(order.contract_code, "m2501");
        FixedText::write(order.entrust_bs, "2");
        FixedText::write(order.futures_direction, "2");
        // The price lies above the market of 3100 set in SetUp, so a sell at 3120 finds no buyer
        // and stays in the book, where it can still be changed.
        FixedText::write(order.futu_entrust_price, "3120");
        FixedText::write(order.entrust_amount, "1");
        FixedText::write(order.hedge_type, "0");
        FixedText::write(order.futures_account, "DL80001");
        // A failed send skips the wait and gives -1, as does an order that never reaches the
        // peer's book. The wait is met by an order of any kind for 80001, so this relies on the
        // book being empty beforehand: call it once per test.
        if (!window.OrderRoad().SendEntrust(order, 1) ||
            !pumpEventsUntil([&] { return !peer->Orders().Entrusts("80001").empty(); }))
            return -1;
        // The peer's own number for the order identifies its row, whatever the grid's sorting or
        // other content.
        const QString number = QString::number(peer->Orders().Entrusts("80001").back().entrustNo);
        window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
        window.Links().Restore().btnRefreshClick();
        return RowWith(window, "AdvGridEntrust", "EntrustNo", number);
    }
    // The row of a grid whose column reads the text, once it shows; -1 when it does not.
    static int RowWith(TfrmMain& window, const char* grid, const char* column,
                       const QString& text) {
        // The search is repeated while events are pumped, because rows arrive with the peer's
        // answer. The column is looked up anew in each round. Should several rows match, the last
        // one is returned.
        StringGrid* shown = Grid(window, grid);
        int found = -1;
        pumpEventsUntil([&] {
            const int index = shown->columnByName(QString::fromLatin1(column));
            // Row 0 is the header in StringGrid's counting, so data starts at 1 and a valid result
            // is greater than 0; callers test for that.
            for (int row = 1; row < shown->rowCount(); ++row)
                if (shown->cell(index, row).trimmed() == text)
                    found = row;
            return found > 0;
        });
        return found;
    }
    static void ClickRow(StringGrid* grid, int row) {
        // The model does not count the header: grid row 1 is model row 0.
        const QModelIndex index = grid->model()->index(row - 1, 0);
        // Scrolling must precede visualRect, which would otherwise give a place outside the
        // viewport and send the click astray.
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // The grid's pop-up menu as a right click opens it, and a click on its item.
    static void ChooseFromPopup(StringGrid* grid, const char* item) {
        const QPoint at = grid->viewport()->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        // The event goes out synchronously, so this relies on the grid showing its menu without
        // blocking. A menu run by exec() would keep sendEvent from returning, and the click below
        // would never happen.
        QApplication::sendEvent(grid->viewport(), &request);
        QMenu* menu = nullptr;
        ASSERT_TRUE(pumpEventsUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        }));
        // The item is found by its object name, not its caption, so the lookup holds in either
        // language; the action has to be a child of the menu.
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        // Clicking the item's place, instead of triggering the action, means that a disabled or
        // hidden item does not pass as chosen.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    // Counts the requests the peer has received so far with this function number. Without a field
    // they all count; with one, the request must carry that field with exactly this value. A field
    // therefore needs a non-null value as well, since a std::string is built from it.
    int Requests(int functionNo, const char* field = nullptr, const char* value = nullptr) const {
        int count = 0;
        for (const TestPeer::Request& request : peer->Received())
            if (request.functionNo == functionNo &&
                (field == nullptr ||
                 (request.fields.count(field) && request.fields.at(field) == std::string(value))))
                ++count;
        return count;
    }
};

// The parameter is the language the program starts in. A test passes it to StartInLanguage before
// creating the main window.
class DialogsInBothLanguages : public DialogsWithPeer, public ::testing::WithParamInterface<int> {};

// The lists of a page whose closed box cuts an item: the item wider than the box's text
// field. (A small screen may scroll the page; the box itself shows its items whole.)
std::vector<std::string> CutLists(QWidget& page) {
    std::vector<std::string> cut;
    for (QComboBox* box : page.findChildren<QComboBox*>()) {
        // Boxes on pages not turned to are passed over, so a caller must bring the page to the
        // front first or the result is empty for the wrong reason.
        if (!box->isVisible())
            continue;
        QStyleOptionComboBox option;
        // initFrom takes over the general widget state such as size and font, but not the two
        // combo box properties set next. Both change how much room the style leaves for the text.
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        const int field =
            box->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                .width();
        // Text exactly as wide as the field still fits: with a field of 80 pixels an item of 80
        // passes and one of 81 is reported.
        for (int item = 0; item < box->count(); ++item)
            if (box->fontMetrics().horizontalAdvance(box->itemText(item)) > field)
                cut.push_back(box->objectName().toStdString() + " \"" +
                              box->itemText(item).toStdString() + "\" in " + std::to_string(field));
    }
    return cut;
}

} // namespace

// Each TEST_P of this fixture runs twice, once per language.
INSTANTIATE_TEST_SUITE_P(Languages, DialogsInBothLanguages,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English));

// "委托参数" opened from the menu: every list of every page, turned to by its tab, shows its
// longest item whole while closed, in the interface language.
TEST_P(DialogsInBothLanguages, TheEntrustSettingsListsShowTheirLongestItemsWhole) {
    ASSERT_TRUE(StartInLanguage(GetParam()));
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    int lists = 0;
    std::vector<std::string> cut;
    // The callback runs while the menu choice below is still being handled. It must close the
    // dialog itself, and the variables it captures have to outlive it.
    DialogAnswerer settings(QStringLiteral("frmEntrustConfig"), [&](QWidget& shown) {
        // The cast is unchecked; it rests on the object name belonging to this class.
        auto& dialog = static_cast<TfrmEntrustConfig&>(shown);
        QTabWidget* pages = dialog.pgcConfig;
        for (int page = 0; page < pages->count(); ++page) {
            // A hidden tab has no rectangle to click.
            if (!pages->isTabVisible(page))
                continue;
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                              pages->tabBar()->tabRect(page).center());
            // Proves that the click turned the page. Without this, CutLists would see only
            // invisible boxes and report nothing cut.
            EXPECT_EQ(pages->currentIndex(), page);
            // Counts visible and invisible boxes alike. The total checked at the end shows that
            // the width check had lists to look at and that a newly added one gets noticed.
            lists += int(pages->widget(page)->findChildren<QComboBox*>().size());
            const std::vector<std::string> onPage = CutLists(*pages->widget(page));
            cut.insert(cut.end(), onPage.begin(), onPage.end());
        }
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseMenuItem(window, "NEntrustConfig"));
    ASSERT_EQ(settings.Answered(), 1);
    // 反向开仓方式, 全部撤单选项, 盈亏颜色, 持仓资金, 默认开平
    EXPECT_EQ(lists, 5);
    // Comparing with an empty list, rather than asking empty(), makes a failure print each cut
    // item and the width it had.
    EXPECT_EQ(cut, std::vector<std::string>{});
}

// The other language chosen in 显示 > 语言 asks before the restart in the language in force,
// the question mark as that language writes it; No keeps the window.
TEST_P(DialogsInBothLanguages, TheLanguageSwitchAsksInTheLanguageInForce) {
    ASSERT_TRUE(StartInLanguage(GetParam()));
    const bool english = GetParam() == LanguageId::English;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    // The login bill, shown whenever its answer comes, would close the open menu.
    ASSERT_TRUE(CloseLoginBill(*boxes));
    // Set only now, so that the login and start-up still ran with the Yes from SetUp.
    boxes->setDefaultAnswer(MessageResult::No);
    // Marks where this test's boxes begin, so those shown during start-up are not taken for the
    // question.
    const std::size_t before = boxes->shown().size();
    ASSERT_TRUE(ChooseMenuItem(window, english ? "mniChinese" : "mniEnglish"));
    std::vector<std::string> asked;
    const auto shown = boxes->shown();
    for (std::size_t box = before; box < shown.size(); ++box)
        asked.push_back(shown[box].text.toStdString());
    // Comparing the whole list also demands that exactly one box appeared.
    EXPECT_EQ(asked, std::vector<std::string>{english ? "Switch the language to Simplified Chinese?"
                                                      : "是否要切换为 English ？"});
    EXPECT_TRUE(window.isVisible());
}

// The sound page of "委托参数" on a fresh account: each sound's path reads with '/', its
// "播放" plays a file that exists in the program folder's res/sound, and OK stores the
// link-drop sounds' paths in Sound.ini as they read.
TEST_F(DialogsWithPeer, TheSoundPathsOfTheSettingsReadAsThisPlatformWritesThemAndAreFound) {
    // The sound paths are relative to the program folder, so the files have to be reachable there
    // before a play button is pressed.
    ASSERT_TRUE(
        QFile::link(QStringLiteral(VELONTRA_PROGRAM_DIR "/res"), inProgram(QStringLiteral("res"))));
    // Declared before the window, so the recording service is in place when the window is built
    // and is removed only after the window is gone.
    ScopedService<SoundService, RecordingSoundService> sounds;
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    // Each key completes two object names: "TradeDisConnect" gives "edtTradeDisConnect" and
    // "btnPlayTradeDisConnect". The last two also serve as section names in Sound.ini.
    const char* keys[] = {"EntrustOKSound", "EntrustFalseSound", "RealBackSound",
                          "WithDrawSound",  "TradeDisConnect",   "HQDisConnect"};
    std::vector<std::string> paths;
    DialogAnswerer settings(QStringLiteral("frmEntrustConfig"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmEntrustConfig&>(shown);
        QTabWidget* pages = dialog.pgcConfig;
        // The sound page is addressed by position, the third tab. If pages are reordered, the
        // visibility check on the play button below fails.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(2).center());
        for (const char* key : keys) {
            SCOPED_TRACE(key);
            const QString name = QLatin1String(key);
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edt") + name);
            auto* play = dialog.findChild<QPushButton*>(QStringLiteral("btnPlay") + name);
            ASSERT_TRUE(edit && play && play->isVisible());
            paths.push_back(edit->text().toStdString());
            const std::size_t before = sounds->played().size();
            QTest::mouseClick(play, Qt::LeftButton);
            const std::vector<QString> played = sounds->played();
            // Requiring exactly one new entry ties the file checked next to this button and not to
            // an earlier one.
            ASSERT_EQ(played.size(), before + 1)
                << "nothing played for " << edit->text().toStdString();
            EXPECT_TRUE(QFileInfo::exists(played.back())) << played.back().toStdString();
        }
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseMenuItem(window, "NEntrustConfig"));
    ASSERT_EQ(settings.Answered(), 1);
    for (const std::string& path : paths)
        EXPECT_EQ(path.find('\\'), std::string::npos) << path;
    // Read after the dialog was closed with OK, which is what writes the file.
    const IniFile stored(
        QDir(window.Session().AccountFolder()).filePath(QStringLiteral("Sound.ini")));
    EXPECT_EQ(stored.readString(QStringLiteral("TradeDisConnect"), QStringLiteral("Path")),
              QStringLiteral("res/sound/交易断开.wav"));
    EXPECT_EQ(stored.readString(QStringLiteral("HQDisConnect"), QStringLiteral("Path")),
              QStringLiteral("res/sound/行情断开.wav"));
}

TEST_F(DialogsWithPeer, EveryDialogOfTheMainWindowFollowsStayOnTop) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    // The resting order supplies the row that the price dialog works on and over which the grid's
    // pop-up opens.
    const int order = PlaceClose(window);
    ASSERT_GT(order, 0) << Diagnosis();
    // "总在最前" is the item of the window's own pop-up, which a right click on the status
    // line opens.
    QWidget* statusLine = window.Status()->pnlBottom();
    ASSERT_TRUE(MenuClicks::ChooseFromPopup(*statusLine, statusLine->rect().center(),
                                            window.Menus()->item(QStringLiteral("mniOnTop"))));
    ASSERT_TRUE(window.StayOnTop());
    const auto menu = [&](const char* item) {
        // The item is captured by value because the returned function outlives this call's
        // parameter; the window is captured by reference and lives until the test ends.
        return [&window, item] { EXPECT_TRUE(ChooseMenuItem(window, item)); };
    };
    // Pairs the object name of a dialog with the action that opens it. To cover another dialog,
    // add a row; the loop below does the rest.
    const struct {
        const char* dialog;
        std::function<void()> open;
    } cases[] = {
        {"frmEntrustConfig", menu("NEntrustConfig")},
        {"frmSetMenuHotKey", menu("mniNMenuHotKey")},
        {"frmPriceLink", menu("NPriceLink")},
        {"frmGridStyleConfig",
         [&] {
             window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
             ChooseFromPopup(Grid(window, "AdvGridEntrust"), "MenuStyleConfig");
         }},
        {"frmModiPrice",
         [&] {
             // The start-up's bill window took the activation; the user comes back.
             QApplication::setActiveWindow(&window);
             window.TradePages()->setCurrentIndex(TradeQueryPages::PageEntrust);
             StringGrid* grid = Grid(window, "AdvGridEntrust");
             // The click makes the order's row current before the key is sent, since the key
             // carries no row of its own.
             ClickRow(grid, order);
             QTest::keyClick(grid, Qt::Key_Equal);
         }},
        {"frmHoldDone",
         [&] {
             window.TradePages()->setCurrentIndex(TradeQueryPages::PageQueryHold);
             window.Links().Restore().btnRefreshClick();
             const int row = RowWith(window, "AdvGridQueryHold", "ContractCode", "m2501");
             // A fatal failure here leaves only this opener, not the test. The loop goes on and
             // then reports the dialog as not answered.
             ASSERT_GT(row, 0);
             ClickRow(Grid(window, "AdvGridQueryHold"), row);
             QTest::mouseClick(
                 window.TradePages()->findChild<QPushButton*>(QStringLiteral("btnQuickDrop")),
                 Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        // Starts as false for each case, so a dialog that never appears fails this check too and
        // cannot inherit the result of the one before.
        bool onTop = false;
        DialogAnswerer answerer(QString::fromLatin1(c.dialog), [&](QWidget& shown) {
            onTop = shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // Rejecting closes the dialog without accepting it, which clears the way for the next
            // case.
            static_cast<QDialog&>(shown).reject();
        });
        c.open();
        // Waits instead of checking at once, as an opener may return before its dialog has been
        // shown and answered.
        EXPECT_TRUE(pumpEventsUntil([&] { return answerer.Answered() == 1; })) << c.dialog;
        EXPECT_TRUE(onTop) << c.dialog;
    }
}

// Ticking one hidden field in "外观自定义" of the order page shows that field and leaves
// the grid's fonts, header and every other width as they were.
TEST_F(DialogsWithPeer, TheGridStyleDialogChangesOnlyWhatTheUserChanged) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    window.show();
    // The pop-up opens over a row.
    ASSERT_GT(PlaceClose(window), 0) << Diagnosis();
    StringGrid* grid = Grid(window, "AdvGridEntrust");
    const int hedge = grid->columnByName(QStringLiteral("Hedge"));
    // Width 0 is how the grid hides a column; the test needs the field hidden at first, or ticking
    // it would prove nothing.
    ASSERT_EQ(grid->columnWidthOf(hedge), 0);
    const QFont headerFont = grid->horizontalHeader()->font();
    const QColor headerColor = grid->horizontalHeader()->palette().color(QPalette::Button);
    const int headerHeight = grid->horizontalHeader()->height();
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    std::vector<int> widths;
    std::vector<QFont> fonts;
    for (int column = 0; column < grid->columnCount(); ++column) {
        widths.push_back(grid->columnWidthOf(column));
        // Records the font a column is effectively drawn in: its own if it has one, otherwise the
        // grid's. The later comparison does the same, so giving a column its own copy of the same
        // font does not count as a change.
        fonts.push_back(grid->column(column).font ? *grid->column(column).font : grid->font());
    }

    DialogAnswerer answerer(QStringLiteral("frmGridStyleConfig"), [](QWidget& shown) {
        auto& dialog = static_cast<TfrmGridStyleConfig&>(shown);
        QListWidget* list = dialog.chklstFiledSelect;
        const QList<QListWidgetItem*> found =
            list->findItems(QStringLiteral("套保"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // A click in the middle of the item only makes it current, as the check box sits at its
        // edge. Space then toggles the tick.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found[0]).center());
        QTest::keyClick(list, Qt::Key_Space);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    ChooseFromPopup(grid, "MenuStyleConfig");
    ASSERT_TRUE(pumpEventsUntil([&] { return answerer.Answered() == 1; }));

    EXPECT_EQ(grid->columnWidthOf(hedge), 64) << "the field ticked shows at its first width";
    for (int column = 0; column < grid->columnCount(); ++column) {
        // The ticked column is meant to change, from 0 to the width checked above, so it is left
        // out of the comparison.
        if (column == hedge)
            continue;
        EXPECT_EQ(grid->columnWidthOf(column), widths[std::size_t(column)])
            << grid->column(column).name.toStdString();
        const QFont now = grid->column(column).font ? *grid->column(column).font : grid->font();
        EXPECT_EQ(now, fonts[std::size_t(column)]) << grid->column(column).name.toStdString();
    }
    EXPECT_EQ(grid->horizontalHeader()->font(), headerFont);
    EXPECT_EQ(grid->horizontalHeader()->palette().color(QPalette::Button), headerColor);
    EXPECT_EQ(grid->horizontalHeader()->height(), headerHeight);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), rowHeight);
}

// The server condition-order library hears of a changed trading password (code 17): the
// stand-in lists its conditions again, signed with the new password. Its settings form
// shows on the stop-loss page of "委托参数".
TEST_F(DialogsWithPeer, TheServerConditionLibraryHearsOfTheNewPasswordAndShowsItsSettings) {
    // The library has to be in the program folder before the main window starts up and loads it.
    Install(ConditionServer::FileName);
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(window.OutsideLibraries().ConditionServerLibrary() &&
                window.OutsideLibraries().ConditionServerLibrary()->IsBound());
    // Lets the listing made under the login password arrive first, so that the later one is
    // clearly a second request.
    ASSERT_TRUE(peer->WaitForRequests(1092, 1, 5s));
    window.show();

    bool settingsShown = false;
    DialogAnswerer settings(QStringLiteral("frmEntrustConfig"), [&](QWidget& shown) {
        auto& dialog = static_cast<TfrmEntrustConfig&>(shown);
        QTabWidget* pages = dialog.pgcConfig;
        // indexOf gives -1 when the panel is not a page of the tabs; settingsShown then stays
        // false and the test fails after the dialog has closed.
        const int page = pages->indexOf(dialog.pnlStopLoss);
        if (page >= 0 && pages->isTabVisible(page)) {
            // The page must be in front before the form is examined, since widgets on a page
            // behind are not visible.
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                              pages->tabBar()->tabRect(page).center());
            QWidget* form = dialog.pnlStopLoss->findChild<QWidget*>(
                QStringLiteral("frmServerConditionSettings"));
            settingsShown = form != nullptr && form->isVisible();
        }
        // Outside the condition, so the dialog closes even when the page is absent and the test
        // cannot hang in it.
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseMenuItem(window, "NEntrustConfig"));
    ASSERT_EQ(settings.Answered(), 1);
    EXPECT_TRUE(settingsShown);

    DialogAnswerer change(QStringLiteral("frmChangePass"), [](QWidget& dialog) {
        // Types the current password once and the new one twice, each into the box of that name.
        for (const auto& [name, text] :
             {std::pair{"edtOldPass", "111111"}, std::pair{"edtNewPass", "a1b2c3"},
              std::pair{"edtConfirmPass", "a1b2c3"}})
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QString::fromLatin1(name)),
                             QString::fromLatin1(text));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    ASSERT_TRUE(ChooseMenuItem(window, "NChangePass"));
    ASSERT_EQ(change.Answered(), 1);
    // Filtering by the new password leaves out the listing from before the change; waiting for the
    // function number alone would be satisfied at once by that earlier request.
    EXPECT_TRUE(pumpEventsUntil([&] { return Requests(1092, "password", "a1b2c3") == 1; }))
        << Diagnosis();
}

// The booking window asks for the futures bank accounts (1527) once per login; every
// later opening lists them from what the first answer brought.
TEST_F(DialogsWithPeer, TheBookingBanksAreAskedForOncePerLogin) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    std::vector<int> listed;
    DialogAnswerer booking(QStringLiteral("frmPreService"), [&](QWidget& dialog) {
        auto* type = dialog.findChild<QComboBox*>(QStringLiteral("cbbFundPretype"));
        // The type list needs the focus and a real key press, so that the window reacts as it does
        // to a user's choice.
        type->setFocus();
        QTest::keyClick(type, Qt::Key_PageDown); // 手工转账: the futures bank accounts
        auto* banks = dialog.findChild<QComboBox*>(QStringLiteral("cbbFundPreBankList"));
        // The outcome of the wait is not checked here. On a timeout the count reached is recorded
        // and the comparison at the end shows it.
        pumpEventsUntil([&] { return banks->count() == 2; });
        listed.push_back(banks->count());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnExit")),
                          Qt::LeftButton);
    });
    // One answerer serves both openings, so listed gets one count from each: the first filled by
    // the peer's answer, the second from what was kept.
    for (int opening = 0; opening < 2; ++opening)
        EXPECT_TRUE(ChooseMenuItem(window, "mniNPreService"));
    EXPECT_EQ(booking.Answered(), 2);
    EXPECT_EQ(listed, (std::vector<int>{2, 2}));
    // Checked after both openings: a second request would make this 2 even though both lists
    // looked right.
    EXPECT_EQ(Requests(1527), 1);
}
