/*
 * Checks StringGrid through its calls, its model, its signals and the pixels it paints. One
 * fixture builds a grid of six columns; a second shows that grid with thirty rows of known height,
 * so that recorded paint regions can be matched to rows. Grid rows count the header as row 0, so
 * data starts at row 1 and the row count is one more than the data rows. The model and the view
 * leave the header out: grid row r is their row r - 1. Awaited repaints arrive through the event
 * loop, which a test has to run after changing cells.
 */
#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "GbkText.h"
#include "PaintRegions.h"
#include "StringGrid.h"
#include "StringGridModel.h"

namespace {

// A width of 0 makes the column hidden, and an empty header keeps it out of the CSV export. The
// array position is the column index, so RealAmount is column 5 although its tag is 7.
struct ColumnDefinition {
    const char* name;
    int tag;
    const char* header;
    int width;
};

// A small order grid: the columns stand in a different order than their Tags.
const ColumnDefinition orderColumns[] = {
    {"EntrustNo", 0, "委托号", 60}, {"Status", 1, "状态", 60}, {"ContractCode", 2, "合约", 70},
    {"Hidden", 3, "隐藏", 0},       {"NoHeader", 4, "", 50},   {"RealAmount", 7, "成交", 50},
};

class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const ColumnDefinition& definition : orderColumns) {
            GridColumn column;
            column.name = QString::fromUtf8(definition.name);
            column.tag = definition.tag;
            column.width = definition.width;
            grid.addColumn(column, QString::fromUtf8(definition.header));
        }
    }

    // Writes the texts below the header in one update batch: n lists give a row count of n + 1,
    // and list r lands in row r + 1. Cells past the end of a short list are not written, so a
    // refill does not blank them.
    void fill(const std::vector<QStringList>& rows) {
        grid.beginUpdate();
        grid.setRowCount(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                grid.setCell(c, r + 1, rows[r][c]);
        grid.endUpdate();
    }

    QStringList column(int index) {
        QStringList texts;
        for (int row = 1; row < grid.rowCount(); ++row)
            texts << grid.cell(index, row);
        return texts;
    }

    StringGrid grid;
};

TEST_F(StringGridTest, NewGridHasTheHeaderAndOneEmptyRow) {
    StringGrid empty;
    EXPECT_EQ(empty.rowCount(), 2);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), 6);
    EXPECT_EQ(grid.headerText(1), QStringLiteral("状态"));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("状态")) << "row 0 is the header row";
    EXPECT_EQ(grid.gridModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("合约"));
}

TEST_F(StringGridTest, HeaderTextsCanBeSetThroughTheModelAsTranslationDoes) {
    QSignalSpy headerChanged(grid.gridModel(), &QAbstractItemModel::headerDataChanged);
    EXPECT_TRUE(grid.gridModel()->setHeaderData(1, Qt::Horizontal, QStringLiteral("Status")));
    EXPECT_EQ(grid.headerText(1), QStringLiteral("Status"));
    EXPECT_EQ(headerChanged.count(), 1);
    EXPECT_FALSE(grid.gridModel()->setHeaderData(1, Qt::Vertical, QStringLiteral("x")));
    EXPECT_FALSE(grid.gridModel()->setHeaderData(99, Qt::Horizontal, QStringLiteral("x")));
    grid.setHeaderText(2, QStringLiteral("Contract"));
    EXPECT_EQ(grid.gridModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Contract"));
}

TEST_F(StringGridTest, ColumnsAreFoundByNameAndTagAfterTheyMove) {
    EXPECT_EQ(grid.columnByName(QStringLiteral("RealAmount")), 5);
    EXPECT_EQ(grid.columnByTag(7), 5);
    EXPECT_EQ(grid.columnByTag(99), -1);
    EXPECT_EQ(grid.columnByName(QStringLiteral("Missing")), -1);

    fill({{"101", "已报", "IF2601"}});
    QSignalSpy moved(&grid, &StringGrid::columnMoved);
    // Moving column 0 to 2 gives Status, ContractCode, EntrustNo and leaves the columns from index
    // 3 on in place. Names and tags must give the new index, and header, cells and width (60,
    // where 70 stood before) must travel along.
    grid.moveColumn(0, 2);
    EXPECT_EQ(grid.columnByName(QStringLiteral("EntrustNo")), 2);
    EXPECT_EQ(grid.columnByTag(0), 2);
    EXPECT_EQ(grid.cell(2, 1), QStringLiteral("101")) << "the cells move with their column";
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("委托号"));
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("已报"));
    EXPECT_EQ(grid.columnWidthOf(2), 60);
    EXPECT_TRUE(grid.isColumnHidden(grid.columnByTag(3)));
}

