/*
 * Checks the bookkeeping that turns a changing list of visible codes, plus codes asked for by
 * others, into subscribe, unsubscribe and snapshot lists. The answers depend on what the object
 * remembers from earlier calls, so the order of calls within a test matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuoteSubscriptions.h"

namespace {

using Codes = std::vector<std::string>;
using Kind = QuoteSubscriptions::Kind;

TEST(QuoteSubscriptions, ScrollingByOneRowSwapsTheCodeThatLeftForTheOneThatCame) {
    QuoteSubscriptions subs;
    auto first = subs.SetVisible(Kind::Single, {"a1105", "a1109", "m1109"});
    EXPECT_EQ(first.subscribe, (Codes{"a1105", "a1109", "m1109"}));
    EXPECT_TRUE(first.unsubscribe.empty());

    // Two of the three codes stay in view, so neither is sent again; the snapshot still names the
    // whole view.
    auto scrolled = subs.SetVisible(Kind::Single, {"a1109", "m1109", "m1201"});
    EXPECT_EQ(scrolled.unsubscribe, (Codes{"a1105"}));
    EXPECT_EQ(scrolled.subscribe, (Codes{"m1201"}));
    EXPECT_EQ(scrolled.snapshot, (Codes{"a1109", "m1109", "m1201"}));

    auto same = subs.SetVisible(Kind::Single, {"a1109", "m1109", "m1201"});
    EXPECT_TRUE(same.subscribe.empty());
    EXPECT_TRUE(same.unsubscribe.empty());
    EXPECT_EQ(same.snapshot.size(), 3u) << "snapshots whether the view changed or not";
}

TEST(QuoteSubscriptions, CodesAreWholeEntriesNotSubstrings) {
    QuoteSubscriptions subs;
    // This code contains both of the next two as substrings, so a text search in a joined list
    // would take them for subscribed.
    subs.SetVisible(Kind::Single, {"a1105x"});
    auto next = subs.SetVisible(Kind::Single, {"a1105", "1105x"});
    EXPECT_EQ(next.unsubscribe, (Codes{"a1105x"}));
    EXPECT_EQ(next.subscribe, (Codes{"a1105", "1105x"}));

    subs.Ask(Kind::Single, "a11");
    auto left = subs.SetVisible(Kind::Single, {"m1"});
    EXPECT_EQ(left.unsubscribe, (Codes{"a1105", "1105x"}))
        << "asking for a11 keeps no a1105 subscribed";
}

TEST(QuoteSubscriptions, CodesAskedByOthersStayAndAreNotSentTwice) {
    QuoteSubscriptions subs;
    subs.SetVisible(Kind::Single, {"a1105"});
    // The blanks around the code are trimmed before it is compared, as the snapshot shows.
    auto asked = subs.Ask(Kind::Single, " a1105 ");
    EXPECT_TRUE(asked.subscribe.empty()) << "already visible";
    EXPECT_EQ(asked.snapshot, (Codes{"a1105"}));
    auto again = subs.Ask(Kind::Single, "a1105");
    EXPECT_TRUE(again.subscribe.empty());

    // Leaving the view does not end the subscription here, because the earlier Ask still holds the
    // code.
    auto gone = subs.SetVisible(Kind::Single, {"m1109"});
    EXPECT_TRUE(gone.unsubscribe.empty()) << "another component still wants a1105";
    EXPECT_EQ(gone.subscribe, (Codes{"m1109"}));

    EXPECT_TRUE(subs.Ask(Kind::Single, "  ").snapshot.empty());
    auto list = subs.AskList(Kind::Arbit, {"a1105&a1109", "m1109&m1201"});
    EXPECT_EQ(list.subscribe, (Codes{"a1105&a1109", "m1109&m1201"}));
    // Asked codes are kept per kind: a pair asked for under Arbit is unknown under Single.
    EXPECT_FALSE(subs.IsAsked(Kind::Single, "a1105&a1109"));
}

TEST(QuoteSubscriptions, TheListEndsAtTheFirstEmptyCode) {
    QuoteSubscriptions subs;
    // The code after the empty entry is neither subscribed nor remembered as visible.
    auto requests = subs.SetVisible(Kind::Single, {"a1105", "", "m1109"});
    EXPECT_EQ(requests.subscribe, (Codes{"a1105"}));
    EXPECT_EQ(subs.Visible(Kind::Single), (Codes{"a1105"}));
}

} // namespace
