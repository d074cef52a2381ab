/*
 * Turns amounts, dates and times into display text and back, reads a version text out of ELF
 * files, moves the input focus by key, and keeps the shortcuts of tool bar menus in an XML file.
 * The three amount writers take their digits from one rounding helper, roundedCents, so figures,
 * Chinese capitals and English words agree on the cents. Width and password checks count UTF-8
 * characters rather than bytes. Shortcuts are written and looked up by an item's designed caption,
 * and saving, loading and clearing walk the same menu items.
 */
#include "TToolKit.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <elf.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QSysInfo>
#include <QToolBar>
#include <QToolButton>
#include <pugixml.hpp>

#include "AdapterAddress.h"
#include "CodecSettings.h"
#include "DesignedCaption.h"
#include "FileVersionInfo.h"
#include "FixedText.h"
#include "GbkText.h"
#include "GbkXmlFile.h"
#include "TextScrambler.h"

namespace {

// The whole cents of |x|, rounded half away from zero on the decimal value
// (2.675 is 268 cents, not the 267 its binary neighbour would give).
std::string roundedCents(double a) {
    // The caller passes a non-negative value and gets plain digits without sign, point or leading
    // zeros: 2.675 gives "268", 0.05 gives "5", 0 gives "0".
    char buffer[64];
    // From here on the fifteen digits used below would no longer reach the units, so the number is
    // printed whole.
    if (a >= 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", a * 100);
        return buffer;
    }
    // Fifteen significant digits give back the decimal value a person typed;
    // the rounding happens on those digits.
    std::snprintf(buffer, sizeof buffer, "%.14e", a);
    const std::string text(buffer);
    const size_t e = text.find('e');
    // Skips the point at index 1: "2.67500000000000e+00" becomes "267500000000000".
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::stoi(text.substr(e + 1));
    // digits d0 d1 ... d14 with value d0.d1d2... x 10^exponent; cents shift by 2.
    const int integerDigits = exponent + 1 + 2;
    // No digit lies left of the cents' rounding point. With exactly 0 the first digit is the tenth
    // of a cent and decides: 0.005 gives "1", 0.004 gives "0". Below that the amount is too small
    // to round up.
    if (integerDigits <= 0)
        return integerDigits == 0 && digits[0] >= '5' ? "1" : "0";
    std::string cents = digits.substr(0, static_cast<size_t>(std::min<int>(integerDigits, 15)));
    // Large amounts have more cent digits than the fifteen printed ones; the missing places are
    // filled with zeros to keep the magnitude.
    while (static_cast<int>(cents.size()) < integerDigits)
        cents += '0';
    const bool roundUp = integerDigits < 15 && digits[static_cast<size_t>(integerDigits)] >= '5';
    // The carry runs left through nines and may lengthen the number: 9.995 has the cents "999" and
    // the next digit 5, which gives "1000".
    if (roundUp) {
        int i = static_cast<int>(cents.size()) - 1;
        while (i >= 0 && cents[static_cast<size_t>(i)] == '9')
            cents[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            cents.insert(cents.begin(), '1');
        else
            ++cents[static_cast<size_t>(i)];
    }
    // Only zero still has leading zeros here ("000"), and it must come out as a single "0",
    // because callers take the length as the number of places.
    const size_t nonZero = cents.find_first_not_of('0');
    return nonZero == std::string::npos ? "0" : cents.substr(nonZero);
}

// Unicode characters of a UTF-8 text.
std::vector<std::string_view> characters(std::string_view text) {
    // The length comes from the lead byte alone; continuation bytes are not checked, and a stray
    // one counts as a character of its own. The results are views into the text, which has to
    // outlive them.
    std::vector<std::string_view> result;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A character cut off at the end of the text is kept with the bytes that are there, so
        // substr and the index stay within the text.
        length = std::min(length, text.size() - i);
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

std::string versionFromElf(const QString& fileName) {
    const std::string none = "1.0.0.0";
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return none;
    const qint64 fileSize = file.size();
    const auto readAt = [&](qint64 offset, void* out, qint64 size) {
        // Offsets and sizes come from the file itself, so they are checked against its length
        // first. Subtracting from fileSize avoids the overflow that offset + size could have.
        if (offset < 0 || size < 0 || offset > fileSize || size > fileSize - offset)
            return false;
        return file.seek(offset) && file.read(static_cast<char*>(out), size) == size;
    };
    Elf64_Ehdr header{};
    // The entry size has to equal Elf64_Shdr because sectionHeader steps through the table by that
    // size, and the index of the name table must lie within the table.
    if (!readAt(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum)
        return none;
    const auto sectionHeader = [&](unsigned index, Elf64_Shdr& section) {
        return readAt(static_cast<qint64>(header.e_shoff + index * sizeof(Elf64_Shdr)), &section,
                      sizeof section);
    };
    Elf64_Shdr names{};
    // The size is checked before the string is allocated, so a damaged header cannot ask for more
    // memory than the file is long.
    if (!sectionHeader(header.e_shstrndx, names) ||
        names.sh_size > static_cast<Elf64_Xword>(fileSize))
        return none;
    std::string nameTable(names.sh_size, '\0');
    if (!readAt(static_cast<qint64>(names.sh_offset), nameTable.data(),
                static_cast<qint64>(names.sh_size)))
        return none;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        // An unreadable header or a name offset outside the name table only skips this section;
        // the search goes on.
        if (!sectionHeader(i, section) || section.sh_name >= nameTable.size())
            continue;
        // The std::string ends in a NUL of its own, so the comparison stops even if the last name
        // in the table has no terminator.
        if (std::strcmp(nameTable.c_str() + section.sh_name, kVelontraVersionSection) != 0)
            continue;
        // A NOBITS section takes up no bytes in the file, so there is nothing to read; the size
        // limit keeps the allocation small.
        if (section.sh_type == SHT_NOBITS || section.sh_size > 4096)
            return none;
        std::string data(section.sh_size, '\0');
        if (!readAt(static_cast<qint64>(section.sh_offset), data.data(),
                    static_cast<qint64>(section.sh_size)))
            return none;
        return std::string(data.c_str());
    }
    return none;
}

// The form's next (or previous) control in its tab order, as WM_NEXTDLGCTL moves.
void moveFocus(QWidget* control, bool next) {
    // Follows the focus chain, which is a ring, until a control can take the focus or the walk is
    // back at the start; in that case the focus stays where it is.
    QWidget* candidate = control;
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == control)
            return;
        // An editable combo box's own edit follows it in the chain: it is the same field.
        if (control->isAncestorOf(candidate))
            continue;
        // The visibility test is relative to the window, so a control on a hidden page is passed
        // over. The chain may also hold widgets of other windows, which the last condition leaves
        // out.
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled() &&
            candidate->isVisibleTo(control->window()) && candidate->window() == control->window()) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Tab order 0: the first control among its siblings in the tab chain.
bool firstInTabOrder(QWidget* control) {
    // Starts at the window, the head of the chain. The first widget with the same parent that
    // accepts Tab settles the answer, whether or not it is enabled or visible.
    QWidget* window = control->window();
    QWidget* w = window;
    do {
        w = w->nextInFocusChain();
        if (w != window && w->parentWidget() == control->parentWidget() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w == control;
    } while (w && w != window);
    return false;
}

// Shared by VertNavKey and HorzNavKey, which differ only in the two arrow keys. The key is passed
// by reference: 0 on return means it has been used up, any other value is left for the caller to
// go on with.
void navKey(QWidget* control, int& key, Qt::KeyboardModifiers shift, int nextKey, int previousKey) {
    if (!control || (shift & (Qt::ShiftModifier | Qt::AltModifier)))
        return;
    auto* combo = qobject_cast<QComboBox*>(control);
    // While the drop-down list is open the keys belong to the list, for choosing an item.
    if (combo && combo->view() && combo->view()->isVisible())
        return;
    // Return and Enter move forward in both directions of navigation; there is no such extra key
    // for moving back.
    const bool forward = key == nextKey || key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool backward = key == previousKey;
    if (!forward && !backward)
        return;
    // Going back from the first control would wrap round to the end of the chain, so the key is
    // swallowed and the focus stays.
    if (backward && firstInTabOrder(control)) {
        key = 0;
        return;
    }
    moveFocus(control, forward);
    // A combo box uses arrow keys to change its selection, so the arrow is used up once the focus
    // has moved. Return and Enter keep their value, as do arrows in other controls.
    if (combo && (key == nextKey || key == previousKey))
        key = 0;
}

// Drop-down items of every tool button of the bar that has a menu, in order.
template <typename Visit> void forEachMenuItem(QToolBar* toolBar, Visit&& visit) {
    // Only the direct entries of a button's menu are visited; the entries of a submenu are not.
    // Entries with the text "-" count as separators too.
    if (!toolBar)
        return;
    for (QAction* buttonAction : toolBar->actions()) {
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(buttonAction));
        QMenu* menu = button ? button->menu() : nullptr;
        if (!menu)
            continue;
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item->text() != u"-")
                visit(item);
    }
}

} // namespace

