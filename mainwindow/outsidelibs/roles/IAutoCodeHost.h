#pragma once

class QString;

// What the automatic-code library does to the order entry: a code into the contract box
// (its change handler runs with `change`), the panel hidden and the quick fill from the
// quote row.
class IAutoCodeHost {
public:
    virtual ~IAutoCodeHost() = default;

    virtual void SetEntrustCode(const QString& code, bool change) = 0;
    virtual void HideAutoCodePanel() = 0;
    virtual void QuickFillFromQuoteRow() = 0;
};
