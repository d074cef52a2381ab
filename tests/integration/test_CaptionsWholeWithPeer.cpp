// What the user reads at the main window's default size in each interface language: every
// column title of the grids the user opens stands whole in its header section (with the
// sort mark beside it where a click on the header sorts), a query window of few columns
// shows them all, the money flow and the history answers show every cell whole, a fill
// return in the hint line shows within the window and whole in its tip, the history
// window's footer keeps its place on every tab, and the agent window's hedge caption stays
// clear of its order fields' scroll bar and its group notes show whole.
#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include "AgentVerifySteps.h"
#include "ElidedLabel.h"
#include "EventPump.h"
#include "GridsWhole.h"
#include "PeerLoginFixture.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TextsWhole.h"
#include "TfrmQueryHisdata.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

using GridsWhole::columnsBeyondView;
using GridsWhole::cutCells;
using GridsWhole::cutTitles;

// The titles cut in every grid of the window the user can see now.
std::vector<std::string> CutTitlesIn(const QWidget& window) {
    std::vector<std::string> cut;
    for (const StringGrid* grid : window.findChildren<StringGrid*>())
        if (grid->isVisible() && grid->horizontalHeader()->isVisible())
            for (std::string& title : cutTitles(*grid))
                cut.push_back(std::move(title));
    return cut;
}

void ClickTab(QTabBar& tabs, int index) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
}

// Whether the tab set stands in the area itself, not on a page of another tab set there.
bool OutermostTabsOf(const QTabWidget& tabs, const QWidget& area) {
    for (const QWidget* up = tabs.parentWidget(); up && up != &area; up = up->parentWidget())
        if (qobject_cast<const QTabWidget*>(up))
            return false;
    return true;
}

// Each page of each tab set of the area chosen by its tab, and the tab sets on that page in
// turn; the titles read on each.
std::vector<std::string> CutTitlesOnEveryPage(QWidget& area) {
    std::vector<std::string> cut = CutTitlesIn(area);
    for (QTabWidget* pages : area.findChildren<QTabWidget*>()) {
        if (!pages->isVisible() || !OutermostTabsOf(*pages, area))
            continue;
        for (int page = 0; page < pages->count(); ++page) {
            if (!pages->isTabVisible(page) || !pages->isTabEnabled(page))
                continue;
            ClickTab(*pages->tabBar(), page);
            QCoreApplication::processEvents();
            for (std::string& title : CutTitlesOnEveryPage(*pages->widget(page)))
                cut.push_back(pages->widget(page)->objectName().toStdString() + ": " + title);
        }
    }
    return cut;
}

// The main window in the interface language the program folder's Client.ini names, as the
// program starts in it, logged in against the peer.
class CaptionsWholeWithPeer : public PeerLanguageTest {
protected:
    // Chooses the menu item and, once the window of that name shows (modal or not), hands
    // it to `work`, then closes it as its user does.
    void WithWindowOf(TfrmMain& window, const char* item, const char* form,
                      const std::function<void(QWidget&)>& work) {
        EXPECT_TRUE(WithWindowShown(
            form, [&] { EXPECT_TRUE(ChooseMenuItem(window, item)) << item; }, work))
            << form << " did not show";
    }
    // A buy of one lot of m2501 at the price, typed into the order panel and placed by its
    // button; true once the peer has booked it.
    bool PlaceBuyOfM2501At(TfrmMain& window, int price) {
        OrderPanel& panel = *window.EntrustPanel();
        EnterContractCode(panel, QStringLiteral("m2501"));
        TypeOrderFields(panel, Qt::Key_1, Qt::Key_1, QString::number(price), QStringLiteral("1"));
        QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
        return pumpEventsUntil([&] {
            const auto book = peer->Orders().Entrusts("80001");
            return !book.empty() && book.back().code == "m2501" && book.back().price == price;
        });
    }
};

// The query windows of the main window's menus; a window of few columns shows them all.
struct QueryWindow {
    const char* item;
    const char* form;
    bool allColumnsInSight;
};

constexpr QueryWindow kQueryWindows[] = {
    {"NShowCodeBailInfo", "frmQueryBail", true},
    {"mniNQueryHisData", "frmQueryHisdata", false},
};

