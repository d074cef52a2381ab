#pragma once

#include <optional>

#include <QString>

// Prices typed into the order dialogs, compared exactly in ten-thousandths (the unit of
// the contract's limits and step) instead of as floating point.
struct PriceText {
    // `finer`: digits beyond the fourth decimal that are not all zero.
    struct Units {
        unsigned long long units = 0;
        bool finer = false;
        bool isZero() const { return units == 0 && !finer; }
        bool below(long long limit) const { return units < static_cast<unsigned long long>(limit); }
        bool above(long long limit) const {
            const auto value = static_cast<unsigned long long>(limit);
            return units > value || (units == value && finer);
        }
        bool offStep(long long step) const {
            return finer || units % static_cast<unsigned long long>(step) != 0;
        }
    };
    // Nothing for a text that is not a plain non-negative decimal of at most 15 digits
    // before the point.
    static std::optional<Units> Parse(const QString& text);
    // Ten-thousandths as "0.###": at most `decimals` decimals, trailing zeros off.
    static QString Format(long long units, int decimals);
    // A price as the trader writes it: "75500.000" reads "75500", "3125.50" "3125.5"; a
    // text that is no plain price stays as it is.
    static QString Plain(const QString& text);
    // The decimals a price step shows (3 while the step is unknown).
    static int StepDecimals(long long step);
};
