#pragma once

#include <string>
#include <vector>

#include "PeerMarket.h"
#include "PeerOrderBook.h"

// The bytes the push server sends: the records of each push type at their wire
// offsets (packed, little-endian, GBK texts NUL-padded), the format-2 bodies that
// carry them and the push message (function 620003, push type in item 53).
namespace PeerPushRecords {

inline constexpr int Quotes = 16;
inline constexpr int TradeReturns = 17;
inline constexpr int ArbitQuotes = 18;
inline constexpr int SystemMessages = 19;
inline constexpr int ConditionPushes = 21;

std::string QuoteRecord(const PeerMarket::Tick& tick);        // 312 bytes
std::string ArbitRecord(const PeerMarket::ArbitTick& tick);   // 128 bytes
std::string EntrustRecord(const PeerOrderBook::Entrust& e);   // 248 bytes
std::string TradeRecord(const PeerOrderBook::ReturnEvent& f); // 248 bytes

// One row per record in the raw field futu_hq_raw.
std::string QuoteBody(const std::vector<std::string>& records);
// business_type "B" for a fill, "E" for an order status; the record in futu_hb_raw.
std::string ReturnBody(const PeerOrderBook::ReturnEvent& event);
std::string SystemMessageBody(int level, const std::string& text);
std::string ConditionBody(int type, int dataType, int conditionSysNo, const std::string& raw);
// A quote snapshot answer (620200, 620201): the records in futu_hq_raw.
std::string SnapshotBody(const std::vector<std::string>& records);

std::string PushMessage(int pushType, const std::string& body);

} // namespace PeerPushRecords