// Fields count from 0: field 1 of "a;b;c" is "b". Too few delimiters give an empty string, which a
// caller cannot tell from a field that is there but empty.
std::string TToolKit::GetSubField(std::string_view text, int n, char delimiter) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t at = text.find(delimiter, start);
        if (at == std::string_view::npos)
            return {};
        start = at + 1;
    }
    const size_t end = text.find(delimiter, start);
    return std::string(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// The same rules as the std::string overload; a length of -1 makes mid() take the rest of the text
// for the last field.
QString TToolKit::GetSubField(const QString& text, int n, QChar delimiter) {
    qsizetype start = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = text.indexOf(delimiter, start);
        if (at < 0)
            return {};
        start = at + 1;
    }
    const qsizetype end = text.indexOf(delimiter, start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// The width counts characters, so a Chinese character takes one place, not three. A longer text is
// cut to its first width characters. An empty filler means a blank, which also keeps the filling
// loop from running forever.
std::string TToolKit::PadLeft(std::string_view text, std::string_view fill, int width) {
    const std::string_view filler = fill.empty() ? std::string_view(" ") : fill;
    auto chars = characters(text);
    const size_t limit = static_cast<size_t>(std::max(width, 0));
    if (chars.size() > limit)
        chars.resize(limit);
    std::string result;
    for (const auto c : chars)
        result += c;
    size_t length = chars.size();
    const size_t fillLength = characters(filler).size();
    std::string prefix;
    // The filler is added whole, so one of several characters can pass the width: "7" with the
    // filler "ab" and width 4 gives "abab7".
    while (length < limit) {
        prefix += filler;
        length += fillLength;
    }
    return prefix + result;
}

std::string TToolKit::FormatAmount(double x) {
    const double a = std::fabs(x);
    std::string cents = roundedCents(a);
    // At least three digits are needed for one before the point and two after it: 0.05 has the
    // cents "5", which become "005" and then "0.05".
    while (cents.size() < 3)
        cents.insert(cents.begin(), '0');
    const std::string integer = cents.substr(0, cents.size() - 2);
    std::string text = InsertThousandsSeparators(integer) + "." + cents.substr(cents.size() - 2);
    // The sign is decided on the unrounded value and put in last, so that the separators are
    // counted over digits only.
    if (x < 0 && a > 0.00001)
        text.insert(text.begin(), '-');
    return text;
}

// Writes the cents from left to right, each digit with the unit of its place. 1005.20 has the
// cents "100520", so first is 9, and the result is "壹仟零伍元贰角整".
std::string TToolKit::AmountToChineseCapitals(double x) {
    static const char* const numerals[] = {"零", "壹", "贰", "叁", "肆",
                                           "伍", "陆", "柒", "捌", "玖"};
    // One unit per decimal place, ending with the cent at index 14; index 12 is the yuan, 8 the
    // ten thousands and 4 the hundred millions. The digits are aligned to the right end of this
    // table.
    static const char* const units[] = {"万", "仟", "佰", "拾", "亿", "仟", "佰", "拾",
                                        "万", "仟", "佰", "拾", "元", "角", "分"};
    constexpr int positions = 15;
    const double a = std::fabs(x);
    // The limit keeps the digits at 14 or fewer, so they fit the table and first cannot become
    // negative. Larger amounts come back in figures.
    if (a > 1e11)
        return FormatAmount(a);
    if (a < 0.01)
        return "零";
    std::string result = x < 0 ? "负" : "";
    const std::string digits = roundedCents(a);
    const int n = static_cast<int>(digits.size());
    const int first = positions - n;
    const auto digitAt = [&](int p) {
        return p >= first && p < positions ? digits[static_cast<size_t>(p - first)] : '0';
    };
    for (int p = first; p < positions; ++p) {
        const char d = digitAt(p);
        if (d != '0') {
            result += numerals[d - '0'];
            result += units[p];
            continue;
        }
        // These two units close their group and are written even if their own digit is zero, as in
        // 10 yuan, "壹拾元整". Below one yuan the loop starts after index 12, so no "元" appears.
        if (p == 12 || p == 4)
            result += units[p];
        // The ten thousands unit is written for a zero digit only if its group has another digit.
        // 100000000 yuan has none there and reads "壹亿元整".
        if (p == 8) {
            bool anyThousands = false;
            for (int q = 5; q <= 7; ++q)
                anyThousands = anyThousands || (q >= first && digitAt(q) != '0');
            if (anyThousands)
                result += units[p];
        }
        // Only the last zero of a run, the one before a non-zero digit, writes "零", so a run gives
        // one and trailing zeros give none.
        if (p != 14 && digitAt(p + 1) != '0')
            result += "零";
    }
    if (digitAt(14) == '0')
        result += "整";
    return result;
}

namespace {

// Words of 1 to 999, with the British "and" after the hundreds.
std::string HundredsInWords(int n) {
    // 342 gives "three hundred and forty-two". Zero gives an empty text, and callers must keep n
    // below 1000, as the tables are indexed without a check.
    static const char* const ones[] = {"",        "one",     "two",       "three",    "four",
                                       "five",    "six",     "seven",     "eight",    "nine",
                                       "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};
    std::string words;
    if (n >= 100) {
        words = std::string(ones[n / 100]) + " hundred";
        n %= 100;
        if (n > 0)
            words += " and ";
    }
    if (n >= 20) {
        words += tens[n / 10];
        if (n % 10 > 0)
            words += std::string("-") + ones[n % 10];
    } else {
        words += ones[n];
    }
    return words;
}

// Splits the number into groups of three digits from the billions down. The limit of 1e11 in
// AmountToEnglishWords keeps the billions below 1000, as HundredsInWords needs. Zero gives an
// empty text.
std::string WholeInWords(long long n) {
    static const std::pair<long long, const char*> scales[] = {
        {1000000000LL, " billion"}, {1000000LL, " million"}, {1000LL, " thousand"}};
    std::string words;
    for (const auto& [scale, name] : scales) {
        if (n >= scale) {
            words +=
                (words.empty() ? "" : " ") + HundredsInWords(static_cast<int>(n / scale)) + name;
            n %= scale;
        }
    }
    // A rest below 100 is joined with "and", since it has no hundreds to bring their own: 1005 is
    // "one thousand and five", 1234 is "one thousand two hundred and thirty-four".
    if (n > 0)
        words += (words.empty() ? ""
                  : n < 100     ? " and "
                                : " ") +
                 HundredsInWords(static_cast<int>(n));
    return words;
}

} // namespace

std::string TToolKit::AmountToEnglishWords(double x) {
    const double a = std::fabs(x);
    if (a > 1e11)
        return FormatAmount(a);
    // Besides giving zero its wording, this ensures at least one cent below, so words is not empty
    // when its first letter is capitalised.
    if (a < 0.01)
        return "Zero yuan";
    const long long cents = std::stoll(roundedCents(a));
    std::string words;
    if (cents >= 100)
        words = WholeInWords(cents / 100) + " yuan";
    // Yuan and cents each appear only when they are not zero: 12.01 gives "Twelve yuan one cent",
    // and -0.5 gives "Minus fifty cents".
    if (cents % 100 > 0)
        words += (words.empty() ? "" : " ") + HundredsInWords(static_cast<int>(cents % 100)) +
                 (cents % 100 == 1 ? " cent" : " cents");
    if (x < 0)
        words = "minus " + words;
    words.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(words.front())));
    return words;
}

// A comma follows a digit when the number of digits after it is a multiple of three: "1234567"
// gives "1,234,567". A sign would be counted as a digit, so callers pass digits only.
std::string TToolKit::InsertThousandsSeparators(std::string_view digits) {
    std::string result;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        result += digits[i];
        const size_t after = n - 1 - i;
        if (after > 0 && after % 3 == 0)
            result += ',';
    }
    return result;
}

