/*
 * Stores the look of a grid in an INI file named after the grid, and writes the query grids out as
 * CSV. SaveGridStyle and LoadGridStyle share that file: grid-wide fonts and colours in one
 * section, width and position in a section per column name. A column width is either the program's
 * choice, which is computed anew at each load, or the user's, which is loaded as stored and
 * widened if its title needs more. The colours a load applies are left on the grid as properties,
 * where GridColor and its sister methods find them.
 */
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>

#include "AgentColumnSamples.h"
#include "AgentCommnGrid.h"
#include "ColorText.h"
#include "FileDialogService.h"
#include "GridCsv.h"
#include "GridHeaderFit.h"
#include "IniFile.h"
#include "StringGrid.h"

namespace {

const QString kCommon = QStringLiteral("Common");
const char* const kGridColor = "velontraGridColor";
const char* const kHeaderFontColor = "velontraHeaderFontColor";
const char* const kFixedColor = "velontraFixedColor";
// The width the program chose for a column, noted while the column still has it: such a
// width is chosen again at each load, for the titles and header font of that moment (the
// interface language may have changed since). A width the user set differs and stays.
const QString kFirstWidthKey = QStringLiteral("FirstWidth");

QColor Property(const StringGrid& grid, const char* name, const QColor& fallback) {
    const QVariant value = grid.property(name);
    return value.isValid() ? value.value<QColor>() : fallback;
}

QColor StyleColor(const IniFile& ini, const QString& key, const QString& fallback) {
    const std::optional<QColor> color = ColorText::FromText(ini.readString(kCommon, key, fallback));
    // The fallback is dereferenced unchecked, so callers must pass a text that ColorText can
    // parse, such as the "$00FFFFFF" in LoadGridStyle.
    return color ? *color : *ColorText::FromText(fallback);
}

// A size below 1 point cannot be drawn: it becomes 1.
QFont StyleFont(const IniFile& ini, const char* nameKey, const char* sizeKey,
                const char* styleKey) {
    QFont font(ini.readString(kCommon, QString::fromLatin1(nameKey), QStringLiteral("Tahoma")));
    font.setPointSize(std::max(1, ini.readInteger(kCommon, QString::fromLatin1(sizeKey), 9)));
    TRCCommnGrid::DecodeFontStyle(ini.readInteger(kCommon, QString::fromLatin1(styleKey), 0), font);
    return font;
}

struct ExportName {
    const char* grid;
    const char* file;
};
const ExportName kExportNames[] = {
    {"AdvGridQryEntrust", "委托查询.csv"},
    {"AdvGridQueryBusin", "成交查询.csv"},
    {"AdvGridQueryHold", "持仓查询.csv"},
};

// The position grid's hedge column is designed hidden; a style file shows it.
constexpr int kHoldHedgeWidth = 64;

bool IsHoldHedgeColumn(const StringGrid& grid, int column) {
    return grid.objectName() == QLatin1String("AdvGridQueryHold") &&
           grid.column(column).name == QLatin1String("HedgeType");
}

} // namespace

QString TRCCommnGrid::StyleFileName(const QString& componentName) {
    // "AdvGridQueryHold" becomes "QueryHold" and so the file "QueryHold.ini". Two grids whose
    // names differ only by that prefix would share one file.
    return QString(componentName).remove(QStringLiteral("AdvGrid"));
}

int TRCCommnGrid::FirstWidth(const StringGrid& grid, int column) {
    // The hedge column is designed hidden, so its design width says nothing about how wide it is
    // when shown; 64 is used instead.
    const int designed =
        IsHoldHedgeColumn(grid, column) ? kHoldHedgeWidth : grid.column(column).designWidth;
    const GridColumn& shown = grid.column(column);
    return GridHeaderFit::firstWidth(grid, column, designed, AgentColumnSamples(grid, column),
                                     shown.font ? *shown.font : grid.font());
}

