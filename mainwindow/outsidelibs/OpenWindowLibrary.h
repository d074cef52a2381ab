#pragma once

#include <QString>

class QWidget;

// Loads the library `fileName` of the program folder, calls its DllRegisterServer with
// the window, `text` and the message tag, and frees it again. A failure is reported in a
// box with the caption "错误信息"; true when the library did its work.
bool OpenWindowLibrary(QWidget* window, const QString& fileName, const QString& text);
