/*
 * Checks how TRCCommnGrid keeps a trade grid's look in one ini file per grid below the account
 * folder. LoadGridStyle writes the designed look when no file exists and otherwise applies the
 * stored order, widths, fonts and colours; SaveGridStyle writes them back. The tests play several
 * logins by building a fresh grid each time and loading it from the same temporary folder, so the
 * file is the only thing that carries over. Two further groups cover the text form of colours and
 * the colours of order statuses.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ColorText.h"
#include "IniFile.h"
#include "StatusColors.h"
#include "StringGrid.h"
#include "TRCCommnGrid.h"
#include "TradeGridSupport.h"

namespace {

class GridStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Several tests write an ini file into style before any grid is loaded, so the folder has
        // to exist from the start.
        QDir(dir.path()).mkpath("style");
        // Style files are looked up below this folder, which keeps each test's files in its own
        // temporary directory.
        object.AccountFolder = dir.path();
    }

    QStringList Names(const StringGrid& grid) {
        QStringList names;
        for (int column = 0; column < grid.columnCount(); ++column) {
            names << grid.column(column).name;
        }
        return names;
    }

    QTemporaryDir dir;
    FakeTradeGridHost host;
    // Built with host, so host has to be declared above it. The same object serves all the logins
    // of a test.
    TRCCommnGrid object{host};
    // The entry at index 1 decides whether the deal grid shows its FareFee column.
    TRCCommnGrid::CommFiledFlags flags{false, true, true, true, false};
};

TEST(ColorText, ReadsTheTextFormAndWritesNamesOrDollarHex) {
    struct Case {
        const char* text;
        int bgr; // -1: unreadable
    };
    // The numbers are in blue, green, red order with red in the lowest byte: clRed is 0xFF and
    // clblue, whatever its case, 0xFF0000. Plain decimal is accepted as well. A wrong hex digit,
    // an unknown name or ten digits after the dollar sign give no colour.
    const Case cases[] = {
        {"$00000000", 0},     {"$000000FF", 0xFF}, {"$00FF8000", 0xFF8000}, {"clRed", 0xFF},
        {"clblue", 0xFF0000}, {"32768", 32768},    {"$00GG0000", -1},       {"", -1},
        {"clNotAColour", -1}, {"$1234567890", -1}};
    for (const Case& c : cases) {
        const std::optional<QColor> color = ColorText::FromText(c.text);
        if (c.bgr < 0) {
            EXPECT_FALSE(color.has_value()) << c.text;
        } else {
            ASSERT_TRUE(color.has_value()) << c.text;
            EXPECT_EQ(ColorText::ToBgr(*color), c.bgr) << c.text;
        }
    }
    // Black has a name and is written with it; 0x123456 has none and becomes a dollar sign with
    // eight hex digits.
    EXPECT_EQ(ColorText::ToText(ColorText::FromBgr(0)), QStringLiteral("clBlack"));
    EXPECT_EQ(ColorText::ToText(ColorText::FromBgr(0x123456)), QStringLiteral("$00123456"));
}

TEST_F(GridStyleTest, FirstLoginWritesTheDesignedLookAndTheNextRestoresTheUsersOrder) {
    auto grid = MakeTradeGrid(1504);
    // No file exists yet, so this load applies the designed look and also writes it, which the
    // checks below read back.
    object.LoadGridStyle(grid.get(), flags);
    const QString file = QDir(dir.path()).filePath("style/Entrust.ini");
    ASSERT_TRUE(QFile::exists(file));
    IniFile ini(file);
    // Designed 61 wide; the first width also holds the number in the grid's font.
    EXPECT_GE(ini.readInteger("EntrustNo", "Width", -1), 61);
    EXPECT_EQ(ini.readInteger("EntrustNo", "Width", -1),
              grid->columnWidthOf(grid->columnByName("EntrustNo")));
    EXPECT_EQ(ini.readInteger("Status", "Index", -1), 1);
    // The hedge column is hidden by a width of 0 rather than removed, so it can still be found by
    // name.
    EXPECT_EQ(grid->columnWidthOf(grid->columnByName("Hedge")), 0);

    // The user drags the contract column to the front and widens the status column.
    grid->moveColumn(grid->columnByName("ContractCode"), 0);
    grid->sizeColumn(grid->columnByName("Status"), 90);
    // The moved column and the new width exist only in the widget until they are saved here.
    object.SaveGridStyle(grid.get());

    auto next = MakeTradeGrid(1504);
    object.LoadGridStyle(next.get(), flags);
    // The contract column moved to place 0 pushes EntrustNo from 0 to 1 and Status from 1 to 2.
    EXPECT_EQ(Names(*next).mid(0, 3), (QStringList{"ContractCode", "EntrustNo", "Status"}));
    EXPECT_EQ(next->columnWidthOf(next->columnByName("Status")), 90);
    EXPECT_EQ(next->columnWidthOf(next->columnByName("Hedge")), 0);
    EXPECT_EQ(next->verticalHeader()->defaultSectionSize(), 19);
    EXPECT_EQ(next->horizontalHeader()->height(), 21);
}

TEST_F(GridStyleTest, TheHeaderShowsTheStyledColoursAndQuoteGridsTheirLineColour) {
    const struct {
        const char* what;
        const char* name;
        bool net;
        QColor lines; // invalid: the style's own, no lines drawn
        QColor headerLines;
    } cases[] = {{"order grid", "AdvGridEntrust", true, QColor(), QColor()},
                 {"quote grid with lines", "AdvGridPrice_ZZ", true, QColor(128, 0, 0),
                  QColor(128, 128, 128)},
                 {"quote grid without lines", "AdvGridPrice_DL", false, QColor(), QColor()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto grid = MakeTradeGrid(1504);
        grid->setObjectName(QString::fromLatin1(c.name));
        // Decides whether a quote grid draws its lines; the order grid is given true too and must
        // still draw none in a colour of its own.
        object.UseQuotationNet = c.net;
        object.LoadGridStyle(grid.get(), flags); // the designed look becomes the file
        IniFile ini(object.StyleFileName(grid.get()));
        // 255 is pure red in the file's blue, green, red order, and the key takes the plain number
        // as well as a name.
        ini.writeInteger("Common", "HeaderBackGround", 255);
        ini.writeString("Common", "HeaderFontColor", "clBlue");
        grid->setRowCount(3);
        // Starts with no width, so a width of 1600 afterwards can only come from the load.
        auto* topLine = new QWidget(grid.get());
        topLine->setGeometry(0, 0, 0, 1);
        object.LoadGridStyle(grid.get(), flags, topLine);
        grid->resize(400, 150);
        grid->show();
        // Showing and sizing take effect through events; without this the pictures below could be
        // taken before the layout is done.
        QApplication::processEvents();

        const QImage header = grid->horizontalHeader()->grab().toImage();
        // The section's right end holds no text, only the header colour.
        const int x = grid->horizontalHeader()->sectionViewportPosition(0) +
                      grid->horizontalHeader()->sectionSize(0) - 4;
        const QColor ground = header.pixelColor(x, header.height() / 2);
        // The header's ground is tested by margins instead of an exact red, which leaves room for
        // the shading a widget style may add.
        EXPECT_GT(ground.red(), 180) << ground.name().toStdString();
        EXPECT_GT(ground.red(), ground.green() + 80) << ground.name().toStdString();
        EXPECT_GT(ground.red(), ground.blue() + 80) << ground.name().toStdString();
        EXPECT_EQ(grid->horizontalHeader()->palette().color(QPalette::ButtonText),
                  QColor(Qt::blue));

        if (QString::fromLatin1(c.name).contains(QStringLiteral("Price"))) {
            EXPECT_EQ(grid->showGrid(), c.net);
            // The line under the header stands in for the grid lines when they are off.
            EXPECT_EQ(topLine->y(), 20);
            EXPECT_EQ(topLine->width(), c.net ? 0 : 1600);
        }
        // For the order grid and the quote grid without lines this compares with an invalid
        // colour, which means that none was set.
        EXPECT_EQ(grid->gridLineColor(), c.lines);
        EXPECT_EQ(grid->headerLineColor(), c.headerLines);
        if (c.headerLines.isValid()) {
            // Grey along the right and the bottom edge of a header cell.
            const int right = grid->horizontalHeader()->sectionViewportPosition(0) +
                              grid->horizontalHeader()->sectionSize(0) - 1;
            // The right edge is sampled at mid height and the bottom edge ten pixels further left,
            // so that each point lies on one line only and not on their corner.
            EXPECT_EQ(header.pixelColor(right, header.height() / 2), c.headerLines);
            EXPECT_EQ(header.pixelColor(right - 10, header.height() - 1), c.headerLines);
        }
        if (c.lines.isValid()) {
            const QImage cells = grid->viewport()->grab().toImage();
            // The last pixel column of the first cell, where its right-hand line is drawn; row 1
            // exists because the row count was set to 3 above.
            const int lineX = grid->columnViewportPosition(0) + grid->columnWidth(0) - 1;
            EXPECT_EQ(cells.pixelColor(lineX, grid->rowViewportPosition(1) + 5), c.lines);
        }
    }
}

TEST_F(GridStyleTest, AnUnreadableColourGivesThatKeysDefaultAndOneLogLine) {
    const QString file = QDir(dir.path()).filePath("style/Entrust.ini");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VELONTRA_TEST_DATA "/style/bad_colour_Entrust.ini"), file));
    auto grid = MakeTradeGrid(1504);
    object.LoadGridStyle(grid.get(), flags);
    // One unreadable colour must give exactly one line, and that line has to name the key so that
    // the user can find it.
    ASSERT_EQ(host.log.size(), 1);
    EXPECT_TRUE(host.log[0].contains("FontColor")) << host.log[0].toStdString();
    const int no = grid->columnByName("EntrustNo");
    EXPECT_EQ(grid->column(no).fontColor, QColor(Qt::black));
    // 0x00FFFF in blue, green, red order is full red and green, which is yellow: the column's
    // readable background still comes through beside the font colour that fell back to black.
    EXPECT_EQ(ColorText::ToBgr(grid->column(no).color), 0x00FFFF);
    // The rest of the style still applies.
    // Two columns noted at position 1 keep their column order.
    EXPECT_EQ(Names(*grid).mid(0, 4),
              (QStringList{"ContractCode", "Status", "EntrustBS", "EntrustNo"}));
    // The file's width, or as wide as the title needs in the file's header font.
    EXPECT_EQ(grid->columnWidthOf(no), std::max(70, grid->headerWidthToShow(grid->headerText(no))));
    EXPECT_EQ(grid->columnWidthOf(grid->columnByName("Status")), 0);
    EXPECT_EQ(grid->horizontalHeader()->height(), 44);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 19);
}

TEST_F(GridStyleTest, WithoutTheFeeFlagTheDealGridHasNoFeeColumn) {
    auto grid = MakeTradeGrid(1506);
    object.LoadGridStyle(grid.get(), flags);
    EXPECT_GT(grid->columnWidthOf(grid->columnByName("FareFee")), 0);
    auto without = MakeTradeGrid(1506);
    // flags is the fixture's own array, so the change lasts for this test only. The grid loaded
    // before it shows the column, which proves that the flag makes the difference.
    flags[1] = false;
    object.LoadGridStyle(without.get(), flags);
    EXPECT_EQ(without->columnWidthOf(without->columnByName("FareFee")), 0);
}

TEST_F(GridStyleTest, AnOlderEntrustQueryFileGetsTheNewColumns) {
    const QString file = QDir(dir.path()).filePath("style/QueryEntrust.ini");
    {
        // The inner block ends this IniFile before the grid's load opens the same file; the file
        // then knows EntrustNo only.
        IniFile ini(file);
        ini.writeInteger("EntrustNo", "Width", 50);
    }
    auto grid = MakeTradeGrid(0);
    object.LoadEntrustColumns(grid.get());
    IniFile ini(file);
    EXPECT_EQ(ini.readInteger("WeaveType", "width", -1), 60);
    EXPECT_EQ(ini.readInteger("ArbitCode", "Width", -1), 120);
    // The index written for the added column is the place it has in the grid, so that the next
    // load puts it there again.
    EXPECT_EQ(ini.readInteger("ArbitCode", "Index", -1), grid->columnByName("ArbitCode"));
}

TEST_F(GridStyleTest, AWidthOfNoughtIsTheDesignedWidthUnlessTheUserHidTheColumn) {
    const QString file = QDir(dir.path()).filePath("style/Entrust.ini");
    {
        IniFile ini(file);
        ini.writeInteger("Common", "FontSize", 9);
        // A width of 0 alone does not hide a column. Only together with Hidden set to 1, as for
        // EntrustBS below, is it taken as the user's wish.
        ini.writeInteger("Status", "Width", 0); // written so by an older save
        ini.writeInteger("EntrustBS", "Width", 0);
        ini.writeInteger("EntrustBS", "Hidden", 1); // the user's own choice
        ini.writeInteger("ContractCode", "Width", 83);
    }
    auto grid = MakeTradeGrid(1504);
    object.LoadGridStyle(grid.get(), flags);
    const int status = grid->columnByName("Status");
    // At least the designed width and not exactly that, because a first width may grow to hold the
    // header.
    EXPECT_GE(grid->columnWidthOf(status), grid->column(status).designWidth);
    EXPECT_GT(grid->columnWidthOf(status), 0);
    EXPECT_EQ(grid->columnWidthOf(grid->columnByName("EntrustBS")), 0);
    EXPECT_EQ(grid->columnWidthOf(grid->columnByName("ContractCode")), 83);
    EXPECT_EQ(grid->columnWidthOf(grid->columnByName("Hedge")), 0) << "designed hidden";

    // Saved and read again, the shown column keeps its width and the hidden one stays hidden.
    const int statusWidth = grid->columnWidthOf(status);
    // Status had 0 in the file and now gets its real width, while EntrustBS must be written so
    // that its zero is still known as the user's choice.
    object.SaveGridStyle(grid.get());
    auto next = MakeTradeGrid(1504);
    object.LoadGridStyle(next.get(), flags);
    EXPECT_EQ(next->columnWidthOf(next->columnByName("Status")), statusWidth);
    EXPECT_EQ(next->columnWidthOf(next->columnByName("EntrustBS")), 0);
}

TEST_F(GridStyleTest, TheAppearanceDialogsHidingIsNotedAndItsShowingAgainUndoesIt) {
    auto grid = MakeTradeGrid(1504);
    object.LoadGridStyle(grid.get(), flags);
    const int bs = grid->columnByName("EntrustBS");
    // The widths before the dialog, one for each column in the grid's order; comparing them with
    // the file afterwards shows what the dialog changed.
    std::vector<int> before;
    for (int column = 0; column < grid->columnCount(); ++column)
        before.push_back(grid->columnWidthOf(column));
    const QString file = object.StyleFileName(grid.get());
    IniFile(file).writeInteger("EntrustBS", "Width", 0); // the dialog unticked it
    // EntrustBS was wider than 0 before and is 0 in the file now, so the column is noted as hidden
    // by the user. Without that note the next load would give it its designed width again.
    object.NoteUserHiddenColumns(grid.get(), before);
    auto hidden = MakeTradeGrid(1504);
    object.LoadGridStyle(hidden.get(), flags);
    EXPECT_EQ(hidden->columnWidthOf(hidden->columnByName("EntrustBS")), 0);

    // This time the widths before the dialog are 0, as they are for a hidden column.
    before.assign(std::size_t(grid->columnCount()), 0);
    before[std::size_t(bs)] = 0;
    IniFile(file).writeInteger("EntrustBS", "Width", 47); // ticked again
    // From 0 to 47 is the opposite change, so the Hidden note is taken back; left in place, it
    // would keep the column hidden despite the new width.
    object.NoteUserHiddenColumns(grid.get(), before);
    EXPECT_FALSE(IniFile(file).readBool("EntrustBS", "Hidden", false));
    auto shown = MakeTradeGrid(1504);
    object.LoadGridStyle(shown.get(), flags);
    EXPECT_EQ(shown->columnWidthOf(shown->columnByName("EntrustBS")), 47);
}

TEST_F(GridStyleTest, FirstWidthsHoldTheHeadersAndTheValuesTheColumnsShow) {
    auto grid = MakeTradeGrid(1504);
    object.LoadGridStyle(grid.get(), flags);
    const QFontMetrics header(grid->horizontalHeader()->font());
    const struct {
        const char* column;
        const char* value;
    } cases[] = {{"ContractCode", "cu2501"},
                 {"EntrustPrice", "75180.000"},
                 {"EntrustNo", "1234567"},
                 {"EntrustAmount", "9999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const int column = grid->columnByName(c.column);
        ASSERT_GE(column, 0);
        const int width = grid->columnWidthOf(column);
        // A column may have a font of its own; where it has none the grid's font is what its cells
        // are drawn with, and the value is measured with the same one.
        const QFontMetrics cell(grid->column(column).font ? *grid->column(column).font
                                                          : grid->font());
        // The value needs a few pixels beyond its bare text width, or the cell's margins would cut
        // it off.
        EXPECT_GT(width, cell.horizontalAdvance(QString::fromLatin1(c.value)) + 4);
        EXPECT_GE(width, header.horizontalAdvance(grid->headerText(column)));
    }
}

TEST_F(GridStyleTest, FontsAreSavedAsPointsAndLookTheSameAtEveryLogin) {
    auto grid = MakeTradeGrid(1504);
    // The window's own fonts are sized in pixels.
    QFont pixels(QStringLiteral("Tahoma"));
    // A font sized in pixels has no point size of its own: QFont::pointSize returns -1 for it, so
    // saving has to get the points another way.
    pixels.setPixelSize(12);
    grid->horizontalHeader()->setFont(pixels);
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnFont(column, pixels);
    object.SaveGridStyle(grid.get());
    IniFile ini(object.StyleFileName(grid.get()));
    // QFontInfo describes the font really used and so gives points even for a size set in pixels.
    const int points = QFontInfo(pixels).pointSize();
    // The default is -2 so that neither a missing key nor a stored -1 could pass for the expected
    // points.
    EXPECT_EQ(ini.readInteger("Common", "HeaderFontSize", -2), points);
    EXPECT_EQ(ini.readInteger("Common", "FontSize", -2), points);

    struct Look {
        int header;
        int cell;
        int row;
        int headerHeight;
        // Compares the four numbers member by member, so one changed height or font size is enough
        // to fail.
        bool operator==(const Look&) const = default;
    };
    std::vector<Look> looks;
    // Each round loads and saves again. A rounding error between points and pixels would add up
    // from one login to the next and show as a difference from the first look.
    for (int login = 0; login < 3; ++login) {
        auto shown = MakeTradeGrid(1504);
        object.LoadGridStyle(shown.get(), flags);
        looks.push_back({QFontInfo(shown->horizontalHeader()->font()).pixelSize(),
                         QFontInfo(*shown->column(0).font).pixelSize(),
                         shown->verticalHeader()->defaultSectionSize(),
                         shown->horizontalHeader()->height()});
        object.SaveGridStyle(shown.get());
    }
    EXPECT_EQ(looks[1], looks[0]);
    EXPECT_EQ(looks[2], looks[0]);
}

// The interface language changes the headers between two logins: a width the program chose
// (noted so, or a file's designed width from before widths were chosen) is chosen again
// for the new header; a width the user set stays where it holds the new header and grows to
// it where it is narrower.
TEST_F(GridStyleTest, AWidthTheProgramChoseFollowsTheHeadersAndOneTheUserSetStays) {
    const QString longer = QStringLiteral("Entrust number of the exchange order");
    // A login after a change of language: a fresh grid whose two headers are lengthened before the
    // load, since the load chooses the widths by the headers it finds.
    const auto relogin = [&] {
        auto next = MakeTradeGrid(1504);
        next->setHeaderText(next->columnByName("EntrustNo"), longer);
        next->setHeaderText(next->columnByName("Status"), longer);
        object.LoadGridStyle(next.get(), flags);
        return next;
    };
    const auto widthOf = [](const StringGrid& grid, const char* column) {
        return grid.columnWidthOf(grid.columnByName(QLatin1String(column)));
    };
    auto grid = MakeTradeGrid(1504);
    object.LoadGridStyle(grid.get(), flags);
    // The width the long header needs. The widened contract column gets 40 more, so its value
    // cannot be mistaken for a chosen one.
    const int fits = grid->headerWidthToShow(longer);
    const int wide = fits + 40;
    grid->sizeColumn(grid->columnByName("Status"), 30);         // the user narrows it
    grid->sizeColumn(grid->columnByName("ContractCode"), wide); // and widens this one
    object.SaveGridStyle(grid.get());
    auto next = relogin();
    // Three different reasons: EntrustNo had a width chosen by the program and is chosen anew,
    // Status was set to 30 and grows because the header no longer fits, and ContractCode keeps
    // what the user gave it.
    EXPECT_EQ(widthOf(*next, "EntrustNo"), fits);
    EXPECT_EQ(widthOf(*next, "Status"), fits);
    EXPECT_EQ(widthOf(*next, "ContractCode"), wide);
    // Saved in the new language and read there again: the same widths.
    object.SaveGridStyle(next.get());
    // A second round with the same headers must not move anything, so a width that was grown once
    // stays at that value.
    auto again = relogin();
    EXPECT_EQ(widthOf(*again, "EntrustNo"), fits);
    EXPECT_EQ(widthOf(*again, "Status"), fits);
    EXPECT_EQ(widthOf(*again, "ContractCode"), wide);

    // A file written before the program chose widths.
    const QString file = object.StyleFileName(grid.get());
    // The saved file holds notes about who chose each width; it has to go, or the one written next
    // would not look like an old file.
    QFile::remove(file);
    {
        IniFile ini(file);
        // 61 is the designed width of this column, and without a note that alone marks it as not
        // chosen by the user.
        ini.writeInteger("EntrustNo", "Width", 61);      // as designed
        // 47 is narrower than the long header, so it ends at the same width as EntrustNo although
        // it counts as the user's own.
        ini.writeInteger("Status", "Width", 47);         // the user's
        ini.writeInteger("ContractCode", "Width", wide); // the user's
    }
    auto older = relogin();
    EXPECT_EQ(widthOf(*older, "EntrustNo"), fits);
    EXPECT_EQ(widthOf(*older, "Status"), fits);
    EXPECT_EQ(widthOf(*older, "ContractCode"), wide);
}

TEST(TRCCommnGridFontStyle, RoundTrips) {
    for (int value = 0; value < 4; ++value) {
        // A new font in each round, so no style is left over from the number before.
        QFont font;
        TRCCommnGrid::IntToFontStyle(value, font);
        EXPECT_EQ(TRCCommnGrid::FontStyleToInt(font), value);
    }
}

TEST(StatusColors, DefaultsFileValuesAndUnknownTexts) {
    QTemporaryDir dir;
    StatusColors colors;
    // These come from the object itself, as no file has been read: 32768 is 0x008000 and 8388736
    // is 0x800080. A text that is not a known status gives 0, black.
    EXPECT_EQ(ColorText::ToBgr(colors.GetStatusColor("已成")), 32768);
    EXPECT_EQ(ColorText::ToBgr(colors.GetStatusColor("待报")), 8388736);
    EXPECT_EQ(ColorText::ToBgr(colors.GetStatusColor("别的")), 0);
    IniFile missing(dir.filePath("none.ini"));
    // Reading a file that does not exist leaves the defaults in place, so the cancelled status
    // still has 255.
    colors.ReadStatusColors(missing);
    EXPECT_EQ(ColorText::ToBgr(colors.GetStatusColor("已撤")), 255);
    IniFile ini(dir.filePath("MyTrade.ini"));
    ini.writeInteger("EntrustStatusColor", "ColorCancel", 4660);
    colors.ReadStatusColors(ini);
    EXPECT_EQ(ColorText::ToBgr(colors.GetStatusColor("已撤")), 4660);
    // The file names only the cancel colour; a status without a key keeps its default instead of
    // turning to 0.
    EXPECT_EQ(ColorText::ToBgr(colors.GetStatusColor("已成")), 32768);
}

} // namespace