TEST_F(StringGridTest, ACellChangeRepaintsThatCellOnly) {
    fill({{"1"}, {"2"}, {"3"}});
    // The spies are attached after the fill so that its signals are not counted.
    QSignalSpy changed(grid.gridModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(grid.gridModel(), &QAbstractItemModel::modelReset);
    QSignalSpy layout(grid.gridModel(), &QAbstractItemModel::layoutChanged);
    grid.setCell(1, 2, QStringLiteral("部成"));
    ASSERT_EQ(changed.count(), 1);
    // The first two arguments of dataChanged are the corners of the changed range; equal corners
    // mean a single cell. Grid row 2 is model row 1.
    const auto topLeft = changed[0][0].toModelIndex();
    const auto bottomRight = changed[0][1].toModelIndex();
    EXPECT_EQ(topLeft, bottomRight);
    EXPECT_EQ(topLeft.row(), 1);
    EXPECT_EQ(topLeft.column(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(layout.count(), 0);

    grid.setCell(1, 2, QStringLiteral("部成"));
    EXPECT_EQ(changed.count(), 1) << "an unchanged text repaints nothing";
}

TEST_F(StringGridTest, UpdatesDoNotResizeColumnsToTheirContents) {
    grid.setCell(2, 1, QString(200, QLatin1Char('X')));
    EXPECT_EQ(grid.columnWidth(2), 70);
    EXPECT_EQ(grid.columnWidthOf(2), 70);
}

class ShownGridTest : public StringGridTest {
protected:
    void SetUp() override {
        StringGridTest::SetUp();
        grid.setDefaultRowHeight(20);
        grid.beginUpdate();
        grid.setRowCount(Rows + 1);
        for (int row = 1; row <= Rows; ++row)
            grid.setCell(0, row, QString::number(row));
        grid.endUpdate();
        // Room for the header and 32 rows of 20 pixels keeps the 30 data rows in view without
        // scrolling; a row scrolled out would not be painted and the waits for it would time out.
        grid.resize(500, 20 * (Rows + 2) + grid.horizontalHeader()->height());
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // Handles the paints that showing the grid left pending, which would otherwise be recorded
        // as a result of the test's own changes.
        QApplication::processEvents();
    }
    // Area of a grid row in viewport coordinates, over the full viewport width and so past the
    // last column too. Grid row 3 is view row 2 and, unscrolled, starts at y = 40.
    QRect wholeRow(int row) const {
        return QRect(0, grid.rowViewportPosition(row - 1), grid.viewport()->width(),
                     grid.rowHeight(row - 1));
    }
    static constexpr int Rows = 30;
};

TEST_F(ShownGridTest, ABatchRepaintsTheRowsItChangedAfterTheOuterEnd) {
    PaintRegions paints(*grid.viewport());
    grid.beginUpdate();
    grid.beginUpdate();
    grid.setCell(0, 3, QStringLiteral("a"));
    grid.setCell(2, 7, QStringLiteral("b"));
    // Events are run inside the batch to give a premature paint the chance to show up; without
    // this the check for no paints would prove little.
    QApplication::processEvents();
    grid.endUpdate();
    EXPECT_TRUE(grid.isUpdating());
    QApplication::processEvents();
    EXPECT_TRUE(paints.Regions().empty()) << "nothing is painted before the outer end";
    grid.endUpdate();
    grid.endUpdate(); // unbalanced end is ignored
    EXPECT_FALSE(grid.isUpdating());
    // The rows go out in bands that fit what the latest paints cost: on a busy machine
    // the second may come a band later.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QRegion painted = paints.Union();
            return painted.contains(wholeRow(3)) && painted.contains(wholeRow(7));
        },
        10000))
        << "a changed row is painted whole";
    // Row 5 lies between the changed rows 3 and 7; repainting one rectangle around both would
    // touch it.
    EXPECT_FALSE(paints.Union().intersects(wholeRow(5))) << "the rows between are left alone";

    // A batch that changed no cell repaints the page: what the colours depend on may
    // have changed.
    paints.Clear();
    grid.beginUpdate();
    grid.endUpdate();
    QApplication::processEvents();
    ASSERT_FALSE(paints.Regions().empty());
    // The last region alone has to cover the viewport; bands that only add up to the page would
    // not pass.
    EXPECT_TRUE(paints.Regions().back().contains(grid.viewport()->rect()));
}

