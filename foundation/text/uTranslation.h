#pragma once

#include <functional>
#include <span>
#include <string>

#include <QString>

#include "uTransConst.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;

// Run-time translation through the language library "locales/Lunres<id>.so" of
// the program folder. Without a library, or in Chinese, every
// operation gives its input back and the program runs in Chinese. Nothing here
// fails towards its caller.
//
// The library is loaded on first use (or by LoadLanguageLibrary, which the
// program calls at start before any window exists) and freed at exit.

// Kinds: '0' message, '1' server error (text = error_no, alternative =
// error_info of the shape "[code][message]\r\n[details]"), '2' dictionary term,
// anything else an error code. The input is the alternative when it is not
// empty, else the text; that input is also the fallback.
QString TransText(const QString& text, char kind, const QString& alternative = QString());
std::string TransText(const std::string& text, char kind,
                      const std::string& alternative = std::string());
QString TransText(const char* text, char kind, const char* alternative = "");

// Translates the form's caption and its components' texts in place; `module` is
// the first part of every key ("Velontra", "c_mervit", "c_sorbane").
void TransForm(QWidget* form, const QString& module);
QString TransByKey(const QString& key, const QString& currentText);
// Exchange and trading terms inside a text replaced by their dictionary words.
QString TransTradeTerms(const QString& text);
bool LoadResJpeg(const QString& name, const QString& type, QLabel* picture);
bool SetLatinFont(QWidget* form);
bool SetLatinFontOf(QWidget* control);

// The language menu: its items carry their language id in their hint
// (ControlTag); the current language's item is ticked.
void CheckLanguageMenu(QMenu* languageMenu);
// Asks, then closes the main window; only when it really closed (the exit
// confirmation may refuse) the new language is stored and the program is
// started again, once this process has ended, so that two instances never run
// on one account folder.
// `agreed` runs once the user said Yes, before the window closes: the main window
// clears its exit question there, so that the switch is not asked twice.
void SwitchLanguage(QWidget* mainWindow, QAction* item, const std::function<void()>& agreed = {});

// How SwitchLanguage starts the program again; tests replace it. The question
// goes through the message box service.
struct LanguageSwitchServices {
    // Starts the program again (own full path as file and parameter) after
    // this process has ended.
    std::function<void()> restartAfterExit;
};
void SetLanguageSwitchServices(LanguageSwitchServices services);

void LoadLanguageSetting();
// (Re)reads the setting and loads the library; gives the translation flag.
bool LoadLanguageLibrary();
void FreeLanguageLibrary();
// The language ids of the setting and of the libraries' names.
namespace LanguageId {
inline constexpr int Chinese = 2052; // Simplified Chinese, the texts as written: no translation
inline constexpr int English = 1033;
} // namespace LanguageId

// The language id in force.
int LType();
// The language in force is English; without its library the texts still show in Chinese.
bool EnglishChosen();
bool TranslationEnabled();

void WriteClientIniInteger(const QString& section, const QString& key, int value);

std::string LeftOfChar(const std::string& text, char c);
std::string RightOfChar(const std::string& text, char c);
// Piece n (from 1) of the text split at c; empty for n = 0 or past the end.
std::string GetPiece(const std::string& text, char c, int n);

// Outcome of the library's version for the running module: a fourth version
// field of 10 or more in the program resets the language to Chinese; a fourth
// field that is not a number leaves translation off.
enum class LanguageVersionRule { Keep, ResetToChinese, Off };
LanguageVersionRule CheckLanguageVersion(const std::string& fileVersion,
                                         const std::string& moduleFileName);

// The trade-term replacement with a given dictionary: each step replaces its
// search text only in parts of the text that no earlier step produced.
QString TransTradeTermsWith(const QString& text,
                            const std::function<QString(const QString&)>& dictionary);

// Tests give their own key table; an empty span restores the built-in one.
void SetTransKeyTableForTests(std::span<const TransKeyRow> rows);
