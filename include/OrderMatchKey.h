#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

// What an order-status push tells of an order beside its number: enough to find the
// order sent whose answer is still awaited.
struct OrderMatchKey {
    std::int32_t fundAccount = 0; // 0: not known, any account
    std::string contract;         // empty: matches no push
    bool buy = false;
    bool open = false;
    std::int64_t lots = 0; // AnyLots: any share of the order
    static constexpr std::int64_t AnyLots = -1;

    bool Matches(const OrderMatchKey& other) const {
        return !contract.empty() && SameContract(contract, other.contract) && buy == other.buy &&
               open == other.open &&
               (lots == other.lots || lots == AnyLots || other.lots == AnyLots) &&
               (fundAccount == 0 || other.fundAccount == 0 || fundAccount == other.fundAccount);
    }

    // A combination ("m2501&i2501") is pushed under its exchange's name for it
    // ("SP m2501&i2501"), or under its first leg where the record's field is too short
    // for that name.
    static bool SameContract(std::string_view a, std::string_view b) {
        if (a == b)
            return true;
        const auto legs = [](std::string_view code) {
            const std::size_t space = code.rfind(' ');
            return space == std::string_view::npos ? code : code.substr(space + 1);
        };
        a = legs(a);
        b = legs(b);
        const bool aPair = a.find('&') != std::string_view::npos;
        const bool bPair = b.find('&') != std::string_view::npos;
        if (aPair == bPair)
            return a == b;
        const std::string_view pair = aPair ? a : b;
        return pair.substr(0, pair.find('&')) == (aPair ? b : a);
    }

    // `bs` and `direction` as an order request carries them ("1" buy, "1" open).
    static OrderMatchKey OfRequest(const std::string& fundAccount, std::string contract,
                                   const std::string& bs, const std::string& direction,
                                   const std::string& lots) {
        OrderMatchKey key;
        key.fundAccount = static_cast<std::int32_t>(std::strtol(fundAccount.c_str(), nullptr, 10));
        key.contract = std::move(contract);
        key.buy = bs == "1";
        key.open = direction == "1";
        key.lots = std::strtoll(lots.c_str(), nullptr, 10);
        return key;
    }
};
