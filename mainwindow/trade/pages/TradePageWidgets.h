#pragma once

class QCheckBox;
class QLayout;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

// The small builders the trade pages share: named controls with their captions.
namespace TradePageWidgets {

// A page's own frame: its object name and a column without margins.
QVBoxLayout* SetUpPage(QWidget* page, const char* name);
QCheckBox* AddCheckBox(QLayout* layout, const char* name, const char* caption);
QPushButton* AddButton(QLayout* layout, const char* name, const char* caption);
// A named panel with a column without margins.
QWidget* AddPanel(const char* name);
// A message of the trade pages in the current language.
QString TradeMessage(const char* text);

} // namespace TradePageWidgets
