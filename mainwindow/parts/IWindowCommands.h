#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The commands the main window carries out itself, which its parts hand back to it: the
// menu's items, the own-list dialog, the general entrust window opened for a parked order,
// the order panel back in its place once the plug-ins are gone, the steps of the
// unified-access library, the message window and the order log, staying on top, the
// site switch and the question before the program ends.
class IWindowCommands {
public:
    virtual ~IWindowCommands() = default;

    // A menu item by its name, as a click on it.
    virtual void MenuCommand(const QString& itemName) = 0;
    // The own-list dialog of kind 0, 1 or 11 to 14.
    virtual void OpenOwnListDialog(int kind) = 0;
    // A parked combination goes to the general entrust window; true when a module is loaded.
    virtual bool OpenGeneralEntrustForParked() = 0;
    virtual void AfterPluginsUnloaded() = 0;
    // The unified-access library takes the start-up over with these types, and gives it
    // back with the authentication id.
    virtual void StartUnionAccess(const QStringList& types) = 0;
    virtual void UnionAccessDone(const QByteArray& authId) = 0;
    // The message window on page 0 or 1, its icon's flashing stopped.
    virtual void OpenSystemMessages(int page) = 0;
    virtual void OpenEntrustLog() = 0;
    // "总在最前" ticked or cleared.
    virtual void ApplyStayOnTop(bool onTop) = 0;
    // The program starts again for another site, once the user agrees.
    virtual void ChangeSite() = 0;
    // Whether closing the window asks first, and the caption the question carries
    // ([Param] Caption of Client.ini, else the operator's).
    virtual bool ExitConfirmation() const = 0;
    virtual void SetExitConfirmation(bool on) = 0;
    virtual QString ParamCaption() const = 0;
};