QFont TRCCommnGrid::InPoints(const QFont& font) {
    // The window's fonts are sized in pixels; a pixel font has no point size (-1), which
    // would come back from the file as the smallest font there is.
    if (font.pointSize() > 0)
        return font;
    QFont points(font);
    // QFontInfo reports the size of the font really used: 12 pixels on a 96 dpi screen come out as
    // 9 points. The floor of 1 is there because setPointSize needs a positive size.
    points.setPointSize(std::max(1, QFontInfo(font).pointSize()));
    return points;
}

int TRCCommnGrid::EncodeFontStyle(const QFont& font) {
    // Both at once has to be tested first, or a bold italic font would be saved as 1, bold alone.
    // Other attributes such as underline are not kept.
    if (font.bold() && font.italic())
        return 3;
    if (font.bold())
        return 1;
    return font.italic() ? 2 : 0;
}

void TRCCommnGrid::DecodeFontStyle(int code, QFont& font) {
    // Both attributes are set either way, so a code outside 1 to 3 clears them instead of leaving
    // what the font had before.
    font.setBold(code == 1 || code == 3);
    font.setItalic(code == 2 || code == 3);
}

QColor TRCCommnGrid::GridColor(const StringGrid& grid) {
    return Property(grid, kGridColor, Qt::white);
}

QColor TRCCommnGrid::HeaderFontColor(const StringGrid& grid) {
    return Property(grid, kHeaderFontColor, Qt::black);
}

QColor TRCCommnGrid::FixedColor(const StringGrid& grid) {
    return Property(grid, kFixedColor, grid.horizontalHeader()->palette().color(QPalette::Button));
}

