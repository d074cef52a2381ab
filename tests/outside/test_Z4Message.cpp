/*
 * Checks how a message turns its items into packet bytes and back. A packet is the letters ESB, a
 * byte 1 and a four-byte value count; each value then has a two-byte tag, a two-byte index, a kind
 * letter, a four-byte length and its data, numbers low byte first. The tests fill a message
 * through its items or LoadPacket and compare the PacketBytes result with hand-built strings such
 * as kSubscription. Later tests cover refused input and the reference count that items share with
 * their message.
 */
#include <string>

#include <gtest/gtest.h>

#include "Z4Ptr.h"
#include "Z4SDK.h"

namespace {

// Takes ints so that values such as 0xFF can be listed without a narrowing error where char is
// signed. Zero bytes are kept like the others.
std::string messageBytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Copies by pointer and length because packets contain zero bytes. The copy stays as it was when
// the message changes later, which before-and-after comparisons need.
std::string packetOf(IESBMessage& msg) {
    int length = 0;
    const void* data = msg.PacketBytes(&length);
    return std::string(static_cast<const char*>(data), static_cast<size_t>(length));
}

Z4Ptr<IESBMessage> newMessage() {
    return Z4Ptr<IESBMessage>::adopt(NewESBMessage(0));
}

// A subscription as the program builds it: request 620001 with the push login
// name at index 1 of item 10, the push type in item 53 and a body in item 54.
const std::string kSubscription =
    messageBytes({'E', 'S', 'B', 1, 5, 0, 0, 0}) +
    messageBytes({3, 0, 0, 0, 'I', 4, 0, 0, 0, 0, 0, 0, 0}) +          // item 3: 0
    messageBytes({5, 0, 0, 0, 'I', 4, 0, 0, 0, 0xE1, 0x75, 0x09, 0}) + // item 5: 620001
    messageBytes({10, 0, 1, 0, 'S', 4, 0, 0, 0}) + "PUSH" +            // item 10 index 1
    messageBytes({53, 0, 0, 0, 'I', 4, 0, 0, 0, 17, 0, 0, 0}) +        // item 53: 17
    messageBytes({54, 0, 0, 0, 'R', 3, 0, 0, 0, 0x21, 0x00, 0xFF});    // item 54: raw

// The items are set in the order 54, 53, 10 and must come out ascending. Items 3 and 5 are written
// by PrepareRequest.
TEST(Z4Message, SerialisesItemsInTagOrderWithExactBytes) {
    auto msg = newMessage();
    msg->PrepareRequest(Z4_PACKET_REQUEST, 620001);
    msg->ItemByTag(54)->SetItemRaw("\x21\x00\xFF", 3);
    msg->ItemByTag(53)->SetItemInt(17, 0);
    msg->ItemByTag(10)->SetItemText("PUSH", 1);
    EXPECT_EQ(packetOf(*msg), kSubscription);
}

TEST(Z4Message, LoadsWhatItSerialised) {
    auto msg = newMessage();
    ASSERT_EQ(msg->LoadPacket(kSubscription.data(), static_cast<int>(kSubscription.size())), 0);
    EXPECT_EQ(msg->ItemByTag(3)->ItemInt(0), 0);
    EXPECT_EQ(msg->ItemByTag(5)->ItemInt(0), 620001);
    // Stored as an integer, yet readable as text: the bytes E1 75 09 00 are 0x000975E1, which is
    // 620001.
    EXPECT_STREQ(msg->ItemByTag(5)->ItemText(0), "620001");
    EXPECT_STREQ(msg->ItemByTag(10)->ItemText(1), "PUSH");
    EXPECT_STREQ(msg->ItemByTag(10)->ItemText(0), "");
    int length = 0;
    const void* raw = msg->ItemByTag(54)->ItemRaw(&length, 0);
    EXPECT_EQ(std::string(static_cast<const char*>(raw), static_cast<size_t>(length)),
              messageBytes({0x21, 0, 0xFF}));
    EXPECT_EQ(packetOf(*msg), kSubscription);
}

TEST(Z4Message, MissingTagsReadEmpty) {
    auto msg = newMessage();
    msg->PrepareRequest(Z4_PACKET_REQUEST, 200);
    IESBTagItem* item = msg->ItemByTag(20);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->ItemText(0), "");
    EXPECT_EQ(item->ItemInt(0), 0);
    // Starts at -1 so that the check for 0 proves that ItemRaw wrote the length.
    int length = -1;
    EXPECT_NE(item->ItemRaw(&length, 0), nullptr);
    EXPECT_EQ(length, 0);
    // Asking for a tag adds nothing to the packet.
    auto plain = newMessage();
    plain->PrepareRequest(Z4_PACKET_REQUEST, 200);
    EXPECT_EQ(packetOf(*msg), packetOf(*plain));
}

