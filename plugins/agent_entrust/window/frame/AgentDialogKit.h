#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QKeyEvent;
class QWidget;

// What the agent window's small dialogs share: the warning box under "操作提示" and the
// Enter/Up/Down moves between their fields.
namespace AgentDialogKit {

// A named button of the dialog that Enter does not press (Enter moves between fields).
QPushButton* Button(QDialog& dialog, const char* name, const char* caption);
// A translated message in a warning box titled "操作提示"; the focus goes to `focus`.
void Warn(QWidget* parent, const char* message, QWidget* focus = nullptr);
// True when the key moved the focus (Enter and Down forward, Up back).
bool MoveByKey(QDialog& dialog, QKeyEvent* event);

} // namespace AgentDialogKit
