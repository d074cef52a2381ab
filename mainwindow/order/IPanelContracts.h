#pragma once

#include <QString>

class StringGrid;

// The contract list and the quotes as the order panel looks a contract up.
class IPanelContracts {
public:
    virtual ~IPanelContracts() = default;

    // Bid and ask texts of the contract, as the quote grids write them.
    virtual QString FormatPriceByStep(const QString& code, double price, double step) const = 0;
    // Quotes of a contract, unless already subscribed (kind 1).
    virtual void SubscribeQuotes(const QString& code) = 0;
    // The contract list's own letter case for a code longer than 4 characters, and the
    // whole contract-list line of a code (empty when none); field 0 is its exchange.
    virtual QString NormalizeContractCode(const QString& code) const = 0;
    virtual QString FindContractEntry(const QString& code) const = 0;
    virtual void SelectQuoteRow(const QString& code) = 0;
    // The quote grid of the active quote page (pages 1 to 4 their exchange's, any other
    // page the own list), where the quick fill looks up the contract's row.
    virtual const StringGrid* QuickFillGrid() const = 0;
};
