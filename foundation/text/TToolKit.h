#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>

class QAction;
class QComboBox;
class QDate;
class QToolBar;
class QWidget;

namespace pugi {
class xml_node;
}

// Stateless helpers every subsystem calls. Texts are UTF-8; a "character" is a
// Unicode character, so a split or a cut never lands inside a GBK pair.
class TToolKit {
public:
    // Field n (from 0) of the text split at the delimiter; empty past the last.
    static std::string GetSubField(std::string_view text, int n, char delimiter);
    static QString GetSubField(const QString& text, int n, QChar delimiter);

    // Cut to `width` characters, then `fill` (one blank when empty) put in front
    // until the length reaches the width.
    static std::string PadLeft(std::string_view text, std::string_view fill, int width);

    // |x| with two decimals (rounded half away from zero), thousands separated,
    // "-" in front when x < -0.00001.
    static std::string FormatAmount(double x);
    static std::string AmountToChineseCapitals(double x);
    // The same amount as English words: 1234.5 -> "One thousand two hundred and
    // thirty-four yuan fifty cents"; beyond 10^11 the figure as FormatAmount writes it.
    static std::string AmountToEnglishWords(double x);
    static std::string InsertThousandsSeparators(std::string_view digits);
    static std::string RemoveThousandsSeparators(std::string_view text);
    // Reads what FormatAmount writes; throws std::invalid_argument otherwise.
    static double ParseAmount(std::string_view text);

    // Overlapping occurrences count; an empty pattern occurs nowhere.
    static int CountOccurrences(std::string_view pattern, std::string_view text);
    // An empty search text leaves the text unchanged.
    static std::string ReplaceAll(std::string_view text, std::string_view search,
                                  std::string_view replacement);
    // 20080115 -> "2008-01-15".
    static std::string FormatDateInt(long long n);
    // A time of day sent as its digits, hhmmss without its leading zeros:
    // "93000" -> "09:30:00". Any other text comes back trimmed.
    static std::string FormatTimeDigits(std::string_view text);

    // The version our binaries carry (see FileVersionInfo.h); "1.0.0.0" for a
    // file without one (or no file), "" when the version is present but empty.
    static std::string GetFileVersion(const QString& fileName);
    // Hardware address of the first real network interface as upper-case hex
    // pairs joined by the separator; empty when there is none.
    static std::string GetMacAddress(std::string_view separator);
    static std::string GetOSName();
    // 1, 2 or 3.
    static int GetPasswordLevel(std::string_view text);
    static void ClearBuffer(void* buffer, std::size_t size);

    // Keyboard moves between input fields (key-down handlers); `key` becomes 0
    // when the key is swallowed.
    static void VertNavKey(QWidget* control, int& key, Qt::KeyboardModifiers shift);
    static void HorzNavKey(QWidget* control, int& key, Qt::KeyboardModifiers shift);
    static void FitComboDropWidth(QComboBox* combo);

    // The menu shortcut file: the drop-down items of the tool bar's buttons.
    static void LoadMenuHotKeys(QToolBar* toolBar, const QList<QAction*>& actions,
                                const QString& fileName);
    static void SaveMenuHotKeys(QToolBar* toolBar, const QString& fileName);
    static void ClearMenuShortCuts(QToolBar* toolBar, const QList<QAction*>& actions);

    // The letter-pair scrambler over the GBK bytes of a text, with the keys in
    // force (CodecSettings): two capital letters per byte, and back.
    static std::string EncodeText(std::string_view text);
    static std::string DecodeText(std::string_view letters);
};

int DaysOfMonth(const QDate& date);
// The hotkeys text of the first enum whose menuname equals the name, else empty.
std::string FindMenuHotKey(const pugi::xml_node& root, std::string_view menuName);
