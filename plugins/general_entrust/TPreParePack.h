#pragma once

#include <cstdint>
#include <string>

struct CommEntrustRecord;
class TBizPacker;

// The request head of every request of the plug-in, as the window reads it from the
// host's records (UTF-8, trimmed).
struct PluginRequestHead {
    std::string entrustWay; // op_entrust_way, the order-channel text
    std::string opStation;
    std::string fundAccount;
    std::string password;
    std::string checkField;
};

// The plug-in's three request packers (format 1, one row). Fields are declared in
// the order of the request's field list and filled in one go.
class TPreParePack {
public:
    // Function 1055, every order type.
    static void PackOrder(TBizPacker& packer, const PluginRequestHead& head,
                          const CommEntrustRecord& order);
    // Function 1002: one contract code, sent as given.
    static void PackCheckCode(TBizPacker& packer, const PluginRequestHead& head,
                              const std::string& code);
    // Function 1054: the combination contract of two legs, sent as given.
    static void PackArbitQuery(TBizPacker& packer, const PluginRequestHead& head,
                               const std::string& firstCode, const std::string& secondCode);

    // The fund account as the number its integer field carries; accounts have up to
    // 18 digits, so 64 bits. 0 for a text that is no whole number.
    static std::int64_t FundAccountNumber(const std::string& text);
};