// Every cell drawn costs 0.2 ms: with five columns on screen a row costs 1 ms.
void makeCellsDear(StringGrid& grid) {
    // Spins instead of sleeping, since a sleep can last far longer than 0.2 ms and would make the
    // measured row cost unpredictable.
    grid.setDrawOverCellHandler([](QPainter&, const QRect&, int, int) {
        QElapsedTimer spent;
        spent.start();
        while (spent.nsecsElapsed() < 200'000) {
        }
    });
    grid.repaintRow(1);
    QApplication::processEvents(); // what a row costs is measured
}

TEST_F(ShownGridTest, ADearRepaintGoesInBandsWithOtherWorkBetween) {
    makeCellsDear(grid);
    PaintRegions paints(*grid.viewport());
    const auto allRowsPainted = [&] {
        for (int row = 1; row <= Rows; ++row)
            if (!paints.Union().contains(wholeRow(row)))
                return false;
        return true;
    };
    // -1 stands until the timer has fired, so the later check for 0 or more shows that it did run.
    int paintsBeforeOtherWork = -1;
    grid.beginUpdate();
    for (int row = 1; row <= Rows; ++row)
        grid.setCell(1, row, QStringLiteral("x%1").arg(row));
    grid.endUpdate();
    // Posted after the batch ended, the zero timer notes how many paints came before it. If it had
    // to wait until the last band was done, the number would equal the final count.
    QTimer::singleShot(0, &grid, [&] { paintsBeforeOtherWork = int(paints.Regions().size()); });
    QTRY_VERIFY_WITH_TIMEOUT(allRowsPainted(), 10000);
    EXPECT_GE(paints.Regions().size(), 3u);
    for (const QRegion& region : paints.Regions())
        EXPECT_LT(region.boundingRect().height(), grid.viewport()->height() / 2);
    EXPECT_GE(paintsBeforeOtherWork, 0);
    EXPECT_LT(paintsBeforeOtherWork, int(paints.Regions().size()))
        << "work that came in after the change ran before the last band";
    // 30 rows at 1 ms give at least 30 ms; a figure for the last band alone would fall short, as
    // no band reaches half the viewport.
    EXPECT_GE(grid.lastPaintMs(), Rows * 1.0) << "the cost of the whole repaint, not of a band";
}

TEST_F(ShownGridTest, RowsWaitingForTheirBandFollowRowsThatComeAndGo) {
    makeCellsDear(grid);
    grid.beginUpdate();
    for (int row = 1; row <= Rows; ++row)
        grid.setCell(1, row, QStringLiteral("y%1").arg(row));
    grid.endUpdate();
    // The rows go while most of them wait: the page is painted as it is then.
    PaintRegions paints(*grid.viewport());
    // Taking 25 rows from row 2 on leaves row 1 and the former rows 27 to 30, a row count of 6
    // with the header. The rows still waiting are gone or have moved, so the whole viewport has to
    // be painted, the empty part below the last row too.
    grid.removeRows(2, Rows - 5);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_FALSE(paints.Regions().empty());
    const QRegion painted = paints.Union();
    EXPECT_TRUE(painted.contains(grid.viewport()->rect()));
    EXPECT_EQ(grid.rowCount(), 6);
}