TEST_P(CaptionsWholeWithPeer, TheMainWindowsPagesAndQueriesShowEveryColumnTitleWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));

    // The trade pages, each chosen by its tab.
    TradeQueryPages* pages = window.TradePages();
    for (int page = 0; page < pages->count(); ++page) {
        if (!pages->isTabVisible(page))
            continue;
        ClickTab(*pages->tabBar(), page);
        QCoreApplication::processEvents();
        EXPECT_EQ(CutTitlesIn(*pages->currentWidget()), std::vector<std::string>{})
            << pages->currentWidget()->objectName().toStdString();
    }
    EXPECT_EQ(CutTitlesIn(window), std::vector<std::string>{});

    for (const QueryWindow& query : kQueryWindows) {
        SCOPED_TRACE(query.form);
        WithWindowOf(window, query.item, query.form, [&](QWidget& shown) {
            if (query.allColumnsInSight) {
                for (const StringGrid* grid : shown.findChildren<StringGrid*>()) {
                    EXPECT_EQ(columnsBeyondView(*grid), 0) << grid->objectName().toStdString();
                }
            }
            EXPECT_EQ(CutTitlesOnEveryPage(shown), std::vector<std::string>{});
            // A click on a title sorts by it: the mark it shows leaves the title whole.
            for (StringGrid* grid : shown.findChildren<StringGrid*>()) {
                if (!grid->isVisible() || !grid->sortsByHeader())
                    continue;
                QHeaderView* header = grid->horizontalHeader();
                const int first = header->logicalIndexAt(2);
                QTest::mouseClick(
                    header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(first) + header->sectionSize(first) / 2,
                           header->height() / 2));
                EXPECT_EQ(cutTitles(*grid), std::vector<std::string>{});
            }
        });
    }
}

TEST_P(CaptionsWholeWithPeer, AFillReturnShowsWithinTheWindowAndWholeInTheHintLinesTip) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));

    // A buy of m2501 below the market rests; the market coming down fills it.
    ASSERT_TRUE(PlaceBuyOfM2501At(window, 3000)) << Diagnosis();
    const QString number = QString::number(peer->Orders().Entrusts("80001").back().entrustNo);
    ElidedLabel* hint = window.Status()->pnlEntrustHint();
    // The order's answer and the fill's push come by two links: a fill pushed before the
    // answer is shown would be written over by it.
    ASSERT_TRUE(pumpEventsUntil([&] { return hint->text().contains(number); }))
        << hint->text().toStdString();
    ASSERT_TRUE(peer->SetMarketPrice("m2501", 2990));
    const QString fillWord = TransText(QStringLiteral("成交编号"), '2');
    ASSERT_TRUE(pumpEventsUntil([&] {
        return hint->text().contains(fillWord) && hint->text().contains(number);
    })) << hint->text().toStdString();
    QCoreApplication::processEvents();

    // The line shows within the window: the text whole, or its start ended by an ellipsis.
    const QString shown = hint->shownText();
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size())
                    .contains(QRect(hint->mapTo(&window, QPoint(0, 0)), hint->size())));
    EXPECT_LE(hint->fontMetrics().horizontalAdvance(shown), hint->contentsRect().width())
        << shown.toStdString();
    if (shown != hint->text()) {
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(hint->text().startsWith(shown.chopped(1))) << shown.toStdString();
    }
    // The mouse come to rest on the line shows the whole text in its tip.
    QTest::mouseMove(hint, QPoint(2, 2));
    QTest::mouseMove(hint, hint->rect().center());
    ASSERT_TRUE(pumpEventsUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), hint->text());
    QToolTip::hideText();
}

// Once rows arrive, the order pages show a resting order's cells and titles whole, and the
// hold page a position's.
TEST_P(CaptionsWholeWithPeer, TheOrderAndHoldPagesShowTheirRowsWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));
    ASSERT_TRUE(PlaceBuyOfM2501At(window, 3200)) << Diagnosis();

    TradeQueryPages* pages = window.TradePages();
    const struct {
        int page;
        const char* grid;
    } shown[] = {{TradeQueryPages::PageEntrust, "AdvGridEntrust"},
                 {TradeQueryPages::PageQueryEntrust, "AdvGridQueryEntrust"},
                 {TradeQueryPages::PageQueryHold, "AdvGridQueryHold"}};
    for (const auto& each : shown) {
        SCOPED_TRACE(each.grid);
        ClickTab(*pages->tabBar(), each.page);
        const StringGrid* grid = pages->TradeGrid(QLatin1String(each.grid));
        ASSERT_TRUE(pumpEventsUntil([&] {
            return grid->rowCount() > 1 &&
                   !grid->cell(grid->columnByName(QStringLiteral("ContractCode")), 1)
                        .trimmed()
                        .isEmpty();
        })) << Diagnosis();
        QCoreApplication::processEvents();
        EXPECT_EQ(cutCells(*grid), std::vector<std::string>{});
        EXPECT_EQ(cutTitles(*grid), std::vector<std::string>{});
    }
}

