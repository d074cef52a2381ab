/*
 * Finds grids by number and runs saved styles through them. The number picks a name from the fixed
 * table, and the quote pages are searched for it before the trade pages. Loading and saving walk
 * the same numbers, so a style stays with its grid only while the table keeps its order.
 */
#include <QString>
#include <iterator>

#include "QuotePages.h"
#include "StringGrid.h"
#include "TRCCommnGrid.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"
#include "TradeSettings.h"

namespace {

// The window's grids by their numbers; the numbers name them in the layout saver.
constexpr const char* kGridsByIndex[] = {
    "AdvGridPrice_Select", "AdvGridEntrust",      "AdvGridQueryEntrust", "AdvGridQueryBusin",
    "AdvGridQueryHold",    "AdvGridQueryCurrent", "AdvGridBankReq",      "AdvGridPreEntrust",
    "AdvGridPrice_ZZ",     "AdvGridPrice_DL",     "AdvGridPrice_SH",     "AdvGridPrice_ZJ",
    "AdvGridPrice_Arbit",  "AdvGridQueryHoldF",
};
constexpr int kGridCount = int(std::size(kGridsByIndex));

} // namespace

StringGrid* TfrmMain::GridByIndex(int index) const {
    if (index < 0 || index >= kGridCount)
        return nullptr;
    const QString name = QString::fromLatin1(kGridsByIndex[index]);
    if (quotePages_) {
        for (int page = 0; page < QuotePages::PageCount; ++page) {
            StringGrid& grid = quotePages_->Grid(page);
            if (grid.objectName() == name)
                return &grid;
        }
    }
    // Null comes back for a number out of range, and also while the trade pages do not exist yet.
    return tradePages_ ? tradePages_->TradeGrid(name) : nullptr;
}

void TfrmMain::ApplyGridStyles() {
    // The trade pages must exist before styles are applied or saved.
    TRCCommnGrid& styles = tradePages_->CommGrid();
    styles.UseQuotationNet = tradeSettings_ ? tradeSettings_->UseQuotationNet : true;
    for (int index = 0; index < kGridCount; ++index)
        styles.LoadGridStyle(GridByIndex(index), tradePages_->CommFiled());
}

void TfrmMain::SaveGridStyles() {
    TRCCommnGrid& styles = tradePages_->CommGrid();
    for (int index = 0; index < kGridCount; ++index)
        styles.SaveGridStyle(GridByIndex(index));
}
