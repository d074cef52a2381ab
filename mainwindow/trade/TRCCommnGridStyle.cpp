/*
 * Keeps the look of each trade grid (fonts, colours, row height, column order and widths) in one
 * ini file per grid under the account folder. SaveGridStyle gathers the present look into a single
 * change set, with a "Common" section for the whole grid and one section per column name.
 * LoadGridStyle first makes that file if there is none, then orders the columns, applies fonts,
 * widths and colours, and last hides what English leaves out. Both sides rely on FirstWidth to
 * tell a width the program chose from one the user set.
 */
#include <algorithm>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QHeaderView>
#include <QPalette>

#include "ColorText.h"
#include "ColumnSamples.h"
#include "GridHeaderFit.h"
#include "ITradeGridHost.h"
#include "IniFile.h"
#include "StringGrid.h"
#include "TRCCommnGrid.h"
#include "TRCPriceGrid.h"
#include "uTranslation.h"

namespace {

const QString kCommon = QStringLiteral("Common");
// Dynamic properties carry these colours on the grid between LoadGridStyle, which sets them, and
// SaveGridStyle, which writes two of them back.
const char* const kGridColorProperty = "velontraGridColor";
const char* const kHeaderFontColorProperty = "velontraHeaderFontColor";
const char* const kHeaderColorProperty = "velontraHeaderColor";
constexpr int kQuoteGridLineBgr = 128;
constexpr int kQuoteHeaderLineBgr = 8421504;

// Before a grid has had its first style the property is not set, so the first saved file gets the
// fallback colours.
QColor GridProperty(const StringGrid* grid, const char* name, const QColor& fallback) {
    const QVariant value = grid->property(name);
    return value.isValid() ? value.value<QColor>() : fallback;
}

// Columns that English never shows, by grid.
struct EnglishHidden {
    const char* grid;
    // The column's name, not its header text, so the match does not depend on the interface
    // language.
    const char* column;
};
const EnglishHidden kEnglishHidden[] = {
    {"AdvGridEntrust", "WeaveType"},      {"AdvGridQueryEntrust", "WeaveType"},
    {"AdvGridQueryHold", "ExchType"},     {"AdvGridQueryHold", "FutuAccount"},
    {"AdvGridQueryHold", "ProfitPoint"},  {"AdvGridQueryHoldF", "ExchType"},
    {"AdvGridQueryHoldF", "FutuAccount"}, {"AdvGridQueryHoldF", "ProfitPoint"},
};

// The user's own choice, set after the appearance dialog hid a shown column: a width of 0
// without it is no choice of the user's and gives the first width.
const QString kHiddenKey = QStringLiteral("Hidden");
// The width the program chose for a column, noted while the column still has it: such a
// width is chosen again at each application, for the headers and fonts of that moment (the
// interface language may have changed since). A width the user set differs and stays.
const QString kFirstWidthKey = QStringLiteral("FirstWidth");

// A column that the English layout hides keeps the width stored for it.
bool HiddenByLayout(const StringGrid& grid, const QString& column) {
    if (!EnglishChosen())
        return false;
    // Both names must match exactly: "WeaveType" is hidden in the two entrust grids named above,
    // but nowhere else.
    for (const EnglishHidden& hidden : kEnglishHidden)
        if (grid.objectName() == QLatin1String(hidden.grid) &&
            column == QLatin1String(hidden.column))
            return true;
    return false;
}

// LoadGridStyle gives its styled columns one common font, so the first column stands for all of
// them; the widget's font serves when that column has none or the grid has no columns.
QFont CellFontOf(const StringGrid& grid) {
    return grid.columnCount() > 0 && grid.column(0).font ? *grid.column(0).font : grid.font();
}

// The window's fonts are sized in pixels, whose point size is -1; the file keeps points.
int PointSizeOf(const QFont& font) {
    // The size Qt resolved replaces a missing point size and is raised to at least 1, because a
    // QFont built later from the file needs a positive size.
    return font.pointSize() > 0 ? font.pointSize() : std::max(1, QFontInfo(font).pointSize());
}

} // namespace

// The cell font is passed in because LoadGridStyle asks for the width before it hands the new font
// to the column.
int TRCCommnGrid::FirstWidth(const StringGrid& grid, int column, const QFont& cellFont) {
    return GridHeaderFit::firstWidth(grid, column, grid.column(column).designWidth,
                                     ColumnSamples(grid.objectName(), grid.column(column).name),
                                     cellFont);
}

