/*
 * Queues answers into TTradeAnswerThreadProc and checks what its handler receives, in which order,
 * and how the node ring grows. The test thread is also the UI thread, so a hand-over waits until
 * events are pumped; tests use that to queue several entries before the first is served. The
 * fixture's handler appends to a list that the waits and checks read.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "AnswerPacket.h"
#include "BizPacket.h"
#include "EventPump.h"
#include "TTradeAnswerThreadProc.h"

namespace {

// Holds copies taken inside the handler, so later checks need nothing from the reader after the
// call.
struct Handed {
    int code;
    int flag;
    std::string value;
    int version;
};

class AnswerThread : public ::testing::Test {
protected:
    TTradeAnswerThreadProc thread{[this](int code, int flag, const QString&, TBizUnpacker& reader) {
        handed.push_back({code, flag, reader.GetField("v")->AsString(), reader.GetVersion()});
    }};
    std::vector<Handed> handed;

    void Enqueue(const std::string& value, int code, int flag = 0) {
        const std::string bytes = AnswerBytes({{"v", value}});
        ASSERT_TRUE(thread.EnqueueAnswer(bytes.data(), static_cast<int>(bytes.size()), code, flag));
    }
};

TEST_F(AnswerThread, EntriesQueuedDuringAHandOverGrowTheRingAndKeepTheirOrder) {
    // The UI thread (this one) serves no hand-over until all ten are queued.
    for (int i = 0; i < 10; ++i)
        Enqueue("answer" + std::to_string(i), 1000 + i, i);
    // An unused ring has one node, as the refusal test shows; ten waiting entries bring it to
    // eleven.
    EXPECT_EQ(thread.NodeCount(), 11);
    ASSERT_TRUE(pumpEventsUntil([&] { return handed.size() == 10; }));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(handed[i].code, 1000 + i);
        EXPECT_EQ(handed[i].flag, i);
        EXPECT_EQ(handed[i].value, "answer" + std::to_string(i));
    }
    EXPECT_EQ(thread.NodeCount(), 11) << "the ring never shrinks";
}

TEST_F(AnswerThread, NodeBuffersGrowAndAreReused) {
    // Sorted, so the comparison doesn't depend on which ring node comes first.
    const auto sorted = [&] {
        std::vector<int> capacities = thread.Capacities();
        std::sort(capacities.begin(), capacities.end());
        return capacities;
    };
    const std::string large(300, 'x');
    Enqueue(large, 1002);
    // The count rises inside the handler, so the wait also asks for an empty ring; otherwise the
    // next entry could find this one still queued and add a node.
    ASSERT_TRUE(pumpEventsUntil([&] { return handed.size() == 1 && thread.IsEmpty(); }));
    Enqueue("short", 1002);
    ASSERT_TRUE(pumpEventsUntil([&] { return handed.size() == 2 && thread.IsEmpty(); }));
    const std::vector<int> before = sorted();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_GT(before[1], 300);
    // The large node takes the next short answer: it keeps its size, the payload its length.
    Enqueue("short", 1002);
    ASSERT_TRUE(pumpEventsUntil([&] { return handed.size() == 3 && thread.IsEmpty(); }));
    EXPECT_EQ(handed[2].value, "short");
    EXPECT_EQ(sorted(), before);
}

TEST_F(AnswerThread, PayloadsAreReadInTheirOwnFormatAndNonPacketsAreDropped) {
    const auto packer = CreateBizPacker(TBizFormat::Format2);
    packer->BeginPack();
    packer->AddStrField("v", 10);
    packer->SetValue("v", "binary");
    packer->EndPack();
    // The character code of '!' is 33, the version the reader reports for this payload below; text
    // answers report 16.
    ASSERT_EQ(packer->GetBuffer()[0], '!');
    ASSERT_TRUE(
        thread.EnqueueAnswer(packer->GetBuffer(), static_cast<int>(packer->GetLength()), 1054, 0));
    // A quote record is no packet: it reaches no handler, and the next entry goes on.
    const std::string quote(312, '\0');
    ASSERT_TRUE(thread.EnqueueAnswer(quote.data(), 312, -2005, 0));
    Enqueue("text", 1055);
    ASSERT_TRUE(pumpEventsUntil([&] { return handed.size() == 2; }));
    EXPECT_EQ(handed[0].version, 33);
    EXPECT_EQ(handed[0].value, "binary");
    EXPECT_EQ(handed[1].version, 16);
    EXPECT_EQ(handed[1].value, "text");
}

TEST(AnswerThreadStop, EntriesStillQueuedAreNeverHandedOver) {
    int handed = 0;
    {
        TTradeAnswerThreadProc thread([&](int, int, const QString&, TBizUnpacker&) { ++handed; });
        for (int i = 0; i < 5; ++i) {
            const std::string bytes = AnswerBytes({{"v", "x"}});
            thread.EnqueueAnswer(bytes.data(), static_cast<int>(bytes.size()), 1002, 0);
        }
        thread.stop();
    }
    // Runs after the thread object is gone, so a hand-over still posted to this thread would be
    // counted here.
    QCoreApplication::processEvents();
    EXPECT_EQ(handed, 0);
}

TEST(AnswerThreadInput, RefusesALengthWithoutData) {
    TTradeAnswerThreadProc thread({});
    EXPECT_FALSE(thread.EnqueueAnswer(nullptr, 12, 1002, 0));
    EXPECT_FALSE(thread.EnqueueAnswer("x", -1, 1002, 0));
    // Still the single starting node: refused calls leave no entry behind.
    EXPECT_EQ(thread.NodeCount(), 1);
}

} // namespace
