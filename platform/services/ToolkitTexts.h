#pragma once

#include <QString>

// The toolkit's own texts (the standard buttons of message boxes and dialogs, the edit
// fields' context menus) in the interface language. Qt writes them in English; the
// Chinese interface takes them from the distribution's Qt translations, and from a small
// table of its own when those are not installed. English needs nothing.
namespace ToolkitTexts {

constexpr int kChineseLanguageId = 2052;

// Installs the translator for the language on the running application, replacing one
// installed before; `folder` is where the Qt translation files lie (empty: Qt's own
// translations folder). Gives true when the distribution's file was used.
bool Install(int languageId, const QString& folder = QString());

// The table used when the distribution's translations are missing: the text for a
// toolkit context and source text, empty when it has none.
QString BuiltInChinese(const char* context, const char* sourceText);

} // namespace ToolkitTexts