// Compares the widths now stored in the file, not those on screen, with the widths before the
// dialog, so the new widths must be written first. Stored 0 with 80 before sets the mark; stored 0
// with 0 before changes nothing, so an earlier mark stands.
void TRCCommnGrid::NoteUserHiddenColumns(StringGrid* grid, const std::vector<int>& widthsBefore) {
    if (!grid || !QFileInfo::exists(StyleFileName(grid)))
        return;
    IniFile ini(StyleFileName(grid));
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QString section = grid->column(column).name;
        if (grid->headerText(column).isEmpty() || !ini.sectionExists(section))
            continue;
        const int width = ini.readInteger(section, QStringLiteral("Width"), 0);
        // A position past the end of the list counts as not shown before, so it never gains the
        // mark.
        const bool shownBefore =
            column < static_cast<int>(widthsBefore.size()) && widthsBefore[std::size_t(column)] > 0;
        if (width > 0)
            ini.deleteKey(section, kHiddenKey);
        else if (shownBefore)
            ini.writeInteger(section, kHiddenKey, 1);
    }
}

// "AdvGridQueryHold" gives style/QueryHold.ini; a name without the prefix is used whole. The grid
// must not be null, which the callers check first.
QString TRCCommnGrid::StyleFileName(const StringGrid* grid) const {
    QString name = grid->objectName();
    if (name.startsWith(QStringLiteral("AdvGrid"))) {
        name = name.mid(7);
    }
    return AccountFolder + QStringLiteral("/style/") + name + QStringLiteral(".ini");
}

// Bold counts 1 and italic 2, so bold italic gives 3; IntToFontStyle reads the same two bits.
int TRCCommnGrid::FontStyleToInt(const QFont& font) {
    return (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0);
}

void TRCCommnGrid::IntToFontStyle(int value, QFont& font) {
    // Values outside 0-3 keep only their two style bits.
    font.setBold((value & 1) != 0);
    font.setItalic((value & 2) != 0);
}

// A missing key quietly gives the fallback; only a text that is present but cannot be read as a
// colour is logged.
QColor TRCCommnGrid::StyleColor(const IniFile& ini, const QString& key, const QColor& fallback) {
    if (!ini.valueExists(kCommon, key)) {
        return fallback;
    }
    const QString text = ini.readString(kCommon, key);
    if (const std::optional<QColor> color = ColorText::FromText(text)) {
        return *color;
    }
    // One bad colour costs that key only; the start-up steps go on.
    host_.AppLog(QStringLiteral("样式文件颜色无效:%1 [%2] %3=%4")
                     .arg(QFileInfo(ini.fileName()).fileName(), kCommon, key, text));
    return fallback;
}

void TRCCommnGrid::SaveGridStyle(StringGrid* grid) {
    if (!grid) {
        return;
    }
    // An account without a saved style may have no style folder yet.
    QDir().mkpath(QFileInfo(StyleFileName(grid)).absolutePath());
    // One replacement of the file for the whole style: each entry on its own would
    // rewrite it some hundred times at every exit.
    IniFile::Changes style;
    const QFont headerFont = grid->horizontalHeader()->font();
    style.writeString(kCommon, QStringLiteral("HeaderFont"), headerFont.family());
    style.writeInteger(kCommon, QStringLiteral("HeaderFontSize"), PointSizeOf(headerFont));
    style.writeString(kCommon, QStringLiteral("HeaderFontColor"),
                      ColorText::ToText(GridProperty(grid, kHeaderFontColorProperty, Qt::black)));
    const QFont cellFont = CellFontOf(*grid);
    // A column without a colour of its own is written as black, the same default LoadGridStyle
    // uses.
    const QColor cellColor = grid->columnCount() > 0 && grid->column(0).fontColor.isValid()
                                 ? grid->column(0).fontColor
                                 : QColor(Qt::black);
    style.writeString(kCommon, QStringLiteral("Font"), cellFont.family());
    style.writeInteger(kCommon, QStringLiteral("FontSize"), PointSizeOf(cellFont));
    style.writeString(kCommon, QStringLiteral("FontColor"), ColorText::ToText(cellColor));
    style.writeString(kCommon, QStringLiteral("BgColor"),
                      ColorText::ToText(GridProperty(grid, kGridColorProperty, Qt::white)));
    style.writeInteger(kCommon, QStringLiteral("RowHight"),
                       grid->verticalHeader()->defaultSectionSize());
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QString section = grid->column(column).name;
        const int width = grid->columnWidthOf(column);
        // Skipping the whole section also keeps the stored Index, so the column's place returns
        // together with its width in another language.
        if (width == 0 && HiddenByLayout(*grid, section)) {
            continue;
        }
        if (width > 0) {
            style.writeInteger(section, QStringLiteral("Width"), width);
            style.writeInteger(section, QStringLiteral("Index"), column);
            // If the first width is 90 and the column is 90 wide, 90 is noted and the next load
            // works the width out anew. Once the user drags it to 120 the note goes, and 120 is
            // then compared with the designed width instead.
            if (width == FirstWidth(*grid, column, cellFont)) {
                style.writeInteger(section, kFirstWidthKey, width);
            } else {
                style.deleteKey(section, kFirstWidthKey);
            }
        } else if (!grid->headerText(column).isEmpty()) {
            // Only the width is written, so the stored place of a hidden column is left alone. A
            // column without a header writes nothing at all.
            style.writeInteger(section, QStringLiteral("Width"), 0);
        }
    }
    IniFile(StyleFileName(grid)).apply(style);
}

