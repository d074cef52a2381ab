/*
 * Loads, saves and edits the look of the window's grids. A grid is found by number through its
 * object name, first among the quote pages, then among the trade pages, and the shared
 * TRCCommnGrid does the reading and writing of its style. The settings dialog works on the saved
 * style file: the current look is written first, the dialog starts from it, and after acceptance
 * the style is loaded back into the grid. Apart from the lookups, the methods need
 * widgets_.tradePages to exist.
 */
#include "GridStyles.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <QFont>
#include <QHeaderView>
#include <QString>

#include "AccountSession.h"
#include "ColorText.h"
#include "IniFile.h"
#include "MainQuotePages.h"
#include "MainWidgets.h"
#include "QuotePages.h"
#include "StringGrid.h"
#include "TRCCommnGrid.h"
#include "TfrmGridStyleConfig.h"
#include "TradeIniFile.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"
#include "uTranslation.h"

namespace {

// The window's grids by their numbers; the numbers name them in the layout saver.
constexpr const char* kGridsByIndex[] = {
    "AdvGridPrice_Select", "AdvGridEntrust",      "AdvGridQueryEntrust", "AdvGridQueryBusin",
    "AdvGridQueryHold",    "AdvGridQueryCurrent", "AdvGridBankReq",      "AdvGridPreEntrust",
    "AdvGridPrice_ZZ",     "AdvGridPrice_DL",     "AdvGridPrice_SH",     "AdvGridPrice_ZJ",
    "AdvGridPrice_Arbit",  "AdvGridQueryHoldF",
};
// Taken from the array, so the loops and the range check follow when a name is added; valid
// numbers run from 0 to 13 with the present 14 names.
constexpr int kGridCount = int(std::size(kGridsByIndex));

} // namespace

// Gives null for a number out of range, or when the quote pages lack the name and there are no
// trade pages.
StringGrid* GridStyles::GridByIndex(int index) const {
    if (index < 0 || index >= kGridCount)
        return nullptr;
    const QString name = QString::fromLatin1(kGridsByIndex[index]);
    if (quotes_.Pages()) {
        for (int page = 0; page < QuotePages::PageCount; ++page) {
            StringGrid& grid = quotes_.Pages()->Grid(page);
            if (grid.objectName() == name)
                return &grid;
        }
    }
    return widgets_.tradePages ? widgets_.tradePages->TradeGrid(name) : nullptr;
}

// Compares addresses, not names; a grid outside the quote pages has no top line and gets null.
QWidget* GridStyles::TopLineOf(const StringGrid* grid) const {
    if (quotes_.Pages())
        for (int page = 0; page < QuotePages::PageCount; ++page)
            if (&quotes_.Pages()->Grid(page) == grid)
                return quotes_.Pages()->TopLine(page);
    return nullptr;
}

void GridStyles::LoadGridStyle(StringGrid* grid) {
    widgets_.tradePages->CommGrid().LoadGridStyle(grid, widgets_.tradePages->CommFiled(),
                                                  TopLineOf(grid));
}

void GridStyles::ApplyGridStyles() {
    TRCCommnGrid& styles = widgets_.tradePages->CommGrid();
    // Set before the loop so that the styles are loaded with the account's choice; true stands in
    // until settings have been read.
    styles.UseQuotationNet = session_.Settings() ? session_.Settings()->UseQuotationNet : true;
    for (int index = 0; index < kGridCount; ++index)
        LoadGridStyle(GridByIndex(index));
}

void GridStyles::SaveGridStyles() {
    TRCCommnGrid& styles = widgets_.tradePages->CommGrid();
    for (int index = 0; index < kGridCount; ++index)
        styles.SaveGridStyle(GridByIndex(index));
}

