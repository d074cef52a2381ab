#include "ShownTabs.h"

#include <QStyleOptionTab>
#include <QTabWidget>

void ShowTab(QTabWidget& pages, int index, bool shown) {
    if (auto* bar = qobject_cast<ShownTabBar*>(pages.tabBar())) {
        bar->SetTabShown(index, shown);
        return;
    }
    // The bar's own flag, not the page's: a hidden page may still be shown by the program.
    pages.setTabVisible(index, shown);
    pages.tabBar()->setTabEnabled(index, shown);
}

bool TabShown(const QTabWidget& pages, int index) {
    if (const auto* bar = qobject_cast<const ShownTabBar*>(pages.tabBar()))
        return bar->TabShown(index);
    return pages.isTabVisible(index);
}

ShownTabBar::ShownTabBar(QWidget* parent) : QTabBar(parent) {
    // A caption is shown whole; the arrows reach the tabs beyond the bar's width.
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
}

ShownTabWidget::ShownTabWidget(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new ShownTabBar(this));
}

void ShownTabBar::SetTabShown(int index, bool shown) {
    if (index < 0 || index >= hidden_.size() || hidden_[index] == !shown)
        return;
    hidden_[index] = !shown;
    // The bar moves the current tab off a tab it hides itself, not off the folded one.
    if (!shown && index == currentIndex() && Folded(index)) {
        int next = index - 1;
        while (next >= 0 && hidden_[next])
            --next;
        if (next >= 0)
            setCurrentIndex(next);
    }
    setTabEnabled(index, shown);
    ApplyShown();
    // The folded tab's width changes without the bar knowing; its text set anew lays the
    // tabs out again.
    if (index == count() - 1)
        setTabText(index, tabText(index));
}

bool ShownTabBar::TabShown(int index) const {
    return index >= 0 && index < hidden_.size() && !hidden_[index];
}

bool ShownTabBar::Folded(int index) const {
    return index == count() - 1 && index < hidden_.size() && hidden_[index];
}

QSize ShownTabBar::tabSizeHint(int index) const {
    const QSize size = QTabBar::tabSizeHint(index);
    return Folded(index) ? QSize(0, size.height()) : size;
}

QSize ShownTabBar::minimumTabSizeHint(int index) const {
    const QSize size = QTabBar::minimumTabSizeHint(index);
    return Folded(index) ? QSize(0, size.height()) : size;
}

void ShownTabBar::initStyleOption(QStyleOptionTab* option, int index) const {
    QTabBar::initStyleOption(option, index);
    // An empty place is left of the bar: nothing is drawn for it.
    if (Folded(index))
        option->rect = QRect();
}

void ShownTabBar::tabInserted(int index) {
    QTabBar::tabInserted(index);
    hidden_.insert(index, false);
    ApplyShown();
}

void ShownTabBar::tabRemoved(int index) {
    QTabBar::tabRemoved(index);
    if (index >= 0 && index < hidden_.size())
        hidden_.remove(index);
    ApplyShown();
}

void ShownTabBar::ApplyShown() {
    const int last = count() - 1;
    for (int index = 0; index <= last && index < hidden_.size(); ++index) {
        const bool onBar = !hidden_[index] || index == last;
        if (isTabVisible(index) != onBar)
            setTabVisible(index, onBar);
    }
}