// Adds sections for three columns to a query entrust file that lacks them. LoadGridStyle calls it
// after the file is sure to exist and before it reads the column order.
void TRCCommnGrid::LoadEntrustColumns(StringGrid* grid) {
    if (!grid || grid->objectName() != QStringLiteral("AdvGridQueryEntrust") ||
        !QFileInfo::exists(StyleFileName(grid))) {
        return;
    }
    IniFile ini(StyleFileName(grid));
    const std::pair<const char*, int> kColumns[] = {
        {"EntrustProperty", 60}, {"WeaveType", 60}, {"ArbitCode", 120}};
    for (const auto& [name, width] : kColumns) {
        const QString section = QString::fromLatin1(name);
        if (ini.sectionExists(section)) {
            // A section already there is left whole, so the user's width and place are not
            // overwritten.
            continue;
        }
        ini.writeInteger(section, QStringLiteral("width"), width);
        ini.writeInteger(section, QStringLiteral("Index"), grid->columnByName(section));
    }
}

// An empty header means the column is not in use, so headers must be set or blanked before the
// order and widths are worked out.
void TRCCommnGrid::LoadGridStyle(StringGrid* grid, const CommFiledFlags& flags, QWidget* topLine,
                                 int designedHeaders) {
    if (!grid) {
        return;
    }
    if (!QFileInfo::exists(StyleFileName(grid))) {
        // The first widths hold the headers and the values the columns show.
        const QFont designedFont = CellFontOf(*grid);
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (grid->columnWidthOf(column) > 0) {
                grid->sizeColumn(column, FirstWidth(*grid, column, designedFont));
            }
        }
        // The steps below take fonts, order and widths from the file, so a new one must be written
        // before they run.
        SaveGridStyle(grid);
    }
    LoadEntrustColumns(grid);
    IniFile ini(StyleFileName(grid));

    if (grid->objectName() == QStringLiteral("AdvGridQueryBusin") && !flags[1]) {
        const int fee = grid->columnByName(QStringLiteral("FareFee"));
        if (fee >= 0) {
            // The blank header makes the loops below give this column width 0 and leave it out of
            // the order.
            grid->setHeaderText(fee, QString());
        }
    }
    // Columns from h onwards keep their place, width, font and colours, apart from the title
    // widening and the English hiding.
    const int h =
        designedHeaders < 0 ? grid->columnCount() : std::min(designedHeaders, grid->columnCount());

    grid->beginUpdate();
    // -1 matches no place, which keeps columns without a header out of the order.
    std::vector<int> noted(h, -1);
    for (int column = 0; column < h; ++column) {
        if (!grid->headerText(column).isEmpty()) {
            noted[column] =
                ini.readInteger(grid->column(column).name, QStringLiteral("Index"), column);
        } else {
            grid->sizeColumn(column, 0);
        }
    }
    QStringList order;
    // Sorts by stored Index, with equal ones in their present order: A, B, C with 2, 0, 0 give B,
    // C, A. An Index outside 0 to h-1 finds no place here.
    for (int k = 0; k < h; ++k) {
        for (int column = 0; column < h; ++column) {
            if (noted[column] == k) {
                order << grid->headerText(column);
            }
        }
    }
    // Columns are found again by header text because each move shifts the positions. For B, C, A
    // out of A, B, C: B goes to 0, C then goes from 2 to 1, and A already stands at 2.
    for (int n = 0; n < order.size() && n < h; ++n) {
        for (int column = 0; column < h; ++column) {
            // A column of width 0 is passed over, and the place n keeps whatever column stands
            // there.
            if (grid->headerText(column) == order[n] && grid->columnWidthOf(column) != 0) {
                if (column != n) {
                    grid->moveColumn(column, n);
                }
                break;
            }
        }
    }

    const QColor bgColor = StyleColor(ini, QStringLiteral("BgColor"), Qt::white);
    const QColor fontColor = StyleColor(ini, QStringLiteral("FontColor"), Qt::black);
    const QColor headerFontColor = StyleColor(ini, QStringLiteral("HeaderFontColor"), Qt::black);
    QFont headerFont(
        ini.readString(kCommon, QStringLiteral("HeaderFont"), QStringLiteral("Tahoma")),
        ini.readInteger(kCommon, QStringLiteral("HeaderFontSize"), 9));
    IntToFontStyle(ini.readInteger(kCommon, QStringLiteral("HeaderFontStyle"), 0), headerFont);
    QFont cellFont(ini.readString(kCommon, QStringLiteral("Font"), QStringLiteral("Tahoma")),
                   ini.readInteger(kCommon, QStringLiteral("FontSize"), 9));
    IntToFontStyle(ini.readInteger(kCommon, QStringLiteral("FontStyle"), 0), cellFont);

    // Set before the widths are worked out, because the first width must fit the title in this
    // font.
    grid->horizontalHeader()->setFont(headerFont);
    for (int column = 0; column < grid->columnCount(); ++column) {
        if (column < h && !grid->headerText(column).isEmpty()) {
            const QString& section = grid->column(column).name;
            int width = ini.readInteger(section, QStringLiteral("Width"), 0);
            // A file written before the program chose widths holds the designed ones.
            const int programs = ini.valueExists(section, kFirstWidthKey)
                                     ? ini.readInteger(section, kFirstWidthKey, 0)
                                     : grid->column(column).designWidth;
            // A stored 0 stays 0 only with the user's mark; otherwise the first width applies,
            // which is still 0 for a column designed hidden. A stored 90 with a program width of
            // 90 is chosen anew, while 120 stays.
            if (width <= 0 ? !ini.readBool(section, kHiddenKey, false) : width == programs) {
                width = FirstWidth(*grid, column, cellFont);
            }
            grid->sizeColumn(column, width);
            grid->setColumnColors(column, bgColor, fontColor);
            grid->setColumnFont(column, cellFont);
        } else if (column < h) {
            grid->sizeColumn(column, 0);
        }
    }
    // A width the user set, or one written in the other language, holds that language's
    // title: it grows to this one's, a wider one stays.
    GridHeaderFit::widenToTitles(*grid);
    grid->setProperty(kHeaderFontColorProperty, headerFontColor);
    grid->setProperty(kGridColorProperty, bgColor);
    // Without the key the header keeps the colour already noted on the grid, or light grey if
    // there is none. The value is a number, not a colour text, so StyleColor does not apply.
    const int headerColor = ini.readInteger(
        kCommon, QStringLiteral("HeaderBackGround"),
        ColorText::ToBgr(GridProperty(grid, kHeaderColorProperty, QColor(0xF0, 0xF0, 0xF0))));
    grid->setProperty(kHeaderColorProperty, ColorText::FromBgr(headerColor));
    // The header shows what the style chose, not only keeps it for the next save.
    QPalette headerLook = grid->horizontalHeader()->palette();
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Window})
        headerLook.setColor(role, ColorText::FromBgr(headerColor));
    headerLook.setColor(QPalette::ButtonText, headerFontColor);
    grid->horizontalHeader()->setPalette(headerLook);

    if (grid->objectName().contains(QStringLiteral("Price"))) {
        TRCPriceGrid::MarkVisibleSpan(*grid);
    }

    const int s = cellFont.pointSize();
    // Integer division adds 10 pixels below size 17 and 20 from 17 to 33: size 9 gives 19, size 17
    // gives 37.
    grid->setDefaultRowHeight(s + (s / 17 + 1) * 10);
    const int hs = headerFont.pointSize();
    // The same scheme with steps of 20 points: size 9 gives 21, size 20 gives 44.
    grid->horizontalHeader()->setFixedHeight(hs + (hs / 20 + 1) * 12);
    if (grid->objectName().contains(QStringLiteral("AdvGridPrice_"))) {
        grid->setShowGrid(UseQuotationNet);
        grid->setGridLineColor(UseQuotationNet ? ColorText::FromBgr(kQuoteGridLineBgr) : QColor());
        grid->setHeaderLineColor(UseQuotationNet ? ColorText::FromBgr(kQuoteHeaderLineBgr)
                                                 : QColor());
        if (topLine) {
            // With a header font of size 9 the line sits at 20, one pixel above the header's end
            // at 21.
            topLine->move(topLine->x(), hs + (hs / 20 + 1) * 11);
            // The line shows only while the grid draws no lines of its own; width 0 removes it
            // otherwise.
            topLine->resize(UseQuotationNet ? 0 : 1600, topLine->height());
        }
    }

    // Must follow the width loop, which gives these columns their stored or first width again.
    if (EnglishChosen()) {
        for (const EnglishHidden& hidden : kEnglishHidden) {
            if (grid->objectName() == QLatin1String(hidden.grid)) {
                const int column = grid->columnByName(QString::fromLatin1(hidden.column));
                if (column >= 0) {
                    grid->sizeColumn(column, 0);
                }
            }
        }
    }
    grid->endUpdate();
}
