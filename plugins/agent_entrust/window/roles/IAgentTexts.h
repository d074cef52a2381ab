#pragma once

#include <string>

class QColor;
class QString;

// How the pages show a contract and an order status: the contract's exchange as the host
// knows it, a price with the contract's decimals and the status colour. The window
// implements it.
class IAgentTexts {
public:
    // "F1" to "F4"; empty if unknown.
    virtual QString ExchangeOf(const QString& contract) const = 0;
    // A price with the decimals of the step (0: the contract list's decimals).
    virtual std::string FormatPriceByStep(const std::string& contractCode, double step,
                                          double value) const = 0;
    // Black for a text that names no status.
    virtual QColor StatusColour(const QString& statusName) const = 0;

protected:
    ~IAgentTexts() = default;
};
