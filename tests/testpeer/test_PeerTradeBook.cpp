/*
 * Tests the queries of PeerTradeBook directly: a function number, an account and a map of filter
 * fields go in, and a table of strings comes out, or no value for a function that is not a query.
 * The paging and filter test uses a small book built in code, so its expected rows can be read off
 * here; the others load the default file and so depend on its contents. Tables are compared one
 * named column at a time.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "PeerTradeBook.h"

namespace {

// Returns one column by field name. An unknown name leaves the index at the end of the field list,
// and every row then gives "?", as does a row that is too short, so a missing field shows up as a
// failed comparison and not as a read out of bounds.
std::vector<std::string> Column(const PeerTable& table, const char* field) {
    std::size_t column = 0;
    while (column < table.fields.size() && table.fields[column] != field) {
        ++column;
    }
    std::vector<std::string> values;
    for (const auto& row : table.rows) {
        values.push_back(column < row.size() ? row[column] : std::string("?"));
    }
    return values;
}

// Orders 101 to 105 belong to 80001 and differ in two places: 103 is in sc2405, and 105 has status
// "8". Order 200 belongs to 80002 and must not appear in any answer to 80001.
PeerTradeBook Book() {
    PeerTradeBook book;
    for (int i = 1; i <= 5; ++i) {
        const std::string no = std::to_string(100 + i);
        book.entrusts.push_back({"80001", no, "093000", "F2", i == 3 ? "sc2405" : "c2405", "1", "1",
                                 "2300", "1", "0", i == 5 ? "8" : "2", "DL1", "0"});
    }
    book.entrusts.push_back(
        {"80002", "200", "093000", "F2", "c2405", "1", "1", "2300", "1", "0", "2", "DL2", "0"});
    return book;
}

TEST(PeerTradeBook, EntrustsPageByPositionStringAndFilterByWholeCodeAndStatus) {
    const PeerTradeBook book = Book();
    auto page = book.Answer(1504, "80001", {{"request_num", "2"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(Column(*page, "entrust_no"), (std::vector<std::string>{"101", "102"}));
    // The position is that of the last row received, and the next page begins after it: past 102
    // come 103 and 104. It is read from the old page before the assignment replaces it.
    page = book.Answer(1504, "80001",
                       {{"request_num", "2"}, {"position_str", Column(*page, "position_str")[1]}});
    EXPECT_EQ(Column(*page, "entrust_no"), (std::vector<std::string>{"103", "104"}));
    // Without request_num the rest comes in one answer, here the single order 105.
    page = book.Answer(1504, "80001", {{"position_str", Column(*page, "position_str")[1]}});
    EXPECT_EQ(Column(*page, "entrust_no"), std::vector<std::string>{"105"});
    page = book.Answer(1504, "80001", {{"position_str", Column(*page, "position_str")[0]}});
    EXPECT_TRUE(page->rows.empty());
    // 103 is missing because its code "sc2405" merely contains "c2405"; a substring match would
    // have let it in.
    page = book.Answer(1504, "80001", {{"contract_code", "c2405"}});
    EXPECT_EQ(Column(*page, "entrust_no"), (std::vector<std::string>{"101", "102", "104", "105"}));
    page = book.Answer(1504, "80001", {{"en_entrust_status", "8"}});
    EXPECT_EQ(Column(*page, "entrust_no"), (std::vector<std::string>{"105"}));
    EXPECT_EQ(Column(*page, "status_name"), (std::vector<std::string>{"已成"}));
    EXPECT_FALSE(book.Answer(1004, "80001", {}));
}

TEST(PeerTradeBook, HistoryQueriesAnswerEarlierDaysWithinTheirRange) {
    const std::optional<PeerTradeBook> book = PeerTradeBook::Load(PeerTradeBook::DefaultFile());
    ASSERT_TRUE(book);
    // Both ends count: deals of the 2nd and of the 4th are in the answer.
    const std::map<std::string, std::string> threeDays = {{"begin_date", "20240102"},
                                                          {"end_date", "20240104"}};
    auto deals = book->Answer(1507, "80001", threeDays);
    ASSERT_TRUE(deals);
    EXPECT_EQ(Column(*deals, "futu_business_no"),
              (std::vector<std::string>{"D4801", "D4811", "D4821"}));
    EXPECT_EQ(Column(*deals, "init_date"),
              (std::vector<std::string>{"20240102", "20240103", "20240104"}));
    // The client asks newest first from "99999999".
    auto page = threeDays;
    page["request_num"] = "2";
    page["query_direction"] = "1";
    page["position_str"] = "99999999";
    deals = book->Answer(1507, "80001", page);
    EXPECT_EQ(Column(*deals, "futu_business_no"), (std::vector<std::string>{"D4821", "D4811"}));
    // Going newest first, the page after D4811 continues with the older D4801.
    page["position_str"] = Column(*deals, "position_str").back();
    deals = book->Answer(1507, "80001", page);
    EXPECT_EQ(Column(*deals, "futu_business_no"), std::vector<std::string>{"D4801"});

    // A range may be a single day. The status filter is a set of characters, and an order matches
    // when its status is one of them.
    auto entrusts = book->Answer(1505, "80001",
                                 {{"begin_date", "20240102"},
                                  {"end_date", "20240102"},
                                  {"en_entrust_status", "0123456789CD"}});
    EXPECT_EQ(Column(*entrusts, "entrust_no"), (std::vector<std::string>{"801", "802"}));
    // This function names the start of its range start_date, where the others use begin_date.
    const auto transfers =
        book->Answer(418, "80001", {{"start_date", "20240104"}, {"end_date", "20240104"}});
    EXPECT_EQ(Column(*transfers, "occur_balance"), std::vector<std::string>{"-20000"});
    // The day's lists are not history.
    EXPECT_EQ(Column(*book->Answer(1506, "80001", {}), "init_date"),
              (std::vector<std::string>{"20240105", "20240105"}));
}

TEST(PeerTradeBook, TheRepositoryBookLoadsAndAnswersEveryQuery) {
    const std::optional<PeerTradeBook> book = PeerTradeBook::Load(PeerTradeBook::DefaultFile());
    ASSERT_TRUE(book);
    for (const int function : {404, 418, 1503, 1504, 1505, 1506, 1507, 1508, 1521, 1533}) {
        // Checks only that each function has an answer; a table without rows would pass too, which
        // is why two row counts follow.
        EXPECT_TRUE(book->Answer(function, "80001", {{"futu_exch_type", "F2"}})) << function;
    }
    EXPECT_EQ(book->Answer(1508, "80001", {})->rows.size(), 1u);
    EXPECT_EQ(book->Answer(1533, "80001", {{"futu_exch_type", "F2"}})->rows.size(), 2u);
}

} // namespace