TEST_P(CaptionsWholeWithPeer, TheMoneyFlowAndTheHistoryAnswersShowEveryCellWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));

    // The money-flow page, chosen by its tab: a transfer from the bank and a fee's remark.
    TradeQueryPages* pages = window.TradePages();
    ClickTab(*pages->tabBar(), TradeQueryPages::PageQueryCurrent);
    const StringGrid* flow = pages->TradeGrid(QStringLiteral("AdvGridQueryCurrent"));
    const int remark = flow->columnByName(QStringLiteral("Summary"));
    ASSERT_TRUE(pumpEventsUntil([&] {
        return flow->rowCount() >= 3 && !flow->cell(remark, 2).isEmpty();
    })) << Diagnosis();
    QCoreApplication::processEvents();
    EXPECT_EQ(cutCells(*flow), std::vector<std::string>{});

    // Each tab of the history window queried by its button, in a window of its own as the
    // queries are paced; the footer's button stands where the first tab shows it.
    const struct {
        TfrmQueryHisdata::Tab tab;
        const char* button;
    } tabs[] = {{TfrmQueryHisdata::TabEntrust, "btnQueryEntrust"},
                {TfrmQueryHisdata::TabBusin, "btnQueryBusin"},
                {TfrmQueryHisdata::TabBank, "btnQueryBank"}};
    QRect exitPlace;
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.button);
        WithWindowOf(window, "mniNQueryHisData", "frmQueryHisdata", [&](QWidget& shown) {
            auto& history = static_cast<TfrmQueryHisdata&>(shown);
            auto* exit = history.findChild<QPushButton*>(QStringLiteral("btnExit"));
            ASSERT_NE(exit, nullptr);
            if (exitPlace.isNull())
                exitPlace = exit->geometry();
            ClickTab(*history.pages()->tabBar(), tab.tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(exit->geometry(), exitPlace);
            QTest::mouseClick(history.findChild<QPushButton*>(QLatin1String(tab.button)),
                              Qt::LeftButton);
            const StringGrid* grid = history.gridOf(tab.tab);
            ASSERT_TRUE(pumpEventsUntil([&] { return !grid->cell(0, 1).isEmpty(); }))
                << Diagnosis();
            QCoreApplication::processEvents();
            EXPECT_EQ(cutCells(*grid), std::vector<std::string>{});
        });
    }
}

TEST_P(CaptionsWholeWithPeer, TheAgentWindowShowsItsHedgeCaptionAndColumnTitlesWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(ChooseMenuItem(window, "mniNCombineTrade"));
    auto* agent = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
    ASSERT_NE(agent, nullptr);

    // The members verified, the order page opens.
    ASSERT_TRUE(VerifyAgentMembers(*agent));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();

    // The order fields scroll at this height; the hedge box and its caption stay inside
    // what the panel shows beside its bar.
    auto* fields = agent->findChild<QScrollArea*>(QStringLiteral("sbxEntryFields"));
    ASSERT_NE(fields, nullptr);
    EXPECT_TRUE(fields->verticalScrollBar()->isVisible());
    const QRect seen = fields->viewport()->rect();
    for (const char* name : {"chkHedge", "lblHedge"}) {
        auto* part = agent->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(part, nullptr) << name;
        ASSERT_TRUE(part->isVisible()) << name;
        const QRect place(part->mapTo(fields->viewport(), QPoint(0, 0)), part->size());
        EXPECT_TRUE(seen.contains(place))
            << name << " at " << place.x() << "+" << place.width() << " of " << seen.width();
    }
    auto* hedge = agent->findChild<QLabel*>(QStringLiteral("lblHedge"));
    EXPECT_GE(hedge->contentsRect().width(), hedge->fontMetrics().horizontalAdvance(hedge->text()));

    EXPECT_EQ(CutTitlesOnEveryPage(*agent), std::vector<std::string>{});
    // Beside the orders of the chosen batch, the batches show what tells them apart whole:
    // their number, group and order type.
    const auto* batches = agent->findChild<StringGrid*>(QStringLiteral("AdvGridEntrust"));
    ASSERT_NE(batches, nullptr);
    for (const char* name : {"BatchNo", "GrioupName", "EntrustType"}) {
        const int column = batches->columnByName(QLatin1String(name));
        const QHeaderView* header = batches->horizontalHeader();
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                  batches->viewport()->width())
            << name << " of " << batches->viewport()->width();
    }

    // The group page, chosen by its tab: its notes show whole, in no more lines than the
    // designed text has, one clause a line.
    auto* pages = agent->findChild<QTabWidget*>(QStringLiteral("pgczx"));
    auto* groups = agent->findChild<QWidget*>(QStringLiteral("tsConfig"));
    ASSERT_TRUE(pages && groups);
    ClickTab(*pages->tabBar(), pages->indexOf(groups));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    auto* notes = agent->findChild<QLabel*>(QStringLiteral("lbl2"));
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isVisible());
    const int needed = notes->heightForWidth(notes->width());
    EXPECT_LE(needed, notes->height()) << notes->width() << "x" << notes->height();
    // Lines counted in the height of the notes' own lines, as the text breaks them alone (Han
    // text takes the higher lines of its fallback font).
    constexpr int kDesignedNoteLines = 15;
    const double lineHeight = double(notes->heightForWidth(QWIDGETSIZE_MAX)) /
                              double(notes->text().count(QLatin1Char('\n')) + 1);
    EXPECT_LE(std::lround(needed / lineHeight), kDesignedNoteLines)
        << needed << " high in " << notes->width();
}

