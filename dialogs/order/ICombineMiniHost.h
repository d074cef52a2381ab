#pragma once

// What the mini host window of the agent entrust window needs of the main window.
class ICombineMiniHost {
public:
    virtual ~ICombineMiniHost() = default;
    // [Param] MiniToTray of MyTrade.ini: minimising hides the window.
    virtual bool MiniToTray() const = 0;
    // The main window leaves the topmost band while the mini window exists.
    virtual void SetMainWindowTopmost(bool topmost) = 0;
    // [Position] MiniX (the top) and MiniY (the left) of MyTrade.ini.
    virtual void SaveMiniPosition(int top, int left) = 0;
};