// Drops the commas wherever they stand and does not check that the rest is a number: "-1,234.50"
// gives "-1234.50".
std::string TToolKit::RemoveThousandsSeparators(std::string_view text) {
    std::string result;
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-') {
        result += '-';
        rest.remove_prefix(1);
    }
    for (const char c : rest)
        if (c != ',')
            result += c;
    return result;
}

// Throws std::invalid_argument when the text is empty, holds anything besides the number, or is
// out of range for a double; callers must be ready for that. Blanks around the number are allowed.
double TToolKit::ParseAmount(std::string_view text) {
    std::string plain;
    const size_t dot = text.find('.');
    const std::string_view head =
        text.substr(0, dot == std::string_view::npos ? text.size() : dot + 1);
    // Commas are dropped only before the decimal point. One after it stays in and makes the parse
    // fail: "1,234.5" is accepted, "1.234,5" is not.
    for (const char c : head)
        if (c != ',')
            plain += c;
    if (dot != std::string_view::npos)
        plain += text.substr(dot + 1);
    const size_t begin = plain.find_first_not_of(' ');
    const size_t end = plain.find_last_not_of(' ');
    if (begin == std::string::npos)
        throw std::invalid_argument("not an amount: empty");
    const std::string_view number(plain.data() + begin, end - begin + 1);
    double value = 0;
    const char* first = number.data();
    // std::from_chars takes a minus sign but no plus sign, so a plus is stepped over.
    if (!number.empty() && number.front() == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), value);
    // The parse must reach the end of the number; otherwise "12abc" would pass as 12.
    if (ec != std::errc() || ptr != number.data() + number.size())
        throw std::invalid_argument("not an amount: " + std::string(text));
    return value;
}

