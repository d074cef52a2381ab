/*
 * Checks texts against the shape of contract codes before they are used as keys.
 * `IsCombinationCode` takes off an optional type word, splits at the first '&' and gives each leg
 * to `IsContractCode`.
 */
#include "ContractCodeText.h"

#include <algorithm>

namespace ContractCodeText {

namespace {

// The quote records key single codes by 13 bytes and combinations by 31, both
// with room for a terminator.
constexpr qsizetype kMaxCode = 12;
constexpr qsizetype kMaxCombination = 30;

bool AsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool AsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool IsContractCode(QStringView code) {
    if (code.isEmpty() || code.size() > kMaxCode || !AsciiLetter(code.front()))
        return false;
    const bool allowed = std::all_of(code.begin(), code.end(), [](QChar c) {
        return AsciiLetter(c) || AsciiDigit(c) || c == u'-';
    });
    // The digit is required on top of the allowed characters: `SR409` passes, `SR` does not.
    return allowed && std::any_of(code.begin(), code.end(), AsciiDigit);
}

bool IsCombinationCode(QStringView code) {
    if (code.size() > kMaxCombination)
        return false;
    const qsizetype amp = code.indexOf(u'&');
    if (amp < 0)
        return false;
    QStringView first = code.left(amp);
    const qsizetype blank = first.indexOf(u' ');
    if (blank >= 0) {
        const QStringView type = first.left(blank);
        if (type.isEmpty() || !std::all_of(type.begin(), type.end(), AsciiLetter))
            return false;
        first = first.mid(blank + 1);
    }
    // The right leg keeps any further '&', which `IsContractCode` refuses. `SP SR409&SR501` is
    // checked as `SR409` and `SR501`.
    return IsContractCode(first) && IsContractCode(code.mid(amp + 1));
}

} // namespace ContractCodeText
