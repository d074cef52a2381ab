#pragma once

#include <string>

#include <QString>

class ITradeLink;

// What the order sender needs of the main window.
class IEntrustSendHost {
public:
    virtual ~IEntrustSendHost() = default;

    // Zeroes nothing: writes the logged-in operator's account, password and station.
    virtual void FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                               char (&opStation)[40]) const = 0;
    virtual bool ConfirmEntrustSet() const = 0;
    // A reverse open or market reverse runs: no order asks for confirmation.
    virtual bool ReverseModeActive() const = 0;
    // The trade link as it stands; null while there is none.
    virtual ITradeLink* TradeLinkNow() = 0;
    virtual void AfterRequestHook(int functionNo) = 0;
    // One entry of the entrust log, UTF-8.
    virtual void WriteEntrustLog(const std::string& entry) = 0;
};