// The site settings and the site test, opened from the login dialog by their buttons, show
// every column whole beside one another: number, name, address and port; the status words
// and the time.
TEST_P(CaptionsWholeWithPeer, TheSiteWindowsOfTheLoginShowEveryColumnWhole) {
    const auto checkGrid = [](QWidget& shown) {
        const StringGrid* grid = shown.findChild<StringGrid*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(columnsBeyondView(*grid), 0) << grid->objectName().toStdString();
        EXPECT_EQ(cutTitles(*grid), std::vector<std::string>{});
        EXPECT_EQ(cutCells(*grid), std::vector<std::string>{});
    };
    std::vector<std::string> seen;
    DialogAnswerer sites(QStringLiteral("frmCommConfig"), [&](QWidget& shown) {
        seen.push_back("sites");
        checkGrid(shown);
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("btnCancel")),
                          Qt::LeftButton);
    });
    DialogAnswerer test(QStringLiteral("frmTestSpeed"), [&](QWidget& shown) {
        seen.push_back("test");
        // The peer's site answers.
        const StringGrid* grid = shown.findChild<StringGrid*>();
        const QString connected = TransText(QStringLiteral("连接成功"), '0');
        EXPECT_TRUE(pumpEventsUntil([&] { return grid->cell(2, 1) == connected; }));
        checkGrid(shown);
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    DialogAnswerer login(QStringLiteral("frmLogin"), [&](QWidget& dialog) {
        for (const char* button : {"btnCommConfig", "btnTestSpeed"})
            QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)),
                              Qt::LeftButton);
        TypeLoginAndLogIn(dialog);
    });
    TfrmMain window;
    window.Start();
    ASSERT_TRUE(pumpEventsUntil([&] { return window.isVisible(); }, kStartUpLimitMs))
        << Diagnosis();
    EXPECT_EQ(seen, (std::vector<std::string>{"sites", "test"}));
}

// The booking window's rows, queried by its button, show every cell whole: the dates, the
// booking kinds and the status words.
TEST_P(CaptionsWholeWithPeer, TheBookingsShowEveryCellWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    WithWindowOf(window, "mniNPreService", "frmPreService", [&](QWidget& shown) {
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("btnQuery")),
                          Qt::LeftButton);
        const auto* grid = shown.findChild<StringGrid*>(QStringLiteral("AdvGridPreService"));
        ASSERT_TRUE(pumpEventsUntil([&] { return !grid->cell(0, 1).trimmed().isEmpty(); }))
            << Diagnosis();
        QCoreApplication::processEvents();
        EXPECT_EQ(cutCells(*grid), std::vector<std::string>{});
        EXPECT_EQ(cutTitles(*grid), std::vector<std::string>{});
    });
}

