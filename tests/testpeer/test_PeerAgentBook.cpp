/*
 * Drives a TestPeer through numbered requests for an agent and its clients: listing and changing
 * combinations, groups and members, placing orders for a group, and querying, cancelling and
 * extending the resulting batches. A test sends its fields through the fixture's Ask, which adds
 * the sign-in fields, and reads the packed answer back as rows of strings; for orders it also
 * looks straight into the peer's order and agent books. Requests within a test build on one
 * another, so their order matters: batch numbers count up from 501, and later expected lots
 * include those of earlier orders.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "PeerCheckField.h"
#include "PeerPushRecords.h"
#include "TestPeer.h"

namespace {

using Fields = std::map<std::string, std::string>;
using Rows = std::vector<std::map<std::string, std::string>>;

// Every row of an answer, by field name.
Rows RowsOf(const TestPeer::Answer& answer) {
    // A refusal carries rows as well, with error_no in them, so this serves accepted and refused
    // answers alike. Values stay text, which is why the tests compare with "3" and not 3.
    Rows rows;
    auto reader = CreateBizUnpacker(answer.body.data(), answer.body.size());
    reader->Open(answer.body.data(), answer.body.size());
    for (reader->First(); !reader->Eof(); reader->Next()) {
        // Keyed by name, so a field name that came twice in a record would keep its later value.
        std::map<std::string, std::string> row;
        for (int i = 0; i < reader->GetFieldCount(); ++i)
            row[reader->GetField(i)->GetName()] = reader->GetField(i)->AsString();
        rows.push_back(std::move(row));
    }
    return rows;
}

// GoogleTest builds a new fixture for each test, so each starts with a peer loaded from the
// default data file. Groups, orders and batches made in one test do not reach the next, and the
// first batch can be expected as 501 again.
class PeerAgentBookTest : public ::testing::Test {
protected:
    PeerAgentBookTest() : peer(*PeerData::Load(PeerData::DefaultFile())) {}

    // Sends one request as the given account, by default the agent 80008, and returns the raw
    // answer without checking it, so that tests can expect refusals too.
    TestPeer::Answer Ask(int functionNo, Fields fields, const std::string& account = "80008",
                         const std::string& password = "888888") {
        TestPeer::Request request;
        request.functionNo = functionNo;
        request.fields = std::move(fields);
        // emplace leaves an existing key alone: a test that puts its own fund_account or password
        // into the fields keeps it. The check field below is assigned instead, and so replaces
        // whatever a test passed.
        request.fields.emplace("fund_account", account);
        request.fields.emplace("password", password);
        request.fields["check_field"] = peerCheckField("20240105");
        return peer.AnswerFor(request);
    }
    // Reads the current combination list back with function 1017. Tests call it after their
    // changes, to check what the peer kept and not just what it answered.
    Rows Group(const std::string& account = "80008", const std::string& password = "888888") {
        const TestPeer::Answer answer = Ask(1017, {}, account, password);
        EXPECT_EQ(answer.returnCode, 0);
        return RowsOf(answer);
    }
    // Copper, which every client of the agent may trade.
    TestPeer::Answer GroupOrder(const std::string& group, const std::string& baseType,
                                const std::string& lots, const std::string& leftOut = "",
                                const std::string& contract = "cu2501",
                                const std::string& price = "75000") {
        // Only what the tests vary is a parameter. The list of accounts to leave out ends each
        // entry with a bar, as in "80001|80002|"; an empty string leaves nobody out.
        return Ask(1026, {{"combine_no", "8"},
                          {"group_no", group},
                          {"contract_code", contract},
                          {"entrust_bs", "1"},
                          {"futures_direction", "1"},
                          {"hedge_type", "0"},
                          {"futu_entrust_price", price},
                          {"entrust_amount", lots},
                          {"futu_base_type", baseType},
                          {"fund_account_main", "80008"},
                          {"account_group", leftOut}});
    }
    // The lots of each account's orders of the agent's batches in the book.
    std::map<std::string, long long> BookedLots() {
        // An account gets an entry only once an order with a batch number is found, so comparing
        // the whole map also proves that no other of these accounts received one. Orders loaded
        // without a batch number are not counted, and the lots add up over all batches placed so
        // far in the test.
        std::map<std::string, long long> lots;
        for (const char* account : {"80001", "80002", "80003", "80008"})
            for (const auto& entrust : peer.Orders().Entrusts(account))
                if (entrust.batchNo > 0)
                    lots[account] += entrust.lots;
        return lots;
    }

    TestPeer peer;
};

// The list is flat: credited_type tells what a row stands for, with 1 the combination, 2 a client,
// 3 a group and 4 a member. The fixed row indexes below rely on that order.
TEST_F(PeerAgentBookTest, TheDemoAgentsCombinationClientsGroupsAndMembers) {
    const Rows rows = Group();
    // One combination, four clients, two groups and five members (two in the first group, three in
    // the second) make 1 + 4 + 2 + 5 = 12. The size is asserted first because the lines below
    // index up to row 11.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].at("credited_type"), "1");
    EXPECT_EQ(rows[0].at("combine_no"), "8");
    std::vector<std::string> clients;
    for (const auto& row : rows) {
        if (row.at("credited_type") == "2")
            clients.push_back(row.at("fund_account"));
    }
    EXPECT_EQ(clients, (std::vector<std::string>{"80008", "80001", "80002", "80003"}));
    // The list keeps an outdated password for 80003.
    EXPECT_EQ(DecryptText(rows[2].at("combine_password")), "111111");
    // Row 4 is the fourth client, 80003, whose own password is "555555" in the tests that sign in
    // as it.
    EXPECT_EQ(DecryptText(rows[4].at("combine_password")), "000000");
    EXPECT_EQ(rows[2].at("client_name"), "张三");
    EXPECT_EQ(rows[5].at("credited_type"), "3");
    EXPECT_EQ(rows[5].at("group_name"), "白糖组");
    EXPECT_EQ(rows[5].at("futu_base_type"), "1");
    EXPECT_EQ(rows[11].at("credited_type"), "4");
    EXPECT_EQ(rows[11].at("futu_base_ratio"), "3");
    EXPECT_EQ(rows[11].at("order_no"), "3");
    // An investor without a combination gets an answer without rows.
    EXPECT_TRUE(Group("80001", "111111").empty());
}

// The password tried as wrong, "000000", is the one the agent's list holds for 80003. It must be
// refused: the check goes by the client's own password and not by the stored copy.
TEST_F(PeerAgentBookTest, AClientCheckTakesTheClientsOwnPassword) {
    const TestPeer::Answer right =
        Ask(1058, {{"combine_password", EncryptText("555555")}}, "80003", "555555");
    ASSERT_EQ(right.returnCode, 0);
    EXPECT_EQ(RowsOf(right).at(0).at("branch_no"), "12");
    const TestPeer::Answer wrong =
        Ask(1058, {{"combine_password", EncryptText("000000")}}, "80003", "000000");
    // The return code says only that the request was refused; the reason, -52, is in the row of
    // the answer.
    EXPECT_EQ(wrong.returnCode, TestPeer::BusinessRefusal);
    EXPECT_EQ(RowsOf(wrong).at(0).at("error_no"), "-52");
}

// Follows one combination through its life: 1063 sets it up, 1064 adds a client and 1065 removes
// one. The same add is refused before the set-up and accepted after it.
TEST_F(PeerAgentBookTest, AnInvestorSetsUpItsCombinationAndAddsAndRemovesClients) {
    EXPECT_EQ(Ask(1064, {{"combine_no", "0"}, {"fund_account_proxy", "80002"}}, "80001", "111111")
                  .returnCode,
              TestPeer::BusinessRefusal); // no combination yet
    ASSERT_EQ(Ask(1063, {{"combine_no", "0"}, {"combine_name", "80001"}, {"action_in", "1"}},
                  "80001", "111111")
                  .returnCode,
              0);
    // The investor adds itself first, as an ordinary client of its own combination. These are
    // assertions because the duplicate and removal checks below need 80002 to be in the list.
    for (const char* client : {"80001", "80002"}) {
        ASSERT_EQ(Ask(1064, {{"fund_account_proxy", client}}, "80001", "111111").returnCode, 0);
    }
    // A second add of the same client must be refused and not make a second row.
    EXPECT_EQ(Ask(1064, {{"fund_account_proxy", "80002"}}, "80001", "111111").returnCode,
              TestPeer::BusinessRefusal);
    // An account the peer does not know cannot become a client.
    EXPECT_EQ(Ask(1064, {{"fund_account_proxy", "99999"}}, "80001", "111111").returnCode,
              TestPeer::BusinessRefusal);
    ASSERT_EQ(Ask(1065, {{"fund_account_proxy", "80002"}}, "80001", "111111").returnCode, 0);
    // Removing a client that is already gone is a refusal, not a silent success.
    EXPECT_EQ(Ask(1065, {{"fund_account_proxy", "80002"}}, "80001", "111111").returnCode,
              TestPeer::BusinessRefusal);
    const Rows rows = Group("80001", "111111");
    // What is left is the combination's own row and the client 80001; 80002 was added and removed
    // again.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("combine_name"), "80001");
    EXPECT_EQ(rows[1].at("fund_account"), "80001");
    // No add request named a client password, yet the listed one is "111111", the password 80001
    // signs in with.
    EXPECT_EQ(DecryptText(rows[1].at("combine_password")), "111111");
}

// Runs a table of changes, sound and unsound, and then compares the whole list of groups and
// members, so that a refused step which still changed something would show.
TEST_F(PeerAgentBookTest, GroupsAndMembersChangeOnlyWhenTheChangeIsSound) {
    struct Step {
        int function;
        Fields fields;
        int returnCode;
    };
    const int refused = TestPeer::BusinessRefusal;
    // The steps run in this order on one peer and depend on it. Group 3 must exist before 80001
    // can join it, and 1023 changes the member that 1022 added: it joins with multiple 2 at place
    // 1 and ends with 5 at place 2. The first step is refused because group 1 exists, the third
    // because group 4 does not, and a multiple of 0 is refused as well.
    const Step steps[] = {
        {1018, {{"group_no", "1"}, {"group_name", "x"}, {"futu_base_type", "1"}}, refused},
        {1018, {{"group_no", "3"}, {"group_name", "新组"}, {"futu_base_type", "2"}}, 0},
        {1019, {{"group_no", "4"}, {"group_name", "y"}, {"futu_base_type", "2"}}, refused},
        {1022,
         {{"group_no", "3"},
          {"fund_account_join", "80001"},
          {"futu_base_ratio", "2"},
          {"order_no", "1"}},
         0},
        {1022,
         {{"group_no", "3"}, {"fund_account_join", "80001"}, {"futu_base_ratio", "2"}},
         refused}, // already a member
        {1022,
         {{"group_no", "3"}, {"fund_account_join", "99999"}, {"futu_base_ratio", "2"}},
         refused}, // no client of the agent
        {1022,
         {{"group_no", "3"}, {"fund_account_join", "80002"}, {"futu_base_ratio", "0"}},
         refused},
        {1023,
         {{"group_no", "3"},
          {"fund_account_join", "80001"},
          {"futu_base_ratio", "5"},
          {"order_no", "2"}},
         0},
        {1024, {{"group_no", "1"}, {"fund_account_join", "80002"}}, 0},
        {1020, {{"group_no", "2"}}, 0},
    };
    for (const Step& step : steps)
        EXPECT_EQ(Ask(step.function, step.fields).returnCode, step.returnCode) << step.function;
    // Each row is folded into one string, so that a single comparison covers all its parts:
    // "3:80001x5#2" is group 3, account 80001, multiple 5, place 2.
    std::vector<std::string> groups;
    std::vector<std::string> members;
    for (const auto& row : Group()) {
        if (row.at("credited_type") == "3")
            groups.push_back(row.at("group_no") + ":" + row.at("group_name"));
        if (row.at("credited_type") == "4")
            members.push_back(row.at("group_no") + ":" + row.at("fund_account") + "x" +
                              row.at("futu_base_ratio") + "#" + row.at("order_no"));
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"1:白糖组", "3:新组"}));
    // 80002 left group 1 through 1024, and the members of group 2 went with their group when 1020
    // deleted it. The refused joins to group 3 left no trace.
    EXPECT_EQ(members, (std::vector<std::string>{"1:80001x1#1", "3:80001x5#2"}));
}

TEST_F(PeerAgentBookTest, AGroupOrderIsSplitByTheGroupsRuleAmongTheMembersNotLeftOut) {
    // By base: each member orders the lots times its multiple.
    const TestPeer::Answer byBase = GroupOrder("1", "1", "1");
    ASSERT_EQ(byBase.returnCode, 0);
    EXPECT_EQ(RowsOf(byBase).at(0).at("batch_no"), "501");
    // One lot times the multiples 1 and 2 gives 1 and 2 lots, so three lots are ordered although
    // the request says 1.
    EXPECT_EQ(BookedLots(), (std::map<std::string, long long>{{"80001", 1}, {"80002", 2}}));
    // One return per order placed, not one per batch.
    EXPECT_EQ(byBase.returns.size(), 2u);

    // By total: the lots are shared in proportion (1, 2, 3 of 6); 80003 is left out.
    const TestPeer::Answer byTotal = GroupOrder("2", "2", "6", "80003|");
    ASSERT_EQ(byTotal.returnCode, 0);
    // These are running totals: this order added 1 lot to 80001 and 2 to 80002. The shares are
    // still taken of all six parts, 6 x 1/6 and 6 x 2/6, so the 3 lots of 80003 are dropped and
    // not spread over the others. Spreading them would have added 2 and 4, for totals of 3 and 6.
    EXPECT_EQ(BookedLots(), (std::map<std::string, long long>{{"80001", 2}, {"80002", 4}}));

    // A personal order goes to its account whole, under the client's own password.
    const TestPeer::Answer personal = Ask(1026,
                                          {{"group_no", "0"},
                                           {"contract_code", "cu2501"},
                                           {"entrust_bs", "2"},
                                           {"futures_direction", "1"},
                                           {"futu_entrust_price", "73000"},
                                           {"entrust_amount", "3"},
                                           {"futu_base_type", "2"},
                                           {"fund_account_main", "80008"}},
                                          "80003", "555555");
    ASSERT_EQ(personal.returnCode, 0);
    EXPECT_EQ(BookedLots().at("80003"), 3);
    // The personal order counts as a batch of its own, beside the two group orders.
    EXPECT_EQ(peer.Agents().Batches().size(), 3u);

    // A group whose every member is left out places nothing.
    EXPECT_EQ(GroupOrder("1", "1", "2", "80001|80002|").returnCode, TestPeer::BusinessRefusal);
}

// A batch can succeed in part: the return code is 0 as soon as one order stands, while error_no
// and error_info in the row name the member that was refused. A caller that looks at the return
// code alone would miss the refusal.
TEST_F(PeerAgentBookTest, NoMemberOrderStandsWithoutTheTradingCodeOfItsExchange) {
    // The sugar group's 80002 has no trading code on the Zhengzhou exchange: its share is
    // refused and named, 80001's stands under its Zhengzhou code.
    const std::size_t before80001 = peer.Orders().Entrusts("80001").size();
    const std::size_t before80002 = peer.Orders().Entrusts("80002").size();
    const TestPeer::Answer sugar = GroupOrder("1", "1", "2", "", "SR2501", "5900");
    ASSERT_EQ(sugar.returnCode, 0);
    const Fields answered = RowsOf(sugar).at(0);
    EXPECT_EQ(answered.at("batch_no"), "501");
    EXPECT_EQ(answered.at("entrust_count"), "1");
    EXPECT_EQ(answered.at("error_no"), "-309");
    EXPECT_EQ(answered.at("error_info"), "80002：客户在该交易所没有交易编码");
    // Asserted before back() is read, which needs a book that is not empty and whose last order is
    // the new one.
    ASSERT_EQ(peer.Orders().Entrusts("80001").size(), before80001 + 1);
    EXPECT_EQ(peer.Orders().Entrusts("80001").back().futuresAccount, "ZZ80001");
    // By base, 2 lots times the multiple 1 of 80001.
    EXPECT_EQ(peer.Orders().Entrusts("80001").back().lots, 2);
    EXPECT_EQ(peer.Orders().Entrusts("80002").size(), before80002);
    ASSERT_EQ(peer.Agents().Batches().size(), 1u);
    // The batch holds just the order that was placed; the refused share is not kept in it.
    EXPECT_EQ(peer.Agents().Batches().at(0).entrusts.size(), 1u);

    // A batch of refused members only is refused whole, naming them.
    const TestPeer::Answer alone = GroupOrder("1", "1", "2", "80001|", "SR2501", "5900");
    // With 80001 left out, 80002 is the only member remaining, so nothing can be placed and the
    // return code itself becomes a refusal.
    EXPECT_EQ(alone.returnCode, TestPeer::BusinessRefusal);
    EXPECT_EQ(RowsOf(alone).at(0).at("error_info"), "80002：客户在该交易所没有交易编码");
    // Still the one batch from before: a batch refused whole is not recorded.
    EXPECT_EQ(peer.Agents().Batches().size(), 1u);

    // Every member of the copper group has its code there: no refusal is named.
    const Fields copper = RowsOf(GroupOrder("2", "2", "6")).at(0);
    EXPECT_EQ(copper.at("entrust_count"), "3");
    EXPECT_EQ(copper.at("error_no"), "0");
    EXPECT_EQ(copper.at("error_info"), "");
}

// Two refusals are told apart: -309 when no code is named and the client has none on the
// contract's exchange, -310 when a code is named that is not the client's own there.
TEST_F(PeerAgentBookTest, AnOrderTakesTheClientsOwnTradingCodeOfTheExchange) {
    struct CodeCase {
        const char* account;
        const char* password;
        const char* contract;
        const char* price;
        const char* named;  // the order's futures_account
        const char* booked; // empty: refused
        const char* errorNo;
    };
    // The last case matters for the order of the checks: 80002 has no Zhengzhou code at all, but
    // since the order names one, the answer is -310 and not -309.
    const CodeCase cases[] = {
        {"80001", "111111", "cu2501", "75000", "", "SH80001", ""}, // the main of two codes
        {"80001", "111111", "cu2501", "75000", "SH80001B", "SH80001B", ""},
        {"80001", "111111", "cu2501", "75000", "SH80002", "", "-310"}, // another client's
        {"80001", "111111", "cu2501", "75000", "DL80001", "", "-310"}, // another exchange's
        {"80002", "333333", "SR2501", "5900", "", "", "-309"},
        {"80002", "333333", "SR2501", "5900", "ZZ80001", "", "-310"},
    };
    for (const CodeCase& c : cases) {
        // Taken anew for each case, since an accepted case leaves its order in the book for the
        // next one.
        const std::size_t before = peer.Orders().Entrusts(c.account).size();
        const TestPeer::Answer answer = Ask(1004,
                                            {{"contract_code", c.contract},
                                             {"futures_account", c.named},
                                             {"entrust_bs", "1"},
                                             {"futures_direction", "1"},
                                             {"futu_entrust_price", c.price},
                                             {"entrust_amount", "1"},
                                             {"hedge_type", "0"}},
                                            c.account, c.password);
        const auto book = peer.Orders().Entrusts(c.account);
        // True when the expected code is not the empty string, that is, when the order should be
        // accepted.
        if (*c.booked) {
            ASSERT_EQ(answer.returnCode, 0) << c.account << " " << c.named;
            ASSERT_EQ(book.size(), before + 1) << c.account << " " << c.named;
            EXPECT_EQ(book.back().futuresAccount, c.booked) << c.account << " " << c.named;
        } else {
            EXPECT_EQ(answer.returnCode, TestPeer::BusinessRefusal) << c.account << " " << c.named;
            EXPECT_EQ(RowsOf(answer).at(0).at("error_no"), c.errorNo)
                << c.account << " " << c.named;
            // A refused order must not be booked, not even as a rejected entry.
            EXPECT_EQ(book.size(), before) << c.account << " " << c.named;
        }
    }
}

// Builds two batches, 501 with orders of 1 and 2 lots and 502 with orders of 1, 2 and 3, and then
// reads, pages and cancels the second.
TEST_F(PeerAgentBookTest, BatchesAreListedDetailedAndCancelledWhole) {
    ASSERT_EQ(GroupOrder("1", "1", "1").returnCode, 0);
    ASSERT_EQ(GroupOrder("2", "2", "6").returnCode, 0);
    const Rows batches = RowsOf(Ask(1511, {{"position_str", "99999999"}, {"request_num", "50"}}));
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].at("batch_no"), "502"); // newest first
    EXPECT_EQ(batches[0].at("entrust_amount"), "6");
    // The amount of a batch is the sum of its orders, 1 + 2 = 3, and not the 1 lot the request
    // named.
    EXPECT_EQ(batches[1].at("entrust_amount"), "3");
    // The position is a batch number here, and the answer begins after it: past 502 one batch is
    // left.
    EXPECT_EQ(RowsOf(Ask(1511, {{"position_str", "502"}})).size(), 1u);

    const Rows details = RowsOf(Ask(1524, {{"batch_no", "502"}, {"en_entrust_status", ""}}));
    ASSERT_EQ(details.size(), 3u);
    // Without a query_direction the details come oldest first, so the last of the group's three
    // members stands at index 2.
    EXPECT_EQ(details[2].at("fund_account"), "80003");
    EXPECT_EQ(details[2].at("entrust_amount"), "3");
    EXPECT_EQ(details[2].at("status_name"), "已报");
    for (const auto& row : details)
        EXPECT_EQ(row.at("batch_no"), "502"); // the client keeps only its batch's answer

    // As the agent asks: newest first, a page after the position it names. A refresh
    // from "99999999" must not begin below the last row, or the client appends it again.
    const auto detailPage = [&](const std::string& position, const std::string& rows) {
        return RowsOf(Ask(1524, {{"batch_no", "502"},
                                 {"en_entrust_status", ""},
                                 {"query_direction", "1"},
                                 {"request_num", rows},
                                 {"position_str", position}}));
    };
    const Rows newest = detailPage("99999999", "200");
    ASSERT_EQ(newest.size(), 3u);
    EXPECT_EQ(newest[0].at("entrust_no"), details[2].at("entrust_no"));
    EXPECT_EQ(newest[2].at("entrust_no"), details[0].at("entrust_no"));
    // Positions are compared as text, so this order holds by number only while they have the same
    // width.
    EXPECT_GT(newest[0].at("position_str"), newest[2].at("position_str"));
    // Three rows in pages of two: the first page has two, the page after its last row has one, and
    // the page after that is empty, which tells a client to stop.
    const Rows firstTwo = detailPage("99999999", "2");
    ASSERT_EQ(firstTwo.size(), 2u);
    const Rows rest = detailPage(firstTwo[1].at("position_str"), "2");
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].at("entrust_no"), details[0].at("entrust_no"));
    EXPECT_TRUE(detailPage(rest[0].at("position_str"), "2").empty());

    // The batch number travels in combine_no here, not in batch_no.
    const TestPeer::Answer cancel = Ask(1027, {{"combine_type", "5"}, {"combine_no", "502"}});
    ASSERT_EQ(cancel.returnCode, 0);
    EXPECT_EQ(RowsOf(cancel).at(0).at("cancel_count"), "3");
    EXPECT_EQ(cancel.returns.size(), 3u);
    // The newest batch comes first, so row 0 is 502, with all of its 6 lots cancelled.
    EXPECT_EQ(RowsOf(Ask(1511, {})).at(0).at("cancel_amount"), "6");
    // A replacement sends the lots each cancel released, read from these rows.
    const Rows cancelled = RowsOf(Ask(1524, {{"batch_no", "502"}, {"en_entrust_status", ""}}));
    ASSERT_EQ(cancelled.size(), 3u);
    for (const auto& row : cancelled)
        EXPECT_EQ(row.at("cancel_amount"), row.at("entrust_amount")) << row.at("fund_account");
    // The rows in details were read before the cancel, so they show that the amounts changed
    // through it and were not equal from the start.
    EXPECT_EQ(details[0].at("cancel_amount"), "0");
    EXPECT_EQ(Ask(1027, {{"combine_no", "999"}}).returnCode, TestPeer::BusinessRefusal);
}

// Function 1062 places a single order for one client, with the inner function named in
// function_id, and files it under an existing batch instead of opening a new one.
TEST_F(PeerAgentBookTest, AReplacementOrderJoinsItsBatch) {
    ASSERT_EQ(GroupOrder("1", "1", "1").returnCode, 0);
    const TestPeer::Answer answer = Ask(1062,
                                        {{"batch_no", "501"},
                                         {"function_id", "1004"},
                                         {"contract_code", "cu2501"},
                                         {"entrust_bs", "1"},
                                         {"futures_direction", "1"},
                                         {"futu_entrust_price", "75010"},
                                         {"entrust_amount", "1"},
                                         {"hedge_type", "0"}},
                                        "80001", "111111");
    ASSERT_EQ(answer.returnCode, 0);
    const Rows rows = RowsOf(answer);
    EXPECT_EQ(rows.at(0).at("batch_no"), "501");
    EXPECT_FALSE(rows.at(0).at("entrust_no").empty());
    // The two orders of the group and the replacement.
    EXPECT_EQ(peer.Agents().Batches().at(0).entrusts.size(), 3u);
    // Every order of the batch names it in its book entry and in its status return.
    for (const auto& [account, number] : peer.Agents().Batches().at(0).entrusts)
        for (const auto& entrust : peer.Orders().Entrusts(account))
            if (entrust.entrustNo == number) {
                // Orders are looked up by account and number together, as the batch stores them in
                // pairs.
                EXPECT_EQ(entrust.batchNo, 501) << account << " " << number;
            }
    ASSERT_EQ(answer.returns.size(), 1u);
    const std::string record = PeerPushRecords::EntrustRecord(answer.returns[0].entrust);
    // The batch number is four bytes, lowest first, at offset 152: 501 is 0x01F5, hence F5 01 00
    // 00. The length 4 is given because a string made from the bare literal would end before the
    // first zero byte.
    EXPECT_EQ(record.substr(152, 4), std::string("\xF5\x01\x00\x00", 4));
}

// Function 1540 reads the orders of several clients in one list. Its accounts are separated by
// commas, unlike the bars used when placing a group order.
TEST_F(PeerAgentBookTest, AListQueryMergesTheListedClientsWithTheirAccounts) {
    ASSERT_EQ(GroupOrder("1", "1", "1").returnCode, 0);
    const Rows rows = RowsOf(
        Ask(1540, {{"account_group", "80001,80002"}, {"en_entrust_status", "0123456789CD"}}));
    // The listed accounts' rows, each with its account; 80001 also has older orders.
    std::map<std::string, std::vector<std::string>> lotsByAccount;
    // Rows keep their order within an account, which the checks on the last element and on the
    // exact sequence of lots rely on.
    for (const auto& row : rows)
        lotsByAccount[row.at("fund_account")].push_back(row.at("entrust_amount"));
    ASSERT_EQ(lotsByAccount.size(), 2u);
    // 80002's two orders of the trade records, then the group order's.
    EXPECT_EQ(lotsByAccount.at("80002"), (std::vector<std::string>{"2", "1", "2"}));
    EXPECT_EQ(lotsByAccount.at("80001").back(), "1");
    EXPECT_EQ(lotsByAccount.at("80001").size(), 4u); // three from the trade records

    // Newest first across the clients, and paged as one list.
    const auto page = [&](const std::string& position) {
        return RowsOf(Ask(1540, {{"account_group", "80001,80002"},
                                 {"en_entrust_status", "0123456789CD"},
                                 {"query_direction", "1"},
                                 {"request_num", "4"},
                                 {"position_str", position}}));
    };
    const Rows first = page("99999999");
    ASSERT_EQ(first.size(), 4u);
    const Rows second = page(first.back().at("position_str"));
    // 80001 has four orders and 80002 three, seven in all: a page of four and then the remaining
    // three.
    ASSERT_EQ(second.size(), 3u);
    std::vector<int> numbers;
    for (const Rows* part : {&first, &second})
        for (const auto& row : *part)
            numbers.push_back(std::stoi(row.at("entrust_no")));
    // Ascending when read backwards means descending from the first page through the second. If
    // each client were paged separately, the numbers would jump back up where the next client
    // begins.
    EXPECT_TRUE(std::is_sorted(numbers.rbegin(), numbers.rend()));
    EXPECT_EQ(numbers.back(), 1001);
}

} // namespace