struct RowOperation {
    const char* name;
    std::function<void(StringGrid&)> apply;
    QStringList expected; // first column of the data rows afterwards
};

TEST_F(StringGridTest, RowOperations) {
    // The edge cases fix how arguments are bounded. Four data rows make a row count of 5: a
    // removal starting at 5 counts back from the end, so 2 rows take 3 and 4; one starting at 0
    // moves to row 1; a count of 10 from row 3 stops at the last row. Clearing empties rows 2 and
    // 3 but keeps them in place.
    const std::vector<RowOperation> operations = {
        {"add at the end", [](StringGrid& g) { g.addRow(); }, {"1", "2", "3", "4", ""}},
        {"insert at row 1",
         [](StringGrid& g) { g.insertRows(1, 2); },
         {"", "", "1", "2", "3", "4"}},
        {"insert in the middle",
         [](StringGrid& g) { g.insertRows(3, 1); },
         {"1", "2", "", "3", "4"}},
        {"remove in the middle", [](StringGrid& g) { g.removeRows(2, 2); }, {"1", "4"}},
        {"remove at the row count removes the last rows",
         [](StringGrid& g) { g.removeRows(5, 2); },
         {"1", "2"}},
        {"remove more than there are", [](StringGrid& g) { g.removeRows(3, 10); }, {"1", "2"}},
        {"the header is never removed", [](StringGrid& g) { g.removeRows(0, 1); }, {"2", "3", "4"}},
        {"clear keeps the rows", [](StringGrid& g) { g.clearRows(2, 2); }, {"1", "", "", "4"}},
        {"shrink the row count", [](StringGrid& g) { g.setRowCount(3); }, {"1", "2"}},
        {"row count never below the header", [](StringGrid& g) { g.setRowCount(0); }, {}},
    };
    for (const RowOperation& operation : operations) {
        SCOPED_TRACE(operation.name);
        // Refilling sets the row count back to 5 whatever the previous case left, so the cases do
        // not depend on their order.
        fill({{"1"}, {"2"}, {"3"}, {"4"}});
        operation.apply(grid);
        EXPECT_EQ(column(0), operation.expected);
        EXPECT_EQ(grid.headerText(0), QStringLiteral("委托号"));
    }
}

TEST_F(StringGridTest, CurrentCellAndItsRestore) {
    fill({{"1"}, {"2"}, {"3"}});
    QSignalSpy rowChanging(&grid, &StringGrid::rowChanging);
    grid.setCurrentCell(0, 3);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.currentColumn(), 0);
    ASSERT_GE(rowChanging.count(), 1);
    EXPECT_EQ(rowChanging.last()[1].toInt(), 3);
    grid.setCurrentCell(0, 9); // no such row: the cursor stays
    EXPECT_EQ(grid.currentRow(), 3);
}

TEST_F(StringGridTest, SortOrdersDataRowsNumbersAsNumbersAndKeepsTies) {
    // Compared as text, 100 would come before 9, and -1,000.5 has to be read as -1000.5 despite
    // its comma. The two 9s carry a and d in column 1 to show which of them came first.
    fill({{"10", "b"}, {"9", "a"}, {"100", "a"}, {"-1,000.5", "c"}, {"9", "d"}});
    grid.sortRows(0, true);
    EXPECT_EQ(column(0), (QStringList{"-1,000.5", "9", "9", "10", "100"}));
    EXPECT_EQ(column(1), (QStringList{"c", "a", "d", "b", "a"})) << "equal keys keep their order";
    grid.sortRows(1, false);
    EXPECT_EQ(column(1), (QStringList{"d", "c", "b", "a", "a"}));
    EXPECT_EQ(grid.headerText(0), QStringLiteral("委托号"));
}

