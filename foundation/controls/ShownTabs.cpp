#include "ShownTabs.h"

#include <QTabBar>
#include <QTabWidget>

void ShowTab(QTabWidget& pages, int index, bool shown) {
    // The bar's own flag, not the page's: a hidden page may still be shown by the program.
    pages.setTabVisible(index, shown);
    pages.tabBar()->setTabEnabled(index, shown);
}