TEST(Z4Message, TextAndNumbersConvertBothWays) {
    struct Row {
        const char* text;
        int number;
    };
    auto msg = newMessage();
    for (const Row& row : {Row{"-999988", -999988}, Row{"0", 0}, Row{" 42", 42}, Row{"+7", 7},
                           Row{"12ab", 12}, Row{"abc", 0}, Row{"", 0}}) {
        // Leading blanks and a sign are accepted, and conversion stops at the first character that
        // is no digit: "12ab" gives 12, "abc" gives 0.
        msg->ItemByTag(12)->SetItemText(row.text, 0);
        EXPECT_EQ(msg->ItemByTag(12)->ItemInt(0), row.number) << row.text;
    }
    msg->ItemByTag(7)->SetItemInt(-1, 0);
    EXPECT_STREQ(msg->ItemByTag(7)->ItemText(0), "-1");
}

TEST(Z4Message, TurnIntoAnswerKeepsTheRestAndPrepareRequestClears) {
    auto msg = newMessage();
    ASSERT_EQ(msg->LoadPacket(kSubscription.data(), static_cast<int>(kSubscription.size())), 0);
    // Fetched before the message changes and read again afterwards, so an item must follow its tag
    // and not the value it once had.
    IESBTagItem* pushName = msg->ItemByTag(10);
    msg->TurnIntoAnswer();
    EXPECT_EQ(msg->ItemByTag(3)->ItemInt(0), Z4_PACKET_ANSWER);
    EXPECT_EQ(msg->ItemByTag(5)->ItemInt(0), 620001);
    EXPECT_STREQ(pushName->ItemText(1), "PUSH");

    msg->PrepareRequest(Z4_PACKET_REQUEST, 1500);
    EXPECT_EQ(msg->ItemByTag(5)->ItemInt(0), 1500);
    EXPECT_STREQ(pushName->ItemText(1), ""); // the item handed out earlier is still valid
    EXPECT_EQ(msg->ItemByTag(53)->ItemInt(0), 0);
}

// One message serves packet after packet (a link thread keeps one): each load leaves
// exactly the values of its own packet, whatever the one before held.
TEST(Z4Message, EachLoadHoldsOnlyItsOwnPacket) {
    const std::string answer = messageBytes({'E', 'S', 'B', 1, 3, 0, 0, 0}) +
                               messageBytes({3, 0, 0, 0, 'I', 4, 0, 0, 0, 1, 0, 0, 0}) +
                               messageBytes({5, 0, 0, 0, 'S', 4, 0, 0, 0}) + "1528" +
                               messageBytes({8, 0, 0, 0, 'R', 20, 0, 0, 0}) + std::string(20, 'b');
    // The same place twice: the later value holds, as a packet read once gives it.
    const std::string twice = messageBytes({'E', 'S', 'B', 1, 2, 0, 0, 0}) +
                              messageBytes({8, 0, 0, 0, 'R', 2, 0, 0, 0}) + "ab" +
                              messageBytes({8, 0, 0, 0, 'S', 1, 0, 0, 0}) + "c";
    // What the packet above must serialise to: the count falls from 2 to 1, and the later value
    // brings its kind along, S in place of R.
    const std::string twiceOnce = messageBytes({'E', 'S', 'B', 1, 1, 0, 0, 0}) +
                                  messageBytes({8, 0, 0, 0, 'S', 1, 0, 0, 0}) + "c";
    struct Row {
        const char* name;
        const std::string& packet;
        const std::string& expected;
    };
    const std::string empty = messageBytes({'E', 'S', 'B', 1, 0, 0, 0, 0});
    // The order matters: the answer's three values follow the subscription's five, so a leftover
    // item 53 would show up in the bytes.
    const Row rows[] = {
        {"subscription", kSubscription, kSubscription},
        {"answer with fewer tags", answer, answer},
        {"subscription again", kSubscription, kSubscription},
        {"no values", empty, empty},
        {"answer after none", answer, answer},
        {"one place twice", twice, twiceOnce},
    };
    auto msg = newMessage();
    IESBTagItem* pushName = msg->ItemByTag(10);
    for (const Row& row : rows) {
        ASSERT_EQ(msg->LoadPacket(row.packet.data(), static_cast<int>(row.packet.size())), 0)
            << row.name;
        EXPECT_EQ(packetOf(*msg), row.expected) << row.name;
    }
    EXPECT_STREQ(pushName->ItemText(1), "");
    EXPECT_STREQ(msg->ItemByTag(8)->ItemText(0), "c");
    // An integer read from a packet reads back as text too.
    ASSERT_EQ(msg->LoadPacket(answer.data(), static_cast<int>(answer.size())), 0);
    EXPECT_STREQ(msg->ItemByTag(3)->ItemText(0), "1");
    EXPECT_EQ(msg->ItemByTag(5)->ItemInt(0), 1528);
}