// The booking's bank and account boxes, filled from the broker's answer after the window
// shows, show the chosen bank and account whole.
TEST_P(CaptionsWholeWithPeer, TheBookingsBankAndAccountShowWhole) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(CloseLoginBill(*boxes));
    WithWindowOf(window, "mniNPreService", "frmPreService", [&](QWidget& shown) {
        auto* type = shown.findChild<QComboBox*>(QStringLiteral("cbbFundPretype"));
        auto* bank = shown.findChild<QComboBox*>(QStringLiteral("cbbFundPreBankList"));
        auto* account = shown.findChild<QComboBox*>(QStringLiteral("cbbBankAccount"));
        ASSERT_TRUE(type && bank && account);
        shown.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        type->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), type);
        // Page Down on the closed list picks the next entry: the futures bank accounts.
        for (int presses = 0; presses < 3 && type->currentIndex() < 2; ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        ASSERT_EQ(type->currentIndex(), 2);
        ASSERT_TRUE(pumpEventsUntil([&] { return bank->count() > 1; })) << Diagnosis();
        // The answer's banks come in without a choice; the user picks one.
        bank->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        ASSERT_FALSE(account->currentText().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        for (QComboBox* box : {bank, account}) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.currentText = box->currentText();
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, box);
            EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->currentText()))
                << box->currentText().toStdString();
            EXPECT_TRUE(shown.rect().contains(box->geometry())) << box->objectName().toStdString();
        }
    });
}

