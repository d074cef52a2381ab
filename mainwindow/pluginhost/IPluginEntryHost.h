#pragma once

#include <QString>

struct ContractQuoteRecord;
struct PriceLinkQuote;

// The contracts a plug-in's order entry checks, quotes and shows, and the level-price
// box beside it, whose mark a module is also handed at its load. A service with a body
// does nothing unless overridden, so a test fake leaves out what it does not watch.
class IPluginEntryHost {
public:
    virtual ~IPluginEntryHost() = default;

    // The synchronous contract check (function 1002) into the record.
    virtual bool CheckContractText(const QString&, ContractQuoteRecord&) = 0;
    // The quote grid's texts of the record's code on the active quote page.
    virtual void FillPriceLinkQuote(PriceLinkQuote&) = 0;
    virtual void ShowContract(const QString&) {}
    virtual bool LevelPriceBoxTicked() const { return false; }
    // The box's click handler runs.
    virtual void ClickLevelPriceBox() {}
};