// Overlapping matches count: "aa" occurs twice in "aaa". ReplaceAll, which continues after each
// match, would replace it only once there.
int TToolKit::CountOccurrences(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || pattern.size() > text.size())
        return 0;
    int count = 0;
    for (size_t i = 0; i + pattern.size() <= text.size(); ++i)
        if (text.compare(i, pattern.size(), pattern) == 0)
            ++count;
    return count;
}

std::string TToolKit::ReplaceAll(std::string_view text, std::string_view search,
                                 std::string_view replacement) {
    // An empty search text is found at every position without moving start on, so the loop below
    // would not end.
    if (search.empty())
        return std::string(text);
    std::string result;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(search, start);
        if (at == std::string_view::npos)
            break;
        result += text.substr(start, at - start);
        result += replacement;
        // Goes on behind the match in the source text, so a replacement that contains the search
        // text is not replaced again.
        start = at + search.size();
    }
    result += text.substr(start);
    return result;
}

// Reads the digits as year, month and day without checking them: 12345678 gives "1234-56-78".
// Shorter numbers are filled with zeros on the left, and of longer ones only the first eight
// digits count.
std::string TToolKit::FormatDateInt(long long n) {
    // Negating as unsigned also works for the smallest long long, which has no positive
    // counterpart.
    const unsigned long long magnitude =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 8)
        digits.insert(0, 8 - digits.size(), '0');
    digits.resize(8);
    std::string text = digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
    return n < 0 ? "-" + text : text;
}

