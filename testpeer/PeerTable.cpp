/*
 * Formats table cells and cuts a table into pages. Position makes zero-padded texts that sort like
 * their numbers, and Page depends on this, since it compares positions as strings. Page works on a
 * copy in a fixed order: sort, drop what the client already has, then limit the count.
 */
#include "PeerTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The first page of a newest-first list, as the client asks for it.
constexpr const char* kNewestStart = "99999999";

std::string PeerTableField(const std::map<std::string, std::string>& request, const char* name) {
    const auto found = request.find(name);
    return found == request.end() ? std::string() : found->second;
}

} // namespace

std::string PeerTable::Position(long long number, const std::string& prefix) {
    char digits[24];
    // Eight digits keep text order equal to number order up to 99999999; a negative number becomes
    // 0. Number 42 with prefix "A" gives "A00000042".
    std::snprintf(digits, sizeof digits, "%08lld", std::max(0LL, number));
    return prefix + digits;
}

std::string PeerTable::Decimals(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    char buffer[48];
    // Rounding first takes halves away from zero, so 0.125 at two decimals gives 0.13. Adding 0.0
    // turns a negative zero into a plain one.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::round(value * scale) / scale + 0.0);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

PeerTable PeerTable::Page(const char* positionField,
                          const std::map<std::string, std::string>& request) const {
    std::size_t column = 0;
    while (column < fields.size() && fields[column] != positionField) {
        ++column;
    }
    const auto positionOf = [column](const std::vector<std::string>& row) -> const std::string& {
        // Static because the lambda returns a reference, which must outlive the call.
        static const std::string none;
        return column < row.size() ? row[column] : none;
    };
    const bool newestFirst = PeerTableField(request, "query_direction") == "1";
    const std::string after = PeerTableField(request, positionField);
    int requestNum = 0;
    const std::string num = PeerTableField(request, "request_num");
    // Text that is no number leaves requestNum at 0, which means no limit below.
    std::from_chars(num.data(), num.data() + num.size(), requestNum);

    PeerTable page{fields, rows};
    std::stable_sort(page.rows.begin(), page.rows.end(), [&](const auto& a, const auto& b) {
        return newestFirst ? positionOf(b) < positionOf(a) : positionOf(a) < positionOf(b);
    });
    // The newest-first start value must skip the filter: a position such as "A00000042" sorts
    // after "99999999" and would be dropped.
    const bool fromStart = after.empty() || (newestFirst && after == kNewestStart);
    if (!fromStart) {
        std::erase_if(page.rows, [&](const auto& row) {
            // The row at the given position is dropped too, so pages do not overlap: after
            // 00000002 with a request_num of 2 come 00000003 and 00000004.
            return newestFirst ? !(positionOf(row) < after) : !(after < positionOf(row));
        });
    }
    if (requestNum > 0 && page.rows.size() > static_cast<std::size_t>(requestNum)) {
        page.rows.resize(static_cast<std::size_t>(requestNum));
    }
    return page;
}
