#pragma once

#include <QList>
#include <QTabBar>
#include <QTabWidget>

class QStyleOptionTab;

// Shows or hides a page's tab. A hidden tab is also disabled on the tab bar: the bar's
// arrow keys and wheel and the pages' Ctrl+Tab step over disabled tabs only, and would
// otherwise open a page the user cannot see a tab for.
void ShowTab(QTabWidget& pages, int index, bool shown);
// Whether the program shows the page's tab; on a ShownTabBar the last tab may be hidden
// while its bar counts it visible (see there).
bool TabShown(const QTabWidget& pages, int index);

// A tab bar whose scroll arrows keep working when its last tab is hidden. The bar of this
// Qt measures how far it may scroll from its last tab, a hidden one included: with the
// last tab hidden, both arrows stay grey and choosing a tab can scroll the tabs after it
// out of reach. So the last tab is never hidden on the bar itself; the program's hidden
// last tab keeps its place in the bar's layout at no width, is not drawn and takes no
// click. Every other hidden tab is hidden on the bar as usual.
class ShownTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit ShownTabBar(QWidget* parent = nullptr);

    void SetTabShown(int index, bool shown);
    bool TabShown(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void initStyleOption(QStyleOptionTab* option, int index) const override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    // The last tab, hidden by the program but kept in the bar's layout.
    bool Folded(int index) const;
    void ApplyShown();

    QList<bool> hidden_;
};

// Pages whose bar is a ShownTabBar; a tab widget takes its bar from a subclass only.
class ShownTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit ShownTabWidget(QWidget* parent = nullptr);
};
