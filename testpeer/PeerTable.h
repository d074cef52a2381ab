#pragma once

#include <map>
#include <string>
#include <vector>

// The fields and rows of one answer of the peer.
struct PeerTable {
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;

    // One page of a list as a counter gives it. The rows are ordered by the position
    // text of `positionField`, newest first when the request's `query_direction` is
    // "1", oldest first otherwise; a page begins after the position the request names
    // (in that order: below it newest first, above it oldest first; an empty position,
    // and "99999999" newest first, begin at the start) and holds at most `request_num`
    // rows (0 or none: all). The client compares positions byte by byte, so the rows'
    // positions must sort as their order: PeerTable::Position gives such texts.
    PeerTable Page(const char* positionField,
                   const std::map<std::string, std::string>& request) const;

    // A position text of a number that sorts byte by byte as the number does (up to
    // 99999998), after `prefix` (a trading date for earlier days' records).
    static std::string Position(long long number, const std::string& prefix = std::string());

    // A money or price field: rounded to `decimals`, without trailing zeros.
    static std::string Decimals(double value, int decimals);
};
