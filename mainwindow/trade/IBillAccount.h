#pragma once

#include <QString>

// The logged-in account as the settlement bill page sees it: the folder its bill file is
// kept in, and what the login said of its bill.
class IBillAccount {
public:
    virtual ~IBillAccount() = default;
    virtual QString AccountFolder() const = 0;
    virtual bool BillUnconfirmed() const = 0;      // tabconfirm_flag "1"
    virtual bool OpenWithoutBillRight() const = 0; // client right "-"
};