// The messages window, opened by its menu item, shows its tabs' captions whole on either
// tab, also narrowed by its user as far as it goes, and the notice in place of an identity
// text whole.
TEST_P(CaptionsWholeWithPeer, TheMessagesWindowShowsItsTabsAndItsNoticeWhole) {
    TfrmMain window;
    // The demo agent has set no identity text.
    ASSERT_TRUE(LogInAndStartUp(window, QStringLiteral("80008"), QStringLiteral("888888")))
        << Diagnosis();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The login shows it; then the menu item shows it again on its first tab.
    QWidget* shown = nullptr;
    const auto showing = [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmSysMsg") && top->isVisible())
                shown = top;
        return shown != nullptr;
    };
    ASSERT_TRUE(pumpEventsUntil(showing));
    ASSERT_TRUE(ChooseMenuItem(window, "NShowSysMsg"));
    ASSERT_TRUE(showing());
    auto* identity = shown->findChild<QLineEdit*>(QStringLiteral("edtIdentity"));
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->text(),
              TransText(QStringLiteral("您尚未设置预留验证信息！可到特色服务菜单进行设置。"), '0'));
    EXPECT_TRUE(TextsWhole::fieldWhole(*identity))
        << identity->text().toStdString() << " in " << identity->width();
    shown->resize(1, shown->height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    auto* pages = shown->findChild<QTabWidget*>(QStringLiteral("pgcMsg"));
    ASSERT_NE(pages, nullptr);
    QTabBar* tabs = pages->tabBar();
    for (int page = 0; page < tabs->count(); ++page) {
        ClickTab(*tabs, page);
        QCoreApplication::processEvents();
        ASSERT_EQ(pages->currentIndex(), page);
        for (int tab = 0; tab < tabs->count(); ++tab)
            EXPECT_TRUE(TextsWhole::tabWhole(*tabs, tab))
                << tabs->tabText(tab).toStdString() << " in " << tabs->tabRect(tab).width()
                << " of " << tabs->width();
    }
    shown->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionsWholeWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

// A column its user widens by dragging its title's edge; on a trade page of the main window,
// or with no page in the agent window.
struct Widened {
    int page;
    const char* grid;
    const char* column;
    int drag;
};
constexpr int kAgentWindow = -1;

// Drags the right edge of the column's title by `by` pixels, as its user widens it.
void DragTitleEdge(StringGrid& grid, int column, int by) {
    QHeaderView* header = grid.horizontalHeader();
    QWidget* titles = header->viewport();
    const QPoint edge(header->sectionViewportPosition(column) + header->sectionSize(column) - 1,
                      header->height() / 2);
    QTest::mousePress(titles, Qt::LeftButton, {}, edge);
    QTest::mouseMove(titles, edge + QPoint(by / 2, 0));
    QTest::mouseMove(titles, edge + QPoint(by, 0));
    QTest::mouseRelease(titles, Qt::LeftButton, {}, edge + QPoint(by, 0));
}

// The program started first in Chinese, where the user widens columns, then in English by
// the user's choice in the menu: each title shows whole, and a width the user set stays
// where the English title leaves it room.
class CaptionsAfterChineseWithPeer : public PeerLanguageTest {
protected:
    void SetUp() override {
        PeerLanguageTest::SetUp();
        SetLanguageSwitchServices({[this] { ++restarts_; }});
    }
    void TearDown() override {
        SetLanguageSwitchServices({});
        PeerLanguageTest::TearDown();
    }

    // The account's window, its bill closed, or the agent window opened where the columns
    // lie there, its members verified.
    bool OpenWindows(TfrmMain& window, const QString& account, const QString& password,
                     std::span<const Widened> columns) {
        if (!LogInAndStartUp(window, account, password) || !QTest::qWaitForWindowExposed(&window))
            return false;
        if (std::none_of(columns.begin(), columns.end(),
                         [](const Widened& user) { return user.page == kAgentWindow; }))
            return CloseLoginBill(*boxes);
        if (!ChooseMenuItem(window, "mniNCombineTrade"))
            return false;
        auto* agent = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
        if (agent == nullptr || !VerifyAgentMembers(*agent))
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return true;
    }
    // The column's grid brought into sight: its page chosen by its tab.
    static StringGrid* GridOf(TfrmMain& window, const Widened& user) {
        if (user.page == kAgentWindow) {
            auto* agent = window.findChild<QWidget*>(QStringLiteral("frmCombinEntrust"));
            return agent ? agent->findChild<StringGrid*>(QLatin1String(user.grid)) : nullptr;
        }
        TradeQueryPages* pages = window.TradePages();
        ClickTab(*pages->tabBar(), user.page);
        QCoreApplication::processEvents();
        return pages->TradeGrid(QLatin1String(user.grid));
    }

    void WidenInChineseThenReadInEnglish(const QString& account, const QString& password,
                                         std::span<const Widened> columns) {
        std::vector<int> widened;
        {
            TfrmMain window;
            ASSERT_TRUE(OpenWindows(window, account, password, columns)) << Diagnosis();
            for (const Widened& user : columns) {
                SCOPED_TRACE(user.column);
                StringGrid* grid = GridOf(window, user);
                ASSERT_NE(grid, nullptr);
                const int column = grid->columnByName(QLatin1String(user.column));
                const int before = grid->horizontalHeader()->sectionSize(column);
                DragTitleEdge(*grid, column, user.drag);
                widened.push_back(grid->horizontalHeader()->sectionSize(column));
                ASSERT_EQ(widened.back(), before + user.drag);
            }
            boxes->queueAnswer(MessageResult::Yes); // "是否要切换为 English ？"
            ASSERT_TRUE(ChooseMenuItem(window, "mniEnglish"));
            ASSERT_TRUE(pumpEventsUntil([&] { return restarts_ == 1; }));
        }
        ReadLanguageAtStart();
        ASSERT_EQ(LType(), LanguageId::English);

        TfrmMain window;
        ASSERT_TRUE(OpenWindows(window, account, password, columns)) << Diagnosis();
        for (std::size_t each = 0; each < columns.size(); ++each) {
            SCOPED_TRACE(columns[each].column);
            const StringGrid* grid = GridOf(window, columns[each]);
            EXPECT_EQ(cutTitles(*grid), std::vector<std::string>{});
            EXPECT_GE(grid->horizontalHeader()->sectionSize(
                          grid->columnByName(QLatin1String(columns[each].column))),
                      widened[each]);
        }
    }

    int restarts_ = 0;
};

// Some still narrower than their English titles, one wider.
TEST_P(CaptionsAfterChineseWithPeer, ColumnsWidenedInChineseShowTheirEnglishTitlesWhole) {
    constexpr Widened kColumns[] = {
        {TradeQueryPages::PageQueryHold, "AdvGridQueryHold", "TotalEnable", 20},
        {TradeQueryPages::PageQueryHold, "AdvGridQueryHold", "ContractCode", 60},
        {TradeQueryPages::PageQueryEntrust, "AdvGridQueryEntrust", "EntrustNo", 10},
    };
    WidenInChineseThenReadInEnglish(QStringLiteral("80001"), QStringLiteral("111111"), kColumns);
}

// The agent window's grids: the detail of its orders beside their batches.
TEST_P(CaptionsAfterChineseWithPeer, AgentColumnsWidenedInChineseShowTheirEnglishTitlesWhole) {
    constexpr Widened kColumns[] = {{kAgentWindow, "AdvGridEntrustDetail", "EntrustNo", 6},
                                    {kAgentWindow, "AdvGridEntrust", "GrioupName", 4}};
    WidenInChineseThenReadInEnglish(QStringLiteral("80008"), QStringLiteral("888888"), kColumns);
}

INSTANTIATE_TEST_SUITE_P(StartedInChinese, CaptionsAfterChineseWithPeer,
                         ::testing::Values(LanguageId::Chinese), LanguageName);

} // namespace
