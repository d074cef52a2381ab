#pragma once

#include <QString>

// The main window around the login dialog: its texts, the waiting window while the
// trade link logs in, and the program's end at the version gate.
class ILoginWindow {
public:
    virtual ~ILoginWindow() = default;

    // The main window's caption text ([Param] Caption) and account label.
    virtual void SetCaptionText(const QString& caption) = 0;
    virtual void SetAccountLabelText(const QString& text) = 0;

    // Starts the online updater with the arguments of its own settings only.
    virtual void StartOnlineUpdate() = 0;
    virtual void ShowWaitingWindow() = 0;
    virtual void CloseWaitingWindow() = 0;
    // Ends the program (the version gate); the dialog closes with Cancel.
    virtual void EndProgram() = 0;
};
