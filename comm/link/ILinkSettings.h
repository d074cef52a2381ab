#pragma once

#include <cstdint>
#include <string>

// The settings of the main window that the links and their requests read: how orders
// are entered, how the user logged in and the ports of the two links.
class ILinkSettings {
public:
    virtual ~ILinkSettings() = default;

    virtual std::string OrderChannelCode() const = 0;
    virtual std::string LoginType() const = 0; // "1" fund account, "6" client number
    virtual std::string UnionAuthId() const = 0;
    virtual std::uint16_t TradePort() const = 0;
    virtual std::uint16_t PushPort() const = 0;
};
