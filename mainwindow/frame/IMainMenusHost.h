#pragma once

#include <QString>

// What the menus need of the main window.
class IMainMenusHost {
public:
    virtual ~IMainMenusHost() = default;
    // An item was chosen: the item's objectName names the command.
    virtual void MenuCommand(const QString& itemName) = 0;
    // Stay on top switched: the window, TROperator StayOnTop and the bound libraries.
    virtual void ApplyStayOnTop(bool onTop) = 0;
    // The program is about to restart itself: closing must not ask again.
    virtual void ClearExitConfirmation() = 0;
};
