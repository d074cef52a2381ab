#pragma once

class QWidget;

// A refused input of the bank dialogs: the message box titled "操作提示" (warning, or the
// error icon), then the focus on the field when there is one. Always false, so that a
// check can return it.
bool RefuseInput(QWidget* dialog, QWidget* field, const char* text, bool error = false);