TEST_F(StringGridTest, CheckBoxCellsFollowTheColumnsReadOnlyFlag) {
    fill({{"1"}, {"2"}});
    grid.addCheckBox(0, 1, false);
    EXPECT_TRUE(grid.hasCheckBox(0, 1));
    EXPECT_FALSE(grid.hasCheckBox(0, 2));
    const QModelIndex first = grid.gridModel()->index(0, 0);
    // The column starts read-only; the box exists then, but the model does not let the user tick
    // it.
    EXPECT_FALSE(grid.gridModel()->flags(first) & Qt::ItemIsUserCheckable);
    grid.setColumnReadOnly(0, false);
    EXPECT_TRUE(grid.gridModel()->flags(first) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(grid.gridModel()->setData(first, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(grid.isChecked(0, 1));
    grid.setChecked(0, 2, true); // no check box there
    EXPECT_FALSE(grid.isChecked(0, 2));
    grid.removeCheckBox(0, 1);
    EXPECT_FALSE(grid.hasCheckBox(0, 1));
}

TEST_F(StringGridTest, CellStyleLayersColumnCellActiveRowAndHandler) {
    fill({{"1"}, {"2"}, {"3"}});
    grid.setColumnColors(1, QColor(1, 1, 1), QColor(2, 2, 2));
    // The invalid colour leaves the foreground unset, so the cell has its own background 3,3,3 and
    // falls back to the column's 2,2,2 for the text.
    grid.setCellColors(1, 2, QColor(3, 3, 3), QColor());
    EXPECT_EQ(grid.cellStyle(1, 1).background, QColor(1, 1, 1));
    EXPECT_EQ(grid.cellStyle(1, 1).foreground, QColor(2, 2, 2));
    EXPECT_EQ(grid.cellStyle(1, 2).background, QColor(3, 3, 3));
    EXPECT_EQ(grid.cellStyle(1, 2).foreground, QColor(2, 2, 2));

    // Cell 0,3 has no colours of its own, so the 9,9,9 comes from the active row. Switching that
    // display off has to take it away although row 3 stays current.
    grid.setActiveRowColor(QColor(9, 9, 9));
    grid.setCurrentCell(0, 3);
    EXPECT_EQ(grid.cellStyle(0, 3).background, QColor(9, 9, 9));
    grid.setActiveRowShow(false);
    EXPECT_NE(grid.cellStyle(0, 3).background, QColor(9, 9, 9));

    // Receives grid row numbers and changes the style worked out so far: in cell 1,2 it replaces
    // the 3,3,3 set for that cell, as row 2 is even.
    grid.setCellColorHandler([](int column, int row, GridCellStyle& style) {
        if (row % 2 == 0)
            style.background = QColor(245, 245, 245);
        if (column == 0)
            style.foreground = Qt::red;
    });
    EXPECT_EQ(grid.cellStyle(0, 2).background, QColor(245, 245, 245));
    EXPECT_EQ(grid.cellStyle(0, 1).foreground, QColor(Qt::red));
    EXPECT_EQ(grid.cellStyle(1, 2).background, QColor(245, 245, 245)) << "the handler decides last";
}

TEST_F(StringGridTest, CsvExportLeavesOutHiddenAndHeaderlessColumns) {
    fill({{"101", "已报", "IF2601", "x", "y", "1"}, {"102", "已撤", "a,b", "x", "y", ""}});
    // A comma follows each field, the last one too, so the empty amount of the second row ends its
    // line in two commas. The x and y belong to the two columns left out, and the comma inside a,b
    // is written as it stands.
    const QStringList expected = {
        "委托号,状态,合约,成交,",
        "101,已报,IF2601,1,",
        "102,已撤,a,b,,",
    };
    EXPECT_EQ(grid.csvLines(), expected);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("委托查询.csv"));
    ASSERT_TRUE(grid.saveToCsv(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The data folder macro has to be a string literal, since it is joined with the path at
    // compile time. Neither file is opened in text mode, so line ends are compared byte for byte.
    QFile fixture(QStringLiteral(VELONTRA_TEST_DATA "/platform/grid_export.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fixture.readAll()) << "GBK text, CRLF line ends";
}

TEST_F(StringGridTest, CsvLoadFillsRowsFromTheFirstDataRow) {
    // Four old rows against a row count of 3 afterwards: loading replaces the rows and drops the
    // surplus ones, while the headers stay.
    fill({{"old"}, {"old"}, {"old"}, {"old"}});
    ASSERT_TRUE(grid.loadFromCsv(QStringLiteral(VELONTRA_TEST_DATA "/platform/grid_load.csv")));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("行情网站"));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("http://example.com/a,b"));
    EXPECT_EQ(grid.cell(2, 1), QStringLiteral(""));
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("说明 \"引号\""));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("2"));
    EXPECT_EQ(grid.headerText(0), QStringLiteral("委托号"));
    EXPECT_FALSE(grid.loadFromCsv(QStringLiteral("/nonexistent/file.csv")));
}

TEST_F(StringGridTest, HeaderClickReportsRowZero) {
    grid.resize(400, 120);
    grid.show();
    QSignalSpy clicked(&grid, &StringGrid::clickCell);
    QHeaderView* header = grid.horizontalHeader();
    const QPoint third(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                       header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, third);
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries column and row. The header is a widget of its own without a model row,
    // and its clicks are reported as row 0.
    EXPECT_EQ(clicked[0][0].toInt(), 2);
    EXPECT_EQ(clicked[0][1].toInt(), 0);
}

TEST_F(StringGridTest, WhatTheDrawHandlerPaintsOnTheHeaderIsShown) {
    // Returns false for the cell it paints red too, and the red must still be there in the grabbed
    // image.
    grid.setDrawCellHandler([](QPainter& painter, const QRect& rect, int column, int row) {
        if (row == 0 && column == 0) {
            painter.fillRect(rect, Qt::red);
        }
        return false;
    });
    grid.resize(300, 120);
    const QImage image = grid.grab().toImage();
    const QRect header = grid.horizontalHeader()->geometry();
    const QRect first(header.topLeft(), QSize(grid.columnWidth(0), header.height()));
    EXPECT_EQ(image.pixelColor(first.center()), QColor(Qt::red));
    // Columns 0 and 1 are both 60 wide, so one width further right is the centre of the next
    // header, which the handler left alone.
    EXPECT_NE(image.pixelColor(first.center() + QPoint(grid.columnWidth(0), 0)), QColor(Qt::red));
}

// Texts are kept laid out from their second drawing on: what is drawn then must be the
// pixels of the plain drawing, also after a cell changed to a text drawn before, in a
// column of another font and where the text is cut short.
TEST_F(StringGridTest, KeptTextsDrawTheSamePixelsAsTheFirstDrawing) {
    QFont bold = grid.font();
    bold.setBold(true);
    const auto setUp = [&](StringGrid& target) {
        target.setColumnFont(1, bold);
        target.resize(420, 140);
    };
    // 4100 and 4101 stand both in the bold column and in a plain one, so a layout kept by text
    // alone would come out in the wrong font; the long text does not fit into 70 pixels.
    const std::vector<QStringList> rows = {{"4100", "已报", "c2405-a-name-too-long-to-fit"},
                                           {"-12.5", "4101", "0.12%"},
                                           {"-", "4100", "4101"}};
    setUp(grid);
    fill(rows);
    const QImage first = grid.viewport()->grab().toImage();
    const QImage second = grid.viewport()->grab().toImage();
    const QImage third = grid.viewport()->grab().toImage();
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);

    // Same columns, font and size without texts. Were no text drawn at all, the images above would
    // be equal as well and prove nothing.
    StringGrid blank;
    for (int column = 0; column < grid.columnCount(); ++column)
        blank.addColumn(grid.column(column), grid.headerText(column));
    setUp(blank);
    blank.setRowCount(grid.rowCount());
    ASSERT_NE(blank.viewport()->grab().toImage(), first) << "the texts are drawn at all";

    // "4101" is laid out by now in both fonts; a cell that changes to it draws it kept.
    grid.setCell(0, 1, QStringLiteral("4101"));
    grid.setCell(1, 1, QStringLiteral("4101"));
    // Holds the same texts but has drawn none of them, so its first grab is the plain drawing to
    // compare with.
    StringGrid fresh;
    for (int column = 0; column < grid.columnCount(); ++column)
        fresh.addColumn(grid.column(column), grid.headerText(column));
    setUp(fresh);
    fresh.setRowCount(grid.rowCount());
    for (int row = 1; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            fresh.setCell(column, row, grid.cell(column, row));
    const QImage changed = grid.viewport()->grab().toImage();
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed, fresh.viewport()->grab().toImage());
}

TEST_F(StringGridTest, KeyDownHandlerCanTakeTheKey) {
    fill({{"1"}, {"2"}, {"3"}});
    grid.setCurrentCell(0, 1);
    std::vector<int> keys;
    // A key goes no further when the handler returns true: Delete is taken, Down is left to the
    // grid.
    grid.setKeyDownHandler([&](int key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        return key == Qt::Key_Delete;
    });
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &del);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &down);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Delete, Qt::Key_Down}));
    EXPECT_EQ(grid.currentRow(), 2) << "a key the handler leaves moves the cursor";
}

