#pragma once

#include <QString>

// The account's settings that the quote pages read, and the log of what they skip while
// loading their lists.
class IQuotePagesSettings {
public:
    virtual ~IQuotePagesSettings() = default;

    virtual QString AccountFolder() const = 0;
    virtual bool EnableExchCode() const = 0; // MyTrade.ini [Param]
    virtual bool UsePriceLink() const = 0;
    virtual bool English() const = 0; // EnglishChosen()
    virtual void AppLog(const QString& text) = 0;
};
