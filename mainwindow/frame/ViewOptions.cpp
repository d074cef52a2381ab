/*
 * Shows, hides and sizes the optional parts of the main window and records each choice. The Show
 * methods and LockToolBar change the widgets first, then write the setting through the host, then
 * have the entrust plug-in laid out again, so that it meets the final sizes. ApplyViewOptions
 * shares the sizing helpers but skips the other two steps.
 */
#include "ViewOptions.h"

#include <QSplitter>
#include <QWidget>

namespace {

const QString paramSection = QStringLiteral("Param");

// A shown bar is at least one line high and grows with a line that wraps.
void setBarHeight(QWidget* bar, bool show) {
    // Height 0 for both limits folds the bar away without touching its visible flag. When shown,
    // the upper limit is lifted rather than fixed, which leaves room for wrapped text.
    bar->setMinimumHeight(show ? ViewOptions::BarHeight : 0);
    bar->setMaximumHeight(show ? QWIDGETSIZE_MAX : 0);
}

} // namespace

ViewOptions::ViewOptions(ViewWidgets widgets, IViewOptionsHost& host)
    : widgets_(widgets), host_(host) {}

void ViewOptions::ShowPrice(bool show) {
    QWidget* window = widgets_.window;
    QWidget* price = widgets_.pnlPrice;
    if (show) {
        // A panel of height 0 would add nothing to the window, so it gets its default height
        // before the sum is made: a window of 600 becomes 600 + 220 = 820.
        const bool collapsed = price->height() == 0;
        if (collapsed)
            price->resize(price->width(), DefaultPriceHeight);
        // The window grows only while it stays below the screen height; otherwise it keeps its
        // size and the panel takes its room from the other parts.
        const int grown = window->height() + price->height();
        if (grown < host_.ScreenHeight())
            window->resize(window->width(), grown);
        // A panel dragged shut stays shut in its splitter until given its room back.
        auto* split = qobject_cast<QSplitter*>(price->parentWidget());
        // Exactly two sizes are set, hence the check for two parts. The cast gives null when the
        // parent is no splitter, and this step is then skipped.
        if (collapsed && split && split->count() == 2) {
            // The window grew by the panel: the lower part keeps its height.
            split->setSizes({DefaultPriceHeight, split->sizes().value(1)});
        }
    } else {
        window->resize(window->width(), window->height() - price->height());
    }
    price->setVisible(show);
    widgets_.priceSplitter->setVisible(show);
    host_.WriteTradeIniString(paramSection, QStringLiteral("ShowPrice"),
                              show ? QStringLiteral("1") : QStringLiteral("0"));
    host_.ResizeEntrustPlugin();
}

void ViewOptions::ShowInfoHint(bool show) {
    setBarHeight(widgets_.pnlEntrustBackInfo, show);
    host_.WriteTradeIniBool(paramSection, QStringLiteral("ShowInfoHint"), show);
    host_.ResizeEntrustPlugin();
}

void ViewOptions::ShowStatus(bool show) {
    setBarHeight(widgets_.pnlBottom, show);
    host_.WriteTradeIniBool(paramSection, QStringLiteral("ShowStatus"), show);
    host_.ResizeEntrustPlugin();
}

void ViewOptions::SizeToolBar(bool show) {
    QWidget* toolBar = widgets_.tlbFast;
    // The row is read from the tool bar's top edge: 0 is the first row, anything above it the
    // second.
    const bool secondRow = toolBar->y() > 0;
    if (show && secondRow)
        widgets_.clbrMain->setFixedHeight(CoolBarTwoRows);
    else if (!show && !secondRow)
        widgets_.clbrMain->setFixedHeight(CoolBarOneRow);
    toolBar->setVisible(show);
}

void ViewOptions::ShowToolBar(bool show) {
    SizeToolBar(show);
    host_.WriteTradeIniBool(paramSection, QStringLiteral("ShowToolBar"), show);
    host_.ResizeEntrustPlugin();
}

void ViewOptions::LockToolBar(bool lock) {
    toolBarLocked_ = lock;
    // Locking forces the single-row height; unlocking leaves the height as it is.
    if (lock)
        widgets_.clbrMain->setFixedHeight(CoolBarOneRow);
    host_.WriteTradeIniBool(paramSection, QStringLiteral("LockToolBar"), lock);
    host_.ResizeEntrustPlugin();
}

void ViewOptions::ApplyViewOptions(bool showInfoHint, bool showStatus, bool showToolBar) {
    setBarHeight(widgets_.pnlEntrustBackInfo, showInfoHint);
    setBarHeight(widgets_.pnlBottom, showStatus);
    SizeToolBar(showToolBar);
}
