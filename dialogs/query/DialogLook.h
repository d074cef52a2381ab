#pragma once

class QString;
class QWidget;
struct GridCellStyle;
enum class MessageIcon;

// What the query and small windows share of their look and their message boxes.
namespace DialogLook {

// The window stays on top exactly when the main window's "总在最前" is ticked. Call it
// before the window shows: changing the flag of a shown window hides it.
void followStayOnTop(QWidget* window, bool onTop);
// List grids paint data rows with an even index light grey.
void bandEvenRows(int row, GridCellStyle& style);
// A message box with the caption "操作提示"; the text is translated first.
void operationHint(QWidget* parent, const char* text, MessageIcon icon);
void systemHint(QWidget* parent, const char* text, MessageIcon icon);

} // namespace DialogLook