TEST_F(StringGridTest, TopRowAndVisibleRowsOfAShownGrid) {
    // Exactly six rows of 20 pixels: the frame counts at the top and the bottom, and a horizontal
    // scroll bar, switched off below, would take height from the rows.
    grid.resize(400, 20 * 6 + grid.horizontalHeader()->height() + 2 * grid.frameWidth());
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    std::vector<QStringList> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({QString::number(i)});
    fill(rows);
    grid.show();
    EXPECT_EQ(grid.topRow(), 1);
    EXPECT_EQ(grid.visibleRowCount(), 6);
    grid.setCurrentCell(0, 30);
    // Row 30 has to be scrolled into view. With six rows visible the top row is at most 25, since
    // 25 + 6 - 1 = 30.
    EXPECT_GT(grid.topRow(), 20);
    EXPECT_LE(grid.topRow() + grid.visibleRowCount() - 1, 30);
}

// Tab to a grid shows that the grid has the keys, also where its row colour cannot tell: an
// empty grid, or one whose current row was chosen before; the mark goes with the keys.
TEST(StringGridKeys, TheGridTabReachedShowsThatItHasTheKeys) {
    const struct {
        const char* what;
        int rows;
        bool rowChosen;
    } cases[] = {{"an empty grid", 0, false}, {"a row chosen before", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Qt's default tab order follows the order of creation, so Tab leads from the first field
        // to the grid and on to the second.
        auto* before = new QLineEdit(&window);
        auto* grid = new StringGrid(&window);
        auto* after = new QLineEdit(&window);
        for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid),
                                static_cast<QWidget*>(after)})
            layout->addWidget(widget);
        grid->addColumns({{"ContractCode", "合约", 80}, {"Price", "价格", 80}});
        // Zero rows become a count of 2, the header and one empty row; three rows give 4.
        grid->setRowCount(std::max(c.rows, 1) + 1);
        for (int row = 1; row <= c.rows; ++row)
            grid->setCell(0, row, QString::number(row));
        if (c.rowChosen)
            grid->setCurrentCell(0, 2);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QImage away = grid->grab().toImage();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QApplication::processEvents();
        const QImage withKeys = grid->grab().toImage();
        EXPECT_NE(withKeys, away) << "the grid shows no sign of the keys";
        // Tab must leave the grid and not step to its next cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), after);
        QApplication::processEvents();
        EXPECT_NE(grid->grab().toImage(), withKeys) << "the mark stays after the keys left";
    }
}

} // namespace