TEST(Z4Message, MalformedPacketsAreRefusedAndLeaveTheMessageAlone) {
    const std::string valid = kSubscription;
    struct Row {
        const char* name;
        std::string packet;
    };
    // Rows break the layout in one way at a time. The header takes 8 bytes and "short header" has
    // 7; the raised count says 6 where 5 values follow. The last row claims 0xFFFFFFFF bytes from
    // offset 17 with one present: a 32-bit sum would wrap to 16 and seem to fit.
    const Row rows[] = {
        {"empty", ""},
        {"short header", valid.substr(0, 7)},
        {"bad magic", "XSB" + valid.substr(3)},
        {"count beyond the data", messageBytes({'E', 'S', 'B', 1, 6, 0, 0, 0}) + valid.substr(8)},
        {"truncated value", valid.substr(0, valid.size() - 1)},
        {"trailing bytes", valid + "x"},
        {"unknown kind", messageBytes({'E', 'S', 'B', 1, 1, 0, 0, 0, 3, 0, 0, 0, 'Q', 0, 0, 0, 0})},
        {"integer of three bytes",
         messageBytes({'E', 'S', 'B', 1, 1, 0, 0, 0, 3, 0, 0, 0, 'I', 3, 0, 0, 0, 1, 2, 3})},
        {"length near 4 GiB",
         messageBytes({'E', 'S', 'B', 1, 1, 0, 0, 0, 8, 0, 0, 0, 'R', 0xFF, 0xFF, 0xFF, 0xFF, 1})},
    };
    auto msg = newMessage();
    msg->PrepareRequest(Z4_PACKET_REQUEST, 1004);
    msg->ItemByTag(8)->SetItemRaw("body", 4);
    // The message holds three values by now, so a load that cleared or partly filled it before
    // finding the error would change these bytes.
    const std::string before = packetOf(*msg);
    for (const Row& row : rows) {
        EXPECT_EQ(msg->LoadPacket(row.packet.data(), static_cast<int>(row.packet.size())),
                  Z4_ERR_BAD_PACKET)
            << row.name;
        EXPECT_EQ(packetOf(*msg), before) << row.name;
    }
    EXPECT_EQ(msg->LoadPacket(nullptr, 10), Z4_ERR_BAD_PACKET);
}

TEST(Z4Message, TagsAndIndexesOutsideTheLayoutAreRefused) {
    auto msg = newMessage();
    // ItemByTag gives an item even for an impossible tag; the setter is what refuses. Tag and
    // index have two bytes each in a packet, so 65535 is the largest that fits.
    EXPECT_EQ(msg->ItemByTag(70000)->SetItemInt(1, 0), Z4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(msg->ItemByTag(-1)->SetItemText("x", 0), Z4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(msg->ItemByTag(8)->SetItemText("x", 65536), Z4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(msg->ItemByTag(8)->SetItemRaw(nullptr, 3), Z4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(packetOf(*msg), messageBytes({'E', 'S', 'B', 1, 0, 0, 0, 0}));
}

TEST(Z4Message, ItemReferencesKeepTheirMessageAlive) {
    IESBMessage* msg = NewESBMessage(0);
    IESBTagItem* item = msg->ItemByTag(8);
    // This counts on the message: together with the reference from NewESBMessage there are two, so
    // msg->Release leaves 1 and the item still works. The item's own Release then reaches 0, after
    // which neither pointer may be used.
    item->AddRef();
    EXPECT_EQ(msg->Release(), 1u);
    item->SetItemText("still here", 0);
    EXPECT_STREQ(item->ItemText(0), "still here");
    EXPECT_EQ(item->Release(), 0u);

    auto owned = newMessage();
    void* queried = nullptr;
    EXPECT_EQ(owned->QueryInterface(Z4_IID_MESSAGE, &queried), 0);
    EXPECT_EQ(queried, owned.get());
    // The successful query added a reference of its own, which has to be given back apart from the
    // one that owned holds.
    static_cast<IESBMessage*>(queried)->Release();
    // queried still holds the old pointer here, so the null check below shows that a failed query
    // overwrites it.
    EXPECT_EQ(owned->QueryInterface(Z4_IID_CONNECTION, &queried), Z4_ERR_NO_INTERFACE);
    EXPECT_EQ(queried, nullptr);
}

} // namespace
