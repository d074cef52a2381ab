// The main window's look with the English interface: the longer English texts need
// wider fields and boxes.
#include <algorithm>

#include <QFont>
#include <QLineEdit>

#include "AccountSession.h"
#include "OperatorRecord.h"
#include "OrderPanel.h"
#include "ShownTabs.h"
#include "StringGrid.h"
#include "TfrmMain.h"
#include "TradeQueryPages.h"

namespace {

// The order panel places its fields itself; the widths are what the English texts need.
// 0: the field keeps its width in that style.
struct InfoFieldWidth {
    QLineEdit* OrderPanel::*field;
    int horizontal; // the horizontal panel style
    int vertical;
};
constexpr InfoFieldWidth kInfoFieldWidths[] = {
    {&OrderPanel::lbledtEnableMoney, 106, 106}, {&OrderPanel::lbledtDownLimit, 101, 101},
    {&OrderPanel::lbledtUpLimit, 113, 113},     {&OrderPanel::lbledtHoldInfo, 70, 143},
    {&OrderPanel::lbledtEnableAmount, 70, 119}, {&OrderPanel::lbledtMaxEnableAmount, 100, 0},
};

struct ControlWidth {
    const char* name;
    int width;
};
constexpr ControlWidth kControlWidths[] = {
    {"chkQryHoldByAction", 147}, {"chkShowCanWithdraw", 141}, {"rbBusinDetail", 136},
    {"rbBusinEntrust", 120},     {"rbBusinPrice", 166},       {"rbBusinCode", 150},
};

} // namespace

void TfrmMain::ApplyEnglishLayout() {
    const bool horizontal = session_->Operator().record().HorizontalEntrustPanel != 0;
    for (const InfoFieldWidth& row : kInfoFieldWidths) {
        const int width = horizontal ? row.horizontal : row.vertical;
        if (width > 0)
            widgets_.orderPanel->SetInfoFieldWidth(widgets_.orderPanel->*row.field, width);
    }
}

void TfrmMain::ApplyEnglishStartupLayout() {
    ApplyEnglishLayout();
    // The widths are the room the English texts were given; the bars lay their buttons
    // out in a row, so a button takes no more than its text needs where the page is
    // narrow, rather than pushing the main window wider as the page opens.
    for (const ControlWidth& control : kControlWidths)
        if (auto* widget = findChild<QWidget*>(QString::fromLatin1(control.name))) {
            const int needed = widget->sizeHint().width();
            widget->setMinimumWidth(std::min(control.width, needed));
            widget->setMaximumWidth(std::max(control.width, needed));
        }
    // The position totals, the lock and the stop have no English form.
    for (const char* name :
         {"chkShowTotalHolds", "btnLockHold", "btnLockHold_F", "btnStopHold", "btnStopHold_F"})
        if (auto* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->hide();
    if (StringGrid* funds = widgets_.tradePages->TradeGrid(QStringLiteral("AdvGridQueryFund"))) {
        // The profit labels: the English ones may be wider than the column's English width.
        if (funds->columnCount() > 2) {
            const QFont font = funds->column(2).font ? *funds->column(2).font : funds->font();
            int width = std::max(120, funds->headerWidthToShow(funds->headerText(2)));
            for (int row = 1; row < funds->rowCount(); ++row)
                width = std::max(width, funds->cellWidthToShow(funds->cell(2, row), font));
            funds->sizeColumn(2, width);
        }
    }
    ShowTab(*widgets_.tradePages, TradeQueryPages::PageCondition, false);
}