std::string TToolKit::FormatTimeDigits(std::string_view text) {
    const std::string trimmed = FixedText::trim(text);
    const bool digitsOnly =
        std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Texts that are not one to six digits, such as a time that already has colons, come back
    // trimmed but otherwise unchanged.
    if (trimmed.empty() || trimmed.size() > 6 || !digitsOnly)
        return trimmed;
    // Restores a leading zero lost when the time was held as a number: "93005" becomes "093005"
    // and then "09:30:05".
    const std::string digits = std::string(6 - trimmed.size(), '0') + trimmed;
    return digits.substr(0, 2) + ":" + digits.substr(2, 2) + ":" + digits.substr(4, 2);
}

std::string TToolKit::GetFileVersion(const QString& fileName) {
    // Directories and missing files get the same default version that versionFromElf uses for
    // unsuitable files.
    if (!QFileInfo(fileName).isFile())
        return "1.0.0.0";
    return versionFromElf(fileName);
}

std::string TToolKit::GetMacAddress(std::string_view separator) {
    return AdapterAddress::fromSysfs(QStringLiteral("/sys/class/net"), separator);
}

std::string TToolKit::GetOSName() {
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? std::string("Linux") : name.toStdString();
}

// Up to five characters are level 1 whatever they are. From six on the kinds of characters decide:
// "abcdef" is 1, "abc123" is 2, "Abc123" is 3.
int TToolKit::GetPasswordLevel(std::string_view text) {
    const auto chars = characters(text);
    if (chars.size() <= 5)
        return 1;
    bool digit = false, upper = false, lower = false, other = false;
    for (const auto c : chars) {
        // A character of several bytes belongs to none of the ASCII ranges and counts as other,
        // like punctuation.
        if (c.size() == 1 && c[0] >= '0' && c[0] <= '9')
            digit = true;
        else if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z')
            upper = true;
        else if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z')
            lower = true;
        else
            other = true;
    }
    const int classes = int(digit) + int(upper) + int(lower) + int(other);
    return classes <= 1 ? 1 : classes == 2 ? 2 : 3;
}