// Does nothing without an account folder or for a grid whose name is not in kGridsByIndex.
void GridStyles::OpenGridStyleDialog(StringGrid* grid) {
    if (grid == nullptr || session_.AccountFolder().isEmpty() ||
        std::none_of(std::begin(kGridsByIndex), std::end(kGridsByIndex), [grid](const char* name) {
            return grid->objectName() == QLatin1String(name);
        }))
        return;
    TRCCommnGrid& styles = widgets_.tradePages->CommGrid();
    // Taken before the dialog can change anything, because NoteUserHiddenColumns needs the earlier
    // widths to compare with after acceptance.
    std::vector<int> widthsBefore;
    for (int column = 0; column < grid->columnCount(); ++column)
        widthsBefore.push_back(grid->columnWidthOf(column));
    // The dialog starts from what the grid shows now.
    styles.SaveGridStyle(grid);
    const IniFile saved(styles.StyleFileName(grid));
    const QString common = QStringLiteral("Common");
    // A missing or unreadable colour text gives the fallback, so the sample always has a colour to
    // show.
    const auto color = [&](const char* key, const QColor& fallback) {
        return ColorText::FromText(saved.readString(common, QString::fromLatin1(key)))
            .value_or(fallback);
    };
    const auto font = [&](const char* name, const char* size, const char* style) {
        QFont result(saved.readString(common, QString::fromLatin1(name), QStringLiteral("Tahoma")),
                     saved.readInteger(common, QString::fromLatin1(size), 9));
        TRCCommnGrid::IntToFontStyle(saved.readInteger(common, QString::fromLatin1(style), 0),
                                     result);
        return result;
    };
    TfrmGridStyleConfig dialog(&ColorText::ToText, &window_);
    dialog.setStayOnTop(session_.StayOnTop());
    dialog.LoadFromGrid(grid, EnglishChosen());
    dialog.SetDemoStyle(
        font("HeaderFont", "HeaderFontSize", "HeaderFontStyle"),
        color("HeaderFontColor", Qt::black),
        // The header sample shows the header's own colour when the file names none.
        ColorText::FromBgr(saved.readInteger(
            common, QStringLiteral("HeaderBackGround"),
            ColorText::ToBgr(grid->horizontalHeader()->palette().color(QPalette::Button)))),
        font("Font", "FontSize", "FontStyle"), color("FontColor", Qt::black),
        color("BgColor", Qt::white));
    dialog.SetAccountFolder(session_.AccountFolder());
    TfrmGridStyleConfig::StatusColors colors;
    for (int status = 0; status < TfrmGridStyleConfig::kStatusCount; ++status)
        colors[std::size_t(status)] = ColorText::FromBgr(widgets_.tradePages->Colors().ColorOf(
            TfrmGridStyleConfig::StatusKey(status).toLatin1().constData()));
    dialog.SetStatusColors(colors);
    // Remembered now because SetQuoteGridOptions overwrites the setting before the comparison
    // below.
    const bool netBefore = session_.Settings() ? session_.Settings()->UseQuotationNet : true;
    dialog.SetQuoteOptions(netBefore, session_.Settings() && session_.Settings()->UseHQFlash);
    if (dialog.exec() != 1)
        return;
    styles.NoteUserHiddenColumns(grid, widthsBefore);
    if (dialog.QuoteGrid()) {
        // The two options are read back from MyTrade.ini, not from the dialog, so they count as
        // they stand in the file once the dialog has closed.
        const IniFile trade(session_.TradeIni().path());
        const bool net =
            trade.readBool(QStringLiteral("PriceLink"), QStringLiteral("UseQuotationNet"), true);
        SetQuoteGridOptions(
            net, trade.readBool(QStringLiteral("PriceLink"), QStringLiteral("UseHQFlash"), false));
        // A changed net option concerns each quote page: with true before and false now, all of
        // them are reloaded and the single reload below is skipped. If it is unchanged, just the
        // edited grid is reloaded.
        if (net != netBefore && quotes_.Pages()) {
            for (int page = 0; page < QuotePages::PageCount; ++page)
                LoadGridStyle(&quotes_.Pages()->Grid(page));
            return;
        }
    }
    LoadGridStyle(grid);
    if (dialog.EntrustGrid())
        LoadStatusColors();
}

// The option is kept both in the settings and in the shared grid styles, and both are set here so
// that they agree before the quote pages apply them. Without settings nothing changes.
void GridStyles::SetQuoteGridOptions(bool useQuotationNet, bool useHqFlash) {
    if (!session_.Settings())
        return;
    session_.Settings()->UseQuotationNet = useQuotationNet;
    session_.Settings()->UseHQFlash = useHqFlash;
    widgets_.tradePages->CommGrid().UseQuotationNet = useQuotationNet;
    quotes_.ApplyQuoteSettings();
}

void GridStyles::LoadStatusColors() {
    widgets_.tradePages->Colors().ReadStatusColors(IniFile(session_.TradeIni().path()));
    // Numbers 1 and 2 are AdvGridEntrust and AdvGridQueryEntrust in kGridsByIndex; reordering that
    // table would repaint other grids. The update makes rows already shown take the new colours.
    for (StringGrid* grid : {GridByIndex(1), GridByIndex(2)})
        if (grid != nullptr)
            grid->viewport()->update();
}
