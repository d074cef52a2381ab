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
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include "ElidedLabel.h"
#include "EventPump.h"
#include "PeerLoginFixture.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TfrmQueryHisdata.h"
#include "TradeQueryPages.h"
#include "uTranslation.h"

namespace {

// The titles a shown grid does not show whole: in the section as the header has it now,
// the title in the header's font, centred between the style's margins, and left of the
// style's sort mark where the header sorts.
std::vector<std::string> CutTitles(const StringGrid& grid) {
    std::vector<std::string> cut;
    const QHeaderView* header = grid.horizontalHeader();
    const bool sorts = grid.sortsByHeader() || header->isSortIndicatorShown();
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QString title = grid.headerText(column);
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 0 || title.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.state |= QStyle::State_Horizontal;
        option.orientation = Qt::Horizontal;
        option.rect = QRect(0, 0, header->sectionSize(column), header->height());
        option.text = title;
        option.textAlignment = header->defaultAlignment();
        option.fontMetrics = QFontMetrics(header->font());
        if (sorts)
            option.sortIndicator = QStyleOptionHeader::SortUp;
        const QStyle* style = header->style();
        const QRect label = style->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        const QRect shown = QStyle::alignedRect(
            option.direction, option.textAlignment,
            QSize(option.fontMetrics.horizontalAdvance(title), option.fontMetrics.height()), label);
        const bool clearOfMark =
            !sorts ||
            shown.right() < style->subElementRect(QStyle::SE_HeaderArrow, &option, header).left();
        if (!label.contains(shown) || !clearOfMark)
            cut.push_back(grid.objectName().toStdString() + "." +
                          grid.column(column).name.toStdString() + " \"" + title.toStdString() +
                          "\" in " + std::to_string(header->sectionSize(column)));
    }
    return cut;
}

// The cells of a grid whose texts do not show whole in their sections, as the grid measures
// a text it is to show.
std::vector<std::string> CutCells(const StringGrid& grid) {
    std::vector<std::string> cut;
    const QHeaderView* header = grid.horizontalHeader();
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 0)
            continue;
        const QFont font = grid.column(column).font ? *grid.column(column).font : grid.font();
        for (int row = 1; row < grid.rowCount(); ++row) {
            const QString text = grid.cell(column, row);
            if (grid.cellWidthToShow(text, font) > header->sectionSize(column))
                cut.push_back(grid.objectName().toStdString() + "." +
                              grid.column(column).name.toStdString() + " \"" + text.toStdString() +
                              "\" in " + std::to_string(header->sectionSize(column)));
        }
    }
    return cut;
}

// The titles cut in every grid of the window the user can see now.
std::vector<std::string> CutTitlesIn(const QWidget& window) {
    std::vector<std::string> cut;
    for (const StringGrid* grid : window.findChildren<StringGrid*>())
        if (grid->isVisible() && grid->horizontalHeader()->isVisible())
            for (std::string& title : CutTitles(*grid))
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

// The shown columns' widths beyond what the grid's view shows; 0 when all are in sight.
int ColumnsBeyondView(const StringGrid& grid) {
    int columns = 0;
    for (int column = 0; column < grid.columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            columns += grid.horizontalHeader()->sectionSize(column);
    return std::max(0, columns - grid.viewport()->width());
}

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
                    EXPECT_EQ(ColumnsBeyondView(*grid), 0) << grid->objectName().toStdString();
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
                EXPECT_EQ(CutTitles(*grid), std::vector<std::string>{});
            }
        });
    }
}

TEST_P(CaptionsWholeWithPeer, AFillReturnShowsWithinTheWindowAndWholeInTheHintLinesTip) {
    TfrmMain window;
    ASSERT_TRUE(LogInAndStartUp(window)) << Diagnosis();
    ASSERT_TRUE(ShowToTrade(window));

    // A buy of m2501 below the market rests; the market coming down fills it.
    OrderPanel& panel = *window.EntrustPanel();
    EnterContractCode(panel, QStringLiteral("m2501"));
    TypeOrderFields(panel, Qt::Key_1, Qt::Key_1, QStringLiteral("3000"), QStringLiteral("1"));
    QTest::mouseClick(panel.btnEntrust, Qt::LeftButton);
    ASSERT_TRUE(pumpEventsUntil([&] {
        const auto book = peer->Orders().Entrusts("80001");
        return book.back().code == "m2501" && book.back().price == 3000;
    })) << Diagnosis();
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
    EXPECT_EQ(CutCells(*flow), std::vector<std::string>{});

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
            EXPECT_EQ(CutCells(*grid), std::vector<std::string>{});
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

INSTANTIATE_TEST_SUITE_P(Languages, CaptionsWholeWithPeer,
                         ::testing::Values(LanguageId::Chinese, LanguageId::English), LanguageName);

} // namespace