void TToolKit::ClearBuffer(void* buffer, std::size_t size) {
    if (buffer && size > 0)
        std::memset(buffer, 0, size);
}

void TToolKit::VertNavKey(QWidget* control, int& key, Qt::KeyboardModifiers shift) {
    navKey(control, key, shift, Qt::Key_Down, Qt::Key_Up);
}

void TToolKit::HorzNavKey(QWidget* control, int& key, Qt::KeyboardModifiers shift) {
    navKey(control, key, shift, Qt::Key_Right, Qt::Key_Left);
}

// Widens only the drop-down list; the combo box keeps its size. The width starts at that of the
// box and only grows, so the list is never asked to be narrower than the box.
void TToolKit::FitComboDropWidth(QComboBox* combo) {
    if (!combo || !combo->view())
        return;
    int width = combo->width();
    QFont font = combo->font();
    const QFontMetrics metrics(font);
    // A list that needs a scroll bar gets more room beside the text, 25 pixels instead of 8. In a
    // box 100 wide without a scroll bar, an item of 97 exceeds 95 and sets the width to 105.
    const bool noScrollBar = combo->count() <= combo->maxVisibleItems() + 1;
    for (int i = 0; i < combo->count(); ++i) {
        const int itemWidth = metrics.horizontalAdvance(combo->itemText(i));
        if (noScrollBar && itemWidth > width - 5)
            width = itemWidth + 8;
        else if (!noScrollBar && itemWidth > width - 25)
            width = itemWidth + 25;
    }
    combo->view()->setMinimumWidth(width);
}