void TRCCommnGrid::LoadGridStyle(StringGrid& grid, bool feeColumnShown,
                                 const QString& folder) const {
    const QString fileName = folder + StyleFileName(grid.objectName()) + QStringLiteral(".ini");
    if (!QFileInfo::exists(fileName))
        return;
    const IniFile ini(fileName);
    grid.beginUpdate();
    // An empty title marks a column that is not to be shown: the loops below give it width 0 and
    // do not use its stored place. The title must therefore be blanked before they run.
    if (grid.objectName() == QLatin1String("AdvGridQueryBusin") && !feeColumnShown) {
        const int fee = grid.columnByName(QStringLiteral("FareFee"));
        if (fee >= 0)
            grid.setHeaderText(fee, QString());
    }

    const QColor background =
        StyleColor(ini, QStringLiteral("BgColor"), QStringLiteral("$00FFFFFF"));
    const QColor fontColor =
        StyleColor(ini, QStringLiteral("FontColor"), QStringLiteral("$00000000"));
    const QColor headerFontColor =
        StyleColor(ini, QStringLiteral("HeaderFontColor"), QStringLiteral("$00000000"));
    const QFont headerFont = StyleFont(ini, "HeaderFont", "HeaderFontSize", "HeaderFontStyle");
    const QFont cellFont = StyleFont(ini, "Font", "FontSize", "FontStyle");

    const int count = grid.columnCount();
    // A stored position outside the grid, or one that a column before it in the grid
    // already names, is ignored: that column keeps its place.
    std::map<QString, int> stored;
    std::set<int> named;
    for (int i = 0; i < count; ++i) {
        const QString& name = grid.column(i).name;
        if (grid.headerText(i).isEmpty() || !ini.valueExists(name, QStringLiteral("Index")))
            continue;
        const int index = ini.readInteger(name, QStringLiteral("Index"), -1);
        // The range test comes before the insert, so a bad index does not occupy a place. The
        // insert reports false when an earlier column has claimed the same index.
        if (index >= 0 && index < count && named.insert(index).second)
            stored[name] = index;
    }
    std::vector<QString> chosenByProgram; // by name: later moves shift positions
    for (int i = 0; i < count; ++i) {
        if (grid.headerText(i).isEmpty()) {
            grid.sizeColumn(i, 0);
            continue;
        }
        const auto found = stored.find(grid.column(i).name);
        const int index = found == stored.end() ? i : found->second;
        if (index != i)
            grid.moveColumn(i, index);
        // Read after the move: the column now at i may be another than the one looked up above,
        // and the width, colours and font below go to this one.
        const GridColumn& now = grid.column(i);
        int width = std::max(0, ini.readInteger(now.name, QStringLiteral("Width"), 0));
        // A file written before the program noted its widths holds the designed ones or
        // those the titles asked for.
        const int programs = ini.valueExists(now.name, kFirstWidthKey)
                                 ? ini.readInteger(now.name, kFirstWidthKey, 0)
                                 : now.designWidth;
        if (IsHoldHedgeColumn(grid, i) && width == 0)
            width = kHoldHedgeWidth;
        // Asked again because the move may have brought an untitled column to this place.
        if (grid.headerText(i).isEmpty())
            width = 0;
        // A width of 80 with a noted FirstWidth of 80 is the program's and is chosen anew further
        // down; a user's 120 that matches none of these is not. Width 0 is left out, so a hidden
        // column is not given a width again by that later step.
        if (width > 0 && (width == programs || width == FirstWidth(grid, i) ||
                          (IsHoldHedgeColumn(grid, i) && width == kHoldHedgeWidth)))
            chosenByProgram.push_back(now.name);
        grid.sizeColumn(i, width);
        grid.setColumnColors(i, background, fontColor);
        grid.setColumnFont(i, cellFont);
    }

    // Kept as a decimal BGR number, unlike the other colours, which are texts such as "$00FFFFFF".
    // Without the key the header keeps its present colour.
    const QColor fixed = ColorText::FromBgr(ini.readInteger(
        kCommon, QStringLiteral("HeaderBackGround"), ColorText::ToBgr(FixedColor(grid))));
    QHeaderView* header = grid.horizontalHeader();
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Button, fixed);
    headerPalette.setColor(QPalette::Window, fixed);
    headerPalette.setColor(QPalette::ButtonText, headerFontColor);
    header->setPalette(headerPalette);
    header->setFont(headerFont);
    // Chosen again in the header font and titles the grid has now.
    for (const QString& name : chosenByProgram) {
        const int column = grid.columnByName(name);
        grid.sizeColumn(column, FirstWidth(grid, column));
    }
    // The others, set by the user or written in the other language, grow to this one's
    // titles; a wider one stays.
    GridHeaderFit::widenToTitles(grid);
    QPalette gridPalette = grid.palette();
    gridPalette.setColor(QPalette::Base, background);
    grid.setPalette(gridPalette);
    grid.setProperty(kGridColor, background);
    grid.setProperty(kHeaderFontColor, headerFontColor);
    grid.setProperty(kFixedColor, fixed);

    const int fs = cellFont.pointSize();
    const int hs = headerFont.pointSize();
    // Integer division adds 10 pixels for each full 17 points: a 9 point font gives 9 + 0 + 10 =
    // 19, an 18 point font 18 + 10 + 10 = 38.
    const int rowHeight = fs + (fs / 17) * 10 + 10;
    // A small font may ask for rows lower than the style's usual minimum.
    grid.verticalHeader()->setMinimumSectionSize(
        std::min(rowHeight, grid.verticalHeader()->minimumSectionSize()));
    grid.setDefaultRowHeight(rowHeight);
    // The same scheme with a step at 20 points: 9 gives 21, and 20 gives 20 + 12 + 12 = 44.
    header->setFixedHeight(hs + (hs / 20) * 12 + 12);
    grid.endUpdate();
}

