/*
 * Checks how the agent model is built from a server answer and how later group changes alter it.
 * GroupAnswer packs the rows, Load unpacks them through a reader, and the model turns them into
 * one list of clients, groups and members that the lookups then read. A filled model refuses
 * another answer; from then on it changes through its add and remove methods.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AgentFakes.h"
#include "AgentModel.h"
#include "BizPacket.h"
#include "Cl_crypt32.h"
#include "FixedText.h"

namespace {

const std::vector<std::string> kFields = {"credited_type",   "combine_no",  "combine_name",
                                          "fund_account",    "client_name", "combine_password",
                                          "group_no",        "group_name",  "futu_base_type",
                                          "futu_base_ratio", "order_no"};

// A row needs one value for each name in kFields, in that order, with empty texts where its type
// has no use for a field.
std::string GroupAnswer(const std::vector<std::vector<std::string>>& rows) {
    return AnswerPacket(kFields, rows);
}

void Load(AgentModel& model, const std::string& body) {
    const auto reader = CreateBizUnpacker(body.data(), body.size());
    reader->Open(body.data(), body.size());
    model.LoadGroupRows(*reader, "80008", "888888");
}

// Row types are 1 for the agent itself, 2 client, 3 group, 4 member, and 9 for one the model does
// not know. This must stay below kFields, since objects in one source file are initialised in the
// order of their definitions.
const std::string kAnswer = GroupAnswer({
    {"1", " 8 ", "代理", "", "", "", "", "", "", "", ""},
    {"2", "8", "", " 80008 ", "王五", EncryptText("old"), "", "", "", "", ""},
    {"2", "8", "", "80001", "张三", EncryptText("111111"), "", "", "", "", ""},
    {"3", "8", "", "", "", "", "2", " 铜组 ", "2", "", ""},
    {"3", "8", "", "", "", "", "5", "白糖组", "1", "", ""},
    {"4", "8", "", "80001", "", "", "2", "", "", "3", "1"},
    {"9", "8", "", "80002", "", "", "", "", "", "", ""},
});

TEST(AgentModel, BuildsTheListInAnswerOrder) {
    AgentModel model;
    Load(model, kAnswer);
    EXPECT_EQ(model.AgentNumber(), "8");
    const auto& list = model.AgentList();
    ASSERT_EQ(list.size(), 5u); // the agent's own row and the unknown type are not entries
    EXPECT_EQ(int{list[0].kind}, AgentRecordKind::Client);
    EXPECT_EQ(int{list[3].kind}, AgentRecordKind::Group);
    EXPECT_EQ(int{list[4].kind}, AgentRecordKind::Member);
    EXPECT_EQ(int{list[4].groupNo}, 2);
    EXPECT_EQ(int{list[4].multiple}, 3);
    EXPECT_EQ(int{list[4].orderNo}, 1);
    // These are the list positions of the two clients, as text; groups and members have nothing to
    // verify.
    EXPECT_EQ(model.PendingChecks(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(model.GroupNameOf(2), "铜组");
    EXPECT_EQ(model.GroupNameOf(3), "");
    // The highest group number, not the count, which would be 2.
    EXPECT_EQ(model.MaxGroupNo(), 5);
    EXPECT_EQ(model.ClientNameAndCheck(" 80001"), "张三;No");
    EXPECT_EQ(model.ClientNameAndCheck("80002"), "");
    EXPECT_EQ(model.ClientPassword("80001"), "111111");
    EXPECT_EQ(model.ClientPassword("99999"), "");
}

TEST(AgentModel, TheLoggedInAccountVerifiesWithItsLoginPassword) {
    AgentModel model;
    Load(model, kAnswer);
    // Its stored password was outdated: the entry now holds the login password, enciphered.
    EXPECT_EQ(model.ClientPassword("80008"), "888888");
    EXPECT_NE(FixedText::readTrimmed(model.AgentList()[0].password), "888888");
}

TEST(AgentModel, ASecondAnswerIsRefusedAndTextsAreCutAtTheirWidth) {
    AgentModel model;
    Load(model, GroupAnswer({{"3", "8", "", "", "", "", "7", std::string(40, 'G'), "1", "", ""}}));
    EXPECT_EQ(model.GroupNameOf(7), std::string(32, 'G'));
    const auto reader = CreateBizUnpacker(kAnswer.data(), kAnswer.size());
    reader->Open(kAnswer.data(), kAnswer.size());
    // The model already holds a group, so the five entries of this answer stay out and the size
    // remains 1.
    EXPECT_FALSE(model.LoadGroupRows(*reader, "80008", "888888"));
    EXPECT_EQ(model.AgentList().size(), 1u);
    EXPECT_TRUE(model.PendingChecks().empty());
}

TEST(AgentModel, ManagementChangesAndTheGroupBoxItems) {
    AgentModel model;
    Load(model, kAnswer);
    model.AddGroup(6, " 新组 ", 2);
    model.AddMember(6, " 80001 ", 4, 1);
    model.AddMember(6, "80008", 2, 2);
    model.AddMember(2, "80008", 1, 2);
    EXPECT_EQ(model.GroupNameOf(6), "新组");
    EXPECT_EQ(model.GroupBaseType(6), 2);
    EXPECT_EQ(model.GroupBaseType(99), 1); // no such group counts as by base
    ASSERT_EQ(model.Members(6).size(), 2u);
    EXPECT_EQ(FixedText::read(model.Members(6)[0]->account), "80001");

    model.RemoveMember(6, "80001");
    ASSERT_EQ(model.Members(6).size(), 1u);
    EXPECT_EQ(FixedText::read(model.Members(6)[0]->account), "80008");
    // 80008 belongs to groups 2 and 6; only its entry in group 2 goes, so group 6 still has one
    // member.
    model.RemoveGroup(2); // its members go with it
    EXPECT_TRUE(model.Members(2).empty());
    EXPECT_EQ(model.GroupNameOf(2), "");
    EXPECT_EQ(model.Members(6).size(), 1u);

    // The flag picks groups or clients. The clients come in ascending order although the answer
    // lists 80008 before 80001, and group 2 is missing because it was removed above.
    EXPECT_EQ(model.GroupComboItems(true), (std::vector<std::string>{"5 白糖组", "6 新组"}));
    EXPECT_EQ(model.GroupComboItems(false), (std::vector<std::string>{"80001 张三", "80008 王五"}));
}

} // namespace
