#pragma once

class QLineEdit;
class StringGrid;
class TBizUnpacker;

// The window's half of the trade pages' host: the order panel beside the pages, the grid
// style dialog, the fund alarms and the agent entrust window.
class ITradePagesWindow {
public:
    virtual ~ITradePagesWindow() = default;

    // Hides or shows the order panel for the page index.
    virtual void LayoutOrderPanelForPage(int page) = 0;
    // "外观自定义" of the trade pop-up menu, for the grid it was opened on.
    virtual void OpenGridStyleDialog(StringGrid* grid) = 0;
    // After the fund grid is filled: the fund alarms check the answer.
    virtual void CheckFundAlarms(TBizUnpacker& reader) = 0;
    // The agent entrust window is selected (mniNCombineTrade checked): every refresh is
    // its own.
    virtual bool AgentModeOn() const = 0;
    // Host command -2002 to the first loaded plug-in.
    virtual void ClearPluginEntry() = 0;
    // The single-key shortcut expansion of a code edit, as the order panel's.
    virtual void ExpandShortcutKey(QLineEdit* edit) = 0;
};
