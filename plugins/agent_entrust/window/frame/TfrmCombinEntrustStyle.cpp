// The agent window's grid style dialog.
#include <QHeaderView>

#include "ColorText.h"
#include "StringGrid.h"
#include "TfrmCombinEntrust.h"
#include "TfrmGridStyleConfig.h"

// Starts the dialog from the grid's present fonts and colours. True means it closed with 1, the
// value of QDialog::Accepted.
bool TfrmCombinEntrust::ShowGridStyleDialog(StringGrid& grid) {
    TfrmGridStyleConfig dialog(&ColorText::ToText, this);
    dialog.SetAgentCopy({AdvGridEntrustDetail->objectName(), AdvGridQryEntrust->objectName()});
    dialog.LoadFromGrid(&grid, false);
    dialog.SetDemoStyle(TRCCommnGrid::InPoints(grid.horizontalHeader()->font()),
                        TRCCommnGrid::HeaderFontColor(grid), TRCCommnGrid::FixedColor(grid),
                        TRCCommnGrid::InPoints(grid.font()), grid.palette().color(QPalette::Text),
                        TRCCommnGrid::GridColor(grid));
    dialog.SetAccountFolder(AccountFolder());
    TfrmGridStyleConfig::StatusColors colors;
    // The colours are stored as BGR numbers under a key for each status; the dialog expects
    // converted colours at the index of the status.
    for (int status = 0; status < TfrmGridStyleConfig::kStatusCount; ++status)
        colors[std::size_t(status)] = ColorText::FromBgr(
            statusColours_.ColorOf(TfrmGridStyleConfig::StatusKey(status).toLatin1().constData()));
    dialog.SetStatusColors(colors);
    // A runner, when set, takes the place of the modal exec() and must return the same codes.
    return (styleDialogRunner_ ? styleDialogRunner_(dialog) : dialog.exec()) == 1;
}
