#pragma once

#include <optional>

#include <QString>

// Money amounts typed by the user: read strictly, so that what is sent is what was
// typed.
class AmountText {
public:
    // Digits with at most `decimals` decimals and nothing else (no sign, no
    // separators); nothing when the text is not such an amount.
    static std::optional<double> parse(const QString& text, int decimals);
    // The keys an amount field takes: the digits, ".", Backspace, and keys that type
    // no character (moves, Tab, Esc, shortcuts).
    static bool isAmountKey(int key, const QString& typed);
};
