#pragma once

#include <QString>

#include "IViewOptionsHost.h"

class QWidget;

// The main window's parts that the view options size.
struct ViewWidgets {
    QWidget* window = nullptr;
    QWidget* clbrMain = nullptr;           // the cool bar holding both tool bars
    QWidget* tlbFast = nullptr;            // the fast tool bar; top above 0 = second row
    QWidget* pnlEntrustBackInfo = nullptr; // the information bar
    QWidget* pnlBottom = nullptr;          // the status bar
    QWidget* pnlPrice = nullptr;           // the quote panel
    QWidget* priceSplitter = nullptr;
};

// "显示行情", "显示信息提示栏", "显示状态栏", "显示工具栏" and "锁定工具栏": each takes
// the item's new mark, sizes its part, writes its [Param] key and lets a loaded entrust
// plug-in lay itself out again.
class ViewOptions {
public:
    static constexpr int BarHeight = 24;
    static constexpr int CoolBarOneRow = 27;
    static constexpr int CoolBarTwoRows = 54;
    static constexpr int DefaultPriceHeight = 220;

    ViewOptions(ViewWidgets widgets, IViewOptionsHost& host);

    void ShowPrice(bool show);
    void ShowInfoHint(bool show);
    void ShowStatus(bool show);
    void ShowToolBar(bool show);
    void LockToolBar(bool lock);
    bool ToolBarLocked() const { return toolBarLocked_; }

    // The settings read at login: the same sizes, nothing written.
    void ApplyViewOptions(bool showInfoHint, bool showStatus, bool showToolBar);

private:
    void SizeToolBar(bool show);

    ViewWidgets widgets_;
    IViewOptionsHost& host_;
    bool toolBarLocked_ = false;
};
