#pragma once

class QTabWidget;

// Shows or hides a page's tab. A hidden tab is also disabled on the tab bar: the bar's
// arrow keys and wheel and the pages' Ctrl+Tab step over disabled tabs only, and would
// otherwise open a page the user cannot see a tab for.
void ShowTab(QTabWidget& pages, int index, bool shown);