void TRCCommnGrid::SaveGridStyle(const StringGrid& grid, const QString& folder) {
    IniFile ini(folder + StyleFileName(grid.objectName()) + QStringLiteral(".ini"));
    const QFont headerFont = InPoints(grid.horizontalHeader()->font());
    const bool hasColumns = grid.columnCount() > 0;
    // Column 0 speaks for the whole grid, since LoadGridStyle gives all titled columns the same
    // cell font and colour.
    const QFont cellFont =
        InPoints(hasColumns && grid.column(0).font ? *grid.column(0).font : grid.font());
    const QColor cellColor = hasColumns && grid.column(0).fontColor.isValid()
                                 ? grid.column(0).fontColor
                                 : QColor(Qt::black);
    ini.writeString(kCommon, QStringLiteral("HeaderFont"), headerFont.family());
    ini.writeInteger(kCommon, QStringLiteral("HeaderFontSize"), headerFont.pointSize());
    ini.writeString(kCommon, QStringLiteral("HeaderFontColor"),
                    ColorText::ToText(HeaderFontColor(grid)));
    ini.writeString(kCommon, QStringLiteral("Font"), cellFont.family());
    ini.writeInteger(kCommon, QStringLiteral("FontSize"), cellFont.pointSize());
    ini.writeString(kCommon, QStringLiteral("FontColor"), ColorText::ToText(cellColor));
    ini.writeString(kCommon, QStringLiteral("BgColor"), ColorText::ToText(GridColor(grid)));
    ini.writeInteger(kCommon, QStringLiteral("RowHight"),
                     grid.verticalHeader()->defaultSectionSize());
    for (int i = 0; i < grid.columnCount(); ++i) {
        const QString& section = grid.column(i).name;
        const int width = grid.columnWidthOf(i);
        if (width > 0) {
            ini.writeInteger(section, QStringLiteral("Width"), width);
            ini.writeInteger(section, QStringLiteral("Index"), i);
            // The note is written only while the width equals the program's choice and removed
            // otherwise; a note left behind could make a later user width pass for the program's.
            if (width == FirstWidth(grid, i))
                ini.writeInteger(section, kFirstWidthKey, width);
            else
                ini.deleteKey(section, kFirstWidthKey);
        } else if (!grid.headerText(i).isEmpty()) {
            // A titled column of width 0 is stored as hidden. An untitled one is skipped, so a fee
            // column blanked at load keeps the width and place stored earlier.
            ini.writeInteger(section, QStringLiteral("Width"), 0);
        }
    }
}

int TRCCommnGrid::ReadGridWidth(const StringGrid& grid, const QString& folder) {
    // The width has a file of its own, such as "QueryHoldWidth.ini", apart from the style. Until
    // one has been saved, the default of 397 is returned.
    const IniFile ini(folder + StyleFileName(grid.objectName()) + QStringLiteral("Width.ini"));
    return ini.readInteger(QStringLiteral("Grid"), QStringLiteral("Width"), DefaultDetailWidth);
}

void TRCCommnGrid::SaveGridWidth(const StringGrid& grid, int width, const QString& folder) {
    IniFile ini(folder + StyleFileName(grid.objectName()) + QStringLiteral("Width.ini"));
    // Section and key must stay the same as in ReadGridWidth, or the saved width is not found
    // again.
    ini.writeInteger(QStringLiteral("Grid"), QStringLiteral("Width"), width);
}

QString TRCCommnGrid::ExportFileName(const StringGrid& grid) {
    for (const ExportName& name : kExportNames)
        if (grid.objectName() == QLatin1String(name.grid))
            return QString::fromUtf8(name.file);
    return {};
}

int TRCCommnGrid::ExportToCsv(StringGrid& grid) {
    const QString proposed = ExportFileName(grid);
    if (proposed.isEmpty())
        return -1;
    const QString chosen = FileDialogService::current().saveFileName(
        grid.window(), QString(), proposed, QStringLiteral("*.csv"));
    if (chosen.isEmpty())
        return 0;
    // A failed write returns the same 0 as a cancelled dialog, so the caller cannot tell the two
    // apart by the result.
    return GridCsv::save(grid, chosen, GridCsv::Quoting::Quoted) ? 1 : 0;
}