// Items without a shortcut are left out of the file. LoadMenuHotKeys takes a missing entry as no
// shortcut, so removed shortcuts stay removed after a reload.
void TToolKit::SaveMenuHotKeys(QToolBar* toolBar, const QString& fileName) {
    pugi::xml_document document;
    // LoadMenuHotKeys compares the root with this exact spelling, and FindMenuHotKey reads the
    // same element and attribute names, so they can only be changed together.
    pugi::xml_node root = document.append_child("MenuShorCut");
    root.append_attribute("version") = "1.0";
    root.append_attribute("note") = "请不要尝试手工修改以下内容";
    forEachMenuItem(toolBar, [&](QAction* item) {
        if (item->shortcut().isEmpty())
            return;
        pugi::xml_node entry = root.append_child("enum");
        // Named by the designed caption, so that the file serves every interface language.
        entry.append_attribute("menuname") = DesignedCaption(item).toStdString().c_str();
        // The portable form does not depend on the interface language. pugixml copies the text, so
        // the temporary string may end with the statement.
        entry.append_attribute("hotkeys") =
            item->shortcut().toString(QKeySequence::PortableText).toStdString().c_str();
    });
    GbkXmlFile::save(document, fileName);
}

// A missing file, one that does not load, or one with another root leaves the present shortcuts
// alone. Once the file is accepted, each visited item is set from it, and an item without an entry
// loses its shortcut.
void TToolKit::LoadMenuHotKeys(QToolBar* toolBar, const QList<QAction*>& actions,
                               const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return;
    pugi::xml_document document;
    if (!GbkXmlFile::load(fileName, document))
        return;
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "MenuShorCut") != 0)
        return;
    forEachMenuItem(toolBar, [&](QAction* item) {
        const QString caption = DesignedCaption(item);
        const QKeySequence shortcut = QKeySequence::fromString(
            QString::fromStdString(FindMenuHotKey(root, caption.toStdString())),
            QKeySequence::PortableText);
        item->setShortcut(shortcut);
        // The actions in the list follow the menu item with the same designed caption, so both
        // carry the same keys. Null entries are skipped, and actions without a matching item keep
        // what they have.
        for (QAction* action : actions)
            if (action && DesignedCaption(action) == caption)
                action->setShortcut(shortcut);
    });
}

// Clears the listed actions whether or not a menu item has their caption. The file is not touched,
// so LoadMenuHotKeys can bring saved shortcuts back.
void TToolKit::ClearMenuShortCuts(QToolBar* toolBar, const QList<QAction*>& actions) {
    forEachMenuItem(toolBar, [](QAction* item) { item->setShortcut(QKeySequence()); });
    for (QAction* action : actions)
        if (action)
            action->setShortcut(QKeySequence());
}

// The text is converted from UTF-8 before it is scrambled, and DecodeText undoes the two steps in
// reverse order. Both take the same CodecSettings value, which must not differ between encoding a
// text and decoding it.
std::string TToolKit::EncodeText(std::string_view text) {
    return TextScrambler::encode(GbkText::fromUtf8(text), CodecSettings::scrambler());
}

std::string TToolKit::DecodeText(std::string_view letters) {
    return GbkText::toUtf8(TextScrambler::decode(letters, CodecSettings::scrambler()));
}

// An invalid date gives 0, so callers have to expect a month without days.
int DaysOfMonth(const QDate& date) {
    return date.isValid() ? date.daysInMonth() : 0;
}

// The first entry with this name wins if there are several. An unknown name and an entry without
// keys both give an empty text, which LoadMenuHotKeys turns into an empty shortcut.
std::string FindMenuHotKey(const pugi::xml_node& root, std::string_view menuName) {
    for (pugi::xml_node entry = root.child("enum"); entry; entry = entry.next_sibling("enum"))
        if (menuName == entry.attribute("menuname").value())
            return entry.attribute("hotkeys").value();
    return {};
}
