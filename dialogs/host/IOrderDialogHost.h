#pragma once

#include <QString>

struct ContractQuoteRecord;

// What the parked-order editor uses of the main window.
class IOrderDialogHost {
public:
    virtual ~IOrderDialogHost() = default;

    // The contract check, waited for, into the record; false when it failed.
    virtual bool CheckContractText(const QString& code, ContractQuoteRecord& record) = 0;
    virtual bool OpenDropTodayAndHis() const = 0;
};
